// The game state: switches and counters, choices, memo, chapter reset and sharing.
#include "game/core/GameManager.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/platform/Host.h"
#include "game/platform/NativeBridge.h"
#include "tests/support/GameReset.h"

namespace {

// An item record as the catalogue would hand it out.
class TestItem : public engine::Ref {
public:
    explicit TestItem(int no) : _no(no) {}
    int _no;
};

// Plays the application's side of the hooks. It owns a small catalogue with the items 5, 6 and 7,
// counts or records the calls the tests ask about, and passes analytics and sharing to
// NativeBridge, where the host set by ShareTest receives them.
class RecordingHooks : public GameHooks {
public:
    RecordingHooks() {
        for (int no : {5, 6, 7}) {
            // A new item starts with one reference and the table's RefPtr adds a second. The
            // release below brings it back to one, the count that the memo test starts from.
            auto* item = new TestItem(no);
            _items[no] = item;
            item->release();  // the table's reference is the only one
        }
    }
    // The raw pointer carries no reference of its own, so whoever stores the item must retain it.
    // An unknown number gives null.
    MemoItem* getItemObject(int no) override {
        const auto it = _items.find(no);
        return it == _items.end() ? nullptr : it->second.get();
    }
    // The cast holds because getItemObject hands out TestItem objects and nothing else.
    int getItemNo(const MemoItem& item) override { return static_cast<const TestItem&>(item)._no; }
    void resetInventory() override { ++_inventoryResets; }
    void saveChapterReset() override {
        ++_chapterSaves;
        // The save copies the state as it is after the reset.
        _savedEsctime = GameManager::getInstance()->getVertsTable()["esctime"];
    }
    void playSe(const std::string& name) override { _sounds.push_back(name); }
    // The platform's calls go on to the bridge, as the application's hooks send them.
    void sendAnalyticsScreen(const std::string& name) override { PlatformEx::NativeBridge::sendAnalyticsScreen(name); }
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override {
        PlatformEx::NativeBridge::sendAnalyticsEvent(screen, category, action, label, value);
    }
    void openShareDialog(const std::string& text, const std::string& picturePath) override {
        PlatformEx::NativeBridge::openShareDialog(text.c_str(), picturePath.c_str());
    }

    std::map<int, engine::RefPtr<TestItem>> _items;
    int _inventoryResets = 0;
    int _chapterSaves = 0;
    // Starts at -1, so a save that never came cannot be mistaken for one that saw a zero counter.
    int _savedEsctime = -1;
    std::vector<std::string> _sounds;
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager()->setHooks(&_hooks); }
    // gtest calls this before the fixture's members are destroyed, so _hooks still exists while
    // the game is being reset.
    void TearDown() override {
        lqtest::resetGame();
    }
    // Looks up the instance on each call, because a test may delete the manager and a stored
    // pointer would then dangle.
    static GameManager* manager() { return GameManager::getInstance(); }

    // Turns the memo into plain item numbers in memo order, so that one comparison checks both
    // contents and order. The cast relies on the memo holding only items from the catalogue in
    // _hooks.
    std::vector<int> memoNumbers() const {
        std::vector<int> numbers;
        for (const auto& item : manager()->getMemoList()) numbers.push_back(static_cast<TestItem*>(item.get())->_no);
        return numbers;
    }

    RecordingHooks _hooks;
};

// A back end that keeps capture requests until the test answers them.
class CapturingRenderer : public engine::Renderer {
public:
    void beginFrame(const engine::Color4B&) override {}
    void endFrame() override {}
    void fillRect(const engine::AffineTransform&, const engine::Rect&, const engine::Color4B&) override {}
    void beginGroup() override {}
    void endGroup(std::uint8_t, const std::vector<engine::Rect>*) override {}
    // Nothing is reported here. The callback waits in _pending, so a test can look at the state
    // between the request and its answer.
    void requestCapture(const std::string& fullPath, engine::CaptureCallback done) override {
        _paths.push_back(fullPath);
        _pending.push_back(std::move(done));
    }
    // Answers the oldest waiting request. The callback is moved out and its entry erased before it
    // runs, so it may ask for another capture without disturbing the vector it came from. With
    // nothing pending the assertion fails and leaves this method.
    void answer(bool ok) {
        ASSERT_FALSE(_pending.empty());
        engine::CaptureCallback done = std::move(_pending.front());
        _pending.erase(_pending.begin());
        done(ok, _paths.back());
    }
    // Paths are not removed when a request is answered, so the size counts all captures asked for
    // so far.
    std::vector<std::string> _paths;
    std::vector<engine::CaptureCallback> _pending;
};

