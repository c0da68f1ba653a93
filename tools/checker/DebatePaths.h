// The debates of the story scenes walked along every way the story can go: taps, both sides of
// every test, every choice, and the jumps that a drop of evidence makes. Reports a debate whose
// right statement is not registered on every way through it, a right item the player cannot hold
// by the time the debate starts, and a wrong answer whose story runs on past the debate as if it
// had been won. How each command moves the story on is the command table's (Flow).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/story/SceneData.h"
#include "tools/checker/Report.h"

namespace checker {

class DebatePaths {
public:
    explicit DebatePaths(Report& report) : _report(report) {}

    // Checks the debates of the story scenes with these numbers (the escape views' numbers give
    // the items an escape can hand over); the game tables (chapters, items) are loaded and the
    // files were checked already.
    void check(const std::set<int>& sceneNumbers, const std::set<int>& viewNumbers);

private:
    // One story scene, its events and labels.
    struct Scene {
        int no = 0;
        std::string file;
        engine::RefPtr<OrvaneNovel::SceneData> data;
        std::vector<const OrvaneNovel::EventData*> events;
        std::map<std::string, int> labels;  // name → event; the later of two wins, as in the game
    };
    // Where a walk can go from an event: event indexes (events.size() is the end of the list).
    // `debateJumps` adds the jumps a drop of evidence makes (right and wrong answers).
    std::vector<int> next(const Scene& scene, int at, bool debateJumps) const;
    int labelEvent(const Scene& scene, const std::string& label) const;  // -1 when missing
    // The shortest way from `from` to any event `goal` accepts, not entering the events `stop`
    // accepts (unless they are goals); empty when there is none.
    template <class Goal, class Stop>
    std::vector<int> shortestWay(const Scene& scene, int from, Goal goal, Stop stop) const;
    std::string wayText(const Scene& scene, const std::vector<int>& way) const;
    std::string eventText(const Scene& scene, int at) const;

    // The debate begun at `start` is over at `at`: its right-answer label, its end, another
    // debate, the scene left or its end.
    bool endsDebate(const Scene& scene, int start, int at) const;
    void checkRegistration(const Scene& scene, int start);
    void checkWrongAnswers(const Scene& scene, int start);
    void checkHeldItem(const Scene& scene, int start);

    // Items the player may hold at each event of each scene, over every way through the chapters.
    void findHeldItems();
    // The scene and held items a leaving event ("end", "goto_scene") leads to; false for the title.
    bool leadsTo(const OrvaneNovel::EventData& event, int& sceneNo, bool& throughEscape) const;
    std::set<int> escapeItems();  // every item an escape room's story can hand over

    Report& _report;
    std::map<int, Scene> _scenes;
    std::map<int, std::vector<std::set<int>>> _held;  // scene → event → items perhaps held; absent: unknown
    std::map<int, int> _chapterOf;                    // scene → the first chapter that plays it
    std::set<int> _views;
};

}  // namespace checker
