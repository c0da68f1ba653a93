// A story scene and its file: {"SceneNo": 7, "InitBg": "room.png", "Events": [{"Command": ..., "Args": [...]}]}.
#include "game/story/SceneData.h"

#include "engine/base/Log.h"
#include "engine/files/Json.h"

namespace OrvaneNovel {

namespace json = engine::json;

namespace {

const char* currentFile() {
    const std::string* file = json::WarnScope::current();
    return file ? file->c_str() : "story scene";
}

}  // namespace

SceneData* SceneData::create() { return engine::createAutoreleased<SceneData>(); }

SceneData* SceneData::create(const rapidjson::Value& events) { return engine::createAutoreleased<SceneData>(events); }

bool SceneData::init(const rapidjson::Value& events) {
    setEventList(events);
    return true;
}

bool SceneData::readSceneJson(const std::string& text) {
    rapidjson::Document document;
    if (!json::parse(text, document) || !document.IsObject()) return false;
    readScene(document);
    return true;
}

void SceneData::readScene(const rapidjson::Value& root) {
    // Every scene file carries all three members; one that is missing or of the wrong type keeps
    // its default and is reported.
    for (const char* key : {"SceneNo", "InitBg", "Events"}) {
        if (!json::has(root, key)) engine::warn("%s: no \"%s\" member", currentFile(), key);
    }
    setSceneNo(json::optInt(root, "SceneNo", getSceneNo()));
    setInitBg(json::optString(root, "InitBg", getInitBg()));
    if (const rapidjson::Value* events = json::member(root, "Events")) setEventList(*events);
}

void SceneData::setEventList(const rapidjson::Value& events) {
    if (!events.IsArray()) {
        engine::warn("%s: \"Events\" is not an array; no event read", currentFile());
        return;
    }
    _eventList.reserve(_eventList.size() + events.Size());
    // Every element becomes an event, even a broken one, so that the event indices stay those of the file.
    for (const rapidjson::Value& element : events.GetArray()) {
        EventData* event = EventData::create();
        event->readJson(element);
        _eventList.emplace_back(event);
    }
}

EventData* SceneData::getEvent(int index) const {
    if (index < 0 || index >= getEventCount()) return nullptr;
    return _eventList[static_cast<std::size_t>(index)].get();
}

}  // namespace OrvaneNovel
