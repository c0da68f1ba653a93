// The engine's log, content warnings, and programmer asserts.
#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style line to standard error (and to the log sink when one is set).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A problem with content (a missing file, a member of the wrong type, a command nobody handles).
// The player never sees these; the desktop prints them with --warnings and tests can collect them.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);      // replaces stderr for log() lines; empty restores it
void setWarningSink(LogSink sink);  // where warnings go; empty drops them (the default)

// Called by LQ_ASSERT: in debug builds prints and aborts, in release builds does nothing.
void assertFailed(const char* expression, const char* file, int line);

}  // namespace engine

#ifdef NDEBUG
#define LQ_ASSERT(cond) ((void)0)
#else
#define LQ_ASSERT(cond) ((cond) ? (void)0 : ::engine::assertFailed(#cond, __FILE__, __LINE__))
#endif
