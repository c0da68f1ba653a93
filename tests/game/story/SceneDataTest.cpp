// Story scenes: the scene file, the embedded event lists, the lookup by language, and every file
// of the JSON test suite through each form of the reader.
#include "game/story/SceneData.h"

#include <algorithm>

#include "StoryTest.h"
#include "engine/files/Json.h"

using OrvaneNovel::EventData;
using OrvaneNovel::SceneData;

namespace {

using SceneDataTest = StoryTest;

// Keeps the scene's order, and an event without a "Command" member appears as an empty string, so
// the result always has as many entries as the scene has events.
std::vector<std::string> commandsOf(const SceneData& scene) {
    std::vector<std::string> commands;
    for (const auto& event : scene.getEventList()) commands.push_back(event->getCommand());
    return commands;
}

}  // namespace

TEST_F(SceneDataTest, ReadsAllThreeMembersAndKeepsTheEventOrder) {
    SceneData* scene = SceneData::create();
    ASSERT_TRUE(scene->readSceneJson(R"({
        "SceneNo": 101,
        "InitBg": "hall.png",
        "Events": [
            {"Command": "label", "Args": ["start"]},
            {"Command": "talk", "Args": ["1", "一行目"]},
            {"Command": "bgset", "Args": ["room.png", "1.0", "0xff000000"]},
            {"Command": "talk", "Args": ["2", "二行目"]},
            {"Args": ["no command"]},
            {"Command": "end"}
        ]})"));
    EXPECT_EQ(scene->getSceneNo(), 101);
    EXPECT_EQ(scene->getInitBg(), "hall.png");
    // The event without a command keeps its place as an empty one and gives no warning. The last
    // event has no "Args", which is equally acceptable.
    EXPECT_EQ(commandsOf(*scene), (std::vector<std::string>{"label", "talk", "bgset", "talk", "", "end"}));
    ASSERT_EQ(scene->getEventCount(), 6);
    // Events are counted from 0 but arguments from 1: getArgs(2) is the second entry of "Args",
    // here the text after the speaker's number.
    EXPECT_EQ(scene->getEvent(1)->getArgs(2), "一行目");
    EXPECT_EQ(scene->getEvent(3)->getArgs(2), "二行目");
    EXPECT_EQ(scene->getEvent(4)->getArgs(1), "no command");
    // An index just outside either end, -1 or 6 for six events, gives null, so a caller can step
    // past the list and test the result.
    EXPECT_EQ(scene->getEvent(-1), nullptr);
    EXPECT_EQ(scene->getEvent(6), nullptr);
    EXPECT_TRUE(_warnings.empty()) << ::testing::PrintToString(_warnings);
}

