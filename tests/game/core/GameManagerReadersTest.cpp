// The settings, characters and dials files, and the language-aware file paths.
#include "ContentTest.h"

#include <map>

#include "game/core/ChapterData.h"
#include "game/core/CharacterData.h"
#include "game/escape/DialData.h"
#include "game/escape/DialManager.h"

namespace {

// Records what the manager hands on after reading characters: how often, and which names under
// which numbers.
class CharacterHooks : public GameHooks {
public:
    void setCharacterData(const GameManager::CharacterTable& characters) override {
        ++_calls;
        // Clearing first makes the map show the latest table alone, so names from an earlier call
        // cannot hide a missing entry.
        _names.clear();
        for (const auto& entry : characters) _names[entry.first] = entry.second->getName();
    }
    int _calls = 0;
    std::map<int, std::string> _names;
};

using ReadersTest = ContentTest;

// The instance is fetched anew on each call, because one test deletes it midway and a kept pointer
// would dangle.
DialManager* dials() { return DialManager::getInstance(); }

}  // namespace

// The key of a chapter is the two-digit number in its block name, from Chapter00 to Chapter10.
// Chapter03 is therefore found under 3 although its ChapterNo says 5, and Chapter11 and the
// one-digit Chapter3 are passed over. Members that are missing or of the wrong type get defaults
// without spoiling the rest of the block.
TEST_F(ReadersTest, SettingsKeyChaptersByTheirBlockName) {
    ASSERT_TRUE(manager()->readSettingsJson(R"({"Settings": {
        "Share": {"Context": "事件を解決した！", "Footer": " #ランタンクイル"},
        "Chapter00": {"Name": "序章"},
        "Chapter03": {"ChapterNo": 5, "Name": "第三章", "Title": "時計塔", "FirstNo": 301, "FirstSceneNo": 310,
                      "GameNo": 302, "GameViewNo": 320, "GameCharacterNo": 2, "SecondNo": 303, "SecondSceneNo": 330,
                      "OtherPart": [{"No": 304, "SceneNo": 340}, {"No": 305, "SceneNo": 350}, {"No": 304, "SceneNo": 341},
                                    {"No": 306}, {"No": "307", "SceneNo": 370}]},
        "Chapter10": {"Name": "終章", "FirstNo": "1001"},
        "Chapter11": {"Name": "幻の章"},
        "Chapter3": {"Name": "名前が二桁でない"}
    }})"));
    GameManager* gm = manager();
    EXPECT_EQ(gm->getShareContext(), "事件を解決した！");
    EXPECT_EQ(gm->getShareFooter(), " #ランタンクイル");

    OrvaneNovel::ChapterData* three = gm->getChapterData(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getChapterNo(), 5);
    EXPECT_EQ(gm->getChapterData(5), nullptr) << "ChapterNo is not the key";
    EXPECT_EQ(three->getName(), "第三章");
    EXPECT_EQ(three->getTitle(), "時計塔");
    EXPECT_EQ(three->getFirstNo(), 301);
    EXPECT_EQ(three->getFirstSceneNo(), 310);
    EXPECT_EQ(three->getGameNo(), 302);
    EXPECT_EQ(three->getGameViewNo(), 320);
    EXPECT_EQ(three->getGameCharacterNo(), 2);
    EXPECT_EQ(three->getSecondNo(), 303);
    EXPECT_EQ(three->getSecondSceneNo(), 330);

    struct PartCase {
        int part;
        int sceneNo;
    };
    // Part 304 is listed twice and the later scene, 341, wins. Part 306 has no SceneNo and gives
    // -1. The part whose number is the string "307" is found neither under 307 nor under 0. Number
    // 303 is the chapter's SecondNo, which is not looked up among the other parts.
    const PartCase parts[] = {{304, 341}, {305, 350}, {306, -1}, {307, -1}, {303, -1}, {0, -1}};
    for (const PartCase& c : parts) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(three->getOtherSceneNo(c.part), c.sceneNo);
    }

    ASSERT_NE(gm->getChapterData(0), nullptr);
    EXPECT_EQ(gm->getChapterData(0)->getName(), "序章");
    ASSERT_NE(gm->getChapterData(10), nullptr);
    EXPECT_EQ(gm->getChapterData(10)->getFirstNo(), 0) << "a member of the wrong type counts as absent";
    EXPECT_EQ(gm->getChapterData(11), nullptr);
    // The three entries are 0, 3 and 10; an entry for a skipped block would show up here.
    EXPECT_EQ(gm->getChapterTable().size(), 3u);

    // Without an argument getChapterData uses the number set here, which is again the key and not
    // the ChapterNo member.
    gm->setChapterNo(3);
    EXPECT_EQ(gm->getChapterData(), three);
}

