// The save manager: records to and from the save files.
#include "game/save/SaveManager.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"
#include "engine/files/PropertyListWriter.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveArchive.h"
#include "game/save/SaveDataReader.h"

SaveManager* SaveManager::_instance = nullptr;

namespace {

int nowSeconds() { return static_cast<int>(std::time(nullptr)); }

}  // namespace

SaveManager* SaveManager::getInstance() {
    if (!_instance) _instance = new SaveManager();
    return _instance;
}

void SaveManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

SaveManager::~SaveManager() = default;

std::string SaveManager::entryName(int no) {
    char name[32];
    std::snprintf(name, sizeof name, PLAIN_FILE_FORMAT, no);
    return name;
}

// --- reading

SaveManager::ReadResult SaveManager::readDictionary(int no, engine::ValueMap& out) {
    out.clear();
    const std::string path = getCryptSavePath(no);
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) {
        // No file yet is a first start, nothing to complain about; a file we may not even look at is.
        if (path.empty() || errno != ENOENT) engine::log("%s is not found or read faild.", path.c_str());
        return ReadResult::NOT_FOUND;
    }

    std::string xml;
    if (SaveArchive::readFileEntry(path, entryName(no), GameSettings::CRYPT_KEY, xml)) {
        if (!engine::PropertyList::readValueMapFromString(std::move(xml), out)) out.clear();
    }
    if (!out.empty()) return ReadResult::OK;

    engine::log("%s is not found or read faild.", path.c_str());
    // The file is there but does not read: keep it for recovery, under a name that says so, and
    // let the title tell the player. What is written next must not destroy it.
    MovedAsideNotice notice;
    notice.slot = no;
    notice.path = path;
    if (moveAside(no, notice.movedTo)) {
        engine::log("%s could not be read and was kept as %s", path.c_str(), notice.movedTo.c_str());
    } else {
        _keptSlots.insert(no);
        engine::log("%s could not be read nor moved aside; it is kept and not written over", path.c_str());
    }
    _movedAsideNotices.push_back(notice);
    return ReadResult::UNREADABLE;
}

bool SaveManager::readCommonData() {
    engine::ValueMap dictionary;
    _lastReadResult = readDictionary(COMMON_SLOT, dictionary);
    if (_lastReadResult != ReadResult::OK) return false;

    if (!_saveCommonData) setSaveCommonData(SaveCommonData::create());
    if (!_saveCommonData) return false;
    const std::string source = entryName(COMMON_SLOT);
    _saveCommonData->readValueMap(dictionary, source);
    int version = _gameVersion;
    auto found = dictionary.find("GameVersion");
    if (found != dictionary.end()) {
        if (SaveDataReader::toInt(found->second, 0, INT_MAX, version)) {
            _gameVersion = version;
        } else {
            engine::warn("%s: \"GameVersion\" is not a version number; it is ignored", source.c_str());
        }
    }
    return true;
}

bool SaveManager::readSaveData() {
    engine::ValueMap dictionary;
    _lastReadResult = readDictionary(_saveDataNo, dictionary);
    if (_lastReadResult != ReadResult::OK) return false;

    if (!_saveData) setSaveData(SaveData::create());
    if (!_saveData) return false;
    _saveData->readValueMap(dictionary, entryName(_saveDataNo));
    return true;
}

// --- writing

bool SaveManager::writePropertyList(int no, std::string text) {
    const std::string path = getCryptSavePath(no);
    if (path.empty()) {
        engine::warn("no writable directory: the save is not written");
        return false;
    }
    if (_keptSlots.count(no)) {
        engine::warn("%s did not read and could not be moved aside; it is not written over", path.c_str());
        return false;
    }
    // The entry is packed from memory: the plain property list never lies on disk. It is moved
    // into the entry (a braced list would copy it).
    std::vector<SaveArchive::Entry> entries(1);
    entries[0].name = entryName(no);
    entries[0].bytes = std::move(text);
    std::string archive;
    if (!SaveArchive::createZip(entries, GameSettings::CRYPT_KEY, archive)) {
        engine::warn("%s: the archive could not be packed", path.c_str());
        return false;
    }
    if (!writeFileReplacing(path, archive)) return false;
    _writtenFiles.push_back(path.substr(path.find_last_of('/') + 1));
    _isWriteFailureTold = false;  // the failing stretch, if any, is over
    return true;
}

void SaveManager::tellWriteFailed() {
    if (_isWriteFailureTold) return;
    _isWriteFailureTold = true;
    _isWriteFailureToTell = true;
    ++_writeFailureStretches;
}

SaveCommonData* SaveManager::getCommonRecord() {
    if (!_saveCommonData) {
        SaveCommonData* data = SaveCommonData::create();
        if (!data) return nullptr;
        data->getChapterUnlockedList()[101] = 2;
        data->setStartDateTime(nowSeconds());
        setSaveCommonData(data);
    }
    return _saveCommonData.get();
}

SaveData* SaveManager::getSlotRecord() {
    if (!_saveData) setSaveData(SaveData::create());
    return _saveData.get();
}

bool SaveManager::writeCommonData() {
    if (!getCommonRecord()) return false;
    if (_saveCommonData->getStartDateTime() == 0) _saveCommonData->setStartDateTime(nowSeconds());
    engine::ValueMap dictionary = _saveCommonData->writeValueMap();
    dictionary["GameVersion"] = engine::Value(GameSettings::GAME_VERSION);
    std::string text = engine::PropertyList::writeValueMapToString(dictionary);
    dictionary.clear();  // its memory serves the packing
    return writePropertyList(COMMON_SLOT, std::move(text));
}

bool SaveManager::writeSaveData() {
    if (!getSlotRecord()) return false;
    // Written straight from the record: no dictionary is built for it.
    engine::PropertyListWriter writer;
    _saveData->writePropertyList(writer);
    return writePropertyList(_saveDataNo, writer.finish());
}
