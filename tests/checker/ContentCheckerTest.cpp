// lanternquill-check over small broken content roots, one per kind of problem, and over the demo.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Label.h"
#include "game/story/NovelManager.h"
#include "tests/support/TempDir.h"
#include "tools/checker/CheckerMain.h"
#include "tools/checker/ContentChecker.h"

namespace {

const std::string FIXTURES = LQ_CHECKER_FIXTURES_DIR;
const std::string CONTENT = LQ_CONTENT_DIR;

struct CheckRun {
    int code = -1;
    std::string out;
    std::string err;
};

CheckRun check(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CheckRun run;
    run.code = checker::runChecker(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The fonts come from the demo content: a root of links to them lies under the fixture and the
// shared base, so the fixtures stay a few lines each.
class FontRoot {
public:
    FontRoot() {
        for (const char* dir : {"fonts", "lang/zh-Hant/fonts"}) {
            engine::FileUtils::createDirectory(_dir.file(dir));
            const std::string link = _dir.file(std::string(dir) + "/ipag.ttf");
            EXPECT_EQ(symlink((CONTENT + "/fonts/ipag.ttf").c_str(), link.c_str()), 0) << link;
        }
    }
    const std::string& path() const { return _dir.path(); }

private:
    lqtest::TempDir _dir;
};

CheckRun checkFixture(const std::string& fixture, const std::string& language,
                      const std::vector<std::string>& more = {}) {
    FontRoot fonts;
    // The links' target folder is a root too: the lookup follows no link out of every root.
    std::vector<std::string> args = {"--content", FIXTURES + "/" + fixture, "--content", FIXTURES + "/base",
                                     "--content", fonts.path(), "--content", CONTENT + "/fonts",
                                     "--lang",    language};
    args.insert(args.end(), more.begin(), more.end());
    return check(args);
}

struct BrokenCase {
    const char* fixture;
    const char* language;
    std::vector<std::string> lines;  // each must appear in the report, whole or as the start of a line
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.fixture; }

const BrokenCase BROKEN_CASES[] = {
    {"not_json", "ja", {"scenes/scene101.json: error: not valid JSON"}},
    {"wrong_member_type",
     "ja",
     {"scenes/scene101.json: error: \"InitBg\" is not a string",
      "scenes/scene101.json: error: argument 2 of \"talk\" is not a string"}},
    {"missing_member", "ja", {"scenes/scene101.json: error: no \"Events\" member"}},
    {"unknown_command",
     "ja",
     {"scenes/scene101.json: event 0 (tallk): error: unknown command \"tallk\": neither the story player nor "
      "story scenes handle it"}},
    {"escape_command_in_story",
     "ja",
     {"scenes/scene101.json: event 0 (item_open): error: \"item_open\" runs only in escape rooms"}},
    {"malformed_arguments",
     "ja",
     {"event 0 (sw_set): error: argument 1 \"x\" is not an integer",
      "event 1 (sw_set): error: argument 2 \"yes\" is not true, false, 1 or 0",
      "event 2 (wait): error: argument 1 \"1.5s\" is not a number",
      "event 3 (fadeout): error: argument 2 \"0xff0000\" is not a colour 0xAARRGGBB",
      "event 4 (picmove): error: argument 2 \"10\" is not x,y",
      "event 5 (if_chapter): error: argument 1 \"=>\" is not a comparison",
      "event 7 (goto): error: argument 1 is missing"}},
    {"jump_to_missing_label",
     "ja",
     {"scenes/scene101.json: event 1 (goto): error: label \"nowhere\" is not in this scene; the story halts here"}},
    {"duplicate_label", "ja", {"scenes/scene101.json: event 1 (label): error: label \"again\" is also event 0"}},
    // A statement registered only before the debate starts, an answer not offered, a fifth culprit.
    {"debate_unreachable",
     "ja",
     {"event 1 (argument_start): error: the right statement \"S9\" is registered by no argument_label after it",
      "event 1 (argument_start): error: the right item \"2\" is not among the evidence offered",
      "event 6 (criminal_show): error: argument 1 \"5\" is not one of the four characters (1-4)"}},
    // A switch test sends the debate round a loop that never reaches the right statement.
    {"debate_label_loops",
     "ja",
     {"event 1 (argument_start): error: the right statement \"S2\" is not registered on every way through the "
      "debate, so no drop can be right on this one: event 1 (argument_start) -> event 4 (argument_label \"S1\") -> "
      "event 6 (if_sw) -> event 11 (label \"AGAIN\"), and round from there for ever"}},
    {"goto_scene_without_file",
     "ja",
     {"event 0 (goto_scene): error: argument 1 \"999\" names a scene that has no file (scenes/scene999.json)"}},
    {"select_not_three_parts",
     "ja",
     {"event 0 (select): error: argument 1 does not split into text:label:number (2 parts)"}},
    {"inline_commands",
     "ja",
     {"event 0 (talk): error: unclosed \"[\"", "event 1 (talk): error: unknown inline command [wobble]"}},
    {"missing_character",
     "ja",
     {"event 0 (talk): error: name reference [c no=9] names no character of data/characters.json"}},
    {"missing_references",
     "ja",
     {"event 0 (bgset): error: background \"bg/no_such_room.png\" is not found",
      "event 1 (playse): error: sound \"no_such_sound\" is not found",
      "event 2 (layer_animation): error: argument 1 \"NoSuchLayer\" names a layout that is not found",
      "event 3 (bgeffect_set): error: particle file \"images/effects/NoSuchParticle.plist\" is not found",
      "event 4 (evidence_get): error: argument 1 \"77\" is not an item of data/items.json",
      "event 5 (charset): error: argument 2 \"1,2\" needs the character layout characters/char01/char01_02.csb"}},
    {"layout_contract",
     "ja",
     {"NovelScene.csb: root: error: is named \"StoryScene\"; the game needs \"NovelScene\"",
      "NovelScene.csb: node \"PanelMain/PanelBg\": error: missing",
      "NovelScene.csb: node \"PanelMain/PanelMessage/ButtonHide\": error: is not a Button",
      "layers/BackLogLayer.csb: error: layout not found"}},
    // "frame.png" is cream in one sheet and navy in another; "shared.png" is the same navy in two.
    {"sheet_frame_clash",
     "ja",
     {"images/ui/dialog.plist: frame \"frame.png\": error: is also in images/parts/story.plist with another picture"}},
    // The first picture stands 120 above the centre; the second was placed by its screen corner.
    {"picture_off_stage",
     "ja",
     {"scenes/scene101.json: event 1 (picset): error: argument 4 \"320,640,1\" puts the picture's centre off the "
      "stage"}},
    {"broken_views",
     "ja",
     {"escapes/view001.json: error: no \"BGMName\" member",
      "escapes/view002.json: MoveRightViewNo: error: view 99 has no file",
      "escapes/view002.json: view event 0 \"s\": error: an \"ExecSW\" entry has no integer \"SWNo\"",
      "escapes/view003.json: view event 0 \"door\": error: moves to view 98, which has no file",
      "escapes/view003.json: view event 1 \"look\": error: opens the detail view \"nowhere\"",
      "escapes/view004.json: view event 0 \"lock\": error: \"LostItemNo\" 78 is not an item",
      "escapes/view004.json: view event 0 \"lock\": error: \"ExecConditions\" names item 77, which is not an item",
      "escapes/view005.json: view event 0 \"talk\", event 0 (wobble): error: unknown command \"wobble\"",
      "escapes/view005.json: view event 1 \"puzzle\": error: calls the scene function \"stage8\", which the escape "
      "scene of this build does not have",
      "escapes/view006.json: view event 0 \"pic\": error: picture \"events/no_such_picture.png\" is not found",
      "escapes/view006.json: view event 0 \"pic\": error: sound \"no_such_sound\" is not found",
      "escapes/view007.json: error: not valid JSON"}},
    // A wheel whose answer holds a letter outside its cycle, a keypad without a key for "2", a
    // puzzle without its clear event, a function nobody runs, a dial nobody wrote.
    {"puzzle_problems",
     "ja",
     {"data/dials.json: dial \"dial_bad\": error: can never open: place 1 cannot turn to \"A\"",
      "data/dials.json: dial \"dial_keys\": error: can never open: no key gives \"2\"",
      "escapes/view001.json: view event 0 \"lock\": error: the dial \"dial_bad\" opens into the event \"opened\", "
      "which this view does not have",
      "escapes/view001.json: view event 1 \"piano\": error: the puzzle \"stage3_piano\" is solved into the event "
      "\"詳細_ピアノクリア\", which this view does not have",
      "escapes/view001.json: view event 2 \"gadget\": error: calls the scene function \"stage9_gadget\", which the "
      "escape scene of this build does not have",
      "escapes/view001.json: view event 3 \"nolock\": error: opens the dial \"dial_none\", which data/dials.json "
      "does not have"}},
    {"letters_outside_font", "ja", {"event 0 (talk), argument 2: error: letters missing from the font fonts/ipag.ttf"}},
    // Captions written in a layout: a button's in the font it names, a text's in the language's.
    {"layout_letters_outside_font",
     "ja",
     {"TitleScene.csb: node \"PanelContinue/ButtonInfo\": error: letters missing from the font fonts/ipag.ttf: "
      "🕯 (U+1F56F)",
      "TitleScene.csb: node \"PanelContinue/TextNote\": error: letters missing from the font fonts/ipag.ttf: "
      "🕯 (U+1F56F)"}},
    {"line_too_wide", "ja", {"event 0 (talk), argument 2: error: line 1 is 700 wide; the message window holds 600"}},
    // 209 short lines of 20 letters: each fits, the whole is more than a message lays out.
    {"message_too_long",
     "ja",
     {"event 0 (talk), argument 2: error: the message has 4180 letters; the game shows only the first 4096"}},
    {"translation_missing_scene",
     "zh-Hant",
     {"lang/zh-Hant/scenes/scene101.json: error: missing: the game reads this language's scenes only from "
      "lang/zh-Hant/scenes"}},
    {"translation_reshaped",
     "zh-Hant",
     {"lang/zh-Hant/scenes/scene101.json: event 2: error: differs from the Japanese original in more than text: "
      "sw_set \"3\" \"true\" there, sw_set \"4\" \"true\" here",
      "lang/zh-Hant/scenes/scene101.json: event 3: error: differs from the Japanese original in more than text: "
      "select \"…:top:1\" there, select \"…:top:2\" here",
      "lang/zh-Hant/lang.json: text \"novel_log_title\": warning: not translated"}},
};

class BrokenFixture : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFixture, ReportsItsProblem) {
    const BrokenCase& c = GetParam();
    const CheckRun run = checkFixture(c.fixture, c.language);
    EXPECT_EQ(run.code, checker::EXIT_PROBLEMS) << run.out;
    for (const std::string& line : c.lines) {
        EXPECT_NE(run.out.find(line), std::string::npos) << "expected: " << line << "\nreport:\n" << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Checker, BrokenFixture, ::testing::ValuesIn(BROKEN_CASES),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             return std::string(info.param.fixture);
                         });

// A translation that matches its original event for event raises no shape problem: only text differs.
TEST(Checker, TranslationDifferingOnlyInTextIsNotReshaped) {
    const CheckRun run = checkFixture("translation_reshaped", "zh-Hant");
    EXPECT_EQ(run.out.find("event 1: error"), std::string::npos) << run.out;  // the talk lines differ in text only
    EXPECT_EQ(run.out.find("event 0: error"), std::string::npos) << run.out;
}

// The tap-wait quill stands after the last letter of a message's last line: 21 letters leave it
// no room in the window, 20 do, and a long line with a short one after it is fine. (The fixture
// has no story layout, so the quill counts here without its picture's width.)
TEST(Checker, WarnsOfALastLineThatLeavesTheQuillNoRoom) {
    const CheckRun run = checkFixture("quill_without_room", "ja");
    const std::string quill = "warning: the tap-wait quill after line";
    std::vector<std::string> warned;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(quill) != std::string::npos) warned.push_back(line.substr(0, line.find(": warning")));
    }
    EXPECT_EQ(warned, (std::vector<std::string>{"scenes/scene101.json: event 0 (talk), argument 2",
                                                "scenes/scene101.json: event 3 (talk), argument 2"}))
        << run.out;
    EXPECT_NE(run.out.find(quill + " 2 reaches 606 in ja; the message window holds 600"), std::string::npos)
        << run.out;
}

