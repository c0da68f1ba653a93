// More of choices, skipping and resuming, played headless: a resume in the same run after other
// scenes, a skip over a message and fades under way, a choice locked behind a counter, and a
// choice taken before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

using lqtest::script::choose;
using lqtest::script::FAST;
using lqtest::script::menu;

const std::string NEW_GAME = lqtest::script::INTO_STORY;
const std::string CONTINUE = NEW_GAME;  // the same button continues once a story was played
const char* const SKIP = "tap PanelMenu/ButtonSkip\nuntil DialogLayer/ButtonOK 5\ntap DialogLayer/ButtonOK\n";



// A fixture's scenes laid over the demo.
std::vector<std::string> overDemo(const char* fixture) {
    return {"--dt", "0.1", "--content", std::string(LQ_E2E_FIXTURES) + "/" + fixture, "--content", LQ_CONTENT_DIR};
}

int countOf(const rapidjson::Value& list, const std::string& entry) {
    int count = 0;
    for (const auto& item : list.GetArray()) count += entry == item.GetString() ? 1 : 0;
    return count;
}

struct Overlay {
    const char* color;
    int opacity;
    bool running;
};

void expectOverlay(const rapidjson::Value& story, const char* which, const Overlay& expected) {
    ASSERT_TRUE(story["overlays"].HasMember(which)) << which;
    const auto& overlay = story["overlays"][which];
    EXPECT_STREQ(overlay["color"].GetString(), expected.color) << which;
    EXPECT_EQ(overlay["opacity"].GetInt(), expected.opacity) << which;
    EXPECT_TRUE(overlay["visible"].GetBool()) << which;
    EXPECT_EQ(overlay["running"].GetBool(), expected.running) << which;
}

}  // namespace

TEST(ChoicesMore, AResumeAfterOtherScenesInTheSameRunReplaysTheSavedChoices) {
    GameRun game;
    // Scenes 101 to 104 with their five choices, past scene 104's save point P104_2 (after the
    // accusation's two answers) into the credits; then back to the title and on, in the same run.
    // Scene 104's two choices have run already when its restore replays them.
    const std::string script = std::string(NEW_GAME) + choose(3) + choose(1) + choose(1) + choose(2) + choose(1) +
                               choose(3) +
                               "tap-until EndingLayer 320,400 300\ndump played.json\n"
                               "tap PanelHeader/ButtonMenu\ntap GameMenuLayer/PanelDialog/ButtonTitle\n"
                               "tap DialogLayer/PanelDialog/ButtonOK\nwait 2\n" +
                               CONTINUE + "until PanelMain/PanelMessage 30\ndump resumed.json\n";
    ASSERT_EQ(game.run(script, FAST), 0) << game.getStderr();
    rapidjson::Document played, resumed;
    ASSERT_TRUE(game.readJson("played.json", played));
    ASSERT_TRUE(game.readJson("resumed.json", resumed));
    ASSERT_EQ(played["story"]["sceneNo"].GetInt(), 104);

    const auto& story = resumed["story"];
    EXPECT_STREQ(resumed["scene"].GetString(), "NovelScene");
    EXPECT_EQ(story["sceneNo"].GetInt(), 104);
    // At the first line after P104_2 (event 81): the replay took the saved answers, asked nothing.
    EXPECT_GE(story["eventIndex"].GetInt(), 81);
    EXPECT_LE(story["eventIndex"].GetInt(), 92);
    EXPECT_FALSE(story["restore"].GetBool());
    EXPECT_FALSE(story["choiceOpen"].GetBool());
    EXPECT_EQ(story["choices"].Size(), 0u);
    // Nothing after the point changes these, so they are the save point's.
    for (const char* member : {"switches", "counters", "selectedNumbers"}) {
        EXPECT_TRUE(resumed["game"][member] == played["game"][member]) << member;
    }
}

