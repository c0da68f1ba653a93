// A stage for the story player: the layout of tests/fixtures/novel/contract_layout.csb (every node
// the player expects) inside a host layer that records what the player hands it.
#pragma once

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/layout/LayoutReader.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "game/app/ApplicationHooks.h"
#include "game/audio/AudioManager.h"
#include "game/story/EventData.h"
#include "game/story/NovelHost.h"
#include "game/story/NovelManager.h"
#include "game/story/SceneData.h"
#include "game/story/ScriptActions.h"
#include "tests/game/story/StoryTest.h"
#include "tests/support/GameReset.h"
#include "tests/support/StoryEvent.h"
#include "tests/support/TestStage.h"

using lqtest::storyEvent;

class RecordingHost : public engine::Layer, public NovelHost {
public:
    static RecordingHost* create() { return engine::createAutoreleased<RecordingHost>(); }

    bool execGameNovelEvent(OrvaneNovel::EventData* event) override { return record(event); }
    bool execOtherNovelEvent(OrvaneNovel::EventData* event) override { return record(event); }
    bool hasNovelCommand(const std::string& command) const override { return known.count(command) != 0; }
    void onTouchButtonMessageHide(bool visible) override { hideCalls.push_back(visible); }

    std::set<std::string> known;        // commands the host says it has
    bool answer = true;                 // what its handlers return
    std::vector<std::string> handed;    // commands handed to it, in order
    std::vector<bool> hideCalls;

private:
    bool record(OrvaneNovel::EventData* event) {
        handed.push_back(event->getCommand());
        return answer;
    }
};

class NovelManagerTest : public StoryTest {
protected:
    // Ticks of 0.01 s make letter times whole frames.
    static constexpr float FRAME = 0.01f;

    void SetUp() override {
        StoryTest::SetUp();
        // The launch's hooks (items, sounds, analytics); the front end stays the fixture's to give.
        GameManager::getInstance()->setHooks(&ApplicationHooks::getInstance());
        _player = NovelManager::getInstance();
        buildStage();
    }
    // A new stage with a new host and layout, the player's target: as when the game comes back
    // from another scene.
    void buildStage() {
        _stage.reset();
        _stage = std::make_unique<lqtest::TestStage>(FRAME);
        _host = RecordingHost::create();
        _stage->add(_host);
        _layout = engine::LayoutReader::createNode(std::string(LQ_FIXTURES_DIR) + "/novel/contract_layout.csb");
        ASSERT_NE(_layout, nullptr);
        _host->addChild(_layout);
        _player->setTargetNode(_layout);
    }
    void TearDown() override {
        _stage.reset();   // stops the actions and listeners that call back into the player
        lqtest::resetGame();
        StoryTest::TearDown();
    }

    static OrvaneNovel::SceneData* scene(std::initializer_list<OrvaneNovel::EventData*> events) {
        OrvaneNovel::SceneData* s = OrvaneNovel::SceneData::create();
        OrvaneNovel::SceneData::EventList list;
        for (OrvaneNovel::EventData* e : events) list.emplace_back(e);
        s->setEventList(list);
        return s;
    }

    // Starts a list the way its host does and runs its first event. The target node's name
    // picks the host.
    void play(OrvaneNovel::SceneData* list, NovelManager::NovelMode mode = NovelManager::GAME_SCENE,
              const std::string& hostName = "GameScene") {
        _layout->setName(hostName);
        _player->startNovelEvent(list, mode, [this]() { ++_ends; });
        _player->asyncLoadNovelEvent();
        _player->execEvent(nullptr);
    }

    engine::Node* node(const std::string& path) const { return engine::findNodeByPath(_layout, path); }
    bool messageVisible() const { return node("PanelMain/PanelMessage")->isVisible(); }
    // A tap on the stage away from every button.
    void tapStage() { _stage->tapAt(engine::Vec2(320, 600)); }
    int letterOpacity(int index) const { return _player->getLabelMessage()->getLetter(index)->getOpacity(); }

    std::unique_ptr<lqtest::TestStage> _stage;
    RecordingHost* _host = nullptr;
    engine::Node* _layout = nullptr;
    NovelManager* _player = nullptr;
    int _ends = 0;   // end call-backs
};
