// The demo's chapter 1 escape, played from the title in each language: the story leads into the
// rooms, the title card and the first tutorial open, the player walks every view, picks up,
// selects, combines and uses items, opens close-ups and the item view, watches a story event over
// the room and clears the escape into the chapter's second part. A second run continues inside
// the escape where the last save left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/ChapterOneWalk.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;
using lqtest::chapterone::intoEscape;
using lqtest::chapterone::opening;
using lqtest::chapterone::UNTIL_PLAY;

namespace {

const rapidjson::Value& escape(const rapidjson::Document& dump) { return dump["escape"]; }

std::vector<int> inventory(const rapidjson::Document& dump) {
    std::vector<int> numbers;
    for (const auto& row : escape(dump)["inventory"].GetArray()) numbers.push_back(row["no"].GetInt());
    return numbers;
}

bool switchOn(const rapidjson::Document& dump, const char* no) {
    const auto& switches = dump["game"]["switches"];
    return switches.HasMember(no) && switches[no].GetBool();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One hot spot of a dump by name; null when the view does not show it.
const rapidjson::Value* hotSpot(const rapidjson::Document& dump, const std::string& name) {
    for (const auto& spot : escape(dump)["hotSpots"].GetArray()) {
        if (spot["name"].GetString() == name) return &spot;
    }
    return nullptr;
}

class EscapeRun {
public:
    explicit EscapeRun(GameRun& game) : _game(game) {}
    rapidjson::Document read(const char* name) {
        rapidjson::Document d;
        EXPECT_TRUE(_game.readJson(name, d)) << name;
        return d;
    }

private:
    GameRun& _game;
};

void playEscape(const char* lang, const char* openingLine) {
    GameRun game;
    ASSERT_EQ(game.run(lqtest::chapterone::walk(), {"--lang", lang, "--dt", "0.1"}), 0) << game.getStderr();
    EscapeRun run(game);

    // The title card plays before the room takes taps; then tutorial 1, marked with switch 11.
    auto card = run.read("card.json");
    EXPECT_STREQ(card["scene"].GetString(), "GameScene");
    EXPECT_TRUE(escape(card)["titleCard"].GetBool());
    EXPECT_FALSE(escape(card)["transitionEnd"].GetBool());
    EXPECT_EQ(escape(card)["view"].GetInt(), 101);
    auto tutorial1 = run.read("tutorial1.json");
    EXPECT_FALSE(escape(tutorial1)["titleCard"].GetBool());
    EXPECT_TRUE(escape(tutorial1)["tutorial"]["open"].GetBool());
    EXPECT_EQ(escape(tutorial1)["tutorial"]["no"].GetInt(), 1);
    EXPECT_EQ(escape(tutorial1)["tutorial"]["page"].GetInt(), 1);
    EXPECT_TRUE(switchOn(tutorial1, "11"));
    EXPECT_STREQ(escape(tutorial1)["reservedEvent"].GetString(), "opening");

    // Closing it runs the first view's reserved story event over the room, under the input lock.
    auto opened = run.read("opening.json");
    EXPECT_EQ(escape(opened)["sceneMode"].GetInt(), 1);
    EXPECT_TRUE(escape(opened)["transitionEnd"].GetBool());
    EXPECT_TRUE(contains(opened["story"]["message"].GetString(), openingLine))
        << opened["story"]["message"].GetString();
    EXPECT_FALSE(escape(opened)["arrows"]["Right"].GetBool());
    auto play = run.read("play.json");
    EXPECT_EQ(escape(play)["sceneMode"].GetInt(), 0);
    EXPECT_TRUE(switchOn(play, "103"));
    EXPECT_TRUE(escape(play)["arrows"]["Left"].GetBool());
    EXPECT_FALSE(escape(play)["arrows"]["Back"].GetBool());
    ASSERT_NE(hotSpot(play, "desk"), nullptr);
    EXPECT_TRUE((*hotSpot(play, "desk"))["tappable"].GetBool());
    EXPECT_STREQ(play["music"]["key"].GetString(), "mystery");

    // Every office view by the arrows; a picture without an action is drawn but not tappable.
    const struct {
        const char* file;
        int view;
    } walk[] = {{"view102.json", 102}, {"view103.json", 103}, {"view104.json", 104}, {"view105.json", 105},
                {"view106.json", 106}, {"view107.json", 107}, {"view108.json", 108}, {"view105again.json", 105}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.file);
        EXPECT_EQ(escape(run.read(step.file))["view"].GetInt(), step.view);
    }
    auto door = run.read("view102.json");
    ASSERT_NE(hotSpot(door, "calendar"), nullptr);
    EXPECT_TRUE((*hotSpot(door, "calendar"))["visible"].GetBool());
    EXPECT_FALSE((*hotSpot(door, "calendar"))["tappable"].GetBool());

    // The close-up holds a hot spot of its own; only the back arrow shows, as its close button.
    auto closeup = run.read("closeup.json");
    EXPECT_EQ(escape(closeup)["detailViewType"].GetInt(), 1);
    EXPECT_STREQ(escape(closeup)["closeUp"].GetString(), "desk_detail");
    ASSERT_NE(hotSpot(closeup, "desk_detail"), nullptr);
    EXPECT_STREQ((*hotSpot(closeup, "desk_detail"))["in"].GetString(), "closeUp");
    EXPECT_TRUE(escape(closeup)["arrows"]["Back"].GetBool());
    EXPECT_FALSE(escape(closeup)["arrows"]["Left"].GetBool());
    EXPECT_FALSE(escape(closeup)["arrows"]["Right"].GetBool());

    // The drawer's key is in the inventory; tutorial 2 shows its pages 2 and 3.
    auto tutorial2 = run.read("tutorial2.json");
    EXPECT_EQ(inventory(tutorial2), std::vector<int>{131});
    EXPECT_EQ(escape(tutorial2)["tutorial"]["no"].GetInt(), 2);
    EXPECT_EQ(escape(tutorial2)["tutorial"]["page"].GetInt(), 2);
    EXPECT_EQ(escape(run.read("tutorial2next.json"))["tutorial"]["page"].GetInt(), 3);
    auto closed = run.read("closed.json");
    EXPECT_EQ(escape(closed)["detailViewType"].GetInt(), 0);
    EXPECT_STREQ(escape(closed)["closeUp"].GetString(), "");
    EXPECT_TRUE(escape(closed)["arrows"]["Right"].GetBool());

    // Selected, the key opens the fusuma's lock; the lock goes and the way through shows.
    auto selected = run.read("selected.json");
    EXPECT_EQ(selected["game"]["selectedItem"].GetInt(), 131);
    EXPECT_TRUE(escape(selected)["inventory"][0]["selected"].GetBool());
    auto unlocked = run.read("unlocked.json");
    EXPECT_TRUE(inventory(unlocked).empty());
    EXPECT_EQ(unlocked["game"]["selectedItem"].GetInt(), 0);
    EXPECT_TRUE(switchOn(unlocked, "105"));
    EXPECT_EQ(hotSpot(unlocked, "fusuma_lock"), nullptr);
    EXPECT_NE(hotSpot(unlocked, "fusuma"), nullptr);
    // The storeroom is entered through the fusuma's zoom: while it runs no hot spot takes taps.
    auto zooming = run.read("zooming.json");
    EXPECT_EQ(escape(zooming)["view"].GetInt(), 105);

    // Found, opened in the item view over the room, combined there, used on the floor.
    EXPECT_EQ(inventory(run.read("view108.json")), (std::vector<int>{132, 133}));
    auto itemview = run.read("itemview.json");
    EXPECT_EQ(escape(itemview)["detailViewType"].GetInt(), 2);
    EXPECT_EQ(escape(itemview)["itemView"].GetInt(), 132);
    auto combined = run.read("combined.json");
    EXPECT_EQ(inventory(combined), std::vector<int>{134});
    EXPECT_EQ(escape(combined)["detailViewType"].GetInt(), 0);
    auto fished = run.read("fished.json");
    EXPECT_EQ(inventory(fished), std::vector<int>{135});
    EXPECT_TRUE(switchOn(fished, "107"));

    // The back door ends the escape: the chapter's second part plays, the escape counts as cleared.
    auto cleared = run.read("cleared.json");
    EXPECT_STREQ(cleared["scene"].GetString(), "NovelScene");
    EXPECT_EQ(cleared["game"]["sceneType"].GetInt(), 3);
    EXPECT_EQ(cleared["story"]["sceneNo"].GetInt(), 105);
    EXPECT_EQ(cleared["game"]["chapterStates"]["111"].GetInt(), 9);
    EXPECT_EQ(cleared["warnings"].Size(), 0u) << game.getStderr();
}

}  // namespace

