// An escape view by its number: the file found through the game state's view path. This unit
// lives in lq_game; the rest of the view records need no game state.
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "game/core/GameManager.h"
#include "game/escape/ViewData.h"

namespace OrvaneEscape {

ViewData* ViewData::create(int viewNo) { return engine::createAutoreleased<ViewData>(viewNo); }

bool ViewData::init(int viewNo) {
    const std::string file = GameManager::getInstance()->getFilePathEscapeView(viewNo);
    rapidjson::Document document;
    if (!engine::json::parseFile(file, document)) return false;  // parseFile has said what was wrong
    engine::json::WarnScope scope(file);
    readView(document);
    return true;
}

}  // namespace OrvaneEscape
