// Sprites, sprite frames and sheets, nine-slices and frame animation.
#include <functional>

#include <gtest/gtest.h>

#include "engine/actions/Composites.h"
#include "engine/render/Animation.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/RenderStage.h"

using namespace engine;
using lqtest::near;
using lqtest::RenderStage;

namespace {

// 16 × 8: a red square on the left, a blue one on the right.
std::string writeTwoSquares(RenderStage& s) {
    // The row is ignored, so columns 0 to 7 are red and 8 to 15 blue over the full height. Both
    // checks of a frame's place and checks for a left-right swap can therefore go by colour alone.
    return s.writePicture("two.png", 16, 8, [](int x, int) { return x < 8 ? lqtest::RED : lqtest::BLUE; });
}

// Two ways of writing a frame are covered: "red" gives its rectangle as one string, "blue" as four
// separate numbers. "trimmed" adds an offset and an untrimmed size. The last three entries are
// each broken in another way: "outside" spans x 12 to 20 in a picture 16 wide, "garbled" lacks its
// height, and "notadict" is a string where a dictionary belongs. The metadata names two.png, so a
// test has to write that picture before loading the sheet.
const char* const SHEET = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>red</key><dict><key>rect</key><string>{{0,0},{8,8}}</string></dict>
    <key>blue</key><dict><key>x</key><integer>8</integer><key>y</key><integer>0</integer>
                         <key>width</key><integer>8</integer><key>height</key><integer>8</integer></dict>
    <key>trimmed</key><dict><key>rect</key><string>{{8,0},{8,8}}</string>
                            <key>offset</key><string>{4,0}</string><key>originalSize</key><string>{24,8}</string></dict>
    <key>outside</key><dict><key>rect</key><string>{{12,0},{8,8}}</string></dict>
    <key>garbled</key><dict><key>rect</key><string>{{0,0},{8}}</string></dict>
    <key>notadict</key><string>{{0,0},{8,8}}</string>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>two.png</string></dict>
</dict></plist>)";

}  // namespace

TEST(SpriteFrameCache, ReadsASheetAndSkipsBrokenFrames) {
    RenderStage s;
    writeTwoSquares(s);
    FileUtils::writeStringToFile(SHEET, s.dir + "sheet.plist");
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("sheet.plist"));
    // A broken frame is left out and named in a warning, while the sheet as a whole still counts
    // as loaded.
    for (const char* broken : {"outside", "garbled", "notadict"}) {
        EXPECT_FALSE(frames.hasSpriteFrame(broken)) << broken;
        EXPECT_TRUE(s.warned(broken)) << broken;
    }
    SpriteFrame* blue = frames.getSpriteFrameByName("blue");
    ASSERT_TRUE(blue);
    // The four separate numbers must end in the same kind of rectangle as the string form does.
    EXPECT_EQ(blue->getRect(), Rect(8, 0, 8, 8));
    // The frame points at the cached texture of the picture and not at a copy of its own.
    EXPECT_EQ(blue->getTexture(), TextureCache::getInstance().getTextureForKey("two.png"));

    // Frames by name draw their own part of the picture; a trimmed frame keeps its untrimmed size.
    Sprite* red = Sprite::createWithSpriteFrameName("red");
    red->setPosition(10, 10);
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed");
    EXPECT_EQ(trimmed->getContentSize(), Size(24, 8));
    trimmed->setAnchorPoint(Vec2(0, 0));
    trimmed->setPosition(30, 30);  // the 8 × 8 part sits at 8 + 4 points from the left
    s.stage.add(red);
    s.stage.add(trimmed);
    s.draw();
    EXPECT_TRUE(near(s.at(10, 10), lqtest::RED));
    // The untrimmed frame starts at x 30. Centring 8 in 24 leaves 8 on the left, and the offset
    // adds 4, so the blue part covers x 42 to 50. The probe at 43 lies just inside, those at 40
    // and 51 in the empty margin. Were the offset ignored, the part would cover 38 to 46 and the
    // probe at 40 would be blue.
    EXPECT_TRUE(near(s.at(30 + 13, 34), lqtest::BLUE));
    EXPECT_TRUE(near(s.at(30 + 10, 34), lqtest::BLACK));
    EXPECT_TRUE(near(s.at(30 + 21, 34), lqtest::BLACK));

    // Emptied so that only the failed lookup below can supply the expected warning.
    s.warnings.clear();
    EXPECT_EQ(frames.getSpriteFrameByName("nothing"), nullptr);
    EXPECT_TRUE(s.warned("nothing"));
    // Unloading by sheet name has to take away both the frames and the mark that the sheet is
    // loaded; each is checked by itself.
    frames.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_FALSE(frames.hasSpriteFrame("red"));
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("sheet.plist"));
}

