// The save manager: the two save records, their files, and their copies into the game state.
//
// Each record is written as a property list packed into a password-protected archive,
// "save/save%03d.sav" under the writable directory: slot 0 the common save, slot SaveDataNo the
// position. A write never destroys the last good save: the archive is written under a fresh
// temporary name beside it, flushed, and renamed over the old one. A save that exists but does
// not read is moved aside under a name that says so, never overwritten, and a notice is kept for
// the title to show the player.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"

class SaveManager {
public:
    // The file calls under the save writer, one each, with the system's meaning (-1 and errno on
    // failure). Tests put in a layer that fails chosen calls: they run as root, and root ignores
    // permissions.
    class FileLayer {
    public:
        virtual ~FileLayer() = default;
        virtual int open(const std::string& path, int flags, int mode);
        virtual long write(int fd, const void* data, std::size_t size);
        virtual int fsync(int fd);
        virtual int close(int fd);
        virtual int rename(const std::string& from, const std::string& to);
        virtual int unlink(const std::string& path);
    };

    // What the last read found.
    enum class ReadResult {
        OK,          // the archive gave a non-empty dictionary
        NOT_FOUND,   // no file: a first start
        UNREADABLE,  // a file that does not read (damaged, truncated, wrong password, empty); moved aside
    };

    // A save that did not read, for the title to tell the player about.
    struct MovedAsideNotice {
        int slot = 0;
        std::string path;     // the archive that did not read
        std::string movedTo;  // where it now lies; "" when it could not be moved (it is then never overwritten)
    };

    static constexpr const char* SAVE_DIRECTORY = "save/";
    static constexpr const char* PLAIN_FILE_FORMAT = "save%03d.plist";  // the archive's entry name
    static constexpr const char* ARCHIVE_FILE_FORMAT = "save%03d.sav";
    static constexpr int COMMON_SLOT = 0;
    // A write in progress is "save%03d.sav" + TEMPORARY_MARK + a unique tail; one left by a crash
    // is removed at launch and never read.
    static constexpr const char* TEMPORARY_MARK = ".tmp-";
    // A save moved aside is "save%03d" + UNREADABLE_MARK + "YYYYMMDD-HHMMSS" (local time) + ".sav".
    static constexpr const char* UNREADABLE_MARK = "-unreadable-";

    static SaveManager* getInstance();
    static void deleteInstance();
    virtual ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    // --- properties
    // 1 until a common save is read, then the file's "GameVersion"; no conversion depends on it.
    virtual int getGameVersion() const { return _gameVersion; }
    virtual void setGameVersion(int version) { _gameVersion = version; }
    virtual int getSaveDataNo() const { return _saveDataNo; }
    virtual void setSaveDataNo(int no) { _saveDataNo = no; }
    // The current records (null until read or written). The setters retain the new record and
    // release the old one.
    virtual SaveCommonData* getSaveCommonData() const { return _saveCommonData.get(); }
    virtual void setSaveCommonData(SaveCommonData* data) { _saveCommonData.reset(data); }
    virtual SaveData* getSaveData() const { return _saveData.get(); }
    virtual void setSaveData(SaveData* data) { _saveData.reset(data); }

    // --- SaveManager.cpp: reading and writing the records
    // The records, made when there are none, as their first write makes them: the common one
    // with chapter state 101 = 2 and StartDateTime now. Null only when a record cannot be made.
    SaveCommonData* getCommonRecord();
    SaveData* getSlotRecord();
    // True when the archive was written and renamed into place, and its folder flushed. A first
    // write of the common save creates a record with chapter state 101 = 2 and StartDateTime now.
    [[nodiscard]] bool writeCommonData();
    [[nodiscard]] bool writeSaveData();  // slot SaveDataNo; an empty record is created when there is none
    // Every caller of a write looks at its result and calls this when it failed. The player is
    // told once per failing stretch, not at every later save; a write that succeeds ends the
    // stretch. The notice waits here until the front end shows it (a dialog on the running scene).
    void tellWriteFailed();
    bool getIsWriteFailureToTell() const { return _isWriteFailureToTell; }
    void clearWriteFailureToTell() { _isWriteFailureToTell = false; }
    int getWriteFailureStretches() const { return _writeFailureStretches; }  // since the manager was made
    // True when the archive yielded a non-empty dictionary; its keys are then read one by one
    // into the record (created when there is none). A failure leaves the record as it was; a file
    // that exists but does not read logs "<archive> is not found or read faild." and is moved aside
    // first (see getLastReadResult). No file at all (a first start) logs nothing.
    bool readCommonData();
    bool readSaveData();
    ReadResult getLastReadResult() const { return _lastReadResult; }

    // --- SaveManager_state.cpp: the game state (built into lq_game alone, see game/CMakeLists.txt)
    // Copy a record into the game state (and the volumes into the audio manager, the item lists
    // into the inventories); false when there is no record.
    bool setInstanceFromCommonData();
    bool setInstanceFromData();
    // The chapter reset's save: the slot record takes copies of the game state's counters and
    // switches, its item lists and memo list are emptied, and it is written.
    [[nodiscard]] bool saveChapterReset();
    // The escape's progress (SaveManager_escape.cpp): time, play time and clear records into the
    // common record; chapter, part, view, counters, switches, every inventory and the memo into
    // the slot, with EndSceneType 9 and EndTime now (stamp) or 0. Each record written; false
    // when a write failed.
    [[nodiscard]] bool saveEscapeStatus(bool stamp, bool commonOnly);

