// File lookup and whole-file access on POSIX.
#include "engine/files/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Search paths and the writable directory are kept absolute, so that every full path the lookup
// hands out names the same file whatever reads it later.
std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return path;
    std::string out = std::string(cwd) + "/" + (path.compare(0, 2, "./") == 0 ? path.substr(2) : path);
    std::free(cwd);
    return out;
}

// Folds "." and ".." components into the name: "pictures/../bg/a.png" is "bg/a.png" (the story
// names backgrounds that way). False when a ".." climbs above the name's own start.
bool foldDots(const std::string& name, std::string& out) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        const std::string part = name.substr(start, slash - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    out.clear();
    for (const std::string& part : parts) out += (out.empty() ? "" : "/") + part;
    return true;
}

// The path with every symbolic link resolved, "" when it does not resolve.
std::string resolved(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return std::string();
    std::string out = real;
    std::free(real);
    return out;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    forgetFound();
    for (const std::string& path : paths) addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(absolute(path));
    if (std::find(_searchPaths.begin(), _searchPaths.end(), p) != _searchPaths.end()) return;
    forgetFound();
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& directories) {
    _resolutionDirectories.clear();
    forgetFound();
    for (const std::string& directory : directories) {
        if (!directory.empty()) _resolutionDirectories.push_back(withSlash(directory));
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    // Names come from content, which may be a downloaded update: whatever a name says, only files
    // inside the search paths are handed out, so no reader opens a file elsewhere on the device.
    if (isAbsolutePath(filename)) {
        if (!isRegularFile(filename)) return std::string();
        if (!isInsideSearchPaths(filename)) {
            warn("content file name \"%s\" is a path outside the content folders; it is not read", filename.c_str());
            return std::string();
        }
        return filename;
    }
    // The same names are asked for again and again (a font for every label, a frame's picture for
    // every dialog), each miss before the hit costing a stat call.
    const auto known = _fullPaths.find(filename);
    if (known != _fullPaths.end()) return known->second;
    std::string name;
    if (!foldDots(filename, name)) {
        warn("content file name \"%s\" climbs out of the content folders with \"..\"; it is not read",
             filename.c_str());
        return std::string();
    }
    if (name.empty()) return std::string();
    for (const std::string& searchPath : _searchPaths) {
        for (const std::string& resolution : _resolutionDirectories) {
            std::string candidate = searchPath + resolution + name;
            if (isRegularFile(candidate)) return acceptFound(filename, std::move(candidate));
        }
        std::string candidate = searchPath + name;
        if (isRegularFile(candidate)) return acceptFound(filename, std::move(candidate));
    }
    if (_rememberingMisses) _fullPaths.emplace(filename, std::string());
    return std::string();
}

std::string FileUtils::acceptFound(const std::string& filename, std::string candidate) const {
    // A symbolic link inside a content folder may still point anywhere.
    if (!isInsideSearchPaths(candidate)) {
        warn("content file name \"%s\" leads through a symbolic link outside the content folders; it is not read",
             filename.c_str());
        return std::string();
    }
    return _fullPaths[filename] = std::move(candidate);
}

bool FileUtils::isInsideSearchPaths(const std::string& fullPath) const {
    // With no search paths there is no content to confine to: a tool opening one file by its path.
    if (_searchPaths.empty()) return true;
    if (_realSearchPaths.size() != _searchPaths.size()) {
        _realSearchPaths.clear();
        for (const std::string& path : _searchPaths) {
            const std::string real = resolved(path);
            _realSearchPaths.push_back(real.empty() ? std::string() : withSlash(real));
        }
    }
    const std::string real = resolved(fullPath);
    if (real.empty()) return false;
    for (const std::string& root : _realSearchPaths) {
        if (!root.empty() && real.compare(0, root.size(), root) == 0) return true;
    }
    return false;
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

void FileUtils::purgeCachedEntries() { forgetFound(); }

void FileUtils::forgetFound() {
    _fullPaths.clear();
    _realSearchPaths.clear();
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = withSlash(absolute(path));
    if (!_writablePath.empty()) createDirectory(_writablePath);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    const std::string path = fullPathForFilename(filename);
    if (!path.empty()) readFile(path, out, static_cast<std::size_t>(-1));
    return out;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string text = getStringFromFile(filename);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

bool FileUtils::readFile(const std::string& fullPath, std::string& out, std::size_t maxBytes) {
    out.clear();
    if (fullPath.empty()) return false;
    // Opened without blocking, so that a pipe or a device is refused below rather than waited on.
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= maxBytes;
    // Read straight into the text, sized from the file's length: one allocation and no copy. The
    // byte more shows a file that grew meanwhile; it grows the text further then.
    std::size_t size = 0;
    if (ok) out.resize(static_cast<std::size_t>(info.st_size) + 1);
    while (ok) {
        if (size == out.size()) out.resize(size + std::max<std::size_t>(size, 65536));
        const ssize_t n = ::read(fd, &out[size], out.size() - size);
        if (n > 0) {
            size += static_cast<std::size_t>(n);
            if (size > maxBytes) ok = false;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
        }
    }
    ::close(fd);
    if (ok) {
        out.resize(size);
    } else {
        out.clear();
    }
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    std::FILE* file = std::fopen(fullPath.c_str(), "wb");
    if (!file) return false;
    const bool wrote = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    return wrote && closed;
}

bool FileUtils::isRegularFile(const std::string& fullPath) {
    struct stat st {};
    return !fullPath.empty() && ::stat(fullPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& fullPath) {
    struct stat st {};
    return !fullPath.empty() && ::stat(fullPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& fullPath) {
    if (fullPath.empty()) return false;
    if (isDirectoryExist(fullPath)) return true;
    std::string path;
    std::size_t start = 0;
    while (start <= fullPath.size()) {
        const std::size_t slash = fullPath.find('/', start);
        path = fullPath.substr(0, slash == std::string::npos ? fullPath.size() : slash);
        if (!path.empty() && !isDirectoryExist(path)) {
            if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return isDirectoryExist(fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) { return std::remove(fullPath.c_str()) == 0; }

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> FileUtils::listDirectory(const std::string& fullPath) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(fullPath.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

long long FileUtils::getFileSize(const std::string& fullPath) {
    struct stat st {};
    if (::stat(fullPath.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

void FileUtils::reset() {
    _searchPaths.clear();
    _resolutionDirectories.clear();
    _writablePath.clear();
    _rememberingMisses = false;
    forgetFound();
}

// --- mapped files

std::shared_ptr<const MappedFile> MappedFile::open(const std::string& fullPath) {
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* bytes = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);  // the mapping keeps the file
    if (bytes == MAP_FAILED) return nullptr;
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(st.st_size)));
}

MappedFile::~MappedFile() { ::munmap(const_cast<std::uint8_t*>(_data), _size); }

}  // namespace engine
