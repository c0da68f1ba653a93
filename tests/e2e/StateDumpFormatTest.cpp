// The state dump is a format that scripts and tools read: in each kind of scene, every member
// docs/state-dump.md lists for that kind is written with its type, and every member written is
// listed there.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "tests/e2e/support/GameRun.h"
#include "tests/e2e/support/StartingSaves.h"

using lqtest::GameRun;

namespace {

// --- the documented members

// A row of the member table: `| member | type | in | meaning |`. A member is a dotted path, "[]"
// standing for every element of an array ("story.choices[].no"). Its type is one of
// string, integer, number, boolean, object, array, "array of T" and "map of T" (an object whose
// keys are data: numbers as text, names); "in" lists the kinds of scene that write it, or says
// "every scene"; kinds followed by "(when ...)" write it only at times, so there it is checked
// only when present. Clauses of kinds are separated by ";".
struct Member {
    std::string path;
    std::string type;
    std::set<std::string> kinds;          // written in these, always
    std::set<std::string> sometimesKinds;  // written in these when it applies
    int line = 0;
};

const std::set<std::string> KINDS = {"title", "chapter select", "loading", "story", "debate", "escape"};

std::string trim(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(trim(part));
    return parts;
}

// The table cells of a markdown row, without the outer bars; a bar inside `code` is a letter.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cell;
    bool code = false;
    for (std::size_t i = 1; i < row.size(); ++i) {
        const char c = row[i];
        if (c == '`') code = !code;
        if (c == '|' && !code) {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    return out;
}

// Reads the member table of docs/state-dump.md; a row it cannot read is a failure.
std::map<std::string, Member> documentedMembers() {
    std::ifstream in(std::string(LQ_DOCS_DIR) + "/state-dump.md");
    std::map<std::string, Member> members;
    std::string line;
    int number = 0;
    bool inTable = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("| member | type | in |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.rfind("|---", 0) == 0) continue;
        if (line.rfind("|", 0) != 0) break;  // the table ends at its first line that is no row
        const std::vector<std::string> row = cells(line);
        if (row.size() < 4) {
            ADD_FAILURE() << "state-dump.md:" << number << ": a row needs member, type, in and meaning";
            continue;
        }
        std::vector<std::string> names;
        for (const std::string& name : splitOn(row[0], ',')) {
            if (name.size() < 3 || name.front() != '`' || name.back() != '`') {
                ADD_FAILURE() << "state-dump.md:" << number << ": \"" << name << "\" is not a `member`";
                continue;
            }
            names.push_back(name.substr(1, name.size() - 2));
        }
        const std::vector<std::string> types = splitOn(row[1], ',');
        if (types.size() != 1 && types.size() != names.size()) {
            ADD_FAILURE() << "state-dump.md:" << number << ": " << names.size() << " members but " << types.size()
                          << " types";
            continue;
        }
        Member member;
        member.line = number;
        // "story, debate; escape (when made)": a note in parentheses holds for its clause's kinds.
        for (const std::string& clause : splitOn(row[2], ';')) {
            const std::size_t note = clause.find(" (when");
            std::set<std::string>& into = note == std::string::npos ? member.kinds : member.sometimesKinds;
            for (const std::string& kind : splitOn(clause.substr(0, note), ',')) {
                if (kind == "every scene") {
                    into.insert(KINDS.begin(), KINDS.end());
                } else if (KINDS.count(kind)) {
                    into.insert(kind);
                } else {
                    ADD_FAILURE() << "state-dump.md:" << number << ": \"" << kind << "\" is no kind of scene";
                }
            }
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            member.path = names[i];
            member.type = types.size() == 1 ? types[0] : types[i];
            if (!members.emplace(member.path, member).second) {
                ADD_FAILURE() << "state-dump.md:" << number << ": `" << member.path << "` is listed twice";
            }
        }
    }
    return members;
}

// --- types

bool hasType(const rapidjson::Value& value, const std::string& type) {
    const std::string arrayOf = "array of ";
    const std::string mapOf = "map of ";
    if (type.rfind(arrayOf, 0) == 0) {
        if (!value.IsArray()) return false;
        for (const auto& element : value.GetArray()) {
            if (!hasType(element, type.substr(arrayOf.size()))) return false;
        }
        return true;
    }
    if (type.rfind(mapOf, 0) == 0) {
        if (!value.IsObject()) return false;
        for (const auto& entry : value.GetObject()) {
            if (!hasType(entry.value, type.substr(mapOf.size()))) return false;
        }
        return true;
    }
    if (type == "string") return value.IsString();
    if (type == "integer") return value.IsInt64() || value.IsUint64();
    if (type == "number") return value.IsNumber();
    if (type == "boolean") return value.IsBool();
    if (type == "object") return value.IsObject();
    if (type == "array") return value.IsArray();
    return false;
}

std::string typeOf(const rapidjson::Value& value) {
    if (value.IsString()) return "string";
    if (value.IsBool()) return "boolean";
    if (value.IsInt64() || value.IsUint64()) return "integer";
    if (value.IsNumber()) return "number";
    if (value.IsObject()) return "object";
    if (value.IsArray()) return "array";
    return "null";
}

// --- checking one dump against the documented members

// Every member the dump writes is documented; maps are not looked into (their keys are data),
// arrays are looked into where their elements are documented.
void findUndocumented(const rapidjson::Value& value, const std::string& path,
                      const std::map<std::string, Member>& members, std::vector<std::string>& out) {
    if (value.IsObject()) {
        for (const auto& entry : value.GetObject()) {
            const std::string child = (path.empty() ? "" : path + ".") + entry.name.GetString();
            const auto found = members.find(child);
            if (found == members.end()) {
                out.push_back("`" + child + "` is written but not documented");
                continue;
            }
            if (found->second.type.rfind("map", 0) == 0) continue;
            findUndocumented(entry.value, child, members, out);
        }
    } else if (value.IsArray()) {
        for (const auto& element : value.GetArray()) findUndocumented(element, path + "[]", members, out);
    }
}

// The values at a documented path: one, or one for each element of each array on the way; and
// whether the path stopped at a member that is not there (`missing` names it).
void valuesAt(const rapidjson::Value& root, const std::string& path, std::vector<const rapidjson::Value*>& out,
              std::string& missing) {
    std::vector<const rapidjson::Value*> current = {&root};
    std::string sofar;
    for (std::string step : splitOn(path, '.')) {
        bool each = false;
        if (step.size() > 2 && step.compare(step.size() - 2, 2, "[]") == 0) {
            each = true;
            step.resize(step.size() - 2);
        }
        sofar += (sofar.empty() ? "" : ".") + step;
        std::vector<const rapidjson::Value*> next;
        for (const rapidjson::Value* value : current) {
            if (!value->IsObject() || !value->HasMember(step.c_str())) {
                missing = sofar;
                return;
            }
            const rapidjson::Value& child = (*value)[step.c_str()];
            if (each) {
                if (!child.IsArray()) {
                    missing = sofar + "[]";
                    return;
                }
                for (const auto& element : child.GetArray()) next.push_back(&element);
            } else {
                next.push_back(&child);
            }
        }
        if (each) sofar += "[]";
        current = next;
    }
    out = current;
}

std::vector<std::string> formatProblems(const rapidjson::Document& dump, const std::string& kind,
                                        const std::map<std::string, Member>& members) {
    std::vector<std::string> problems;
    findUndocumented(dump, "", members, problems);
    for (const auto& [path, member] : members) {
        const bool always = member.kinds.count(kind) > 0;
        if (!always && !member.sometimesKinds.count(kind)) continue;
        std::vector<const rapidjson::Value*> values;
        std::string missing;
        valuesAt(dump, path, values, missing);
        if (!missing.empty()) {
            // A member inside one written only at times goes with it.
            const auto outer = members.find(missing);
            const bool excused = !always || (outer != members.end() && !outer->second.kinds.count(kind));
            if (!excused) problems.push_back("`" + path + "` is documented but not written (no `" + missing + "`)");
            continue;
        }
        for (const rapidjson::Value* value : values) {
            if (!hasType(*value, member.type)) {
                problems.push_back("`" + path + "` is " + member.type + " in the doc but " + typeOf(*value) +
                                   " in the dump");
                break;
            }
        }
    }
    return problems;
}

// --- the runs

const char* const TITLE_PANEL = "until PanelBg/SpriteStart 10\nwait 0.5\ntap-at 320 700\nwait 1.2\n";

struct SceneKind {
    const char* kind;
    std::string script;  // ends in "dump state.json"
    const char* scene;   // the dump's "scene"
    std::function<void(SaveCommonData&, SaveData&)> saves;  // none: a first start
};

void PrintTo(const SceneKind& c, std::ostream* os) { *os << c.kind; }

const SceneKind SCENE_KINDS[] = {
    {"title", std::string(TITLE_PANEL) + "dump state.json\n", "TitleScene", nullptr},
    {"chapter select",
     std::string(TITLE_PANEL) +
         "tap PanelContinue/ButtonChapter\nuntil ChapterSelectLayer/PanelChapter/ButtonClose\nwait 0.5\n"
         "dump state.json\n",
     "TitleScene", nullptr},
    {"loading", std::string(lqtest::script::TITLE_CONTINUE) + "until LoadingScene 20\ndump state.json\n",
     "LoadingScene", nullptr},
    // At the first choice: the menu's rows and the backlog are written too.
    {"story", lqtest::script::INTO_STORY + "tap-until " + lqtest::script::menu(1) + " 320,400 300\ndump state.json\n",
     "NovelScene", nullptr},
    // Chapter 9's debate, its tutorial seen: the statements registered and the evidence offered.
    {"debate",
     lqtest::script::INTO_STORY + "tap-until PanelArgument/ImageItemList 320,300 300\nwait 2.5\ntap-at 320 300\n"
                                  "wait 2.5\ndump state.json\n",
     "NovelScene",
     [](SaveCommonData& common, SaveData& slot) {
         common.getChapterUnlockedList() = {{101, 2}, {901, 2}, {902, 2}};
         slot.setPlayingChapter(9);
         slot.setEndSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
         slot.setPlayingNovelSceneNo(902);
         slot.getItemList()[5] = {111, 112, 113};
         slot.getSWList() = {{21, true}};
     }},
    // Chapter 1's escape resumed, with items in the inventory.
    {"escape",
     std::string(lqtest::script::TITLE_CONTINUE) +
         "until GameTutorialLayer 30\nwait 1\ntap GameTutorialLayer/PanelDialog/ButtonClose\n"
         "tap-until PanelMain/PanelMove/ButtonRight 320,600 60\ndump state.json\n",
     "GameScene",
     [](SaveCommonData& common, SaveData& slot) {
         common.getChapterUnlockedList() = {{101, 2}, {111, 2}};
         slot.setPlayingChapter(1);
         slot.setPlayingChapterPart(1);
         slot.setEndSceneType(SaveData::SCENE_TYPE_GAME);
         slot.setPlayingGameViewNo(101);
         slot.getItemList()[1] = {131, 132};
     }},
};

class StateDumpFormat : public ::testing::TestWithParam<SceneKind> {};

}  // namespace

TEST_P(StateDumpFormat, WritesEveryDocumentedMemberWithItsTypeAndNothingElse) {
    const SceneKind& c = GetParam();
    const std::map<std::string, Member> members = documentedMembers();
    ASSERT_GT(members.size(), 50u);
    GameRun game;
    if (c.saves) lqtest::writeStartingSaves(game, c.saves);
    // The remote notices fill the title's notice list; frames of a tenth of a second keep the
    // story runs short.
    const std::vector<std::string> args = {"--platform",      "android", "--remote-config",
                                           std::string(LQ_E2E_FIXTURES) + "/notices/mixed.json",
                                           "--dt",            "0.1"};
    ASSERT_EQ(game.run(c.script, args), 0) << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("state.json", dump));
    ASSERT_STREQ(dump["scene"].GetString(), c.scene);
    std::string problems;
    for (const std::string& problem : formatProblems(dump, c.kind, members)) problems += "  " + problem + "\n";
    EXPECT_EQ(problems, "") << "in the " << c.kind << " scene";
}

