// Whole-process figures: each iteration starts a program with fork and exec and waits for it;
// the time is the wall clock from fork to exit, and the child's peak resident set comes from
// wait4. The game's own side is set against the other tools on the same files. Run with
// repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "game/core/GameSettings.h"

namespace {

constexpr int RESUME_EVENTS = 5000;

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // the child's, user and system
    double peakMiB = 0;
};

// Runs argv (searched on PATH) with standard output and error sent to /dev/null.
Outcome runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return outcome;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    outcome.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return outcome;
}

bool onPath(const std::string& program) { return runProcess({"sh", "-c", "command -v " + program}).ok; }

// Flushes a file and then the folder that holds it, as a durable write ends; false when either
// does not open or flush.
bool flushFileAndFolder(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    bool ok = fsync(file) == 0;
    close(file);
    const std::size_t slash = path.rfind('/');
    const int folder = open(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    ok = fsync(folder) == 0 && ok;
    close(folder);
    return ok;
}

// A program to time: its arguments, what runs untimed before it (to remove an output), and what
// runs after it and is timed with it (what the program leaves undone that the game's side does).
struct Run {
    std::vector<std::string> args;
    std::vector<std::string> before;
    std::function<bool()> after;
};

Outcome timeRun(const Run& run) {
    if (!run.before.empty()) runProcess(run.before);
    Outcome outcome = runProcess(run.args);
    if (outcome.ok && run.after) {
        const auto start = std::chrono::steady_clock::now();
        outcome.ok = run.after();
        outcome.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return outcome;
}

// Times args once per iteration; `before` runs untimed ahead of each run (to remove an output).
void timeProcess(benchmark::State& state, const std::vector<std::string>& args,
                 const std::vector<std::string>& before = {}) {
    const Run run{args, before, {}};
    if (!timeRun(run).ok) {  // once untimed: the files are in the page cache for every run
        state.SkipWithError(("did not run: " + args[0]).c_str());
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const Outcome outcome = timeRun(run);
        if (!outcome.ok) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            break;
        }
        state.SetIterationTime(outcome.seconds);
        if (outcome.peakMiB > peak) peak = outcome.peakMiB;
    }
    state.counters["peak_rss_mib"] = peak;
}

// Files shared by the runs of this process.
class Workbench {
public:
    static Workbench& get() {
        static Workbench bench;
        return bench;
    }
    const std::string& dir() const { return _directory.path(); }
    std::string path(const std::string& name) const { return _directory.path() + name; }

private:
    Workbench() {
        const std::string tool = LQ_BENCH_TOOL;
        runProcess({tool, "scene-bytes", std::to_string(1 << 20), path("scene_1mb.json")});
        runProcess({tool, "scene-bytes", std::to_string(10 << 20), path("scene_10mb.json")});
        runProcess({tool, "save-plist", path("save001.plist")});
        mkdir(path("game").c_str(), 0755);
        mkdir(path("ours").c_str(), 0755);
        mkdir(path("unzipped").c_str(), 0755);
        runProcess({tool, "save-write", path("ours"), path("save001.plist")});
        // The title's entry fades in from black over 1.5 s: frame 47 (at 60 a second) is the first
        // that shows the title, past the fade's half.
        writeScript("title_shown.txt", "frames 47\nquit\n");
        // The skip: a new game whose first scene is LINES generated lines and a choice; skipped
        // from its first line, the run ends when the choice opens.
        for (const int lines : {500, 5000}) {
            const std::string dir = path("skip" + std::to_string(lines));
            mkdir(dir.c_str(), 0755);
            mkdir((dir + "/content").c_str(), 0755);
            mkdir((dir + "/content/scenes").c_str(), 0755);
            mkdir((dir + "/data").c_str(), 0755);
            runProcess({tool, "skip-scene", std::to_string(lines), dir + "/content/scenes/scene101.json"});
        }
        writeScript("skip.txt",
                    "until PanelBg/SpriteStart 10\nwait 0.5\ntap-at 320 700\nwait 1.2\n"
                    "tap PanelContinue/ButtonContinue\nuntil PanelMain/PanelMessage 60\nwait 3\n"
                    "tap PanelMenu/ButtonSkip\nuntil DialogLayer/ButtonOK 5\ntap DialogLayer/ButtonOK\n"
                    "until PanelMain/PanelCenter/MenuSelect1 600\nquit\n");
        // The resume: the generated scene of 5,000 events laid over the demo as scene 901, and
        // the saves of a play that saved at its point (made again before each run).
        mkdir(path("resume").c_str(), 0755);
        mkdir(path("resume/content").c_str(), 0755);
        mkdir(path("resume/content/scenes").c_str(), 0755);
        mkdir(path("resume/data").c_str(), 0755);
        runProcess({tool, "scene", std::to_string(RESUME_EVENTS), path("resume/content/scenes/scene901.json")});
        // The title's continue, then the first frame that shows the story on from its point; the
        // state dump at the end says how many frames the run took.
        writeScript("resume.txt",
                    ("until PanelBg/SpriteStart 10\nwait 0.5\ntap-at 320 700\nwait 1.2\n"
                     "tap PanelContinue/ButtonContinue\nuntil PanelMain/PanelMessage 600\ndump " +
                     path("resume_dump.json") + "\nquit\n")
                        .c_str());
    }
    void writeScript(const char* name, const char* text) const {
        FILE* script = std::fopen(path(name).c_str(), "w");
        if (!script) return;
        std::fputs(text, script);
        std::fclose(script);
    }
    bench::TemporaryDirectory _directory;
};

// Process start to the first frame that shows the title, headless, then a quit.
void BM_ProcessLaunch(benchmark::State& state) {
    Workbench& files = Workbench::get();
    timeProcess(state, {LQ_BENCH_GAME, "--headless", "--data-dir", files.path("game"), "--lang", "ja", "--input",
                        files.path("title_shown.txt")});
}

// A new game skipped from its first line to the choice after 500 or 5,000 lines; the difference
// of the two is what the skip costs a line, the launch and the title's way in taken out. Each run
// starts from an empty data directory (a first start).
void BM_ProcessSkip(benchmark::State& state) {
    Workbench& files = Workbench::get();
    const std::string dir = files.path("skip" + std::to_string(state.range(0)));
    timeProcess(state,
                {LQ_BENCH_GAME, "--headless", "--data-dir", dir + "/data", "--content", dir + "/content", "--content",
                 LQ_BENCH_CONTENT_DIR, "--lang", "ja", "--input", files.path("skip.txt")},
                {"rm", "-rf", dir + "/data/save"});
}

// Process start to the restored story frame: a continued game whose slot save points near the
// end of the 5,000-event scene; the title's continue (with its fades, played headless at 60
// frames a second of game time), the loading scene, the silent replay, the cover's going, and
// the first message after the point on screen.
void BM_ProcessResume(benchmark::State& state) {
    Workbench& files = Workbench::get();
    timeProcess(state,
                {LQ_BENCH_GAME, "--headless", "--data-dir", files.path("resume/data"), "--content",
                 files.path("resume/content"), "--content", LQ_BENCH_CONTENT_DIR, "--lang", "ja", "--input",
                 files.path("resume.txt")},
                {LQ_BENCH_TOOL, "resume-save", files.path("resume/data"), std::to_string(RESUME_EVENTS)});
    // The frames the run drew, from its state dump ("engine": {"frames": N, ...}).
    std::string dump;
    if (bench::readWholeFile(files.path("resume_dump.json"), dump)) {
        const std::size_t at = dump.find("\"frames\":");
        if (at != std::string::npos) state.counters["frames"] = std::atof(dump.c_str() + at + 9);
    }
}

// What any process costs here: the floor under every figure of this file.
void BM_ProcessEmpty(benchmark::State& state) { timeProcess(state, {"true"}); }

// The game's side against another program on the same files, one run of each in every
// iteration (which goes first alternates), so that both meet the same load of the machine and
// of its disk: a flush here takes from 1 to 10 ms as the other work on the machine goes. The
// time is ours; the counters are the peer's mean and ours over it, and the processes' processor
// time (what the load of the disk does not change; a flush is mostly waiting).
void timeAgainst(benchmark::State& state, const Run& ours, const Run& peer, const char* peerName) {
    if (!onPath(peer.args[0])) {
        state.SkipWithError((peer.args[0] + " is not installed").c_str());
        return;
    }
    if (!timeRun(ours).ok || !timeRun(peer).ok) {  // once untimed: the files are in the page cache
        state.SkipWithError("did not run");
        return;
    }
    double oursSeconds = 0, peerSeconds = 0, oursCpu = 0, peerCpu = 0, peak = 0;
    bool peerFirst = false;
    for (auto _ : state) {
        Outcome mine, theirs;
        if (peerFirst) theirs = timeRun(peer);
        mine = timeRun(ours);
        if (!peerFirst) theirs = timeRun(peer);
        peerFirst = !peerFirst;
        if (!mine.ok || !theirs.ok) {
            state.SkipWithError(mine.ok ? "the peer failed" : "ours failed");
            return;
        }
        state.SetIterationTime(mine.seconds);
        oursSeconds += mine.seconds;
        peerSeconds += theirs.seconds;
        oursCpu += mine.cpuSeconds;
        peerCpu += theirs.cpuSeconds;
        if (mine.peakMiB > peak) peak = mine.peakMiB;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["peak_rss_mib"] = peak;
    state.counters[std::string(peerName) + "_ms"] = peerSeconds * 1000.0 / iterations;
    state.counters["ours_over_" + std::string(peerName)] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0.0;
    state.counters["cpu_ms"] = oursCpu * 1000.0 / iterations;
    state.counters[std::string(peerName) + "_cpu_ms"] = peerCpu * 1000.0 / iterations;
}

// The game's save of a property list: the list read into a slot record, the record into the
// password-protected archive, written durably (a temporary file flushed, renamed to the save's
// name, the folder flushed). Against zip packing the same list into a new password-protected
// archive (deflate at its default level, 6, as zlib's default) with the same durability: zip
// flushes nothing, so the archive and its folder are flushed once it has exited, within its
// time. Neither side finds an archive before it: zip would update one that was there.
void BM_ProcessSaveWrite(benchmark::State& state) {
    Workbench& files = Workbench::get();
    const std::string archive = files.path("zip/save001.zip");
    mkdir(files.path("zip").c_str(), 0755);
    const Run ours{{LQ_BENCH_TOOL, "save-write", files.path("ours"), files.path("save001.plist")},
                   {"rm", "-f", files.path("ours/save/save001.sav")},
                   {}};
    const Run zip{{"zip", "-q", "-j", "-P", GameSettings::CRYPT_KEY, archive, files.path("save001.plist")},
                  {"rm", "-f", archive},
                  [archive] { return flushFileAndFolder(archive); }};
    timeAgainst(state, ours, zip, "zip");
}

// The game's read of that save: the archive's entry decrypted, inflated and checked (CRC), the
// property list parsed into a slot record. Against unzip decrypting, inflating and checking the
// same archive and writing the list out as a file (nothing to flush: a read leaves nothing that
// must last).
void BM_ProcessSaveRead(benchmark::State& state) {
    Workbench& files = Workbench::get();
    const Run ours{{LQ_BENCH_TOOL, "save-read", files.path("ours")}, {}, {}};
    const Run unzip{{"unzip", "-q", "-o", "-P", GameSettings::CRYPT_KEY, files.path("ours/save/save001.sav"), "-d",
                     files.path("unzipped")},
                    {},
                    {}};
    timeAgainst(state, ours, unzip, "unzip");
}

const char* sceneFile(const benchmark::State& state) {
    return state.range(0) == 1 ? "scene_1mb.json" : "scene_10mb.json";
}

void BM_ProcessSceneParse(benchmark::State& state) {
    Workbench& files = Workbench::get();
    timeProcess(state, {LQ_BENCH_TOOL, "parse", files.path(sceneFile(state))});
}

void BM_ProcessSceneParsePython(benchmark::State& state) {
    Workbench& files = Workbench::get();
    if (!onPath("python3")) {
        state.SkipWithError("python3 is not installed");
        return;
    }
    timeProcess(state, {"python3", "-c", "import json,sys\nwith open(sys.argv[1],'rb') as f: json.load(f)",
                        files.path(sceneFile(state))});
}

}  // namespace

BENCHMARK(BM_ProcessEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProcessLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProcessSkip)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProcessResume)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProcessSaveWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ProcessSaveRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ProcessSceneParse)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ProcessSceneParsePython)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
