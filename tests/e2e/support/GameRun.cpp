// Running the desktop game from a test.
#include "tests/e2e/support/GameRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// Each way of running a program builds an argument list and an environment, then hands both to
// `spawn`, which starts the child in the data directory, waits for it and keeps its output and
// peak memory for the getters. The run methods block until the child ends, and each run overwrites
// the captured output of the one before. Dumps written by a run stay in the data directory until
// the object is destroyed, so `readJson` has to be called before then.
extern char** environ;

namespace lqtest {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void removeTree(const std::string& path) {
    // Test data directories hold a few files and folders; rm keeps this short and safe (no shell).
    pid_t pid = 0;
    std::vector<char*> argv = {const_cast<char*>("rm"), const_cast<char*>("-rf"), const_cast<char*>(path.c_str()),
                               nullptr};
    if (posix_spawnp(&pid, "rm", nullptr, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

}  // namespace

GameRun::GameRun() {
    char pattern[] = "/tmp/lq-e2e-XXXXXX";
    // `mkdtemp` fills in the X's of `pattern` and returns null on failure; the data directory is
    // then plain /tmp.
    const char* dir = mkdtemp(pattern);
    _dataDir = dir ? dir : "/tmp";
}

GameRun::~GameRun() {
    // The prefix test keeps the /tmp fallback of the constructor from being deleted recursively.
    if (_dataDir.rfind("/tmp/lq-e2e-", 0) == 0) removeTree(_dataDir);
}

int GameRun::run(const std::string& script, const std::vector<std::string>& extraArgs) {
    const std::string scriptPath = _dataDir + "/input.txt";
    // The stream is a temporary, so the script is flushed and closed before the game starts
    // reading it.
    std::ofstream(scriptPath) << script;
    std::vector<std::string> args = {LQ_GAME_BINARY, "--headless", "--data-dir", _dataDir, "--input", scriptPath};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    return spawn(args, env);
}

int GameRun::runBare(const std::vector<std::string>& extraArgs, const std::vector<std::string>& unset) {
    std::vector<std::string> args = {LQ_GAME_BINARY};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // The inherited TMPDIR is dropped here because its replacement is appended below; the
        // child must not see two entries.
        bool keep = name != "TMPDIR";
        for (const std::string& u : unset) keep = keep && name != u;
        if (keep) env.push_back(entry);
    }
    env.push_back("TMPDIR=" + _dataDir);
    return spawn(args, env);
}

int GameRun::runTool(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    return spawn(all, env);
}

int GameRun::spawn(std::vector<std::string> args, const std::vector<std::string>& env) {
    const std::string errPath = _dataDir + "/stderr.txt";
    const std::string outPath = _dataDir + "/stdout.txt";
    std::vector<char*> argv;
    // The pointers refer to the strings in `args` and `envCopy`, so neither vector may change
    // until the spawn is done.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // Scripts run from the data directory, so relative shot and dump names land there.
    const std::string cwd = _dataDir;
    char* oldCwd = getcwd(nullptr, 0);
    if (chdir(cwd.c_str()) != 0) return -1;
    // `posix_spawn` does not search PATH, and the working directory has already changed, so a
    // relative `argv[0]` would be looked up from the data directory.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (oldCwd) {
        if (chdir(oldCwd) != 0) {
        }
        std::free(oldCwd);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    struct rusage usage {};
    // `wait4` gives the usage of this one child, where `getrusage` would mix in earlier children.
    wait4(pid, &status, 0, &usage);
    _peakRssKb = usage.ru_maxrss;
    _stderr = readAll(errPath);
    _stdout = readAll(outPath);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // As in a shell, death by a signal becomes 128 plus its number: an abort (6) gives 134.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool GameRun::readJson(const std::string& name, rapidjson::Document& out) const {
    // A missing file reads as empty text, which does not parse, so it also gives false.
    const std::string text = readAll(path(name));
    out.Parse(text.c_str());
    return !out.HasParseError() && out.IsObject();
}

const rapidjson::Value* findNode(const rapidjson::Value& nodes, const std::string& tail) {
    for (const auto& node : nodes.GetArray()) {
        const std::string path = node["path"].GetString();
        // The size test comes first so that the subtraction cannot wrap. The next test wants a
        // whole path segment: "ButtonOK" matches "PanelDialog/ButtonOK" but not
        // "PanelDialog/MyButtonOK".
        const bool ends = path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
        if (ends && (path.size() == tail.size() || path[path.size() - tail.size() - 1] == '/')) return &node;
        if (node.HasMember("children")) {
            if (const rapidjson::Value* found = findNode(node["children"], tail)) return found;
        }
    }
    return nullptr;
}

}  // namespace lqtest
