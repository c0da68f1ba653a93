// A parsed inline command and the reading of its option values.
#include "game/story/ScriptCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/core/Converter.h"

// Options stay text until an effect asks for one; the typed getters then look up the key, convert
// and bound it, counts building on the integer reading and times on the real one.
ScriptCommand* ScriptCommand::create(const std::string& command, const OptionMap& options) {
    ScriptCommand* result = engine::createAutoreleased<ScriptCommand>();
    result->setCommand(command);
    result->setOptions(options);
    return result;
}

std::string ScriptCommand::getOption(const std::string& key, const std::string& fallback) const {
    const auto it = _options.find(key);
    return it == _options.end() ? fallback : it->second;
}

int ScriptCommand::getOptionInt(const std::string& key, int fallback) const {
    const auto it = _options.find(key);
    return it == _options.end() ? fallback : Converter::toInt(it->second);
}

double ScriptCommand::getOptionReal(const std::string& key, double fallback) const {
    const auto it = _options.find(key);
    // The fallback skips the bounds below; only a written value is clamped.
    if (it == _options.end()) return fallback;
    const double value = Converter::toDouble(it->second);
    // NaN compares false with both bounds, so the clamp would let it through.
    if (std::isnan(value)) return 0.0;
    return std::clamp(value, -MAX_OPTION_REAL, MAX_OPTION_REAL);
}

int ScriptCommand::getOptionCount(const std::string& key, int fallback) const {
    // The fallback is clamped too; count=-3 gives 0, count=5000 gives 1000.
    return std::clamp(getOptionInt(key, fallback), 0, MAX_OPTION_COUNT);
}

float ScriptCommand::getOptionTime(const std::string& key, float fallback) const {
    const double seconds = getOptionReal(key, fallback);
    // time=-1 becomes 0 and time=50000 becomes 600.
    return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(MAX_OPTION_TIME)));
}
