// Script actions on a small story layout: each effect's path and timing, with and without skip,
// the overlays made on demand, missing targets, and option values that must still end.
#include "game/story/ScriptActions.h"

#include <optional>
#include <sstream>

#include "StoryTest.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Composites.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/audio/AudioManager.h"
#include "tests/fixtures/audio/SoundFixtures.h"
#include "tests/support/GameReset.h"
#include "tests/support/TestStage.h"

using engine::Node;
using engine::Vec2;

namespace {

const engine::Size SCREEN(640, 1136);
const Vec2 CHARACTER_1(480, 300);  // where character 1 (right) stands

// Counts over the whole action manager and not for one node, so an effect left running anywhere
// below or beside the expected target is noticed.
std::size_t runningActions() { return engine::Director::getInstance().getActionManager()->getNumberOfRunningActions(); }

// Everything an effect could change, for every node below `node`, as text.
void describe(const Node* node, std::ostringstream& out, int depth) {
    const engine::Color3B& c = node->getColor();
    // The casts make the colour parts and the opacity print as numbers; a stream writes a byte as
    // a character. Depth becomes indentation, so a node added, removed or moved to another parent
    // changes the text as well as a changed value does.
    out << std::string(depth * 2, ' ') << node->getName() << " pos " << node->getPosition().x << ","
        << node->getPosition().y << " scale " << node->getScaleX() << "," << node->getScaleY() << " rot "
        << node->getRotation() << " anchor " << node->getAnchorPoint().x << "," << node->getAnchorPoint().y << " rgb "
        << int(c.r) << "," << int(c.g) << "," << int(c.b) << " opacity " << int(node->getOpacity()) << "\n";
    for (const Node* child : node->getChildren()) describe(child, out, depth + 1);
}

// Gives the whole tree as one string, so a test can take it before and after an effect and compare
// the two for equality.
std::string describe(const Node* node) {
    std::ostringstream out;
    describe(node, out, 0);
    return out.str();
}

// Each test gets a 60 frames a second stage, on which 0.5 s is 30 frames; most frame counts below
// rest on that. A test that needs other frames, or a clean layout for each row, calls useStage()
// again. Script effects are built by effect(), or built and run by start().
class ScriptActionsTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        useStage(1.0f / 60.0f);
    }
    void TearDown() override {
        lqtest::resetGame();
        StoryTest::TearDown();
    }

    // A fresh stage with frames of `frameInterval` seconds and the story layout on it:
    //   NovelScene / PanelMain / PanelBg / NovelBgSprite
    //                          / PanelCharacter / CharMain_0, CharMain_1, CharMain_2
    //                          / PanelFlashScreen / OldPicture
    void useStage(float frameInterval) {
        // The old stage goes before the new one is made. Node pointers taken before this call
        // belong to the old stage and must be looked up again afterwards.
        _stage.reset();
        _stage.emplace(frameInterval);
        _root = _stage->add(named(Node::create(), "NovelScene"));
        Node* main = add(_root, "PanelMain", SCREEN);
        Node* bg = add(main, "PanelBg", SCREEN);
        add(bg, "NovelBgSprite", SCREEN)->setPosition(SCREEN.width / 2, SCREEN.height / 2);
        Node* characters = add(main, "PanelCharacter", SCREEN);
        for (int n = 0; n < 3; ++n) {
            Node* character = add(characters, "CharMain_" + std::to_string(n), engine::Size(200, 400));
            character->setAnchorPoint(Vec2(0.5f, 0.0f));  // standing on their feet
            // The numbers do not run from left to right: 0 stands in the middle at 480 - 160 =
            // 320, 1 on the right at 480, and 2 on the left at 480 - 320 = 160.
            character->setPosition(CHARACTER_1.x - 160.0f * (n == 1 ? 0 : n == 0 ? 1 : 2), CHARACTER_1.y);
        }
        // The flash panel starts with something in it, so that a test can tell whether an effect
        // replaced its content or left it alone.
        add(add(main, "PanelFlashScreen", SCREEN), "OldPicture", SCREEN);
    }

    static Node* named(Node* node, const std::string& name) {
        node->setName(name);
        return node;
    }
    static Node* add(Node* parent, const std::string& name, const engine::Size& size) {
        Node* node = named(Node::create(), name);
        node->setContentSize(size);
        parent->addChild(node);
        return node;
    }

    Node* node(const std::string& path) const {
        Node* found = _stage->find("NovelScene/" + path);
        // An ASSERT macro returns without a value and so cannot stand in a function that returns a
        // node. The path in the message tells which lookup failed.
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    Node* character1() const { return node("PanelMain/PanelCharacter/CharMain_1"); }
    Node* screen() const { return node("PanelMain"); }

    static ScriptActions* actions() { return ScriptActions::getInstance(); }

    // The one action of a script of one command.
    engine::Action* effect(const std::string& script, bool skip = false) {
        // Every command has to yield exactly one action, even one that is unknown or has no
        // target; the tests for missing targets rely on it.
        ScriptActions::ActionList list = actions()->getActionListFromScript(script, _root, skip);
        EXPECT_EQ(list.size(), 1u) << script;
        return list.empty() ? nullptr : list.front().get();  // the pool keeps it until the next frame
    }
    // Builds the effect, runs it on the root and lets one frame pass: its animation has started.
    void start(const std::string& script, bool skip = false) {
        engine::Action* action = effect(script, skip);
        if (action) _root->runAction(action);
        _stage->frames(1);
    }

    std::optional<lqtest::TestStage> _stage;
    // Belongs to the stage and is replaced with it by useStage().
    Node* _root = nullptr;
};

}  // namespace

