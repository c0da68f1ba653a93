// The position save record and its property-list keys.
#include "game/save/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/PropertyListWriter.h"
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

namespace {

// A table whose keys are numbers is written with the numbers as text, in the text's order
// ("1009" before "101"), as a dictionary keeps them. Each text is zero-padded to twelve bytes and
// read as two big-endian numbers: their order is the texts' (no digit or sign sorts before the
// padding), and comparing them is cheap.
template <typename Table, typename Write>
void writeNumberKeyed(engine::PropertyListWriter& writer, const Table& table, Write write) {
    struct Entry {
        std::uint64_t high;
        std::uint32_t low;
        std::uint32_t length;
        typename Table::const_iterator at;
    };
    std::vector<Entry> entries;
    entries.reserve(table.size());
    for (auto it = table.begin(); it != table.end(); ++it) {
        char text[12] = {};  // "-2147483648" at the longest
        const std::size_t length = static_cast<std::size_t>(std::to_chars(text, text + sizeof text, it->first).ptr - text);
        std::uint64_t high = 0;
        std::uint32_t low = 0;
        for (std::size_t k = 0; k < 8; ++k) high = (high << 8) | static_cast<unsigned char>(text[k]);
        for (std::size_t k = 8; k < 12; ++k) low = (low << 8) | static_cast<unsigned char>(text[k]);
        entries.push_back({high, low, static_cast<std::uint32_t>(length), it});
    }
    // The table comes in the numbers' order, and numbers of one length and sign are already in
    // the texts' order: the entries are a few sorted runs (one per length), merged in turn.
    const auto before = [](const Entry& a, const Entry& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    };
    std::vector<std::size_t> runs{0};  // where each run starts
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (before(entries[i], entries[i - 1])) runs.push_back(i);
    }
    runs.push_back(entries.size());
    while (runs.size() > 2) {  // merging neighbours halves the runs each round
        std::size_t kept = 1;
        for (std::size_t r = 0; r + 2 < runs.size(); r += 2) {
            std::inplace_merge(entries.begin() + runs[r], entries.begin() + runs[r + 1],
                               entries.begin() + runs[r + 2], before);
            runs[kept++] = runs[r + 2];
        }
        if (runs.size() % 2 == 0) runs[kept++] = runs.back();  // an odd run out waits a round
        runs.resize(kept);
    }
    writer.beginDict();
    for (const Entry& entry : entries) {
        char text[12];
        std::to_chars(text, text + sizeof text, entry.at->first);
        writer.key(std::string_view(text, entry.length));
        write(entry.at->second);
    }
    writer.endDict();
}

void writeInts(engine::PropertyListWriter& writer, const std::vector<int>& list) {
    writer.beginArray();
    for (int no : list) writer.integer(no);
    writer.endArray();
}

void writeStrings(engine::PropertyListWriter& writer, const std::vector<std::string>& list) {
    writer.beginArray();
    for (const std::string& text : list) writer.string(text);
    writer.endArray();
}

}  // namespace

// The keys in a dictionary's order; a test holds this to writeValueMap().
void SaveData::writePropertyList(engine::PropertyListWriter& writer) const {
    writer.beginDict();
    writer.key("BackLogList");
    writeStrings(writer, _backLogList);
    writer.key("EndSceneType");
    writer.integer(static_cast<int>(_endSceneType));
    writer.key("EndTime");
    writer.integer(_endTime);
    writer.key("HintCntList");
    writeNumberKeyed(writer, _hintCntList, [&writer](int count) { writer.integer(count); });
    writer.key("ItemList");
    writeNumberKeyed(writer, _itemList, [&writer](const std::vector<int>& list) { writeInts(writer, list); });
    writer.key("MemoList");
    writeInts(writer, _memoList);
    writer.key("PlayingChapter");
    writer.integer(_playingChapter);
    writer.key("PlayingChapterPart");
    writer.integer(_playingChapterPart);
    writer.key("PlayingGameViewNo");
    writer.integer(_playingGameViewNo);
    writer.key("PlayingGameViewNo2");
    writer.integer(_playingGameViewNo2);
    writer.key("PlayingNovelPoint");
    writer.string(_playingNovelPoint);
    writer.key("PlayingNovelSceneNo");
    writer.integer(_playingNovelSceneNo);
    writer.key("SWList");
    writeNumberKeyed(writer, _swList, [&writer](bool on) { writer.boolean(on); });
    writer.key("SceneSelectedList");
    writeStrings(writer, _sceneSelectedList);
    writer.key("VertsList");
    writer.beginDict();
    for (const auto& [key, value] : _vertsList) {
        writer.key(key);
        writer.integer(value);
    }
    writer.endDict();
    writer.endDict();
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
