// The item catalogue and its file, and the inventories by group.
#include "game/escape/ItemManager.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "game/core/ChapterData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/story/SceneData.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempDir.h"

namespace {

// Items 12, 13 and 21.
const char CATALOGUE[] = R"({"Items": [{"No": 12, "Name": "真鍮の鍵"}, {"No": 13}, {"No": 21}]})";

// Tests here replace the global file search settings, so the fixture saves both before each test
// and puts them back afterwards. Without that, a temporary or fixture directory would stay in the
// search paths of whatever test runs next in the same process.
class ItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        _searchPaths = files.getSearchPaths();
        _resolutions = files.getSearchResolutionsOrder();
        // The sink captures this fixture by pointer, so TearDown must take it away again. Left in
        // place, a later warning would be pushed into the vector of a destroyed test object.
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
    }
    void TearDown() override {
        engine::setWarningSink({});
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths(_searchPaths);
        files.setSearchResolutionsOrder(_resolutions);
        lqtest::resetGame();
    }

    // The manager is fetched anew on every call and not kept in the fixture, because several tests
    // call deleteInstance halfway through. A pointer held across that call would dangle.
    static ItemManager* items() { return ItemManager::getInstance(); }

    // An ASSERT in a helper leaves only the helper, not the test that called it. If the catalogue
    // failed to load, the calling test would still run on and report further failures.
    static void loadCatalogue() { ASSERT_TRUE(items()->readItemsJson(CATALOGUE)); }

    // Writes a settings record that ties the chapter to a character, then makes that chapter
    // current. The key is "Chapter0" followed by the number, so enterChapter(3, 2) yields
    // {"Settings": {"Chapter03": {"GameCharacterNo": 2}}}. Use single-digit chapters, as 10 would
    // give "Chapter010".
    static void enterChapter(int chapter, int character) {
        ASSERT_TRUE(GameManager::getInstance()->readSettingsJson(
            R"({"Settings": {"Chapter0)" + std::to_string(chapter) + R"(": {"GameCharacterNo": )" +
            std::to_string(character) + "}}}"));
        GameManager::getInstance()->setChapterNo(chapter);
    }

    // Keeps order and repeats, so one comparison with a vector checks what is in a list, where it
    // stands and how often.
    static std::vector<int> numbers(const ItemManager::ItemList& list) {
        std::vector<int> result;
        for (const auto& item : list) result.push_back(item->getNo());
        return result;
    }
    // Goes through getItemAllList because getItemList would create the very group being looked
    // for. Tests compare the result with {0, 2}, so they also rely on groups being listed in
    // ascending order.
    static std::vector<int> groups() {
        std::vector<int> result;
        for (const auto& entry : items()->getItemAllList()) result.push_back(entry.first);
        return result;
    }

    std::vector<std::string> _warnings;

private:
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutions;
};

}  // namespace

// --- the catalogue

TEST_F(ItemTest, CatalogueReadsEveryMemberAndTheLaterOfARepeatedNo) {
    ASSERT_TRUE(items()->readItemsJson(R"({"Items": [
        {"No": 7, "Name": "懐中時計", "Image": "watch.png", "ImageDetail": "watch_big.png", "Description": "止まっている"},
        {"No": 12, "Name": "最初の鍵"},
        {"No": 12, "Name": "後の鍵"},
        {"No": "30", "Name": 5, "Image": null, "Description": ["x"]},
        3, "item", null, [],
        {}
    ]})"));
    ItemData* watch = items()->getItemObject(7);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->getName(), "懐中時計");
    EXPECT_EQ(watch->getImage(), "watch.png");
    EXPECT_EQ(watch->getImageDetail(), "watch_big.png");
    EXPECT_EQ(watch->getDescription(), "止まっている");

    ASSERT_NE(items()->getItemObject(12), nullptr);
    EXPECT_EQ(items()->getItemObject(12)->getName(), "後の鍵");

    // Members of the wrong type count as absent: that record and the empty one are both item 0,
    // the later winning; elements that are not objects make no record at all.
    EXPECT_EQ(items()->getItemObject(30), nullptr);
    ItemData* zero = items()->getItemObject(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getName(), "");
    EXPECT_EQ(zero->getImage(), "");
    // Nine elements leave three records: four are not objects, the two with No 12 share one entry,
    // and the two without a usable number share entry 0. That leaves 7, 12 and 0.
    EXPECT_EQ(items()->getItemTable().size(), 3u);
    EXPECT_EQ(items()->getItemObject(99), nullptr);
}

