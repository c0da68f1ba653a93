// A chapter of the game.
#include "game/core/ChapterData.h"

#include "engine/base/Log.h"
#include "engine/files/Json.h"

namespace OrvaneNovel {

ChapterData* ChapterData::create() { return engine::createAutoreleased<ChapterData>(); }

int ChapterData::getOtherSceneNo(int part) const {
    // find() rather than operator[], which would add an entry for an unknown part and is not
    // available on a const map.
    const auto it = _otherParts.find(part);
    return it == _otherParts.end() ? -1 : it->second;
}

void ChapterData::readJson(const rapidjson::Value& obj) {
    namespace json = engine::json;
    // The current value is the fallback for each property, so a block that names only some members
    // changes only those, and a second block can be read over the first.
    setChapterNo(json::optInt(obj, "ChapterNo", getChapterNo()));
    setFirstNo(json::optInt(obj, "FirstNo", getFirstNo()));
    setFirstSceneNo(json::optInt(obj, "FirstSceneNo", getFirstSceneNo()));
    setGameNo(json::optInt(obj, "GameNo", getGameNo()));
    setGameViewNo(json::optInt(obj, "GameViewNo", getGameViewNo()));
    setGameCharacterNo(json::optInt(obj, "GameCharacterNo", getGameCharacterNo()));
    setSecondNo(json::optInt(obj, "SecondNo", getSecondNo()));
    setSecondSceneNo(json::optInt(obj, "SecondSceneNo", getSecondSceneNo()));
    setName(json::optString(obj, "Name", getName()));
    setTitle(json::optString(obj, "Title", getTitle()));
    // A pair without an integer "No" and "SceneNo" says nothing about any part: skip it.
    for (const rapidjson::Value& pair : json::optArray(obj, "OtherPart")) {
        const rapidjson::Value* part = json::member(pair, "No");
        const rapidjson::Value* sceneNo = json::member(pair, "SceneNo");
        if (!part || !sceneNo || !json::isInt(*part) || !json::isInt(*sceneNo)) {
            // The warning needs a file name, so outside a WarnScope a bad pair is skipped
            // silently.
            if (const std::string* file = json::WarnScope::current()) {
                engine::warn("%s: an \"OtherPart\" entry lacks an integer \"No\" or \"SceneNo\"", file->c_str());
            }
            continue;
        }
        // {"No": 3, "SceneNo": 120} makes getOtherSceneNo(3) return 120. A repeated "No" takes the
        // last scene, and parts from an earlier read stay unless listed again. Both fallbacks of 0
        // are idle, since the types were checked above.
        setOtherSceneNo(json::asInt(*part, 0), json::asInt(*sceneNo, 0));
    }
}

}  // namespace OrvaneNovel
