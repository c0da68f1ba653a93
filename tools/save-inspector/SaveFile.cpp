// Reading a save archive as the game does, keeping the reason of each refusal.
#include "tools/save-inspector/SaveFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveArchive.h"
#include "game/save/SaveManager.h"
#include "tools/save-inspector/WarningCapture.h"

namespace saveinspector {

namespace {

// The property-list reader names a text it parses so; its lines are told without it.
const char PROPERTY_LIST_SOURCE[] = "property list text: ";
// The archive reader's reason for a name that no entry has.
const char NO_SUCH_ENTRY[] = "the archive holds no entry of that name";

// "a, b, c", the first few names of a list that may be long (an archive is outside input).
std::string joined(const std::vector<std::string>& names) {
    constexpr std::size_t SHOWN = 4;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < SHOWN; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > SHOWN) text += ", ...";
    return text;
}

// The entry the game would read from this file: the one its name gives ("save001.sav" holds
// "save001.plist"); for any other file name, the archive's one entry, or its one property list.
// "" with problem set when there is no telling.
std::string chooseEntry(const std::string& path, const std::vector<std::string>& names, std::string& problem) {
    const int slot = slotOfName(baseNameOf(path), SaveManager::ARCHIVE_FILE_FORMAT);
    if (slot >= 0) {
        char name[32];
        std::snprintf(name, sizeof name, SaveManager::PLAIN_FILE_FORMAT, slot);
        return name;
    }
    if (names.size() == 1) return names[0];
    std::vector<std::string> lists;
    for (const std::string& name : names) {
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0) lists.push_back(name);
    }
    if (lists.size() == 1) return lists[0];
    if (!names.empty()) {
        problem = "the archive holds " + std::to_string(names.size()) + " entries (" + joined(names) +
                  ") and the file's name does not say which the game reads (saveNNN.sav holds saveNNN.plist)";
    }
    return "";
}

// The reason the archive reader gave, or a plain one when it gave none.
std::string archiveProblem(const std::vector<std::string>& warnings, const std::string& entryName) {
    if (warnings.empty()) return "the archive does not read";
    const std::string prefix = "save archive, entry " + entryName + ": ";
    return withoutPrefix(warnings.back(), prefix);
}

}  // namespace

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int slotOfName(const std::string& name, const char* format) {
    // The format is "save%03d" and a fixed tail: find the number between the two.
    const char* mark = std::strstr(format, "%03d");
    if (!mark) return -1;
    const std::string head(format, mark);
    const std::string tail(mark + 4);
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0) {
        return -1;
    }
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.size() > 9) return -1;
    int slot = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        slot = slot * 10 + (c - '0');
    }
    // Only the name the game itself makes for that number ("save0001.sav" is none).
    char made[48];
    std::snprintf(made, sizeof made, format, slot);
    return name == made ? slot : -1;
}

ReadResult readSaveFile(const std::string& path, SaveFile& save, std::string& problem) {
    save = SaveFile();
    problem.clear();

    // The file: stat first, so a folder, a pipe or a device is named, never opened.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        problem = errno == ENOENT ? "no such file" : std::string("cannot be read: ") + std::strerror(errno);
        return ReadResult::NOT_READ;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        return ReadResult::NOT_READ;
    }
    if (static_cast<unsigned long long>(info.st_size) > SaveArchive::ARCHIVE_BYTES_MAX) {
        problem = "is " + std::to_string(static_cast<long long>(info.st_size)) + " bytes, above the " +
                  std::to_string(SaveArchive::ARCHIVE_BYTES_MAX) + "-byte cap of a save archive";
        return ReadResult::NOT_READ;
    }
    std::string archive;
    if (!engine::FileUtils::readFile(path, archive, SaveArchive::ARCHIVE_BYTES_MAX)) {
        problem = "cannot be read (or grew above the cap of a save archive while read)";
        return ReadResult::NOT_READ;
    }
    if (archive.empty()) {
        problem = "the file is empty";
        return ReadResult::NOT_READ;
    }

    // The entry, with the build's password.
    WarningCapture warnings;
    const std::vector<std::string> names = SaveArchive::listEntries(archive.data(), archive.size());
    const std::string entryName = chooseEntry(path, names, problem);
    if (!problem.empty()) return ReadResult::NOT_READ;
    // With no entry to name, a read under a name no entry has still tells what the archive is.
    const std::string lookup = entryName.empty() ? std::string("save.plist") : entryName;
    std::string xml;
    if (!SaveArchive::readEntry(archive.data(), archive.size(), lookup, GameSettings::CRYPT_KEY, xml)) {
        const std::string reason = archiveProblem(warnings.take(), lookup);
        if (reason != NO_SUCH_ENTRY) {
            // An archive that lists nothing did not open: the fault is the whole file's.
            problem = names.empty() ? reason : "entry " + lookup + ": " + reason;
        } else if (entryName.empty()) {
            problem = "the archive holds no entry with a name that can be read";
        } else {
            problem = "the archive holds no entry " + entryName + ", which the game reads from a file of this name";
            if (!names.empty()) problem += " (it holds " + joined(names) + ")";
        }
        return ReadResult::NOT_READ;
    }
    save.entryName = entryName;
    // A plain entry reads without the password too; an encrypted one never does.
    std::string plain;
    save.isEncrypted = !SaveArchive::readEntry(archive.data(), archive.size(), entryName, "", plain);
    warnings.take();

    // The property list, with the game's reader.
    if (!engine::PropertyList::readValueMapFromString(xml, save.values)) {
        const std::vector<std::string> lines = warnings.take();
        problem = "entry " + entryName + " is not a property list the game reads";
        if (!lines.empty()) problem += ": " + withoutPrefix(lines.back(), PROPERTY_LIST_SOURCE);
        save.xml = std::move(xml);
        return ReadResult::NOT_A_PROPERTY_LIST;
    }
    for (const std::string& line : warnings.take()) save.skipped.push_back(withoutPrefix(line, PROPERTY_LIST_SOURCE));
    save.xml = std::move(xml);
    return ReadResult::OK;
}

}  // namespace saveinspector
