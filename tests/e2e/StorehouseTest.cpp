// The demo's chapter 2, the storehouse, played by the player's inputs: chapter 1 played to its
// end unlocks it; chapter select starts it; every puzzle of the escape is solved by taps, drags
// and typing (the score photographed into the memo, the piano slid across, the exchange with
// お菊 cancelled and then made, the brick tried in a wrong slot and then the right one, the memo
// box typed into, the four plates turned, a wrong keypad code and the right one, the button
// lock's pattern) and the door opens to the chapter's end. A second run's Continue finds the
// solved puzzles solved.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "tests/e2e/support/ChapterOneWalk.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// Chapter 1 from a first start to the title after its last scene.
std::string chapterOne() { return lqtest::chapterone::walk() + "tap-until PanelBg/SpriteStart 320,400 120\n"; }

// Chapter select into chapter 2, through its rooms to the door's lock and the chapter's end.
const std::string CHAPTER_TWO = std::string(lqtest::script::CHAPTER_TWO_TO_ESCAPE) +
    "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
    "dump start.json\n"
    "dump --nodes startnodes.json\n"
    "tap PanelExt/ButtonHint\n"
    "wait 0.3\n"
    "tap DialogLayer/PanelDialog/ButtonOK\n"
    "wait 1\n"
    "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
    "tap PanelExt/ButtonHint\n"
    "wait 0.3\n"
    "tap DialogLayer/PanelDialog/ButtonOK\n"
    "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
    "dump hinted.json\n"
    "tap ButtonRight\n"
    "wait 0.5\n"
    "tap score\n"
    "wait 0.6\n"
    "tap score_detail\n"
    "tap-until PanelMain/PanelMove/ButtonBack 320,600 40\n"
    "dump --nodes scorenodes.json\n"
    "tap camera_button\n"
    "wait 2.5\n"
    "dump photographed.json\n"
    "tap PanelExt/ButtonMemo\n"
    "wait 0.5\n"
    "dump memo.json\n"
    "dump --nodes memonodes.json\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "tap piano\n"
    "wait 0.6\n"
    "tap piano_1\n"
    "tap piano_6\n"
    "tap piano_5\n"
    "dump piano3.json\n"
    "drag piano_5 piano_4 0.5\n"
    "tap piano_4\n"
    "dump piano6.json\n"
    "tap piano_8\n"
    "wait 0.5\n"
    "dump pianoclear.json\n"
    "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
    "dump afterpiano.json\n"
    "until PanelHeader/SpriteCountBg/countdown_1 1\n"
    "tap ButtonRight\n"
    "wait 0.5\n"
    "tap ButtonRight\n"
    "wait 0.5\n"
    "tap window\n"
    "tap-until ItemExchangeLayer/ButtonCancel 320,600 40\n"
    "wait 0.5\n"
    "dump exchange.json\n"
    "tap ItemExchangeLayer/ButtonCancel\n"
    "wait 0.5\n"
    "dump cancelled.json\n"
    "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
    "tap window\n"
    "tap-until ItemExchangeLayer/ButtonCancel 320,600 40\n"
    "wait 0.5\n"
    "tap ItemExchangeLayer/ListViewItem/83\n"
    "wait 0.2\n"
    "tap ItemExchangeLayer/ButtonExchange\n"
    "wait 2\n"
    "dump exchanged.json\n"
    "tap-until PanelMain/PanelMove/ButtonBack 320,600 40\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "dump traded.json\n"
    "tap ButtonLeft\n"
    "wait 0.5\n"
    "tap 83\n"
    "wait 0.3\n"
    "tap wall\n"
    "wait 0.6\n"
    "tap button_block_1\n"
    "wait 0.2\n"
    "dump brick1.json\n"
    "tap button_block_1\n"
    "wait 0.2\n"
    "dump brick1back.json\n"
    "tap button_block_6\n"
    "wait 0.5\n"
    "dump brickclear.json\n"
    "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
    "dump afterbricks.json\n"
    "tap ledger\n"
    "wait 0.6\n"
    "tap input_namebox\n"
    "type \"0725 kura\"\n"
    "key return\n"
    "wait 0.2\n"
    "dump ledger.json\n"
    "dump --nodes ledgernodes.json\n"
    "shot ledger.png\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "tap ButtonRight\n"
    "wait 0.5\n"
    "tap plate1\n"
    "wait 0.6\n"
    "tap rotate_right\n"
    "wait 0.3\n"
    "tap rotate_right\n"
    "wait 0.3\n"
    "tap rotate_right\n"
    "wait 0.3\n"
    "dump plate1.json\n"
    "dump --nodes platenodes.json\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "tap plate2\n"
    "wait 0.6\n"
    "tap rotate_left\n"
    "wait 0.3\n"
    "tap rotate_left\n"
    "wait 0.3\n"
    "tap rotate_left\n"
    "wait 0.3\n"
    "tap rotate_left\n"
    "wait 0.3\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "tap plate3\n"
    "wait 0.6\n"
    "tap rotate_right\n"
    "wait 0.3\n"
    "tap rotate_right\n"
    "wait 0.3\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "tap plate4\n"
    "wait 0.6\n"
    "tap rotate_left\n"
    "wait 0.3\n"
    "tap rotate_left\n"
    "wait 0.5\n"
    "dump platesclear.json\n"
    "tap-until PanelMain/PanelMove/ButtonBack 320,600 40\n"
    "tap ButtonBack\n"
    "wait 0.5\n"
    "dump afterplates.json\n"
    "tap ButtonLeft\n"
    "wait 0.5\n"
    "tap keypad_box\n"
    "wait 0.6\n"
    "tap dial_num_1\n"
    "tap dial_num_2\n"
    "tap dial_num_3\n"
    "dump keypad3.json\n"
    "tap dial_num_4\n"
    "wait 0.2\n"
    "dump keypadwrong.json\n"
    "wait 1.2\n"
    "dump keypadreset.json\n"
    "tap dial_num_0\n"
    "tap dial_num_7\n"
    "tap dial_num_2\n"
    "tap dial_num_5\n"
    "wait 0.5\n"
    "dump keypadopen.json\n"
    "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
    "dump afterkeypad.json\n"
    "tap ButtonLeft\n"
    "wait 0.5\n"
    "tap ButtonLeft\n"
    "wait 0.5\n"
    "tap door_lock\n"
    "wait 0.6\n"
    "tap menu_0\n"
    "tap menu_1\n"
    "tap menu_3\n"
    "tap menu_4\n"
    "tap menu_7\n"
    "wait 0.2\n"
    "dump lockset.json\n"
    "tap lock_unlock\n"
    "wait 0.5\n"
    "dump lockclear.json\n"
    "tap-until PanelBg/SpriteStart 320,400 120\n"
    "dump cleared.json\n";

