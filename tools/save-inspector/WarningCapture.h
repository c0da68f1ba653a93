// Collects the engine's content warnings while it lives: the save library tells why a read
// failed only in a warning, and the inspector turns that into its one line.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace saveinspector {

class WarningCapture {
public:
    WarningCapture() {
        engine::setWarningSink([this](const std::string& line) { _lines.push_back(line); });
    }
    ~WarningCapture() { engine::setWarningSink(nullptr); }  // back to dropping them
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    // Hands over the lines gathered so far and starts again.
    std::vector<std::string> take() {
        std::vector<std::string> lines;
        lines.swap(_lines);
        return lines;
    }

private:
    std::vector<std::string> _lines;
};

// line without prefix, or line itself when it does not start so.
inline std::string withoutPrefix(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
}

}  // namespace saveinspector
