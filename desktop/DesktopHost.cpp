// The desktop host behind the platform bridge.
#include "desktop/DesktopHost.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"

// Answers the game's platform calls on the desktop: analytics, store and review pages, sharing,
// remote configuration and the device language. Analytics, page and share calls are kept as
// records in memory and, when a writable folder was given, also appended to a log as one JSON
// object a line. Web addresses go to an opener program started as a child process, whose id is
// kept until reapOpeners collects it. Remote values are read once, in the constructor, and looked
// up from that map afterwards.
extern char** environ;

namespace desktop {
namespace {

// One line of the log: a flat JSON object. Texts come from the game and its content, so broken
// UTF-8 is mended first; the line must stay valid JSON whatever it carries.
class LogLine {
public:
    // Opens the object and puts "call" first. finish() closes it, so it must be the last call on a
    // line and be made only once.
    explicit LogLine(const char* call) : _writer(_buffer) {
        _writer.StartObject();
        add("call", call);
    }
    LogLine& add(const char* key, const std::string& text) {
        const std::string valid =
            engine::utf::isValidUtf8(text) ? text : engine::utf::utf16ToUtf8(engine::utf::utf8ToUtf16(text));
        _writer.Key(key);
        // The length is passed along, so a zero byte inside the text does not cut it short.
        _writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
        return *this;
    }
    LogLine& add(const char* key, int value) {
        _writer.Key(key);
        _writer.Int(value);
        return *this;
    }
    std::string finish() {
        _writer.EndObject();
        return std::string(_buffer.GetString(), _buffer.GetSize()) + "\n";
    }

private:
    // Must stay declared before _writer, which writes into it from construction on.
    rapidjson::StringBuffer _buffer;
    rapidjson::Writer<rapidjson::StringBuffer> _writer;
};

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        // tolower is undefined for negative values, which plain char can give for bytes above 127;
        // hence the cast.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Only web pages open: anything else handed to the opener could name a local file or program.
bool isWebAddress(const std::string& address) {
    return startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
}

}  // namespace

DesktopHost::DesktopHost(const std::string& writableDir, const std::string& languageCode,
                         const std::string& remoteConfigFile)
    : _languageCode(languageCode.empty() ? languageCodeFromEnvironment() : languageCode) {
    // An empty writableDir leaves _logPath empty, and appendLogLine then writes nothing; the
    // records in memory are still kept.
    if (!writableDir.empty()) {
        engine::FileUtils::createDirectory(writableDir);
        _logPath = writableDir;
        if (_logPath.back() != '/') _logPath += '/';
        _logPath += LOG_FILE_NAME;
    }
    if (remoteConfigFile.empty()) return;
    std::string text;
    // A file that cannot be read only costs a warning: the host goes on with no remote values.
    if (!engine::FileUtils::readFile(remoteConfigFile, text, engine::json::MAX_CONTENT_FILE_BYTES)) {
        engine::warn("%s: remote config file is missing, unreadable or too large", remoteConfigFile.c_str());
        return;
    }
    readRemoteConfig(text, _remoteConfig, remoteConfigFile);
}

// Collects openers that have finished but does not wait for the rest, so a running one cannot hold
// up the exit.
DesktopHost::~DesktopHost() { reapOpeners(false); }

void DesktopHost::sendAnalyticsScreen(const std::string& name) {
    AnalyticsRecord record;
    record.kind = "screen";
    record.screen = name;
    _analytics.push_back(record);
    appendLogLine(LogLine("sendAnalyticsScreen").add("screen", name).finish());
}

void DesktopHost::sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                                     const std::string& label, int value) {
    _analytics.push_back(AnalyticsRecord{"event", screen, category, action, label, value});
    appendLogLine(LogLine("sendAnalyticsEvent")
                      .add("screen", screen)
                      .add("category", category)
                      .add("action", action)
                      .add("label", label)
                      .add("value", value)
                      .finish());
}

void DesktopHost::openStorePage(const std::string& address) { openAddress("openStorePage", address); }

void DesktopHost::openReview(const std::string& address) { openAddress("openReview", address); }

// No dialog appears on the desktop: the share is only recorded and logged.
void DesktopHost::openShareDialog(const std::string& text, const std::string& path) {
    _shares.push_back(ShareRecord{text, path});
    appendLogLine(LogLine("openShareDialog").add("text", text).add("path", path).finish());
}

std::string DesktopHost::getRemoteConfig(const std::string& key) {
    const auto found = _remoteConfig.find(key);
    // A missing key and a key set to an empty text look the same to the caller.
    return found == _remoteConfig.end() ? std::string() : found->second;
}