const std::vector<std::string> ARGS = {"--dt", "0.1"};

const rapidjson::Value& escape(const rapidjson::Document& dump) { return dump["escape"]; }

bool switchOn(const rapidjson::Document& dump, const char* no) {
    const auto& switches = dump["game"]["switches"];
    return switches.HasMember(no) && switches[no].GetBool();
}

int counter(const rapidjson::Document& dump, const char* key) {
    const auto& counters = dump["game"]["counters"];
    return counters.HasMember(key) ? counters[key].GetInt() : 0;
}

std::vector<int> numbers(const rapidjson::Value& array, const char* member = nullptr) {
    std::vector<int> out;
    for (const auto& v : array.GetArray()) out.push_back(member ? v[member].GetInt() : v.GetInt());
    return out;
}

std::vector<int> inventory(const rapidjson::Document& dump) { return numbers(escape(dump)["inventory"], "no"); }

// お菊's inventory, the other side of the exchange (group 3).
std::vector<int> okikus(const rapidjson::Document& dump) {
    const auto& all = escape(dump)["inventories"];
    return all.HasMember("3") ? numbers(all["3"]) : std::vector<int>{};
}

// A node's rectangle on the screen in a `dump --nodes` tree: design points, y upwards.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double top() const { return y + h; }
    bool contains(const Box& b) const {
        const double slack = 0.5;
        return b.x >= x - slack && b.y >= y - slack && b.right() <= right() + slack && b.top() <= top() + slack;
    }
    bool overlaps(const Box& b) const { return b.x < right() && x < b.right() && b.y < top() && y < b.top(); }
    Box inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "]";
}

