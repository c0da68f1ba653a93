// One chapter of the game, as a block of the settings file describes it.
#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"

namespace OrvaneNovel {

class ChapterData : public engine::Ref {
public:
    static ChapterData* create();  // autoreleased, every property at its default

    virtual int getChapterNo() const { return _chapterNo; }
    virtual void setChapterNo(int no) { _chapterNo = no; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getTitle() const { return _title; }
    virtual void setTitle(const std::string& title) { _title = title; }
    virtual int getFirstNo() const { return _firstNo; }
    virtual void setFirstNo(int no) { _firstNo = no; }
    virtual int getFirstSceneNo() const { return _firstSceneNo; }
    virtual void setFirstSceneNo(int no) { _firstSceneNo = no; }
    virtual int getGameNo() const { return _gameNo; }
    virtual void setGameNo(int no) { _gameNo = no; }
    virtual int getGameViewNo() const { return _gameViewNo; }
    virtual void setGameViewNo(int no) { _gameViewNo = no; }
    virtual int getGameCharacterNo() const { return _gameCharacterNo; }
    virtual void setGameCharacterNo(int no) { _gameCharacterNo = no; }
    virtual int getSecondNo() const { return _secondNo; }
    virtual void setSecondNo(int no) { _secondNo = no; }
    virtual int getSecondSceneNo() const { return _secondSceneNo; }
    virtual void setSecondSceneNo(int no) { _secondSceneNo = no; }
    virtual bool init() { return true; }

    // The story scene of another part of the chapter, or -1 when the part is not listed.
    int getOtherSceneNo(int part) const;
    void setOtherSceneNo(int part, int sceneNo) { _otherParts[part] = sceneNo; }

    // Fills each property whose member is present with the right type, and the other parts.
    void readJson(const rapidjson::Value& obj);

private:
    int _chapterNo = 0;
    std::string _name;
    std::string _title;
    int _firstNo = 0;  // chapter-state key of the first story part
    int _firstSceneNo = 0;
    int _gameNo = 0;           // chapter-state key of the escape part
    int _gameViewNo = 0;       // the escape's first view
    int _gameCharacterNo = 0;  // whose inventory the escape uses
    int _secondNo = 0;         // chapter-state key of the second story part
    int _secondSceneNo = 0;
    std::map<int, int> _otherParts;  // part number → story scene number
};

}  // namespace OrvaneNovel
