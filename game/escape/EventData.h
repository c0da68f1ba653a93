// One hot spot or close-up of an escape view: where it sits, when it shows, what it needs and
// what it does when it executes.
#pragma once

#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/story/SceneData.h"

namespace OrvaneEscape {

class EventData : public engine::Ref {
public:
    enum EVENT_TRIGGER {
        TOUCH = 0,             // placed on the view; tapped
        AUTO = 10,             // placed; also runs (or is reserved) each time the view is built
        DETAIL_FUNCTION = 11,  // a close-up whose contents a scene function builds
    };
    enum EXEC_TYPE { NONE = 0, DETAIL = 1, MOVE = 2, NOVEL = 3, FUNCTION = 4 };
    enum CONDTION_TYPE { SW = 0, ITEM = 1 };
    using ConditionList = std::map<CONDTION_TYPE, int>;
    using SwitchList = std::map<int, bool>;  // ascending switch number

    static EventData* create();  // autoreleased, every property at its default

    ~EventData() override = default;
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    virtual const std::string& getImage() const { return _image; }
    virtual void setImage(const std::string& name) { _image = name; }
    virtual int getEventTrigger() const { return _eventTrigger; }
    virtual void setEventTrigger(int trigger) { _eventTrigger = trigger; }
    virtual const engine::Rect& getRectangle() const { return _rectangle; }
    virtual void setRectangle(const engine::Rect& rect) { _rectangle = rect; }
    virtual int getExecType() const { return _execType; }
    virtual void setExecType(int type) { _execType = type; }
    virtual const std::string& getViewTargetName() const { return _viewTargetName; }
    virtual void setViewTargetName(const std::string& name) { _viewTargetName = name; }
    virtual int getTargetViewNo() const { return _targetViewNo; }
    virtual void setTargetViewNo(int no) { _targetViewNo = no; }
    virtual OrvaneNovel::SceneData* getNovelEvent() const { return _novelEvent.get(); }
    virtual void setNovelEvent(OrvaneNovel::SceneData* scene) { _novelEvent.reset(scene); }
    virtual const std::string& getFunctionName() const { return _functionName; }
    virtual void setFunctionName(const std::string& name) { _functionName = name; }
    virtual const std::string& getFunctionArgs() const { return _functionArgs; }
    virtual void setFunctionArgs(const std::string& args) { _functionArgs = args; }
    virtual const std::string& getSuccessSound() const { return _successSound; }
    virtual void setSuccessSound(const std::string& name) { _successSound = name; }
    virtual int getLostItemNo() const { return _lostItemNo; }
    virtual void setLostItemNo(int no) { _lostItemNo = no; }
    virtual bool init() { return true; }

    ConditionList getExecConditionList() const { return _execConditions; }
    ConditionList getShowConditionList() const { return _showConditions; }
    ConditionList getHideConditionList() const { return _hideConditions; }
    SwitchList getSW() const { return _switches; }
    void setExecConditionList(const ConditionList& list) { _execConditions = list; }
    void setShowConditionList(const ConditionList& list) { _showConditions = list; }
    void setHideConditionList(const ConditionList& list) { _hideConditions = list; }
    void setSW(const SwitchList& list) { _switches = list; }

    // Reads one element of a view's "Events". Every member is optional: an absent one, or one of
    // the wrong type (a content warning), keeps its default.
    void readJson(const rapidjson::Value& obj);

private:
    std::string _name;   // "" never executes
    std::string _image;  // under "events/"; "" for an invisible touch area
    int _eventTrigger = TOUCH;
    engine::Rect _rectangle;  // design pixels in the view's event panel, origin bottom-left
    int _execType = NONE;
    std::string _viewTargetName;  // DETAIL: the event of this view describing the close-up
    int _targetViewNo = 0;        // MOVE: below 1 does nothing
    engine::RefPtr<OrvaneNovel::SceneData> _novelEvent;
    std::string _functionName;
    std::string _functionArgs;  // split at every "," when called
    std::string _successSound;
    int _lostItemNo = 0;
    ConditionList _execConditions;
    ConditionList _showConditions;
    ConditionList _hideConditions;
    SwitchList _switches;
};

}  // namespace OrvaneEscape