INSTANTIATE_TEST_SUITE_P(SceneKinds, StateDumpFormat, ::testing::ValuesIn(SCENE_KINDS),
                         [](const ::testing::TestParamInfo<SceneKind>& info) {
                             std::string name = info.param.kind;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

// The checks themselves: a renamed member is found both ways, a wrong type is found, and a
// member inside one written only at times is excused with it.
TEST(StateDumpFormat, FindsRenamedMembersAndWrongTypes) {
    std::map<std::string, Member> members;
    auto add = [&members](const std::string& path, const std::string& type, std::set<std::string> kinds,
                          std::set<std::string> sometimes = {}) {
        Member m;
        m.path = path;
        m.type = type;
        m.kinds = std::move(kinds);
        m.sometimesKinds = std::move(sometimes);
        members[path] = m;
    };
    add("game", "object", KINDS);
    add("game.lives", "integer", KINDS);
    add("game.switches", "map of boolean", KINDS);
    add("game.rows", "array", KINDS);
    add("game.rows[].no", "integer", KINDS);
    add("title", "object", {}, {"title"});
    add("title.ticker", "string", {"title"});
    struct Case {
        const char* json;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {R"({"game": {"lives": 3, "switches": {"4": true}, "rows": [{"no": 1}]}})", {}},
        {R"({"game": {"hp": 3, "switches": {}, "rows": []}})",
         {"`game.hp` is written but not documented", "`game.lives` is documented but not written (no `game.lives`)"}},
        {R"({"game": {"lives": "3", "switches": {"4": 1}, "rows": [{"no": 1}, {"no": 1.5}]}})",
         {"`game.lives` is integer in the doc but string in the dump",
          "`game.rows[].no` is integer in the doc but number in the dump",
          "`game.switches` is map of boolean in the doc but object in the dump"}},
        {R"({"game": {"lives": 3, "switches": {}, "rows": [{"no": 1, "name": "x"}]}})",
         {"`game.rows[].name` is written but not documented"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        rapidjson::Document dump;
        dump.Parse(c.json);
        ASSERT_FALSE(dump.HasParseError());
        EXPECT_EQ(formatProblems(dump, "title", members), c.problems);
    }
}
