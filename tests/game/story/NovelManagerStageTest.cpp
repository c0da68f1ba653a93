// The stage commands: waits, the fade and screen overlays, the background veil, free pictures,
// particle layers, layout animations, script chains, music while restoring and the evidence card.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/escape/ItemManager.h"
#include "tests/game/story/NovelManagerTest.h"
#include "tests/support/TempDir.h"

namespace {

// Opens in binary mode so that picture bytes come through unchanged on platforms that translate
// line ends. A path that can't be opened gives an empty string and no error, so a wrong source
// path shows up later, as a picture without a texture.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A layout of one sprite whose timeline has "animation_0" over frames 0-30 (0.5 s at 60 a second).
const char* const HALF_SECOND_LAYOUT = R"({"Version": 1,
  "Root": {"Kind": "Node", "Name": "LayerTest", "Size": [200, 100],
           "Children": [{"Kind": "Sprite", "Name": "SpriteTitle", "Blank": true, "Size": [10, 10]}]},
  "Timeline": {"Duration": 60, "Animations": [{"Name": "animation_0", "Start": 0, "End": 30}],
               "Tracks": [{"Node": "SpriteTitle", "Property": "Opacity",
                           "Keys": [{"Frame": 0, "Value": 0}, {"Frame": 30, "Value": 255}]}]}})";

// Each test plays a short event list through run() and then moves time on by hand with
// _stage->advance(). Progress is read from the player's event number: commands that don't wait are
// already behind it when run() returns, while a waiting command keeps the number at its own index.
class NovelStageTest : public NovelManagerTest {
protected:
    // The events, then one the host keeps, so that a step shows as EventNum reaching it.
    void run(std::initializer_list<OrvaneNovel::EventData*> events,
             NovelManager::NovelMode mode = NovelManager::GAME_SCENE) {
        // The host knows "hold" and answers false, which keeps the story standing on that event.
        // Without it the list would simply run out and there would be no fixed index to compare
        // with.
        _host->known = {"hold"};
        _host->answer = false;
        OrvaneNovel::SceneData::EventList list;
        for (OrvaneNovel::EventData* e : events) list.emplace_back(e);
        list.emplace_back(storyEvent("hold"));
        // Event numbers count from 0, so the index of the last entry is the size less one. With
        // fadeout and fadein given, the list has three entries: fadeout is 0, fadein is 1 and
        // _holdAt becomes 2.
        _holdAt = static_cast<int>(list.size()) - 1;
        OrvaneNovel::SceneData* s = scene({});
        s->setEventList(list);
        play(s, mode, mode == NovelManager::NOVEL_SCENE ? "NovelScene" : "GameScene");
    }
    // Tests for equality, so it is false both while an earlier command waits and if the story were
    // to run past "hold".
    bool held() const { return _player->getEventNum() == _holdAt; }
    // An event from its command and arguments in one list.
    static OrvaneNovel::EventData* line(const std::vector<std::string>& words) {
        // The list needs at least one word, since front() on an empty vector is undefined.
        // {"fadein", "1"} becomes the command fadein with the argument list {"1"}; a lone command
        // gets an empty list.
        OrvaneNovel::EventData* e = storyEvent(words.front());
        e->setArgList({words.begin() + 1, words.end()});
        return e;
    }

    // The demo's content first, then a temporary root for pictures and layouts of a test's own.
    void useContentAnd(const lqtest::TempDir& dir) {
        // The temporary root stands ahead of the content directory in this list. Both are needed:
        // the test's own files are in the first, the demo's content in the second.
        engine::FileUtils::getInstance().setSearchPaths({dir.path(), std::string(LQ_CONTENT_DIR)});
        engine::FileUtils::getInstance().setSearchResolutionsOrder({"images/16-9", "images"});
    }
    // A real picture (100 × 100) under the temporary root.
    static void addPicture(const lqtest::TempDir& dir, const std::string& relative) {
        // Copies the bytes of an existing item picture under a new name, because the tests check
        // for a loaded texture and so need a file that really decodes.
        dir.write(relative, readBytes(std::string(LQ_CONTENT_DIR) + "/images/items/key.png"));
    }

    // Gives null both when the path finds no node and when the node isn't a sprite, so callers
    // assert on the result before using it.
    engine::Sprite* fade() const { return dynamic_cast<engine::Sprite*>(node("PanelMain/PanelFadeScreen/SpriteFade")); }