TEST(ChoicesMore, SkipShowsAMessageWholeAndEndsFadesUnderWayAtOnce) {
    GameRun game;
    // The fixture: a slow line (half a second a letter) and a choice; then the screen overlay
    // fades from opaque green to clear over 4 s while the story goes on, the fade overlay goes
    // from clear black to #204060 at 192 over 4 s while the story waits, and a last line.
    const std::string script = std::string(NEW_GAME) + "until PanelMain/PanelMessage 10\nwait 2\ndump slow.json\n" +
                               SKIP + "wait 0.5\ndump choice.json\n" + "tap " + menu(1) +
                               "\nwait 2\ndump half.json\n" + SKIP + "dump skipped.json\n";
    ASSERT_EQ(game.run(script, overDemo("skip-fades")), 0) << game.getStderr();
    rapidjson::Document slow, choice, half, skipped;
    ASSERT_TRUE(game.readJson("slow.json", slow));
    ASSERT_TRUE(game.readJson("choice.json", choice));
    ASSERT_TRUE(game.readJson("half.json", half));
    ASSERT_TRUE(game.readJson("skipped.json", skipped));
    const std::string slowLine = ":ゆっくりと、一文字ずつ。";

    // The line was still appearing; half a second after the skip it is whole (its letters would
    // take four more seconds) and the story stands at the choice after it, which ends the skip.
    ASSERT_EQ(slow["story"]["textState"].GetInt(), 1);
    EXPECT_EQ(choice["story"]["textState"].GetInt(), 9);
    EXPECT_TRUE(choice["story"]["choiceOpen"].GetBool());
    EXPECT_FALSE(choice["story"]["skip"].GetBool());
    ASSERT_EQ(choice["story"]["choices"].Size(), 1u);
    EXPECT_EQ(choice["story"]["choices"][0]["no"].GetInt(), 50001);
    EXPECT_EQ(countOf(choice["story"]["backlog"], slowLine), 1);

    // Both fades half way...
    for (const char* which : {"fade", "effect"}) {
        ASSERT_TRUE(half["story"]["overlays"].HasMember(which)) << which;
        const auto& overlay = half["story"]["overlays"][which];
        EXPECT_TRUE(overlay["running"].GetBool()) << which;
        EXPECT_GT(overlay["opacity"].GetInt(), 0) << which;
        EXPECT_LT(overlay["opacity"].GetInt(), which == std::string("fade") ? 192 : 255) << which;
    }
    // ...are at their ends in the frame of the skip: the fade out at its colour, the screen
    // cleared in its own colour. The skip's step stands in for the fade's end: the last line is
    // played once, not jumped over.
    const auto& story = skipped["story"];
    expectOverlay(story, "fade", {"#204060", 192, false});
    expectOverlay(story, "effect", {"#20A040", 0, false});
    EXPECT_EQ(countOf(story["backlog"], ":霧が晴れた。"), 1);
    EXPECT_STREQ(story["message"].GetString(), "霧が晴れた。");
}