// One good record is loaded into each of the three tables, then unusable input is read on top. A
// failed parse returns false and valid JSON of the wrong shape returns true, but both must leave
// the loaded records in place.
TEST_F(ReadersTest, BrokenOrOddFilesLeaveTheTablesAsTheyWere) {
    GameManager* gm = manager();
    ASSERT_TRUE(gm->readSettingsJson(R"({"Settings": {"Chapter01": {"Name": "一"}}})"));
    ASSERT_TRUE(gm->readCharactersJson(R"({"Characters": [{"No": 1, "Name": "陽菜"}]})"));
    ASSERT_TRUE(dials()->readDialsJson(R"({"Dials": [{"Name": "d1"}]})"));

    // These fail as JSON for different reasons: no text at all, an object that is not closed, a
    // member without a value, a trailing comma, and two bytes that start no value.
    const char* broken[] = {"", "{", R"({"Settings": })", "[1,]", "\xEF\xBB"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(gm->readSettingsJson(text));
        EXPECT_FALSE(gm->readCharactersJson(text));
        EXPECT_FALSE(dials()->readDialsJson(text));
    }
    // Valid JSON outside the format reads as nothing new.
    const char* odd[] = {"[]", "null", "7", R"({"Settings": [], "Characters": {}, "Dials": 3})",
                         R"({"Settings": {"Chapter01": 5}, "Characters": [5, "x"], "Dials": [5, null]})"};
    for (const char* text : odd) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(gm->readSettingsJson(text));
        EXPECT_TRUE(gm->readCharactersJson(text));
        EXPECT_TRUE(dials()->readDialsJson(text));
    }
    // The last odd text held a number where Chapter01 should be an object. That must not replace
    // the good record with an empty one.
    ASSERT_NE(gm->getChapterData(1), nullptr);
    EXPECT_EQ(gm->getChapterData(1)->getName(), "一");
    ASSERT_NE(gm->getCharacter(1), nullptr);
    EXPECT_EQ(gm->getCharacter(1)->getName(), "陽菜");
    EXPECT_NE(dials()->getDialObject("d1"), nullptr);
}

// Records are filed by "No". A later record with the same number replaces the earlier one without
// merging: the second number 2 has no voice, so "voice_a" is gone. The hooks receive the finished
// table, not single records.
TEST_F(ReadersTest, CharactersByNumberTheLaterWins) {
    CharacterHooks hooks;
    manager()->setHooks(&hooks);
    // An empty list is still a successful read, so the result is true although the hook is not
    // called.
    EXPECT_TRUE(manager()->readCharactersJson(R"({"Characters": []})"));
    EXPECT_EQ(hooks._calls, 0) << "an empty table is not handed on";

    ASSERT_TRUE(manager()->readCharactersJson(R"({"Characters": [
        {"No": 2, "Name": "最初", "Voice": "voice_a"},
        {"No": 3, "Name": "蒼", "NickName": "アオ", "FullName": "藤原 蒼", "Voice": "voice_c", "BaseColor": "0xFF3366CC"},
        {"No": 2, "Name": "二番目"},
        {"Name": "番号なし", "No": "4"}
    ]})"));
    OrvaneNovel::CharacterData* two = manager()->getCharacter(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getName(), "二番目");
    EXPECT_EQ(two->getVoice(), "") << "the later record replaces the earlier whole";
    OrvaneNovel::CharacterData* three = manager()->getCharacter(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->getNickName(), "アオ");
    EXPECT_EQ(three->getFullName(), "藤原 蒼");
    EXPECT_EQ(three->getBaseColor(), "0xFF3366CC");
    EXPECT_EQ(manager()->getCharacter(4), nullptr);
    ASSERT_NE(manager()->getCharacter(0), nullptr) << "a character without a number is number 0";
    EXPECT_EQ(manager()->getCharacter(0)->getName(), "番号なし");

    // Four records came in, two of them with number 2, and the hook is called once with the three
    // that remain.
    EXPECT_EQ(hooks._calls, 1);
    EXPECT_EQ(hooks._names, (std::map<int, std::string>{{0, "番号なし"}, {2, "二番目"}, {3, "蒼"}}));
}

