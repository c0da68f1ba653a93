// The desktop host behind the platform bridge: analytics and share requests go to a JSON-lines log
// in the writable directory, the language comes from --lang (else the locale), remote values from
// the --remote-config file, and store pages open with the desktop's opener, started without a
// shell. Headless runs only record.
//
// The log ("platform-log.jsonl") gets one JSON object a line, appended across runs:
//   {"call":"sendAnalyticsScreen","screen":...}
//   {"call":"sendAnalyticsEvent","screen":...,"category":...,"action":...,"label":...,"value":N}
//   {"call":"openShareDialog","text":...,"path":...}
//   {"call":"openStorePage" or "openReview","address":...,"result":"opened"|"recorded"|"refused"|"no opener"}
#pragma once

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "game/platform/Host.h"

namespace desktop {

class DesktopHost : public PlatformEx::Host {
public:
    struct AnalyticsRecord {
        std::string kind;  // "screen" or "event"
        std::string screen;
        std::string category;
        std::string action;
        std::string label;
        int value = 0;
    };
    struct StorePageRecord {
        std::string address;
        std::string result;  // "opened", "recorded", "refused" or "no opener"
    };
    struct ShareRecord {
        std::string text;
        std::string path;
    };

    static constexpr const char* LOG_FILE_NAME = "platform-log.jsonl";
    static constexpr const char* DEFAULT_OPENER = "xdg-open";

    // writableDir: where the log goes (created when missing). languageCode: "" takes it from the
    // environment's locale. remoteConfigFile: "" for no remote values.
    DesktopHost(const std::string& writableDir, const std::string& languageCode, const std::string& remoteConfigFile);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Headless runs start no process: store pages are only recorded.
    void setIsRecordOnly(bool recordOnly) { _recordOnly = recordOnly; }
    bool getIsRecordOnly() const { return _recordOnly; }
    // The program that opens an address, looked up in PATH unless it holds a "/".
    void setOpener(const std::string& program) { _opener = program; }
    const std::string& getOpener() const { return _opener; }

    // --- PlatformEx::Host
    void sendAnalyticsScreen(const std::string& name) override;
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override;
    void openStorePage(const std::string& address) override;
    void openReview(const std::string& address) override;
    bool isNewReviewController() override { return false; }
    std::string getLanguageCode() override { return _languageCode; }
    void openShareDialog(const std::string& text, const std::string& path) override;
    std::string getRemoteConfig(const std::string& key) override;

    // --- what the state dump lists
    const std::vector<AnalyticsRecord>& getAnalyticsRecords() const { return _analytics; }
    const std::vector<StorePageRecord>& getStorePages() const { return _storePages; }
    const std::vector<ShareRecord>& getShares() const { return _shares; }
    std::string getLogPath() const { return _logPath; }

    // Blocks until every opener started so far has ended (an orderly exit, tests).
    void waitForOpeners();

    // "ja_JP.UTF-8" → "ja", "zh_TW" → "zh-Hant", "zh_CN" → "zh-Hans"; "C", "POSIX" and "" → "".
    static std::string languageCodeFromLocale(const std::string& locale);
    // The first set of LC_ALL, LC_MESSAGES and LANG, through languageCodeFromLocale.
    static std::string languageCodeFromEnvironment();
    // Reads a JSON object of string values; members of other types are ignored with a warning.
    // False (no values, and a warning) when the text is not a JSON object. source names the
    // file in the warnings.
    static bool readRemoteConfig(const std::string& json, std::map<std::string, std::string>& values,
                                 const std::string& source = "remote config");

private:
    void openAddress(const char* call, const std::string& address);
    void appendLogLine(const std::string& line);
    void reapOpeners(bool wait);

    std::string _logPath;
    std::string _languageCode;
    std::map<std::string, std::string> _remoteConfig;
    std::string _opener = DEFAULT_OPENER;
    bool _recordOnly = false;
    bool _logFailed = false;      // said once, not on every line
    std::vector<pid_t> _openers;  // started and not yet reaped
    std::vector<AnalyticsRecord> _analytics;
    std::vector<StorePageRecord> _storePages;
    std::vector<ShareRecord> _shares;
};

}  // namespace desktop
