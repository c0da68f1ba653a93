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
    // Runs `lanternquill ARGS...` with no option added, from the data directory, in the
    // environment less the variables named in `unset`, with TMPDIR inside the data directory.
    int runBare(const std::vector<std::string>& args, const std::vector<std::string>& unset = {});
    // Runs another program of ours (the content checker) with ARGS; returns the exit code, its
    // standard output in getStdout().
    int runTool(const std::string& program, const std::vector<std::string>& args);

    const std::string& getDataDir() const { return _dataDir; }
    const std::string& getStderr() const { return _stderr; }
    const std::string& getStdout() const { return _stdout; }
    // The peak resident memory of the last run, as the system counted it for the process (KiB).
    long getPeakRssKb() const { return _peakRssKb; }
    std::string path(const std::string& name) const { return _dataDir + "/" + name; }
    // Parses the JSON file NAME of the data directory (a state dump); false when it does not parse.
    bool readJson(const std::string& name, rapidjson::Document& out) const;

private:
    std::string _dataDir;
    std::string _stderr;
    std::string _stdout;
    long _peakRssKb = 0;
    int spawn(std::vector<std::string> args, const std::vector<std::string>& env);
};

// In the node tree of `dump --nodes`: depth-first, the first node whose path is `tail` or ends
// with "/" + `tail`; null when there is none.
const rapidjson::Value* findNode(const rapidjson::Value& nodes, const std::string& tail);

// Pieces of scripted input the runs share.
namespace script {
// From the title's start prompt through its continue button, which starts a new game on a
// first start and continues the story once one was played.
inline const char* const TITLE_CONTINUE =
    "until PanelBg/SpriteStart 10\nwait 0.5\ntap-at 320 700\nwait 1.2\ntap PanelContinue/ButtonContinue\n";
// The same, on into the story scene.
inline const std::string INTO_STORY = std::string(TITLE_CONTINUE) + "until NovelScene 20\n";
// The choice menu's row N.
inline std::string menu(int n) { return "PanelMain/PanelCenter/MenuSelect" + std::to_string(n); }
// Reads on with taps in the middle of the screen until the menu offers choice N, then takes it.
inline std::string choose(int n) { return "tap-until " + menu(n) + " 320,400 300\ntap " + menu(n) + "\nwait 1\n"; }
// A first start through chapter 1's story and its choices until the escape scene runs.
inline const std::string CHAPTER_ONE_INTO_ESCAPE = INTO_STORY + "tap-until PanelMain/PanelMessage 320,400 60\n" +
                                                   choose(3) + choose(1) + choose(1) + choose(2) + choose(1) +
                                                   choose(3) + "tap-until GameScene 320,400 600\n";
// The same, on until the escape's first tutorial is closed: the room takes its first tap next.
inline const std::string CHAPTER_ONE_TO_ESCAPE = CHAPTER_ONE_INTO_ESCAPE +
                                                 "until GameTutorialLayer 20\n"
                                                 "wait 1\n"
                                                 "tap GameTutorialLayer/PanelDialog/ButtonClose\n";
// Chapter select into chapter 2 (once chapter 1 was played), through its story to the escape's
// title card.
inline const char* const CHAPTER_TWO_TO_ESCAPE =
    "until PanelBg/SpriteStart 10\nwait 0.5\ntap-at 320 700\nwait 1.2\ntap PanelContinue/ButtonChapter\nwait 0.3\n"
    "tap ChapterSelectLayer/PanelChapter/ButtonChapter2\ntap DialogLayer/PanelDialog/ButtonOK\nuntil NovelScene 20\n"
    "tap-until GameScene 320,400 300\nuntil AvantTitleLayer 10\n";
// Frames of a tenth of a second: the story's waits pass in fewer frames.
inline const std::vector<std::string> FAST = {"--dt", "0.1"};
}  // namespace script

}  // namespace lqtest
