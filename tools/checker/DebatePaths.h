// The debates of the story scenes walked along every way the story can go: taps, both sides of
// every test, every choice, and the jumps that a drop of evidence makes. Reports a debate whose
// right statement is not registered on every way through it, a right item the player holds on no
// way to the debate (or not on every way), and a wrong answer whose story runs on past the debate
// as if it had been won. How each command moves the story on is the command table's (Flow).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/story/SceneData.h"
#include "tools/checker/EscapeExplorer.h"
#include "tools/checker/Report.h"

namespace checker {

class DebatePaths {
public:
    explicit DebatePaths(Report& report) : _report(report) {}

    // Checks the debates of the story scenes with these numbers; `escapes` are the explored rooms
    // of the chapters (what the player holds as each clears). The game tables (chapters, items)
    // are loaded and the files were checked already.
    void check(const std::set<int>& sceneNumbers, const std::vector<EscapeExplorer::ChapterResult>& escapes);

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
    // `item`, when not 0: the events that give or take it are shown too.
    std::string wayText(const Scene& scene, const std::vector<int>& way, int item = 0) const;
    std::string eventText(const Scene& scene, int at) const;

    // The debate begun at `start` is over at `at`: its right-answer label, its end, another
    // debate, the scene left or its end.
    bool endsDebate(const Scene& scene, int start, int at) const;
    void checkRegistration(const Scene& scene, int start);
    void checkWrongAnswers(const Scene& scene, int start);
    void checkHeldItem(const Scene& scene, int start);

    // Where a walk for one item stands: an event of a scene, the inventory groups that hold the
    // item, and whether a room explored only in part may have handed it over.
    struct Hold {
        int scene = 0;
        int event = 0;
        std::vector<int> groups;  // sorted
        bool perhaps = false;
        bool operator<(const Hold& other) const;
    };
    struct HoldStep {
        Hold at;
        int parent = -1;
        int escapeChapter = 0;                              // the chapter whose room the way came through
        const EscapeExplorer::ClearWay* escape = nullptr;  // ... and how it cleared it (null: explored in part)
    };
    // The scenes the chapters reach from their starts, and those a walk starts at with empty hands:
    // each chapter's first scene, and a second part that no story leads to (the title starts it).
    void findStarts();
    // Every way through the chapters for one item, breadth first: the steps in the order found.
    const std::vector<HoldStep>& walkItem(int item);
    std::string holdWayText(const std::vector<HoldStep>& steps, int last, int item) const;
    // The scene a leaving event ("end", "goto_scene") leads to, and the chapter whose escape the
    // player plays first (0 for none); false for the title.
    bool leadsTo(const OrvaneNovel::EventData& event, int& sceneNo, int& escapeChapter) const;

    Report& _report;
    std::map<int, Scene> _scenes;
    std::vector<int> _starts;
    std::map<int, int> _chapterOf;  // scene → the first chapter that plays it
    std::map<int, const EscapeExplorer::ChapterResult*> _escapes;  // by chapter
    std::map<int, std::vector<HoldStep>> _walks;                   // by item
};

}  // namespace checker
