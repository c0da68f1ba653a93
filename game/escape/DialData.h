// One combination lock of the escape rooms, as the dials file describes it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace OrvaneEscape {

class DialData : public engine::Ref {
public:
    enum DIAL_TYPE { DIAL_WHEELS = 0, DIAL_KEYPAD = 1 };

    static DialData* create();  // autoreleased, every property at its default

    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual int getType() const { return _type; }
    virtual void setType(int type) { _type = type; }
    virtual const std::string& getSoundFileName() const { return _soundFileName; }
    virtual void setSoundFileName(const std::string& name) { _soundFileName = name; }
    virtual int getConditionSw() const { return _conditionSw; }
    virtual void setConditionSw(int no) { _conditionSw = no; }
    virtual const std::string& getDefaultChar() const { return _defaultChar; }
    virtual void setDefaultChar(const std::string& text) { _defaultChar = text; }
    virtual const std::string& getAnswer() const { return _answer; }
    virtual void setAnswer(const std::string& text) { _answer = text; }
    virtual const std::string& getAnswerEvent() const { return _answerEvent; }
    virtual void setAnswerEvent(const std::string& name) { _answerEvent = name; }
    virtual bool init() { return true; }

    // The sprite-frame name that shows character c; "" (and a content warning) when c has none.
    std::string getMaterialDicKey(const std::string& c) const;
    // Place i; the origin (and a content warning) when i is outside "Pos".
    engine::Vec2 getPosition(int i) const;
    std::vector<engine::Vec2> getPositionList() const { return _positionList; }
    // Character i of the wheel cycle; past the end the first, so a wheel wraps. "" (and a
    // content warning) when the dial has no characters.
    std::string getCharKey(int i) const;
    // Index of the first cycle character equal to c, or -1.
    int getCharIndex(const std::string& c) const;
    std::map<std::string, engine::Rect> getButtonRectDic() const { return _buttonRectDic; }

    // Reads one element of "Dials"; absent members and members of the wrong type keep defaults.
    void readJson(const rapidjson::Value& obj);

private:
    std::string _name;  // table key and the base name of the lock's sheet
    int _type = DIAL_WHEELS;
    std::string _soundFileName;  // effect of every step or key press
    int _conditionSw = 0;        // switch needed to open; 0 or less for none
    std::string _defaultChar;    // the combination shown at first, one byte per place
    std::string _answer;
    std::string _answerEvent;                            // event of the current view run when the lock opens
    std::vector<engine::Vec2> _positionList;             // bottom-left of each place
    std::map<std::string, engine::Rect> _buttonRectDic;  // keypad: character → touch rectangle
    std::map<std::string, std::string> _materialDic;     // character → sprite-frame name
    std::vector<std::string> _charKeyList;               // wheel cycle, in file order
};

}  // namespace OrvaneEscape
