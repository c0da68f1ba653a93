// An escape view and its reading from the text of its file.
#include "game/escape/ViewData.h"

#include "engine/base/Log.h"
#include "engine/files/Json.h"

namespace OrvaneEscape {

namespace json = engine::json;

// Turns the JSON text of one escape view into its picture, music, neighbouring view numbers and
// list of events. readViewJson stops at text that does not parse and hands a parsed document to
// readView, which sets the properties and appends an event for each element. File order is kept,
// and getEventData depends on it when names repeat.
const char* const ViewData::VIEW_KEYS[9] = {"ViewNo",         "Background",      "BGMName",
                                            "BGMVolume",      "MoveRightViewNo", "MoveFrontViewNo",
                                            "MoveBackViewNo", "MoveLeftViewNo",  "Events"};

ViewData* ViewData::create() { return engine::createAutoreleased<ViewData>(); }

bool ViewData::readViewJson(const std::string& text) {
    rapidjson::Document document;
    if (!json::parse(text, document)) return false;
    readView(document);
    return true;
}

void ViewData::readView(const rapidjson::Value& root) {
    if (!root.IsObject()) return;  // an empty view: no picture, music, arrows or events
    setViewNo(json::optInt(root, "ViewNo", getViewNo()));
    setBackgroundImg(json::optString(root, "Background", getBackgroundImg()));
    setBgmName(json::optString(root, "BGMName", getBgmName()));
    setBgmVolume(json::optInt(root, "BGMVolume", getBgmVolume()));
    setMoveRightViewNo(json::optInt(root, "MoveRightViewNo", getMoveRightViewNo()));
    setMoveFrontViewNo(json::optInt(root, "MoveFrontViewNo", getMoveFrontViewNo()));
    setMoveBackViewNo(json::optInt(root, "MoveBackViewNo", getMoveBackViewNo()));
    setMoveLeftViewNo(json::optInt(root, "MoveLeftViewNo", getMoveLeftViewNo()));
    // Events are appended to those already held, so reading twice into one view keeps the earlier
    // ones in front.
    for (const rapidjson::Value& element : json::optArray(root, "Events")) {
        EventData* event = EventData::create();
        event->readJson(element);
        _eventList.emplace_back(event);
    }
}

// The first event of that name wins, and the list keeps its own hold on the returned object.
EventData* ViewData::getEventData(const std::string& name) const {
    for (const auto& event : _eventList) {
        if (event->getName() == name) return event.get();
    }
    return nullptr;
}

}  // namespace OrvaneEscape
