// The escape rooms explored as a player could: every state reachable from a chapter's first view
// by arrows, taps, item selections, item stories, puzzle input and restores of the room's saves,
// found breadth first with the game's own event and puzzle rules. Reports a room whose clear
// cannot be reached, soft-locks (a reachable state from which it no longer can), AUTO events that
// bounce between views for ever, puzzles that never open, saves whose restore leaves the room
// unclearable, hot spots and story branches nobody reaches and items gained but never used; and
// gives the shortest way out for --explain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/escape/ViewData.h"
#include "game/story/SceneData.h"
#include "tools/checker/KeyIndex.h"
#include "tools/checker/Report.h"

namespace checker {

class EscapeExplorer {
public:
    static constexpr std::size_t DEFAULT_STATE_CAP = 200000;

    // A decision the player makes inside a story the action started.
    struct Choice {
        enum Kind { SELECT, EXCHANGE, CANCEL, TUTORIAL };
        Kind kind = SELECT;
        int number = 0;    // SELECT: the choice, from 1; EXCHANGE: the item chosen in the list
        std::string text;  // SELECT: the choice's text; EXCHANGE, CANCEL: the screen's layout
    };

    // One thing the player does, as the shortest paths and the input scripts name it.
    struct Action {
        enum Kind {
            ARROW_LEFT,
            ARROW_RIGHT,
            ARROW_BACK,
            TAP,
            CLOSE,
            SELECT,
            ITEM_STORY,
            SOLVE,     // a dial, the piano or the button lock given its answer (`name`: the function)
            RING_ON,   // a dart ring turned to its mark (`name`: its counter)
            RING_OFF,  // ... and off it again
            BRICK,     // a brick slot tapped (`item`: the slot)
            CAMERA,    // the close-up's camera button
            TURN_LEFT,   // the turning picture turned one step (`name`: its picture)
            TURN_RIGHT,
        };
        Kind kind = TAP;
        int view = 0;      // the view the player is in
        std::string name;  // TAP: the event's name
        int item = 0;      // SELECT, ITEM_STORY, BRICK
        std::string detail;            // the close-up open when it was done, "" for none
        std::vector<Choice> choices;   // decisions in the story it started, in order
        bool restored = false;         // then quit at the story's save and continued from it
        bool closesItemView = false;   // then closed the item view the story left open
        // For the input scripts: the counters before it, the view and close-up after it.
        std::map<std::string, int> before;
        int selectedBefore = 0;
        std::uint8_t lockButtonsBefore = 0;  // SOLVE of the button lock: its buttons before it
        int afterView = 0;
        std::string afterDetail;

        std::string describe() const;
    };
    using Path = std::vector<Action>;

    // A way the room is cleared, with what the player holds as it clears.
    struct ClearWay {
        std::map<int, std::vector<int>> inventories;  // group → item numbers in the order gained
        Path path;  // the shortest way found to the clear with these inventories
    };

    struct ChapterResult {
        int chapterNo = 0;
        std::size_t states = 0;
        bool capped = false;
        bool clearable = false;
        Path solution;  // the shortest without restores, when clearable
        std::vector<ClearWay> clears;  // one for each set of inventories the room clears with, shortest first
    };

    EscapeExplorer(Report& report, std::size_t stateCap) : _report(report), _cap(stateCap) {}

    // The chapters' hint stories (data/hints.json) by chapter; none when it is missing or broken.
    using HintStories = std::map<int, engine::RefPtr<OrvaneNovel::SceneData>>;
    static HintStories readHints();

    // Explores one chapter from its first view; the game tables (settings, items, dials) are
    // loaded. `hint` is the chapter's hint story (data/hints.json), null when it has none.
    ChapterResult explore(int chapterNo, int firstView, const OrvaneNovel::SceneData* hint = nullptr);

