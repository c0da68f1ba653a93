// A member of the cast.
#include "game/core/CharacterData.h"

#include "engine/files/Json.h"

namespace OrvaneNovel {

CharacterData* CharacterData::create() { return engine::createAutoreleased<CharacterData>(); }

void CharacterData::readJson(const rapidjson::Value& obj) {
    namespace json = engine::json;
    // Each getter supplies the fallback, so on a new object a missing member leaves the default,
    // and on one already filled it leaves the earlier value.
    setNo(json::optInt(obj, "No", getNo()));
    setName(json::optString(obj, "Name", getName()));
    setNickName(json::optString(obj, "NickName", getNickName()));
    setFullName(json::optString(obj, "FullName", getFullName()));
    setVoice(json::optString(obj, "Voice", getVoice()));
    setBaseColor(json::optString(obj, "BaseColor", getBaseColor()));
}

}  // namespace OrvaneNovel
