// The position save record and its property-list keys.
#include "game/save/SaveData.h"

#include <string>

#include "engine/base/Log.h"
#include "game/save/SaveDataReader.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

SaveData* SaveData::create() { return engine::createAutoreleased<SaveData>(); }

bool SaveData::isSceneType(int value) {
    switch (value) {
        case SCENE_TYPE_NONE:
        case SCENE_TYPE_NOVEL_FIRST:
        case SCENE_TYPE_NOVEL_SECOND:
        case SCENE_TYPE_NOVEL_OTHER:
        case SCENE_TYPE_GAME:
            return true;
        default:
            return false;
    }
}

namespace {

ValueVector toVector(const std::vector<int>& list) {
    ValueVector vector;
    vector.reserve(list.size());
    for (int no : list) vector.emplace_back(no);
    return vector;
}

ValueVector toVector(const std::vector<std::string>& list) {
    ValueVector vector;
    vector.reserve(list.size());
    for (const std::string& text : list) vector.emplace_back(text);
    return vector;
}

}  // namespace

ValueMap SaveData::writeValueMap() const {
    ValueMap map;
    map["PlayingChapter"] = Value(_playingChapter);
    map["PlayingChapterPart"] = Value(_playingChapterPart);
    map["EndSceneType"] = Value(static_cast<int>(_endSceneType));
    map["EndTime"] = Value(_endTime);
    map["PlayingNovelSceneNo"] = Value(_playingNovelSceneNo);
    map["PlayingNovelPoint"] = Value(_playingNovelPoint);
    map["PlayingGameViewNo"] = Value(_playingGameViewNo);
    map["PlayingGameViewNo2"] = Value(_playingGameViewNo2);
    map["SceneSelectedList"] = Value(toVector(_sceneSelectedList));
    map["BackLogList"] = Value(toVector(_backLogList));

    // The tables are walked in order and each key is new, so each goes in with the end as the
    // hint: constant time where the order holds (all text keys; numbers of the same length).
    ValueMap verts;
    for (const auto& [key, value] : _vertsList) verts.emplace_hint(verts.end(), key, value);
    map["VertsList"] = Value(std::move(verts));
    ValueMap switches;
    for (const auto& [no, on] : _swList) switches.emplace_hint(switches.end(), std::to_string(no), on);
    map["SWList"] = Value(std::move(switches));
    ValueMap items;
    for (const auto& [character, list] : _itemList) {
        items.emplace_hint(items.end(), std::to_string(character), toVector(list));
    }
    map["ItemList"] = Value(std::move(items));
    map["MemoList"] = Value(toVector(_memoList));
    ValueMap hints;
    for (const auto& [no, count] : _hintCntList) hints.emplace_hint(hints.end(), std::to_string(no), count);
    map["HintCntList"] = Value(std::move(hints));
    return map;
}

void SaveData::readValueMap(const ValueMap& dictionary, const std::string& source) {
    const SaveDataReader reader(dictionary, source);
    const SaveData initial;  // the fallbacks of bad keys: the initial values, declared once above
    reader.readInt("PlayingChapter", _playingChapter, initial._playingChapter, 0);
    reader.readInt("PlayingChapterPart", _playingChapterPart, initial._playingChapterPart, 0);
    int sceneType = _endSceneType;
    if (reader.readInt("EndSceneType", sceneType, initial._endSceneType)) {
        if (!isSceneType(sceneType)) {
            engine::warn("%s: \"EndSceneType\" %d is no scene type; it reads as its default", source.c_str(),
                         sceneType);
            sceneType = initial._endSceneType;
        }
        _endSceneType = static_cast<SceneType>(sceneType);
    }
    reader.readInt("EndTime", _endTime, initial._endTime, 0);
    reader.readInt("PlayingNovelSceneNo", _playingNovelSceneNo, initial._playingNovelSceneNo, 0);
    reader.readString("PlayingNovelPoint", _playingNovelPoint, initial._playingNovelPoint);
    reader.readInt("PlayingGameViewNo", _playingGameViewNo, initial._playingGameViewNo, 0);
    reader.readInt("PlayingGameViewNo2", _playingGameViewNo2, initial._playingGameViewNo2);
    reader.readStringList("SceneSelectedList", _sceneSelectedList);
    reader.readStringList("BackLogList", _backLogList);
    reader.readCounterTable("VertsList", _vertsList);
    reader.readSwitchTable("SWList", _swList);
    reader.readIntListTable("ItemList", _itemList);
    reader.readIntList("MemoList", _memoList);
    reader.readIntTable("HintCntList", _hintCntList);
}
