// Chapter 9 of the demo in whole headless runs: the evidence file, the debate with its hearts,
// the choice form, the culprit selection, the tutorials and a resume inside the debate, in each
// language.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"
#include "tests/e2e/support/GameRun.h"
#include "tests/e2e/support/StartingSaves.h"

using lqtest::GameRun;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The slot save's switch, as the game wrote it.
bool readSlotSwitch(const GameRun& game, int no) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string writable = files.getWritablePath();
    files.setWritablePath(game.getDataDir() + "/");
    SaveManager* saves = SaveManager::getInstance();
    bool on = false;
    if (saves->readSaveData() && saves->getSaveData()) {
        const auto& list = saves->getSaveData()->getSWList();
        const auto found = list.find(no);
        on = found != list.end() && found->second;
    }
    SaveManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    files.setWritablePath(writable);
    return on;
}

// What the slot save holds, without the archive's time and encryption header: the entry's CRC-32
// and its two sizes, from the local header.
std::string slotEntry(const GameRun& game) {
    const std::string bytes = engine::FileUtils::getInstance().getStringFromFile(game.path("save/save001.sav"));
    return bytes.size() < 26 ? std::string() : bytes.substr(14, 12);
}

// The saves of a player who has read chapter 9's first part and stands at the start of its
// debate part (scene 902) holding the three pieces of evidence; `switches` as the slot keeps them.
void writeChapterNineSaves(const GameRun& game, const SaveData::SwitchTable& switches = {}) {
    lqtest::writeStartingSaves(game, [&switches](SaveCommonData& common, SaveData& slot) {
        common.getChapterUnlockedList() = {{101, 2}, {901, 2}, {902, 2}};
        slot.setPlayingChapter(9);
        slot.setEndSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
        slot.setPlayingNovelSceneNo(902);
        slot.getItemList()[5] = {111, 112, 113};
        slot.getSWList() = switches;
    });
}


const rapidjson::Value& novel(const rapidjson::Document& dump) { return dump["novelScene"]; }
int eventIndex(const rapidjson::Document& dump) { return dump["story"]["eventIndex"].GetInt(); }
std::vector<std::string> statements(const rapidjson::Document& dump) {
    std::vector<std::string> out;
    for (const auto& record : novel(dump)["debate"]["statements"].GetArray()) out.push_back(record["label"].GetString());
    return out;
}
std::vector<bool> hearts(const rapidjson::Document& dump, const char* member = "hearts") {
    std::vector<bool> out;
    for (const auto& heart : novel(dump)[member].GetArray()) out.push_back(heart.GetBool());
    return out;
}

// Event indexes of the talks of scene 902 (tools/story/scene902.py).
constexpr int S1_TALK = 19, S2_TALK = 22, W_ANY_TALK = 46, WRONG_TALK = 53, D_RIGHT_TALK = 60, Q1_TALK = 73,
              C_RIGHT_TALK = 86, CULPRIT_TALK = 92, WRONG_CULPRIT_TALK = 95, CULPRIT_RIGHT_TALK = 100;

// One step of the story: the line on show has been typed out, and a tap reads on.
const char* const STEP = "wait 2.5\ntap-at 320 300\n";
std::string steps(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += STEP;
    return out;
}
// Drags a piece of evidence from the strip onto the submit area, then waits out the objection.
std::string present(int item) { return "drag ListViewItem/" + std::to_string(item) + " 320,740 0.4\nwait 1.5\n"; }

