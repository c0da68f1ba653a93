// The traditional PKWARE password encryption of ZIP entries (the "ZipCrypto" of other tools).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A stream cipher keyed by a password: three 32-bit keys stirred by every plain byte. Encryption
// and decryption are one object each, run over the entry's bytes in order, header first.
class ZipCipher {
public:
    static constexpr std::size_t HEADER_SIZE = 12;  // bytes in front of every encrypted entry

    explicit ZipCipher(const std::string& password);

    void encrypt(std::uint8_t* bytes, std::size_t count);
    void decrypt(std::uint8_t* bytes, std::size_t count);

    // Fills header with 11 random bytes and the check byte, encrypted. False when the system
    // gives no random bytes (a predictable header would weaken every save).
    bool encryptHeader(std::uint8_t checkByte, std::uint8_t (&header)[HEADER_SIZE]);
    // Decrypts a header in place; true when its last byte is the expected check byte. One wrong
    // password in 256 passes this test, so the caller must still check the entry's CRC.
    bool decryptHeader(std::uint8_t (&header)[HEADER_SIZE], std::uint8_t checkByte);

private:
    std::uint32_t _key0 = 0x12345678u;
    std::uint32_t _key1 = 0x23456789u;
    std::uint32_t _key2 = 0x34567890u;
};
