// Each player action of a solution as the taps that make it: arrows, hot spots and close-ups by
// their names, inventory rows by item number, the puzzles' keys, wheels, buttons and slots, and
// the stories read to their end by tapping until the room's arrows come back.
#include "tools/checker/SolutionScript.h"

#include <iterator>
#include <sstream>

#include "engine/base/Ref.h"
#include "game/core/Converter.h"
#include "game/escape/DialData.h"
#include "game/escape/DialManager.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/PuzzleRules.h"
#include "game/escape/ViewData.h"

namespace checker {

namespace {

using Action = EscapeExplorer::Action;
using Choice = EscapeExplorer::Choice;

const char* const MOVE_PANEL = "PanelMain/PanelMove/";
const char* const READ_ON = " 320,600 40";  // where a story is tapped on, and for how long at most

// Turns actions into script lines, appended to the caller's stream in the order they are to be
// played. Each action writes its own taps, then the choices of the story it started, then the wait
// for the room's arrows, so that the next action begins with the room taking taps.
class Writer {
public:
    explicit Writer(std::ostringstream& out) : _out(out) {}

    const OrvaneEscape::ViewData* view(int no) {
        auto found = _views.find(no);
        if (found == _views.end()) {
            // Whatever create gives is kept, null included, so a view is made once for a whole
            // script. The pointer returned stays good while the writer lives; callers test it for
            // null.
            found = _views.emplace(no, engine::RefPtr<OrvaneEscape::ViewData>(OrvaneEscape::ViewData::create(no))).first;
        }
        return found->second.get();
    }

    // The arrow the room shows once it takes taps again: the close arrow over a close-up, else
    // one of the view's own.
    std::string arrowOf(int viewNo, const std::string& detail) {
        // A close-up settles the arrow without the view being looked at. The order below matters
        // only in that the arrow named must be one the view has; an empty result means there is
        // none to wait for.
        if (!detail.empty()) return "ButtonBack";
        const OrvaneEscape::ViewData* data = view(viewNo);
        if (!data) return "";
        if (data->getMoveRightViewNo() > 0) return "ButtonRight";
        if (data->getMoveLeftViewNo() > 0) return "ButtonLeft";
        if (EscapeRules::backTarget(*data) > 0) return "ButtonBack";
        return "";
    }

    void readOn(int viewNo, const std::string& detail) {
        const std::string arrow = arrowOf(viewNo, detail);
        if (arrow.empty()) {
            // With no arrow to show that the story is over, a fixed pause stands in for the wait.
            line("wait 2");
            return;
        }
        line(std::string("tap-until ") + MOVE_PANEL + arrow + READ_ON);
    }

    void line(const std::string& text) { _out << text << "\n"; }

    void taps(const std::string& node, int count) {
        for (int i = 0; i < count; ++i) line("tap " + node);
    }