// The whole debate part in one language, in three runs over one data directory.
void playDebate(const char* lang, const char* rightLine) {
    GameRun game;
    writeChapterNineSaves(game);
    // Frames of a tenth of a second keep the runs short; the story does not time by frames.
    const std::vector<std::string> args = {"--lang", lang, "--dt", "0.1"};

    // 1. The debate tutorial opens the first time, with switch 21 set and the slot saved.
    ASSERT_EQ(game.run(lqtest::script::INTO_STORY + "tap-until NovelTutorialLayer 320,300 60\ndump tutorial.json\n", args),
              0)
        << game.getStderr();
    rapidjson::Document tutorial;
    ASSERT_TRUE(game.readJson("tutorial.json", tutorial));
    EXPECT_TRUE(novel(tutorial)["tutorial"]["open"].GetBool());
    EXPECT_EQ(novel(tutorial)["tutorial"]["no"].GetInt(), 1);
    EXPECT_EQ(novel(tutorial)["tutorial"]["page"].GetInt(), 6);
    EXPECT_TRUE(tutorial["game"]["switches"]["21"].GetBool());
    EXPECT_TRUE(readSlotSwitch(game, 21));

    // 2. Resumed at the save point before it, the tutorial is passed; the debate is played.
    const std::string debate = lqtest::script::INTO_STORY + "until PanelArgument/ImageItemList 20\nwait 2.5\ndump s1.json\n" +
                               STEP + "dump s2.json\n" + "tap PanelArgument/ButtonBack\nwait 0.5\ndump back.json\n" +
                               // The right evidence at the wrong statement: its wrong answer, and a heart.
                               STEP + present(112) + "dump wrong.json\n" + STEP + "dump damage.json\n" +
                               // A second wrong answer at S2, then the right one at S3.
                               steps(2) + present(111) + STEP + "dump damage2.json\n" + steps(3) + present(112) +
                               "dump right.json\n" +
                               // The choice form: a drop outside keeps the story waiting; the right piece goes on.
                               steps(3) + "wait 1\ndrag ListViewItem/111 320,200 0.4\nwait 1\ntap-at 320 300\nwait 1\n"
                               "dump outside.json\n" + present(113) + "dump choice.json\n" + steps(3) +
                               "wait 1.5\ndump culprit.json\n";
    ASSERT_EQ(game.run(debate, args), 0) << game.getStderr();
    rapidjson::Document s1, s2, back, wrong, damage, damage2, right, outside, choice, culprit;
    const std::pair<const char*, rapidjson::Document*> dumps[] = {
        {"s1.json", &s1},         {"s2.json", &s2},           {"back.json", &back},   {"wrong.json", &wrong},
        {"damage.json", &damage}, {"damage2.json", &damage2}, {"right.json", &right}, {"outside.json", &outside},
        {"choice.json", &choice}, {"culprit.json", &culprit}};
    for (const auto& [name, doc] : dumps) ASSERT_TRUE(game.readJson(name, *doc)) << name;
    EXPECT_FALSE(novel(s1)["tutorial"]["open"].GetBool());
    EXPECT_STREQ(novel(s1)["debate"]["form"].GetString(), "debate");
    EXPECT_TRUE(novel(s1)["debate"]["shown"].GetBool());
    EXPECT_EQ(eventIndex(s1), S1_TALK);
    EXPECT_EQ(statements(s1), std::vector<std::string>{"S1"});
    EXPECT_FALSE(novel(s1)["debate"]["backShown"].GetBool());
    EXPECT_EQ(statements(s2), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_TRUE(novel(s2)["debate"]["backShown"].GetBool());
    EXPECT_EQ(statements(back), std::vector<std::string>{"S1"});
    EXPECT_EQ(eventIndex(back), S1_TALK);
    EXPECT_EQ(eventIndex(wrong), W_ANY_TALK);
    for (const rapidjson::Document* hurt : {&damage, &damage2}) {
        EXPECT_EQ(eventIndex(*hurt), WRONG_TALK);
        EXPECT_EQ(novel(*hurt)["burst"].GetInt(), 3);   // three hearts, one lost: the third
        EXPECT_EQ(hearts(*hurt), (std::vector<bool>{true, true, true}));
        // The third heart was drawn empty, and the next frame drew it full again.
        EXPECT_EQ(hearts(*hurt, "heartsBeforeRefill"), (std::vector<bool>{true, true, false}));
        EXPECT_EQ(novel(*hurt)["life"].GetInt(), 3);
        EXPECT_FALSE(novel(*hurt)["gameOver"]["open"].GetBool());
    }
    EXPECT_EQ(eventIndex(right), D_RIGHT_TALK);
    EXPECT_TRUE(contains(right["story"]["message"].GetString(), rightLine)) << right["story"]["message"].GetString();
    EXPECT_STREQ(novel(outside)["debate"]["form"].GetString(), "choice");
    EXPECT_EQ(eventIndex(outside), Q1_TALK);
    EXPECT_FALSE(outside["story"]["touchEnabled"].GetBool());
    EXPECT_EQ(eventIndex(choice), C_RIGHT_TALK);
    EXPECT_TRUE(novel(culprit)["debate"]["culpritOpen"].GetBool());

    // 3. Continue from the save point after the choice: the debate and the choice are replayed
    // unseen; then a wrong culprit steps on and the right one jumps to its label.
    const std::string resume = lqtest::script::INTO_STORY + "until PanelMain/PanelMessage 20\nwait 1\ndump resumed.json\n" +
                               STEP + "wait 1.5\ntap CriminalLayer/ButtonChar1\nwait 0.5\ndump culprit-wrong.json\n" +
                               steps(2) + "wait 1.5\ntap CriminalLayer/ButtonChar4\nwait 0.5\ndump culprit-right.json\n";
    ASSERT_EQ(game.run(resume, args), 0) << game.getStderr();
    rapidjson::Document resumed, culpritWrong, culpritRight;
    ASSERT_TRUE(game.readJson("resumed.json", resumed));
    ASSERT_TRUE(game.readJson("culprit-wrong.json", culpritWrong));
    ASSERT_TRUE(game.readJson("culprit-right.json", culpritRight));
    EXPECT_EQ(eventIndex(resumed), CULPRIT_TALK);
    EXPECT_FALSE(novel(resumed)["debate"]["shown"].GetBool());
    EXPECT_FALSE(novel(resumed)["debate"]["culpritOpen"].GetBool());
    EXPECT_EQ(eventIndex(culpritWrong), WRONG_CULPRIT_TALK);
    EXPECT_EQ(eventIndex(culpritRight), CULPRIT_RIGHT_TALK);
}

// What the debate part shows in one language.
struct LanguageCase {
    const char* lang;
    const char* rightLine;          // a part of the line after the right answer
    const char* letterName;         // item 112
    const char* letterDescription;  // a part of its description
    const char* gameOverText;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.lang; }

const LanguageCase LANGUAGES[] = {
    {"ja", "それです", "書きかけの手紙", "くずかご", "ライフがなくなりました"},
    {"zh-Hant", "就是這個", "寫到一半的信", "紙簍", "生命用完了"},
    {"zh-Hans", "就是这个", "写到一半的信", "纸篓", "生命用完了"},
};

class Debate : public ::testing::TestWithParam<LanguageCase> {};

}  // namespace

