// What the game's records make of a save that reads: which save it is, told by its keys, and
// whatever in it the game would read otherwise than written.
#pragma once

#include <string>

#include "tools/save-inspector/SaveFile.h"

namespace saveinspector {

enum class SaveKind { COMMON, SLOT };

// The kind of a save read whole (readSaveFile gave OK); "" when the game reads it as written,
// else one line saying what it would not read, without the path. fileName is the file's own name
// ("save001.sav"), which tells the game which save to expect there.
std::string checkSave(const SaveFile& save, const std::string& fileName, SaveKind& kind);

const char* describeKind(SaveKind kind);  // "a common save", "a slot save"

}  // namespace saveinspector
