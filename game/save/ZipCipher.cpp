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

// The three keys and their steps. They are stepped in a local copy, with the table looked up
// once: the bytes may alias anything, so members would be stored and loaded for every byte.
struct Keys {
    std::uint32_t k0, k1, k2;
    const z_crc_t* table;

    std::uint8_t keyByte() const {
        const std::uint32_t temp = (k2 | 2u) & 0xffffu;
        return static_cast<std::uint8_t>((temp * (temp ^ 1u)) >> 8);
    }
    void update(std::uint8_t plain) {
        k0 = table[(k0 ^ plain) & 0xffu] ^ (k0 >> 8);
        k1 = (k1 + (k0 & 0xffu)) * 134775813u + 1u;
        k2 = table[(k2 ^ (k1 >> 24)) & 0xffu] ^ (k2 >> 8);
    }
};

}  // namespace

ZipCipher::ZipCipher(const std::string& password) {
    Keys keys{_key0, _key1, _key2, crcTable()};
    for (const char c : password) keys.update(static_cast<std::uint8_t>(c));
    _key0 = keys.k0, _key1 = keys.k1, _key2 = keys.k2;
}

void ZipCipher::encrypt(std::uint8_t* bytes, std::size_t count) {
    Keys keys{_key0, _key1, _key2, crcTable()};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t plain = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(plain ^ keys.keyByte());
        keys.update(plain);
    }
    _key0 = keys.k0, _key1 = keys.k1, _key2 = keys.k2;
}

void ZipCipher::decrypt(std::uint8_t* bytes, std::size_t count) {
    Keys keys{_key0, _key1, _key2, crcTable()};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t plain = static_cast<std::uint8_t>(bytes[i] ^ keys.keyByte());
        bytes[i] = plain;
        keys.update(plain);
    }
    _key0 = keys.k0, _key1 = keys.k1, _key2 = keys.k2;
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
