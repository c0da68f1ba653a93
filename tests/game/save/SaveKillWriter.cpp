// The kill test's writer: writes the common save in a loop until the test kills it.
//
//   lq_save_kill_writer DATA_DIR
//
// DATA_DIR must be one of the tests' temporary folders ("/lq-test-" in its path); the writer
// touches nothing outside its "save/" folder. It goes on from the round it finds saved, says
// "ready" on standard output once the launch steps are done, and stops by itself after
// MAX_ROUNDS writes or when its parent goes away.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/save/SaveManager.h"
#include "tests/game/save/SaveKillWriter.h"

namespace {

constexpr int MAX_ROUNDS = 20000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).find("/lq-test-") == std::string::npos) {
        std::fprintf(stderr, "usage: lq_save_kill_writer /tmp/lq-test-XXXXXX/\n");
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) return 2;  // the test is gone already

    engine::FileUtils::getInstance().setWritablePath(argv[1]);
    SaveManager* saves = SaveManager::getInstance();
    saves->removeStaleFiles();
    int round = 0;
    if (saves->readCommonData()) {
        round = killwriter::roundOf(*saves->getSaveCommonData());
        if (round < 0) return 3;
    } else if (saves->getLastReadResult() != SaveManager::ReadResult::NOT_FOUND) {
        return 3;
    }
    if (!saves->getSaveCommonData()) saves->setSaveCommonData(SaveCommonData::create());

    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int i = 0; i < MAX_ROUNDS; ++i) {
        killwriter::fill(*saves->getSaveCommonData(), ++round);
        if (!saves->writeCommonData()) return 4;
    }
    SaveManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
