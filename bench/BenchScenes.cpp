// Deterministic story content for the benchmarks: a small fixed pool of phrases and commands
// walked in a fixed order, so every run measures the same bytes.
#include "BenchScenes.h"

#include "engine/base/Utf.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

namespace {

// Twenty letters each; a line is cut from their concatenation.
const char* const PHRASES[] = {
    "川沿いの茶屋で、女将は昨夜の客を覚えていた。", "灯籠の火が消えたのは、ちょうど鐘が鳴った時だ。",
    "その簪は、持ち主の手を離れて三日目になる。",   "帳場の筆跡は、どう見ても同じ者の手ではない。",
    "雨の匂いがする。誰かが裏口を開けたままだ。",
};

// These go unescaped into JSON strings, so an entry must not hold a double quote or a backslash.
// line() picks with % 8, which has to match the number of entries.
const char* const EFFECTS[] = {
    "[w time=0.3]", "[shake]",           "[flash time=0.2 color=0xffffffff]", "[se name=se_door]",
    "[c no=1]",     "[speed time=0.08]", "[move x=10 y=-20 time=0.2]",        "[voice name=v_0012]",
};

// Non-talk commands of a scene, in the proportions a chapter has.
struct Command {
    const char* command;
    const char* args;  // JSON array body
};
// Picked by event index % 12, and only for indices ending in 7, 8 or 9. Over 60 such indices the
// odd entries come up twice and the even ones once, so reordering the table changes the mix.
const Command OTHERS[] = {
    {"bgset", "\"riverside.png\", \"0.5\""},
    {"charset", "\"1\", \"1,4\", \"0.3\""},
    {"charmove", "\"1\", \"0\", \"0.3\""},
    {"picset", "\"events/letter.png\", \"320\", \"640\""},
    {"sw_set", "\"101\", \"true\""},
    {"if_sw", "\"101\", \"true\", \"label_a\""},
    {"verts_plus", "\"hint001\", \"1\""},
    {"label", "\"label_a\""},
    {"playbgm", "\"bgm_teahouse\", \"1.0\""},
    {"charend", "\"1\", \"0.3\""},
    {"wait", "\"0.5\""},
    {"playse", "\"se_step\""},
};

// Kept as UTF-32 so that an index picks a whole letter and never cuts through a UTF-8 sequence.
// Built once, on the first call.
const std::u32string& letterPool() {
    static const std::u32string pool = [] {
        std::string all;
        for (const char* phrase : PHRASES) all += phrase;
        return engine::utf::utf8ToUtf32(all);
    }();
    return pool;
}

// `letters` letters of the pool from `start`, with `commands` effects after every few letters.
std::string line(std::size_t start, int letters, int commands) {
    const std::u32string& pool = letterPool();
    std::string out;
    // The gap between effects, rounded up: 30 letters with 3 commands give 10, so effects follow
    // letters 10, 20 and 30. With 58 letters the gap is 20, and the third effect, due after letter
    // 60, is added behind the last letter by the loop below. Without commands the gap is longer
    // than the line and is never reached.
    const int every = commands > 0 ? (letters + commands - 1) / commands : letters + 1;
    int placed = 0;
    for (int i = 0; i < letters; ++i) {
        out += engine::utf::codePointToUtf8(pool[(start + static_cast<std::size_t>(i)) % pool.size()]);
        if (placed < commands && (i + 1) % every == 0) out += EFFECTS[(start + static_cast<std::size_t>(placed++)) % 8];
    }
    while (placed < commands) out += EFFECTS[static_cast<std::size_t>(placed++) % 8];
    return out;
}

// As line(), with effects the demo's content has everything for, and a line feed every 20
// letters, so that every line fits the message window: a message as a careful author writes it.
std::string fittingLine(std::size_t start, int letters, int commands) {
    static const char* const KNOWN[] = {"[w time=0.3]", "[shake]", "[flash time=0.2 color=0xffffffff]", "[c no=1]"};
    const std::u32string& pool = letterPool();
    std::string out;
    const int every = commands > 0 ? (letters + commands - 1) / commands : letters + 1;
    int placed = 0;
    for (int i = 0; i < letters; ++i) {
        // Writes a backslash and an n, the JSON escape, because a raw line feed is not allowed
        // inside a JSON string. A line of 45 letters is broken before letters 21 and 41.
        if (i > 0 && i % 20 == 0) out += "\\n";
        out += engine::utf::codePointToUtf8(pool[(start + static_cast<std::size_t>(i)) % pool.size()]);
        if (placed < commands && (i + 1) % every == 0) out += KNOWN[(start + static_cast<std::size_t>(placed++)) % 4];
    }
    return out;
}

// Everything in the line follows from the index, which keeps the text repeatable. Lengths run
// through all 31 values from 30 to 60 before they repeat, as 7 and 31 share no factor; index 5
// gives 30 + 35 % 31 = 34 letters and one effect.
void appendTalk(std::string& out, int index) {
    char buffer[96];
    const int letters = 30 + (index * 7) % 31;  // 30 to 60 letters
    const int commands = index % 4;
    std::snprintf(buffer, sizeof buffer, "{\"Command\":\"talk\",\"Args\":[\"[c no=%d]\",\"", 1 + index % 4);
    out += buffer;
    out += line(static_cast<std::size_t>(index) * 13, letters, commands);
    out += "\"]}";
}

// The fixed places are tested before the general mix, and the save point before the choices. With
// 100 events the save is at 94, the choices at 33 and 66, and their labels at 34, 35, 67 and 68.
// Below ten events these places can fall together: with nine, the save takes index 8 from the last
// label.
void appendEvent(std::string& out, int index, int eventCount) {
    // Must hold the select event, the longest one, whose Japanese letters take three bytes each in
    // UTF-8; snprintf would cut a longer text and leave broken JSON.
    char buffer[160];
    if (index == savePointIndex(eventCount)) {
        std::snprintf(buffer, sizeof buffer, "{\"Command\":\"save\",\"Args\":[\"%s\"]}", SCENE_SAVE_POINT);
        out += buffer;
        return;
    }
    for (const int select : {eventCount / 3, (2 * eventCount) / 3}) {
        if (index == select) {
            std::snprintf(buffer, sizeof buffer,
                          "{\"Command\":\"select\",\"Args\":[\"%s:choice_%d_a:1\",\"%s:choice_%d_b:2\"]}",
                          "茶屋の女将に話を聞く", index, "裏口を調べる", index);
            out += buffer;
            return;
        }
        // Both answers go on with the same lines.
        if (index == select + 1 || index == select + 2) {
            // The label names have to match those in the select event above and in sceneChoices().
            std::snprintf(buffer, sizeof buffer, "{\"Command\":\"label\",\"Args\":[\"choice_%d_%c\"]}", select,
                          index == select + 1 ? 'a' : 'b');
            out += buffer;
            return;
        }
    }
    // Seven talk lines in every ten events.
    if (index % 10 < 7) {
        appendTalk(out, index);
        return;
    }
    const Command& c = OTHERS[static_cast<std::size_t>(index) % (sizeof OTHERS / sizeof OTHERS[0])];
    out += "{\"Command\":\"";
    out += c.command;
    out += "\",\"Args\":[";
    out += c.args;
    out += "]}";
}

// Leaves the object and its "Events" array open; the caller closes both.
void appendHead(std::string& out, int sceneNo) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "{\"SceneNo\":%d,\"InitBg\":\"bg_teahouse.png\",\"Events\":[\n", sceneNo);
    out += buffer;
}

}  // namespace

