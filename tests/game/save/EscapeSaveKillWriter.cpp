// The escape kill test's writer: saves the escape's progress in a loop until the test kills it.
//
//   lq_escape_kill_writer DATA_DIR
//
// DATA_DIR must be one of the tests' temporary folders ("/lq-test-" in its path); the writer
// touches nothing outside its "save/" folder. It goes on from the round it finds saved, says
// "ready" once it is set up, and stops by itself after MAX_ROUNDS saves or when its parent goes.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/save/SaveManager.h"
#include "tests/game/save/EscapeSaveRounds.h"

namespace {

constexpr int MAX_ROUNDS = 20000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).find("/lq-test-") == std::string::npos) {
        std::fprintf(stderr, "usage: lq_escape_kill_writer /tmp/lq-test-XXXXXX/\n");
        return 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) return 2;

    engine::FileUtils::getInstance().setWritablePath(argv[1]);
    if (!GameManager::getInstance()->readSettingsJson(escaperounds::settings())) return 5;
    if (!ItemManager::getInstance()->readItemsJson(escaperounds::catalogue())) return 5;
    SaveManager* saves = SaveManager::getInstance();
    saves->removeStaleFiles();
    int round = 0;
    if (saves->readSaveData()) {
        round = escaperounds::roundOf(*saves->getSaveData());
        if (round < 0) return 3;
    } else if (saves->getLastReadResult() != SaveManager::ReadResult::NOT_FOUND) {
        return 3;
    }

    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int i = 0; i < MAX_ROUNDS; ++i) {
        escaperounds::fill(++round);
        if (!saves->saveEscapeStatus(true, false)) return 4;
    }
    SaveManager::deleteInstance();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