TEST_F(ItemTest, NovelEventOnlyWhenItHasEvents) {
    ASSERT_TRUE(items()->readItemsJson(R"({"Items": [
        {"No": 1, "NovelEvent": {"Events": [{"Command": "talk", "Args": ["1", "鍵が開いた"]}, {"Command": "getitem"}]}},
        {"No": 2, "NovelEvent": {"Events": []}},
        {"No": 3, "NovelEvent": null},
        {"No": 4, "NovelEvent": {"Commands": []}},
        {"No": 5, "NovelEvent": "talk"},
        {"No": 6, "NovelEvent": {"Events": {"Command": "talk"}}},
        {"No": 7}
    ]})"));
    struct Case {
        int no;
        int events;  // -1: no story scene
    };
    // What decides is whether "NovelEvent" is an object with an "Events" member, not whether that
    // member is usable. Item 2 (an empty array) and item 6 (an object in place of the array) both
    // get a scene with 0 events, while item 4, which lacks the member, gets no scene.
    const Case cases[] = {{1, 2}, {2, 0}, {3, -1}, {4, -1}, {5, -1}, {6, 0}, {7, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        ItemData* item = items()->getItemObject(c.no);
        ASSERT_NE(item, nullptr);
        OrvaneNovel::SceneData* scene = item->getNovelEvent();
        if (c.events < 0) {
            EXPECT_EQ(scene, nullptr);
            continue;
        }
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getEventCount(), c.events);
        EXPECT_EQ(scene->getSceneNo(), 0);
    }
    OrvaneNovel::SceneData* scene = items()->getItemObject(1)->getNovelEvent();
    EXPECT_EQ(scene->getEvent(0)->getCommand(), "talk");
    // Arguments count from 1 while events count from 0: getArgs(2) is the second entry of "Args"
    // in event 0.
    EXPECT_EQ(scene->getEvent(0)->getArgs(2), "鍵が開いた");
    EXPECT_EQ(scene->getEvent(1)->getCommand(), "getitem");
}

TEST_F(ItemTest, NovelEventHoldsOneReference) {
    engine::RefPtr<ItemData> item = ItemData::create();
    engine::RefPtr<OrvaneNovel::SceneData> first = OrvaneNovel::SceneData::create();
    engine::RefPtr<OrvaneNovel::SceneData> second = OrvaneNovel::SceneData::create();
    // Empties the pool first, so that the counts below include only the references held by the
    // local pointers and by the item.
    engine::AutoreleasePool::getInstance().clear();

    item->setNovelEvent(first.get());
    item->setNovelEvent(first.get());  // the same scene again
    // Two references: the local pointer and the item. Retaining again on the repeated call would
    // give 3, and releasing without retaining would give 1.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    item->setNovelEvent(second.get());
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // Drops the last reference to the item, whose destruction must release the scene it holds;
    // only the local pointer to the second scene remains.
    item = nullptr;
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

TEST_F(ItemTest, BrokenOrOddTextAddsNothing) {
    struct Case {
        // A std::string and not a char pointer, so that the case with the NUL byte keeps what
        // follows it. The part before the NUL is complete JSON, so a reader stopping there would
        // return true and add item 1.
        std::string text;
        bool result;
    };
    // The result tells only whether the text parses as JSON. Valid JSON of the wrong shape still
    // returns true, so a caller cannot take true to mean that items were loaded.
    const Case cases[] = {
        {"", false},
        {R"({"Items": [{"No": 1}])", false},                             // cut short
        {R"({"Items": [{"No": 1},]})", false},                           // trailing comma
        {std::string(R"({"Items": [{"No": 1}]})") + '\0' + "]", false},  // a NUL byte inside
        {R"([{"No": 1}])", true},                                        // the root is not an object
        {R"("Items")", true},
        {R"({})", true},
        {R"({"Items": {"No": 1}})", true},  // "Items" is not an array
        {R"({"Items": null})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(items()->readItemsJson(c.text), c.result);
        EXPECT_TRUE(items()->getItemTable().empty());
    }
}

TEST_F(ItemTest, FileOfTheLanguageWithoutFallBack) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_FIXTURES_DIR) + "/items/translated/"});
    engine::FileUtils::getInstance().setSearchResolutionsOrder({});
    struct Case {
        const char* code;
        bool result;
        const char* nameOf12;  // nullptr: no item 12
        bool has13;
    };
    const Case cases[] = {
        {"ja", true, "真鍮の鍵", true},
        {"zh-Hant", true, "黃銅鑰匙", false},  // only what the translation lists
        {"zh-Hans", false, nullptr, false},    // no file of its own, and no Japanese fall-back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts each language with a new manager, so a record found below can only come from this
        // language's file and not from the case before. The language is set ahead of the read
        // because readItemsFile takes no argument for it.
        ItemManager::deleteInstance();
        GameSettings::setLanguageCode(c.code);
        EXPECT_EQ(items()->readItemsFile(), c.result);
        ItemData* key = items()->getItemObject(12);
        if (c.nameOf12) {
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->getName(), c.nameOf12);
        } else {
            EXPECT_EQ(key, nullptr);
        }
        EXPECT_EQ(items()->getItemObject(13) != nullptr, c.has13);
    }
}