// Leaves a twentieth of the events after the save: 1000 events give 949. Below 20 events it is the
// last one.
int savePointIndex(int eventCount) { return eventCount - eventCount / 20 - 1; }

// Repeats the positions used in appendEvent(), so change both together. 100 events give
// choice_33_a and choice_66_b.
std::vector<std::string> sceneChoices(int eventCount) {
    return {"choice_" + std::to_string(eventCount / 3) + "_a", "choice_" + std::to_string((2 * eventCount) / 3) + "_b"};
}

std::string makeSceneJson(int eventCount, int sceneNo) {
    std::string out;
    out.reserve(static_cast<std::size_t>(eventCount) * 140);
    appendHead(out, sceneNo);
    for (int i = 0; i < eventCount; ++i) {
        if (i > 0) out += ",\n";
        appendEvent(out, i, eventCount);
    }
    out += "\n]}\n";
    return out;
}

std::string makeSkipSceneJson(int lines, int sceneNo) {
    std::string out;
    out.reserve(static_cast<std::size_t>(lines) * 160);
    appendHead(out, sceneNo);
    // This first event lets each talk line start with a comma, and keeps the array valid with no
    // lines at all.
    out += "{\"Command\":\"talkwin\",\"Args\":[\"true\",\"0\",\"0\"]}";
    for (int i = 0; i < lines; ++i) {
        out += ",\n";
        appendTalk(out, i);
    }
    out += ",\n{\"Command\":\"select\",\"Args\":[\"茶屋の女将に話を聞く:end:1\"]},\n"
           "{\"Command\":\"label\",\"Args\":[\"end\"]}\n]}\n";
    return out;
}

std::string makeFittingSceneJson(int lines, int sceneNo) {
    std::string out;
    out.reserve(static_cast<std::size_t>(lines) * 160);
    appendHead(out, sceneNo);
    out += "{\"Command\":\"talkwin\",\"Args\":[\"true\",\"0\",\"0\"]}";
    char buffer[96];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(buffer, sizeof buffer, ",\n{\"Command\":\"talk\",\"Args\":[\"[c no=%d]\",\"", 1 + i % 4);
        out += buffer;
        // The same lengths, effect counts and starting letters as appendTalk(), but through
        // fittingLine().
        out += fittingLine(static_cast<std::size_t>(i) * 13, 30 + (i * 7) % 31, i % 4);
        out += "\"]}";
    }
    out += "\n]}\n";
    return out;
}

std::string makeSceneJsonOfSize(std::size_t bytes) {
    // An event averages a little over 100 bytes; start from that and grow until it is enough.
    int count = static_cast<int>(bytes / 100) + 1;
    std::string text = makeSceneJson(count);
    while (text.size() < bytes) {
        // Adds an event for each 90 bytes short, and one more so that the count grows even for a
        // smaller gap: 1000 bytes short adds 12. The scene is then made anew, because the places
        // of the choices and the save depend on the count.
        count += static_cast<int>((bytes - text.size()) / 90) + 1;
        text = makeSceneJson(count);
    }
    return text;
}

std::string makeScriptText(int letters, int commands) { return line(0, letters, commands); }

// The offset wraps around the pool, so offsets a whole pool length apart give the same line.
std::string makeJapaneseLine(int letters, int offset) { return line(static_cast<std::size_t>(offset), letters, 0); }

}  // namespace bench