    // Set anew by each run(); held() means nothing before the first one.
    int _holdAt = 0;
};

}  // namespace

// --- waiting

TEST_F(NovelStageTest, WaitHoldsTheStoryWithTapsOffUnlessSkipping) {
    run({storyEvent("wait", {"2"})});
    // 1.9 s stays short of the 2 s wait and the next 0.11 s brings the sum to 2.01 s. The small
    // overshoot keeps the result from hanging on float rounding at exactly 2 s.
    _stage->advance(1.9f);
    EXPECT_FALSE(held());
    EXPECT_FALSE(_player->getIsTouchEnable());
    _stage->advance(0.11f);
    EXPECT_TRUE(held());
    EXPECT_TRUE(_player->getIsTouchEnable());
}

TEST_F(NovelStageTest, WaitWhileSkippingStepsAtOnce) {
    // Must come before run(), which already executes the wait; set afterwards, it would find the
    // story waiting.
    _player->setIsSkip(true);
    run({storyEvent("wait", {"2"})});
    EXPECT_TRUE(held());
}

// --- the fade and screen overlays

TEST_F(NovelStageTest, FadeOutThenFadeInDarkensAndClearsWaitingEachTime) {
    run({storyEvent("fadeout", {"1"}), storyEvent("fadein", {"1"})});
    engine::Sprite* overlay = fade();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getColor(), engine::Color3B::BLACK);
    // The target colour is recorded under the sprite's name as soon as the fade starts, while the
    // sprite itself is still on its way there. It tells where the overlay will end, not how it
    // looks now.
    EXPECT_EQ(_player->getOverlayTargetColors().at("SpriteFade"), engine::Color4B(0, 0, 0, 255));

    _stage->advance(0.5f);
    EXPECT_EQ(_player->getEventNum(), 0);
    EXPECT_FALSE(_player->getIsTouchEnable());
    // Half of 255 is about 128; the tolerance leaves room for how the time is cut into steps.
    EXPECT_NEAR(overlay->getOpacity(), 128, 4);

    _stage->advance(0.51f);  // the fade has ended: on to "fadein"
    EXPECT_EQ(_player->getEventNum(), 1);
    EXPECT_EQ(_player->getOverlayTargetColors().at("SpriteFade"), engine::Color4B(0, 0, 0, 0));
    // At 1.01 s the fadein may already have had 0.01 s, which takes about 3 off 255. The bound of
    // 250 accepts that as well as a fade that hasn't moved yet.
    EXPECT_GE(overlay->getOpacity(), 250);

    _stage->advance(0.5f);
    EXPECT_FALSE(held());
    // The fadein has now run for 0.5 s, or 0.51 s if the overshoot counts, giving about 128 or
    // 125. Hence the wider tolerance than in the first fade.
    EXPECT_NEAR(overlay->getOpacity(), 128, 6);
    _stage->advance(0.51f);
    EXPECT_TRUE(held());
    EXPECT_EQ(overlay->getOpacity(), 0);
    EXPECT_TRUE(_player->getIsTouchEnable());
}