// The far end of the bridge: it records screens, events and shares. The other calls do nothing or
// return empty or false answers.
class ShareHost : public PlatformEx::Host {
public:
    void sendAnalyticsScreen(const std::string& name) override { _screens.push_back(name); }
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override {
        // Joining the arguments in order into one string lets a single comparison catch a value
        // that is changed, dropped or swapped.
        _events.push_back(screen + "|" + category + "|" + action + "|" + label + "|" + std::to_string(value));
    }
    void openStorePage(const std::string&) override {}
    void openReview(const std::string&) override {}
    bool isNewReviewController() override { return false; }
    std::string getLanguageCode() override { return ""; }
    void openShareDialog(const std::string& text, const std::string& path) override { _shares.push_back({text, path}); }
    std::string getRemoteConfig(const std::string&) override { return ""; }

    std::vector<std::string> _screens;
    std::vector<std::string> _events;
    std::vector<std::pair<std::string, std::string>> _shares;
};

// Adds the two outer ends that sharing needs, a renderer that delays captures and a host that
// records what is shared.
class ShareTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        // The current renderer must be saved before it is replaced, since TearDown puts it back.
        _previousRenderer = engine::Director::getInstance().getRenderer();
        engine::Director::getInstance().setRenderer(&_renderer);
        PlatformEx::NativeBridge::setHost(&_host);
    }
    // Undoes SetUp in reverse order. The host and the renderer are members of the fixture, so the
    // bridge and the director must let go of them before the fixture is destroyed.
    void TearDown() override {
        PlatformEx::NativeBridge::setHost(nullptr);
        engine::Director::getInstance().setRenderer(_previousRenderer);
        GameManagerTest::TearDown();
    }
    CapturingRenderer _renderer;
    ShareHost _host;

private:
    engine::Renderer* _previousRenderer = nullptr;
};

}  // namespace

// The two tables treat unknown keys differently. Asking for a switch leaves the table alone, while
// asking for a counter adds it with 0, so merely reading a counter changes which keys exist.
TEST_F(GameManagerTest, GetSWCreatesNothingWhileGetVertsCreatesZero) {
    EXPECT_FALSE(manager()->getSW(123));
    EXPECT_EQ(manager()->getSWTable().count(123), 0u);
    manager()->setSW(123, true);
    EXPECT_TRUE(manager()->getSW(123));
    manager()->setSW(123, false);
    EXPECT_FALSE(manager()->getSW(123));
    // Switching off stores false and keeps the entry; "off" and "not set" read alike through getSW
    // but differ in the table.
    EXPECT_EQ(manager()->getSWTable().count(123), 1u);

    // This must come before the first getVerts, which creates the entry.
    EXPECT_EQ(manager()->getVertsTable().count("hint101"), 0u);
    EXPECT_EQ(manager()->getVerts("hint101"), 0);
    ASSERT_EQ(manager()->getVertsTable().count("hint101"), 1u);
    manager()->setVerts("hint101", 4);
    EXPECT_EQ(manager()->getVerts("hint101"), 4);
}

// The results of adding and removing tell whether the list changed: a number already there is not
// added again and keeps its place, and removing an absent number gives false.
TEST_F(GameManagerTest, SelectedNumbersKeepOrderWithoutRepeats) {
    EXPECT_TRUE(manager()->addSelectedNum(30));
    EXPECT_TRUE(manager()->addSelectedNum(10));
    EXPECT_FALSE(manager()->addSelectedNum(30));
    EXPECT_EQ(manager()->getSelectedNumList(), (std::vector<int>{30, 10}));
    EXPECT_TRUE(manager()->isExistSelectedNum(10));
    EXPECT_FALSE(manager()->isExistSelectedNum(20));
    EXPECT_FALSE(manager()->removeSelectedNum(20));
    EXPECT_TRUE(manager()->removeSelectedNum(30));
    EXPECT_FALSE(manager()->removeSelectedNum(30));
    EXPECT_EQ(manager()->getSelectedNumList(), (std::vector<int>{10}));
}

