// The save manager's files: paths, the write that never destroys the last good save, moving an
// unreadable save aside, and removing what a crash left behind.
#include "game/save/SaveManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

// A temporary name is tried this many times before giving up (another writer holding each).
constexpr int TEMPORARY_ATTEMPTS = 16;
// Saves moved aside within one second get "-2", "-3", ... up to this.
constexpr int MOVED_ASIDE_ATTEMPTS = 100;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// "save000.sav" → "save000" + mark + the local time + ".sav".
std::string movedAsideName(const std::string& archiveName, const char* mark, int attempt) {
    const std::size_t dot = archiveName.rfind('.');
    const std::string stem = dot == std::string::npos ? archiveName : archiveName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : archiveName.substr(dot);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "00000000-000000";
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = stem + mark + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + extension;
}

}  // namespace

// --- the system's calls

int SaveManager::FileLayer::open(const std::string& path, int flags, int mode) {
    return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}
long SaveManager::FileLayer::write(int fd, const void* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}
int SaveManager::FileLayer::fsync(int fd) { return ::fsync(fd); }
int SaveManager::FileLayer::close(int fd) { return ::close(fd); }
int SaveManager::FileLayer::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int SaveManager::FileLayer::unlink(const std::string& path) { return ::unlink(path.c_str()); }

SaveManager::FileLayer& SaveManager::files() {
    static FileLayer system;
    return _fileLayer ? *_fileLayer : system;
}

// --- paths

std::string SaveManager::getSaveDirectory() const {
    const std::string& writable = engine::FileUtils::getInstance().getWritablePath();
    // Without a writable directory there is nowhere to keep saves (never the working directory).
    if (writable.empty()) return "";
    const std::string directory = writable + SAVE_DIRECTORY;
    if (!engine::FileUtils::isDirectoryExist(directory)) engine::FileUtils::createDirectory(directory);
    return directory;
}

std::string SaveManager::getSavePath(int no) const {
    char name[32];
    std::snprintf(name, sizeof name, PLAIN_FILE_FORMAT, no);
    const std::string directory = getSaveDirectory();
    return directory.empty() ? directory : directory + name;
}

std::string SaveManager::getCryptSavePath(int no) const {
    char name[32];
    std::snprintf(name, sizeof name, ARCHIVE_FILE_FORMAT, no);
    const std::string directory = getSaveDirectory();
    return directory.empty() ? directory : directory + name;
}

// --- writing

bool SaveManager::writeFileReplacing(const std::string& path, const std::string& bytes) {
    FileLayer& layer = files();
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS && fd < 0; ++attempt) {
        temporary = path + TEMPORARY_MARK + std::to_string(::getpid()) + "-" + std::to_string(++_temporaryCount);
        fd = layer.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        engine::warn("%s: no temporary file could be made (%s); the save is not written", path.c_str(),
                     std::strerror(errno));
        return false;
    }

    const char* failed = nullptr;
    std::size_t written = 0;
    while (!failed && written < bytes.size()) {
        const long n = layer.write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n == 0) {
            errno = ENOSPC;  // nothing written and no error: a full disk that says nothing
            failed = "write";
        } else if (errno != EINTR) {
            failed = "write";
        }
    }
    if (!failed && layer.fsync(fd) != 0) failed = "fsync";
    // close() may report a delayed write error; the descriptor is gone either way.
    if (layer.close(fd) != 0 && !failed) failed = "close";
    if (!failed && layer.rename(temporary, path) != 0) failed = "rename";
    if (failed) {
        const int error = errno;
        layer.unlink(temporary);
        engine::warn("%s: %s failed (%s); the previous save is kept", path.c_str(), failed, std::strerror(error));
        return false;
    }

    // The rename is only lasting once the folder's entry is on the disk too.
    const std::string folder = folderOf(path);
    const int folderFd = layer.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd < 0) {
        engine::warn("%s: the save folder does not open (%s); the new save may not last a power cut", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    // Some file systems cannot flush a folder and say EINVAL: nothing more can be done there.
    bool flushed = layer.fsync(folderFd) == 0 || errno == EINVAL;
    const int error = errno;
    if (layer.close(folderFd) != 0) flushed = false;
    if (!flushed) {
        engine::warn("%s: the save folder was not flushed (%s); the new save may not last a power cut", path.c_str(),
                     std::strerror(error));
    }
    return flushed;
}

// --- unreadable saves and what a crash left

bool SaveManager::moveAside(int no, std::string& movedTo) {
    movedTo.clear();
    const std::string path = getCryptSavePath(no);
    const std::string folder = folderOf(path);
    const std::string name = path.substr(folder.size());
    for (int attempt = 1; attempt <= MOVED_ASIDE_ATTEMPTS; ++attempt) {
        const std::string target = folder + movedAsideName(name, UNREADABLE_MARK, attempt);
        if (exists(target)) continue;
        if (files().rename(path, target) != 0) {
            engine::warn("%s: could not be moved aside (%s)", path.c_str(), std::strerror(errno));
            return false;
        }
        movedTo = target;
        return true;
    }
    engine::warn("%s: every moved-aside name is taken", path.c_str());
    return false;
}

void SaveManager::removeStaleFiles() {
    const std::string folder = getSaveDirectory();
    if (folder.empty()) return;
    // A plain property list is never written now (the archive is packed from memory); one left
    // by an older writer holds a save in the clear and is never read.
    for (int slot : {COMMON_SLOT, _saveDataNo}) {
        const std::string plain = getSavePath(slot);
        if (exists(plain) && files().unlink(plain) == 0) {
            engine::warn("%s: a plain save left behind was removed", plain.c_str());
        }
    }
    for (const std::string& name : engine::FileUtils::listDirectory(folder)) {
        // Only our own temporary names: "save%03d.sav" + TEMPORARY_MARK + anything.
        const std::size_t mark = name.find(TEMPORARY_MARK);
        if (mark == std::string::npos || mark < 4 || name.compare(0, 4, "save") != 0 ||
            name.compare(mark - 4, 4, ".sav") != 0) {
            continue;
        }
        if (files().unlink(folder + name) == 0) {
            engine::warn("%s: a write cut short was removed", (folder + name).c_str());
        }
    }
}
