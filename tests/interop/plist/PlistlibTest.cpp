// Python's plistlib reads the property lists we write, and we read the ones it writes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Value.h"
#include "engine/files/Json.h"
#include "engine/files/PropertyList.h"
#include "tests/support/TempDir.h"

using namespace engine;
using lqtest::TempDir;

namespace {

// Runs python3 with the script and its arguments straight, with no shell between, and
// collects what it prints. -1 when it could not be started or did not exit normally.
int runPython(const std::string& script, const std::vector<std::string>& args, std::string& out) {
    // Emptied before anything can fail, so an early return does not leave the output of a former
    // run.
    out.clear();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    std::vector<std::string> words = {"python3", "-I", "-c", script};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers refer to the strings in words, which must not change or go away before the
    // exec. The list is complete before the fork, so the child has nothing to allocate.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    // The child needs only the copy of the write end that serves as its standard output. If the
    // exec fails, _exit ends it with 127 without running the exit handlers or flushing the stdio
    // buffers inherited from the test process.
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The output is read to its end before waitpid; waiting first could block both sides once the
    // child had filled the pipe. The end is seen because the parent has closed its own write end.
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    // A child ended by a signal gives -1, an uncaught Python exception gives 1.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// plistlib's reading of a file, as JSON that tags every value with its type; integers and reals
// travel as text so that nothing is rounded on the way.
const char* const DESCRIBE = R"(
import json, plistlib, sys
def tag(v):
    if isinstance(v, bool): return {"bool": v}
    if isinstance(v, int): return {"int": str(v)}
    if isinstance(v, float): return {"real": repr(v)}
    if isinstance(v, str): return {"string": v}
    if isinstance(v, list): return {"array": [tag(x) for x in v]}
    if isinstance(v, dict): return {"dict": {k: tag(x) for k, x in v.items()}}
    return {"other": type(v).__name__}
with open(sys.argv[1], "rb") as f:
    print(json.dumps(tag(plistlib.load(f))))
)";

// Turns the tagged JSON back into a value; a tag we do not expect becomes a null, which
// compares unequal to anything we wrote.
Value fromTagged(const rapidjson::Value& tagged) {
    // Each tagged value is an object with exactly one member whose name is the type, such as
    // {"int": "2"}; any other shape becomes a null.
    if (!tagged.IsObject() || tagged.MemberCount() != 1) return Value();
    const std::string kind = tagged.MemberBegin()->name.GetString();
    const rapidjson::Value& v = tagged.MemberBegin()->value;
    if (kind == "bool" && v.IsBool()) return Value(v.GetBool());
    // Base 10 text covers the whole 64-bit range, including 9223372036854775807, which a double
    // could not hold exactly.
    if (kind == "int" && v.IsString())
        return Value(static_cast<std::int64_t>(std::strtoll(v.GetString(), nullptr, 10)));
    // Python's repr gives the shortest text that reads back as the same double, so 0.1 and 5e-324
    // return unchanged.
    if (kind == "real" && v.IsString()) return Value(std::strtod(v.GetString(), nullptr));
    // The explicit length keeps text after an embedded NUL character.
    if (kind == "string" && v.IsString()) return Value(std::string(v.GetString(), v.GetStringLength()));
    if (kind == "array" && v.IsArray()) {
        ValueVector out;
        // An unexpected item stays in the list as a null, so the ones after it keep their
        // positions.
        for (const rapidjson::Value& item : v.GetArray()) out.push_back(fromTagged(item));
        return Value(std::move(out));
    }
    if (kind == "dict" && v.IsObject()) {
        ValueMap out;
        for (const auto& member : v.GetObject()) {
            out[std::string(member.name.GetString(), member.name.GetStringLength())] = fromTagged(member.value);
        }
        return Value(std::move(out));
    }
    return Value();
}

}  // namespace

