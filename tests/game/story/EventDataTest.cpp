// Story events: 1-based arguments and the reading of one event object.
#include "game/story/EventData.h"

#include <climits>

#include "StoryTest.h"
#include "engine/files/Json.h"

using OrvaneNovel::EventData;

namespace {

using EventDataTest = StoryTest;

// The parse check is an EXPECT, so text that does not parse marks the test failed and shows
// itself, yet an event still comes back. The document ends with this call, so what the tests
// compare later must live in the event itself.
EventData* readEvent(const char* text) {
    rapidjson::Document document;
    EXPECT_TRUE(engine::json::parse(text, document)) << text;
    EventData* event = EventData::create();
    event->readJson(document);
    return event;
}

}  // namespace

TEST_F(EventDataTest, ArgsAreOneBasedAndEmptyOutsideTheRange) {
    EventData* event = readEvent(R"({"Command": "talk", "Args": ["1", "こんにちは", "0xff000000"]})");
    struct Case {
        int n;
        const char* arg;
    };
    // 0, -1 and 4 lie just outside the three arguments. INT_MIN catches a range check made on n -
    // 1, which would overflow there; INT_MAX does the same for n + 1.
    const Case cases[] = {
        {1, "1"}, {2, "こんにちは"}, {3, "0xff000000"}, {0, ""}, {-1, ""}, {4, ""}, {INT_MAX, ""}, {INT_MIN, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(event->getArgs(c.n), c.arg);
    }
    // create() without readJson leaves the list empty, so even number 1 is out of range.
    EXPECT_EQ(EventData::create()->getArgs(1), "") << "an event without arguments";
}

TEST_F(EventDataTest, MembersOfTheWrongTypeCountAsAbsent) {
    struct Case {
        const char* json;
        const char* command;
        EventData::ArgList args;
    };
    // Each member is judged by itself: a "Command" of 3 gives "" while its "Args" still give
    // {"a"}. A root that is an array or a string leaves both empty.
    const Case cases[] = {
        {R"({"Args": ["a", "b"]})", "", {"a", "b"}},  // no "Command": still an event
        {R"({"Command": "end"})", "end", {}},
        {R"({"Command": "end", "Args": []})", "end", {}},
        {R"({"Command": 3, "Args": ["a"]})", "", {"a"}},
        {R"({"Command": null})", "", {}},
        {R"({"Command": "talk", "Args": "a"})", "talk", {}},
        {R"({"Command": "talk", "Args": {"1": "a"}})", "talk", {}},
        // An argument that is not a string keeps its place, so the ones after it keep their numbers.
        {R"({"Command": "wait", "Args": [1.5, "b", null, ["c"], true]})", "wait", {"", "b", "", "", ""}},
        {R"(["talk", "a"])", "", {}},
        {R"("talk")", "", {}},
        {R"({"command": "talk", "ARGS": ["a"]})", "", {}},  // keys are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EventData* event = readEvent(c.json);
        EXPECT_EQ(event->getCommand(), c.command);
        EXPECT_EQ(event->getArgList(), c.args);
    }
}

TEST_F(EventDataTest, AnArgumentThatIsNotAStringIsReported) {
    // The warning takes its file name from this scope, which must therefore be alive while
    // readEvent runs. The 2 it reports is counted from 1, as in getArgs.
    engine::json::WarnScope scope("scenes/scene101.json");
    readEvent(R"({"Command": "wait", "Args": ["a", 2]})");
    EXPECT_TRUE(warned("scenes/scene101.json: argument 2 of \"wait\" is not a string"))
        << ::testing::PrintToString(_warnings);
}
