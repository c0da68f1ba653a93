// Telling a common save from a slot save by the keys the game's records read, and running the
// records' own readers over it to hear what they would not take.
#include "tools/save-inspector/SaveCheck.h"

#include <climits>
#include <set>
#include <vector>

#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "game/save/SaveDataReader.h"
#include "game/save/SaveManager.h"
#include "tools/save-inspector/WarningCapture.h"

namespace saveinspector {

namespace {

// The save manager adds this key to the common save and reads it back itself.
const char GAME_VERSION_KEY[] = "GameVersion";

// The keys a record reads are the keys it writes: asked of fresh records, so a key added to a
// record is known here without a list to keep.
std::set<std::string> keysOf(const engine::ValueMap& map) {
    std::set<std::string> keys;
    for (const auto& entry : map) keys.insert(entry.first);
    return keys;
}

const std::set<std::string>& commonKeys() {
    static const std::set<std::string> keys = [] {
        SaveCommonData record;
        std::set<std::string> all = keysOf(record.writeValueMap());
        all.insert(GAME_VERSION_KEY);
        return all;
    }();
    return keys;
}

const std::set<std::string>& slotKeys() {
    static const std::set<std::string> keys = keysOf(SaveData().writeValueMap());
    return keys;
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// " (and N more)" for a list of problems told by its first.
std::string more(std::size_t count) {
    return count > 1 ? " (and " + std::to_string(count - 1) + " more)" : std::string();
}

// The lines the record's reader warns of, each without the entry name in front.
std::vector<std::string> recordProblems(const SaveFile& save, SaveKind kind) {
    WarningCapture warnings;
    if (kind == SaveKind::COMMON) {
        SaveCommonData record;
        record.readValueMap(save.values, save.entryName);
    } else {
        SaveData record;
        record.readValueMap(save.values, save.entryName);
    }
    std::vector<std::string> lines;
    for (const std::string& line : warnings.take()) lines.push_back(withoutPrefix(line, save.entryName + ": "));
    // As the save manager reads it: any other value is ignored and the build's version kept.
    const auto version = save.values.find(GAME_VERSION_KEY);
    int number = 0;
    if (kind == SaveKind::COMMON && version != save.values.end() &&
        !SaveDataReader::toInt(version->second, 0, INT_MAX, number)) {
        lines.push_back(quoted(GAME_VERSION_KEY) + " is not a version number; it is ignored");
    }
    return lines;
}

}  // namespace

const char* describeKind(SaveKind kind) { return kind == SaveKind::COMMON ? "a common save" : "a slot save"; }

std::string checkSave(const SaveFile& save, const std::string& fileName, SaveKind& kind) {
    if (!save.skipped.empty()) {
        return "entry " + save.entryName + " reads only in part: " + save.skipped.front() + more(save.skipped.size());
    }
    if (save.values.empty()) return "an empty dictionary, which the game takes for a save that does not read";

    std::vector<std::string> common;
    std::vector<std::string> slot;
    std::vector<std::string> unknown;
    for (const auto& entry : save.values) {
        const std::string& key = entry.first;
        if (commonKeys().count(key)) {
            common.push_back(key);
        } else if (slotKeys().count(key)) {
            slot.push_back(key);
        } else {
            unknown.push_back(key);
        }
    }
    if (common.empty() && slot.empty()) {
        return "holds none of the keys of a save (" + quoted(unknown.front()) + more(unknown.size()) + ")";
    }
    if (!common.empty() && !slot.empty()) {
        return "holds keys of both saves: " + quoted(common.front()) + " of the common save and " +
               quoted(slot.front()) + " of a slot save";
    }
    kind = common.empty() ? SaveKind::SLOT : SaveKind::COMMON;
    const std::string what = describeKind(kind);
    if (!unknown.empty()) {
        return what + ", but the game reads no key " + quoted(unknown.front()) + more(unknown.size());
    }
    const std::vector<std::string> problems = recordProblems(save, kind);
    if (!problems.empty()) return what + ", but " + problems.front() + more(problems.size());

    // Where the game looks for it: the file's name, or else the entry's, says which save it is.
    int slotNo = slotOfName(fileName, SaveManager::ARCHIVE_FILE_FORMAT);
    std::string named = fileName;
    if (slotNo < 0) {
        slotNo = slotOfName(save.entryName, SaveManager::PLAIN_FILE_FORMAT);
        named = "entry " + save.entryName;
    }
    if (slotNo == SaveManager::COMMON_SLOT && kind == SaveKind::SLOT) {
        return what + ", but the game reads " + named + " as the common save";
    }
    if (slotNo > SaveManager::COMMON_SLOT && kind == SaveKind::COMMON) {
        return what + ", but the game reads " + named + " as a slot save";
    }
    return "";
}

}  // namespace saveinspector
