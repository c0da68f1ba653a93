// A combination lock and its reading from the dials file.
#include "game/escape/DialData.h"

#include "engine/base/Log.h"
#include "engine/files/Json.h"

namespace OrvaneEscape {

// Describes one combination lock and fills it from a JSON element. readJson collects the places,
// the keypad rectangles and the characters, and the lookups answer from those. "Material" feeds
// both a map from character to image and an ordered list for the wheel, so each character of the
// cycle has an image. The object made here is autoreleased, so a holder must take its own
// reference to keep it.
DialData* DialData::create() { return engine::createAutoreleased<DialData>(); }

std::string DialData::getMaterialDicKey(const std::string& c) const {
    const auto it = _materialDic.find(c);
    if (it == _materialDic.end()) {
        engine::warn("dial \"%s\": no \"Material\" entry for \"%s\"", _name.c_str(), c.c_str());
        return std::string();
    }
    return it->second;
}

engine::Vec2 DialData::getPosition(int i) const {
    // The sign is tested before the cast below, which would turn -1 into a huge index.
    if (i < 0 || i >= static_cast<int>(_positionList.size())) {
        engine::warn("dial \"%s\": place %d is outside \"Pos\"", _name.c_str(), i);
        return engine::Vec2();
    }
    return _positionList[static_cast<std::size_t>(i)];
}

std::string DialData::getCharKey(int i) const {
    // Has to come first, because front() below is undefined on an empty list.
    if (_charKeyList.empty()) {
        engine::warn("dial \"%s\": no characters in \"Material\"", _name.c_str());
        return std::string();
    }
    // With ten characters, stepping on from index 9 asks for 10 and gets the first. A negative
    // index also gives the first, not the last.
    if (i < 0 || i >= static_cast<int>(_charKeyList.size())) return _charKeyList.front();
    return _charKeyList[static_cast<std::size_t>(i)];
}

int DialData::getCharIndex(const std::string& c) const {
    for (std::size_t i = 0; i < _charKeyList.size(); ++i) {
        if (_charKeyList[i] == c) return static_cast<int>(i);
    }
    return -1;
}

void DialData::readJson(const rapidjson::Value& obj) {
    namespace json = engine::json;
    // Each property's present value serves as its default, so an absent member leaves it
    // unchanged.
    setName(json::optString(obj, "Name", getName()));
    setType(json::optInt(obj, "Type", getType()));
    setSoundFileName(json::optString(obj, "Sound", getSoundFileName()));
    setConditionSw(json::optInt(obj, "ConditionSw", getConditionSw()));
    setDefaultChar(json::optString(obj, "DefaultChar", getDefaultChar()));
    setAnswer(json::optString(obj, "Answer", getAnswer()));
    setAnswerEvent(json::optString(obj, "AnswerEvent", getAnswerEvent()));

    for (const rapidjson::Value& pos : json::optArray(obj, "Pos")) {
        // An element without "X" or "Y" gets 0 there but still takes its place, so the indexes
        // follow the file's order.
        _positionList.emplace_back(json::optFloat(pos, "X", 0.0f), json::optFloat(pos, "Y", 0.0f));
    }
    for (const rapidjson::Value& button : json::optArray(obj, "ButtonRect")) {
        const std::string value = json::optString(button, "Value", "");
        // The value is the key of the rectangle, so a button without one is dropped; a repeated
        // value keeps the later rectangle.
        if (value.empty()) continue;
        _buttonRectDic[value] =
            engine::Rect(json::optFloat(button, "X", 0.0f), json::optFloat(button, "Y", 0.0f),
                         json::optFloat(button, "Width", 0.0f), json::optFloat(button, "Height", 0.0f));
    }
    for (const rapidjson::Value& material : json::optArray(obj, "Material")) {
        const std::string value = json::optString(material, "Value", "");
        const std::string image = json::optString(material, "Image", "");
        if (value.empty() || image.empty()) continue;
        // A repeated character keeps only its last image, so both of its positions on the wheel
        // show the same picture.
        _materialDic[value] = image;
        // A repeated character appears twice in the wheel's cycle, as the file lists it.
        _charKeyList.push_back(value);
    }
}

}  // namespace OrvaneEscape
