// The layout reader and timelines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/support/TestStage.h"

using namespace engine;

namespace {

// Collects content warnings for the length of a test.
struct Warnings {
    std::vector<std::string> lines;
    // The sink captures this object, so the destructor must clear it before the list goes away.
    // The destructor sets null instead of restoring an earlier sink, so two collectors must not
    // overlap in one scope.
    Warnings() {
        setWarningSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~Warnings() { setWarningSink(nullptr); }
    // Matches a part of a line, so a test can quote the telling words and leave out the rest of
    // the message.
    bool any(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

// One document serves both the node reader and the timeline reader. The tracks name their node, so
// "PanelMain" must be spelled alike in the tree and in the tracks. Position runs along x up to
// frame 30 and along y from there to 60, which lets a test tell the two halves apart; "in" and
// "out" cover the same halves.
const char* const PANEL_LAYOUT = R"({
  "Version": 1,
  "Root": {
    "Kind": "Layer", "Name": "TestLayer",
    "Children": [
      {"Name": "PanelMain", "Position": [10, 20], "Size": [300, 200], "Anchor": [0.5, 0.5],
       "Scale": [2, 3], "Rotation": 45, "Color": [10, 20, 30], "Opacity": 128, "Visible": false, "ZOrder": 4, "Tag": 9,
       "Children": [
         {"Name": "PanelMessage", "Children": [{"Name": "TextMessage"}]},
         {"Kind": "ColorLayer", "Name": "Veil", "Color": [0, 0, 0], "Size": [64, 32]}
       ]}
    ]
  },
  "Timeline": {
    "Duration": 60,
    "Animations": [{"Name": "in", "Start": 0, "End": 30}, {"Name": "out", "Start": 30, "End": 60}],
    "Tracks": [
      {"Node": "PanelMain", "Property": "Position",
       "Keys": [{"Frame": 0, "Value": [0, 0]}, {"Frame": 30, "Value": [300, 0]}, {"Frame": 60, "Value": [300, 600]}]},
      {"Node": "PanelMain", "Property": "Visible", "Keys": [{"Frame": 0, "Value": true}, {"Frame": 45, "Value": false}]},
      {"Node": "PanelMain", "Property": "Opacity", "Keys": [{"Frame": 0, "Value": 0}, {"Frame": 30, "Value": 255}]}
    ]
  }
})";

}  // namespace

// The values are chosen to differ from one another, so that a member read into the wrong property
// shows up.
TEST(LayoutReader, BuildsTheTreeWithNamesAndGeometry) {
    lqtest::TestStage stage;
    Node* root = LayoutReader::createNodeFromString(PANEL_LAYOUT, "test.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "TestLayer");
    Node* panel = root->getChildByName("PanelMain");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getContentSize(), Size(300, 200));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The scale is the pair [2, 3], so reading 3 here shows that the second number goes to y.
    EXPECT_FLOAT_EQ(panel->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(panel->getRotation(), 45.0f);
    EXPECT_EQ(panel->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getLocalZOrder(), 4);
    EXPECT_EQ(panel->getTag(), 9);
    // The path begins below the root: the root's own name, "TestLayer", is not part of it.
    EXPECT_NE(findNodeByPath(root, "PanelMain/PanelMessage/TextMessage"), nullptr);
    // "Veil" is a child of PanelMain, not of the root, so the first name of a path is also found
    // deeper in the tree.
    EXPECT_EQ(findNodeByPath(root, "Veil")->getContentSize(), Size(64, 32));
}

// Separates two outcomes: a document without a usable root gives null, while a bad member or an
// unknown kind still gives a node. Both must leave a warning.
TEST(LayoutReader, BrokenInputGivesSafeResultsAndWarnings) {
    lqtest::TestStage stage;
    struct Case {
        const char* json;
        bool builds;
        const char* warning;
    };
    // The first three cases fail at the syntax, at the top-level type and at the missing root. The
    // last three have a root, so they build and just report the part that could not be used.
    const Case cases[] = {
        {"{", false, "not valid JSON"},
        {"[1, 2]", false, "must be a JSON object"},
        {"{\"Version\": 1}", false, "needs a \"Root\""},
        {R"({"Root": {"Kind": "Hologram", "Name": "X"}})", true, "unknown node kind \"Hologram\""},
        {R"({"Root": {"Position": "left", "Opacity": "half"}})", true, "\"Position\" is not a pair"},
        {R"({"Root": {"Kind": "Layout", "File": "layers/Missing.csb"}})", true, "layers/Missing.csb: layout not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Warnings warnings;
        Node* root = LayoutReader::createNodeFromString(c.json, "broken.csb");
        EXPECT_EQ(root != nullptr, c.builds);
        EXPECT_TRUE(warnings.any(c.warning)) << (warnings.lines.empty() ? "" : warnings.lines[0]);
    }
    // This collector is created after the loop because the ones inside it set the sink to null
    // when they end; one created earlier would hear nothing by now.
    Warnings warnings;
    EXPECT_EQ(LayoutReader::createNode("layers/NoSuchLayer.csb"), nullptr);
    EXPECT_TRUE(warnings.any("layers/NoSuchLayer.csb: layout not found"));
}

// The same animation is played under several step lengths. The callback has to come in the first
// step that reaches or passes the end frame, and just once.
TEST(Timeline, AnimationEndCallbackFiresOnceAtItsEndFrame) {
    // "in" ends at frame 30: 0.5 s at 60 frames a second, whatever the step.
    struct Case {
        float dt;
        int frame;
    };
    // With a step of 0.2 s the timeline stands at frames 12, 24 and 36, so frame 30 is passed in
    // the third step. With 0.1 s it moves 6 frames a step and lands on 30 in the fifth.
    const Case cases[] = {{1.0f / 60, 30}, {1.0f / 30, 15}, {0.1f, 5}, {0.2f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // Each case gets a new stage, so the director's frame total can be compared directly with
        // the number of steps since the start.
        lqtest::TestStage stage(c.dt);
        Node* root = stage.add(LayoutReader::createNodeFromString(PANEL_LAYOUT, "test.csb"));
        Timeline* timeline = LayoutReader::createTimelineFromString(PANEL_LAYOUT, "test.csb");
        ASSERT_NE(timeline, nullptr);
        root->runAction(timeline);
        int calls = 0, atFrame = 0, lastFrames = 0;
        timeline->setAnimationEndCallFunc("in", [&] {
            ++calls;
            atFrame = static_cast<int>(Director::getInstance().getTotalFrames());
        });
        // This callback belongs to the end of the whole play and not to a named range; without
        // looping it must come once as well.
        timeline->setLastFrameCallFunc([&] { ++lastFrames; });
        timeline->gotoFrameAndPlay(0, false);
        // The timeline lasts 60 frames, or 1 s. Running 3 s leaves time for a wrongly repeated
        // callback to show.
        stage.advance(3.0f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(atFrame, c.frame);
        EXPECT_EQ(lastFrames, 1);
        EXPECT_FALSE(timeline->isPlaying());
        Node* panel = root->getChildByName("PanelMain");
        EXPECT_EQ(panel->getPosition(), Vec2(300, 600));  // ended exactly on the last key
        EXPECT_FALSE(panel->isVisible());
    }
}

// Position and opacity change smoothly between keys, while visibility keeps the value of the last
// key passed until the next one is reached.
TEST(Timeline, KeysInterpolateAndStepValuesHold) {
    lqtest::TestStage stage(1.0f / 60);
    Node* root = stage.add(LayoutReader::createNodeFromString(PANEL_LAYOUT, "test.csb"));
    Timeline* timeline = LayoutReader::createTimelineFromString(PANEL_LAYOUT, "test.csb");
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    Node* panel = root->getChildByName("PanelMain");
    EXPECT_TRUE(panel->isVisible());  // frame 0 applies at once
    // A step of 1/60 s is one timeline frame, so this is frame 15, halfway between the keys at 0
    // and 30: x is 150 and opacity 127.5, hence the tolerance of 1.
    stage.frames(15);
    EXPECT_NEAR(panel->getPositionX(), 150.0f, 1e-2);
    EXPECT_NEAR(panel->getOpacity(), 128, 1);
    stage.frames(30);  // frame 45
    EXPECT_FALSE(panel->isVisible());
    // Frame 45 is halfway from 30 to 60, so y is halfway from 0 to 600.
    EXPECT_NEAR(panel->getPositionY(), 300.0f, 1e-2);
}

TEST(Timeline, NamedAnimationPlaysItsRangeAndLoops) {
    lqtest::TestStage stage(0.1f);
    Node* root = stage.add(LayoutReader::createNodeFromString(PANEL_LAYOUT, "test.csb"));
    Timeline* timeline = LayoutReader::createTimelineFromString(PANEL_LAYOUT, "test.csb");
    root->runAction(timeline);
    int outEnds = 0;
    timeline->setAnimationEndCallFunc("out", [&] { ++outEnds; });
    timeline->play("out", true);
    // Starting a named animation moves the timeline to the start of its range at once, before any
    // step has run.
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    stage.advance(2.05f);  // 21 frames of 6 timeline frames: 126 frames played, 4 passes of 30
    // The four passes use 120 of the 126 frames, so the fifth is 6 frames in and has not ended.
    EXPECT_EQ(outEnds, 4);
    EXPECT_TRUE(timeline->isPlaying());
    // A loop goes back to the start of the range, frame 30, and not to frame 0 of the timeline.
    EXPECT_GE(timeline->getCurrentFrame(), 30);
    timeline->play("no such animation", false);  // ignored
    // The call with the unknown name passed false for looping. Still being in a loop shows that
    // nothing of that call was taken over.
    EXPECT_TRUE(timeline->isLoop());
}

// The end callbacks change the very timeline that is calling them: the first starts another range,
// the second removes the node on which the timeline runs.
TEST(Timeline, CallbackMayStartAnotherAnimationOrRemoveTheLayout) {
    lqtest::TestStage stage(0.1f);
    Node* root = stage.add(LayoutReader::createNodeFromString(PANEL_LAYOUT, "test.csb"));
    Timeline* timeline = LayoutReader::createTimelineFromString(PANEL_LAYOUT, "test.csb");
    root->runAction(timeline);
    int outEnds = 0;
    timeline->setAnimationEndCallFunc("in", [&] { timeline->play("out", false); });
    timeline->setAnimationEndCallFunc("out", [&] {
        ++outEnds;
        // After this call the test uses neither root nor timeline, as both may be gone with the
        // layout.
        root->removeFromParent();
    });
    // The range is given by numbers here, yet the callback of "in" is still expected, because play
    // reaches that animation's end frame, 30.
    timeline->gotoFrameAndPlay(0, 30, false);
    // Both halves take 0.5 s each, so 2 s covers them and leaves time for a second "out" end to be
    // noticed.
    stage.advance(2.0f);
    EXPECT_EQ(outEnds, 1);
    EXPECT_EQ(stage.scene()->getChildrenCount(), 0u);
}

// Builds one node of each listed kind from a single document, then checks the class of most of
// them by a cast and one or two settings that belong to the class.
TEST(LayoutReader, EveryKindBuildsItsNodeWithItsSettings) {
    lqtest::TestStage stage;
    const char* json = R"({"Root": {"Kind": "Layer", "Children": [
      {"Kind": "Sprite", "Name": "SpriteBox", "Blank": true, "Size": [30, 20], "FlipX": true},
      {"Kind": "Scale9Sprite", "Name": "Frame9", "Size": [100, 40]},
      {"Kind": "Label", "Name": "LabelTitle", "Text": "証拠", "FontSize": 30, "TextColor": [255, 0, 0]},
      {"Kind": "Particle", "Name": "ParticleNone", "File": "missing.plist"},
      {"Kind": "Panel", "Name": "PanelMain", "BackgroundColor": [0, 0, 64], "BackgroundOpacity": 128, "Clipping": true,
       "TouchEnabled": true, "Swallow": false},
      {"Kind": "Button", "Name": "ButtonSkip", "Title": "スキップ", "TitleFontSize": 20, "Enabled": false},
      {"Kind": "Text", "Name": "TextMessage", "Text": "你好", "AreaSize": [200, 0], "HAlign": "Center"},
      {"Kind": "Image", "Name": "ImageIcon"},
      {"Kind": "ScrollView", "Name": "ScrollViewHelp", "Direction": "Vertical", "InnerSize": [100, 900],
       "Size": [100, 300], "ScrollBar": {"Width": 6, "AutoHide": false}},
      {"Kind": "ListView", "Name": "ListViewLog", "ItemsMargin": 8, "Size": [100, 300]},
      {"Kind": "PageView", "Name": "PageViewRule", "Size": [640, 800]},
      {"Kind": "Slider", "Name": "SliderBgm", "Percent": 40},
      {"Kind": "CheckBox", "Name": "CheckBoxFlash", "Selected": true},
      {"Kind": "EditBox", "Name": "EditBoxName", "Size": [300, 50], "MaxLength": 8, "Placeholder": "名前"}
    ]}})";
    Node* root = LayoutReader::createNodeFromString(json, "kinds.csb");
    ASSERT_NE(root, nullptr);
    // Looks up by name from the root. The result is a plain Node, so the casts below are what
    // proves that the kind chose the right class.
    auto find = [&](const char* name) { return findNodeByPath(root, name); };
    auto* sprite = dynamic_cast<Sprite*>(find("SpriteBox"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_NE(dynamic_cast<Scale9Sprite*>(find("Frame9")), nullptr);
    auto* label = dynamic_cast<Label*>(find("LabelTitle"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "証拠");
    // The length counts characters, not bytes: the two characters take three bytes each in UTF-8,
    // yet the result is 2.
    EXPECT_EQ(label->getStringLength(), 2);
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(find("ParticleNone")), nullptr);  // missing file: a plain node
    EXPECT_NE(find("ParticleNone"), nullptr);
    auto* panel = dynamic_cast<ui::Layout*>(find("PanelMain"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_FALSE(panel->isSwallowTouches());
    auto* button = dynamic_cast<ui::Button*>(find("ButtonSkip"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "スキップ");
    EXPECT_FALSE(button->isEnabled());
    auto* text = dynamic_cast<ui::Text*>(find("TextMessage"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "你好");
    EXPECT_NE(dynamic_cast<ui::ImageView*>(find("ImageIcon")), nullptr);
    auto* scroll = dynamic_cast<ui::ScrollView*>(find("ScrollViewHelp"));
    ASSERT_NE(scroll, nullptr);
    // The inner height of 900 is larger than the view's own 300, so the two sizes cannot be
    // mistaken for each other.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 900));
    auto* list = dynamic_cast<ui::ListView*>(find("ListViewLog"));
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 8.0f);
    EXPECT_NE(dynamic_cast<ui::PageView*>(find("PageViewRule")), nullptr);
    auto* slider = dynamic_cast<ui::Slider*>(find("SliderBgm"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 40);
    auto* check = dynamic_cast<ui::CheckBox*>(find("CheckBoxFlash"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isSelected());
    auto* edit = dynamic_cast<ui::EditBox*>(find("EditBoxName"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getMaxLength(), 8);
}

TEST(LayoutReader, APanelWithCapInsetsDrawsItsPictureAsANineSliceOfItsSize) {
    lqtest::TestStage stage;
    Warnings warnings;
    struct Case {
        const char* members;
        bool nineSlice;
    };
    // Cap insets alone turn the nine-slice on, an explicit "Scale9": false overrides them, and
    // "Scale9": true works without insets. With neither member the picture stays plain.
    const Case cases[] = {
        {R"("CapInsets": [48, 48, 64, 64])", true},
        {R"("CapInsets": [48, 48, 64, 64], "Scale9": false)", false},
        {R"("Scale9": true)", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        // The text is left open after the picture's name, so that the members of the case can be
        // added before the closing braces.
        std::string json = R"({"Root": {"Kind": "Panel", "Name": "PanelDialog", "Size": [460, 520],
                                         "BackgroundImage": "images/frame.png")";
        // The comma is added together with the members, since an empty case would otherwise leave
        // a trailing comma in the JSON.
        if (*c.members) json += std::string(", ") + c.members;
        json += "}}";
        auto* panel = dynamic_cast<ui::Layout*>(LayoutReader::createNodeFromString(json, "panel.csb"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->isBackGroundImageScale9Enabled(), c.nineSlice);
        ASSERT_NE(panel->getBackGroundImageRenderer(), nullptr);
        if (c.nineSlice) {
            // A nine-slice takes the size of the panel. For the plain picture no size is checked.
            EXPECT_EQ(panel->getBackGroundImageRenderer()->getContentSize(), Size(460, 520));
        }
    }
}

TEST(LayoutReader, NestedLayoutsAreFoundByPathAndLoopsAreCut) {
    lqtest::TestStage stage;
    FileUtils& files = FileUtils::getInstance();
    // The search paths belong to the shared FileUtils instance, so they are kept here and put back
    // at the end for the tests that follow.
    const auto savedPaths = files.getSearchPaths();
    files.setSearchPaths({LQ_FIXTURES_DIR "/layout"});
    Warnings warnings;
    Node* root = LayoutReader::createNode("outer.csb");
    ASSERT_NE(root, nullptr);
    Node* inner = findNodeByPath(root, "PanelInner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPosition(), Vec2(5, 6));  // the placing node's members win
    EXPECT_NE(dynamic_cast<ui::Layout*>(inner), nullptr);
    EXPECT_NE(findNodeByPath(root, "PanelInner/ButtonInner"), nullptr);
    // The nesting is cut by depth and not at the first repeat, so the levels down to this one
    // still exist although the warning is given.
    EXPECT_NE(findNodeByPath(root, "Looped/B/A"), nullptr);
    EXPECT_TRUE(warnings.any("nests too deeply"));
    files.setSearchPaths(savedPaths);
    // Layouts kept from the fixtures folder are dropped together with its search path, so that
    // later tests do not meet them.
    LayoutReader::purgeCache();
}
