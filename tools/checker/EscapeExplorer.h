// The escape rooms explored as a player could: every state reachable from a chapter's first view
// by arrows, taps, item selections and item stories, found breadth first with the game's own
// event rules. Reports a room whose clear cannot be reached, soft-locks (a reachable state from
// which it no longer can), AUTO events that bounce between views for ever, hot spots nobody
// reaches and items gained but never used; and gives the shortest way out for --explain.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/escape/ViewData.h"
#include "game/story/SceneData.h"
#include "tools/checker/Report.h"

namespace checker {

class EscapeExplorer {
public:
    static constexpr std::size_t DEFAULT_STATE_CAP = 200000;

    // One thing the player does, as the shortest paths and the input scripts name it.
    struct Action {
        enum Kind { ARROW_LEFT, ARROW_RIGHT, ARROW_BACK, TAP, CLOSE, SELECT, ITEM_STORY };
        Kind kind = TAP;
        int view = 0;      // the view the player is in
        std::string name;  // TAP: the event's name
        int item = 0;      // SELECT (0 deselects), ITEM_STORY

        std::string describe() const;
    };
    using Path = std::vector<Action>;

    struct ChapterResult {
        int chapterNo = 0;
        std::size_t states = 0;
        bool capped = false;
        bool clearable = false;
        Path solution;  // the shortest, when clearable
    };

    EscapeExplorer(Report& report, std::size_t stateCap) : _report(report), _cap(stateCap) {}

    // Explores one chapter from its first view; the game tables (settings, items) are loaded.
    // `hint` is the chapter's hint story (data/hints.json), null when it has none.
    ChapterResult explore(int chapterNo, int firstView, const OrvaneNovel::SceneData* hint = nullptr);

private:
    // Everything the rules read and change, normalised (switches off and counters at 0 dropped).
    struct State {
        int view = 0;
        std::string detail;  // the open close-up's event, "" for none
        std::map<int, bool> switches;
        std::map<std::string, int> counters;
        std::map<int, std::vector<int>> inventories;  // group → item numbers in the order gained
        int selected = 0;

        std::string key() const;
    };
    struct Node {
        State state;
        int parent = -1;
        Action action;
        std::vector<int> next;
        bool clears = false;  // an action from here leaves the room cleared
    };
    struct Outcome {
        State state;
        bool clear = false;
    };

    void load(const State& state) const;
    State capture(int view, const std::string& detail) const;
    const OrvaneEscape::ViewData* view(int no);
    std::string viewFile(int no) const;

    // The player's actions from a state, each with what it may lead to.
    std::vector<std::pair<Action, std::vector<Outcome>>> actionsFrom(const State& state);
    std::vector<Outcome> execEvent(const State& state, const OrvaneEscape::EventData& event);
    std::vector<Outcome> arrive(const State& state, int viewNo, int depth);
    // `spoke`, when given, is set once a path of the list shows a message.
    std::vector<Outcome> runStory(const State& state, const OrvaneNovel::SceneData* scene, bool* spoke = nullptr);
    void checkHint(const OrvaneNovel::SceneData& hint, const std::vector<bool>& alive);
    void noteItems(const State& state);
    void reportUnused(const ChapterResult& result);
    Path pathTo(int node) const;
    std::string pathText(const Path& path) const;

    Report& _report;
    std::size_t _cap;
    int _chapterNo = 0;
    std::map<int, engine::RefPtr<OrvaneEscape::ViewData>> _views;  // null for a missing view
    std::vector<Node> _nodes;
    std::unordered_map<std::string, int> _index;
    std::map<std::pair<int, std::string>, bool> _tapped;  // (view, event) → executed at least once
    std::map<int, bool> _gained;                          // items ever held
    bool _bounceReported = false;
};

}  // namespace checker
