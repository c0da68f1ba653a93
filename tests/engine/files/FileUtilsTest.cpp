// File lookup order and the file-system helpers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

using engine::FileUtils;
using lqtest::TempDir;

namespace {

// The lookup is process-wide: each test leaves it as it found it.
class FileLookup : public ::testing::Test {
protected:
    void SetUp() override {
        _paths = files().getSearchPaths();
        _resolutions = files().getSearchResolutionsOrder();
        _writable = files().getWritablePath();
    }
    void TearDown() override {
        files().setSearchPaths(_paths);
        files().setSearchResolutionsOrder(_resolutions);
        files().setWritablePath(_writable);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TempDir dir;

private:
    std::vector<std::string> _paths;
    std::vector<std::string> _resolutions;
    std::string _writable;
};

}  // namespace

TEST_F(FileLookup, ResolutionDirectoriesInsideEachSearchPathThenThePathItself) {
    struct Case {
        const char* name;
        std::vector<const char*> copies;  // where the file lies, relative to the temporary folder
        const char* expected;             // the copy that wins, "" for none
    };
    const Case cases[] = {
        {"x1", {"b/hd/x1", "a/x1", "a/sd/x1", "a/hd/x1"}, "a/hd/x1"},  // first directory, first path
        {"x2", {"a/x2", "a/sd/x2"}, "a/sd/x2"},                        // every directory before the plain path
        {"x3", {"b/hd/x3", "a/x3"}, "a/x3"},                           // the whole first path before the second
        {"x4", {"b/x4", "b/hd/x4"}, "b/hd/x4"},
        {"x5", {"b/x5"}, "b/x5"},
        {"sub/x6", {"b/sd/sub/x6", "a/sub/other"}, "b/sd/sub/x6"},  // names with folders
        {"x7", {"w/x7", "w/hd/x7"}, ""},                            // the writable directory is never searched
        {"x8", {"hd/x8", "x8"}, ""},                                // nor the folder above the search paths
        {"missing", {}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        for (const char* copy : c.copies) dir.write(copy, copy);
    }
    dir.write("a/hd/x9/inside", "a folder named like the file");  // a folder is no hit
    dir.write("a/x9", "a/x9");

    files().setSearchPaths({dir.file("a"), dir.file("b/")});
    files().setSearchResolutionsOrder({"hd", "sd/"});
    files().setWritablePath(dir.file("w"));
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{dir.file("a/"), dir.file("b/")}));
    EXPECT_EQ(files().getWritablePath(), dir.file("w/"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = *c.expected ? dir.file(c.expected) : "";
        EXPECT_EQ(files().fullPathForFilename(c.name), expected);
        EXPECT_EQ(files().isFileExist(c.name), !expected.empty());
        // The whole-file reads follow the same lookup; each copy holds its own path.
        EXPECT_EQ(files().getStringFromFile(c.name), c.expected);
        EXPECT_EQ(files().getDataFromFile(c.name).size(), std::string(c.expected).size());
    }
    EXPECT_EQ(files().fullPathForFilename("x9"), dir.file("a/x9"));
}

TEST_F(FileLookup, AFoundNameIsKeptOnlyWhileTheLookupStaysTheSame) {
    for (const char* copy : {"b/x", "c/x", "c/hd/x", "a/hd/x"}) dir.write(copy, copy);
    files().setSearchPaths({dir.file("a"), dir.file("b")});
    files().setSearchResolutionsOrder({});
    EXPECT_EQ(files().fullPathForFilename("late"), "");
    dir.write("b/late", "b/late");  // a name not found is looked for again
    EXPECT_EQ(files().fullPathForFilename("late"), dir.file("b/late"));
    EXPECT_EQ(files().getStringFromFile("x"), "b/x");

    // Every change of the lookup forgets what was found before it.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* expected;
    } cases[] = {
        {"search paths", [&] { files().setSearchPaths({dir.file("c"), dir.file("b")}); }, "c/x"},
        {"resolution directories", [&] { files().setSearchResolutionsOrder({"hd"}); }, "c/hd/x"},
        {"a path put first", [&] { files().addSearchPath(dir.file("a/hd"), true); }, "a/hd/x"},
        {"a purge",
         [&] {
             FileUtils::removeFile(dir.file("a/hd/x"));
             files().purgeCachedEntries();
         },
         "c/hd/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(files().fullPathForFilename("x"), dir.file(c.expected));
        EXPECT_EQ(files().getStringFromFile("x"), c.expected);
    }
}

// A reader of content that does not change (the checker) has the misses remembered too, until
// the lookup forgets; refusals still warn every time.
TEST_F(FileLookup, MissesAreRememberedOnlyWhenAsked) {
    files().setSearchPaths({dir.file("a")});
    files().setSearchResolutionsOrder({});
    files().setRememberingMisses(true);
    EXPECT_EQ(files().fullPathForFilename("late"), "");
    dir.write("a/late", "late");
    EXPECT_EQ(files().fullPathForFilename("late"), "");
    files().purgeCachedEntries();
    EXPECT_EQ(files().fullPathForFilename("late"), dir.file("a/late"));
    std::vector<std::string> warnings;
    engine::setWarningSink([&warnings](const std::string& line) { warnings.push_back(line); });
    files().fullPathForFilename("../up");
    files().fullPathForFilename("../up");
    engine::setWarningSink(nullptr);
    EXPECT_EQ(warnings.size(), 2u);
    files().setRememberingMisses(false);
    EXPECT_EQ(files().fullPathForFilename("later"), "");
    dir.write("a/later", "later");
    EXPECT_EQ(files().fullPathForFilename("later"), dir.file("a/later"));
}

TEST_F(FileLookup, AbsoluteNamesInsideASearchPathAreUsedAsTheyAre) {
    const std::string inside = dir.write("a/file.txt", "inside");
    files().setSearchPaths({dir.file("a")});
    files().setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(files().fullPathForFilename(inside), inside);
    EXPECT_EQ(files().getStringFromFile(inside), "inside");
    EXPECT_EQ(files().fullPathForFilename(dir.file("a/absent.txt")), "");
    EXPECT_EQ(files().fullPathForFilename(dir.file("a")), "");  // a folder
    EXPECT_TRUE(FileUtils::isAbsolutePath(inside));
    EXPECT_FALSE(FileUtils::isAbsolutePath("images/a.png"));
}

// Content names may come from a downloaded update: none of them reaches a file outside every root.
TEST_F(FileLookup, NamesThatLeaveTheSearchPathsAreRefusedWithAWarning) {
    const std::string outside = dir.write("secret/passwd", "secret");
    dir.write("a/images/bg.png", "bg");
    dir.write("b/ok.txt", "ok");
    ASSERT_EQ(::symlink(outside.c_str(), dir.file("a/images/link.png").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("secret").c_str(), dir.file("a/linked-folder").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("b/ok.txt").c_str(), dir.file("a/to-other-root.txt").c_str()), 0);
    files().setSearchPaths({dir.file("a"), dir.file("b")});
    files().setSearchResolutionsOrder({"images"});

    std::vector<std::string> warnings;
    engine::setWarningSink([&](const std::string& line) { warnings.push_back(line); });
    const struct {
        std::string name;
        const char* warning;  // "" when the name is fine
        std::string found;
    } cases[] = {
        {"../secret/passwd", "climbs out", ""},
        {"images/../../secret/passwd", "climbs out", ""},
        {"../../../../../../../../etc/passwd", "climbs out", ""},
        {"images/../../bg.png", "climbs out", ""},
        {"other/../images/./bg.png", "", dir.file("a/images/bg.png")},  // folded: the story names pictures so
        {outside, "outside the content folders", ""},
        {"/etc/passwd", "outside the content folders", ""},
        {"link.png", "symbolic link", ""},
        {"linked-folder/passwd", "symbolic link", ""},
        {"bg.png", "", dir.file("a/images/bg.png")},
        {"..bg.png", "", ""},                                      // dots inside a name are no climb
        {"to-other-root.txt", "", dir.file("a/to-other-root.txt")},  // a link into another root is fine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        EXPECT_EQ(files().fullPathForFilename(c.name), c.found);
        EXPECT_EQ(files().getStringFromFile(c.name).find("secret"), std::string::npos);
        if (*c.warning) {
            ASSERT_FALSE(warnings.empty());
            EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
            EXPECT_NE(warnings.front().find(c.name), std::string::npos) << warnings.front();
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
    engine::setWarningSink(nullptr);
}

TEST_F(FileLookup, AddSearchPathKeepsEachPathOnceAndCanPutItFirst) {
    files().setSearchPaths({});
    files().addSearchPath("/x");
    files().addSearchPath("/y/");
    files().addSearchPath("/x/");  // already there
    files().addSearchPath("/z", true);
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"/z/", "/x/", "/y/"}));
}

