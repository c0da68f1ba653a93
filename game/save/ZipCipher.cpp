// The traditional PKWARE password encryption, after the ZIP application note, section 6.1.
#include "game/save/ZipCipher.h"

#include <cerrno>
#include <cstdio>

#include <sys/random.h>
#include <zlib.h>

namespace {

// zlib's CRC-32 table. Its entries are z_crc_t (32 bits here): reading them through a wider type
// is the fault that makes Debian's minizip write archives no other tool opens.
const z_crc_t* crcTable() {
    static const z_crc_t* table = get_crc_table();
    return table;
}

std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte) { return crcTable()[(crc ^ byte) & 0xffu] ^ (crc >> 8); }

bool fillRandom(std::uint8_t* bytes, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::getrandom(bytes + filled, count - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            break;
        }
    }
    if (filled == count) return true;
    // Kernels without getrandom(2): the device gives the same quality.
    std::FILE* device = std::fopen("/dev/urandom", "rb");
    if (!device) return false;
    const bool ok = std::fread(bytes, 1, count, device) == count;
    std::fclose(device);
    return ok;
}

}  // namespace

ZipCipher::ZipCipher(const std::string& password) {
    for (const char c : password) updateKeys(static_cast<std::uint8_t>(c));
}

std::uint8_t ZipCipher::keyByte() const {
    const std::uint32_t temp = (_key2 | 2u) & 0xffffu;
    return static_cast<std::uint8_t>((temp * (temp ^ 1u)) >> 8);
}

void ZipCipher::updateKeys(std::uint8_t plain) {
    _key0 = crcStep(_key0, plain);
    _key1 = (_key1 + (_key0 & 0xffu)) * 134775813u + 1u;
    _key2 = crcStep(_key2, static_cast<std::uint8_t>(_key1 >> 24));
}

void ZipCipher::encrypt(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t plain = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(plain ^ keyByte());
        updateKeys(plain);
    }
}

void ZipCipher::decrypt(std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t plain = static_cast<std::uint8_t>(bytes[i] ^ keyByte());
        bytes[i] = plain;
        updateKeys(plain);
    }
}

bool ZipCipher::encryptHeader(std::uint8_t checkByte, std::uint8_t (&header)[HEADER_SIZE]) {
    if (!fillRandom(header, HEADER_SIZE - 1)) return false;
    header[HEADER_SIZE - 1] = checkByte;
    encrypt(header, HEADER_SIZE);
    return true;
}

bool ZipCipher::decryptHeader(std::uint8_t (&header)[HEADER_SIZE], std::uint8_t checkByte) {
    decrypt(header, HEADER_SIZE);
    return header[HEADER_SIZE - 1] == checkByte;
}
