// An escape event and its reading from a view file.
#include "game/escape/EventData.h"

#include "engine/files/Json.h"

namespace OrvaneEscape {

namespace json = engine::json;

namespace {

// {"SWNo": n, "ItemNo": m}, both optional; null or absent gives no condition.
EventData::ConditionList readConditions(const rapidjson::Value& obj, const char* key) {
    EventData::ConditionList list;
    const rapidjson::Value* conditions = json::member(obj, key);
    if (!conditions || conditions->IsNull()) return list;
    if (json::has(*conditions, "SWNo")) list[EventData::SW] = json::optInt(*conditions, "SWNo", 0);
    if (json::has(*conditions, "ItemNo")) list[EventData::ITEM] = json::optInt(*conditions, "ItemNo", 0);
    return list;
}

}  // namespace

EventData* EventData::create() { return engine::createAutoreleased<EventData>(); }

void EventData::readJson(const rapidjson::Value& obj) {
    setName(json::optString(obj, "Name", getName()));
    setEventTrigger(json::optInt(obj, "EventTrigger", getEventTrigger()));
    setImage(json::optString(obj, "Image", getImage()));

    // A position or a size counts only when both of its halves are there.
    engine::Rect rect;
    if (json::has(obj, "PosX") && json::has(obj, "PosY")) {
        rect.origin = engine::Vec2(json::optFloat(obj, "PosX", 0.0f), json::optFloat(obj, "PosY", 0.0f));
    }
    if (json::has(obj, "Width") && json::has(obj, "Height")) {
        rect.size = engine::Size(json::optFloat(obj, "Width", 0.0f), json::optFloat(obj, "Height", 0.0f));
    }
    setRectangle(rect);

    setExecType(json::optInt(obj, "ExecType", getExecType()));
    setViewTargetName(json::optString(obj, "ViewTargetName", getViewTargetName()));
    setTargetViewNo(json::optInt(obj, "TargetViewNo", getTargetViewNo()));
    const rapidjson::Value* novel = json::member(obj, "NovelEvent");
    if (novel && !novel->IsNull() && json::has(*novel, "Events")) {
        setNovelEvent(OrvaneNovel::SceneData::create(*json::member(*novel, "Events")));
    }
    setFunctionName(json::optString(obj, "FunctionName", getFunctionName()));
    setFunctionArgs(json::optString(obj, "FunctionArgs", getFunctionArgs()));
    _execConditions = readConditions(obj, "ExecConditions");
    _showConditions = readConditions(obj, "ShowConditions");
    _hideConditions = readConditions(obj, "HideConditions");
    setSuccessSound(json::optString(obj, "SuccessSound", getSuccessSound()));
    setLostItemNo(json::optInt(obj, "LostItemNo", getLostItemNo()));

    for (const rapidjson::Value& setting : json::optArray(obj, "ExecSW")) {
        if (!json::has(setting, "SWNo")) continue;
        // Only the literal true turns a switch on; a later entry for the same switch wins.
        const rapidjson::Value* value = json::member(setting, "SW");
        _switches[json::optInt(setting, "SWNo", 0)] = value && value->IsTrue();
    }
}

}  // namespace OrvaneEscape
