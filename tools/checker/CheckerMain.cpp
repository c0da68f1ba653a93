// The command line of lanternquill-check.
#include "tools/checker/CheckerMain.h"

#include "engine/files/FileUtils.h"
#include "tools/checker/ContentChecker.h"

namespace checker {

namespace {

const char USAGE[] =
    "usage: lanternquill-check [--content DIR]... [--lang CODE] [--warnings-as-errors]\n"
    "Checks a content root as the game reads it and prints one problem a line:\n"
    "  FILE: WHERE: error|warning: message\n"
    "  --content DIR          a content root; may repeat, earlier roots are searched first\n"
    "                         (default: ./content)\n"
    "  --lang CODE            check one language: ja, zh-Hant or zh-Hans (default: all)\n"
    "  --warnings-as-errors   exit 1 on warnings too\n"
    "Exit status: 0 clean, 1 problems found, 2 bad usage.\n";

}  // namespace

int runChecker(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CheckerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            err << USAGE;
            return EXIT_CLEAN;
        }
        if (arg == "--warnings-as-errors") {
            options.warningsAsErrors = true;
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
            known = known || options.language == language.code || options.language == language.key;
        }
        if (!known) {
            err << "lanternquill-check: unknown language \"" << options.language << "\" (ja, zh-Hant, zh-Hans)\n";
            return EXIT_USAGE;
        }
    }
    ContentChecker checker(options);
    checker.run();
    checker.getReport().print(out);
    return checker.getExitCode();
}

}  // namespace checker