// The rectangle of the node at the end of `tail`, shown on screen.
Box shownBox(const rapidjson::Document& tree, const std::string& tail) {
    const rapidjson::Value* node = lqtest::findNode(tree["nodes"], tail);
    EXPECT_NE(node, nullptr) << tail;
    if (!node) return {};
    EXPECT_TRUE((*node)["shown"].GetBool()) << tail;
    const auto& r = (*node)["rect"];
    return {r[0].GetDouble(), r[1].GetDouble(), r[2].GetDouble(), r[3].GetDouble()};
}

// The place of the node at the end of `tail` among its parent's children, which are drawn (and
// touched the other way round) in that order; -1 when there is no such node.
int drawingIndex(const rapidjson::Value& nodes, const std::string& tail) {
    const std::string name = tail.substr(tail.rfind('/') + 1);
    for (rapidjson::SizeType i = 0; i < nodes.Size(); ++i) {
        const std::string path = nodes[i]["path"].GetString();
        if (path == tail || (path.size() > tail.size() && path.compare(path.size() - tail.size() - 1, std::string::npos, "/" + tail) == 0)) {
            return static_cast<int>(i);
        }
        if (nodes[i].HasMember("children")) {
            const int found = drawingIndex(nodes[i]["children"], tail);
            if (found >= 0) return found;
        }
    }
    return -1;
}

// The first picture drawn below the node at the end of `tail`, depth-first (in a page view: the
// first page's picture); an empty box when there is none.
Box firstPicture(const rapidjson::Value& node) {
    if (!node.HasMember("children")) return {};
    for (const auto& child : node["children"].GetArray()) {
        if (std::string(child["kind"].GetString()) == "Sprite") {
            const auto& r = child["rect"];
            return {r[0].GetDouble(), r[1].GetDouble(), r[2].GetDouble(), r[3].GetDouble()};
        }
        const Box below = firstPicture(child);
        if (below.w > 0) return below;
    }
    return {};
}

// Pixels of the screenshot inside a box (design points: the shot is the 640 × 1136 frame, one
// pixel a point) darker than `luminance` (0–255).
int darkPixels(const std::string& file, const Box& box, int luminance) {
    engine::RefPtr<engine::Texture2D> shot(engine::Texture2D::createWithImageFile(file));
    engine::AutoreleasePool::getInstance().clear();
    if (!shot) return -1;
    const SDL_Surface* surface = shot->getSurface();
    int count = 0;
    for (int py = static_cast<int>(surface->h - box.top()); py < static_cast<int>(surface->h - box.y); ++py) {
        for (int px = static_cast<int>(box.x); px < static_cast<int>(box.right()); ++px) {
            if (px < 0 || py < 0 || px >= surface->w || py >= surface->h) continue;
            const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + py * surface->pitch + px * 4;
            if ((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000 < luminance) ++count;
        }
    }
    return count;
}

class Storehouse : public ::testing::Test {
protected:
    rapidjson::Document read(const char* name) {
        rapidjson::Document d;
        EXPECT_TRUE(_game.readJson(name, d)) << name;
        return d;
    }
    GameRun _game;
};

}  // namespace