TEST_F(ItemTest, WrongTypesInTheFileAreReportedWithItsName) {
    lqtest::TempDir dir;
    dir.write("data/items.json", R"({"Items": [{"No": 4, "Name": 4}]})");
    engine::FileUtils::getInstance().setSearchPaths({dir.path()});
    engine::FileUtils::getInstance().setSearchResolutionsOrder({});
    // A member of the wrong type does not fail the read: the record is kept with an empty name,
    // and one warning names both the file and the member.
    ASSERT_TRUE(items()->readItemsFile());
    ASSERT_NE(items()->getItemObject(4), nullptr);
    EXPECT_EQ(items()->getItemObject(4)->getName(), "");
    // Has to be an ASSERT, since the lines below index the first warning.
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_NE(_warnings[0].find("data/items.json"), std::string::npos) << _warnings[0];
    EXPECT_NE(_warnings[0].find("\"Name\""), std::string::npos) << _warnings[0];
}

// --- inventories

TEST_F(ItemTest, SameItemTwiceStaysOnceAndOneRecordServesTwoGroups) {
    loadCatalogue();
    items()->addPlayerItem(12, 0, false);
    items()->addPlayerItem(13, 0, false);
    items()->addPlayerItem(12, 0, false);
    items()->addPlayerItem(12, 1, false);
    EXPECT_EQ(numbers(items()->getItemList(0)), (std::vector<int>{12, 13}));
    EXPECT_EQ(numbers(items()->getItemList(1)), (std::vector<int>{12}));
    // Compares addresses, not contents: both groups point at one shared record, so a change to it
    // would show in each.
    EXPECT_EQ(items()->getItemList(0)[0].get(), items()->getItemList(1)[0].get());
    EXPECT_EQ(items()->getItemList(1)[0].get(), items()->getItemObject(12)) << "the catalogue's own record";

    items()->addPlayerItem(12, 1, true);
    EXPECT_EQ(numbers(items()->getItemList(1)), (std::vector<int>{12, 12})) << "duplicates asked for";
}

TEST_F(ItemTest, UnknownItemsAndMissingGroupsChangeNothing) {
    loadCatalogue();
    // The number is looked up before the group is made, so unknown item 99 leaves no empty group 5
    // behind.
    items()->addPlayerItem(99, 5, false);
    items()->removePlayerItem(12, 6);
    EXPECT_FALSE(items()->hasPlayerItem(12, 7));
    EXPECT_TRUE(items()->getItemAllList().empty()) << "none of them creates a group";

    ItemManager::deleteInstance();  // a broken file: an empty catalogue, so nothing is ever gained
    ASSERT_FALSE(items()->readItemsJson("{"));
    items()->addPlayerItem(12, 0, false);
    EXPECT_TRUE(items()->getItemAllList().empty());
}

TEST_F(ItemTest, LosingRemovesTheFirstMatchAndKeepsTheOrder) {
    loadCatalogue();
    for (int no : {12, 13, 21}) items()->addPlayerItem(no, 0, false);
    // The list is now 12, 13, 21, 13. Removing the first 13 gives 12, 21, 13; removing the last
    // would have given 12, 13, 21.
    items()->addPlayerItem(13, 0, true);
    items()->removePlayerItem(13, 0);
    EXPECT_EQ(numbers(items()->getItemList(0)), (std::vector<int>{12, 21, 13}));
    EXPECT_TRUE(items()->hasPlayerItem(13, 0));
    items()->removePlayerItem(13, 0);
    items()->removePlayerItem(13, 0);  // none left
    EXPECT_EQ(numbers(items()->getItemList(0)), (std::vector<int>{12, 21}));
    EXPECT_FALSE(items()->hasPlayerItem(13, 0));
}

TEST_F(ItemTest, GetItemListCreatesTheGroupAndHandsOutACopy) {
    loadCatalogue();
    // Reading is not free of side effects here: asking for group 4 adds it, empty, to the
    // inventories. hasPlayerItem does not do this.
    EXPECT_TRUE(items()->getItemList(4).empty());
    const ItemManager::Inventories all = items()->getItemAllList();
    ASSERT_EQ(all.count(4), 1u);
    EXPECT_TRUE(all.at(4).empty());

    items()->addPlayerItem(12, 4, false);
    ItemManager::ItemList copy = items()->getItemList(4);
    copy.clear();
    ItemManager::Inventories allCopy = items()->getItemAllList();
    allCopy.clear();
    EXPECT_EQ(numbers(items()->getItemList(4)), (std::vector<int>{12}));
}

