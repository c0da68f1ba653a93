// The desktop host: the request log, the language, remote values and the store-page opener.
#include "desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using desktop::DesktopHost;

// The outcome of the read is not looked at, so a file that can't be read is not reported here. It
// shows only in the caller's own check on the text or its line count.
std::string readAll(const std::string& path) {
    std::string text;
    engine::FileUtils::readFile(path, text, 1u << 20);
    return text;
}

// getline drops the newline and makes no extra element for a closing one, so "a\nb\n" gives two
// lines and an empty text gives none. The log checks rely on that: one element stands for one
// request.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Collects the engine's warnings and log lines while it lives.
class Collect {
public:
    // Both sinks hold this object's address, so it must stay where it is while they are set. There
    // is one sink of each kind for the whole engine: a second live Collect would take over the
    // lines, and whichever is destroyed first clears the sinks for both.
    Collect() {
        engine::setWarningSink([this](const std::string& line) { warnings.push_back(line); });
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    // Clears the sinks rather than restoring earlier ones. Left in place, they would push the next
    // line into vectors that no longer exist.
    ~Collect() {
        engine::setWarningSink(nullptr);
        engine::setLogSink(nullptr);
    }
    std::vector<std::string> warnings;
    std::vector<std::string> logs;
};

// Sets the locale variables for one test and puts them back afterwards.
class ScopedLocale {
public:
    // The arguments follow the order of NAMES. A null pointer removes the variable while "" sets
    // it to an empty value, and the language cases need both states.
    ScopedLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(NAMES[i]);
            // The old value is copied before the variable changes, because setenv and unsetenv may
            // invalidate the pointer from getenv. _had keeps an unset variable apart from one that
            // was set but empty, which both save "".
            _saved[i] = old ? old : "";
            _had[i] = old != nullptr;
            if (values[i]) {
                setenv(NAMES[i], values[i], 1);
            } else {
                unsetenv(NAMES[i]);
            }
        }
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~ScopedLocale() {
        for (int i = 0; i < 3; ++i) {
            if (_had[i]) {
                setenv(NAMES[i], _saved[i].c_str(), 1);
            } else {
                unsetenv(NAMES[i]);
            }
        }
    }

private:
    static constexpr const char* NAMES[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string _saved[3];
    bool _had[3] = {};
};

// A stand-in for the desktop's opener: records the arguments it was started with, NUL-separated
// after their count, so any splitting or interpretation of the address shows.
class FakeOpener {
public:
    explicit FakeOpener(const lqtest::TempDir& dir) : _record(dir.file("argv")) {
        // The shell's printf repeats its format until the arguments run out, so starting the
        // script with the single argument "u" records "1", NUL, "u", NUL. The append mode keeps
        // the records of several starts in one file. The record's path stands in single quotes in
        // the script, so it must not contain one itself.
        _program = dir.write("fake-opener", "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" + _record + "'\n");
        // Without the execute bit the script could not be started by its path, and every opening
        // would look like a missing opener.
        chmod(_program.c_str(), 0755);
    }
    const std::string& program() const { return _program; }
    // The script's redirection creates the record, so the file's existence proves a start. Ask
    // only after waitForOpeners, or a script still on its way is missed.
    bool ran() const { return engine::FileUtils::isRegularFile(_record); }
    // Returns the parts of all starts in one flat list, each start giving its count and then its
    // arguments. Bytes after the last NUL are left out, so a half-written part does not appear.
    std::vector<std::string> arguments() const {
        std::vector<std::string> parts;
        const std::string text = readAll(_record);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
            parts.push_back(text.substr(start, end - start));
        }
        return parts;
    }

private:
    std::string _record;
    std::string _program;
};