    void puzzle(const Action& action) {
        const OrvaneEscape::ViewData* data = view(action.view);
        const OrvaneEscape::EventData* detail = data ? data->getEventData(action.detail) : nullptr;
        // A missing view or close-up leaves the arguments empty, which the size tests below rely
        // on before reading args[3] and args[5].
        const std::vector<std::string> args =
            detail ? EscapeRules::splitArgs(detail->getFunctionArgs()) : std::vector<std::string>();
        switch (action.kind) {
            case Action::SOLVE:
                // Any name containing "dial" is taken as a dial before the two fixed names are
                // compared.
                if (action.name.find("dial") != std::string::npos) {
                    dial(action.name);
                } else if (action.name == "stage3_piano") {
                    for (int key : EscapeSettings::MYSTERY3_ANSWER) line("tap piano_" + std::to_string(key));
                } else if (action.name == "stage7_lock") {
                    // The presses depend on which buttons were already on, hence the state kept
                    // from before the action. The unlock tap follows even when there is nothing to
                    // press.
                    for (int button : EscapeExplorer::lockPresses(action.lockButtonsBefore)) {
                        line("tap menu_" + std::to_string(button));
                    }
                    line("tap lock_unlock");
                }
                break;
            case Action::RING_ON:
            case Action::RING_OFF: {
                // args[3] is the angle of the mark and args[5] the name of the ring's counter. A
                // counter absent from `before` stands at 0, since counters at 0 are dropped from a
                // state.
                const int target = args.size() >= 6 ? Converter::toInt(args[3]) : 0;
                const auto now = args.size() >= 6 ? action.before.find(args[5]) : action.before.end();
                const int from = now == action.before.end() ? 0 : now->second;
                const int step = static_cast<int>(PuzzleRules::DART_RING_STEP);
                const int places = 360 / step;
                // Turning a ring off its mark takes a single step to the right; only RING_ON has
                // to search for its count.
                int turns = 1;
                if (action.kind == Action::RING_ON) {
                    turns = places;  // a ring already on its mark goes round once
                    // Tries the steps to the right in rising order, so the first match is the
                    // fewest right turns. When none from 1 to places - 1 reaches the mark, the
                    // full round set above stands.
                    for (int k = 1; k < places; ++k) {
                        if (PuzzleRules::normalisedAngle(static_cast<float>(from + k * step)) == target) {
                            turns = k;
                            break;
                        }
                    }
                }
                // Goes the shorter way round. With 12 places, 9 turns right become 3 left, while 6
                // stay right; a full round of 12 also stays right, as places - turns would leave
                // no taps at all.
                const bool left = turns > places / 2 && turns < places;
                for (int i = 0; i < (left ? places - turns : turns); ++i) {
                    line(left ? "tap rotate_left" : "tap rotate_right");
                    line("wait 0.3");
                }
                break;
            }
            case Action::BRICK:
                line("tap button_block_" + std::to_string(action.item));
                break;
            case Action::TURN_LEFT:
            case Action::TURN_RIGHT:
                line(action.kind == Action::TURN_LEFT ? "tap rotate_left" : "tap rotate_right");
                line("wait 0.3");
                break;
            default:
                break;
        }
    }

    // Writes the taps that enter a dial's answer: one key per character on a keypad, or steps on
    // each wheel for the other types. An unknown dial writes nothing.
    void dial(const std::string& name) {
        const OrvaneEscape::DialData* data = DialManager::getInstance()->getDialObject(name);
        if (!data) return;
        const std::string& answer = data->getAnswer();
        if (data->getType() == OrvaneEscape::DialData::DIAL_KEYPAD) {
            for (char c : answer) line("tap dial_num_" + std::string(1, c));
            return;
        }
        // Each wheel stepped round from its default to its answer; a lock whose default is its
        // answer opens once the first wheel has gone all the way round.
        const std::string& start = data->getDefaultChar();
        // Counts the characters on a wheel: indexes from 0 that lead to a key and back to
        // themselves. The first that does not ends the count, and 256 bounds it.
        int cycle = 0;
        while (cycle < 256 && data->getCharIndex(data->getCharKey(cycle)) == cycle) ++cycle;
        bool turned = false;
        for (std::size_t i = 0; i < answer.size() && i < start.size(); ++i) {
            const int from = data->getCharIndex(std::string(1, start[i]));
            const int to = data->getCharIndex(std::string(1, answer[i]));
            // A character with no index on the wheel is passed over, and its wheel is left as it
            // stands. The test for 0 also guards the remainder below against division by zero.
            if (from < 0 || to < 0 || cycle == 0) continue;
            // A remainder in C++ keeps the sign of a negative number, so cycle is added before the
            // second one. From 7 to 2 on a wheel of 10: -5, then 5, so 5 steps forward.
            const int steps = ((to - from) % cycle + cycle) % cycle;
            taps("dial_num_" + std::to_string(i), steps);
            turned = turned || steps > 0;
        }
        // This also runs when every character was passed over; with cycle at 0 it writes no tap.
        if (!turned) taps("dial_num_0", cycle);
    }

