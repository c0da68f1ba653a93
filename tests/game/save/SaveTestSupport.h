// Helpers for the save manager tests: a writable directory of the test's own, the log and
// warnings collected, the singletons dropped afterwards, a file layer that fails on demand and a
// writer process killed at a random moment.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveManager.h"
#include "tests/game/save/ZipTestSupport.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace savetest {

class SaveManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        _oldWritablePath = files.getWritablePath();
        files.setWritablePath(_dir.path());
        engine::setLogSink([this](const std::string& line) { _log.push_back(line); });
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::setWarningSink({});
        lqtest::resetGame();
        engine::FileUtils::getInstance().setWritablePath(_oldWritablePath);  // "" stays ""
    }

    static SaveManager* saves() { return SaveManager::getInstance(); }
    // A fresh manager, as after a restart of the game.
    static SaveManager* restarted() {
        SaveManager::deleteInstance();
        engine::AutoreleasePool::getInstance().clear();
        return SaveManager::getInstance();
    }

    std::string saveDir() const { return _dir.path() + "save/"; }
    std::string savePath(const std::string& name) const { return saveDir() + name; }
    std::vector<std::string> saveFolder() const { return engine::FileUtils::listDirectory(saveDir()); }
    static std::string bytesOf(const std::string& path) { return ziptest::readBytes(path); }
    void put(const std::string& name, const std::string& bytes) const {
        engine::FileUtils::createDirectory(saveDir());
        ASSERT_TRUE(engine::FileUtils::writeStringToFile(bytes, savePath(name)));
    }

    bool logged(const std::string& text) const {
        for (const std::string& line : _log) {
            if (line == text) return true;
        }
        return false;
    }

    lqtest::TempDir _dir;
    std::string _oldWritablePath;
    std::vector<std::string> _log;
    std::vector<std::string> _warnings;
};

// Fails the Nth call (1-based, counting open, write, fsync, close and rename together) with EIO,
// and records what was called. failAt 0 fails nothing.
class FailingFileLayer : public SaveManager::FileLayer {
public:
    // One call of the file layer as made: its descriptor (the one returned, for open) and paths.
    struct Call {
        std::string name;
        int fd = -1;
        std::string path;
        std::string to;  // rename's target
        bool operator==(const Call& o) const { return name == o.name && fd == o.fd && path == o.path && to == o.to; }
    };

    explicit FailingFileLayer(int failAt = 0) : _failAt(failAt) {}

    int open(const std::string& path, int flags, int mode) override {
        const int fd = fails("open") ? -1 : FileLayer::open(path, flags, mode);
        _record.push_back({"open", fd, path, ""});
        return fd;
    }
    long write(int fd, const void* data, std::size_t size) override {
        _record.push_back({"write", fd, "", ""});
        if (fails("write")) return -1;
        // Short writes, so that the writer must go on where the system stopped.
        return FileLayer::write(fd, data, size > _writeChunk ? _writeChunk : size);
    }
    int fsync(int fd) override {
        _record.push_back({"fsync", fd, "", ""});
        return fails("fsync") ? -1 : FileLayer::fsync(fd);
    }
    int close(int fd) override {
        _record.push_back({"close", fd, "", ""});
        // A failed close still lets the descriptor go, as on Linux.
        const bool failed = fails("close");
        const int result = FileLayer::close(fd);
        if (failed) errno = EIO;
        return failed ? -1 : result;
    }
    int rename(const std::string& from, const std::string& to) override {
        _record.push_back({"rename", -1, from, to});
        return fails("rename") ? -1 : FileLayer::rename(from, to);
    }
    int unlink(const std::string& path) override {
        _record.push_back({"unlink", -1, path, ""});
        return FileLayer::unlink(path);
    }

    const std::vector<std::string>& getCalls() const { return _calls; }
    const std::vector<Call>& getRecord() const { return _record; }
    void setWriteChunk(std::size_t bytes) { _writeChunk = bytes; }

private:
    bool fails(const char* call) {
        _calls.push_back(call);
        if (static_cast<int>(_calls.size()) != _failAt) return false;
        errno = EIO;
        return true;
    }

    int _failAt;
    std::size_t _writeChunk = 1u << 30;
    std::vector<std::string> _calls;
    std::vector<Call> _record;
};

// Starts `program` with `dir` as its argument (a writer of ours that prints "ready" once its save
// loop runs), kills it at a random moment up to `maxDelayMicroseconds` after that word and waits
// for it. A failure when it could not start, stopped before its loop or ended by itself.
inline ::testing::AssertionResult killWriterAtRandom(const std::string& program, const std::string& dir,
                                                     std::mt19937& random, int maxDelayMicroseconds) {
    int ready[2];
    if (::pipe(ready) != 0) return ::testing::AssertionFailure() << "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    std::string programArg = program;
    std::string dirArg = dir;
    char* argv[] = {programArg.data(), dirArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        return ::testing::AssertionFailure() << program << " does not start";
    }
    char word[6] = {};
    const bool started = ::read(ready[0], word, 5) == 5;
    ::close(ready[0]);
    if (started) {
        std::uniform_int_distribution<int> delay(0, maxDelayMicroseconds);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "the writer was not waited for";
    if (!started) {
        return ::testing::AssertionFailure()
               << "the writer stopped before its loop (exit " << WEXITSTATUS(status) << "): it found the save damaged";
    }
    if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "exit " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}

}  // namespace savetest