TEST(Escape, PlaysThroughChapterOnesRoomsInJapanese) { playEscape("ja", "閉じ込められ"); }
TEST(Escape, PlaysThroughChapterOnesRoomsInTraditionalChinese) { playEscape("zh-Hant", "被關起來"); }
TEST(Escape, PlaysThroughChapterOnesRoomsInSimplifiedChinese) { playEscape("zh-Hans", "被关起来"); }

TEST(Escape, ContinueAfterQuittingMidEscapeLandsInTheSavedViewWithTheSameState) {
    GameRun game;
    // The key, then tutorial 2's save (put off until the drawer's story ends), then on to view 102.
    ASSERT_EQ(game.run(intoEscape() + opening() +
                           "tap desk\nwait 0.5\ntap desk_detail\n"
                           "tap-until GameTutorialLayer 320,600 20\nwait 1\n"
                           "tap GameTutorialLayer/PanelDialog/ButtonClose\nwait 1\n"
                           "tap ButtonBack\nwait 0.5\n"
                           "dump saved.json\n"
                           "tap ButtonRight\nwait 0.5\nquit\n",
                       {"--dt", "0.1"}),
              0)
        << game.getStderr();
    ASSERT_EQ(game.run(std::string(lqtest::script::TITLE_CONTINUE) + "until GameScene 30\n" + UNTIL_PLAY +
                           "dump continued.json\n",
                       {"--dt", "0.1"}),
              0)
        << game.getStderr();
    rapidjson::Document saved, continued;
    ASSERT_TRUE(game.readJson("saved.json", saved));
    ASSERT_TRUE(game.readJson("continued.json", continued));
    EXPECT_STREQ(continued["scene"].GetString(), "GameScene");
    EXPECT_EQ(escape(continued)["view"].GetInt(), 101);
    EXPECT_EQ(inventory(continued), std::vector<int>{131});
    EXPECT_EQ(continued["game"]["switches"], saved["game"]["switches"]);
    EXPECT_EQ(continued["game"]["counters"], saved["game"]["counters"]);
    // Tutorial 1 was shown in the first run: the second opens no tutorial.
    EXPECT_FALSE(escape(continued)["tutorial"]["open"].GetBool());
}
