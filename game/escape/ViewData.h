// One view of an escape room: its picture, music, neighbouring views and events, read from
// "escapes/viewNNN.json" each time the view is shown.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "game/escape/EventData.h"

namespace OrvaneEscape {

class ViewData : public engine::Ref {
public:
    using EventList = std::vector<engine::RefPtr<EventData>>;

    // The nine members every view file carries; the checker reports the ones missing.
    static const char* const VIEW_KEYS[9];

    static ViewData* create();  // autoreleased, an empty view
    // Autoreleased; null when the view's file is missing or not valid JSON (a content warning).
    static ViewData* create(int viewNo);

    ~ViewData() override = default;
    virtual int getViewNo() const { return _viewNo; }
    virtual void setViewNo(int no) { _viewNo = no; }
    virtual const std::string& getBackgroundImg() const { return _backgroundImg; }
    virtual void setBackgroundImg(const std::string& name) { _backgroundImg = name; }
    virtual const std::string& getBgmName() const { return _bgmName; }
    virtual void setBgmName(const std::string& name) { _bgmName = name; }
    virtual int getBgmVolume() const { return _bgmVolume; }
    virtual void setBgmVolume(int percent) { _bgmVolume = percent; }
    virtual int getMoveLeftViewNo() const { return _moveLeftViewNo; }
    virtual void setMoveLeftViewNo(int no) { _moveLeftViewNo = no; }
    virtual int getMoveFrontViewNo() const { return _moveFrontViewNo; }
    virtual void setMoveFrontViewNo(int no) { _moveFrontViewNo = no; }
    virtual int getMoveBackViewNo() const { return _moveBackViewNo; }
    virtual void setMoveBackViewNo(int no) { _moveBackViewNo = no; }
    virtual int getMoveRightViewNo() const { return _moveRightViewNo; }
    virtual void setMoveRightViewNo(int no) { _moveRightViewNo = no; }
    virtual EventList getEventList() const { return _eventList; }  // the copy holds its own references
    virtual void setEventList(const EventList& list) { _eventList = list; }

    bool init() { return true; }
    // Reads the view's file for the current language (ViewData_file.cpp). false when it is
    // missing or not valid JSON.
    bool init(int viewNo);
    // The same from the file's text. false when it is not valid JSON; a root that is not an
    // object gives an empty view. Members of the wrong type keep their defaults.
    bool readViewJson(const std::string& text);
    void readView(const rapidjson::Value& root);

    // The first event of that name, in file order; null when none.
    EventData* getEventData(const std::string& name) const;
    const EventList& events() const { return _eventList; }

private:
    int _viewNo = 0;
    std::string _backgroundImg;  // under "bg/"
    std::string _bgmName;        // "" for no music
    int _bgmVolume = 100;        // percent of the player's music volume
    int _moveLeftViewNo = 0;     // 0: no arrow
    int _moveFrontViewNo = 0;    // the back arrow's target in preference to MoveBackViewNo
    int _moveBackViewNo = 0;
    int _moveRightViewNo = 0;
    EventList _eventList;  // drawing and search order
};

}  // namespace OrvaneEscape