TEST(FileSystem, CreateRemoveRenameAndList) {
    TempDir dir;
    const std::string deep = dir.file("p/q/r");
    EXPECT_TRUE(FileUtils::createDirectory(deep));
    EXPECT_TRUE(FileUtils::isDirectoryExist(deep));
    EXPECT_TRUE(FileUtils::createDirectory(deep + "/"));  // already there
    const std::string blocker = dir.write("p/file", "x");
    EXPECT_FALSE(FileUtils::createDirectory(blocker + "/below"));
    EXPECT_FALSE(FileUtils::createDirectory(""));

    const std::string from = dir.write("p/from.txt", "new");
    const std::string to = dir.write("p/to.txt", "old");
    EXPECT_TRUE(FileUtils::renameFile(from, to));  // replaces the old file
    EXPECT_FALSE(FileUtils::isRegularFile(from));
    std::string text;
    EXPECT_TRUE(FileUtils::readFile(to, text, 100));
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(FileUtils::renameFile(from, to));  // nothing left to move

    EXPECT_EQ(FileUtils::listDirectory(dir.file("p")), (std::vector<std::string>{"file", "q", "to.txt"}));
    EXPECT_TRUE(FileUtils::listDirectory(dir.file("absent")).empty());

    EXPECT_EQ(FileUtils::getFileSize(to), 3);
    EXPECT_TRUE(FileUtils::removeFile(to));
    EXPECT_FALSE(FileUtils::isRegularFile(to));
    EXPECT_FALSE(FileUtils::removeFile(to));
    EXPECT_EQ(FileUtils::getFileSize(to), -1);
}