// Each member is read on its own: a bad one falls back to its default and leaves the others as the
// file has them. Even {} counts as a scene, since reading fails only for text that is no JSON
// object.
TEST_F(SceneDataTest, MembersOfTheWrongTypeKeepTheirDefaults) {
    struct Case {
        const char* json;
        int sceneNo;
        const char* initBg;
        int events;
        // Null means that the row must give no warning at all. That includes the scene number too
        // large for an int, which is quietly held at 2147483647, whereas 3.5 is refused and leaves
        // 0.
        const char* warning;
    };
    const Case cases[] = {
        {R"({"SceneNo": 3, "InitBg": "", "Events": []})", 3, "", 0, nullptr},
        {R"({"SceneNo": "3", "InitBg": "a.png", "Events": []})", 0, "a.png", 0, "member \"SceneNo\" is not an integer"},
        {R"({"SceneNo": 3.5, "InitBg": "a.png", "Events": []})", 0, "a.png", 0, "member \"SceneNo\" is not an integer"},
        {R"({"SceneNo": 99999999999, "InitBg": "a.png", "Events": []})", 2147483647, "a.png", 0, nullptr},
        {R"({"SceneNo": 3, "InitBg": 5, "Events": []})", 3, "", 0, "member \"InitBg\" is not a string"},
        {R"({"SceneNo": 3, "InitBg": null, "Events": [{}]})", 3, "", 1, "member \"InitBg\" is not a string"},
        {R"({"SceneNo": 3, "InitBg": "a.png", "Events": {"Command": "talk"}})", 3, "a.png", 0,
         "\"Events\" is not an array"},
        {R"({"SceneNo": 3, "InitBg": "a.png", "Events": "talk"})", 3, "a.png", 0, "\"Events\" is not an array"},
        {R"({"SceneNo": 3, "InitBg": "a.png"})", 3, "a.png", 0, "no \"Events\" member"},
        {R"({"InitBg": "a.png", "Events": [{}]})", 0, "a.png", 1, "no \"SceneNo\" member"},
        {R"({})", 0, "", 0, "no \"InitBg\" member"},
        // A broken element still takes its place, so the indices after it stay those of the file.
        {R"({"SceneNo": 3, "InitBg": "", "Events": [1, null, "talk", [], {"Command": "end"}]})", 3, "", 5,
         "an event is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        _warnings.clear();
        SceneData* scene = SceneData::create();
        // readSceneJson() gets only text and cannot name the file it came from. The scope supplies
        // that name, and the check below expects it in front of each message.
        engine::json::WarnScope scope("scenes/scene003.json");
        ASSERT_TRUE(scene->readSceneJson(c.json));
        EXPECT_EQ(scene->getSceneNo(), c.sceneNo);
        EXPECT_EQ(scene->getInitBg(), c.initBg);
        EXPECT_EQ(scene->getEventCount(), c.events);
        if (c.warning) {
            EXPECT_TRUE(warned(std::string("scenes/scene003.json: ") + c.warning))
                << ::testing::PrintToString(_warnings);
        } else {
            EXPECT_TRUE(_warnings.empty()) << ::testing::PrintToString(_warnings);
        }
    }
    // The number at index 0 is no event but still takes a slot, so "end" is found at 1, as in the
    // file. Labels and jumps work by index and would shift if broken elements were dropped.
    SceneData* scene = SceneData::create();
    ASSERT_TRUE(scene->readSceneJson(R"({"SceneNo": 1, "InitBg": "", "Events": [1, {"Command": "end"}]})"));
    EXPECT_EQ(scene->getEvent(1)->getCommand(), "end");
}

TEST_F(SceneDataTest, TextThatIsNotAJsonObjectLeavesTheSceneAsItWas) {
    const char* const texts[] = {
        "",
        "[]",
        "null",
        "\"scene\"",
        R"({"SceneNo": 3, "InitBg": "a.png", "Events": [],})",                  // trailing comma
        "// comment\n{\"SceneNo\": 3, \"InitBg\": \"a.png\", \"Events\": []}",  // comments are not JSON
        R"({"SceneNo": 3, "InitBg": "a.png", "Events": [)",                     // cut short
        "{\"SceneNo\": 3, \"InitBg\": \"\xff\", \"Events\": []}",               // not UTF-8
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The scene number and background are set beforehand so that a partial read would show. In
        // the texts with a trailing comma or a cut end, both members stand before the error, so
        // nothing may be stored until the whole text has parsed.
        SceneData* scene = SceneData::create();
        scene->setSceneNo(12);
        scene->setInitBg("before.png");
        EXPECT_FALSE(scene->readSceneJson(text));
        EXPECT_EQ(scene->getSceneNo(), 12);
        EXPECT_EQ(scene->getInitBg(), "before.png");
        EXPECT_EQ(scene->getEventCount(), 0);
    }
    // The three bytes EF BB BF before the brace are the UTF-8 byte-order mark, which the reader
    // has to pass over before parsing.
    SceneData* scene = SceneData::create();
    ASSERT_TRUE(scene->readSceneJson("\xEF\xBB\xBF{\"SceneNo\": 3, \"InitBg\": \"\", \"Events\": []}"))
        << "a byte-order mark is allowed";
    EXPECT_EQ(scene->getSceneNo(), 3);
}

TEST_F(SceneDataTest, EmbeddedEventListsMakeAnUnnumberedScene) {
    // The form that escape views, items and hints carry under "NovelEvent".
    rapidjson::Document document;
    ASSERT_TRUE(engine::json::parse(R"({"NovelEvent": {"Events": [
        {"Command": "talk", "Args": ["1", "鍵がかかっている"]},
        {"Command": "item_get", "Args": ["12"]}
    ]}})",
                                    document));
    // An embedded list is a bare array with no place for a number or a background, so both keep
    // their defaults, 0 and the empty string.
    SceneData* scene = SceneData::create(engine::json::optObject(document, "NovelEvent")["Events"]);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getSceneNo(), 0);
    EXPECT_EQ(scene->getInitBg(), "");
    EXPECT_EQ(commandsOf(*scene), (std::vector<std::string>{"talk", "item_get"}));

    // Another list is appended after the first.
    scene->setEventList(document["NovelEvent"]["Events"]);
    // Two events and two more: setting from JSON adds to the list, unlike setting from an
    // EventList, which replaces it.
    EXPECT_EQ(scene->getEventCount(), 4);

    rapidjson::Document empty;
    ASSERT_TRUE(engine::json::parse(R"([])", empty));
    // An empty array still makes a scene, one with no events, and not null.
    EXPECT_EQ(SceneData::create(empty)->getEventCount(), 0);
}

TEST_F(SceneDataTest, EventListsHoldTheirOwnReferences) {
    SceneData* scene = SceneData::create();
    // Keeps the scene alive through the clearing of the pool below, which would otherwise destroy
    // it. The release() near the end balances this call.
    scene->retain();
    engine::RefPtr<EventData> kept = EventData::create();
    scene->setEventList({kept, EventData::create()});
    // The pool's own references are dropped first, so that the counts from here on show just the
    // holders the test knows about.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(kept->getReferenceCount(), 2u) << "ours and the scene's";

    SceneData::EventList copy = scene->getEventList();
    // The three are `kept`, the scene and the copy.
    EXPECT_EQ(kept->getReferenceCount(), 3u) << "the copy retains too";
    scene->setEventList(copy);
    // Here the scene is given its own list back. Releasing the old events before retaining the new
    // ones could destroy them half-way, so the counts and the two events must come through
    // unchanged.
    scene->setEventList(scene->getEventList());
    EXPECT_EQ(kept->getReferenceCount(), 3u) << "setting the same list changes nothing";
    copy.clear();
    EXPECT_EQ(scene->getEventCount(), 2);
    // The second event has no holder in the test. Once the pool and the copy have let go of it, a
    // count of 1 proves that the scene alone keeps it alive.
    EXPECT_EQ(scene->getEvent(1)->getReferenceCount(), 1u) << "the scene's reference is the only one left";

    scene->setEventList(SceneData::EventList());
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "the old list was released";
    scene->setEventList({kept});
    // This drops the last reference to the scene. The count of `kept` goes from 2 back to 1 as the
    // list goes with it.
    scene->release();
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "a destroyed scene releases its events";
}