TEST(SpriteFrameCache, MissingSheetOrPictureFailsQuietly) {
    RenderStage s;
    FileUtils::writeStringToFile(SHEET, s.dir + "sheet.plist");  // two.png is not there
    FileUtils::writeStringToFile("<plist><dict><key>frames</key>", s.dir + "cut.plist");
    // Three ways to fail: no sheet at all, a sound sheet whose picture is absent, and XML that
    // stops before its tags are closed. In each case the warning has to name the sheet, even where
    // the picture is what is missing.
    for (const char* sheet : {"none.plist", "sheet.plist", "cut.plist"}) {
        SCOPED_TRACE(sheet);
        s.warnings.clear();
        EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet));
        EXPECT_TRUE(s.warned(sheet));
    }
    // No sheet could be loaded, so "red" is unknown here. The caller still gets a sprite, only one
    // without a texture.
    Sprite* sprite = Sprite::createWithSpriteFrameName("red");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

TEST(Sprite, RotatedFrameDrawsUpright) {
    RenderStage s;
    // A 4 × 8 frame (red top half, blue bottom half) stored turned a quarter clockwise: in the
    // picture it covers 8 × 4 pixels, its top half now on the right.
    const std::string file =
        s.writePicture("turned.png", 8, 4, [](int x, int) { return x >= 4 ? lqtest::RED : lqtest::BLUE; });
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    // The rectangle and the original size are both given upright as 4 × 8, although the stored
    // area is 8 wide and 4 high. The flag set to true tells the frame to swap the sides when it
    // reads the picture.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 8), true, Vec2(), Size(4, 8));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 8));
    sprite->setScale(4);
    sprite->setPosition(32, 32);  // 16 × 32 points around the centre
    s.stage.add(sprite);
    s.draw();
    // Scaled by 4, the sprite covers x 24 to 40 and y 16 to 48, with y growing upwards, so y 42 is
    // in the top half. The probe at x 44 tells the shapes apart: drawn lying down, the sprite
    // would reach from x 16 to 48 and colour it.
    EXPECT_TRUE(near(s.at(32, 42), lqtest::RED));
    EXPECT_TRUE(near(s.at(32, 22), lqtest::BLUE));
    EXPECT_TRUE(near(s.at(44, 32), lqtest::BLACK));
}

TEST(Sprite, ChangingPictureFrameAndFlip) {
    RenderStage s;
    writeTwoSquares(s);
    Texture2D* texture = TextureCache::getInstance().addImage("two.png");
    Sprite* sprite = Sprite::create();
    sprite->setPosition(32, 32);
    s.stage.add(sprite);
    struct Case {
        const char* what;
        std::function<void()> change;
        Size size;
        Color4B left;
        Color4B right;
    };
    // The order matters, since all cases change the same sprite: "flipped" needs the picture set
    // by the first one, and "a rectangle" cuts from the texture that the frame brought along.
    const Case cases[] = {
        {"whole picture", [&] { sprite->setTexture("two.png"); }, Size(16, 8), lqtest::RED, lqtest::BLUE},
        {"flipped", [&] { sprite->setFlippedX(true); }, Size(16, 8), lqtest::BLUE, lqtest::RED},
        {"a frame",
         [&] {
             // Takes back the flip of the case before, which would otherwise stay on the shared
             // sprite.
             sprite->setFlippedX(false);
             sprite->setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(8, 0, 8, 8)));
         },
         Size(8, 8), lqtest::BLUE, lqtest::BLUE},
        {"a rectangle", [&] { sprite->setTextureRect(Rect(0, 0, 8, 8)); }, Size(8, 8), lqtest::RED, lqtest::RED},
        {"a missing file empties it", [&] { sprite->setTexture("gone.png"); }, Size(0, 0), lqtest::BLACK,
         lqtest::BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(sprite->getContentSize(), c.size);
        s.draw();
        // The probes lie 2 points either side of the centre at x 32. They fall inside the sprite
        // both when it is 16 wide (24 to 40) and when it is 8 wide (28 to 36).
        EXPECT_TRUE(near(s.at(30, 32), c.left));
        EXPECT_TRUE(near(s.at(34, 32), c.right));
    }
}

