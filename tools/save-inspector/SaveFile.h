// A save archive read the way the game reads it: the whole file within the archive cap, the
// entry with its sizes, CRC and deflate stream checked and the cipher keyed by the build's
// password, then the property list inside with the game's own reader.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace saveinspector {

struct SaveFile {
    std::string entryName;             // the entry read, e.g. "save001.plist"
    std::string xml;                   // its bytes, as stored
    engine::ValueMap values;           // the property list as the game's reader makes it
    bool isEncrypted = true;           // false: a plain entry, which the game reads but never writes
    std::vector<std::string> skipped;  // what the property-list reader skipped, one line each
};

enum class ReadResult {
    OK,
    NOT_READ,             // the file or its archive does not read; nothing in save is set
    NOT_A_PROPERTY_LIST,  // the entry reads (entryName, xml and isEncrypted are set) but is no dictionary
};

// Reads path into save. Short of OK, problem is one line saying what is wrong, without the path.
ReadResult readSaveFile(const std::string& path, SaveFile& save, std::string& problem);

// The slot the game keeps in a file or entry of that name: "save001.sav" with
// SaveManager::ARCHIVE_FILE_FORMAT is 1. -1 for a name the game never makes.
int slotOfName(const std::string& name, const char* format);

// The part of a path behind its last "/".
std::string baseNameOf(const std::string& path);

}  // namespace saveinspector
