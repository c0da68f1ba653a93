// The running game's global state: lives and times, settings, where the player is, switches and
// counters, choices taken, the memo, and the tables read at launch.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "game/core/ChapterData.h"
#include "game/core/CharacterData.h"
#include "game/core/GameHooks.h"

namespace engine {
class Node;
class Sprite;
class Label;
namespace ui {
class Button;
class Text;
enum class TextureResType;
}  // namespace ui
}  // namespace engine

class GameManager {
public:
    using CharacterTable = std::map<int, engine::RefPtr<OrvaneNovel::CharacterData>>;
    using ChapterTable = std::map<int, engine::RefPtr<OrvaneNovel::ChapterData>>;
    using SwitchTable = std::map<int, bool>;
    using CounterTable = std::map<std::string, int>;
    using ChapterStateTable = std::map<int, int>;                  // key (such as 101) → state
    using ClearTable = std::map<int, std::map<std::string, int>>;  // chapter → "ChallengeCount", "ClearCount"
    using MemoList = std::vector<engine::RefPtr<MemoItem>>;
    using TextTable = std::map<std::string, std::string>;

    static GameManager* getInstance();
    static void deleteInstance();
    virtual ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The items, saves, script parser and sounds the state reaches through; not owned.
    void setHooks(GameHooks* hooks) { _hooks = hooks; }
    GameHooks* getHooks() const { return _hooks; }

    // --- GameManager.cpp: properties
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
    virtual int getChapterNo() const { return _chapterNo; }
    virtual void setChapterNo(int no) { _chapterNo = no; }
    virtual int getChapterPartNo() const { return _chapterPartNo; }
    virtual void setChapterPartNo(int no) { _chapterPartNo = no; }
    // The save records' scene type: 0 none, 2 first story part, 3 second, 7 extra, 9 escape.
    virtual int getSceneType() const { return _sceneType; }
    virtual void setSceneType(int type) { _sceneType = type; }
    virtual int getGameViewNo() const { return _gameViewNo; }
    virtual void setGameViewNo(int no) { _gameViewNo = no; }
    virtual int getSelectedItemNo() const { return _selectedItemNo; }
    virtual void setSelectedItemNo(int no) { _selectedItemNo = no; }
    virtual MemoList getMemoList() const { return _memoList; }
    virtual void setMemoList(const MemoList& list) { _memoList = list; }
    virtual const std::string& getShareContext() const { return _shareContext; }
    virtual void setShareContext(const std::string& text) { _shareContext = text; }
    virtual const std::string& getShareFooter() const { return _shareFooter; }
    virtual void setShareFooter(const std::string& text) { _shareFooter = text; }
    virtual double getSessionPlayTime() const { return _sessionPlayTime; }
    virtual void setSessionPlayTime(double seconds) { _sessionPlayTime = seconds; }
    virtual bool getIsCapturing() const { return _isCapturing; }
    virtual void setIsCapturing(bool capturing) { _isCapturing = capturing; }

    // --- GameManager.cpp: switches and counters
    void setSW(int no, bool on) { _switches[no] = on; }
    bool getSW(int no) const;              // false when never set; creates nothing
    int getVerts(const std::string& key);  // a missing counter is created with 0
    void setVerts(const std::string& key, int value) { _verts[key] = value; }
    // The whole tables, for the story commands, the escape and the save manager.
    SwitchTable& getSWTable() { return _switches; }
    CounterTable& getVertsTable() { return _verts; }
    ChapterStateTable& getChapterStateTable() { return _chapterStates; }
    ClearTable& getClearTable() { return _clearRecords; }

    // --- GameManager.cpp: story choices already taken, in order, without repeats
    bool isExistSelectedNum(int no) const;
    bool addSelectedNum(int no);     // false when already there
    bool removeSelectedNum(int no);  // false when absent
    std::vector<int>& getSelectedNumList() { return _selectedNums; }

    // --- GameManager.cpp: memo
    void addPlayerMemo(int no);     // the catalogue's record, once
    void removePlayerMemo(int no);  // the first record of that number
    void resetPlayerMemo() { _memoList.clear(); }

    // --- GameManager.cpp: tables
    OrvaneNovel::CharacterData* getCharacter(int no) const;
    OrvaneNovel::ChapterData* getChapterData(int no) const;
    OrvaneNovel::ChapterData* getChapterData() const { return getChapterData(_chapterNo); }
    const CharacterTable& getCharacterTable() const { return _characters; }
    const ChapterTable& getChapterTable() const { return _chapters; }

    // --- GameManager.cpp: chapter reset
    // Clears chapter `chapter`'s escape progress; with `save`, the slot save is written too.
    void resetGameChapterData(int chapter, bool save);