TEST(ChoicesMore, ALockedChoiceOpensOnlyOnceItsCounterIsSet) {
    GameRun game;
    // The fixture's menu: the door (choice 50320, locked behind counter "novel001"), a choice
    // that sets the counter to 0 and one that sets it to 1; both come back to the menu.
    const std::string script = std::string(NEW_GAME) + "until " + menu(1) +
                               " 10\nwait 0.5\ndump unset.json\n"
                               "tap " +
                               menu(1) + "\nwait 1\ndump refused.json\n" + "tap " + menu(2) + "\nwait 1\nuntil " +
                               menu(1) + " 10\nwait 0.5\ndump zero.json\n" + "tap " + menu(3) + "\nwait 1\nuntil " +
                               menu(1) + " 10\nwait 0.5\ndump one.json\n" + "tap " + menu(1) +
                               "\nwait 1\ndump door.json\n";
    ASSERT_EQ(game.run(script, overDemo("locked-choice")), 0) << game.getStderr();

    struct Case {
        const char* dump;
        int counter;  // -1: not set
        bool locked;
    };
    const Case cases[] = {{"unset.json", -1, true}, {"refused.json", -1, true}, {"zero.json", 0, true},
                          {"one.json", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        rapidjson::Document dump;
        ASSERT_TRUE(game.readJson(c.dump, dump));
        const auto& counters = dump["game"]["counters"];
        if (c.counter < 0) {
            EXPECT_FALSE(counters.HasMember("novel001"));
        } else {
            ASSERT_TRUE(counters.HasMember("novel001"));
            EXPECT_EQ(counters["novel001"].GetInt(), c.counter);
        }
        const auto& story = dump["story"];
        EXPECT_TRUE(story["choiceOpen"].GetBool());
        ASSERT_EQ(story["choices"].Size(), 3u);
        const auto& door = story["choices"][0];
        EXPECT_EQ(door["no"].GetInt(), 50320);
        EXPECT_STREQ(door["text"].GetString(), "開かずの扉");
        EXPECT_STREQ(door["color"].GetString(), c.locked ? "#AAAAAA" : "#FFFFFF");
        EXPECT_EQ(door["enabled"].GetBool(), !c.locked);
        EXPECT_EQ(door["locked"].GetBool(), c.locked);
        // The others are never locked.
        for (int i = 1; i < 3; ++i) {
            EXPECT_STREQ(story["choices"][i]["color"].GetString(), "#FFFFFF");
            EXPECT_TRUE(story["choices"][i]["enabled"].GetBool());
            EXPECT_FALSE(story["choices"][i]["locked"].GetBool());
        }
    }
    // Tapping the locked door did nothing; open, it leads through.
    rapidjson::Document refused, door;
    ASSERT_TRUE(game.readJson("refused.json", refused));
    ASSERT_TRUE(game.readJson("door.json", door));
    EXPECT_EQ(refused["story"]["backlog"].Size(), 0u);
    EXPECT_FALSE(door["story"]["choiceOpen"].GetBool());
    EXPECT_EQ(countOf(door["story"]["backlog"], ": ＞ 開かずの扉"), 1);
    EXPECT_STREQ(door["story"]["message"].GetString(), "扉が開いた。");
}

TEST(ChoicesMore, AChoiceTakenBeforeIsDimmedButCanBeTakenAgain) {
    GameRun game;
    // Scene 102's question: the dumplings (the third choice) lead back to the same menu.
    const std::string script = std::string(NEW_GAME) + "tap-until " + menu(3) + " 320,400 300\nwait 0.5\n" +
                               "dump first.json\n" + choose(3) + "tap-until " + menu(3) + " 320,400 300\nwait 0.5\n" +
                               "dump again.json\n" + "tap " + menu(3) + "\nwait 1\ndump after.json\n";
    ASSERT_EQ(game.run(script, FAST), 0) << game.getStderr();
    rapidjson::Document first, again, after;
    ASSERT_TRUE(game.readJson("first.json", first));
    ASSERT_TRUE(game.readJson("again.json", again));
    ASSERT_TRUE(game.readJson("after.json", after));

    struct Row {
        int no;
        const char* firstColor;
        const char* againColor;
    };
    const Row rows[] = {{1011, "#FFFFFF", "#FFFFFF"}, {1012, "#FFFFFF", "#FFFFFF"}, {1013, "#FFFFFF", "#AAAAAA"}};
    ASSERT_EQ(first["story"]["choices"].Size(), 3u);
    ASSERT_EQ(again["story"]["choices"].Size(), 3u);
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].no);
        for (const rapidjson::Document* dump : {&first, &again}) {
            const auto& choice = (*dump)["story"]["choices"][i];
            EXPECT_EQ(choice["no"].GetInt(), rows[i].no);
            EXPECT_TRUE(choice["enabled"].GetBool());
            EXPECT_FALSE(choice["locked"].GetBool());
        }
        EXPECT_STREQ(first["story"]["choices"][i]["color"].GetString(), rows[i].firstColor);
        EXPECT_STREQ(again["story"]["choices"][i]["color"].GetString(), rows[i].againColor);
        // The caption greys too: on the dark button picture the tint alone hardly shows.
        EXPECT_STREQ(first["story"]["choices"][i]["textColor"].GetString(), rows[i].firstColor);
        EXPECT_STREQ(again["story"]["choices"][i]["textColor"].GetString(), rows[i].againColor);
    }
    EXPECT_STREQ(again["story"]["choices"][2]["text"].GetString(), "おすすめのお団子");

    // Taken again, it leads to the dumplings' talk once more.
    const auto& story = after["story"];
    EXPECT_FALSE(story["choiceOpen"].GetBool());
    EXPECT_EQ(story["choices"].Size(), 0u);
    EXPECT_EQ(countOf(story["backlog"], ": ＞ おすすめのお団子"), 2);
    EXPECT_GT(story["eventIndex"].GetInt(), 20);  // Q_DANGO's talk, before it goes back to the menu at 34
    EXPECT_LT(story["eventIndex"].GetInt(), 34);
}
