// The common save record and its property-list keys.
#include "game/save/SaveCommonData.h"

#include <cfloat>
#include <string>

#include "game/save/SaveDataReader.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Turns the common save record into a dictionary and back. Writing copies the members into a map
// under fixed string keys; reading hands the same keys to a SaveDataReader with the member to
// fill, plus a fallback for the scalars. The two methods must agree on key, type and nesting: a
// key renamed in one alone no longer survives a save and load.
const char* const SaveCommonData::CLEAR_COUNTERS[2] = {"ChallengeCount", "ClearCount"};

SaveCommonData* SaveCommonData::create() { return engine::createAutoreleased<SaveCommonData>(); }

ValueMap SaveCommonData::writeValueMap() {
    ValueMap map;
    map["PlayerLife"] = Value(_playerLife);
    map["PlayerRecoverTime"] = Value(static_cast<double>(_playerRecoverTime));
    map["StartDateTime"] = Value(_startDateTime);
    map["LastDateTime"] = Value(_lastDateTime);
    map["PlayTime"] = Value(_playTime);
    map["ConfigBgmVolume"] = Value(static_cast<double>(_configBgmVolume));
    map["ConfigSeVolume"] = Value(static_cast<double>(_configSeVolume));
    map["ConfigVoiceVolume"] = Value(static_cast<double>(_configVoiceVolume));
    map["ConfigFlashDisabled"] = Value(_configFlashDisabled);
    map["ConfigHighPerformance"] = Value(_configHighPerformance);

    ValueVector selected;
    for (int no : _novelSelectedList) selected.emplace_back(no);
    map["NovelSelectedList"] = Value(std::move(selected));

    ValueMap states;
    // ValueMap keys are strings, so the number is written in decimal: key 12 becomes "12".
    for (const auto& [key, state] : _chapterUnlockedList) states[std::to_string(key)] = Value(state);
    map["ChapterUnlockedList"] = Value(std::move(states));

    ValueMap clears;
    for (auto& [chapter, counters] : _gameClearList) {
        ValueMap entry;
        // Adds a zero only where the counter is absent; emplace leaves an existing count alone. A
        // chapter holding just ClearCount 2 is written with ChallengeCount 0 and ClearCount 2.
        // This changes the live table, so the method cannot be const.
        for (const char* name : CLEAR_COUNTERS) counters.emplace(name, 0);
        for (const auto& [name, count] : counters) entry[name] = Value(count);
        clears[std::to_string(chapter)] = Value(std::move(entry));
    }
    map["GameClearList"] = Value(std::move(clears));
    return map;
}

void SaveCommonData::readValueMap(const ValueMap& dictionary, const std::string& source) {
    const SaveDataReader reader(dictionary, source);
    const SaveCommonData initial;  // the fallbacks of bad keys: the initial values, declared once above
    reader.readInt("PlayerLife", _playerLife, initial._playerLife, 0, MAX_PLAYER_LIFE);
    reader.readFloat("PlayerRecoverTime", _playerRecoverTime, initial._playerRecoverTime, 0.0f, FLT_MAX);
    reader.readInt("StartDateTime", _startDateTime, initial._startDateTime, 0);
    reader.readInt("LastDateTime", _lastDateTime, initial._lastDateTime, 0);
    reader.readDouble("PlayTime", _playTime, initial._playTime, 0.0, DBL_MAX);
    reader.readFloat("ConfigBgmVolume", _configBgmVolume, initial._configBgmVolume, 0.0f, 1.0f);
    reader.readFloat("ConfigSeVolume", _configSeVolume, initial._configSeVolume, 0.0f, 1.0f);
    reader.readFloat("ConfigVoiceVolume", _configVoiceVolume, initial._configVoiceVolume, 0.0f, 1.0f);
    reader.readBool("ConfigFlashDisabled", _configFlashDisabled, initial._configFlashDisabled);
    reader.readBool("ConfigHighPerformance", _configHighPerformance, initial._configHighPerformance);
    // The three containers take no fallback from the initial record, unlike the scalars above.
    reader.readIntList("NovelSelectedList", _novelSelectedList);
    reader.readIntTable("ChapterUnlockedList", _chapterUnlockedList);
    // The names are listed by index, so a counter added to CLEAR_COUNTERS must be added here by
    // hand, while the loop in writeValueMap picks it up by itself.
    reader.readCounterDictionaryTable("GameClearList", _gameClearList, {CLEAR_COUNTERS[0], CLEAR_COUNTERS[1]}, 0,
                                      INT_MAX);
}
