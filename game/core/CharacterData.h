// One member of the cast, as the characters file describes it.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"

namespace OrvaneNovel {

class CharacterData : public engine::Ref {
public:
    static CharacterData* create();  // autoreleased, every property at its default

    virtual int getNo() const { return _no; }
    virtual void setNo(int no) { _no = no; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getNickName() const { return _nickName; }
    virtual void setNickName(const std::string& name) { _nickName = name; }
    virtual const std::string& getFullName() const { return _fullName; }
    virtual void setFullName(const std::string& name) { _fullName = name; }
    virtual const std::string& getVoice() const { return _voice; }
    virtual void setVoice(const std::string& voice) { _voice = voice; }
    virtual const std::string& getBaseColor() const { return _baseColor; }
    virtual void setBaseColor(const std::string& color) { _baseColor = color; }
    virtual bool init() { return true; }

    // Fills each property whose member is present with the right type; the others stay.
    void readJson(const rapidjson::Value& obj);

private:
    int _no = 0;
    std::string _name;
    std::string _nickName;
    std::string _fullName;
    std::string _voice;      // letter sound played while a line of this character appears
    std::string _baseColor;  // "0xAARRGGBB" name-plate colour, "" for the default plate
};

}  // namespace OrvaneNovel
