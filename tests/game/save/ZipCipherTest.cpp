// The traditional ZIP encryption: agreement with another tool's output, and the random header.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "game/save/ZipCipher.h"
#include "tests/game/save/ZipTestSupport.h"

namespace {
const std::string MADE_HERE = std::string(LQ_TESTDATA_DIR) + "/zip/made-here/";
}

TEST(ZipCipher, DecryptsTheHeaderThatAnotherToolWrote) {
    // 7-Zip wrote this entry without a data descriptor: its header ends with the CRC's high byte.
    const std::string archive = ziptest::readBytes(MADE_HERE + "7z-deflate-zipcrypto.sav");
    ASSERT_GT(archive.size(), 100u);
    const std::uint32_t crc = ziptest::get32(archive, ziptest::localHeader(archive) + ziptest::LOCAL_CRC);
    const auto check = static_cast<std::uint8_t>(crc >> 24);

    std::uint8_t header[ZipCipher::HEADER_SIZE];
    std::memcpy(header, archive.data() + ziptest::entryData(archive), sizeof header);
    std::uint8_t copy[ZipCipher::HEADER_SIZE];
    std::memcpy(copy, header, sizeof header);

    EXPECT_TRUE(ZipCipher("test-password").decryptHeader(header, check));
    EXPECT_FALSE(ZipCipher("test-passwore").decryptHeader(copy, check));
}

TEST(ZipCipher, EncryptThenDecryptRestoresTheBytesOnlyUnderTheSamePassword) {
    const std::string plain = std::string("<plist>\r\n\0\xff", 12) + "セーブ";
    std::string data = plain;
    ZipCipher("Rq4nVb8LxJ2hTs6PdYc3").encrypt(reinterpret_cast<std::uint8_t*>(&data[0]), data.size());
    EXPECT_NE(data, plain);

    std::string wrong = data;
    ZipCipher("Rq4nVb8LxJ2hTs6PdYc4").decrypt(reinterpret_cast<std::uint8_t*>(&wrong[0]), wrong.size());
    EXPECT_NE(wrong, plain);
    ZipCipher("Rq4nVb8LxJ2hTs6PdYc3").decrypt(reinterpret_cast<std::uint8_t*>(&data[0]), data.size());
    EXPECT_EQ(data, plain);
}

TEST(ZipCipher, HeadersAreRandomAndEndWithTheCheckByte) {
    std::uint8_t first[ZipCipher::HEADER_SIZE];
    std::uint8_t second[ZipCipher::HEADER_SIZE];
    ASSERT_TRUE(ZipCipher("key").encryptHeader(0xA5, first));
    ASSERT_TRUE(ZipCipher("key").encryptHeader(0xA5, second));
    // Same password, same check byte: only the random bytes can make these differ.
    EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
    EXPECT_TRUE(ZipCipher("key").decryptHeader(first, 0xA5));
    EXPECT_TRUE(ZipCipher("key").decryptHeader(second, 0xA5));
}