TEST(DesktopHost, RequestsAreLoggedAsJsonLinesWithTextIntact) {
    lqtest::TempDir dir;
    // The data folder is named without a closing slash and has not been created here. The path and
    // the five lines expected below show that the host supplies both.
    DesktopHost host(dir.path() + "data", "ja", "");
    // Without this the web address given to openStorePage below would start an opener.
    host.setIsRecordOnly(true);
    // Holds what could break a log of one JSON object per line: quotes, a backslash, a newline, a
    // tab and a control character. Written raw, the newline would split the record in two and the
    // control character would make the JSON invalid.
    const std::string quoted = u8"「第1章」 \"脱出\" \\ 改行\nタブ\t\x01";
    host.sendAnalyticsScreen(u8"タイトル");
    host.sendAnalyticsEvent("NovelScene", quoted, u8"ヒント回数", u8"𠮷", -3);
    host.openShareDialog(quoted, "/tmp/shot.jpg");
    host.openStorePage("https://example.com/app?id=1&x=\"2\"");
    // The bytes FF and FE occur nowhere in valid UTF-8. Each is replaced by one U+FFFD, hence two
    // of them in the text expected from docs[4].
    host.sendAnalyticsScreen("broken \xff\xfe utf-8");

    EXPECT_EQ(host.getLogPath(), dir.path() + "data/platform-log.jsonl");
    const std::vector<std::string> lines = splitLines(readAll(host.getLogPath()));
    ASSERT_EQ(lines.size(), 5u);
    std::vector<rapidjson::Document> docs(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        docs[i].Parse(lines[i].c_str());
        // Fatal on purpose: the member lookups below need parsed objects, and rapidjson asserts on
        // a lookup in anything else.
        ASSERT_FALSE(docs[i].HasParseError());
        ASSERT_TRUE(docs[i].IsObject());
    }
    EXPECT_STREQ(docs[0]["call"].GetString(), "sendAnalyticsScreen");
    EXPECT_EQ(docs[0]["screen"].GetString(), std::string(u8"タイトル"));
    EXPECT_STREQ(docs[1]["call"].GetString(), "sendAnalyticsEvent");
    EXPECT_EQ(std::string(docs[1]["category"].GetString(), docs[1]["category"].GetStringLength()), quoted);
    EXPECT_EQ(docs[1]["label"].GetString(), std::string(u8"𠮷"));
    EXPECT_EQ(docs[1]["value"].GetInt(), -3);
    EXPECT_STREQ(docs[2]["call"].GetString(), "openShareDialog");
    EXPECT_EQ(std::string(docs[2]["text"].GetString()), quoted);
    EXPECT_STREQ(docs[2]["path"].GetString(), "/tmp/shot.jpg");
    EXPECT_STREQ(docs[3]["call"].GetString(), "openStorePage");
    EXPECT_STREQ(docs[3]["address"].GetString(), "https://example.com/app?id=1&x=\"2\"");
    EXPECT_STREQ(docs[3]["result"].GetString(), "recorded");
    EXPECT_EQ(docs[4]["screen"].GetString(), std::string(u8"broken \uFFFD\uFFFD utf-8"));

    // The same requests, kept for the state dump.
    ASSERT_EQ(host.getAnalyticsRecords().size(), 3u);
    // The records keep the order of the calls: screen, event, screen. Index 1 is therefore the
    // event, while the share and the store page went to lists of their own.
    EXPECT_EQ(host.getAnalyticsRecords()[1].kind, "event");
    EXPECT_EQ(host.getAnalyticsRecords()[1].category, quoted);
    EXPECT_EQ(host.getAnalyticsRecords()[1].value, -3);
    ASSERT_EQ(host.getShares().size(), 1u);
    EXPECT_EQ(host.getShares()[0].text, quoted);
    ASSERT_EQ(host.getStorePages().size(), 1u);
    EXPECT_EQ(host.getStorePages()[0].result, "recorded");
}

TEST(DesktopHost, LogAppendsAcrossRuns) {
    lqtest::TempDir dir;
    // Each host is a temporary that is gone at the end of its statement, so the second one opens a
    // log that the first has finished with. Two lines mean that it did not truncate the file.
    DesktopHost(dir.path(), "ja", "").sendAnalyticsScreen("first");
    DesktopHost(dir.path(), "ja", "").sendAnalyticsScreen("second");
    EXPECT_EQ(splitLines(readAll(dir.file("platform-log.jsonl"))).size(), 2u);
}

// The region matters only for "zh": TW, HK and MO, in either case, give the traditional script,
// and the other regions or none give the simplified one. What follows "." or "@" plays no part, so
// "de_DE@euro" gives "de". The names that stand for no language give "".
TEST(DesktopHost, LanguageCodeFromLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "ja"},
        {"ja", "ja"},
        {"zh_TW", "zh-Hant"},
        {"zh_TW.UTF-8", "zh-Hant"},
        {"zh_HK.Big5", "zh-Hant"},
        {"zh_MO", "zh-Hant"},
        {"zh_CN", "zh-Hans"},
        {"zh_CN.GB18030", "zh-Hans"},
        {"zh_SG", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"zh_tw", "zh-Hant"},
        {"en_US.UTF-8", "en"},
        {"de_DE@euro", "de"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DesktopHost::languageCodeFromLocale(c.locale), c.code);
    }
}