// A round trip through the other tool: our writer makes the file, plistlib loads it, and the
// tagged JSON it yields is rebuilt into a value to compare with what was written.
TEST(PlistInterop, PlistlibReadsEveryKeyAndTypeWeWrite) {
    ValueMapIntKey items{{1, ValueVector{11, 12, 15}}, {2, ValueVector{}}};
    // The values sit at the edges: both ends of the 64-bit range, 3349908136, which is above the
    // 32-bit maximum of 2147483647, the smallest and largest positive doubles, and empty
    // containers at several depths. An XML parser turns a bare carriage return and line feed into
    // a line feed alone, so "a\r\nb" also shows that the carriage return is escaped.
    const ValueMap written{
        {"BackLogList", ValueVector{"「これは証拠です」", "這是證據", "<angle> & \"quotes\" ]]>", "a\r\nb", "  "}},
        {"ItemList", items},
        {"SWList", ValueMapIntKey{{201, true}, {202, false}}},
        {"IntMax", std::numeric_limits<std::int64_t>::max()},
        {"IntMin", std::numeric_limits<std::int64_t>::min()},
        {"EndTime", std::int64_t{3349908136}},
        {"PlayingChapter", 2},
        {"PlayTime", 3600.25},
        {"Volume", 0.6f},
        {"Tenth", 0.1},
        {"Tiny", 5e-324},
        {"Huge", std::numeric_limits<double>::max()},
        {"Whole", 3.0},
        {"EmptyText", ""},
        {"EmptyList", ValueVector{}},
        {"EmptyMap", ValueMap{}},
        {"Nested", ValueMap{{"Deeper", ValueMap{{"名前", ValueVector{ValueMap{}, 1}}}}}},
    };
    TempDir dir;
    const std::string path = dir.file("save001.plist");
    ASSERT_TRUE(PropertyList::writeValueMapToFile(written, path));

    std::string described;
    ASSERT_EQ(runPython(DESCRIBE, {path}, described), 0) << "python3 could not read " << path;
    rapidjson::Document document;
    ASSERT_TRUE(json::parse(described, document)) << described;
    const Value back = fromTagged(document);
    // Stops here if the root is not a dictionary, since the comparisons below read it as a map.
    ASSERT_EQ(back.getType(), Value::Type::MAP) << described;

    // Dictionary keys in a property list are text, so the two maps with integer keys come back
    // with decimal strings: 201 is expected as "201".
    ValueMap expected = written;
    expected["ItemList"] = ValueMap{{"1", ValueVector{11, 12, 15}}, {"2", ValueVector{}}};
    expected["SWList"] = ValueMap{{"201", true}, {"202", false}};
    // The loop visits expected keys only and would not notice an additional one; the sizes have to
    // agree first.
    ASSERT_EQ(back.asValueMap().size(), expected.size()) << described;
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        EXPECT_EQ(valueAt(back.asValueMap(), key), value) << described;
    }
}

// The other direction: plistlib writes the file and our reader has to bring back each value, with
// binary data and dates arriving as strings.
TEST(PlistInterop, WeReadWhatPlistlibWrites) {
    // Prints the base64 of its data so that we can compare the text we keep.
    const char* const WRITE = R"(
import base64, datetime, plistlib, sys
data = bytes(range(256)) * 2
d = {
    "Japanese": "「これは証拠です」と彼は言った。", "Escaped": "<a> & b ]]>", "Spaces": "  ",
    "Int": 3349908136, "Max": 2**63 - 1, "Min": -2**63, "Neg": -1, "Zero": 0,
    "Tenth": 0.1, "Exact": 5555.0495000000001, "Whole": 2.0, "Tiny": 5e-324,
    "Yes": True, "No": False, "Data": data, "Date": datetime.datetime(2010, 2, 25, 9, 2, 16),
    "Nested": {"List": [1, "二", [], {}], "7": {"ChallengeCount": 2}},
    "EmptyList": [], "EmptyDict": {},
}
with open(sys.argv[1], "wb") as f:
    plistlib.dump(d, f)
print(base64.b64encode(data).decode(), end="")
)";
    TempDir dir;
    const std::string path = dir.file("from-plistlib.plist");
    // The script prints this without a final line break. Its 512 bytes make 684 base64 characters,
    // which plistlib wraps over several indented lines in the file, so equality shows that the
    // reader drops that white space.
    std::string base64;
    ASSERT_EQ(runPython(WRITE, {path}, base64), 0) << "python3 could not write " << path;

    ValueMap read;
    ASSERT_TRUE(PropertyList::readValueMapFromFile(path, read));
    // Written out by hand and not derived from the script, so a change to the dictionary there
    // needs the same change here.
    const ValueMap expected{
        {"Japanese", "「これは証拠です」と彼は言った。"},
        {"Escaped", "<a> & b ]]>"},
        {"Spaces", "  "},
        {"Int", std::int64_t{3349908136}},
        {"Max", std::numeric_limits<std::int64_t>::max()},
        {"Min", std::numeric_limits<std::int64_t>::min()},
        {"Neg", -1},
        {"Zero", 0},
        {"Tenth", 0.1},
        {"Exact", 5555.0495000000001},
        {"Whole", 2.0},
        {"Tiny", 5e-324},
        {"Yes", true},
        {"No", false},
        {"Data", base64},
        {"Date", "2010-02-25T09:02:16Z"},
        {"Nested",
         ValueMap{{"List", ValueVector{1, "二", ValueVector{}, ValueMap{}}}, {"7", ValueMap{{"ChallengeCount", 2}}}}},
        {"EmptyList", ValueVector{}},
        {"EmptyDict", ValueMap{}},
    };
    // As above, the count catches keys that the loop over the expected ones would miss.
    ASSERT_EQ(read.size(), expected.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        // On failure the value read is printed as text beside the key from the trace.
        EXPECT_EQ(valueAt(read, key), value) << valueAt(read, key).asString();
    }
}
