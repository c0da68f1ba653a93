// The title's ticker of remote notices in whole headless runs, fed by --remote-config files:
// which notices are accepted, the store action, and each notice's hold and scroll.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

std::vector<std::string> withNotices(const char* fixture) {
    return {"--platform", "android", "--remote-config", std::string(LQ_E2E_FIXTURES) + "/notices/" + fixture};
}

// Up to the start touch, which reveals the start panel and reads the notices; t0.json is dumped
// in the frame of the touch.
const char* const TOUCH = "until PanelBg/SpriteStart\nwait 0.5\ntap-at 320 700\ndump t0.json\n";

std::vector<std::string> noticeTexts(const rapidjson::Value& title) {
    std::vector<std::string> texts;
    for (const auto& notice : title["notices"].GetArray()) texts.emplace_back(notice["text"].GetString());
    return texts;
}

}  // namespace

TEST(TitleNotices, ConditionsDecideWhichNoticesCycleAndTheStoreActionOpensItsPage) {
    GameRun game;
    const std::string script = std::string(TOUCH) +
                               "wait 1.2\ndump first.json\n"
                               "tap PanelContinue/PanelNotification/ButtonAction\ndump tapped.json\n"
                               "wait 7\ndump second.json\n"
                               "wait 8\ndump third.json\n"
                               "wait 8\ndump again.json\n"
                               "tap PanelContinue/PanelNotification/ButtonAction\ndump nothing.json\n";
    ASSERT_EQ(game.run(script, withNotices("mixed.json")), 0) << game.getStderr();

    rapidjson::Document first;
    ASSERT_TRUE(game.readJson("first.json", first));
    const rapidjson::Value& title = first["title"];
    // An absent counter counts as 0; one failing condition hides a notice whatever the others
    // say; "nil", "" and a malformed condition carry no notice or hide nothing.
    EXPECT_EQ(noticeTexts(title),
              (std::vector<std::string>{u8"新作のお知らせ", u8"はじめての方へ", u8"壊れた項目も"}));
    EXPECT_STREQ(title["notices"][0]["action"].GetString(), "store , 2");
    EXPECT_TRUE(title["tickerVisible"].GetBool());
    EXPECT_STREQ(title["tickerText"].GetString(), u8"新作のお知らせ");
    // Reading a condition never creates its counter: a remote text adds nothing to the save.
    EXPECT_FALSE(first["game"]["counters"].HasMember("hint101"));

    rapidjson::Document tapped;
    ASSERT_TRUE(game.readJson("tapped.json", tapped));
    ASSERT_EQ(tapped["storePages"].Size(), 1u);
    EXPECT_STREQ(tapped["storePages"][0]["address"].GetString(),
                 "https://apps.lanternquill.example/android/details?id=com.lanternquill.quindle");
    EXPECT_EQ(tapped["title"]["noticeIndex"].GetInt(), 0);  // the ticker keeps running

    // Short notices stand for 8 s each, in key order, round and round.
    const struct {
        const char* dump;
        int index;
        const char* text;
    } cycle[] = {{"second.json", 1, u8"はじめての方へ"}, {"third.json", 2, u8"壊れた項目も"},
                 {"again.json", 0, u8"新作のお知らせ"}};
    for (const auto& step : cycle) {
        SCOPED_TRACE(step.dump);
        rapidjson::Document dump;
        ASSERT_TRUE(game.readJson(step.dump, dump));
        EXPECT_EQ(dump["title"]["noticeIndex"].GetInt(), step.index);
        EXPECT_STREQ(dump["title"]["tickerText"].GetString(), step.text);
        EXPECT_DOUBLE_EQ(dump["title"]["tickerX"].GetDouble(), 0.0);
        EXPECT_FALSE(dump["game"]["counters"].HasMember("hint101"));
    }
    rapidjson::Document nothing;
    ASSERT_TRUE(game.readJson("nothing.json", nothing));
    EXPECT_EQ(nothing["storePages"].Size(), 2u);  // the store notice again, not another
}

TEST(TitleNotices, OnlyKeyThreeSetCyclesOneLongNoticeThatHoldsScrollsToItsEndAndHolds) {
    GameRun game;
    // A dump every half second over more than one whole cycle of the notice.
    std::string script = TOUCH;
    const int dumps = 64;
    for (int i = 0; i < dumps; ++i) script += "wait 0.5\ndump t" + std::to_string(i + 1) + ".json\n";
    ASSERT_EQ(game.run(script, withNotices("only_key3.json")), 0) << game.getStderr();

    rapidjson::Document start;
    ASSERT_TRUE(game.readJson("t0.json", start));
    ASSERT_EQ(start["title"]["notices"].Size(), 1u);
    const double t0 = start["engine"]["time"].GetDouble();
    const double scroll =
        start["title"]["tickerTextWidth"].GetDouble() - start["title"]["tickerAreaWidth"].GetDouble() + 10.0;
    ASSERT_GT(scroll, 200.0) << "the fixture's notice must be longer than the ticker";
    const double scrollTime = scroll * 0.03;  // about 33 points a second
    const double cycle = 4.0 + scrollTime + 4.0;
    ASSERT_LT(cycle + 2.0, dumps * 0.5) << "the dumps must cover a whole cycle and the next start";

    bool sawScrolling = false, sawSecondCycle = false;
    for (int i = 1; i <= dumps; ++i) {
        const std::string name = "t" + std::to_string(i) + ".json";
        SCOPED_TRACE(name);
        rapidjson::Document dump;
        ASSERT_TRUE(game.readJson(name, dump));
        const rapidjson::Value& title = dump["title"];
        EXPECT_EQ(title["notices"].Size(), 1u);
        EXPECT_EQ(title["noticeIndex"].GetInt(), 0);
        // Where the notice should be: still, scrolling, still at its end, then from the start.
        const double t = dump["engine"]["time"].GetDouble() - t0;
        const double inCycle = t < cycle ? t : t - cycle;
        const bool nearAChange = std::fabs(inCycle - 4.0) < 0.1 || std::fabs(inCycle - 4.0 - scrollTime) < 0.1 ||
                                 std::fabs(t - cycle) < 0.1;
        if (nearAChange) continue;
        double expected = 0.0;
        if (inCycle > 4.0 && inCycle < 4.0 + scrollTime) expected = -(inCycle - 4.0) / 0.03;
        if (inCycle >= 4.0 + scrollTime) expected = -scroll;
        // A frame or two of slack at each start.
        EXPECT_NEAR(title["tickerX"].GetDouble(), expected, 2.5) << "at " << t << " s";
        sawScrolling = sawScrolling || (expected < -1.0 && expected > -scroll + 1.0);
        sawSecondCycle = sawSecondCycle || t > cycle + 0.5;
    }
    EXPECT_TRUE(sawScrolling);
    EXPECT_TRUE(sawSecondCycle);
}

TEST(TitleNotices, WithoutNoticesTheTickerStaysHidden) {
    GameRun game;
    ASSERT_EQ(game.run(std::string(TOUCH) + "wait 1.2\ndump none.json\n", {"--platform", "android"}), 0)
        << game.getStderr();
    rapidjson::Document none;
    ASSERT_TRUE(game.readJson("none.json", none));
    EXPECT_EQ(none["title"]["notices"].Size(), 0u);
    EXPECT_FALSE(none["title"]["tickerVisible"].GetBool());
}