    // The puzzle faults reported with a path, by the keys puzzleFaultKey gives: the content
    // checker leaves them out of its own findings.
    const std::set<std::string>& getReportedFaults() const { return _reportedFaults; }
    // The button lock's buttons to press, in order, from those on to its answer.
    static std::vector<int> lockPresses(std::uint8_t buttons);
    static std::string dialFaultKey(const std::string& dial) { return "dial " + dial; }
    static std::string eventFaultKey(const std::string& file, const std::string& where) { return file + "|" + where; }

private:
    // The switches, counters, items and memo of a state, normalised (switches off and counters at
    // 0 dropped); shared by the states that have them alike, as most actions change none of them.
    struct Tables {
        std::vector<int> switches;                                  // those on, ascending
        std::vector<std::pair<std::string, int>> counters;          // those not at 0, by name
        std::vector<std::pair<int, std::vector<int>>> inventories;  // by group: item numbers in the order gained
        std::vector<int> memo;                                      // memo pages in the order gained
        mutable int keyNumber = -1;  // what the room reads of them, numbered when first asked for
    };
    // Everything the rules read and change.
    struct State {
        int view = 0;
        std::string detail;        // the open close-up's event, "" for none
        bool spent = false;        // its lock has opened and stays shut off until it is built again
        int cameraMemo = 0;        // its camera button: the memo page it gives and the switch it sets,
        int cameraSwitch = 0;      //   or the event it executes
        std::string cameraEvent;
        std::shared_ptr<const Tables> tables;  // made only by capture; null: all empty
        int selected = 0;
        std::uint8_t lockButtons = 0;  // the button lock's buttons that are on, one bit each: the
                                       //   scene keeps them while it lives, a restore starts afresh
        // The overlay picture over the open close-up or the room (image_set_view), and the steps
        // its rotation control has turned it from where it was placed; it goes with the overlay.
        const OrvaneNovel::EventData* picture = nullptr;
        int pictureSteps = 0;
    };
    // How the room reads a counter: not at all (the countdown, an exchange's record), as a
    // number, as a dart ring (only its remainder by the ring's step tells where it can turn),
    // as the brick's slot (empty, the clearing slot, or any other).
    enum class CounterUse { UNREAD, NUMBER, RING, BRICK };
    struct Edge {
        int to = 0;
        bool restore = false;
    };
    struct Node {
        State state;
        int parent = -1;
        Action action;
        std::vector<Edge> next;
        bool clears = false;      // an action from here leaves the room cleared
        bool viaRestore = false;  // the shortest way here restores a save
    };
    // Where a story list is, for reports.
    struct ListPlace {
        std::string file;
        std::string where;
    };
    struct Outcome {
        Outcome(State at, bool cleared = false, std::vector<Choice> made = {})
            : state(std::move(at)), clear(cleared), choices(std::move(made)) {}
        State state;
        bool clear = false;
        std::vector<Choice> choices;
        const ListPlace* save = nullptr;  // set: the state a restore of the save there gives
        std::string saveWhere;       // the save's place in that file: its story command or camera
        bool savedByCamera = false;  // a photograph's save, not a story's
        bool closesItemView = false;
    };
    using Outcomes = std::vector<Outcome>;
    static Outcomes only(State&& state);  // one outcome, the state moved into it
    // A close-up puzzle met in the room.
    struct Puzzle {
        int node = -1;  // the first state with it open
        bool solved = false;
        std::string fault;  // why it never opens, when known
        std::string faultKey;
        std::string file, where;  // where it is reported, when not at its close-up
    };
    // A story list that ran: which of its tests went which way.
    struct ListUse {
        ListPlace place;
        std::vector<std::uint8_t> ways;  // per event: 1 stepped on, 2 jumped
    };
    // What runStory does with an event, by its command (a label and a message step on).
    enum class Step : std::uint8_t {
        LABEL, TALK, END, GOTO, STATE, TEST, SETTING, MEMO, DETAIL_MEMO, DETAIL_OPEN, FRAME, REBUILD, SAVE, EXCHANGE,
        TUTORIAL, ITEM_OPEN, PICTURE, SELECT, OTHER_TEST, OTHER
    };
    struct ListInfo {
        std::map<std::string, std::size_t> labels;  // label → event
        std::vector<Step> steps;                    // by event
        // Nothing in it runs the room's events, saves or opens a screen over the room: once it has
        // shown a message, the rest of its walk changes nothing the hint check reads.
        bool quiet = true;
        // Its walk reads nothing but the switches and counters (tests, messages, jumps, choices).
        bool readsTablesOnly = true;
    };
    struct SaveUse {
        int node = -1;  // the state its restore gives, first found
        int from = -1;  // the state whose action saved it
        Action action;
        bool camera = false;  // a photograph's
    };

    // What the room reads, from every list and condition of the views it can lead to: states
    // that differ only in what nothing reads are one state.
    void scanRoom(int firstView, const OrvaneNovel::SceneData* hint);
    void scanList(const OrvaneNovel::SceneData* scene, std::vector<int>& views);
    static Step stepOf(const OrvaneNovel::EventData& event);
    const ListInfo& listInfo(const OrvaneNovel::SceneData& scene);
    std::string keyOf(const State& state) const;
    void keyInto(const State& state, std::string& out) const;
    void tablesKeyInto(const Tables& tables, std::string& out) const;
    static const Tables& tablesOf(const State& state);
    void load(const State& state) const;
    static Action actionIn(const State& state, Action::Kind kind, const std::string& name, int item);
    // Opens a close-up in the state ("" closes it): its lock and camera start afresh.
    static void openCloseUp(State& state, const std::string& detail);
    State capture(const State& base) const;
    bool gameHolds(const Tables& tables) const;  // the game's tables are these
    static std::map<std::string, int> countersOf(const State& state);
    const OrvaneEscape::ViewData* view(int no);
    std::string viewFile(int no) const;
    const ListPlace& placeOfEvent(int viewNo, const OrvaneEscape::EventData& event);
    const ListPlace& placeOfName(int viewNo, const OrvaneEscape::EventData& event);