TEST_F(Storehouse, EveryPuzzleIsSolvedByThePlayersInputsAndTheDoorEndsTheChapter) {
    ASSERT_EQ(_game.run(chapterOne(), ARGS), 0) << _game.getStderr();
    ASSERT_EQ(_game.run(CHAPTER_TWO, ARGS), 0) << _game.getStderr();

    // The opening: the countdown in the header, the puzzles' own switches off.
    auto start = read("start.json");
    EXPECT_STREQ(start["scene"].GetString(), "GameScene");
    EXPECT_EQ(escape(start)["view"].GetInt(), 201);
    EXPECT_EQ(escape(start)["countdown"].GetInt(), 29);
    EXPECT_FALSE(switchOn(start, "329"));

    // Two hints read to their end count twice, in the slot save's record the dump shows.
    EXPECT_EQ(escape(read("hinted.json"))["hints"]["2"].GetInt(), 2);

    // The score photographed: one page in the memo, shown as 1 / 1.
    auto photographed = read("photographed.json");
    EXPECT_EQ(numbers(photographed["game"]["memo"]), std::vector<int>{221});
    EXPECT_TRUE(switchOn(photographed, "329"));
    EXPECT_EQ(escape(read("memo.json"))["memoPage"].GetInt(), 1);

    // The piano: taps, then a slide from one key to the next plays both; the tune clears it.
    EXPECT_EQ(numbers(escape(read("piano3.json"))["pianoKeys"]), (std::vector<int>{1, 6, 5}));
    EXPECT_EQ(numbers(escape(read("piano6.json"))["pianoKeys"]), (std::vector<int>{1, 6, 5, 5, 4, 4}));
    auto piano = read("afterpiano.json");
    EXPECT_TRUE(switchOn(piano, "232"));
    EXPECT_EQ(inventory(piano), std::vector<int>{222});
    EXPECT_EQ(escape(piano)["countdown"].GetInt(), 24);  // the story took five minutes, drawn in two digits

    // The exchange: お菊's two items listed; a cancel goes on with the next line; an exchange
    // swaps the charm for the chosen brick in both inventories.
    auto offered = read("exchange.json");
    EXPECT_TRUE(escape(offered)["exchange"]["open"].GetBool());
    EXPECT_EQ(numbers(escape(offered)["exchange"]["rows"]), (std::vector<int>{83, 224}));
    EXPECT_EQ(okikus(offered), (std::vector<int>{83, 224}));
    auto cancelled = read("cancelled.json");
    EXPECT_FALSE(escape(cancelled)["exchange"]["open"].GetBool());
    EXPECT_NE(std::string(cancelled["story"]["message"].GetString()).find("気が変わったら"), std::string::npos);
    EXPECT_EQ(inventory(cancelled), std::vector<int>{222});
    EXPECT_EQ(okikus(cancelled), (std::vector<int>{83, 224}));
    auto traded = read("traded.json");
    EXPECT_EQ(inventory(traded), std::vector<int>{83});
    EXPECT_EQ(okikus(traded), (std::vector<int>{224, 222}));
    EXPECT_EQ(counter(traded, "kura_trade"), 83);
    EXPECT_TRUE(switchOn(traded, "233"));

    // The bricks: the brick goes into a slot and comes back; the sixth slot opens the wall.
    EXPECT_EQ(counter(read("brick1.json"), "255"), 1);
    auto back = read("brick1back.json");
    EXPECT_EQ(counter(back, "255"), 0);
    EXPECT_EQ(inventory(back), std::vector<int>{83});
    auto bricks = read("afterbricks.json");
    EXPECT_EQ(counter(bricks, "255"), 6);
    EXPECT_TRUE(switchOn(bricks, "234"));

    // The memo box keeps what was typed.
    EXPECT_STREQ(escape(read("ledger.json"))["memoBox"].GetString(), "0725 kura");

    // The plates: each turned to its mark; the four together open the chest into a memo page.
    auto plate = read("plate1.json");
    EXPECT_EQ(counter(plate, "251"), 108);
    EXPECT_TRUE(switchOn(plate, "431"));
    auto plates = read("afterplates.json");
    for (const char* sw : {"431", "432", "433", "434", "235"}) EXPECT_TRUE(switchOn(plates, sw)) << sw;
    EXPECT_EQ(numbers(plates["game"]["memo"]), (std::vector<int>{221, 223}));

    // The keypad: a wrong code shows until a second later, then the default again; the right
    // one opens the box.
    EXPECT_STREQ(escape(read("keypad3.json"))["dials"]["dial01"].GetString(), "0123");
    EXPECT_STREQ(escape(read("keypadwrong.json"))["dials"]["dial01"].GetString(), "1234");
    auto reset = read("keypadreset.json");
    EXPECT_STREQ(escape(reset)["dials"]["dial01"].GetString(), "0000");
    EXPECT_EQ(escape(reset)["dialIndex"].GetInt(), 0);
    EXPECT_FALSE(switchOn(reset, "236"));
    auto opened = read("afterkeypad.json");
    EXPECT_TRUE(switchOn(opened, "236"));
    EXPECT_EQ(numbers(opened["game"]["memo"]), (std::vector<int>{221, 223, 225}));

    // The room's screens as laid out.
    auto startNodes = read("startnodes.json");
    // The hint and memo buttons stand over the room: drawn after it, so touches reach them first.
    const int room = drawingIndex(startNodes["nodes"], "GameScene/PanelMain");
    ASSERT_GE(room, 0);
    EXPECT_GT(drawingIndex(startNodes["nodes"], "GameScene/PanelExt"), room);
    const Box hint = shownBox(startNodes, "PanelExt/ButtonHint");
    EXPECT_TRUE(shownBox(startNodes, "PanelMain/PanelBg").contains(hint)) << hint;
    // The countdown's digits on their plate, clear of the chapter's title and the menu button.
    const Box countPlate = shownBox(startNodes, "PanelHeader/SpriteCountBg");
    for (const char* digit : {"SpriteCountBg/countdown_0", "SpriteCountBg/countdown_1"}) {
        const Box box = shownBox(startNodes, digit);
        EXPECT_TRUE(countPlate.contains(box)) << digit << box;
        EXPECT_FALSE(box.overlaps(shownBox(startNodes, "PanelHeader/TextTitle"))) << digit;
        EXPECT_FALSE(box.overlaps(shownBox(startNodes, "PanelHeader/ButtonMenu"))) << digit;
    }
    // The camera button within the close-up frame's width, clear of the hint button (the run
    // above taps it).
    auto scoreNodes = read("scorenodes.json");
    const Box camera = shownBox(scoreNodes, "PanelDetailFrame/camera_button");
    const Box scoreFrame = shownBox(scoreNodes, "PanelDetailAll/PanelDetailFrame");
    EXPECT_TRUE(camera.x >= scoreFrame.x && camera.right() <= scoreFrame.right()) << camera;
    EXPECT_FALSE(camera.overlaps(shownBox(scoreNodes, "PanelExt/ButtonHint"))) << camera;
    // The memo's page fills its page view, centred over the close-up's frame.
    auto memoNodes = read("memonodes.json");
    const Box pages = shownBox(memoNodes, "PanelMemoAll/PageMemo");
    const Box memoFrame = shownBox(memoNodes, "PanelDetailAll/PanelDetailFrame");
    EXPECT_TRUE(memoFrame.contains(pages)) << pages;
    EXPECT_NEAR(pages.x + pages.w / 2, memoFrame.x + memoFrame.w / 2, 1.0);
    const rapidjson::Value* pageView = lqtest::findNode(memoNodes["nodes"], "PanelMemoAll/PageMemo");
    const Box page = pageView ? firstPicture(*pageView) : Box();
    EXPECT_TRUE(page.contains(pages) && pages.contains(page)) << page << " in " << pages;

    // The plate's arrows inside the frame; the memo and hint buttons clear of it.
    auto plateNodes = read("platenodes.json");
    const Box frame = shownBox(plateNodes, "PanelDetailAll/PanelDetailFrame");
    for (const char* arrow : {"rotate_left", "rotate_right"}) {
        EXPECT_TRUE(frame.contains(shownBox(plateNodes, arrow))) << arrow << shownBox(plateNodes, arrow);
    }
    for (const char* button : {"PanelExt/ButtonMemo", "PanelExt/ButtonHint"}) {
        EXPECT_FALSE(frame.overlaps(shownBox(plateNodes, button))) << button;
    }
    // The memo box's ink shows on its light picture: what was typed is drawn in dark letters
    // (inside the box's edges, where the room shows round its corners).
    const Box box = shownBox(read("ledgernodes.json"), "PanelDetailAll/input_namebox").inset(8);
    EXPECT_GT(darkPixels(_game.path("ledger.png"), box, 96), 150) << box;

    // The button lock's pattern opens the door; the chapter ends at the title, cleared.
    EXPECT_EQ(escape(read("lockset.json"))["lockButtons"].Size(), 8u);
    auto cleared = read("cleared.json");
    EXPECT_STREQ(cleared["scene"].GetString(), "TitleScene");
    EXPECT_EQ(cleared["game"]["chapterStates"]["211"].GetInt(), 9);
}

