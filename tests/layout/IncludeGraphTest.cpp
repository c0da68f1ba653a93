// The folders' include rules, read from the sources themselves: engine/ knows nothing of the
// game, core/ no other game folder, the story player neither of the scenes above it, and the
// application folder is included by the launch and the desktop program alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string file;  // relative to the source root
    int line = 0;
    std::string target;  // the quoted path
};

// Every quoted include of the .h and .cpp files below the given folders.
std::vector<Include> includesBelow(const std::vector<std::string>& folders) {
    static const std::regex INCLUDE(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const fs::path root(LQ_SOURCE_DIR);
    std::vector<Include> found;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                std::smatch match;
                if (std::regex_search(text, match, INCLUDE)) {
                    found.push_back({fs::relative(entry.path(), root).generic_string(), line, match[1]});
                }
            }
        }
    }
    return found;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST(IncludeGraph, FoldersIncludeOnlyWhatLiesBelowThem) {
    struct Rule {
        const char* folder;     // the files the rule is about
        const char* forbidden;  // an include path they may not start with
        const char* allowed;    // one below it that they may ("" for none)
    };
    const Rule rules[] = {
        {"engine/", "game/", ""},
        {"game/core/", "game/", "game/core/"},
        {"game/story/", "game/story_scene/", ""},
        {"game/story/", "game/escape/", ""},
    };
    const std::vector<Include> includes = includesBelow({"engine", "game"});
    ASSERT_FALSE(includes.empty()) << "no sources found below " << LQ_SOURCE_DIR;
    for (const Include& include : includes) {
        for (const Rule& rule : rules) {
            if (!startsWith(include.file, rule.folder) || !startsWith(include.target, rule.forbidden)) continue;
            if (*rule.allowed && startsWith(include.target, rule.allowed)) continue;
            ADD_FAILURE() << include.file << ":" << include.line << " includes " << include.target;
        }
    }
}

TEST(IncludeGraph, OnlyTheLaunchAndTheDesktopProgramIncludeTheApplicationFolder) {
    for (const Include& include : includesBelow({"engine", "game", "desktop", "tools"})) {
        if (!startsWith(include.target, "game/app/")) continue;
        if (startsWith(include.file, "game/app/") || startsWith(include.file, "desktop/")) continue;
        ADD_FAILURE() << include.file << ":" << include.line << " includes " << include.target;
    }
}