TEST_P(Debate, PlaysTheDebatePart) { playDebate(GetParam().lang, GetParam().rightLine); }

// The evidence file from the story's button, help from the game menu and the game-over dialog,
// over a short scene 902 of a fixture (tests/e2e/fixtures/debate-gameover), in each language.
TEST_P(Debate, EvidenceFileHelpAndGameOver) {
    const LanguageCase& c = GetParam();
    GameRun game;
    writeChapterNineSaves(game, {{21, true}});
    const std::vector<std::string> args = {"--content", std::string(LQ_E2E_FIXTURES) + "/debate-gameover", "--content",
                                           LQ_CONTENT_DIR, "--lang", c.lang, "--dt", "0.1"};
    const std::string script = lqtest::script::INTO_STORY + "until PanelMain/PanelMessage 20\nwait 2\n"
        // The evidence file opens on tab 5 (the button asks for item 101), on the first held item.
        "tap PanelMenu/ButtonEvidence\nwait 0.5\ndump evidence.json\n"
        "tap EvidenceViewNode/ListViewItem/112\nwait 0.3\ndump evidence-tapped.json\n"
        "tap EvidenceViewNode/ButtonClose\nwait 0.5\ndump evidence-closed.json\n"
        // Help: the debate pages, no save, the story where it was.
        "tap PanelHeader/ButtonMenu\nwait 0.3\ntap GameMenuLayer/ButtonHelp\nwait 0.3\ndump help.json\n"
        "tap NovelTutorialLayer/ButtonClose\nwait 0.3\ntap GameMenuLayer/ButtonClose\nwait 0.3\n";
    const std::string before = slotEntry(game);
    ASSERT_EQ(game.run(script, args), 0) << game.getStderr();
    // The launch may write the slot again; its property list stays the same.
    EXPECT_EQ(slotEntry(game), before);
    // Damage 3 and the check: the game-over dialog, its resume button ready a frame later.
    const std::string damage = lqtest::script::INTO_STORY + "until PanelMain/PanelMessage 20\nwait 2.5\n"
        "tap-at 320 300\nwait 2.5\ntap-at 320 300\nwait 0.2\ndump gameover.json\n"
        "tap gameover_dialog/ButtonClose\nwait 0.3\ndump resumed.json\n";
    ASSERT_EQ(game.run(damage, args), 0) << game.getStderr();
    rapidjson::Document evidence, tapped, closed, help, gameover, resumed;
    const std::pair<const char*, rapidjson::Document*> dumps[] = {
        {"evidence.json", &evidence}, {"evidence-tapped.json", &tapped}, {"evidence-closed.json", &closed},
        {"help.json", &help},         {"gameover.json", &gameover},      {"resumed.json", &resumed}};
    for (const auto& [name, doc] : dumps) ASSERT_TRUE(game.readJson(name, *doc)) << name;

    const rapidjson::Value& file = novel(evidence)["evidence"];
    EXPECT_TRUE(file["open"].GetBool());
    EXPECT_EQ(file["tab"].GetInt(), 5);
    EXPECT_EQ(file["item"].GetInt(), 111);
    const rapidjson::Value& picked = novel(tapped)["evidence"];
    EXPECT_EQ(picked["item"].GetInt(), 112);
    EXPECT_STREQ(picked["name"].GetString(), c.letterName);
    EXPECT_TRUE(contains(picked["description"].GetString(), c.letterDescription)) << picked["description"].GetString();
    EXPECT_GT(picked["descriptionHeight"].GetDouble(), 0.0);
    EXPECT_FALSE(novel(closed)["evidence"]["open"].GetBool());
    // The story did not move under the file.
    EXPECT_EQ(eventIndex(closed), eventIndex(evidence));

    EXPECT_TRUE(novel(help)["tutorial"]["open"].GetBool());
    EXPECT_EQ(novel(help)["tutorial"]["no"].GetInt(), 0);
    EXPECT_EQ(novel(help)["tutorial"]["page"].GetInt(), 6);
    EXPECT_EQ(eventIndex(help), eventIndex(evidence));

    const rapidjson::Value& over = novel(gameover)["gameOver"];
    EXPECT_TRUE(over["open"].GetBool());
    EXPECT_STREQ(over["text"].GetString(), c.gameOverText);
    EXPECT_TRUE(over["resumeEnabled"].GetBool());
    EXPECT_EQ(hearts(gameover), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(novel(resumed)["gameOver"]["open"].GetBool());
}

INSTANTIATE_TEST_SUITE_P(Languages, Debate, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             std::string name = info.param.lang;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });
