// Recording a run with --record and replaying it with --input.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "tests/e2e/support/GameRun.h"

extern char** environ;

using lqtest::GameRun;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string asText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

long framesIn(const std::string& recording) {
    std::istringstream in(recording);
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        if (line.rfind("frames ", 0) == 0) total += std::stol(line.substr(7));
    }
    return total;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Record, ARecordedRunReplaysToTheSameState) {
    // The title, a choice, the backlog opened and scrolled, the game menu opened and closed.
    GameRun recorded;
    const std::string script = lqtest::script::INTO_STORY + lqtest::script::choose(3) +
                               "tap ButtonLog\nwait 1\ndrag 320,500 320,700 0.3\nwait 0.5\nkey back\nwait 1\n"
                               "tap PanelHeader/ButtonMenu\nwait 1\nkey back\nwait 1\n"
                               "tap-at 320 400\nwait 0.7\ntap-at 320 400\nwait 2\ndump first.json\n";
    ASSERT_EQ(recorded.run(script, {"--dt", "0.1", "--record", recorded.path("recorded.txt")}), 0)
        << recorded.getStderr();
    const std::string recording = readAll(recorded.path("recorded.txt"));
    EXPECT_NE(recording.find("\n# replay: lanternquill --headless --dt 0.1 --platform android"), std::string::npos)
        << recording;
    EXPECT_GT(count(recording, "touch-down "), 10u);
    EXPECT_EQ(count(recording, "touch-move "), 3u);  // the drag, a move a frame
    EXPECT_EQ(count(recording, "press back"), 2u);

    GameRun replay;
    ASSERT_EQ(replay.run(recording + "dump second.json\n", {"--dt", "0.1"}), 0) << replay.getStderr();
    rapidjson::Document first, second;
    ASSERT_TRUE(recorded.readJson("first.json", first));
    ASSERT_TRUE(replay.readJson("second.json", second));
    ASSERT_EQ(first["scene"], "NovelScene");
    ASSERT_GT(first["story"]["backlog"].Size(), 3u);
    // No member of the dump goes by the wall clock, so the whole dump is the same.
    EXPECT_EQ(asText(second), asText(first));
}

// Killed, a recording keeps every line up to the last frame; stopped with Ctrl-C, the game ends
// at the next frame and writes the rest.
class RecordStopped : public testing::TestWithParam<int> {};

TEST_P(RecordStopped, TheRecordingReplaysUpToItsLastLine) {
    const int signal = GetParam();
    GameRun recorded;
    const std::string scriptPath = recorded.path("long.txt");
    std::ofstream(scriptPath) << lqtest::script::INTO_STORY << "tap-at 320 400\nwait 0.5\ntap-at 320 400\nwait 3000\n";
    const std::string recordPath = recorded.path("recorded.txt");
    std::vector<std::string> args = {LQ_GAME_BINARY, "--headless", "--data-dir", recorded.getDataDir(),
                                     "--input",      scriptPath,   "--record",   recordPath};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, LQ_GAME_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    // Killed once both taps in the story are in the file and some frames after them.
    std::string partial;
    for (int i = 0; i < 1200; ++i) {
        partial = readAll(recordPath);
        const size_t lastTap = partial.rfind("touch-up");
        if (count(partial, "touch-up") >= 4 && partial.find("frames", lastTap) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    if (signal == SIGKILL) {
        ASSERT_TRUE(WIFSIGNALED(status));
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const std::string recording = readAll(recordPath);
    ASSERT_GE(count(recording, "touch-up"), 4u) << recording;
    ASSERT_EQ(recording.back(), '\n');  // nothing half-written
    GameRun replay;
    ASSERT_EQ(replay.run(recording + "dump replayed.json\n"), 0) << replay.getStderr();
    rapidjson::Document replayed;
    ASSERT_TRUE(replay.readJson("replayed.json", replayed));
    EXPECT_EQ(static_cast<long>(replayed["engine"]["frames"].GetUint64()), framesIn(recording));
    EXPECT_EQ(replayed["scene"], "NovelScene");
}

INSTANTIATE_TEST_SUITE_P(Signals, RecordStopped, testing::Values(SIGKILL, SIGINT));