TEST(DesktopHost, LanguageComesFromLangElseFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* given;  // as from --lang
        const char* code;
    };
    const Case cases[] = {
        {nullptr, nullptr, "zh_TW.UTF-8", "", "zh-Hant"},
        {"zh_CN.UTF-8", "ja_JP.UTF-8", "zh_TW.UTF-8", "", "zh-Hans"},  // LC_ALL overrides the rest
        {"", "ja_JP.UTF-8", "zh_TW.UTF-8", "", "ja"},                  // an empty variable counts as unset
        {nullptr, nullptr, nullptr, "", ""},
        {"zh_CN.UTF-8", nullptr, nullptr, "zh-Hant", "zh-Hant"},  // --lang is handed on as it stands
    };
    lqtest::TempDir dir;
    for (const Case& c : cases) {
        // Null pointers are shown as "-", since a std::string can't be built from one.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lang ? c.lang : "-") + " " + c.given);
        // Must be in place before the host is made and last until its language has been asked for,
        // so that the result does not depend on when the host reads the environment.
        ScopedLocale locale(c.lcAll, c.lcMessages, c.lang);
        DesktopHost host(dir.path(), c.given, "");
        EXPECT_EQ(host.getLanguageCode(), c.code);
    }
}

TEST(DesktopHost, RemoteConfigKeepsStringValuesOnly) {
    lqtest::TempDir dir;
    const std::string file = dir.write("remote.json",
                                       u8R"({
        "title_info_00": "新章公開！,store,2",
        "title_info_01": "nil",
        "title_info_02": 5, "title_info_03": true, "title_info_04": null, "title_info_05": ["a"]
    })");
    // Collecting starts before the host exists, so the warnings are caught even if the constructor
    // already reads the file.
    Collect collect;
    DesktopHost host(dir.path(), "ja", file);
    EXPECT_EQ(host.getRemoteConfig("title_info_00"), u8"新章公開！,store,2");
    EXPECT_EQ(host.getRemoteConfig("title_info_01"), "nil");  // the title treats "nil" as no value itself
    // The last key is not in the file. It gives "" like the others but no warning, which is why
    // five keys go with four warnings.
    for (const char* key : {"title_info_02", "title_info_03", "title_info_04", "title_info_05", "title_info_09"}) {
        EXPECT_EQ(host.getRemoteConfig(key), "") << key;
    }
    EXPECT_EQ(collect.warnings.size(), 4u);  // one for each member of another type
}

TEST(DesktopHost, BadRemoteConfigGivesNoValuesAndAWarning) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file does not exist
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"broken", R"({"title_info_00": "unterminated)"},
        {"array", R"(["title_info_00", "x"])"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lqtest::TempDir dir;
        // dir.file only names a path, so the "missing" case has no file behind it, while the other
        // cases write one.
        const std::string file = c.text ? dir.write("remote.json", c.text) : dir.file("remote.json");
        Collect collect;
        DesktopHost host(dir.path(), "ja", file);
        EXPECT_EQ(host.getRemoteConfig("title_info_00"), "");
        // Has to be fatal, because the next line reads the first element.
        ASSERT_EQ(collect.warnings.size(), 1u);
        EXPECT_NE(collect.warnings[0].find(file), std::string::npos) << collect.warnings[0];
    }
    // The last Collect of the loop has cleared the sinks by now, so a new one is needed, again
    // ahead of its host.
    Collect collect;
    lqtest::TempDir dir;
    DesktopHost host(dir.path(), "ja", "");  // no --remote-config: no values, nothing to say
    EXPECT_EQ(host.getRemoteConfig("title_info_00"), "");
    EXPECT_TRUE(collect.warnings.empty());
}