TEST(Checker, BadUsageExitsWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "bad option \"--frobnicate\""},
        {{"--content"}, "bad option \"--content\""},
        {{"--content", FIXTURES + "/no_such_root"}, "is not a directory"},
        {{"--content", FIXTURES + "/base", "--lang", "fr"}, "unknown language \"fr\""},
        {{"stray"}, "unexpected \"stray\""},
        {{"--content", FIXTURES + "/base", "--as-input", "way.txt"}, "--as-input needs --explain CHAPTER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CheckRun run = check(c.args);
        EXPECT_EQ(run.code, checker::EXIT_USAGE);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(check({"--help"}).code, checker::EXIT_CLEAN);
}

// The checker measures message lines without drawing them; the game's message label must come out
// exactly as wide, for every line of the demo in every language. Every line is laid out as the
// label lays it out; one line in LABEL_SAMPLE is also built as a whole label with its letters'
// picture, which must be as wide as that layout (building all of them takes minutes under the
// sanitizers and shows nothing more).
TEST(Checker, MeasuresEveryDemoLineAsWideAsTheMessageLabelDrawsIt) {
    if (!engine::FileUtils::isDirectoryExist(CONTENT + "/scenes")) GTEST_SKIP() << "content/scenes is not written yet";
    constexpr std::size_t LABEL_SAMPLE = 40;
    const float lineHeight = NovelManager::MESSAGE_FONT_SIZE + 14.0f;
    for (const checker::Language& language : checker::ContentChecker::getLanguages()) {
        SCOPED_TRACE(language.code);
        checker::CheckerOptions options;
        options.contentRoots = {CONTENT};
        options.language = language.code;
        options.keepLineWidths = true;
        options.maxStates = 1;   // the escapes' exploration measures no line: it stops at once
        checker::ContentChecker check(options);
        check.run();
        engine::Label::setMakingLetters(true);  // the checker's labels make none; these draw theirs
        const auto& widths = check.getLineWidths();
        EXPECT_GT(widths.size(), 100u);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const checker::LineWidth& measured = widths[i];
            ASSERT_GT(measured.width, 0.0f) << measured.line;
            const engine::Size laidOut = engine::Label::layOut(measured.line, measured.fontPath,
                                                               NovelManager::MESSAGE_FONT_SIZE, engine::Size(0, 0),
                                                               lineHeight);
            ASSERT_EQ(measured.width, laidOut.width) << measured.line;
            if (i % LABEL_SAMPLE != 0) continue;
            engine::RefPtr<engine::Label> label(engine::Label::createWithTTF(
                measured.line, measured.fontPath, NovelManager::MESSAGE_FONT_SIZE, engine::Size(0, 0),
                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP));
            label->setLineHeight(lineHeight);
            ASSERT_GT(label->getStringLength(), 0) << measured.line;
            ASSERT_EQ(label->getContentSize(), laidOut) << measured.line;
        }
        engine::AutoreleasePool::getInstance().clear();
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Escape rooms explored as a player could: each fixture's one problem, reported once, with the
// shortest path where it is an error.
struct EscapeCase {
    const char* fixture;
    const char* line;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.fixture; }

const EscapeCase ESCAPE_CASES[] = {
    // The only key opens the cupboard and is gone; the exit needed it.
    {"escape_wrong_door",
     "escapes/view201.json: view event 1 \"cupboard\": error: soft-lock: after view 201: tap \"drawer\", view 201: "
     "select item 1, view 201: tap \"cupboard\" the escape can no longer be cleared (view 201 leaves the player "
     "nothing to do)\n"},
    {"escape_switch_never_set",
     "data/settings.json: chapter 1: error: the escape cannot be cleared: no story of the room reaches \"end\" or "
     "\"goto_scene\" from view 201 (1 states explored)\n"},
    {"escape_unreachable_hotspot",
     "escapes/view201.json: view event 0 \"safe\": warning: no player can reach this hot spot in chapter 1's escape\n"},
    {"escape_item_never_used",
     "data/items.json: item 3: warning: gained in chapter 1's escape and never used: no event needs it selected, "
     "takes it or tests it\n"},
    {"escape_auto_bounce",
     "escapes/view201.json: view event 0 \"to_hall\": error: AUTO events move the player between views for ever"},
    // The hint speaks of the drawer only while it still holds the key.
    {"escape_hint_no_help",
     "data/hints.json: hint of chapter 1: warning: gives no help after view 201: tap \"drawer\": the story tests "
     "nothing this state has and shows no message\n"},
    {"escape_no_way_out",
     "escapes/view201.json: view event 0 \"closet\": error: soft-lock: after view 201: tap \"closet\" the escape can "
     "no longer be cleared (view 202 leaves the player nothing to do)\n"},
    // The only way out is behind a lock that never opens: the lock is the finding, with the way to it.
    {"escape_dial_answer_outside_cycle",
     "escapes/view201.json: view event 1 \"lock_detail\": error: the dial \"dial_bad\" can never open: place 1 cannot "
     "turn to \"A\": it is not in the wheel's cycle (after view 201: tap \"lock\")\n"},
    {"escape_dial_default_outside_cycle",
     "escapes/view201.json: view event 1 \"lock_detail\": error: the dial \"dial_bad\" can never open: place 1 cannot "
     "turn to \"1\": its default is not in the cycle (after view 201: tap \"lock\")\n"},
    {"escape_dial_switch_never_set",
     "escapes/view201.json: view event 1 \"lock_detail\": error: the dial \"dial_gate\" never opens: its "
     "\"ConditionSw\" 150 is never on while the lock is open (after view 201: tap \"lock\")\n"},
    {"escape_puzzle_clear_missing",
     "escapes/view201.json: view event 2 \"piano_detail\": error: the puzzle \"stage3_piano\" is solved into the event "
     "\"詳細_ピアノクリア\", which this view does not have (after view 201: tap \"piano\")\n"},
    // The chest's story saves, then the board's clear it reserved runs: a restore starts without it.
    {"escape_restore_skips_story",
     "escapes/view201.json: view event 1 \"chest\", event 2 (save_escape): error: a restore of this save leaves the "
     "escape unclearable: quitting after view 201: tap \"rings\", view 201: tap \"chest\" and continuing loses what "
     "the story left open or still to run\n"},
    // The picture turns by quarter turns from 90: it never stands at 45, so no photograph.
    {"escape_turning_picture_off_mark",
     "escapes/view201.json: view event 1 \"painting_detail\", event 0 (image_set_view): error: the turning picture "
     "\"frame.png\" can never turn to its mark 45: it turns by 90 from 90 (after view 201: tap \"painting\")\n"},
    // The desk's story opens its close-up once; its tutorial saved before that, so a restore
    // finds the desk gone and the close-up shut.
    {"escape_tutorial_save_skips",
     "escapes/view201.json: view event 0 \"desk\", event 1 (tutorial): error: a restore of this save leaves the "
     "escape unclearable: quitting after view 201: tap \"desk\" and continuing loses what the story left open or "
     "still to run\n"},
    // The photograph saves; its switch hides the desk, so a restore cannot open the close-up again.
    {"escape_photo_save_skips",
     "escapes/view201.json: view event 1 \"desk_detail\", its camera button: error: a restore of this save leaves "
     "the escape unclearable: quitting after view 201: tap \"desk\", view 201: take the photograph in "
     "\"desk_detail\" and continuing closes the close-up the photograph was taken in\n"},
    // Nothing connects the lower-left gear: dial face 1 never turns from 0.
    {"escape_gears_never_line_up",
     "escapes/view202.json: view event 0 \"右ハンドル\": error: the gears never line up: no turns of the handles bring "
     "dial faces 1 to 4 to 90 or 270, 45 or 225, 120 or 300, and 120; dial face 1 turns only with the left handle "
     "while switch 225 is on, and it never is then (after view 201: arrow right)\n"},
    {"escape_branch_never_taken",
     "escapes/view201.json: view event 0 \"exit_door\", event 0 (if_sw): warning: the test never holds in chapter 1's "
     "escape: no player reaches the event after it\n"},
};

class EscapeFixture : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeFixture, ReportsItsProblemOnce) {
    const EscapeCase& c = GetParam();
    const CheckRun run = checkFixture(c.fixture, "ja");
    EXPECT_EQ(countOf(run.out, c.line), 1u) << "expected once: " << c.line << "\nreport:\n" << run.out;
    // No second escape finding rides along with the one the fixture shows.
    const std::size_t escapeFindings = countOf(run.out, "soft-lock") + countOf(run.out, "cannot be cleared") +
                                       countOf(run.out, "for ever") + countOf(run.out, "never used") +
                                       countOf(run.out, "can reach this hot spot") +
                                       countOf(run.out, "gives no help") + countOf(run.out, "never open") +
                                       countOf(run.out, "never turn to its mark") + countOf(run.out, "never line up") +
                                       countOf(run.out, "which this view does not have") +
                                       countOf(run.out, "a restore of this save") + countOf(run.out, "the test ") +
                                       countOf(run.out, "not registered on every way") +
                                       countOf(run.out, "cannot be held by now") +
                                       countOf(run.out, "not held on every way") + countOf(run.out, "past the debate");
    EXPECT_EQ(escapeFindings, 1u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Checker, EscapeFixture, ::testing::ValuesIn(ESCAPE_CASES),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                             return std::string(info.param.fixture);
                         });

