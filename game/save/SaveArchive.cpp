// The save archive on minizip (container only, in raw mode) with zlib's deflate and our own
// traditional encryption.
//
// Measured on Debian's minizip 1.1: it was built without decryption (a password open fails with
// UNZ_PARAMERROR for every entry), and what it encrypts no other tool can read (its cipher reads
// zlib's 32-bit CRC table through 64-bit pointers). So minizip only lays out headers and the
// central directory here; this unit deflates, encrypts, decrypts, inflates and checks itself.
#include "game/save/SaveArchive.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "game/save/ZipCipher.h"
#include "game/save/ZipMemoryFile.h"

namespace {

constexpr uLong FLAG_ENCRYPTED = 0x0001;
constexpr uLong FLAG_DATA_DESCRIPTOR = 0x0008;  // sizes and CRC follow the data
constexpr uLong FLAG_STRONG_ENCRYPTION = 0x0040;
constexpr int METHOD_STORED = 0;
constexpr std::size_t READ_CHUNK = 16 * 1024;

// The entry name of a path: what follows the last "/" or "\\", or the whole path.
std::string entryNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The local time now, for the entry's date and time fields. A DOS date starts in 1980 and ends
// in 2107; a clock outside that range is clamped rather than written as an invalid all-zero date.
zip_fileinfo entryInfoNow() {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local) || local.tm_year + 1900 < 1980) {
        local = std::tm{};
        local.tm_year = 80;
        local.tm_mday = 1;
    } else if (local.tm_year + 1900 > 2107) {
        local = std::tm{};
        local.tm_year = 2107 - 1900;
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 58;
    }
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec > 59 ? 59 : local.tm_sec);  // a leap second
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

// Raw deflate (window bits -15, memory level 8) at zlib's default level and strategy, appended
// to output. The worst case is reserved but not filled: a save deflates to a tenth of its size,
// and the pages of the rest are never touched.
bool deflateRaw(const std::string& input, std::string& output) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    const std::size_t bound = deflateBound(&stream, static_cast<uLong>(input.size()));
    std::unique_ptr<Bytef[]> buffer(new Bytef[bound]);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = buffer.get();
    stream.avail_out = static_cast<uInt>(bound);
    const int status = deflate(&stream, Z_FINISH);
    output.append(reinterpret_cast<const char*>(buffer.get()), stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

bool addEntry(zipFile zip, const SaveArchive::Entry& entry, const std::string& password) {
    if (entry.bytes.size() > SaveArchive::ENTRY_BYTES_MAX) {
        engine::warn("save archive: %s is %zu bytes, above the %zu-byte cap, and is not packed", entry.name.c_str(),
                     entry.bytes.size(), SaveArchive::ENTRY_BYTES_MAX);
        return false;
    }
    if (entry.name.empty() || entry.name.size() >= SaveArchive::NAME_BUFFER_BYTES) {
        engine::warn("save archive: an entry name must have 1 to %zu bytes", SaveArchive::NAME_BUFFER_BYTES - 1);
        return false;
    }
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(entry.bytes.data()), static_cast<uInt>(entry.bytes.size()));

    std::string data;
    const bool encrypted = !password.empty();
    const std::size_t headerSize = encrypted ? ZipCipher::HEADER_SIZE : 0;
    data.resize(headerSize);
    if (!deflateRaw(entry.bytes, data)) return false;  // behind the room for the header
    if (encrypted) {
        ZipCipher cipher(password);
        std::uint8_t header[ZipCipher::HEADER_SIZE];
        // No data descriptor follows, so the check byte is the CRC's high byte.
        if (!cipher.encryptHeader(static_cast<std::uint8_t>(crc >> 24), header)) {
            engine::warn("save archive: no random bytes for the encryption header");
            return false;
        }
        std::memcpy(&data[0], header, sizeof header);
        cipher.encrypt(reinterpret_cast<std::uint8_t*>(&data[headerSize]), data.size() - headerSize);
    }

    // Raw mode: minizip writes our bytes as they are and the sizes and CRC we give. The
    // encryption flag goes in through flagBase, as minizip's own password path is the broken one.
    const zip_fileinfo info = entryInfoNow();
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                encrypted ? FLAG_ENCRYPTED : 0, 0) != ZIP_OK) {
        return false;
    }
    const bool wrote = zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    const bool closed = zipCloseFileInZipRaw64(zip, entry.bytes.size(), crc) == ZIP_OK;
    return wrote && closed;
}

// The central directory must hold as many entries as the end record declares: minizip stops at
// the declared count, so a walk that fails before it means a directory that lies about itself.
bool isDirectoryWhole(unzFile zip) {
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) status = unzGoToNextFile(zip);
    return status == UNZ_END_OF_LIST_OF_FILE;
}

