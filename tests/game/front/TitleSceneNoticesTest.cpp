// Reading the title's remote notices: the value format, conditions on counters and the store
// action. The ticker itself runs in tests/e2e/TitleNoticesTest.cpp.
#include <gtest/gtest.h>

#include <string>

#include "game/front/TitleScene.h"

namespace {

TEST(TitleSceneNotices, ValuesBecomeNoticesUnderTheirConditions) {
    const GameManager::CounterTable counters = {{"UnlockChapter", 2}, {"hint101", 3}};
    struct Case {
        const char* value;
        bool accepted;
        const char* text;
        const char* action;
    };
    const Case cases[] = {
        {"", false, "", ""},
        {"nil", false, "", ""},
        {" お知らせ ", true, " お知らせ ", ""},  // the text is kept as it is
        {"第三章;condition:UnlockChapter,>=,2", true, "第三章", ""},
        {"第四章;condition:UnlockChapter,>=,3", false, "第四章", ""},
        {"空白;  condition \t:\r\n UnlockChapter , = , 2 ", true, "空白", ""},
        // An absent counter counts as 0.
        {"初めて;condition:NoSuchCounter,=,0", true, "初めて", ""},
        {"未到達;condition:NoSuchCounter,>,0", false, "未到達", ""},
        // One failing condition hides the notice, wherever it stands.
        {"両方;condition:hint101,>,0;condition:hint101,<,3", false, "両方", ""},
        {"両方;condition:hint101,<,3;condition:hint101,>,0", false, "両方", ""},
        {"両方;condition:hint101,%2,1;condition:hint101,!=,0", true, "両方", ""},
        // Malformed options and conditions are ignored.
        {"壊れ;condition:a,b;condition:UnlockChapter,>=,2,9;x:y:z;ただの文字;:", true, "壊れ", ""},
        {"店;action:store,2", true, "店", "store,2"},
        {"店;action:store,1;action: store , 2 ", true, "店", "store , 2"},  // the later one
        {"店;condition:UnlockChapter,<,2;action:store,2", false, "店", "store,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TitleScene::RemoteTitleInfo info;
        EXPECT_EQ(TitleScene::readRemoteTitleInfo(c.value, counters, info), c.accepted);
        if (std::string(c.value).empty() || std::string(c.value) == "nil") continue;  // no notice at all
        EXPECT_EQ(info.text, c.text);
        EXPECT_EQ(info.action, c.action);
    }
}

TEST(TitleSceneNotices, OnlyStoreAndAWholeNumberOpenAStorePage) {
    struct Case {
        const char* action;
        bool store;
        int type;
    };
    const Case cases[] = {
        {"store,2", true, 2},   {" store , 0 ", true, 0}, {"store,-1", true, -1}, {"", false, 0},
        {"store", false, 0},    {"store,", false, 0},     {"store,2x", false, 0}, {"store,2,3", false, 0},
        {"Store,2", false, 0},  {"review,2", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        int type = 99;
        EXPECT_EQ(TitleScene::readStoreAction(c.action, type), c.store);
        if (c.store) {
            EXPECT_EQ(type, c.type);
        }
    }
}

}  // namespace