    // The player's actions from a state, each with what it may lead to.
    std::vector<std::pair<Action, Outcomes>> actionsFrom(const State& state);
    void puzzleActions(const State& state, const OrvaneEscape::EventData& detail,
                       std::vector<std::pair<Action, Outcomes>>& actions);
    void turnActions(const State& state, std::vector<std::pair<Action, Outcomes>>& actions);
    void placePicture(State& state, const OrvaneNovel::EventData& event, const ListPlace& place, std::size_t pc);
    Outcomes execEvent(const State& state, const OrvaneEscape::EventData& event, int depth = 0);
    Outcomes execNamed(const State& state, const std::string& name, int depth);
    Outcomes turnGears(const State& state, const OrvaneEscape::EventData& event, const std::string& part,
                       const State& after);
    Outcomes arrive(const State& state, int viewNo, int depth);
    Outcomes runReserved(const State& state, int depth);
    // Quitting at a save and continuing: the room again in the saved view, every overlay closed.
    Outcomes restoreOf(State saved, int depth);
    // `spoke`, when given, is set once a path of the list shows a message.
    Outcomes runStory(const State& state, const OrvaneNovel::SceneData* scene, const ListPlace& place,
                      int depth = 0, bool* spoke = nullptr, bool itemView = false);
    void checkHint(const OrvaneNovel::SceneData& hint, const std::vector<bool>& alive);
    void noteItems(const State& state);
    bool reportPuzzles();  // true when one was reported
    void reportBranches();
    void reportUnused(const ChapterResult& result);
    // A clear found from `node` (-1: on entering the room) by `action`, kept when no shorter way
    // cleared with the same inventories.
    void noteClear(int node, const Action& action, const Outcome& outcome);
    std::vector<ClearWay> clearWays() const;
    Path pathTo(int node) const;
    std::string pathText(const Path& path) const;
    Path shortestSolution();
    Action actionBetween(int from, int to);

    Report& _report;
    std::size_t _cap;
    int _chapterNo = 0;
    int _current = -1;  // the node whose actions are being found
    std::map<int, engine::RefPtr<OrvaneEscape::ViewData>> _views;  // null for a missing view
    std::vector<Node> _nodes;
    KeyIndex _index;  // key → node
    // What the room reads of the tables (their own key) → its number in the states' keys.
    mutable KeyIndex _tableKeys;
    mutable int _tableKeyCount = 0;
    mutable int _emptyKeyNumber = -1;  // the number of no tables at all
    mutable std::string _tablesKey;
    std::string _key;          // the key being looked up
    // The tables the game holds, as last loaded or captured: every change a rule makes is captured
    // before the next load.
    mutable std::shared_ptr<const Tables> _held;
    mutable bool _holds = false;
    std::map<std::pair<int, std::string>, bool> _tapped;  // (view, event) → executed at least once
    // _tapped, _puzzles and _places by the event itself (an event lies in one view), found
    // without comparing names.
    std::unordered_set<const OrvaneEscape::EventData*> _tappedEvents;
    std::unordered_map<const OrvaneEscape::EventData*, Puzzle*> _puzzleOf;
    std::unordered_map<const OrvaneEscape::EventData*, const ListPlace*> _placeOf;
    std::map<int, bool> _gained;                          // items ever held
    std::map<std::pair<int, std::string>, Puzzle> _puzzles;  // (view, close-up) → what became of it
    std::map<const OrvaneNovel::SceneData*, ListUse> _lists;
    std::map<const OrvaneNovel::SceneData*, ListInfo> _listInfo;
    std::map<std::pair<int, std::string>, ListPlace> _places;
    std::map<std::string, SaveUse> _saves;  // by the save command's place
    std::set<std::string> _reportedFaults;
    std::set<int> _readSwitches;
    std::vector<int> _readSwitchList;  // the same, ascending, for the keys
    std::map<std::string, CounterUse> _counters;
    std::set<int> _selectable;  // items whose selection something reads
    std::map<std::map<int, std::vector<int>>, std::pair<int, Action>> _clears;  // inventories → node, action
    bool _bounceReported = false;
};

}  // namespace checker