TEST_F(ItemTest, BothResetForms) {
    loadCatalogue();
    items()->addPlayerItem(12, 0, false);
    items()->addPlayerItem(13, 2, false);

    items()->resetPlayerItem(false, 2);
    EXPECT_EQ(groups(), (std::vector<int>{0, 2})) << "the group stays";
    // Uses at() on the full map, since getItemList would itself create the group if the reset had
    // removed it.
    EXPECT_TRUE(items()->getItemAllList().at(2).empty());
    EXPECT_EQ(numbers(items()->getItemList(0)), (std::vector<int>{12}));
    items()->resetPlayerItem(false, 9);
    EXPECT_EQ(groups(), (std::vector<int>{0, 2})) << "resetting a group without a list creates none";

    items()->resetPlayerItem(true, 2);
    EXPECT_TRUE(items()->getItemAllList().empty()) << "every group goes, whatever group is named";
}

TEST_F(ItemTest, NegativeGroupIsTheChaptersCharacter) {
    loadCatalogue();
    // The character is worked out at the time of the call. Item 12 therefore stays in group 0 when
    // the chapter changes below, and the last check finds it there still.
    items()->addPlayerItem(12, -1, false);
    EXPECT_EQ(groups(), (std::vector<int>{0})) << "no chapter record: character 0";

    enterChapter(3, 2);
    items()->addPlayerItem(13, -1, false);
    items()->addPlayerItem(21, 2, false);
    EXPECT_EQ(numbers(items()->getItemList(2)), (std::vector<int>{13, 21}));
    // Any negative number is meant to act as -1 does; -7 also resolves to group 2, the current
    // character's.
    EXPECT_TRUE(items()->hasPlayerItem(21, -7));
    items()->removePlayerItem(13, -1);
    EXPECT_EQ(numbers(items()->getItemList(-1)), (std::vector<int>{21}));
    items()->resetPlayerItem(false, -1);
    EXPECT_TRUE(items()->getItemList(2).empty());
    EXPECT_EQ(numbers(items()->getItemList(0)), (std::vector<int>{12}));
}

TEST_F(ItemTest, LosingTheSelectedItemClearsTheSelection) {
    loadCatalogue();
    GameManager* game = GameManager::getInstance();
    items()->changePlayerItem(12, 0, 1);
    // The sign of the change picks adding or removing, and its size is not a number of copies:
    // after +3 here, a single -1 below leaves no 13 in the list.
    items()->changePlayerItem(13, 0, 3);
    game->setSelectedItemNo(12);

    items()->changePlayerItem(13, 0, -1);
    EXPECT_EQ(game->getSelectedItemNo(), 12) << "another item lost";
    items()->changePlayerItem(12, 0, 0);
    EXPECT_EQ(numbers(items()->getItemList(0)), (std::vector<int>{12})) << "change 0 touches nothing";
    EXPECT_EQ(game->getSelectedItemNo(), 12);

    items()->changePlayerItem(12, 0, -2);
    EXPECT_EQ(game->getSelectedItemNo(), 0);
    EXPECT_TRUE(items()->getItemList(0).empty());
}

TEST_F(ItemTest, RecordsOutliveTheManagerWhileHeld) {
    loadCatalogue();
    items()->addPlayerItem(12, 0, false);
    engine::RefPtr<ItemData> held = items()->getItemObject(12);
    // With the pool emptied, only the catalogue, the list of group 0 and the local pointer can
    // still hold the record. Deleting the manager drops the first two, leaving a count of 1.
    engine::AutoreleasePool::getInstance().clear();
    ItemManager::deleteInstance();
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getName(), "真鍮の鍵");
}

TEST(ItemGroupIndex, TabOfTheEvidenceFile) {
    struct Case {
        int no;
        int tab;
    };
    // Each pair straddles an edge between tabs of twenty numbers, counted from 1: (20 - 1) / 20 is
    // 0 and (21 - 1) / 20 is 1. Results are held within 0 to 5, so 101 and INT_MAX share the last
    // tab. INT_MIN is listed because subtracting 1 from it would overflow.
    const Case cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0},  {1, 0},  {20, 0},  {21, 1},  {40, 1},     {41, 2},
                          {60, 2},      {61, 3}, {80, 3}, {81, 4}, {100, 4}, {101, 5}, {INT_MAX, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        EXPECT_EQ(ItemManager::getGroupIndex(c.no), c.tab);
    }
}