TEST(Scale9Sprite, CornersKeepTheirSize) {
    RenderStage s;
    // 9 × 9 in 3 × 3 blocks: red corners, green edges, a blue centre.
    s.writePicture("nine.png", 9, 9, [](int x, int y) {
        const bool edgeX = x < 3 || x >= 6;
        const bool edgeY = y < 3 || y >= 6;
        // Outer in both directions makes a corner, in just one an edge, in neither the centre: (0,
        // 0) is red, (0, 4) green and (4, 4) blue.
        return edgeX && edgeY ? lqtest::RED : (edgeX || edgeY ? lqtest::GREEN : lqtest::BLUE);
    });
    // The rectangle marks the stretchable centre, which leaves 3 pixels on every side for the
    // corners and edges. Until a size is set, the panel has that of its picture.
    Scale9Sprite* panel = Scale9Sprite::create("nine.png", Rect(3, 3, 3, 3));
    EXPECT_EQ(panel->getContentSize(), Size(9, 9));
    panel->setContentSize(Size(40, 30));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(10, 10);
    s.stage.add(panel);
    s.draw();
    struct Probe {
        float x, y;
        Color4B color;
    };
    // The panel covers x 10 to 50 and y 10 to 40. Corners of 3 points end at x 13 and start again
    // at 47, so 12.5 is still red and 13.5 already green, as are 47.5 and 46.5 on the far side.
    // The last two probes stand half a point outside.
    const Probe probes[] = {
        {11.5f, 11.5f, lqtest::RED},   {12.5f, 12.5f, lqtest::RED},   {13.5f, 11.5f, lqtest::GREEN},
        {48.5f, 38.5f, lqtest::RED},   {47.5f, 38.5f, lqtest::RED},   {46.5f, 38.5f, lqtest::GREEN},
        {30.0f, 11.5f, lqtest::GREEN}, {11.5f, 25.0f, lqtest::GREEN}, {30.0f, 25.0f, lqtest::BLUE},
        {9.5f, 25.0f, lqtest::BLACK},  {50.5f, 25.0f, lqtest::BLACK},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(s.at(p.x, p.y), p.color)) << p.x << ", " << p.y;

    // Smaller than two corners: they shrink to fit instead of overlapping.
    panel->setContentSize(Size(4, 4));
    s.draw();
    // Two corners of 3 need 6 points but only 4 are there, so each gets 2. The panel ends at 14:
    // 11 and 13 lie in opposite corners, 15 is outside.
    EXPECT_TRUE(near(s.at(11, 11), lqtest::RED));
    EXPECT_TRUE(near(s.at(13, 13), lqtest::RED));
    EXPECT_TRUE(near(s.at(15, 15), lqtest::BLACK));

    Scale9Sprite* missing = Scale9Sprite::create("gone.png", Rect(1, 1, 1, 1));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getSpriteFrame(), nullptr);
}

TEST(Animate, ShowsFramesInTimeAndRestoresTheOriginal) {
    RenderStage s;
    writeTwoSquares(s);
    s.writePicture("green.png", 8, 8, [](int, int) { return lqtest::GREEN; });
    Texture2D* texture = TextureCache::getInstance().addImage("two.png");
    // Held by the test: the pool lets go of them at the end of the first frame.
    RefPtr<SpriteFrame> red = SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8));
    RefPtr<SpriteFrame> blue = SpriteFrame::createWithTexture(texture, Rect(8, 0, 8, 8));
    // The null entry is dropped, which leaves two frames. At 0.1 s each and two rounds that makes
    // the 0.4 s checked below.
    RefPtr<Animation> animation = Animation::createWithSpriteFrames({red.get(), blue.get(), nullptr}, 0.1f, 2);
    EXPECT_EQ(animation->getFrames().size(), 2u);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation.get());
    EXPECT_NEAR(animate->getDuration(), 0.4, 1e-6);

    Sprite* sprite = Sprite::create("green.png");
    s.stage.add(sprite);
    sprite->runAction(animate);
    struct Step {
        float seconds;
        // Borrowed from the RefPtrs above, which have to outlive the steps.
        SpriteFrame* shown;
    };
    // The short first step brings up the first frame; each further 0.1 s moves on by one, so the
    // two rounds read red, blue, red, blue.
    const Step steps[] = {{1 / 60.0f, red.get()}, {0.1f, blue.get()}, {0.1f, red.get()}, {0.1f, blue.get()}};
    for (const Step& step : steps) {
        s.stage.advance(step.seconds);
        EXPECT_TRUE(sprite->isFrameDisplayed(step.shown)) << Director::getInstance().getTotalTime();
    }
    s.stage.advance(0.1f);  // ended: the green picture again
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance().getTextureForKey("green.png"));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 8));

    // Stopped half way, it restores as well; without restoring it ends on the last frame.
    sprite->runAction(Animate::create(animation.get()));
    // In the middle of the blue frame, so the restoring has to come from the stop and not from
    // reaching the end.
    s.stage.advance(0.15f);
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance().getTextureForKey("green.png"));
    animation->setRestoreOriginalFrame(false);
    sprite->runAction(Animate::create(animation.get()));
    // Longer than the 0.4 s the animation lasts, so the blue frame seen below is what remains
    // after the end.
    s.stage.advance(0.5f);
    EXPECT_TRUE(sprite->isFrameDisplayed(blue.get()));
}
