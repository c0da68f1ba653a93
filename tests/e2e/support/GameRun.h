// Runs the desktop game headless with a script in a fresh data directory and collects what it
// left: exit code, standard error, state dumps and files.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace lqtest {

class GameRun {
public:
    GameRun();   // a fresh data directory
    ~GameRun();  // removes it
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs `lanternquill --headless --data-dir DIR --input SCRIPT [extra...]`; returns the exit code.
    int run(const std::string& script, const std::vector<std::string>& extraArgs = {});

    const std::string& getDataDir() const { return _dataDir; }
    const std::string& getStderr() const { return _stderr; }
    std::string path(const std::string& name) const { return _dataDir + "/" + name; }
    // Parses the JSON file NAME of the data directory (a state dump); false when it does not parse.
    bool readJson(const std::string& name, rapidjson::Document& out) const;

private:
    std::string _dataDir;
    std::string _stderr;
};

}  // namespace lqtest
