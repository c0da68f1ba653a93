// Temporary directories for tests.
#include "tests/support/TempDir.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/files/FileUtils.h"

namespace lqtest {
namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/lq-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data())) _path = std::string(buffer.data()) + "/";
}

TempDir::~TempDir() {
    // Depth first and without following links, so a link inside never leads out of the folder.
    if (!_path.empty()) ::nftw(_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TempDir::write(const std::string& relative, const std::string& text) const {
    const std::string full = file(relative);
    const std::size_t slash = full.rfind('/');
    engine::FileUtils::createDirectory(full.substr(0, slash));
    engine::FileUtils::writeStringToFile(text, full);
    return full;
}

}  // namespace lqtest