void DesktopHost::openAddress(const char* call, const std::string& address) {
    // Collects finished openers from earlier calls first, so they do not pile up as zombie
    // processes in a long session.
    reapOpeners(false);
    std::string result;
    // Comes before the record-only test, so a refused address is reported as refused in that mode
    // too.
    if (!isWebAddress(address)) {
        engine::log("%s: refused \"%s\": only http and https addresses open", call, address.c_str());
        result = "refused";
    } else if (_recordOnly) {
        result = "recorded";
    } else {
        // An argument vector and no shell: the address reaches the opener as one argument,
        // whatever characters it holds.
        std::string program = _opener;
        std::string argument = address;
        // argv needs writable characters and a closing null, so it points into the local copies,
        // which outlive the spawn call.
        char* argv[] = {&program[0], &argument[0], nullptr};
        pid_t pid = 0;
        // Searches PATH for the program and passes on this process's environment. The error number
        // is the return value, not errno.
        const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        if (error == 0) {
            _openers.push_back(pid);
            // Means only that the child was started; its exit status is never looked at.
            result = "opened";
        } else {
            engine::log("%s: could not start %s: %s", call, _opener.c_str(), std::strerror(error));
            result = "no opener";
        }
    }
    // Reached on every path, so refused and failed addresses are recorded as well, and review
    // pages share this list with store pages.
    _storePages.push_back(StorePageRecord{address, result});
    appendLogLine(LogLine(call).add("address", address).add("result", result).finish());
}

void DesktopHost::appendLogLine(const std::string& line) {
    if (_logPath.empty()) return;
    // Opening in append mode keeps the lines of earlier runs, and closing after each line leaves
    // none waiting in this process's buffer.
    std::FILE* file = std::fopen(_logPath.c_str(), "ab");
    bool written = false;
    if (file) {
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        // fclose writes out what is still buffered, so a full disk may show only here. It stands
        // left of && so that the file is closed even when fwrite fell short.
        written = (std::fclose(file) == 0) && written;
    }
    // The failure is reported once per host, though later lines still try to write.
    if (!written && !_logFailed) {
        engine::log("cannot write the platform log %s", _logPath.c_str());
        _logFailed = true;
    }
}

void DesktopHost::reapOpeners(bool wait) {
    std::vector<pid_t> running;
    for (pid_t pid : _openers) {
        int status = 0;
        pid_t done = 0;
        do {
            // With WNOHANG, waitpid returns 0 at once for a child that still runs; without it, the
            // call blocks until the child ends. A signal can interrupt the wait, so EINTR tries
            // again.
            done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) running.push_back(pid);  // still running; -1 means someone else reaped it
    }
    _openers.swap(running);
}

void DesktopHost::waitForOpeners() { reapOpeners(true); }

std::string DesktopHost::languageCodeFromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    // "C.UTF-8" has been cut to "C" by now; these names carry no language, so the answer is empty.
    if (name.empty() || name == "C" || name == "POSIX") return "";
    const std::size_t separator = name.find_first_of("_-");
    std::string language = name.substr(0, separator);
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Other languages lose their territory: "ja_JP.UTF-8" gives "ja". Chinese goes on, because its
    // territory decides the script: "zh_TW.UTF-8" gives "zh-Hant".
    if (language != "zh") return language;
    // Without a separator, npos + 1 wraps to 0 and substr would return the whole name, so plain
    // "zh" needs its own case.
    std::string territory = separator == std::string::npos ? "" : name.substr(separator + 1);
    for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Taiwan, Hong Kong and Macao write Traditional Chinese; everywhere else Simplified.
    if (territory == "TW" || territory == "HK" || territory == "MO") return "zh-Hant";
    return "zh-Hans";
}

std::string DesktopHost::languageCodeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides, even when it names no language: LC_ALL=C
        // gives "" although LANG may be ja_JP.
        if (value && *value) return languageCodeFromLocale(value);
    }
    return "";
}

bool DesktopHost::readRemoteConfig(const std::string& json, std::map<std::string, std::string>& values,
                                   const std::string& source) {
    // Cleared before parsing, so a failure leaves no old values behind.
    values.clear();
    rapidjson::Document document;
    std::string error;
    // Valid JSON of another kind, such as an array, fails here too; error is then normally empty
    // and the warning leaves out the colon.
    if (!engine::json::parse(json, document, &error) || !document.IsObject()) {
        engine::warn("%s: remote config is not a JSON object%s%s; no remote values", source.c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        return false;
    }
    for (const auto& member : document.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        // Numbers, booleans and nested values are skipped one by one, so a single wrong entry does
        // not lose the others.
        if (!member.value.IsString()) {
            engine::warn("%s: remote config value \"%s\" is not a string; ignored", source.c_str(), key.c_str());
            continue;
        }
        // Members are visited in file order, so when a key is repeated the last string wins.
        values[key] = std::string(member.value.GetString(), member.value.GetStringLength());
    }
    return true;
}

}  // namespace desktop