TEST_F(GameManagerTest, MemoHoldsEachCatalogueRecordOnceAndRetainsIt) {
    // A plain pointer, so the test itself adds nothing to the reference count it checks. The
    // catalogue's reference keeps the item alive throughout.
    TestItem* five = _hooks._items[5].get();
    manager()->addPlayerMemo(5);
    manager()->addPlayerMemo(6);
    manager()->addPlayerMemo(5);   // already there
    manager()->addPlayerMemo(99);  // no such item
    EXPECT_EQ(memoNumbers(), (std::vector<int>{5, 6}));
    EXPECT_EQ(five->getReferenceCount(), 2u) << "the catalogue's and the memo's";

    // Taken after the count was checked, because the copy holds references of its own until it is
    // cleared.
    GameManager::MemoList copy = manager()->getMemoList();
    copy.clear();
    EXPECT_EQ(memoNumbers(), (std::vector<int>{5, 6})) << "getMemoList hands out a copy";

    manager()->removePlayerMemo(7);  // not in the memo
    manager()->removePlayerMemo(5);
    EXPECT_EQ(memoNumbers(), (std::vector<int>{6}));
    // Removal must give back the memo's reference; a count still at 2 would mean that the item
    // leaks.
    EXPECT_EQ(five->getReferenceCount(), 1u);

    // Replaces the whole memo: item 6 was still in it and is gone afterwards. The given order is
    // kept, 7 before 5.
    manager()->setMemoList({_hooks._items[7].get(), _hooks._items[5].get()});
    EXPECT_EQ(memoNumbers(), (std::vector<int>{7, 5}));
    manager()->resetPlayerMemo();
    EXPECT_TRUE(manager()->getMemoList().empty());
    EXPECT_EQ(five->getReferenceCount(), 1u);
}

// Items are looked up through the hooks, so without hooks no number can be resolved. Adding and
// removing must then do nothing instead of calling through a null pointer.
TEST_F(GameManagerTest, MemoWithoutCatalogueStaysEmpty) {
    manager()->setHooks(nullptr);
    manager()->addPlayerMemo(5);
    manager()->removePlayerMemo(5);
    EXPECT_TRUE(manager()->getMemoList().empty());
}

// Chapter 2 owns the switches and plain counters 201 to 299, the hint counters 200 to 299 and its
// own exc counters. The lower bounds differ: "200" keeps its 7 while "hint200" is cleared.
// Neighbours such as 300 and exc311 must survive, as must esc101, which belongs to chapter 1, and
// esctime is set to 29.
TEST_F(GameManagerTest, ResetOfChapterTwoClearsOnlyItsEscapeProgress) {
    GameManager* gm = manager();
    for (int no : {199, 200, 201, 250, 299, 300}) gm->setSW(no, true);
    for (const char* key : {"199", "200", "201", "299", "300", "hint199", "hint200", "hint250", "hint299", "hint300",
                            "exc211", "exc221", "exc231", "exc311", "esc101", "UnlockChapter"}) {
        // All counters start at 7, so a cleared one, a kept one and the 29 of esctime are easy to
        // tell apart.
        gm->setVerts(key, 7);
    }
    gm->setSelectedItemNo(6);
    gm->addPlayerMemo(5);

    gm->resetGameChapterData(2, false);

    struct SwitchCase {
        int no;
        bool on;
    };
    const SwitchCase switches[] = {{199, true}, {200, true}, {201, false}, {250, false}, {299, false}, {300, true}};
    for (const SwitchCase& c : switches) {
        SCOPED_TRACE(c.no);
        EXPECT_EQ(gm->getSW(c.no), c.on);
    }
    struct CounterCase {
        const char* key;
        int value;
    };
    const CounterCase counters[] = {
        {"199", 7},     {"200", 7},     {"201", 0},     {"299", 0},           {"300", 7},      {"hint199", 7},
        {"hint200", 0}, {"hint250", 0}, {"hint299", 0}, {"hint300", 7},       {"exc211", 0},   {"exc221", 0},
        {"exc231", 0},  {"exc311", 7},  {"esc101", 7},  {"UnlockChapter", 7}, {"esctime", 29},
    };
    for (const CounterCase& c : counters) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(gm->getVertsTable()[c.key], c.value);
    }
    // Only counters that existed are cleared; none are made up.
    EXPECT_EQ(gm->getVertsTable().count("250"), 0u);
    // Looking at the count instead of the value matters here, since getVerts would create the
    // counter and hide the difference.
    EXPECT_EQ(gm->getVertsTable().count("hint201"), 0u);
    EXPECT_EQ(gm->getSWTable().count(202), 0u);

    // The inventory, the selected item and the memo are reset whichever chapter the items came
    // from. No save is expected because the second argument was false.
    EXPECT_EQ(_hooks._inventoryResets, 1);
    EXPECT_EQ(gm->getSelectedItemNo(), 0);
    EXPECT_TRUE(gm->getMemoList().empty());
    EXPECT_EQ(_hooks._chapterSaves, 0);
}

