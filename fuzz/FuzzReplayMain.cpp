// Runs a fuzz target's entry once on each given file, and on every file below each given folder:
// the seeds of a fuzzer become an ordinary test under whatever sanitizers the build has.
//
//   NAME_replay [-malloc_limit_mb=N] PATH...
//
// Like libFuzzer, an allocation above N MiB made by the entry fails the run (only where AddressSanitizer provides
// the allocation hooks); 0 turns the limit off.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#if defined(__SANITIZE_ADDRESS__)
#define LQ_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LQ_HAS_ASAN 1
#endif
#endif

#ifdef LQ_HAS_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));
#endif

namespace {

std::size_t _mallocLimit = 0;         // bytes; 0: none
const char* _currentInput = nullptr;  // while the entry runs on it: the allocations watched

#ifdef LQ_HAS_ASAN
void onMalloc(const volatile void* /*pointer*/, std::size_t size) {
    if (_currentInput && _mallocLimit != 0 && size > _mallocLimit) {
        std::fprintf(stderr, "replay: %s: an allocation of %zu bytes is above -malloc_limit_mb\n", _currentInput, size);
        std::abort();
    }
}
void onFree(const volatile void* /*pointer*/) {}
#endif

void collect(const std::filesystem::path& path, std::vector<std::string>& files) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& item : std::filesystem::recursive_directory_iterator(path, error)) {
            if (item.is_regular_file(error)) files.push_back(item.path().string());
        }
    } else if (std::filesystem::is_regular_file(path, error)) {
        files.push_back(path.string());
    } else {
        std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", path.string().c_str());
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string limitFlag = "-malloc_limit_mb=";
        if (arg.compare(0, limitFlag.size(), limitFlag) == 0) {
            _mallocLimit = std::strtoull(arg.c_str() + limitFlag.size(), nullptr, 10) * 1024u * 1024u;
        } else {
            collect(arg, files);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [-malloc_limit_mb=N] FILE_OR_FOLDER...  (no input found)\n", argv[0]);
        return 2;
    }
    std::sort(files.begin(), files.end());
#ifdef LQ_HAS_ASAN
    __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree);
#endif
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        _currentInput = file.c_str();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        _currentInput = nullptr;
    }
    std::printf("replay: %zu inputs ran\n", files.size());
    return 0;
}
