// A story scene by its number: the file found through the game state's scene path. This unit
// lives in lq_game; the rest of the scene records need no game state.
#include "game/story/SceneData.h"

#include "engine/base/Log.h"
#include "engine/files/Json.h"
#include "game/core/GameManager.h"

namespace OrvaneNovel {

namespace json = engine::json;

SceneData* SceneData::create(int sceneNo) { return engine::createAutoreleased<SceneData>(sceneNo); }

bool SceneData::init(int sceneNo) {
    readSceneData(sceneNo);
    return true;
}

void SceneData::readSceneData(int sceneNo) {
    const std::string file = GameManager::getInstance()->getFilePathScene(sceneNo);
    rapidjson::Document document;
    if (!json::parseFile(file, document)) return;  // parseFile has said what was wrong
    json::WarnScope scope(file);
    if (!document.IsObject()) {
        engine::warn("%s: the scene is not a JSON object; the scene stays empty", file.c_str());
        return;
    }
    readScene(document);
}

}  // namespace OrvaneNovel