// Debates walked along every way through their scene: each fixture's one problem, reported once,
// with the way that shows it.
const EscapeCase DEBATE_CASES[] = {
    // A switch test jumps past the right statement to the end of the debate.
    {"debate_label_never_registered",
     "scenes/scene101.json: event 1 (argument_start): error: the right statement \"S2\" is not registered on every "
     "way through the debate, so no drop can be right on this one: event 1 (argument_start) -> event 4 "
     "(argument_label \"S1\") -> event 6 (if_sw) -> event 14 (label \"DONE\") -> event 15 (argument_end)\n"},
    // The key is picked up only after the debate it wins.
    {"debate_item_not_held",
     "scenes/scene101.json: event 0 (argument_start): error: the right item 1 (鍵) cannot be held by now: no way "
     "through chapter 1 holds it at this debate (item_get earlier in this scene, in an earlier scene or in the "
     "chapter's escape, and no item_lost or item_reset after it); the shortest way: scenes/scene101.json: event 0 "
     "(argument_start)\n"},
    // The scene before the debate gives the key and takes it back from the same group.
    {"debate_item_taken_back",
     "scenes/scene102.json: event 0 (argument_start): error: the right item 1 (鍵) cannot be held by now: no way "
     "through chapter 1 holds it at this debate (item_get earlier in this scene, in an earlier scene or in the "
     "chapter's escape, and no item_lost or item_reset after it); the shortest way: scenes/scene101.json: event 0 "
     "(item_get \"1\") -> event 2 (item_lost \"1\") -> event 4 (item_lost \"1\") -> event 6 (goto_scene \"102\") "
     "-> scenes/scene102.json: event 0 (argument_start)\n"},
    // One choice drops the key again before the next scene's debate.
    {"debate_item_lost_on_a_choice",
     "scenes/scene102.json: event 0 (argument_start): warning: the right item 1 (鍵) is not held on every way to "
     "this debate: it is missing after scenes/scene101.json: event 0 (item_get \"1\") -> event 2 (select) -> event 3 "
     "(label \"DROP\") -> event 4 (item_lost \"1\") -> event 6 (goto_scene \"102\") -> scenes/scene102.json: event 0 "
     "(argument_start)\n"},
    // The room hands the key over on a shelf its clear does not need.
    {"debate_item_escape_branch",
     "scenes/scene102.json: event 0 (argument_start): warning: the right item 1 (鍵) is not held on every way to "
     "this debate: it is missing after scenes/scene101.json: event 0 (talk) -> event 1 (end) -> chapter 1's escape, "
     "cleared by view 201: tap \"exit_door\" -> scenes/scene102.json: event 0 (argument_start)\n"},
    // A wrong answer at the first statement jumps to the right answer's label.
    {"debate_wrong_runs_past",
     "scenes/scene101.json: event 4 (argument_label): error: a wrong answer at \"S1\" runs on past the debate as if "
     "it had been won: event 10 (label \"W1\") -> event 12 (goto \"RIGHT\") -> event 16 (label \"RIGHT\")\n"},
};