    // The game state's values that a save copies into the common record, or-ed together.
    enum CommonPart : unsigned {
        COMMON_LAST_DATE_TIME = 1u << 0,  // LastDateTime := the time given
        COMMON_PLAY_TIME = 1u << 1,
        COMMON_LIFE = 1u << 2,
        COMMON_RECOVER_TIME = 1u << 3,
        COMMON_CLEARS = 1u << 4,            // the clear table
        COMMON_CHAPTER_STATES = 1u << 5,    // the chapter-state table
        COMMON_SELECTED_NUMBERS = 1u << 6,  // the story choices taken
        COMMON_SETTINGS = 1u << 7,          // the three volumes, flashes off, high performance
    };
    // Every save point's: the time and the play time.
    static constexpr unsigned COMMON_PROGRESS = COMMON_LAST_DATE_TIME | COMMON_PLAY_TIME;
    // Copies the parts into the common record (made when missing) in memory; the caller writes.
    // `now` is in seconds since the epoch; 0 takes the clock's.
    void storeCommonData(unsigned parts, int now = 0);

    // The slot record's members that every scene's save takes from the game state, or-ed together.
    enum SlotPart : unsigned {
        SLOT_CHAPTER = 1u << 0,       // PlayingChapter := ChapterNo
        SLOT_CHAPTER_PART = 1u << 1,  // PlayingChapterPart := ChapterPartNo
        SLOT_SCENE_TYPE = 1u << 2,    // EndSceneType := SlotScene::endSceneType, or SceneType
        SLOT_END_TIME = 1u << 3,      // EndTime := SlotScene::endTime
        SLOT_VIEW = 1u << 4,          // PlayingGameViewNo := GameViewNo
        SLOT_SWITCHES = 1u << 5,
        SLOT_COUNTERS = 1u << 6,
        SLOT_ITEMS = 1u << 7,  // every inventory group, an emptied one too, its item numbers in order
        SLOT_MEMO = 1u << 8,   // the memo's item numbers, in the order they were gained
    };
    // What the saving scene gives beside the game state.
    struct SlotScene {
        static constexpr int GAME_STATE_SCENE_TYPE = -1;
        // A scene type; GAME_STATE_SCENE_TYPE: the game state's. One that is no save's type
        // is written as SCENE_TYPE_NONE.
        int endSceneType = GAME_STATE_SCENE_TYPE;
        int endTime = 0;  // seconds since the epoch, or 0
    };
    // Copies the parts into the slot record (made when missing) in memory; the caller writes.
    void storeSlotData(unsigned parts, const SlotScene& scene);
    void storeSlotData(unsigned parts);  // with the game state's scene type and EndTime 0
    // The story player's part of the slot record: the scene, and with the second form the save
    // point inside it, the choices taken there and the backlog.
    void storeStoryScene(int sceneNo);
    void storeStoryPosition(int sceneNo, const std::string& point, const std::vector<std::string>& sceneSelected,
                            const std::vector<std::string>& backLog);

    // --- SaveManager_files.cpp: files
    // The writable directory + "save/", created when missing each time it is asked for; "" (and
    // so "" for the paths below) while there is no writable directory.
    std::string getSaveDirectory() const;
    std::string getSavePath(int no) const;       // ".../save/save%03d.plist"
    std::string getCryptSavePath(int no) const;  // ".../save/save%03d.sav"
    // Writes bytes to path by way of a temporary file, flushed and renamed over it; the folder is
    // flushed after. On any failure the temporary file is removed, path is left as it was and a
    // warning says which step failed. The save inspector packs its archives with it too.
    bool writeFileReplacing(const std::string& path, const std::string& bytes);
    // Removes the temporary files of writes that a crash cut short, and the plain property lists
    // of slot 0 and slot SaveDataNo an older writer left. Called at launch, before the saves are read.
    void removeStaleFiles();
    // The saves moved aside since the last clear, oldest first, for the title's dialog.
    const std::vector<MovedAsideNotice>& getMovedAsideNotices() const { return _movedAsideNotices; }
    void clearMovedAsideNotices() { _movedAsideNotices.clear(); }
    // The save files written since launch, by file name ("save000.sav"), oldest first.
    const std::vector<std::string>& getWrittenFiles() const { return _writtenFiles; }
    // Null restores the system's calls. The layer is not owned.
    void setFileLayer(FileLayer* layer) { _fileLayer = layer; }

private:
    SaveManager() = default;

    // --- SaveManager.cpp
    static std::string entryName(int no);
    // Reads slot no's archive into `out`, moving an unreadable file aside.
    ReadResult readDictionary(int no, engine::ValueMap& out);
    // Packs a property list's text into slot no's archive and replaces the file durably.
    bool writePropertyList(int no, std::string text);

    // --- SaveManager_files.cpp
    FileLayer& files();
    // Renames slot no's archive to an unreadable-save name; false when it cannot.
    bool moveAside(int no, std::string& movedTo);

    static SaveManager* _instance;

    int _gameVersion = 1;
    int _saveDataNo = 1;
    engine::RefPtr<SaveCommonData> _saveCommonData;
    engine::RefPtr<SaveData> _saveData;
    ReadResult _lastReadResult = ReadResult::NOT_FOUND;
    std::vector<MovedAsideNotice> _movedAsideNotices;
    std::vector<std::string> _writtenFiles;
    // Slots whose unreadable file could not be moved aside: they are never written over.
    std::set<int> _keptSlots;
    FileLayer* _fileLayer = nullptr;
    unsigned _temporaryCount = 0;  // makes each temporary name of this process unique
    bool _isWriteFailureTold = false;    // told in the current failing stretch
    bool _isWriteFailureToTell = false;  // a notice waits for the front end
    int _writeFailureStretches = 0;
};
