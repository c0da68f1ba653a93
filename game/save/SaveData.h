// The position save record: where the player is in the story or escape being played, with the
// switches, counters, inventories, memo and backlog. Written to the slot save (save001.sav).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class PropertyListWriter;
}

class SaveData : public engine::Ref {
public:
    // The kind of scene under way when the position was saved.
    enum SceneType {
        SCENE_TYPE_NONE = 0,
        SCENE_TYPE_NOVEL_FIRST = 2,   // a chapter's first story part, from its FirstSceneNo
        SCENE_TYPE_NOVEL_SECOND = 3,  // the second story part, from its SecondSceneNo
        SCENE_TYPE_NOVEL_OTHER = 7,   // another story part, from the chapter's other-part table
        SCENE_TYPE_GAME = 9,          // the escape game, from its GameViewNo
    };
    static bool isSceneType(int value);

    using CounterTable = std::map<std::string, int>;
    using SwitchTable = std::map<int, bool>;
    using ItemTable = std::map<int, std::vector<int>>;  // character → item numbers held, in order
    using HintTable = std::map<int, int>;

    // A new record with the initial values, autoreleased; null when it cannot be made.
    static SaveData* create();
    SaveData() = default;
    virtual bool init() { return true; }

    virtual int getPlayingChapter() const { return _playingChapter; }
    virtual void setPlayingChapter(int no) { _playingChapter = no; }
    virtual int getPlayingChapterPart() const { return _playingChapterPart; }
    virtual void setPlayingChapterPart(int no) { _playingChapterPart = no; }
    virtual SceneType getEndSceneType() const { return _endSceneType; }
    virtual void setEndSceneType(SceneType type) { _endSceneType = type; }
    virtual int getEndTime() const { return _endTime; }
    virtual void setEndTime(int seconds) { _endTime = seconds; }
    virtual int getPlayingNovelSceneNo() const { return _playingNovelSceneNo; }
    virtual void setPlayingNovelSceneNo(int no) { _playingNovelSceneNo = no; }
    virtual const std::string& getPlayingNovelPoint() const { return _playingNovelPoint; }
    virtual void setPlayingNovelPoint(const std::string& point) { _playingNovelPoint = point; }
    virtual int getPlayingGameViewNo() const { return _playingGameViewNo; }
    virtual void setPlayingGameViewNo(int no) { _playingGameViewNo = no; }
    virtual int getPlayingGameViewNo2() const { return _playingGameViewNo2; }
    virtual void setPlayingGameViewNo2(int no) { _playingGameViewNo2 = no; }

    // --- the collections, changed in place by the save manager and the scenes
    std::vector<std::string>& getSceneSelectedList() { return _sceneSelectedList; }
    const std::vector<std::string>& getSceneSelectedList() const { return _sceneSelectedList; }
    std::vector<std::string>& getBackLogList() { return _backLogList; }
    const std::vector<std::string>& getBackLogList() const { return _backLogList; }
    CounterTable& getVertsList() { return _vertsList; }
    const CounterTable& getVertsList() const { return _vertsList; }
    SwitchTable& getSWList() { return _swList; }
    const SwitchTable& getSWList() const { return _swList; }
    ItemTable& getItemList() { return _itemList; }
    const ItemTable& getItemList() const { return _itemList; }
    std::vector<int>& getMemoList() { return _memoList; }
    const std::vector<int>& getMemoList() const { return _memoList; }
    HintTable& getHintCntList() { return _hintCntList; }
    const HintTable& getHintCntList() const { return _hintCntList; }

    // --- the property list
    engine::ValueMap writeValueMap() const;
    // The text of writeValueMap()'s dictionary, written without building the dictionary (the
    // slot save, written at every save point).
    void writePropertyList(engine::PropertyListWriter& writer) const;
    // Sets the field of each key present; a bad key takes the field's initial value, a bad entry
    // of a list or table is skipped (see SaveDataReader). `source` names the file in warnings.
    void readValueMap(const engine::ValueMap& dictionary, const std::string& source);

private:
    int _playingChapter = 1;
    int _playingChapterPart = 0;
    SceneType _endSceneType = SCENE_TYPE_NONE;
    int _endTime = 0;  // seconds since the epoch, from the escape's timed saves; else 0
    int _playingNovelSceneNo = 0;
    std::string _playingNovelPoint;  // position inside the story scene; "" for its start
    int _playingGameViewNo = 0;
    int _playingGameViewNo2 = 0;  // kept as read, written back unchanged
    std::vector<std::string> _sceneSelectedList;
    std::vector<std::string> _backLogList;
    CounterTable _vertsList;
    SwitchTable _swList;
    ItemTable _itemList;
    std::vector<int> _memoList;
    HintTable _hintCntList;
};