TEST_F(Storehouse, SolvedPuzzlesStaySolvedAfterLeavingTheViewAndAfterAContinue) {
    ASSERT_EQ(_game.run(chapterOne(), ARGS), 0) << _game.getStderr();
    // Chapter 2 up to the opened keypad box, then the run ends inside the escape.
    std::string partial = CHAPTER_TWO;
    partial = partial.substr(0, partial.find("tap ButtonLeft\nwait 0.5\ntap ButtonLeft\nwait 0.5\ntap door_lock"));
    ASSERT_EQ(_game.run(partial + "tap ButtonLeft\nwait 0.5\ntap ButtonRight\nwait 0.5\ndump left.json\n", ARGS), 0)
        << _game.getStderr();
    auto left = read("left.json");
    EXPECT_EQ(counter(left, "255"), 6);
    EXPECT_EQ(counter(left, "254"), 288);

    ASSERT_EQ(_game.run(std::string(lqtest::script::TITLE_CONTINUE) +
                            "until GameScene 30\n"
                            "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n"
                            "dump continued.json\n"
                            "tap ButtonRight\nwait 0.5\ntap plate4\nwait 0.6\ndump plate.json\n",
                        ARGS),
              0)
        << _game.getStderr();
    auto continued = read("continued.json");
    EXPECT_EQ(escape(continued)["view"].GetInt(), 203);      // saved as the box opened
    EXPECT_EQ(escape(continued)["hints"]["2"].GetInt(), 2);  // in the slot save
    EXPECT_EQ(escape(continued)["countdown"].GetInt(), 24);
    for (const char* sw : {"232", "233", "234", "235", "236", "431", "432", "433", "434"}) {
        EXPECT_TRUE(switchOn(continued, sw)) << sw;
    }
    EXPECT_EQ(counter(continued, "255"), 6);
    EXPECT_EQ(numbers(continued["game"]["memo"]), (std::vector<int>{221, 223, 225}));
    // The solved wall and box show as solved: the wall is no longer offered, the box is open.
    std::vector<std::string> spots;
    for (const auto& spot : escape(continued)["hotSpots"].GetArray()) spots.emplace_back(spot["name"].GetString());
    EXPECT_EQ(spots, (std::vector<std::string>{"box_empty", "ledger"}));
    // A plate built again turns its ring back to the solved angle.
    auto plate = read("plate.json");
    EXPECT_STREQ(escape(plate)["closeUp"].GetString(), "plate4_detail");
    EXPECT_EQ(counter(plate, "254"), 288);
    EXPECT_TRUE(switchOn(plate, "434"));
}