// Settings and characters are looked for in the directory of the current language alone, so a
// translation must bring its own copy. The dials file is shared between languages.
TEST_F(ReadersTest, FilesOfAnotherLanguageHaveNoJapaneseFallBack) {
    useContent("translated");
    ASSERT_TRUE(manager()->readSettingsFile());
    EXPECT_EQ(manager()->getChapterData(1)->getTitle(), "第一章");
    ASSERT_TRUE(dials()->readDialsFile());
    EXPECT_NE(dials()->getDialObject("dial_safe"), nullptr);
    // Reading does not clear what is already loaded, so both managers are dropped here. Otherwise
    // the chapter and dial found below could be left over from the Japanese files.
    GameManager::deleteInstance();
    DialManager::deleteInstance();

    useLanguage("zh-Hant");
    ASSERT_TRUE(manager()->readSettingsFile());
    EXPECT_EQ(manager()->getChapterData(1)->getTitle(), "第一章（繁體）");
    EXPECT_FALSE(manager()->readCharactersFile()) << "the translation has no characters file";
    EXPECT_EQ(manager()->getCharacter(1), nullptr);
    ASSERT_TRUE(dials()->readDialsFile()) << "one dials file serves every language";
    EXPECT_NE(dials()->getDialObject("dial_safe"), nullptr);
}

// Scenes, views and items take the translated file if it exists and the plain path if not, decided
// file by file. In zh-Hant "key.png" has a translated picture and "lamp.png" does not; zh-Hans has
// no directory here, so all its paths are the plain ones.
TEST_F(ReadersTest, FilePathsFollowTheLanguage) {
    useContent("translated");
    ASSERT_TRUE(manager()->readLanguageFile());  // Japanese: its lists are empty
    struct Case {
        const char* language;
        const char* scene;
        const char* view;
        const char* item;
        const char* missingItem;
    };
    const Case cases[] = {
        {"ja", "scenes/scene007.json", "escapes/view123.json", "items/key.png", "items/lamp.png"},
        {"zh-Hant", "lang/zh-Hant/scenes/scene007.json", "lang/zh-Hant/escapes/view123.json",
         "lang/zh-Hant/images/items/key.png", "items/lamp.png"},
        {"zh-Hans", "scenes/scene007.json", "escapes/view123.json", "items/key.png", "items/lamp.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language changes without another call to readLanguageFile, so these paths cannot
        // rest on the lists that it loads.
        useLanguage(c.language);
        EXPECT_EQ(manager()->getFilePathScene(7), c.scene);
        EXPECT_EQ(manager()->getFilePathEscapeView(123), c.view);
        EXPECT_EQ(manager()->getFilePathItems("key.png"), c.item);
        EXPECT_EQ(manager()->getFilePathItems("lamp.png"), c.missingItem);
    }
    // The scene number is filled with zeros to at least three digits, so 7 becomes 007 while 1234
    // is written in full.
    EXPECT_EQ(manager()->getFilePathScene(1234), "scenes/scene1234.json");
}

// Backgrounds, events and pictures go by the lists from the language file, unlike scenes and
// items. "room.png" is in the background list but not in the events list, so the same name gives a
// translated path in one folder and the plain path in the other.
TEST_F(ReadersTest, StoryPicturesAreTranslatedOnlyWhenListed) {
    useContent("translated");
    useLanguage("zh-Hant");
    ASSERT_TRUE(manager()->readLanguageFile());
    EXPECT_EQ(manager()->getFilePathNovelBg("room.png"), "lang/zh-Hant/images/bg/room.png");
    EXPECT_EQ(manager()->getFilePathNovelBg("hall.png"), "bg/hall.png");
    EXPECT_EQ(manager()->getFilePathNovelEvents("letter.png"), "lang/zh-Hant/images/events/letter.png");
    EXPECT_EQ(manager()->getFilePathNovelEvents("room.png"), "events/room.png") << "each list steers its own folder";
    EXPECT_EQ(manager()->getFilePathNovelPictures("photo.png"), "lang/zh-Hant/images/pictures/photo.png");

    useLanguage("ja");  // the lists no longer count
    EXPECT_EQ(manager()->getFilePathNovelBg("room.png"), "bg/room.png");
}
