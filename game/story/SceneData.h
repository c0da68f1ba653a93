// One story scene: its number, the background it opens on and its ordered list of events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "game/story/EventData.h"

namespace OrvaneNovel {

class SceneData : public engine::Ref {
public:
    // The position of an event in the list, from 0, is its event index: labels, jumps and saved
    // story points all count on it, so the list keeps the file's order.
    using EventList = std::vector<engine::RefPtr<EventData>>;

    // Autoreleased. The scene-number form reads "scenes/sceneNNN.json" for the current language;
    // the JSON form takes an array of event objects (the "Events" of an embedded "NovelEvent").
    static SceneData* create();
    static SceneData* create(int sceneNo);
    static SceneData* create(const rapidjson::Value& events);

    ~SceneData() override = default;
    virtual int getSceneNo() const { return _sceneNo; }
    virtual void setSceneNo(int no) { _sceneNo = no; }
    virtual const std::string& getInitBg() const { return _initBg; }
    virtual void setInitBg(const std::string& name) { _initBg = name; }
    virtual EventList getEventList() const { return _eventList; }  // the copy holds its own references
    virtual void setEventList(const EventList& list) { _eventList = list; }

    bool init() { return true; }
    // Reads the scene file; a missing or broken file leaves an empty scene and still succeeds.
    bool init(int sceneNo);
    // Appends the events of a JSON array; SceneNo and InitBg keep their defaults.
    bool init(const rapidjson::Value& events);

    // Finds scene `sceneNo` through the game state's scene path (no fall-back from a language
    // directory to the Japanese one) and reads it; a missing or broken file changes nothing.
    void readSceneData(int sceneNo);
    // The same from the text of a scene file. false when the text is not a JSON object; the
    // scene is then left as it was.
    bool readSceneJson(const std::string& text);
    // Appends one event per element of a JSON array, in order. Anything but an array adds none.
    void setEventList(const rapidjson::Value& events);

    // The event at an index, or null past either end; no copy of the list is made.
    EventData* getEvent(int index) const;
    int getEventCount() const { return static_cast<int>(_eventList.size()); }

private:
    void readScene(const rapidjson::Value& root);

    int _sceneNo = 0;     // the NNN of the file name
    std::string _initBg;  // under "bg/"; "" for a plain black background
    EventList _eventList;
};

}  // namespace OrvaneNovel