// The same test as the rooms': one finding of all the walks, the fixture's own.
INSTANTIATE_TEST_SUITE_P(CheckerDebates, EscapeFixture, ::testing::ValuesIn(DEBATE_CASES),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                             return std::string(info.param.fixture);
                         });

// An item lost from group 0 is still held in the group the story gave it to.
TEST(Checker, ItemLostFromAnotherGroupIsStillHeldAtTheDebate) {
    const CheckRun run = checkFixture("debate_item_other_group", "ja");
    EXPECT_EQ(countOf(run.out, "cannot be held by now") + countOf(run.out, "not held on every way"), 0u) << run.out;
}

// A room that clears through a key, a move and a story of tests, jumps and switches: nothing
// reported, and --explain gives its shortest way out.
TEST(Checker, ExplainsTheShortestWayOutOfAClearableRoom) {
    const CheckRun run = checkFixture("escape_clearable", "ja", {"--explain", "1"});
    for (const char* finding : {"soft-lock", "cannot be cleared", "for ever", "never used", "hot spot"}) {
        EXPECT_EQ(run.out.find(finding), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("chapter 1: the escape's shortest way to its clear, 4 actions"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  view 201: tap \"drawer\"\n  view 201: select item 1\n  view 201: tap \"door\"\n"
                           "  view 202: tap \"exit_door\"\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(checkFixture("escape_switch_never_set", "ja", {"--explain", "1"}).code, checker::EXIT_PROBLEMS);
    EXPECT_EQ(checkFixture("escape_clearable", "ja", {"--explain", "7"}).code, checker::EXIT_USAGE);
}

// The brick goes into its slot and the keypad takes its code, by the puzzles' own rules; the
// script of that way taps the slot and the keys.
TEST(Checker, OpensPuzzlesByTheirAnswersAndWritesTheirInput) {
    lqtest::TempDir out;
    const std::string script = out.file("way.txt");
    const CheckRun run = checkFixture("escape_puzzles_clearable", "ja", {"--explain", "1", "--as-input", script});
    for (const char* finding : {"soft-lock", "cannot be cleared", "never open", "hot spot", "never used"}) {
        EXPECT_EQ(run.out.find(finding), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("  view 201: tap \"drawer\"\n  view 201: tap \"wall\"\n  view 201: select item 83\n"
                           "  view 201: tap brick slot 6 in \"wall_detail\"\n  view 201: tap \"box\"\n"
                           "  view 201: solve \"dial01\" in \"box_detail\"\n"),
              std::string::npos)
        << run.out;
    const std::string way = fileText(script);
    EXPECT_NE(way.find("tap 83\n"), std::string::npos) << way;
    EXPECT_NE(way.find("tap button_block_6\n"), std::string::npos) << way;
    EXPECT_NE(way.find("tap dial_num_1\ntap dial_num_2\n"), std::string::npos) << way;
}

// The button lock's buttons stay as they were set while the scene lives: opened a second time,
// the lock needs only its unlock button, and the script presses no button back off.
TEST(Checker, KeepsTheButtonLocksButtonsBetweenItsCloseUps) {
    lqtest::TempDir out;
    const std::string script = out.file("way.txt");
    const CheckRun run = checkFixture("escape_button_lock_twice", "ja", {"--explain", "1", "--as-input", script});
    EXPECT_NE(run.out.find("4 actions"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  view 201: solve \"stage7_lock\" in \"lock_detail\" (press menu_0, menu_1, menu_3, "
                           "menu_4, menu_7, then lock_unlock)\n  view 201: tap \"lock\"\n"
                           "  view 201: solve \"stage7_lock\" in \"lock_detail\" (press lock_unlock)\n"),
              std::string::npos)
        << run.out;
    const std::string way = fileText(script);
    EXPECT_NE(way.find("tap menu_7\ntap lock_unlock\n"), std::string::npos) << way;
    EXPECT_EQ(way.find("tap menu_0"), way.rfind("tap menu_0")) << way;  // pressed once, in the first close-up
    EXPECT_NE(way.find("(press lock_unlock)\ntap lock_unlock\n"), std::string::npos) << way;
}

// A frame_view opens a close-up that only shows its picture: its camera button gives the switch
// the door needs, and the player closes it before the room takes a tap again.
TEST(Checker, FollowsAPictureCloseUpAndItsCameraButton) {
    const CheckRun run = checkFixture("escape_frame_camera", "ja", {"--explain", "1"});
    for (const char* finding : {"soft-lock", "cannot be cleared", "hot spot"}) {
        EXPECT_EQ(run.out.find(finding), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("  view 201: tap \"portrait\"\n  view 201: take the photograph in the picture "
                           "\"portrait.png\"\n  view 201: close the close-up\n  view 201: tap \"door\"\n"),
              std::string::npos)
        << run.out;
}

// The turning picture over a close-up offers its camera button at its mark: two turns, the
// photograph, and the switch it sets opens the door. The script turns it with its arrows.
TEST(Checker, TurnsAPictureToItsMarkAndTakesItsPhotograph) {
    lqtest::TempDir dir;
    const std::string script = dir.file("way.txt");
    const CheckRun run = checkFixture("escape_turning_picture", "ja", {"--explain", "1", "--as-input", script});
    for (const char* finding : {"soft-lock", "cannot be cleared", "hot spot", "never turn"}) {
        EXPECT_EQ(run.out.find(finding), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("  view 201: tap \"painting_detail\"\n"
                           "  view 201: turn the picture \"frame.png\" right\n"
                           "  view 201: turn the picture \"frame.png\" right\n"
                           "  view 201: take the photograph in \"painting_detail\"\n"
                           "  view 201: close the close-up\n  view 201: tap \"door\"\n"),
              std::string::npos)
        << run.out;
    const std::string way = fileText(script);
    EXPECT_EQ(countOf(way, "tap rotate_right\n"), 2u) << way;
    EXPECT_NE(way.find("tap camera_button\n"), std::string::npos) << way;
}

// A topic tutorial marks itself shown with its switch (tutorial 2: switch 12), which opens the
// door; the script closes its page.
TEST(Checker, FollowsTheSwitchATutorialPageSets) {
    lqtest::TempDir dir;
    const std::string script = dir.file("way.txt");
    const CheckRun run = checkFixture("escape_tutorial_switch", "ja", {"--explain", "1", "--as-input", script});
    for (const char* finding : {"soft-lock", "cannot be cleared", "hot spot", "a restore of this save"}) {
        EXPECT_EQ(run.out.find(finding), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("  view 201: tap \"notice\"\n  view 201: tap \"door\"\n"), std::string::npos) << run.out;
    const std::string way = fileText(script);
    EXPECT_NE(way.find("tap GameTutorialLayer/PanelDialog/ButtonClose\n"), std::string::npos) << way;
}

// The dial's answer gives its close-up a camera button, then lays a picture over the close-up:
// the scene draws the picture on top and keeps the close-up, its opened lock and its button.
TEST(Checker, KeepsTheCloseUpUnderAPictureLaidOverIt) {
    const CheckRun run = checkFixture("escape_frame_over_puzzle", "ja", {"--explain", "1"});
    for (const char* finding : {"soft-lock", "cannot be cleared", "hot spot", "never open"}) {
        EXPECT_EQ(run.out.find(finding), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("  view 201: solve \"dial01\" in \"safe_detail\"\n"
                           "  view 201: take the photograph in \"safe_detail\"\n"
                           "  view 201: close the close-up\n  view 201: tap \"door\"\n"),
              std::string::npos)
        << run.out;
}

// The handles turn the dial faces through the game's own rule: six turns of the right handle and
// five of the left, once the lower-left gear is connected, line them up.
TEST(Checker, TurnsTheGearHandlesUntilTheFacesLineUp) {
    const CheckRun run = checkFixture("escape_gears_clearable", "ja", {"--explain", "1"});
    for (const char* finding : {"soft-lock", "cannot be cleared", "hot spot", "never line up"}) {
        EXPECT_EQ(run.out.find(finding), std::string::npos) << run.out;
    }
    EXPECT_NE(run.out.find("chapter 1: the escape's shortest way to its clear, 14 actions"), std::string::npos)
        << run.out;
    EXPECT_EQ(countOf(run.out, "  view 202: tap \"右ハンドル\"\n"), 6u) << run.out;
    EXPECT_EQ(countOf(run.out, "  view 202: tap \"左ハンドル\"\n"), 5u) << run.out;
    EXPECT_NE(run.out.find("  view 202: tap \"左ハンドル\"\n  view 202: tap \"check\"\n"), std::string::npos) << run.out;
}

TEST(Checker, StopsAtTheStateCapAndSaysSo) {
    const CheckRun run = checkFixture("escape_clearable", "ja", {"--max-states", "2"});
    EXPECT_NE(run.out.find("data/settings.json: chapter 1: warning: the escape exploration stopped at its cap of 2 "
                           "states (2 seen)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("cannot be cleared"), std::string::npos) << run.out;
}

// Links that lead back up into their own root (two of them, so a walk that followed them would
// branch for ever) neither hang the checker nor add reports.
TEST(Checker, WalksNoFolderLinkBackIntoItsRoot) {
    lqtest::TempDir loops;
    engine::FileUtils::createDirectory(loops.file("images"));
    ASSERT_EQ(symlink("..", loops.file("images/up").c_str()), 0);
    ASSERT_EQ(symlink(".", loops.file("images/here").c_str()), 0);
    const CheckRun plain = checkFixture("escape_clearable", "ja");
    const CheckRun looped = checkFixture("escape_clearable", "ja", {"--content", loops.path()});
    EXPECT_EQ(looped.code, plain.code) << looped.out;
    EXPECT_EQ(looped.out, plain.out);
}

TEST(Checker, DemoContentIsClean) {
    if (!engine::FileUtils::isDirectoryExist(CONTENT + "/scenes")) GTEST_SKIP() << "content/scenes is not written yet";
    const CheckRun run = check({"--content", CONTENT});
    EXPECT_EQ(run.code, checker::EXIT_CLEAN) << run.out;
}

}  // namespace
