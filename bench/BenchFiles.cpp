// Temporary directories and file lookup for the benchmarks.
#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/files/FileUtils.h"

namespace bench {

TemporaryDirectory::TemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X in place, so the
    // pattern has to be a writable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/lq-bench-XXXXXX";
    // If no directory could be made, the path stays empty, and the destructor then has nothing to
    // remove.
    if (char* made = mkdtemp(pattern.data())) _path = std::string(made) + "/";
}

TemporaryDirectory::~TemporaryDirectory() {
    if (_path.empty()) return;
    // With an error code remove_all reports a failure there and does not throw it out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void useDemoContent(const std::string& writablePath) {
    const std::string root = std::string(LQ_BENCH_CONTENT_DIR) + "/";
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({root, root + "images/16-9", root + "images"});
    files.setSearchResolutionsOrder({"images/16-9"});
    // An empty argument leaves the current writable path as it is.
    if (!writablePath.empty()) files.setWritablePath(writablePath);
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the caller's bytes untouched.
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace bench
