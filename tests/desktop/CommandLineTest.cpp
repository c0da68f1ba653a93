// The desktop game's command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "desktop/CommandLine.h"

using desktop::Options;

// Turns lists of arguments into an Options, looks at content folders on disk and writes seconds as
// text, each through a plain function of the desktop namespace. The parser and the folder check
// answer with a bool and put the reason for a refusal in a string the caller hands in. The folder
// check also fills a list of warnings, which do not make it fail.
TEST(CommandLine, OptionsParse) {
    Options o;
    std::string error;
    ASSERT_TRUE(desktop::parseCommandLine(
        {"--content",  "a",       "--content", "b",         "--data-dir",      "d",      "--lang",     "zh-Hant",
         "--platform", "iphone",  "--frame",   "640x1135",  "--remote-config", "r.json", "--headless", "--dt",
         "0.05",       "--input", "s.txt",     "--warnings"},
        o, error))
        << error;
    // Giving --content again adds a root after the earlier ones instead of replacing them.
    EXPECT_EQ(o.contentRoots, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.languageCode, "zh-Hant");
    EXPECT_TRUE(o.languageGiven);
    EXPECT_EQ(o.platform, engine::TargetPlatform::IPHONE);
    EXPECT_EQ(o.frameSize, engine::Size(640, 1135));
    EXPECT_EQ(o.remoteConfigFile, "r.json");
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.05);
    EXPECT_EQ(o.inputFile, "s.txt");
    EXPECT_TRUE(o.warnings);
}

TEST(CommandLine, BadOptionsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--frame", "640"}, "--frame must be WIDTHxHEIGHT"},
        {{"--frame", "0x0"}, "--frame must be WIDTHxHEIGHT"},
        {{"--platform", "windows"}, "--platform must be"},
        {{"--dt", "0"}, "--dt must be"},
        {{"--dt", "abc"}, "--dt must be"},
        {{"--content"}, "--content needs a value"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--lang", "en"}, "--lang must be one of ja, zh-Hant, zh-Hans, zh, not \"en\""},
        {{"--lang", "zh-TW"}, "--lang must be one of"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(desktop::parseCommandLine(c.args, o, error));
        // A match at position 0 makes this a test of how the message starts, so a case may leave
        // out the rest of it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(CommandLine, ContentRootsThatHoldNoGameAreTold) {
    // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/lq-cl-XXXXXX";
    const std::string empty = mkdtemp(pattern);
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(desktop::checkContentRoots({empty + "/no-such-folder"}, error, warnings));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;

    ASSERT_TRUE(desktop::checkContentRoots({empty}, error, warnings));
    // The refused call above was handed this same list, so two is right only if nothing from that
    // call stays in it.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("is empty: it holds no game"), std::string::npos);
    EXPECT_NE(warnings[1].find("TitleScene.csb"), std::string::npos);
    rmdir(empty.c_str());
}

TEST(CommandLine, SecondsReadAsPeopleWriteThem) {
    struct Case {
        double seconds;
        const char* text;
    };
    // A third shows the rounding to three decimals, and 10 that no empty decimals are written.
    const Case cases[] = {{10, "10 s"}, {0.5, "0.5 s"}, {0.25, "0.25 s"}, {300, "300 s"}, {1.0 / 3.0, "0.333 s"}};
    for (const Case& c : cases) EXPECT_EQ(desktop::formatSeconds(c.seconds), c.text);
}
