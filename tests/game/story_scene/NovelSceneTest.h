// A stage for the story scene (the scene tests' shared stage): a story scene file of the test's
// own in the temporary content root, the chapters it plays, the slot save and the scene built as
// the loading scene builds it.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameApplication.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/ItemManager.h"
#include "game/front/DialogManager.h"
#include "game/front/LoadingScene.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"
#include "game/story/ScriptActions.h"
#include "game/story/ScriptManager.h"
#include "game/story_scene/NovelScene.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/StoryEvent.h"
#include "tests/support/TestStage.h"

class NovelSceneTest : public lqtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameApplication::connectGame();  // the hooks and the story's front end, as the launch has them
        ASSERT_TRUE(GameManager::getInstance()->readSettingsJson(R"({"Settings": {
            "Chapter01": {"ChapterNo": 1, "Title": "第一章　灯籠町の夜"},
            "Chapter07": {"ChapterNo": 7, "Title": "番外編"},
            "Chapter09": {"ChapterNo": 9, "Title": "最終章"}}})"));
        GameManager::getInstance()->setChapterNo(1);
        GameManager::getInstance()->setSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
    }

    // A story scene file "scenes/sceneNNN.json" with these events (JSON objects).
    void writeScene(int no, const std::string& events) const {
        char name[32];
        std::snprintf(name, sizeof name, "scenes/scene%03d.json", no);
        _content.write(name, "{\"SceneNo\": " + std::to_string(no) + ", \"Events\": [" + events + "]}");
    }
    // The slot save names the scene to play, as after the title started a chapter.
    static void saveSceneNo(int no) {
        SaveData* save = SaveData::create();
        save->setPlayingNovelSceneNo(no);
        SaveManager::getInstance()->setSaveData(save);
    }
    // The part under way, as the title leaves it: the game state and the slot save name it.
    static void setPart(int chapter, int type) {
        GameManager::getInstance()->setChapterNo(chapter);
        GameManager::getInstance()->setSceneType(type);
        SaveManager::getInstance()->getSlotRecord()->setEndSceneType(static_cast<SaveData::SceneType>(type));
    }

    // Builds the scene the way the loading scene does and shows it: init, asyncLoadScenes, on
    // screen (which finishes its entry at once).
    NovelScene* enter() {
        engine::Scene* scene = NovelScene::createScene();
        if (!scene) return nullptr;
        _layer = dynamic_cast<NovelScene*>(scene->getChildByName(NovelScene::NODE_NAME));
        if (!_layer) return nullptr;
        _layer->asyncLoadScenes();
        engine::Director::getInstance().replaceScene(scene);
        _stage->frames(1);
        return _layer;
    }

    engine::Node* node(const std::string& path) const {
        return _layer ? engine::findNodeByPath(_layer, path) : nullptr;
    }
    bool visible(const std::string& path) const {
        engine::Node* n = node(path);
        return n && n->isVisibleInScene();
    }
    std::vector<std::string> saveFolder() const { return engine::FileUtils::listDirectory(_data.path() + "save"); }
    // The bytes of every save file, by name: what a later step must leave as it was.
    std::vector<std::string> saveFiles() const {
        std::vector<std::string> files;
        for (const std::string& name : saveFolder()) {
            std::string bytes;
            engine::FileUtils::readFile(_data.path() + "save/" + name, bytes, 1 << 20);
            files.push_back(name + ":" + bytes);
        }
        return files;
    }
    // One story event, run by the scene as the story player hands it over.
    bool run(const std::string& command, std::initializer_list<std::string> args = {}) {
        return _layer->execOtherNovelEvent(lqtest::storyEvent(command, args));
    }

    NovelScene* _layer = nullptr;  // in the running scene
};