TEST(FileSystem, ReadFileHonoursItsCap) {
    TempDir dir;
    // Around the reader's 64 KiB chunk, where an off-by-one would hide.
    const std::size_t CHUNK = 65536;
    struct Case {
        std::size_t size;
        std::size_t cap;
        bool ok;
    };
    const Case cases[] = {
        {0, 0, true},
        {10, 10, true},
        {10, 9, false},
        {CHUNK, CHUNK, true},
        {CHUNK + 1, CHUNK, false},
        {CHUNK + 1, CHUNK + 1, true},
        {3 * CHUNK, 2 * CHUNK + 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, cap " + std::to_string(c.cap));
        const std::string path = dir.write("f.bin", std::string(c.size, 'z'));
        std::string out = "stale";
        EXPECT_EQ(FileUtils::readFile(path, out, c.cap), c.ok);
        EXPECT_EQ(out.size(), c.ok ? c.size : 0u);
    }
    std::string out = "stale";
    EXPECT_FALSE(FileUtils::readFile(dir.file("absent"), out, 100));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(FileUtils::readFile(dir.path(), out, 100));  // a folder
}

TEST(FileSystem, ReadFileRefusesAPipeAndReadsPastALengthOfZero) {
    TempDir dir;
    const std::string pipe = dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string out;
    EXPECT_FALSE(FileUtils::readFile(pipe, out, 100));  // at once: nobody writes to it
    // The system says 0 bytes for its own files; what they hold is read all the same.
    ASSERT_TRUE(FileUtils::readFile("/proc/self/maps", out, 1u << 24));
    EXPECT_NE(out.find("/"), std::string::npos);
    EXPECT_FALSE(FileUtils::readFile("/proc/self/maps", out, 4));
    EXPECT_TRUE(out.empty());
}

TEST(FileSystem, WriteStringToFileReportsAFolderThatIsNotThere) {
    TempDir dir;
    EXPECT_TRUE(FileUtils::writeStringToFile("日本語", dir.file("ok.txt")));
    EXPECT_EQ(FileUtils::getFileSize(dir.file("ok.txt")), 9);
    EXPECT_FALSE(FileUtils::writeStringToFile("x", dir.file("no/such/folder.txt")));
}

TEST_F(FileLookup, RelativeSearchPathsGiveAbsoluteFullPaths) {
    // A relative root must not yield relative full paths: a later reader would look them up again.
    dir.write("content/data/settings.json", "{}");
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    files().setSearchPaths({"content"});
    const std::string full = files().fullPathForFilename("data/settings.json");
    ASSERT_EQ(::chdir(cwd), 0);
    std::free(cwd);
    EXPECT_EQ(full, dir.file("content/data/settings.json"));
    EXPECT_EQ(files().getStringFromFile("data/settings.json"), "{}");  // still found from elsewhere
}