// Makes the current entry the first one named fileName, compared byte for byte over its length.
const char* locateEntry(unzFile zip, const std::string& fileName, unz_file_info64& info) {
    if (fileName.empty() || fileName.size() >= SaveArchive::NAME_BUFFER_BYTES) return "no entry can have that name";
    if (!isDirectoryWhole(zip)) return "the central directory is damaged";
    char name[SaveArchive::NAME_BUFFER_BYTES];
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        // minizip leaves a name that fills the buffer unterminated: give it one byte less.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        name[sizeof name - 1] = '\0';
        if (info.size_filename == fileName.size() && std::memcmp(name, fileName.data(), fileName.size()) == 0) {
            return nullptr;
        }
    }
    return "the archive holds no entry of that name";
}

// Pulls the current entry's stored bytes from minizip (raw mode) and decrypts them.
class RawReader {
public:
    explicit RawReader(unzFile zip) : _zip(zip) {}
    void setCipher(ZipCipher* cipher) { _cipher = cipher; }  // decrypts what is read from now on

    // Bytes read (0 at the end of the entry), or -1 on a read error.
    int read(std::uint8_t* buffer, std::size_t count) {
        const int got = unzReadCurrentFile(_zip, buffer, static_cast<unsigned>(count));
        if (got < 0) return -1;
        if (_cipher && got > 0) _cipher->decrypt(buffer, static_cast<std::size_t>(got));
        return got;
    }

    // Exactly count bytes, or false.
    bool readAll(std::uint8_t* buffer, std::size_t count) {
        std::size_t filled = 0;
        while (filled < count) {
            const int got = read(buffer + filled, count - filled);
            if (got <= 0) return false;
            filled += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    unzFile _zip;
    ZipCipher* _cipher = nullptr;
};

const char* inflateEntry(RawReader& reader, std::uint8_t* out, std::size_t capacity, std::size_t& produced) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return "inflate does not start";
    std::uint8_t chunk[READ_CHUNK];
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(capacity);
    const char* problem = nullptr;
    for (;;) {
        if (stream.avail_in == 0) {
            const int got = reader.read(chunk, sizeof chunk);
            if (got < 0) {
                problem = "the entry's data do not read";
                break;
            }
            if (got == 0) {
                problem = "the data end inside the deflate stream";
                break;
            }
            stream.next_in = chunk;
            stream.avail_in = static_cast<uInt>(got);
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) break;
        if (stream.avail_out == 0) {
            problem = "the data inflate to more bytes than declared";
            break;
        }
        if (status != Z_OK && status != Z_BUF_ERROR) {
            problem = "the deflate data are damaged (or the password is wrong)";
            break;
        }
    }
    produced = stream.total_out;
    inflateEnd(&stream);
    return problem;
}

// Reads the current entry into bytes; returns why it failed, or null.
const char* readCurrentEntry(unzFile zip, const unz_file_info64& info, const std::string& password,
                             std::string& bytes) {
    const bool encrypted = (info.flag & FLAG_ENCRYPTED) != 0;
    const int method = static_cast<int>(info.compression_method);
    if (info.flag & FLAG_STRONG_ENCRYPTION) return "strong encryption is not supported";
    if (method != METHOD_STORED && method != Z_DEFLATED) return "the compression method is not supported";
    if (info.uncompressed_size > SaveArchive::ENTRY_BYTES_MAX)
        return "the entry declares more bytes than a save can have";
    if (encrypted && password.empty()) return "the entry is encrypted and no password was given";
    const std::size_t headerSize = encrypted ? ZipCipher::HEADER_SIZE : 0;
    if (info.compressed_size < headerSize) return "the entry is too short for its encryption header";
    if (method == METHOD_STORED && info.compressed_size != info.uncompressed_size + headerSize) {
        return "the stored entry's sizes disagree";
    }

    int openedMethod = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &openedMethod, &level, 1) != UNZ_OK) return "the entry does not open";

    const char* problem = nullptr;
    ZipCipher cipher(password);
    RawReader reader(zip);
    if (encrypted) {
        std::uint8_t header[ZipCipher::HEADER_SIZE];
        // With a data descriptor the writer may not know the CRC in time, so it checks the
        // high byte of the DOS time instead.
        const std::uint8_t check = (info.flag & FLAG_DATA_DESCRIPTOR) ? static_cast<std::uint8_t>(info.dosDate >> 8)
                                                                      : static_cast<std::uint8_t>(info.crc >> 24);
        if (!reader.readAll(header, sizeof header)) {
            problem = "the encryption header does not read";
        } else if (!cipher.decryptHeader(header, check)) {
            problem = "the password is wrong";
        }
        reader.setCipher(&cipher);
    }
    if (problem) {
        unzCloseCurrentFile(zip);
        return problem;
    }

    const std::size_t size = static_cast<std::size_t>(info.uncompressed_size);
    // One spare byte shows a stream that holds more than the entry declares.
    std::string out(size + 1, '\0');
    std::uint8_t* target = reinterpret_cast<std::uint8_t*>(&out[0]);
    if (method == METHOD_STORED) {
        if (!reader.readAll(target, size)) problem = "the stored data end early";
    } else {
        std::size_t produced = 0;
        problem = inflateEntry(reader, target, out.size(), produced);
        if (!problem && produced != size) problem = "the data inflate to fewer bytes than declared";
    }
    if (!problem && crc32(0L, target, static_cast<uInt>(size)) != info.crc) {
        problem = "the CRC does not match (damaged data or a wrong password)";
    }
    // In raw mode minizip checks nothing on closing; every check has been made above.
    unzCloseCurrentFile(zip);
    if (problem) return problem;
    out.resize(size);
    bytes = std::move(out);
    return nullptr;
}

