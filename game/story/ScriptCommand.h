// One inline command of a story text, such as [w time=0.5]: its name and its key=value options.
#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

class ScriptCommand : public engine::Ref {
public:
    using OptionMap = std::map<std::string, std::string>;  // sorted by key, one value per key

    // Longest time and largest count an effect may ask for: a typo such as time=50000 or
    // count=99999999 must still end.
    static constexpr float MAX_OPTION_TIME = 600.0f;  // seconds
    static constexpr int MAX_OPTION_COUNT = 1000;
    // Distances, angles and factors beyond this are typos, not staging.
    static constexpr double MAX_OPTION_REAL = 1.0e6;

    static ScriptCommand* create(const std::string& command, const OptionMap& options);  // autoreleased

    ~ScriptCommand() override = default;
    virtual const std::string& getCommand() const { return _command; }
    virtual void setCommand(const std::string& command) { _command = command; }
    virtual bool init() { return true; }

    OptionMap getOptions() const { return _options; }
    void setOptions(const OptionMap& options) { _options = options; }

    // --- reading option values; an absent option gives the fallback, nothing ever throws
    bool hasOption(const std::string& key) const { return _options.count(key) != 0; }
    std::string getOption(const std::string& key, const std::string& fallback) const;
    // Leading digits (with blanks and a sign before them), 0 when there are none; clamped to int.
    int getOptionInt(const std::string& key, int fallback) const;
    // The leading real number, 0 when unreadable (NaN included); within ±MAX_OPTION_REAL.
    double getOptionReal(const std::string& key, double fallback) const;
    // A repetition count, 0 to MAX_OPTION_COUNT.
    int getOptionCount(const std::string& key, int fallback) const;
    // A duration in seconds, 0 to MAX_OPTION_TIME.
    float getOptionTime(const std::string& key, float fallback) const;

private:
    std::string _command;  // UTF-8, never trimmed
    OptionMap _options;    // values without their quotes
};
