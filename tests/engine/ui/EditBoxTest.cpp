// Edit box: focus by a tap, letters from the host, the letter limit and the delegate calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EditBox.h"
#include "tests/support/TestStage.h"

using namespace engine;
using engine::ui::EditBox;
using engine::ui::EditBoxDelegate;

namespace {
struct RecordingDelegate : EditBoxDelegate {
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEndWithAction(EditBox* box, EditBoxEndAction action) override {
        calls.push_back(std::string(action == EditBoxEndAction::RETURN ? "end(return) " : "end ") + box->getText());
    }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

// A 460 × 80 box centred at (300, 500); text input is only counted, never started for real.
struct EditBoxStage {
    RecordingDelegate delegate;  // outlives the stage, which ends the editing as it goes
    lqtest::TestStage stage;
    int inputStarts = 0, inputStops = 0;
    EditBox* box = nullptr;
    EditBoxStage() {
        EditBox::setTextInputHooks([this] { ++inputStarts; }, [this] { ++inputStops; });
        box = EditBox::create(Size(460, 80), nullptr);
        box->setName("input_namebox");
        box->setPosition(Vec2(300, 500));
        box->setDelegate(&delegate);
        stage.add(box);
    }
    ~EditBoxStage() { EditBox::setTextInputHooks(nullptr, nullptr); }
};
}  // namespace

TEST(EditBox, MaximumLengthCountsLetters) {
    EditBoxStage s;
    s.box->setMaxLength(5);
    s.box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    ASSERT_TRUE(s.stage.tap("input_namebox"));
    EditBox::handleTextInput("ここに");  // three letters, nine bytes
    EditBox::handleTextInput("メモを");  // only two more fit
    EditBox::handleTextInput("残");      // full: no change, no call
    EXPECT_EQ(s.box->getText(), "ここにメモ");
    EditBox::handleBackspace();  // one letter, not one byte
    EXPECT_EQ(s.box->getText(), "ここにメ");
    EditBox::handleTextInput("\nA");  // a single-line box keeps no line break
    EXPECT_EQ(s.box->getText(), "ここにメA");
    s.box->setText("あいうえおかき");
    EXPECT_EQ(s.box->getText(), "あいうえお");
}

TEST(EditBox, DelegateHearsBeginChangesReturnAndEnd) {
    EditBoxStage s;
    EditBox::handleTextInput("無視");  // no focus yet: nothing
    ASSERT_TRUE(s.stage.tap("input_namebox"));
    EXPECT_TRUE(s.box->isEditing());
    EXPECT_EQ(s.inputStarts, 1);
    EditBox::handleTextInput("猫");
    EditBox::handleReturn();
    EXPECT_FALSE(s.box->isEditing());
    EXPECT_EQ(s.inputStops, 1);
    EXPECT_EQ(s.delegate.calls, (std::vector<std::string>{"begin", "changed 猫", "end(return) 猫", "return"}));
    EditBox::handleTextInput("犬");  // after the end: ignored
    EXPECT_EQ(s.box->getText(), "猫");
}

TEST(EditBox, TouchElsewhereOrDisablingEndsEditing) {
    struct Case {
        const char* name;
        void (*end)(EditBoxStage&);
    };
    const Case cases[] = {
        {"a touch outside", [](EditBoxStage& s) { s.stage.tapAt(Vec2(300, 100)); }},
        {"disabled", [](EditBoxStage& s) { s.box->setEnabled(false); }},
        {"taken off the stage", [](EditBoxStage& s) { s.box->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBoxStage s;
        s.stage.tap("input_namebox");
        s.stage.tapAt(Vec2(310, 510));  // a touch on the box itself keeps the focus
        EXPECT_TRUE(s.box->isEditing());
        c.end(s);
        EXPECT_EQ(EditBox::getFocusedEditBox(), nullptr);
        EXPECT_EQ(s.delegate.calls, (std::vector<std::string>{"begin", "end "}));
        EXPECT_EQ(s.inputStops, 1);
    }
}
