// The command line of lanternquill-check.
#include "tools/checker/CheckerMain.h"

#include <cstdlib>

#include <fstream>

#include "engine/files/FileUtils.h"
#include "game/core/ChapterData.h"
#include "game/core/GameManager.h"
#include "tools/checker/ContentChecker.h"
#include "tools/checker/SolutionScript.h"

namespace checker {

namespace {

// Option names, defaults and exit codes are repeated here by hand, so a change to the parsing in
// runChecker or to the EXIT_ constants needs this text changed too.
const char USAGE[] =
    "usage: lanternquill-check [--content DIR]... [--lang CODE] [--warnings-as-errors]\n"
    "                          [--max-states N] [--explain CHAPTER [--as-input FILE]]\n"
    "Checks a content root as the game reads it and prints one problem a line:\n"
    "  FILE: WHERE: error|warning: message\n"
    "  --content DIR          a content root; may repeat, earlier roots are searched first\n"
    "                         (default: ./content)\n"
    "  --lang CODE            check one language: ja, zh-Hant or zh-Hans (default: all)\n"
    "  --warnings-as-errors   exit 1 on warnings too\n"
    "  --max-states N         escape states explored per chapter (default 200000)\n"
    "  --explain CHAPTER      print the shortest way through the chapter's escape\n"
    "  --as-input FILE        with --explain: also write it as an input script for the game\n"
    "Exit status: 0 clean, 1 problems found, 2 bad usage.\n";

// The shortest solution of a chapter's escape, one player action a line.
int explainChapter(const ContentChecker& checker, int chapterNo, const std::string& scriptFile, std::ostream& out,
                   std::ostream& err) {
    // Nothing is explored here; the results are those the checker holds after run(), which
    // therefore has to come first.
    for (const EscapeExplorer::ChapterResult& result : checker.getEscapeResults()) {
        if (result.chapterNo != chapterNo) continue;
        // An escape that cannot be cleared is a problem of the content, so this returns 1 whatever
        // the rest of the report says.
        if (!result.clearable) {
            err << "lanternquill-check: chapter " << chapterNo << "'s escape has no way to its clear\n";
            return EXIT_PROBLEMS;
        }
        out << "chapter " << chapterNo << ": the escape's shortest way to its clear, " << result.solution.size()
            << " actions (" << result.states << " states explored)\n";
        for (const EscapeExplorer::Action& action : result.solution) out << "  " << action.describe() << "\n";
        // The listing is already printed by now, so it is not lost when the script file cannot be
        // written.
        if (!scriptFile.empty()) {
            const OrvaneNovel::ChapterData* chapter = GameManager::getInstance()->getChapterData(chapterNo);
            std::ofstream file(scriptFile, std::ios::binary | std::ios::trunc);
            file << solutionScript(result, chapter ? chapter->getGameViewNo() : 0);
            // One test covers opening, writing and flushing: a stream that failed to open stays
            // failed, and the flush pushes out buffered text whose write could still fail.
            if (!file.flush()) {
                err << "lanternquill-check: cannot write \"" << scriptFile << "\"\n";
                return EXIT_USAGE;
            }
        }
        // The exit code is that of the whole check, so errors elsewhere in the content still show
        // after a successful explanation.
        return checker.getExitCode();
    }
    err << "lanternquill-check: chapter " << chapterNo << " has no escape\n";
    return EXIT_USAGE;
}

}  // namespace

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CheckerOptions options;
    // 0 means not asked for, which is free to use because the parser refuses numbers below 1.
    std::size_t explain = 0;  // the chapter whose escape to explain
    std::string scriptFile;   // where to write it as an input script
    // Options with a value also test that another argument follows. When "--lang" comes last, that
    // test fails and it falls through to the final branch as a bad option.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help returns at once, so later arguments go unread; a bad argument before it has
            // already ended the run.
            err << USAGE;
            return EXIT_CLEAN;
        }
        if (arg == "--warnings-as-errors") {
            options.warningsAsErrors = true;
        } else if ((arg == "--max-states" || arg == "--explain") && i + 1 < args.size()) {
            const int value = std::atoi(args[i + 1].c_str());
            // atoi gives 0 for text without a leading number, so "abc" is refused together with 0
            // and negative numbers.
            if (value <= 0) {
                err << "lanternquill-check: " << arg << " needs a number above 0, not \"" << args[i + 1] << "\"\n";
                return EXIT_USAGE;
            }
            (arg == "--max-states" ? options.maxStates : explain) = static_cast<std::size_t>(value);
            ++i;
        } else if (arg == "--as-input" && i + 1 < args.size() && !args[i + 1].empty()) {
            // The increment steps over the value. An empty file name does not get here, since an
            // empty scriptFile stands for no script.
            scriptFile = args[++i];
        } else if ((arg == "--content" || arg == "--lang") && i + 1 < args.size()) {
            (arg == "--content" ? options.contentRoots.push_back(args[i + 1]) : (void)(options.language = args[i + 1]));
            ++i;
        } else {
            err << "lanternquill-check: " << (arg.compare(0, 2, "--") == 0 ? "bad option " : "unexpected ") << "\""
                << arg << "\"\n"
                << USAGE;
            return EXIT_USAGE;
        }
    }
    // Tested after the loop so that --as-input and --explain may come in either order.
    if (!scriptFile.empty() && explain == 0) {
        err << "lanternquill-check: --as-input needs --explain CHAPTER\n";
        return EXIT_USAGE;
    }
    // The default applies only when no root was named, and it goes through the directory test
    // below like the others.
    if (options.contentRoots.empty()) options.contentRoots.push_back("content");
    for (const std::string& root : options.contentRoots) {
        if (!engine::FileUtils::isDirectoryExist(root)) {
            err << "lanternquill-check: content root \"" << root << "\" is not a directory\n";
            return EXIT_USAGE;
        }
    }
    if (!options.language.empty()) {
        bool known = false;
        for (const Language& language : ContentChecker::getLanguages()) {
            // Either spelling is accepted: Japanese answers to its code "ja" and to its key
            // "default".
            known = known || options.language == language.code || options.language == language.key;
        }
        if (!known) {
            err << "lanternquill-check: unknown language \"" << options.language << "\" (ja, zh-Hant, zh-Hans)\n";
            return EXIT_USAGE;
        }
    }
    // The checker has to live until explainChapter returns, because its destructor deletes the
    // GameManager that the script export asks for the chapter.
    ContentChecker checker(options);
    checker.run();
    checker.getReport().print(out);
    // The report is printed first, so on the same stream the explanation follows the findings.
    if (explain > 0) return explainChapter(checker, static_cast<int>(explain), scriptFile, out, err);
    return checker.getExitCode();
}

}  // namespace checker