TEST_F(GameManagerTest, ResetWithSaveWritesTheResetState) {
    // Starts from a value other than 29, so the 29 seen by the save can only come from the reset.
    manager()->setVerts("esctime", 3);
    manager()->setVerts("esc101", 2);
    manager()->resetGameChapterData(1, true);
    EXPECT_EQ(manager()->getVerts("esc101"), 0);
    EXPECT_EQ(_hooks._chapterSaves, 1);
    EXPECT_EQ(_hooks._savedEsctime, 29);
}

// The numbers cover zero, negatives and both ends of int. Chapter 21474836 is the edge for a block
// of a hundred: times 100 it is 2147483600, which still fits, but the end of the block,
// 2147483699, is beyond INT_MAX. The lowest int is written as a difference because 2147483648 does
// not fit an int.
TEST_F(GameManagerTest, ResetOfAnyChapterNumberReturns) {
    for (int chapter : {0, -1, 10, 21474836, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(chapter);
        manager()->resetGameChapterData(chapter, false);
        EXPECT_EQ(manager()->getVerts("esctime"), 29);
    }
}

// A share first asks for a screenshot and opens the dialog when the capture reports back. Until
// then getIsCapturing is true and a further share is dropped whole: "二度目" is not shared later, and
// the camera sounds once.
TEST_F(ShareTest, TwoSharesInARowTakeOneScreenshot) {
    GameManager* gm = manager();
    gm->setShareContext("事件を解決した！");
    gm->setShareFooter(" #ランタンクイル");
    gm->openShareDialog("");
    gm->openShareDialog("二度目");
    ASSERT_EQ(_renderer._paths.size(), 1u);
    EXPECT_EQ(_renderer._paths[0], engine::FileUtils::getInstance().getWritablePath() + "screenshot.jpg");
    EXPECT_EQ(_hooks._sounds, (std::vector<std::string>{"camera"}));
    EXPECT_TRUE(gm->getIsCapturing());
    EXPECT_TRUE(_host._shares.empty()) << "nothing is shared before the picture exists";

    // A stale picture of the same path must not be shown: the cache lets go of it.
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    // Puts a texture in the cache under the screenshot's path, as if an earlier share had been
    // shown. Every capture uses the same path, so a kept entry would show the old picture.
    engine::TextureCache::getInstance().addTexture(engine::Texture2D::createWithRgba(pixel, 1, 1), _renderer._paths[0]);
    _renderer.answer(true);
    EXPECT_FALSE(engine::TextureCache::getInstance().hasTexture(_renderer._paths[0]));
    ASSERT_EQ(_host._shares.size(), 1u);
    // Empty text stands for the context followed by the footer, joined without anything between;
    // the space comes from the footer itself.
    EXPECT_EQ(_host._shares[0].first, "事件を解決した！ #ランタンクイル");
    EXPECT_EQ(_host._shares[0].second, _renderer._paths[0]);
    EXPECT_FALSE(gm->getIsCapturing());

    // Once the capture is over the next share takes its own picture; a failed one shares nothing.
    gm->openShareDialog("自分の言葉で");
    ASSERT_EQ(_renderer._paths.size(), 2u);
    // A failed capture must also end the capturing state, or the following share would be dropped
    // as a repeat.
    _renderer.answer(false);
    EXPECT_EQ(_host._shares.size(), 1u);
    EXPECT_FALSE(gm->getIsCapturing());
    gm->openShareDialog("自分の言葉で");
    _renderer.answer(true);
    ASSERT_EQ(_host._shares.size(), 2u);
    // Text given by the caller is shared as it is, without the footer.
    EXPECT_EQ(_host._shares[1].first, "自分の言葉で");
}

// The renderer still holds the callback after the manager is deleted. When the report arrives the
// callback must notice this and neither touch the old instance nor share the picture.
TEST_F(ShareTest, CaptureReportAfterTheManagerIsGoneIsHarmless) {
    manager()->openShareDialog("");
    GameManager::deleteInstance();
    _renderer.answer(true);
    EXPECT_TRUE(_host._shares.empty());
}

// The calls travel from the manager through RecordingHooks and NativeBridge to ShareHost. The
// values must arrive in the same order, with the Japanese text and the 0 intact.
TEST_F(ShareTest, AnalyticsPassUnchanged) {
    manager()->sendAnalyticsScreen("TitleScene");
    manager()->sendAnalyticsEvent("GameApplication", "アプリ", "起動", "新規", 0);
    EXPECT_EQ(_host._screens, (std::vector<std::string>{"TitleScene"}));
    EXPECT_EQ(_host._events, (std::vector<std::string>{"GameApplication|アプリ|起動|新規|0"}));
}
