// The command line of lanternquill-save. The password is the build's and stays inside: no
// option takes one and no line prints it.
#include "tools/save-inspector/SaveInspectorMain.h"

#include <sys/stat.h>

#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveArchive.h"
#include "game/save/SaveManager.h"
#include "tools/save-inspector/SaveCheck.h"
#include "tools/save-inspector/SaveFile.h"
#include "tools/save-inspector/ValueJson.h"
#include "tools/save-inspector/WarningCapture.h"

namespace saveinspector {

namespace {

// Runs one save command and turns its outcome into an exit status. runSaveInspector finds the
// command in COMMANDS, checks the file arguments and calls the function in that row with the files
// and both streams. The reading commands all start from readSaveFile, and pack goes the other way,
// from a property list to an archive. Results go to out, problems and warnings to err, so the
// output can be piped on its own.
const char USAGE_LINE[] = "usage: lanternquill-save check|show|json FILE.sav | pack IN.plist OUT.sav | --help";

const char HELP[] =
    "usage: lanternquill-save COMMAND FILE...\n"
    "Reads and writes the game's save archives with the game's own reader and writer and the\n"
    "build's save password.\n"
    "  check FILE.sav         read the save as the game does and say which save it is:\n"
    "                         \"FILE: a common save\" or \"FILE: a slot save\"; else one line\n"
    "                         saying what is wrong, also what the game would read otherwise\n"
    "                         than written (a key it skips, a value of the wrong type)\n"
    "  show FILE.sav          print the property list inside as XML, as stored\n"
    "  json FILE.sav          print the save's values as JSON (data as base64 strings)\n"
    "  pack IN.plist OUT.sav  pack a property list into a save archive; OUT is replaced whole\n"
    "                         or left as it was. The entry is named after OUT (save001.sav\n"
    "                         holds save001.plist); an IN that does not parse is refused\n"
    "  --help                 this text\n"
    "Exit status: 0 done, 1 a file does not read or was not written, 2 bad usage.\n";

// Reads the save whole, or says on err why it does not read.
bool readWhole(const std::string& path, SaveFile& save, std::ostream& err) {
    // Anything short of OK is a failure here, also an entry that reads but is no property list.
    // runShow needs that case kept apart, so it calls readSaveFile itself.
    std::string problem;
    if (readSaveFile(path, save, problem) == ReadResult::OK) return true;
    err << path << ": " << problem << "\n";
    return false;
}

// Like the other commands, this indexes files without looking at its size; runSaveInspector has
// already compared the count with the command's row.
int runCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    const std::string& path = files[0];
    SaveFile save;
    if (!readWhole(path, save, err)) return EXIT_PROBLEM;
    // Only a starting value: checkSave can return a problem before it sets kind, but kind is
    // printed only when there is no problem, and by then it has been set.
    SaveKind kind = SaveKind::COMMON;
    const std::string problem = checkSave(save, baseNameOf(path), kind);
    if (!problem.empty()) {
        err << path << ": " << problem << "\n";
        return EXIT_PROBLEM;
    }
    out << path << ": " << describeKind(kind);
    // A plain entry is a remark and not a problem, so the status is still EXIT_DONE.
    if (!save.isEncrypted) out << " (not encrypted: the game reads it, but writes only encrypted saves)";
    out << "\n";
    return EXIT_DONE;
}

int runShow(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    const std::string& path = files[0];
    SaveFile save;
    std::string problem;
    const ReadResult result = readSaveFile(path, save, problem);
    // An entry that is no property list is still shown: without the password there is no other
    // way to see what a broken save holds.
    if (result != ReadResult::NOT_READ) out << save.xml;
    if (result == ReadResult::OK) return EXIT_DONE;
    // Flushed first so that the XML comes out ahead of the error line when both streams end in the
    // same place.
    out.flush();
    err << path << ": " << problem << "\n";
    return EXIT_PROBLEM;
}

// Values the reader skipped are told as warnings and the status stays EXIT_DONE, whereas check
// reports the same lines as a problem and pack refuses a list that has them.
int runJson(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    const std::string& path = files[0];
    SaveFile save;
    if (!readWhole(path, save, err)) return EXIT_PROBLEM;
    out << valuesToJson(save.values);
    for (const std::string& line : save.skipped)
        err << path << ": warning: skipped by the game's reader: " << line << "\n";
    return EXIT_DONE;
}

// "save001.sav" → "save001.plist", as the game names the entry of each save file.
std::string entryNameFor(const std::string& archivePath) {
    // "saves/save001.sav" loses its folder and its tail and becomes "save001.plist", the entry
    // readSaveFile looks for in a file of that name. A name without the tail is kept whole:
    // "backup" gives "backup.plist". A path ending in "/" has no name left, and the empty result
    // tells runPack to refuse it.
    std::string name = baseNameOf(archivePath);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sav") == 0) name.resize(name.size() - 4);
    return name.empty() ? name : name + ".plist";
}

// Checks everything about IN, then builds the archive in memory, and touches OUT only in the last
// step, so an earlier refusal leaves any file there unchanged.
int runPack(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    const std::string& in = files[0];
    const std::string& archivePath = files[1];
    struct stat info {};
    // stat comes first so that a folder or a pipe is refused without being opened; opening a pipe
    // could wait forever.
    if (::stat(in.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        err << in << ": no such file (nothing was packed)\n";
        return EXIT_PROBLEM;
    }
    std::string xml;
    if (!engine::FileUtils::readFile(in, xml, SaveArchive::ENTRY_BYTES_MAX)) {
        err << in << ": cannot be read, or is above the " << SaveArchive::ENTRY_BYTES_MAX
            << "-byte cap of a save entry (nothing was packed)\n";
        return EXIT_PROBLEM;
    }

    // Must exist before the parse, so that the reader's warnings are caught here and can be put
    // into the one error line. Each later take() collects the lines of the step just done.
    WarningCapture warnings;
    engine::ValueMap values;
    const char* const source = "property list text: ";
    // The parse is a test only: values is not used afterwards, and what gets packed is the text of
    // IN itself.
    if (!engine::PropertyList::readValueMapFromString(xml, values)) {
        const std::vector<std::string> lines = warnings.take();
        err << in << ": not a property list the game reads"
            << (lines.empty() ? std::string() : ": " + withoutPrefix(lines.back(), source))
            << " (nothing was packed)\n";
        return EXIT_PROBLEM;
    }
    // A save the game would read only in part is no crafted save: say so rather than pack it.
    const std::vector<std::string> skipped = warnings.take();
    // Names the first skipped item and counts the rest: three lines give the first and "(and 2
    // more)".
    if (!skipped.empty()) {
        err << in << ": the game's reader would skip part of it: " << withoutPrefix(skipped.front(), source)
            << (skipped.size() > 1 ? " (and " + std::to_string(skipped.size() - 1) + " more)" : std::string())
            << " (nothing was packed)\n";
        return EXIT_PROBLEM;
    }

    const std::string entryName = entryNameFor(archivePath);
    if (entryName.empty()) {
        err << archivePath << ": names a folder, not a file (nothing was packed)\n";
        return EXIT_PROBLEM;
    }
    std::vector<SaveArchive::Entry> entries(1);
    entries[0].name = entryName;
    // xml is moved from here and must not be read after this line.
    entries[0].bytes = std::move(xml);
    std::string archive;
    // The key is the one readSaveFile hands to the archive reader, so the other commands can open
    // what pack makes.
    if (!SaveArchive::createZip(entries, GameSettings::CRYPT_KEY, archive)) {
        const std::vector<std::string> lines = warnings.take();
        err << archivePath << ": the archive could not be packed"
            << (lines.empty() ? std::string() : ": " + withoutPrefix(lines.back(), "save archive: "))
            << " (nothing was written)\n";
        return EXIT_PROBLEM;
    }
    if (!SaveManager::getInstance()->writeFileReplacing(archivePath, archive)) {
        const std::vector<std::string> lines = warnings.take();
        err << archivePath << ": not written"
            << (lines.empty() ? std::string("; a file there is as it was")
                              : ": " + withoutPrefix(lines.back(), archivePath + ": "))
            << "\n";
        return EXIT_PROBLEM;
    }
    out << archivePath << ": " << in << " packed as entry " << entryName << "\n";
    return EXIT_DONE;
}

// One row of the command table. files has to cover the highest index that run reads, since run
// does not check: runPack reads files[1], so its row says 2.
struct Command {
    const char* name;
    std::size_t files;  // how many file arguments it takes
    int (*run)(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);
};

// USAGE_LINE and HELP are written by hand and list the same commands, so a new row needs a
// matching line in both.
const Command COMMANDS[] = {
    {"check", 1, runCheck},
    {"show", 1, runShow},
    {"json", 1, runJson},
    {"pack", 2, runPack},
};

// Returns the status so that callers can report and leave in one statement.
int usage(std::ostream& err, const std::string& what) {
    err << "lanternquill-save: " << what << "\n" << USAGE_LINE << "\n";
    return EXIT_USAGE;
}

}  // namespace

// args starts with the command, without the program's name. Help is recognised only in that first
// place: "check --help" ends as an unknown option.
int runSaveInspector(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err, "no command");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << HELP;
        return EXIT_DONE;
    }
    for (const Command& command : COMMANDS) {
        if (args[0] != command.name) continue;
        const std::vector<std::string> files(args.begin() + 1, args.end());
        // The names are looked at before they are counted, so a stray option is reported as such
        // and not as a wrong number of files. A lone "-" is let through as a file name.
        for (const std::string& file : files) {
            // No option is taken, the password least of all: a dash in front is a mistake.
            if (file.size() > 1 && file[0] == '-') return usage(err, "unknown option \"" + file + "\"");
            if (file.empty()) return usage(err, "an empty file name");
        }
        if (files.size() != command.files) {
            return usage(err, std::string(command.name) + " takes " + (command.files == 1 ? "one file" : "two files"));
        }
        return command.run(files, out, err);
    }
    return usage(err, "unknown command \"" + args[0] + "\"");
}

}  // namespace saveinspector