// --- scripts into lists

TEST_F(ScriptActionsTest, ListHoldsTheEffectsInTheOrderTheyStand) {
    struct Case {
        const char* script;
        // The move with time=1 counts as 0 because its entry merely starts the animation on the
        // character, so what follows does not wait for it. Of the commands in these rows only [w]
        // holds the list up. Text outside the brackets adds no entry.
        std::vector<double> durations;  // instant call-backs last 0
    };
    const Case cases[] = {
        {"", {}},
        {"括弧のない文", {}},
        {"[w time=0.5][shake]", {0.5, 0.0}},
        {"[w time=2]あ[w time=1]い[w]", {2.0, 1.0, 0.0}},
        {"あ[c no=99]い[w time=0.25]", {0.0, 0.25}},  // an unknown name reference stays as a do-nothing
        {"[se name=bomb][move num=1 x=3 time=1][w time=0.5]", {0.0, 0.0, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<double> durations;
        for (const auto& action : actions()->getActionListFromScript(c.script, _root, false)) {
            durations.push_back(action->getDuration());
        }
        // Exact comparison works because each time used here, such as 0.5 or 0.25, can be held
        // exactly in binary. A value such as 0.1 would need a tolerance.
        EXPECT_EQ(durations, c.durations);
    }
}

TEST_F(ScriptActionsTest, ShakeStartsWhenThePauseBeforeItEnds) {
    ScriptActions::ActionList list = actions()->getActionListFromScript("[w time=0.5][shake]", _root, false);
    ASSERT_EQ(list.size(), 2u);
    // The entries are chained the way a line's script plays them, one after the other, so the
    // shake's call-back is reached only when the pause is over.
    _root->runAction(engine::Sequence::create({list[0].get(), list[1].get()}));

    // One frame short of the 30 that make 0.5 s, so the pause is still on and the screen has not
    // been touched.
    _stage->frames(29);
    EXPECT_EQ(screen()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(screen()->getPosition(), Vec2(0, 0));
    _stage->frames(1);  // 0.5 s
    EXPECT_EQ(screen()->getNumberOfRunningActions(), 1u);
    // The frame that ends the pause only puts the shake on the screen node. The first movement
    // comes a frame later, towards the corner up and to the right, so both coordinates grow.
    _stage->frames(1);
    EXPECT_GT(screen()->getPosition().x, 0.0f);
    EXPECT_GT(screen()->getPosition().y, 0.0f);
}

// The time may stand in quotes or carry a unit, as in .25s. Text that is no number, a negative
// value and nan all become 0, and a huge one is held at MAX_OPTION_TIME, so that a mistake in a
// script cannot stop the story for good.
TEST_F(ScriptActionsTest, WaitReadsItsTimeAndIsZeroUnderSkip) {
    struct Case {
        const char* script;
        bool skip;
        double seconds;
    };
    const Case cases[] = {
        {"[w]", false, 0.0},
        {"[w time=0.5]", false, 0.5},
        {"[w time='1.5']", false, 1.5},
        {"[w time=.25s]", false, 0.25},
        {"[w time=abc]", false, 0.0},
        {"[w time=-3]", false, 0.0},
        {"[w time=nan]", false, 0.0},
        {"[w time=1e9]", false, ScriptCommand::MAX_OPTION_TIME},
        {"[w time=2]", true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine::Action* wait = effect(c.script, c.skip);
        ASSERT_NE(wait, nullptr);
        EXPECT_NEAR(wait->getDuration(), c.seconds, 1e-6);
    }
}

// --- shake

TEST_F(ScriptActionsTest, ShakeFollowsItsPathStepByStepAndEndsWhereItStarted) {
    useStage(0.01f);  // a shake step of 0.04 s is four frames
    struct Case {
        const char* script;
        const char* path;
        int framesPerStep;
        // On one axis a shake has 2 x count + 2 steps: 2 for count=0, 6 for count=2, and the
        // default's 4 fit a count of 1. The last step is the way home. A direction that is neither
        // "vertical" nor "horizon", such as "sideways", shakes on both axes.
        std::vector<Vec2> corners;  // relative to the start, one per step
    };
    const Case cases[] = {
        // with the defaults: 4 × 0.04 s = 0.16 s on one axis, 6 × 0.04 s = 0.24 s on both
        {"[shake dir=vertical]", "PanelMain", 4, {{0, 4}, {0, -4}, {0, 4}, {0, 0}}},
        {"[shake dir=horizon]", "PanelMain", 4, {{4, 0}, {-4, 0}, {4, 0}, {0, 0}}},
        {"[shake]", "PanelMain", 4, {{4, 4}, {-4, 4}, {4, -4}, {-4, -4}, {4, 4}, {0, 0}}},
        {"[shake dir=vertical count=2 range=3]", "PanelMain", 4, {{0, 3}, {0, -3}, {0, 3}, {0, -3}, {0, 3}, {0, 0}}},
        {"[shake dir=horizon count=0 range=2 time=0.1]", "PanelMain", 10, {{2, 0}, {0, 0}}},
        {"[shake target=chara num=1 dir=sideways range=1]",
         "PanelMain/PanelCharacter/CharMain_1",
         4,
         {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Node* target = node(c.path);
        const Vec2 home = target->getPosition();
        // start() lets one frame pass, which puts the shake in place without moving the target, so
        // the steps below are counted from the home position.
        start(c.script);
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            SCOPED_TRACE(i);
            // Stops a frame before the corner to see that the shake is still running; the next
            // frame completes the step. With 4 frames to a step that is 3 + 1.
            _stage->frames(c.framesPerStep - 1);
            EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
            _stage->frames(1);
            EXPECT_NEAR(target->getPosition().x, home.x + c.corners[i].x, 1e-3);
            EXPECT_NEAR(target->getPosition().y, home.y + c.corners[i].y, 1e-3);
        }
        EXPECT_EQ(runningActions(), 0u);
        // The corners allow for rounding but the end does not: a small error left by each shake
        // would add up and let the screen drift over a long scene.
        EXPECT_EQ(target->getPosition(), home);
    }
}

// --- targets that are not there

TEST_F(ScriptActionsTest, EffectsOfMissingNodesOrUnknownNamesDoNothing) {
    const char* const scripts[] = {
        "[shake target=chara num=9]",
        "[move num=9 x=10 time=1]",
        "[zoom num=-1 scale=2 time=1]",
        "[rotate num=3 angle=90 time=1]",
        "[jump num=5]",
        "[tint num=9 color=0xff000000 time=1]",
        "[c no=99]",
        "[sparkle time=1]",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        // The picture of the whole tree is taken before the effect is built, because building
        // alone can already add nodes to the layout.
        const std::string before = describe(_root);
        start(script);
        _stage->frames(1);
        EXPECT_EQ(describe(_root), before);
        EXPECT_EQ(runningActions(), 0u);
    }
    // The tag itself is unknown here, which is a mistake in the script and is reported.
    EXPECT_TRUE(warned("[sparkle]"));
}

TEST_F(ScriptActionsTest, LayoutWithoutItsPanelsGetsQuietDoNothingsAndAWarning) {
    // This node has none of the story panels below it, so each of the five effects fails at the
    // first step of its path.
    Node* bare = _stage->add(named(Node::create(), "Bare"));
    ScriptActions::ActionList list = actions()->getActionListFromScript(
        "[shake][flash][tint target=bg color=0x80ff0000][move target=bg x=5][jump]", bare, false);
    ASSERT_EQ(list.size(), 5u);
    // The actions run side by side and not in sequence, so each has had its turn within the two
    // frames below.
    for (const auto& action : list) bare->runAction(action.get());
    _stage->frames(2);
    // The flash and the background tint make overlays on demand, but with no panel to put them in
    // they must not hang them on the bare node.
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    EXPECT_EQ(runningActions(), 0u);
    EXPECT_TRUE(warned("PanelMain"));

    // Only the last node may be missing without a word: a character off stage is normal.
    _warnings.clear();
    actions()->getActionListFromScript("[shake target=chara num=9][move num=2 x=1]", _root, false);
    EXPECT_TRUE(_warnings.empty());
}

// --- skip

TEST_F(ScriptActionsTest, UnderSkipMovesAreImmediateAndShakesSoundsAndFlashesDoNothing) {
    lqtest::TempDir dir;
    // The sound file really exists. Silence in the [se] row therefore comes from skip and not from
    // a file that could not be found.
    dir.write("sounds/se/bomb.wav", lqtest::makeSilentWav(0.5));
    engine::FileUtils::getInstance().setSearchPaths({dir.path()});

    struct Case {
        const char* script;
        Vec2 offset;
        float scale;
        float rotation;
    };
    const Case cases[] = {
        {"[move num=1 x=100 time=1]", {100, 0}, 1, 0},     {"[zoom num=1 scale=2 time=5]", {0, 0}, 2, 0},
        {"[rotate num=1 angle=90 time=5]", {0, 0}, 1, 90}, {"[jump num=1 x=10 y=20 time=5]", {10, 20}, 1, 0},
        {"[shake target=chara num=1]", {0, 0}, 1, 0},      {"[shake]", {0, 0}, 1, 0},
        {"[se name=sounds/se/bomb]", {0, 0}, 1, 0},        {"[flash]", {0, 0}, 1, 0},
        {"[flash target=chara num=1]", {0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new layout for every row: the effects take hold at once and would otherwise add up
        // from one row to the next.
        useStage(1.0f / 60.0f);
        // One frame has to be enough even for the rows with time=5, since skip takes the time away
        // and keeps the result.
        start(c.script, true);
        EXPECT_EQ(runningActions(), 0u);  // nothing left to run: done at once, or never begun
        EXPECT_EQ(character1()->getPosition(), CHARACTER_1 + c.offset);
        EXPECT_FLOAT_EQ(character1()->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(character1()->getRotation(), c.rotation);
        EXPECT_EQ(character1()->getColor(), engine::Color3B::WHITE);
        EXPECT_EQ(screen()->getPosition(), Vec2(0, 0));
        EXPECT_NE(node("PanelMain/PanelFlashScreen")->getChildByName("OldPicture"), nullptr);  // no overlay made
        EXPECT_TRUE(engine::AudioEngine::getTracks().empty());
    }
}

// Unlike the moves, a tint keeps its full time under skip: 1 s for the colour, 1 s for the alpha
// and 1 s of pause, 180 frames in all. The black is reached after 60 of them, and frame 179 still
// finds the action running.
TEST_F(ScriptActionsTest, TintKeepsItsThreePhasesUnderSkip) {
    start("[tint num=1 color=0xff000000 time=1]", true);
    _stage->frames(60);
    EXPECT_EQ(character1()->getColor(), engine::Color3B(0, 0, 0));
    _stage->frames(119);
    EXPECT_EQ(character1()->getNumberOfRunningActions(), 1u);
    _stage->frames(1);  // 3 s
    EXPECT_EQ(character1()->getNumberOfRunningActions(), 0u);
}

// --- flash

TEST_F(ScriptActionsTest, FlashMakesItsOverlayAndGreysItInAndOutCountTimes) {
    Node* panel = node("PanelMain/PanelFlashScreen");
    // The flash is built here and run further down, so that what building does can be told from
    // what running does.
    engine::Action* flash = effect("[flash count=2 time=0.2]");
    // The overlay is made when the effect is built, in place of whatever the panel held.
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    Node* overlay = panel->getChildByName("SpriteFlash");
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(overlay), nullptr);
    EXPECT_EQ(overlay->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(overlay->getContentSize(), SCREEN);
    // Being clear at first, the overlay can lie over the scene from the moment it is made without
    // being seen.
    EXPECT_EQ(overlay->getOpacity(), 0);

    _root->runAction(flash);
    _stage->frames(1);
    // The grey is given to the overlay when the flash starts to run. It comes from the shared
    // flash colour, so the two have to agree.
    EXPECT_EQ(overlay->getColor(), actions()->getFlashColor());
    EXPECT_EQ(actions()->getFlashColor(), engine::Color3B(168, 168, 168));
    // Each flash: fade in over 0.1 s, out over 0.1 s, then 0.2 s dark.
    const struct {
        int frames;
        // At 60 frames a second each flash takes 6 frames in, 6 out and 12 dark, 24 in all. The
        // rows add up to 47, so the action is still there after them, and the single frame that
        // follows makes 48, or 0.8 s.
        int opacity;
    } steps[] = {{6, 255}, {6, 0}, {11, 0}, {1, 0}, {6, 255}, {6, 0}, {11, 0}};
    for (const auto& step : steps) {
        _stage->frames(step.frames);
        EXPECT_EQ(overlay->getOpacity(), step.opacity);
    }
    EXPECT_EQ(overlay->getNumberOfRunningActions(), 1u);
    _stage->frames(1);  // 0.8 s
    EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);

    // A later flash uses the same overlay.
    effect("[flash]");
    // The same pointer as before: a second flash finds the overlay by its name and does not stack
    // another on top.
    EXPECT_EQ(panel->getChildByName("SpriteFlash"), overlay);
}

TEST_F(ScriptActionsTest, FlashOfACharacterRecoloursItAndLeavesItTransparent) {
    start("[flash target=chara num=1 time=0.2]");
    // The character itself takes the flash colour, as no separate overlay is laid over it.
    EXPECT_EQ(character1()->getColor(), engine::Color3B(168, 168, 168));
    _stage->frames(6);
    EXPECT_EQ(character1()->getOpacity(), 255);
    // A further 0.1 s completes the fade out, and the character ends at opacity 0.
    _stage->frames(6);
    EXPECT_EQ(character1()->getOpacity(), 0);
    // The screen overlay is made all the same, but stays clear.
    Node* overlay = node("PanelMain/PanelFlashScreen/SpriteFlash");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getOpacity(), 0);
}

TEST_F(ScriptActionsTest, FlashDoesNothingWhenThePlayerTurnedFlashesOff) {
    GameManager::getInstance()->setConfigFlashDisabled(true);
    for (const char* script : {"[flash]", "[flash target=chara num=1 count=3]"}) {
        SCOPED_TRACE(script);
        // The comparison covers the overlay too: with flashes off, "OldPicture" must still be in
        // its panel and no "SpriteFlash" may have been made, even though building a flash normally
        // makes one.
        const std::string before = describe(_root);
        start(script);
        _stage->frames(10);
        EXPECT_EQ(describe(_root), before);
        EXPECT_EQ(runningActions(), 0u);
    }
}

// --- tint

TEST_F(ScriptActionsTest, TintTakesTheColourThenTheAlphaThenPauses) {
    struct Case {
        const char* script;
        const char* path;
        // The colour reads as 0xAARRGGBB: 0x8000ff00 gives green with an alpha of 0x80, or 128.
        // With no colour given the target becomes white and opaque, while a word such as "red"
        // becomes black and opaque.
        engine::Color3B colour;
        int opacity;
    };
    const Case cases[] = {
        {"[tint num=1 color=red time=0.5]", "PanelMain/PanelCharacter/CharMain_1", {0, 0, 0}, 255},  // not 0xAARRGGBB
        {"[tint num=1 color=0x8000ff00 time=0.5]", "PanelMain/PanelCharacter/CharMain_1", {0, 255, 0}, 0x80},
        {"[tint num=1 time=0.5]", "PanelMain/PanelCharacter/CharMain_1", {255, 255, 255}, 255},
        {"[tint target=bg color=0x80ff0000 time=0.5]", "PanelMain/PanelBg/SpriteTint", {255, 0, 0}, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        useStage(1.0f / 60.0f);
        // These starting values differ from every expected result, so a tint that did nothing
        // could not pass. They also show that the effect sets the colour outright and does not mix
        // it with the old one.
        character1()->setColor(engine::Color3B(10, 20, 30));
        character1()->setOpacity(100);
        start(c.script);
        // Looked up after the start because the background's "SpriteTint" does not exist until the
        // effect has been built.
        Node* target = node(c.path);
        // Kept to show that the first phase changes the colour alone; the opacity follows in the
        // second half second.
        const int opacityBefore = target->getOpacity();
        _stage->frames(30);
        EXPECT_EQ(target->getColor(), c.colour);
        EXPECT_EQ(target->getOpacity(), opacityBefore);
        _stage->frames(30);
        EXPECT_EQ(target->getOpacity(), c.opacity);
        // The third phase changes nothing that can be seen but still holds the action for another
        // 0.5 s. It is checked on its 29th frame and again on its 30th.
        _stage->frames(29);
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        _stage->frames(1);  // 1.5 s
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ScriptActionsTest, BackgroundVeilIsMadeOnceOverThePicture) {
    Node* bg = node("PanelMain/PanelBg");
    // Building the effect is enough to make the veil; nothing in this test is run.
    effect("[tint target=bg color=0x80ff0000]");
    ASSERT_EQ(bg->getChildrenCount(), 2u);
    // Children are drawn in order, so the last one lies on top of those before it.
    Node* veil = bg->getChildren().back();  // over the picture
    EXPECT_EQ(veil->getName(), "SpriteTint");
    EXPECT_NE(dynamic_cast<engine::Sprite*>(veil), nullptr);
    EXPECT_EQ(veil->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(veil->getContentSize(), SCREEN);
    // A clear veil leaves the picture as it was until a tint runs.
    EXPECT_EQ(veil->getOpacity(), 0);

    // A second tint has to find the veil already there. Another layer for each tint would darken
    // the picture more and more.
    effect("[tint target=bg color=0x00ff0000]");
    EXPECT_EQ(bg->getChildrenCount(), 2u);
    EXPECT_EQ(bg->getChildByName("SpriteTint"), veil);
}

// --- move, zoom, rotate, jump

TEST_F(ScriptActionsTest, MoveGoesByItsDistanceOverItsTime) {
    Node* picture = node("PanelMain/PanelBg/NovelBgSprite");
    const Vec2 pictureStart = picture->getPosition();
    start("[move target=bg x=-40 y=20 time=0.5]");
    // This second start lets a frame pass for the background too, so its move is one frame along
    // when the 14 below begin. That makes 15 of 30 frames, half the way: -20 and +10.
    start("[move num=1 x=100]");  // no time: at once
    EXPECT_EQ(character1()->getPosition(), CHARACTER_1 + Vec2(100, 0));
    _stage->frames(14);
    EXPECT_NEAR(picture->getPosition().x, pictureStart.x - 20, 1e-3);
    EXPECT_NEAR(picture->getPosition().y, pictureStart.y + 10, 1e-3);
    _stage->frames(15);
    EXPECT_EQ(picture->getPosition(), pictureStart + Vec2(-40, 20));
    EXPECT_EQ(runningActions(), 0u);
}

TEST_F(ScriptActionsTest, ZoomScalesAboutItsAnchorAndPutsTheOldAnchorBack) {
    struct Case {
        const char* script;
        // The options multiply the scale the target has: 2 x 1.5 = 3. An axis given on its own
        // overrides the common scale, so scale=2 with y=0.5 gives 4 and 1, and with x alone the
        // other axis keeps its 2.
        float scaleX, scaleY;  // from a start of 2
        Vec2 anchorWhileScaling;
    };
    const Case cases[] = {
        {"[zoom num=1 scale=1.5 ax=0.5 ay=1 time=0.5]", 3, 3, {0.5f, 1}},
        {"[zoom num=1 x=2 time=0.5]", 4, 2, {0.5f, 0.5f}},
        {"[zoom num=1 scale=2 y=0.5 ax=0 time=0.5]", 4, 1, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        useStage(1.0f / 60.0f);
        Node* target = character1();
        // A start other than 1 is needed here, since from 1 a factor and an absolute scale would
        // give the same result.
        target->setScale(2);
        engine::Action* zoom = effect(c.script);
        // The anchor to come back to is the one of the moment the effect was built.
        target->setAnchorPoint(Vec2(0.25f, 0.25f));
        _root->runAction(zoom);
        _stage->frames(1);  // the call-back starts the zoom
        _stage->frames(15);
        // Half-way through, the anchor from the script is in force; a part left out, as ax and ay
        // are in the second row, counts as 0.5.
        EXPECT_EQ(target->getAnchorPoint(), c.anchorWhileScaling);
        _stage->frames(15);
        EXPECT_FLOAT_EQ(target->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(target->getScaleY(), c.scaleY);
        EXPECT_EQ(target->getAnchorPoint(), Vec2(0.5f, 0.0f));
        EXPECT_EQ(runningActions(), 0u);
    }
}

// The angle is signed and added to the present one, so half of the 0.5 s gives -45. The anchor
// from the script holds during the turn, and the character's own, at its feet, returns at the end.
TEST_F(ScriptActionsTest, RotateTurnsOnceAboutItsAnchorAndPutsTheOldAnchorBack) {
    start("[rotate num=1 angle=-90 ax=0 ay=1 time=0.5]");
    _stage->frames(15);
    EXPECT_EQ(character1()->getAnchorPoint(), Vec2(0, 1));
    EXPECT_NEAR(character1()->getRotation(), -45, 1e-3);
    _stage->frames(15);
    EXPECT_FLOAT_EQ(character1()->getRotation(), -90);
    EXPECT_EQ(character1()->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(runningActions(), 0u);
}

TEST_F(ScriptActionsTest, RotateWithRoopKeepsTurningUntilStopped) {
    for (const char* script : {"[rotate num=1 angle=360 time=2 roop=true]", "[rotate num=1 angle=360 time=2 roop=1]"}) {
        SCOPED_TRACE(script);
        useStage(1.0f / 60.0f);
        start(script);
        _stage->frames(300);  // 5 s: two and a half turns
        EXPECT_EQ(character1()->getNumberOfRunningActions(), 1u);
        // 300 frames are 5 s, and at 360 degrees in 2 s that makes 900. The angle keeps growing
        // and is not brought back to 0 after each turn.
        EXPECT_NEAR(character1()->getRotation(), 900, 1e-2);
        // An endless turn has no end at which the old anchor could return, so the centre given by
        // the defaults stays in force.
        EXPECT_EQ(character1()->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // Stopping the target's actions has to be enough. The frames after it show that nothing
        // else is left to start the turn again.
        character1()->stopAllActions();
        _stage->frames(10);
        EXPECT_EQ(runningActions(), 0u);
    }
    // Anything but the game's true turns once.
    useStage(1.0f / 60.0f);
    start("[rotate num=1 angle=360 time=2 roop=yes]");
    // 2 s, one full turn, after which a turn without a valid "roop" is over.
    _stage->frames(120);
    EXPECT_EQ(runningActions(), 0u);
}

TEST_F(ScriptActionsTest, EndlessTurnOfNoTimeTurnsOnce) {
    // Under skip (or with no time) an endless turn has nothing to show and would only spin.
    start("[rotate num=1 angle=45 time=2 roop=true]", true);
    EXPECT_FLOAT_EQ(character1()->getRotation(), 45);
    // Had the endless form been kept with no time to each turn, an action would still be
    // registered here.
    EXPECT_EQ(runningActions(), 0u);
}

TEST_F(ScriptActionsTest, JumpHopsAndLandsAtItsDisplacement) {
    start("[jump num=1 x=30 y=-10 height=25 count=2 time=0.4]");
    // Two hops in 0.4 s take 12 frames each, so frame 6 is the top of the first. A quarter of the
    // displacement, 7.5 and -2.5, is added to the full height of 25.
    _stage->frames(6);  // a quarter of the time: the top of the first hop
    EXPECT_NEAR(character1()->getPosition().x, CHARACTER_1.x + 7.5f, 1e-3);
    EXPECT_NEAR(character1()->getPosition().y, CHARACTER_1.y - 2.5f + 25, 1e-3);
    _stage->frames(18);
    EXPECT_EQ(character1()->getPosition(), CHARACTER_1 + Vec2(30, -10));
    EXPECT_EQ(runningActions(), 0u);

    // The defaults: one hop of 25 in 0.3 s, back on the spot.
    start("[jump num=1]");
    // The jump sets off from where the last one landed, 10 below the first position. After 8 of
    // its 18 frames it is near the top, so more than 20 of its 25 must be gained; the 10 frames
    // below complete it.
    _stage->frames(8);
    EXPECT_GT(character1()->getPosition().y, CHARACTER_1.y - 10 + 20);
    _stage->frames(10);
    EXPECT_EQ(character1()->getPosition(), CHARACTER_1 + Vec2(30, -10));
    EXPECT_EQ(runningActions(), 0u);
}

// --- sound

TEST_F(ScriptActionsTest, SePlaysItsSoundOnceWhenTheActionRuns) {
    lqtest::TempDir dir;
    // The script names the sound without its extension, and the track is expected under the full
    // file name.
    dir.write("sounds/se/bomb.wav", lqtest::makeSilentWav(0.5));
    engine::FileUtils::getInstance().setSearchPaths({dir.path()});

    engine::Action* se = effect("[se name=sounds/se/bomb]");
    // Building the action must not make a sound; a line's actions are built before their turn
    // comes.
    EXPECT_TRUE(engine::AudioEngine::getTracks().empty());
    _root->runAction(se);
    _stage->frames(1);
    const std::vector<engine::AudioTrackInfo> tracks = engine::AudioEngine::getTracks();
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].file, "sounds/se/bomb.wav");
    EXPECT_FALSE(tracks[0].loop);

    start("[se]");  // no name: nothing to play, nothing breaks
    // Still the first sound, which lasts 0.5 s and so outlives the few frames since it began.
    EXPECT_EQ(engine::AudioEngine::getTracks().size(), 1u);
}

// --- option values that must still end

TEST_F(ScriptActionsTest, HugeCountsAndTimesAreBoundedAndEnd) {
    const char* const scripts[] = {
        "[shake count=1000000000]",
        "[shake count=99999999999999999999]",
        "[shake time=1e9 range=2147483647]",
        "[flash count=1000000000 time=1e30]",
        "[tint num=1 time=inf]",
        "[jump num=1 count=2000000000 time=1e9 x=5]",
        "[rotate num=1 angle=1e300 time=1e9]",
        "[zoom num=1 scale=1e300 time=1e9]",
        "[move num=1 x=-1e300 time=1e9]",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        useStage(1000.0f);  // long frames: the rest of a frame flows on through the steps
        const Vec2 screenHome = screen()->getPosition();
        start(script);
        int frames = 0;
        // The limit on frames makes an effect that does not end fail the check below instead of
        // hanging the test run.
        while (runningActions() > 0 && frames < 2000) {
            _stage->frames(1);
            ++frames;
        }
        EXPECT_EQ(runningActions(), 0u);
        // Even a shake with the largest range must bring the screen back to exactly where it was;
        // the effects on the character must not have moved it at all.
        EXPECT_EQ(screen()->getPosition(), screenHome);
    }
}
