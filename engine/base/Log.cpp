// The engine's log and the content-warning channel.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

// Formats printf-style messages and passes each finished line to a replaceable sink. Log lines
// fall back to standard error when no sink is set, while warnings are dropped. Both sinks are
// function-local statics, created on first use, so logging works even during static initialisation
// elsewhere.
LogSink& logSink() {
    static LogSink sink;
    return sink;
}

LogSink& warningSink() {
    static LogSink sink;
    return sink;
}

std::string formatLine(const char* format, va_list args) {
    // The measuring pass consumes its argument list, so it runs on a copy and leaves args for the
    // real pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Covers both an empty result and a formatting error, which is negative.
    if (length <= 0) return std::string();
    // One extra byte for the terminator that vsnprintf writes; the returned string leaves it out.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    if (logSink()) {
        logSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void warn(const char* format, ...) {
    // Leaves before formatting, so a warning costs almost nothing without a sink.
    if (!warningSink()) return;
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    warningSink()(line);
}

void setLogSink(LogSink sink) { logSink() = std::move(sink); }
void setWarningSink(LogSink sink) { warningSink() = std::move(sink); }

void assertFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, expression);
    std::abort();
}

}  // namespace engine
