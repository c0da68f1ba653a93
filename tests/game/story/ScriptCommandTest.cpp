// Reading the option values of an inline command: never a throw, and times and counts that end.
#include "game/story/ScriptCommand.h"

#include <climits>

#include "StoryTest.h"

namespace {

using ScriptCommandTest = StoryTest;

}  // namespace

// The fallback of 42 appears in no expected column, so a getter that fell back on a present but
// unreadable value such as "abc" would fail here.
TEST_F(ScriptCommandTest, OptionValuesUseTheLeadingNumberAndClamp) {
    struct Case {
        const char* value;
        int asInt;
        double asReal;
        int asCount;
        float asTime;
    };
    // The integer reading stops at the first character that is no digit, while the real reading
    // accepts every form of a number: "1e999" is 1 as an int but overflows to MAX_OPTION_REAL, and
    // "0x10" is 0 and 16.0. Counts and times are also cut off below at 0, so " -5" stays -5 as an
    // int but gives 0 as a count.
    const Case cases[] = {
        {"3", 3, 3.0, 3, 3.0f},
        {"0.5", 0, 0.5, 0, 0.5f},
        {"12abc", 12, 12.0, 12, 12.0f},
        {"abc", 0, 0.0, 0, 0.0f},
        {"", 0, 0.0, 0, 0.0f},
        {" -5", -5, -5.0, 0, 0.0f},
        {"+7", 7, 7.0, 7, 7.0f},
        {"99999999999999999999", INT_MAX, ScriptCommand::MAX_OPTION_REAL, ScriptCommand::MAX_OPTION_COUNT,
         ScriptCommand::MAX_OPTION_TIME},
        {"-99999999999999999999", INT_MIN, -ScriptCommand::MAX_OPTION_REAL, 0, 0.0f},
        {"1e999", 1, ScriptCommand::MAX_OPTION_REAL, 1, ScriptCommand::MAX_OPTION_TIME},
        {"inf", 0, ScriptCommand::MAX_OPTION_REAL, 0, ScriptCommand::MAX_OPTION_TIME},
        {"nan", 0, 0.0, 0, 0.0f},
        {"0x10", 0, 16.0, 0, 16.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ScriptCommand* command = ScriptCommand::create("w", {{"v", c.value}});
        EXPECT_EQ(command->getOptionInt("v", 42), c.asInt);
        EXPECT_DOUBLE_EQ(command->getOptionReal("v", 42.0), c.asReal);
        EXPECT_EQ(command->getOptionCount("v", 42), c.asCount);
        EXPECT_FLOAT_EQ(command->getOptionTime("v", 42.0f), c.asTime);
    }
}

TEST_F(ScriptCommandTest, AnAbsentOptionGivesTheFallback) {
    // The map holds a single key, so "count", "step" and "dir" are truly missing, while "time" is
    // present with an empty value.
    ScriptCommand* command = ScriptCommand::create("shake", {{"time", ""}});
    EXPECT_EQ(command->getOptionInt("count", 1), 1);
    EXPECT_EQ(command->getOptionCount("count", 1), 1);
    EXPECT_FLOAT_EQ(command->getOptionTime("step", 0.04f), 0.04f);
    EXPECT_EQ(command->getOption("dir", "all"), "all");
    EXPECT_TRUE(command->hasOption("time"));
    EXPECT_FLOAT_EQ(command->getOptionTime("time", 0.04f), 0.0f) << "present but empty is 0, not the default";
}