TEST(DesktopHost, AddressReachesTheOpenerAsOneUninterpretedArgument) {
    lqtest::TempDir dir;
    // Every payload only creates the trap file: should the address ever reach a shell, the test
    // fails without harming the machine it runs on.
    const std::string trap = dir.file("pwned");
    const std::string addresses[] = {
        "https://x/;touch " + trap,
        "https://x/$(touch " + trap + ")",
        "http://x/`touch " + trap + "` | touch " + trap + " && echo 'a' \"b\" > " + trap,
        "HTTPS://example.com/path with spaces/*?q=\\n&r=~",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // The record is only ever appended to, so each address needs a folder of its own; a shared
        // one would still hold the arguments of earlier rounds.
        lqtest::TempDir openerDir;
        FakeOpener opener(openerDir);
        DesktopHost host(dir.path(), "ja", "");
        host.setOpener(opener.program());
        host.openStorePage(address);
        host.openReview(address);
        // The openers are separate processes, and their record is complete only once they have
        // ended.
        host.waitForOpeners();
        // A count of "1" before each address shows that it arrived whole; split at its spaces, it
        // would give a higher count and more parts. Both starts record the same, so it does not
        // matter which one finishes first.
        EXPECT_EQ(opener.arguments(), (std::vector<std::string>{"1", address, "1", address}));
        ASSERT_EQ(host.getStorePages().size(), 2u);
        EXPECT_EQ(host.getStorePages()[0].result, "opened");
        EXPECT_EQ(host.getStorePages()[1].result, "opened");
    }
    // Checked once all openers have ended, so a command started by one of the addresses has had
    // its chance to leave the file.
    EXPECT_FALSE(engine::FileUtils::isRegularFile(trap));
}

TEST(DesktopHost, OnlyWebAddressesOpen) {
    const char* const refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "",
        "-h",
        "ftp://example.com/",
        "httpx://example.com",
        "/usr/bin/xterm",
        " https://example.com",
        "http:/example.com",
    };
    lqtest::TempDir dir;
    FakeOpener opener(dir);
    DesktopHost host(dir.path(), "ja", "");
    // A working opener is installed, so that its not running can only come from the refusal.
    host.setOpener(opener.program());
    Collect collect;
    for (const char* address : refused) host.openStorePage(address);
    host.waitForOpeners();
    EXPECT_FALSE(opener.ran());
    ASSERT_EQ(host.getStorePages().size(), std::size(refused));
    for (const auto& page : host.getStorePages()) EXPECT_EQ(page.result, "refused") << page.address;
    // A refusal is still reported: one engine log line and one line in the request log for each of
    // the nine addresses.
    EXPECT_EQ(collect.logs.size(), std::size(refused));
    EXPECT_EQ(splitLines(readAll(host.getLogPath())).size(), std::size(refused));
}

TEST(DesktopHost, RecordOnlyStartsNoProcess) {
    lqtest::TempDir dir;
    FakeOpener opener(dir);
    DesktopHost host(dir.path(), "ja", "");
    host.setOpener(opener.program());
    // Set after a working opener, so it is this switch alone that keeps the process from starting.
    // The requests are still kept, in call order, with the review second.
    host.setIsRecordOnly(true);
    host.openStorePage("https://example.com/app");
    host.openReview("https://example.com/review");
    host.waitForOpeners();
    EXPECT_FALSE(opener.ran());
    ASSERT_EQ(host.getStorePages().size(), 2u);
    EXPECT_EQ(host.getStorePages()[1].address, "https://example.com/review");
    EXPECT_EQ(host.getStorePages()[1].result, "recorded");
}

TEST(DesktopHost, MissingOpenerIsLoggedAndTheGameGoesOn) {
    lqtest::TempDir dir;
    DesktopHost host(dir.path(), "ja", "");
    host.setOpener(dir.file("no-such-opener"));
    // Starts after the host is set up, so that only lines from the failed opening are counted.
    Collect collect;
    host.openStorePage("https://example.com/app");
    host.waitForOpeners();
    ASSERT_EQ(host.getStorePages().size(), 1u);
    EXPECT_EQ(host.getStorePages()[0].result, "no opener");
    ASSERT_EQ(collect.logs.size(), 1u);
    EXPECT_NE(collect.logs[0].find("no-such-opener"), std::string::npos);
    // Searches the raw text of the log, so it also fixes the compact form, with no space after the
    // colon.
    EXPECT_NE(readAll(host.getLogPath()).find("\"result\":\"no opener\""), std::string::npos);
}

}  // namespace