TEST_F(SceneDataTest, SceneFilesAreLookedUpWithoutFallBack) {
    useContent("language_lookup");
    struct Case {
        const char* language;
        int sceneNo;
        // When the file is missing or unusable the number stays 0 and is not the one asked for, so
        // a caller can tell an empty scene from the one it wanted.
        int readNo;  // the SceneNo read, 0 for an empty scene
        const char* initBg;
        int events;
        const char* warning;
    };
    const Case cases[] = {
        {"ja", 7, 7, "hall.png", 2, nullptr},
        {"ja", 8, 8, "room.png", 1, nullptr},
        {"zh-Hant", 8, 8, "room_zh.png", 1, nullptr},
        // lang/zh-Hant exists, so scene 7 is looked for there only.
        {"zh-Hant", 7, 0, "", 0, "lang/zh-Hant/scenes/scene007.json: file not found"},
        // There is no lang/zh-Hans: the Japanese scenes are read.
        {"zh-Hans", 8, 8, "room.png", 1, nullptr},
        {"ja", 99, 0, "", 0, "scenes/scene099.json: file not found"},
        {"ja", 9, 0, "", 0, "scenes/scene009.json: not valid JSON"},
        {"ja", 10, 0, "", 0, "scenes/scene010.json: the scene is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.sceneNo));
        _warnings.clear();
        // The language has to be set before the scene is made, because create() looks up and reads
        // the file at once.
        useLanguage(c.language);
        SceneData* scene = SceneData::create(c.sceneNo);
        // A failed load does not give null. It shows only in the scene's empty members and in the
        // warning.
        ASSERT_NE(scene, nullptr) << "init succeeds whatever the file";
        EXPECT_EQ(scene->getSceneNo(), c.readNo);
        EXPECT_EQ(scene->getInitBg(), c.initBg);
        EXPECT_EQ(scene->getEventCount(), c.events);
        if (c.warning) {
            EXPECT_TRUE(warned(c.warning)) << ::testing::PrintToString(_warnings);
        }
    }
    useLanguage("ja");
    SceneData* seven = SceneData::create(7);
    EXPECT_EQ(commandsOf(*seven), (std::vector<std::string>{"talk", "end"}));
    // The reader leaves the script tags in a line as they are; "[c no=1]" comes through as plain
    // text.
    EXPECT_EQ(seven->getEvent(0)->getArgs(2), "ようこそ、[c no=1]。");
}

TEST_F(SceneDataTest, EveryFileOfTheJsonTestSuitePassesThroughEachReader) {
    const std::string folder = std::string(LQ_TESTDATA_DIR) + "/json-test-suite/test_parsing/";
    const std::vector<std::string> names = engine::FileUtils::listDirectory(folder);
    // A wrong or empty folder would let the loop below pass without testing anything.
    ASSERT_GT(names.size(), 300u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_TRUE(engine::FileUtils::readFile(folder + name, text, engine::json::MAX_CONTENT_FILE_BYTES));

        // The scene file form: the suite's must-fail files never give a scene.
        SceneData* fromText = SceneData::create();
        const bool read = fromText->readSceneJson(text);
        // The suite's prefixes say what to expect: "n_" files must be refused and "y_" files are
        // valid JSON. Of the valid ones only the "y_object" files are claimed here, because a
        // valid array or number is still no scene.
        if (name.compare(0, 2, "n_") == 0) {
            EXPECT_FALSE(read);
        }
        if (name.compare(0, 8, "y_object") == 0) {
            EXPECT_TRUE(read);
        }
        if (!read) {
            // Whatever made the read fail, no events may be left behind from the part before the
            // error.
            EXPECT_EQ(fromText->getEventCount(), 0);
        }

        // The embedded form: every element of an array is one event, anything else none.
        rapidjson::Document document;
        // The embedded form starts from a parsed document, so a file that does not parse is passed
        // over. A valid document of another type, such as a string, gives an empty scene and not
        // null.
        if (engine::json::parse(text, document)) {
            SceneData* embedded = SceneData::create(document);
            ASSERT_NE(embedded, nullptr);
            EXPECT_EQ(embedded->getEventCount(), document.IsArray() ? static_cast<int>(document.Size()) : 0);
        }
        // Two scenes are made for many of the files and no frame runs here to empty the pool, so
        // it is cleared after each file.
        engine::AutoreleasePool::getInstance().clear();
    }
}