TEST_F(NovelStageTest, OverlayFadesPickTheirOverlayColoursAndWaiting) {
    struct Case {
        const char* name;
        std::vector<std::string> command;  // name, then arguments
        bool skip;
        const char* overlay;         // path below the layout
        engine::Color3B startColor;  // given at once
        std::uint8_t startOpacity;
        bool steppedAtOnce;
        engine::Color4B end;  // after 1 s
    };
    // Colours are written with alpha first: "0x80112233" ends as red 0x11, green 0x22, blue 0x33
    // and opacity 0x80. For screenset the first colour is the end and the second the start, so the
    // red case starts at opaque (255, 0, 0) and ends at white with opacity 0. The trailing "false"
    // lets the story go on while the fade still runs.
    const Case cases[] = {
        {"fadeout without waiting",
         {"fadeout", "1", "", "", "false"},
         false,
         "PanelMain/PanelFadeScreen/SpriteFade",
         engine::Color3B::BLACK,
         0,
         true,
         {0, 0, 0, 255}},
        {"screenset from red to clear white",
         {"screenset", "1", "0x00ffffff", "0xffff0000", "false"},
         false,
         "PanelMain/PanelEffectScreen/SpriteScreen",
         {255, 0, 0},
         255,
         true,
         {255, 255, 255, 0}},
        {"screenset while skipping",
         {"screenset", "1", "0x80112233"},
         true,
         "PanelMain/PanelEffectScreen/SpriteScreen",
         engine::Color3B::BLACK,
         0,
         true,
         {0x11, 0x22, 0x33, 0x80}},
        {"fadein while skipping",
         {"fadein", "1"},
         true,
         "PanelMain/PanelFadeScreen/SpriteFade",
         engine::Color3B::BLACK,
         0,
         true,
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _player->setIsSkip(c.skip);
        run({line(c.command)});
        auto* overlay = dynamic_cast<engine::Sprite*>(node(c.overlay));
        ASSERT_NE(overlay, nullptr);
        // The start values in the fadein row are fillers and aren't compared; that case is judged
        // by its target and its end state.
        if (c.command[0] != "fadein") {
            EXPECT_EQ(overlay->getColor(), c.startColor);
            EXPECT_EQ(overlay->getOpacity(), c.startOpacity);
        }
        EXPECT_EQ(held(), c.steppedAtOnce);
        // The key is the sprite's own name, such as "SpriteFade", not the path used to find it.
        EXPECT_EQ(_player->getOverlayTargetColors().at(overlay->getName()), c.end);
        // While skipping, the halfway state is left open: these cases fix where the overlay ends,
        // not how quickly it gets there.
        if (!c.skip) {
            _stage->advance(0.5f);
            EXPECT_NE(overlay->getOpacity(), c.end.a);  // still on its way
        }
        _stage->advance(1.01f);
        EXPECT_EQ(engine::Color4B(overlay->getColor(), overlay->getOpacity()), c.end);
        // The same player serves every case, so the scene is reset before the next one is played.
        _player->resetNovelSceneData();
    }
}

// --- the background veil

TEST_F(NovelStageTest, BackgroundVeilComesAndGoesAndLeavesThePanel) {
    run({storyEvent("bgscreen_set", {"1", "0x80ff0000"}), storyEvent("bgscreen_end", {"0.5"})});
    engine::Node* veil = node("PanelMain/PanelBg/BgScreen");
    ASSERT_NE(veil, nullptr);
    // The veil has to match the panel's size, or parts of the background would stay uncovered.
    EXPECT_EQ(veil->getContentSize(), node("PanelMain/PanelBg")->getContentSize());
    EXPECT_EQ(veil->getOpacity(), 0);
    // At 1 s the veil has its full colour, and bgscreen_end has begun but not yet taken anything
    // away. The alpha 0x80 is the 128 expected below.
    _stage->advance(1.0f);
    EXPECT_EQ(_player->getEventNum(), 1);
    EXPECT_EQ(veil->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(veil->getOpacity(), 128);

    _stage->advance(0.51f);
    EXPECT_TRUE(held());
    // Looked up by path again, since the removal leaves the veil pointer above unusable.
    EXPECT_EQ(node("PanelMain/PanelBg/BgScreen"), nullptr);
    EXPECT_NE(node("PanelMain/PanelBg/NovelBgSprite"), nullptr);  // the background stays
}

TEST_F(NovelStageTest, BackgroundVeilEndWithoutVeilSteps) {
    // A time of 1 s is given, yet no time is advanced here: with no veil to fade there is nothing
    // to wait for.
    run({storyEvent("bgscreen_end", {"1"})});
    EXPECT_TRUE(held());
}

// --- free pictures

TEST_F(NovelStageTest, PicSetPlacesThePictureAndWaitsOnlyForAGivenFade) {
    lqtest::TempDir dir;
    addPicture(dir, "pictures/clue.png");
    useContentAnd(dir);
    struct Case {
        const char* name;
        const char* fade;
        bool skip;
        bool steppedAtOnce;
        std::uint8_t opacityAtOnce;
    };
    const Case cases[] = {
        {"no time: at once", "", false, true, 255},
        {"a time: fades in and waits", "0.5", false, false, 0},
        {"a time while skipping: at once", "0.5", true, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _player->setIsSkip(c.skip);
        // The arguments are the id, the file, the fade time, then x, y and scale in one string,
        // and last the z order. The id becomes part of the node name, so 7 is found as Picture_7.
        run({storyEvent("picset", {"7", "clue.png", c.fade, "10,-20,0.5", "3"})});
        auto* picture = dynamic_cast<engine::Sprite*>(node("PanelMain/PanelPicture/Picture_7"));
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getTexture(), nullptr);
        EXPECT_EQ(held(), c.steppedAtOnce);
        EXPECT_EQ(picture->getOpacity(), c.opacityAtOnce);
        // The offset counts from the centre of the stage at (320, 568): 320 + 10 is 330 and 568 -
        // 20 is 548.
        EXPECT_EQ(picture->getPosition(), engine::Vec2(330, 548));
        EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);
        EXPECT_EQ(picture->getLocalZOrder(), 3);
        // Just past the 0.5 s fade. For the two cases that showed the picture at once this step
        // must change nothing.
        _stage->advance(0.51f);
        EXPECT_TRUE(held());
        EXPECT_EQ(picture->getOpacity(), 255);
        _player->resetNovelSceneData();
    }
    // A second picset of the same id replaces the picture.
    run({storyEvent("picset", {"7", "clue.png"}), storyEvent("picset", {"7", "clue.png"})});
    EXPECT_EQ(node("PanelMain/PanelPicture")->getChildrenCount(), 1u);
}

TEST_F(NovelStageTest, PicSetOfTranslatedBackgroundUsesTheBackgroundPath) {
    lqtest::TempDir dir;
    addPicture(dir, "bg/room.png");
    useContentAnd(dir);
    useLanguage("zh-Hant");
    // Picture names are taken from the pictures folder, so "../bg/room.png" climbs out of it to
    // bg/room.png. That is the one copy this test writes, and with the language set to zh-Hant it
    // must still be found.
    run({storyEvent("picset", {"1", "../bg/room.png"})});
    auto* picture = dynamic_cast<engine::Sprite*>(node("PanelMain/PanelPicture/Picture_1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getTexture(), nullptr);
}

TEST_F(NovelStageTest, PicSetOfMissingFileWarnsAndGoesOn) {
    // The fade time of 1 s would normally make the story wait; without a picture it is dropped and
    // the story steps at once.
    run({storyEvent("picset", {"1", "nowhere.png", "1"})});
    EXPECT_TRUE(held());
    EXPECT_EQ(node("PanelMain/PanelPicture/Picture_1"), nullptr);
    EXPECT_TRUE(warned("nowhere.png"));
}

TEST_F(NovelStageTest, PicMoveWaitsOnlyForAGivenTimeAndSkipKeepsTheShortMove) {
    lqtest::TempDir dir;
    addPicture(dir, "pictures/clue.png");
    useContentAnd(dir);
    struct Case {
        const char* name;
        const char* time;
        bool skip;
        bool steppedAtOnce;
        float seconds;  // of the move
    };
    const Case cases[] = {
        {"given time: waits", "1", false, false, 1.0f},
        {"no time: 0.2 s, goes on", "", false, true, 0.2f},
        {"skipping: still 0.2 s, goes on", "1", true, true, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _player->setIsSkip(c.skip);
        // This picset has no time and so doesn't wait, which means the move is already under way
        // when run() returns.
        run({storyEvent("picset", {"1", "clue.png"}), storyEvent("picmove", {"1", "100,50", c.time})});
        engine::Node* picture = node("PanelMain/PanelPicture/Picture_1");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(held(), c.steppedAtOnce);
        _stage->advance(c.seconds / 2);
        // The move is relative: from x 320 by 100, so about 370 at half time. The end point below
        // is (320 + 100, 568 + 50). In the skipping case the given "1" is ignored, and the halfway
        // check at 0.1 s shows that the picture still travels and doesn't jump.
        EXPECT_NEAR(picture->getPositionX(), 320 + 50, 6);  // half way
        _stage->advance(c.seconds / 2 + 0.01f);
        EXPECT_TRUE(held());
        EXPECT_EQ(picture->getPosition(), engine::Vec2(420, 618));
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelStageTest, PicTintAndPicEndOnMissingPictureStep) {
    // No picture has the id 9. Each of the three commands carries a time of 1 s, so reaching
    // "hold" without any advance shows that none of them waits for it.
    run({storyEvent("pictint", {"9", "0xff000000", "1"}), storyEvent("picmove", {"9", "1,1", "1"}),
         storyEvent("picend", {"9", "1"})});
    EXPECT_TRUE(held());
}

TEST_F(NovelStageTest, PicTintThenPicEndWaitAndTheStoryGoesOnAfterTheRemoval) {
    lqtest::TempDir dir;
    addPicture(dir, "pictures/clue.png");
    useContentAnd(dir);
    run({storyEvent("picset", {"1", "clue.png"}), storyEvent("pictint", {"1", "0x80ff0000", "0.5"}),
         storyEvent("picend", {"1", "0.5"})});
    engine::Node* picture = node("PanelMain/PanelPicture/Picture_1");
    ASSERT_NE(picture, nullptr);
    // The picset at index 0 has stepped at once, and the tint at index 1 is the first to wait.
    EXPECT_EQ(_player->getEventNum(), 1);
    _stage->advance(0.5f);
    EXPECT_EQ(_player->getEventNum(), 2);
    EXPECT_EQ(picture->getColor(), engine::Color3B(255, 0, 0));
    // The tint sets opacity along with colour: 0x80 is 128. The picend has just started and hasn't
    // visibly lowered it yet.
    EXPECT_EQ(picture->getOpacity(), 128);
    _stage->advance(0.3f);
    EXPECT_FALSE(_player->getIsTouchEnable());
    // 0.3 s and 0.22 s make 0.52 s, just over the 0.5 s of picend. Its end removes the node, so
    // the picture pointer must not be used from here on.
    _stage->advance(0.22f);
    EXPECT_TRUE(held());
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_EQ(node("PanelMain/PanelPicture/Picture_1"), nullptr);
}

// --- particles

TEST_F(NovelStageTest, ParticleLayersNameTheirPanels) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    struct Case {
        const char* layer;
        const char* panel;  // "" for none
    };
    // An empty layer counts as layer 0. Numbers outside 0 to 3 place no particles, but the story
    // still steps, as the loop checks for every row.
    const Case cases[] = {
        {"", "PanelMain/PanelBg"},
        {"0", "PanelMain/PanelBg"},
        {"1", "PanelMain/PanelCharacter"},
        {"2", "PanelMain/PanelPicture"},
        {"3", "PanelMain/PanelEffectScreen"},
        {"4", ""},
        {"-1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        run({storyEvent("bgeffect_set", {"EmberParticle.plist", "10,-20", c.layer})});
        EXPECT_TRUE(held());
        const std::string panel = c.panel;
        for (const char* other : {"PanelBg", "PanelCharacter", "PanelPicture", "PanelEffectScreen"}) {
            const std::string path = std::string("PanelMain/") + other;
            engine::Node* particles = node(path)->getChildByName("BgParticle");
            // For "4" and "-1" the expected panel is empty and equals none of the four paths, so
            // all four panels must be without particles.
            EXPECT_EQ(particles != nullptr, path == panel) << other;
            if (particles) {
                EXPECT_EQ(particles->getPosition(), engine::Vec2(330, 548));
                // Taken away by hand, so that one case's particles can't be mistaken for the next
                // one's: the first two rows use the same panel.
                node(path)->removeChildByName("BgParticle");
            }
        }
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelStageTest, ParticlesMoveThenStopAndLeaveOnceTheirParticlesAreGone) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    run({storyEvent("bgeffect_set", {"EmberParticle.plist", "5", "2"}), storyEvent("bgeffect_move", {"2", "100,40"})});
    auto* particles = dynamic_cast<engine::ParticleSystem*>(node("PanelMain/PanelPicture/BgParticle"));
    ASSERT_NE(particles, nullptr);
    // The start is 320 + 5 with y left at 568. The move has no time, so the story is already at
    // "hold", yet the node hasn't left its start until time advances.
    EXPECT_EQ(particles->getPosition(), engine::Vec2(325, 568));  // a lone x offsets only x
    EXPECT_TRUE(held());
    // Just over 0.2 s, the length of a move without a given time. The offset adds to the present
    // position: 325 + 100 and 568 + 40.
    _stage->advance(0.21f);
    EXPECT_EQ(particles->getPosition(), engine::Vec2(425, 608));

    _stage->advance(1.0f);
    // Living particles are needed here; with none, the node would have nothing to wait for after
    // bgeffect_end.
    ASSERT_GT(particles->getParticleCount(), 0u);
    // Executed directly, because the story stands at "hold" and wouldn't reach another event.
    // Emission stops at once, but the node must outlast the call, as the next check reads it
    // through the pointer.
    _player->execEvent(storyEvent("bgeffect_end", {"2"}));
    EXPECT_FALSE(particles->isActive());
    _stage->advance(20.0f);
    EXPECT_EQ(node("PanelMain/PanelPicture/BgParticle"), nullptr);
}

// --- layout animations

TEST_F(NovelStageTest, LayerAnimationPlaysOverTheStageAndWaitsWhenAsked) {
    lqtest::TempDir dir;
    // The command names just "TestLayer"; the folder and extension are added on the way to the
    // file. The node on the stage is found as "LayerTest" instead, the root name inside the
    // layout.
    dir.write("layers/TestLayer.csb", HALF_SECOND_LAYOUT);
    useContentAnd(dir);
    struct Case {
        const char* name;
        std::vector<std::string> args;  // the event
        bool steppedAtOnce;
    };
    const Case cases[] = {
        {"waits", {"layer_animation", "TestLayer", "animation_0", "true"}, false},
        {"goes on", {"layer_animation", "TestLayer", "", "false"}, true},
        {"an unknown animation ends with the timeline", {"layer_animation", "TestLayer", "nothing", "true"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skip is switched on first so that the checks below show the command turning it off and
        // disabling the skip button, while the log button stays usable.
        _player->setIsSkip(true);
        run({line(c.args)}, NovelManager::NOVEL_SCENE);
        EXPECT_FALSE(_player->getIsSkip());
        EXPECT_FALSE(static_cast<engine::ui::Widget*>(node("PanelMenu/ButtonSkip"))->isEnabled());
        EXPECT_TRUE(static_cast<engine::ui::Widget*>(node("PanelMenu/ButtonLog"))->isEnabled());
        engine::Node* layout = _layout->getChildByName("LayerTest");
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->getPosition(), engine::Vec2(320, 568));
        EXPECT_EQ(held(), c.steppedAtOnce);
        // Holds for the case that goes on, too: the story has moved to "hold", but taps stay off
        // until the layout has left the stage.
        EXPECT_FALSE(_player->getIsTouchEnable());
        // An empty animation name ends at 0.5 s just like "animation_0", which covers 30 frames at
        // 60 a second. An unknown name runs all 60 frames, hence 1 s.
        const float end = c.args[2] == "nothing" ? 1.0f : 0.5f;  // the whole timeline is 60 frames
        // Checking 0.05 s before the end and 0.01 s after it pins the removal to that short span.
        _stage->advance(end - 0.05f);
        EXPECT_NE(_layout->getChildByName("LayerTest"), nullptr);
        _stage->advance(0.06f);
        EXPECT_EQ(_layout->getChildByName("LayerTest"), nullptr);
        EXPECT_TRUE(held());
        EXPECT_TRUE(_player->getIsTouchEnable());
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelStageTest, LayerAnimationThatDoesNotLoadGivesTapsBackAndGoesOn) {
    // Waiting is asked for with "true", but a layout that can't load has no end to wait for.
    // Leaving taps off here would lock the player out.
    run({storyEvent("layer_animation", {"NoSuchLayer", "", "true"})});
    EXPECT_TRUE(held());
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_TRUE(warned("NoSuchLayer"));
}

// --- script chains

TEST_F(NovelStageTest, ScriptWaitsForItsPausesThenStartsTheShakeAndSteps) {
    struct Case {
        const char* block;
        bool touchDuring;
    };
    const Case cases[] = {{"", true}, {"true", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Taps are switched off beforehand, so finding them on during the pause in the first case
        // shows that the script gave them back. With "true" they stay off until the chain steps.
        _player->setIsTouchEnable(false);
        run({storyEvent("script", {"[w time=1][shake range=8]", c.block})});
        engine::Node* screen = node("PanelMain");
        // Taken before any time passes, as the shake will move the whole panel and must bring it
        // back exactly here.
        const engine::Vec2 home = screen->getPosition();
        _stage->advance(0.5f);
        EXPECT_FALSE(held());
        EXPECT_EQ(_player->getIsTouchEnable(), c.touchDuring);
        EXPECT_EQ(screen->getPosition(), home);
        // 1.03 s in all: the pause of 1 s is over and the shake has just begun. The story steps at
        // that start and doesn't wait for the shake to finish.
        _stage->advance(0.53f);
        EXPECT_TRUE(held());
        EXPECT_TRUE(_player->getIsTouchEnable());
        EXPECT_NE(screen->getPosition(), home);  // shaking
        _stage->advance(1.0f);
        EXPECT_EQ(screen->getPosition(), home);
        _player->resetNovelSceneData();
    }
}

// --- sound and music

TEST_F(NovelStageTest, MusicWhileRestoringIsOnlyRemembered) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    AudioManager* audio = AudioManager::getInstance();
    // The key "mystery" has to be in the audio list before the command names it.
    ASSERT_TRUE(audio->readAudioList(R"({"BGM": {"mystery": ["sounds/bgm/mystery", 0]}, "SE": {}})", "audio.json"));

    // While restoring, playbgm just stores its key and starts no sound, so a run of music commands
    // leaves the last one wanted. A stopbgm empties the key again.
    _player->setIsLoadSkip(true);
    run({storyEvent("playbgm", {"mystery", "1"})});
    EXPECT_TRUE(held());
    EXPECT_EQ(_player->getLastBgmKey(), "mystery");
    EXPECT_FALSE(audio->isPlayingBgm());
    _player->execEvent(storyEvent("stopbgm"));
    EXPECT_EQ(_player->getLastBgmKey(), "");

    _player->resetNovelSceneData();
    // After the reset the same command really plays, and the remembered key stays empty because it
    // is filled only while restoring.
    run({storyEvent("playbgm", {"mystery"})});
    EXPECT_TRUE(audio->isPlayingBgm());
    EXPECT_EQ(audio->getBgmKey(), "mystery");
    EXPECT_EQ(_player->getLastBgmKey(), "");
    _player->execEvent(storyEvent("stopbgm"));
    EXPECT_FALSE(audio->isPlayingBgm());
}

// --- the evidence card

TEST_F(NovelStageTest, EvidenceCardSlidesInFlashesStaysAndLeavesWhileTheStoryGoesOn) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    engine::FileUtils::getInstance().setSearchResolutionsOrder({"images/16-9", "images"});
    // The item number 3 matches the first argument of evidence_get below; the card takes its
    // picture from this entry.
    ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(
        R"({"Items": [{"No": 3, "Name": "鍵", "Image": "key.png", "ImageDetail": "key.png"}]})"));
    run({storyEvent("evidence_get", {"3", "1"})});
    // Reached before any time has passed: the card runs on its own beside the story.
    EXPECT_TRUE(held());
    engine::Node* center = node("PanelMain/PanelCenter");
    ASSERT_EQ(center->getChildrenCount(), 1u);
    engine::Node* card = center->getChildren().front();
    const float width = card->getContentSize().width;
    EXPECT_GT(width, 0.0f);
    // The card starts at 640 plus half its width and slides to the middle at 320. A card 300 wide
    // would start at x 790.
    EXPECT_FLOAT_EQ(card->getPositionX(), 640 + width / 2);
    EXPECT_FLOAT_EQ(card->getPositionY(), 100 + 400);
    auto* picture = dynamic_cast<engine::Sprite*>(card->getChildByName("PanelImage")->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);

    engine::Sprite* flash = _player->getFlashSprite();
    _stage->advance(0.16f);
    EXPECT_FLOAT_EQ(card->getPositionX(), 320);
    EXPECT_EQ(flash->getColor(), engine::Color3B(168, 168, 168));
    // Taps are off during the slide although the story already stands at "hold", so the card can't
    // be tapped past.
    EXPECT_FALSE(_player->getIsTouchEnable());
    _stage->advance(0.05f);
    EXPECT_EQ(flash->getOpacity(), 0);  // flashed in and out
    // The steps add up to 1.21 s here, with the card still present, and to 1.33 s after the next
    // one, by which time it must have left.
    _stage->advance(1.0f);
    EXPECT_EQ(center->getChildrenCount(), 1u);
    _stage->advance(0.12f);
    EXPECT_EQ(center->getChildrenCount(), 0u);
}

TEST_F(NovelStageTest, EvidenceCardWhileSkippingOnlySteps) {
    _player->setIsSkip(true);
    // No item list is read in this test; while skipping, the command steps without putting a card
    // on the panel.
    run({storyEvent("evidence_get", {"3"})});
    EXPECT_TRUE(held());
    EXPECT_EQ(node("PanelMain/PanelCenter")->getChildrenCount(), 0u);
}