// The whole read; returns why it failed, or null.
const char* readEntryFrom(const void* archive, std::size_t archiveSize, const std::string& fileName,
                          const std::string& password, std::string& bytes) {
    bytes.clear();
    if (!archive || archiveSize == 0) return "the file is empty";
    ZipMemoryFile memory(archive, archiveSize);
    unzFile zip = unzOpen2_64("archive", memory.getFunctions());
    if (!zip) return "not a ZIP archive, or a damaged one";
    unz_file_info64 info{};
    const char* problem = locateEntry(zip, fileName, info);
    if (!problem) problem = readCurrentEntry(zip, info, password, bytes);
    unzClose(zip);
    if (problem) bytes.clear();
    return problem;
}

// Writes the whole file and flushes it to the disk, so that a rename over an old save is safe.
bool writeFileFlushed(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            ok = false;
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace

bool SaveArchive::createZip(const std::vector<Entry>& entries, const std::string& password, std::string& archive) {
    archive.clear();
    ZipMemoryFile memory;
    zipFile zip = zipOpen2_64("archive", APPEND_STATUS_CREATE, nullptr, memory.getFunctions());
    if (!zip) return false;
    bool ok = true;
    for (const Entry& entry : entries) {
        if (!addEntry(zip, entry, password)) ok = false;
    }
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    archive = memory.takeBytes();
    return ok;
}

bool SaveArchive::readEntry(const void* archive, std::size_t archiveSize, const std::string& fileName,
                            const std::string& password, std::string& bytes) {
    const char* problem = readEntryFrom(archive, archiveSize, fileName, password, bytes);
    if (problem) engine::warn("save archive, entry %s: %s", fileName.c_str(), problem);
    return !problem;
}

std::vector<std::string> SaveArchive::listEntries(const void* archive, std::size_t archiveSize) {
    std::vector<std::string> names;
    if (!archive || archiveSize == 0) return names;
    ZipMemoryFile memory(archive, archiveSize);
    unzFile zip = unzOpen2_64("archive", memory.getFunctions());
    if (!zip) return names;
    char name[NAME_BUFFER_BYTES];
    unz_file_info64 info{};
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        if (info.size_filename < sizeof name) names.emplace_back(name, static_cast<std::size_t>(info.size_filename));
    }
    unzClose(zip);
    return names;
}

bool SaveArchive::createZipFromFile(const std::vector<std::string>& files, const std::string& zipPath,
                                    const std::string& password) {
    bool ok = true;
    std::vector<Entry> entries;
    for (const std::string& path : files) {
        Entry entry{entryNameOf(path), std::string()};
        if (!engine::FileUtils::readFile(path, entry.bytes, ENTRY_BYTES_MAX)) {
            engine::warn("save archive: %s cannot be read (or is above %zu bytes)", path.c_str(), ENTRY_BYTES_MAX);
            ok = false;
            continue;
        }
        entries.push_back(std::move(entry));
    }
    std::string archive;
    if (!createZip(entries, password, archive)) ok = false;
    if (archive.empty() || !writeFileFlushed(zipPath, archive)) return false;
    return ok;
}

bool SaveArchive::readFileEntry(const std::string& zipPath, const std::string& fileName, const std::string& password,
                                std::string& bytes) {
    bytes.clear();
    if (zipPath.empty()) return false;
    std::string archive;
    if (!engine::FileUtils::readFile(zipPath, archive, ARCHIVE_BYTES_MAX)) {
        // A missing save is the first start, not a problem worth a warning.
        if (engine::FileUtils::isRegularFile(zipPath)) {
            engine::warn("%s: cannot be read, or is above %zu bytes", zipPath.c_str(), ARCHIVE_BYTES_MAX);
        }
        return false;
    }
    if (const char* problem = readEntryFrom(archive.data(), archive.size(), fileName, password, bytes)) {
        engine::warn("%s, entry %s: %s", zipPath.c_str(), fileName.c_str(), problem);
        return false;
    }
    return true;
}

std::unique_ptr<unsigned char[]> SaveArchive::getFileDataFromZip(const std::string& zipPath,
                                                                 const std::string& fileName,
                                                                 const std::string& password, std::size_t& size) {
    size = 0;
    std::string bytes;
    if (!readFileEntry(zipPath, fileName, password, bytes)) return nullptr;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bytes.empty() ? 1 : bytes.size()]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    size = bytes.size();
    return buffer;
}