    // Answers the story's decisions in the order they were made. Each one first reads on until its
    // button or screen is there, because messages may come before it, and only then taps.
    void choices(const Action& action) {
        for (const Choice& choice : action.choices) {
            switch (choice.kind) {
                case Choice::SELECT:
                    line("tap-until MenuSelect" + std::to_string(choice.number) + READ_ON);
                    line("tap MenuSelect" + std::to_string(choice.number));
                    line("wait 1");
                    break;
                case Choice::EXCHANGE:
                    // The cancel button serves as the sign that the list is open, though the
                    // item's row and the exchange button are what gets tapped.
                    line("tap-until " + choice.text + "/ButtonCancel" + READ_ON);
                    line("wait 0.5");
                    line("tap " + choice.text + "/ListViewItem/" + std::to_string(choice.number));
                    line("wait 0.2");
                    line("tap " + choice.text + "/ButtonExchange");
                    line("wait 2");
                    break;
                case Choice::CANCEL:
                    line("tap-until " + choice.text + "/ButtonCancel" + READ_ON);
                    line("wait 0.5");
                    line("tap " + choice.text + "/ButtonCancel");
                    line("wait 0.5");
                    break;
                case Choice::TUTORIAL:
                    // The break leaves only the switch, so the decisions after this one are still
                    // written.
                    if (choice.number < 1 || choice.number > 4) break;  // no page of its own
                    line(std::string("tap-until GameTutorialLayer") + READ_ON);
                    line("wait 1");
                    line("tap GameTutorialLayer/PanelDialog/ButtonClose");
                    line("wait 1");
                    break;
            }
        }
        // The item view is left open once the story ends, so its arrow is awaited and tapped here,
        // before the room's own arrow can be.
        if (action.closesItemView) {
            line(std::string("tap-until ") + MOVE_PANEL + "ButtonBack" + READ_ON);
            line("tap ButtonBack");
            line("wait 0.5");
        }
    }

    // Writes one action whole, headed by its description as a script comment. `last` marks the
    // action that clears the room.
    void action(const Action& action, bool last) {
        line("# " + action.describe());
        switch (action.kind) {
            case Action::ARROW_LEFT: line("tap ButtonLeft"); break;
            case Action::ARROW_RIGHT: line("tap ButtonRight"); break;
            case Action::ARROW_BACK:
            case Action::CLOSE: line("tap ButtonBack"); break;
            case Action::TAP: line("tap " + action.name); break;
            case Action::SELECT: line("tap " + std::to_string(action.item)); break;
            case Action::ITEM_STORY: {
                const std::string row = std::to_string(action.item);
                // An item not yet selected needs one tap more on its row. With item 5 wanted and 3
                // selected, row 5 is tapped twice, then item_5; with 5 already selected, once.
                if (action.selectedBefore != action.item) {
                    line("tap " + row);
                    line("wait 0.3");
                }
                line("tap " + row);
                line("wait 0.5");
                line("tap item_" + row);
                break;
            }
            case Action::CAMERA:
                line("tap camera_button");
                line("wait 2.5");
                break;
            default: puzzle(action); break;
        }
        choices(action);
        if (last) return;  // the clear leaves the room: what follows is the next scene's
        line("wait 0.6");
        // The view and close-up after the action decide the arrow, as the action may have moved
        // the player or closed what was open.
        readOn(action.afterView, action.afterDetail);
    }

private:
    std::ostringstream& _out;
    std::map<int, engine::RefPtr<OrvaneEscape::ViewData>> _views;
};

}  // namespace

// Writes the header, reads the opening on until the first view's arrow shows, then writes each
// action in turn. The writer has no lines for a restore, so it needs a path without any, which is
// what `solution` holds. An empty solution gives the header and the first wait alone.
std::string solutionScript(const EscapeExplorer::ChapterResult& result, int firstView) {
    std::ostringstream out;
    out << "# chapter " << result.chapterNo << ": the escape's shortest way to its clear, written by "
        << "lanternquill-check --explain " << result.chapterNo << " --as-input\n"
        << "# played from the moment the room first takes a tap (after the chapter's opening)\n";
    // One writer serves the whole path, so views met again are not created again.
    Writer writer(out);
    writer.readOn(firstView, "");
    for (std::size_t i = 0; i < result.solution.size(); ++i) {
        writer.action(result.solution[i], i + 1 == result.solution.size());
    }
    return out.str();
}

}  // namespace checker