    // --- GameManager.cpp: analytics and sharing
    void sendAnalyticsScreen(const std::string& name);
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value);
    // Shares a screenshot with `text`, or with ShareContext + ShareFooter when text is "".
    // A request while a capture is pending is ignored.
    void openShareDialog(const std::string& text);

    // --- GameManager_readers.cpp: data files, read once at launch
    // false when the file is not valid JSON; the tables then stay as they were.
    bool readCharactersFile();
    bool readCharactersJson(const std::string& text);
    bool readSettingsFile();
    bool readSettingsJson(const std::string& text);

    // --- GameManager_readers.cpp: file paths for the current language
    std::string getFilePathItems(const std::string& name) const;
    std::string getFilePathNovelBg(const std::string& name) const;
    std::string getFilePathNovelEvents(const std::string& name) const;
    std::string getFilePathNovelPictures(const std::string& name) const;
    std::string getFilePathScene(int no) const;
    std::string getFilePathEscapeView(int no) const;

    // --- GameManager_language.cpp: localised text and images
    // false when there is no file for the language or it is not valid JSON; the tables are then empty.
    bool readLanguageFile();
    bool readLanguageJson(const std::string& text);
    std::string getTextLanguage(const std::string& key, const std::string& defaultText) const;
    std::string getImageLanguage(const std::string& key, const std::string& defaultName) const;
    // "lang/<key>/images/", or "" for Japanese.
    std::string getImageLanguageDir() const;
    // The label's font becomes the language's; its text the translation, else defaultText, else
    // (defaultText "") the text it has.
    void setTextLanguage(engine::Label* label, const std::string& key, const std::string& defaultText);
    // The same for a layout's text widget and for a button's title.
    void setTextLanguage(engine::ui::Text* text, const std::string& key, const std::string& defaultText);
    void setTextLanguage(engine::ui::Button* button, const std::string& key, const std::string& defaultText);
    // The translated picture of `key` in the sprite: a file of the language image directory
    // (LOCAL) or a sprite frame (PLIST). No translation, or a missing file, leaves it as it is.
    void setImageLanguage(engine::Sprite* sprite, const std::string& key, engine::ui::TextureResType resType);
    // The translated pictures of a button's normal, pressed and disabled states, each only when
    // its key has a translation whose file exists.
    void setImageLanguage(engine::ui::Button* button, const std::string& normalKey, const std::string& pressedKey,
                          const std::string& disabledKey, engine::ui::TextureResType resType);
    // The name plate "SpriteBase/SpriteName" below node shows "char_name<characterNo>".
    void setCharNameImage(engine::Node* node, int characterNo);
    const std::vector<std::string>& getNovelImageBgList() const { return _novelImageBg; }
    const std::vector<std::string>& getNovelImageEventsList() const { return _novelImageEvents; }
    const std::vector<std::string>& getNovelImagePicturesList() const { return _novelImagePictures; }

private:
    GameManager() = default;

    // --- GameManager_readers.cpp
    // Whether a directory of that relative name lies in any search path (or a resolution directory in one).
    static bool isContentDirectory(const std::string& relativeDir);
    // "lang/<key>/" when the language is not Japanese, else "".
    static std::string languagePrefix();
    void loadCharacters(const rapidjson::Value& root);
    void loadSettings(const rapidjson::Value& root);
    // --- GameManager_language.cpp
    void loadLanguage(const rapidjson::Value& root);
    void clearLanguageTables();

    static GameManager* _instance;
    GameHooks* _hooks = nullptr;

    int _playerLife = 3;
    float _playerRecoverTime = 0.0f;  // seconds toward the next heart
    int _startDateTime = 0;           // seconds since the epoch
    int _lastDateTime = 0;
    double _playTime = 0.0;         // seconds, in total
    float _configBgmVolume = 0.5f;  // 0–1
    float _configSeVolume = 0.6f;
    float _configVoiceVolume = 0.6f;
    bool _configFlashDisabled = false;
    bool _configHighPerformance = false;
    int _chapterNo = 1;
    int _chapterPartNo = 0;
    int _sceneType = 0;
    int _gameViewNo = 0;
    int _selectedItemNo = 0;  // 0 for none
    MemoList _memoList;
    std::string _shareContext;
    std::string _shareFooter;
    double _sessionPlayTime = 0.0;  // seconds since the app started
    bool _isCapturing = false;

    SwitchTable _switches;
    CounterTable _verts;
    ChapterStateTable _chapterStates;
    ClearTable _clearRecords;
    std::vector<int> _selectedNums;

    CharacterTable _characters;
    ChapterTable _chapters;  // 0 to 10, by the number in the block's name

    TextTable _textTable;
    TextTable _imageTable;
    std::vector<std::string> _novelImageBg;
    std::vector<std::string> _novelImageEvents;
    std::vector<std::string> _novelImagePictures;
};
