// Helpers for the archive tests: reading and patching ZIP header fields, and measuring the
// largest single allocation a call makes (through AddressSanitizer's allocation hooks).
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace ziptest {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::uint32_t get16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1]))
                                                      << 8;
}
inline std::uint32_t get32(const std::string& bytes, std::size_t at) {
    return get16(bytes, at) | get16(bytes, at + 2) << 16;
}
inline void put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xff);
}
inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xffff);
    put16(bytes, at + 2, value >> 16);
}

// Offsets of the first local header and the first central header ("PK\3\4", "PK\1\2").
inline std::size_t localHeader(const std::string& bytes) { return bytes.find(std::string("PK\3\4", 4)); }
inline std::size_t centralHeader(const std::string& bytes) { return bytes.rfind(std::string("PK\1\2", 4)); }

// Field offsets, from the start of each header.
constexpr std::size_t LOCAL_FLAG = 6, LOCAL_METHOD = 8, LOCAL_TIME = 10, LOCAL_DATE = 12, LOCAL_CRC = 14,
                      LOCAL_COMPRESSED = 18, LOCAL_SIZE = 22, LOCAL_NAME_LENGTH = 26, LOCAL_EXTRA_LENGTH = 28;
constexpr std::size_t CENTRAL_FLAG = 8, CENTRAL_METHOD = 10, CENTRAL_TIME = 12, CENTRAL_DATE = 14, CENTRAL_CRC = 16,
                      CENTRAL_SIZE = 24;

// Where the first entry's stored bytes (its encryption header first) begin.
inline std::size_t entryData(const std::string& bytes) {
    const std::size_t lh = localHeader(bytes);
    return lh + 30 + get16(bytes, lh + LOCAL_NAME_LENGTH) + get16(bytes, lh + LOCAL_EXTRA_LENGTH);
}

// Sets the first entry's declared uncompressed size in both headers.
inline void patchDeclaredSize(std::string& bytes, std::uint32_t size) {
    put32(bytes, localHeader(bytes) + LOCAL_SIZE, size);
    put32(bytes, centralHeader(bytes) + CENTRAL_SIZE, size);
}
inline void patchMethod(std::string& bytes, std::uint32_t method) {
    put16(bytes, localHeader(bytes) + LOCAL_METHOD, method);
    put16(bytes, centralHeader(bytes) + CENTRAL_METHOD, method);
}
inline void patchCrc(std::string& bytes, std::uint32_t crc) {
    put32(bytes, localHeader(bytes) + LOCAL_CRC, crc);
    put32(bytes, centralHeader(bytes) + CENTRAL_CRC, crc);
}

#if defined(__SANITIZE_ADDRESS__)
#define LQ_TEST_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LQ_TEST_HAS_ASAN 1
#endif
#endif

#ifdef LQ_TEST_HAS_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

// While one lives, records the largest single allocation. Without AddressSanitizer there is no
// hook and isMeasured() is false: the callers then skip their allocation checks.
class LargestAllocation {
public:
    LargestAllocation() {
        install();
        _largest = 0;
        _watching = true;
    }
    ~LargestAllocation() { _watching = false; }
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const { return _largest; }
    static bool isMeasured() {
#ifdef LQ_TEST_HAS_ASAN
        return true;
#else
        return false;
#endif
    }

private:
    static void onMalloc(const volatile void* /*pointer*/, std::size_t size) {
        if (_watching && size > _largest) _largest = size;
    }
    static void onFree(const volatile void* /*pointer*/) {}
    static void install() {
#ifdef LQ_TEST_HAS_ASAN
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        (void)installed;
#endif
    }

    static inline bool _watching = false;
    static inline std::size_t _largest = 0;
};

}  // namespace ziptest
