// The common save record: what belongs to the player whatever story is under way (lives, times,
// settings, unlocked chapters, clear records, choices taken). Written to save000.sav.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class SaveCommonData : public engine::Ref {
public:
    using ChapterStateTable = std::map<int, int>;                  // chapter part key (such as 101) → state
    using ClearTable = std::map<int, std::map<std::string, int>>;  // chapter → "ChallengeCount", "ClearCount"

    static constexpr int MAX_PLAYER_LIFE = 3;    // hearts in the life gauge
    static const char* const CLEAR_COUNTERS[2];  // "ChallengeCount", "ClearCount"

    // A new record with the initial values, autoreleased; null when it cannot be made.
    static SaveCommonData* create();
    SaveCommonData() = default;
    virtual bool init() { return true; }

    virtual int getPlayerLife() const { return _playerLife; }
    virtual void setPlayerLife(int life) { _playerLife = life; }
    virtual float getPlayerRecoverTime() const { return _playerRecoverTime; }
    virtual void setPlayerRecoverTime(float seconds) { _playerRecoverTime = seconds; }
    virtual int getStartDateTime() const { return _startDateTime; }
    virtual void setStartDateTime(int seconds) { _startDateTime = seconds; }
    virtual int getLastDateTime() const { return _lastDateTime; }
    virtual void setLastDateTime(int seconds) { _lastDateTime = seconds; }
    virtual double getPlayTime() const { return _playTime; }
    virtual void setPlayTime(double seconds) { _playTime = seconds; }
    virtual float getConfigBgmVolume() const { return _configBgmVolume; }
    virtual void setConfigBgmVolume(float volume) { _configBgmVolume = volume; }
    virtual float getConfigSeVolume() const { return _configSeVolume; }
    virtual void setConfigSeVolume(float volume) { _configSeVolume = volume; }
    virtual float getConfigVoiceVolume() const { return _configVoiceVolume; }
    virtual void setConfigVoiceVolume(float volume) { _configVoiceVolume = volume; }
    virtual bool getConfigFlashDisabled() const { return _configFlashDisabled; }
    virtual void setConfigFlashDisabled(bool disabled) { _configFlashDisabled = disabled; }
    virtual bool getConfigHighPerformance() const { return _configHighPerformance; }
    virtual void setConfigHighPerformance(bool on) { _configHighPerformance = on; }

    // --- the collections, changed in place by the save manager and the scenes
    std::vector<int>& getNovelSelectedList() { return _novelSelectedList; }
    const std::vector<int>& getNovelSelectedList() const { return _novelSelectedList; }
    ChapterStateTable& getChapterUnlockedList() { return _chapterUnlockedList; }
    const ChapterStateTable& getChapterUnlockedList() const { return _chapterUnlockedList; }
    ClearTable& getGameClearList() { return _gameClearList; }
    const ClearTable& getGameClearList() const { return _gameClearList; }

    // --- the property list
    // Every key but "GameVersion", which the save manager adds. Each clear-table entry lacking a
    // counter gets it as 0 first.
    engine::ValueMap writeValueMap();
    // Sets the field of each key present; a bad key takes the field's initial value, a bad entry
    // of a list or table is skipped (see SaveDataReader). `source` names the file in warnings.
    void readValueMap(const engine::ValueMap& dictionary, const std::string& source);

private:
    int _playerLife = MAX_PLAYER_LIFE;
    float _playerRecoverTime = 0.0f;  // seconds gathered toward the next heart
    int _startDateTime = 0;           // seconds since the epoch; 0 until the first write
    int _lastDateTime = 0;            // seconds since the epoch
    double _playTime = 0.0;           // seconds in total; 0: no game was ever started
    float _configBgmVolume = 0.6f;    // 0–1
    float _configSeVolume = 0.6f;     // 0–1
    float _configVoiceVolume = 0.6f;  // 0–1
    bool _configFlashDisabled = false;
    bool _configHighPerformance = false;  // 60 frames a second
    std::vector<int> _novelSelectedList;
    ChapterStateTable _chapterUnlockedList;
    ClearTable _gameClearList;
};
