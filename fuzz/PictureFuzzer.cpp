// Decodes fuzzed bytes as a picture file the way the game loads every picture: the header read
// and its size checked against the caps before anything is decoded, then the decoder, then the
// decoded size compared with the header's. Pictures come with content updates.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    engine::Texture2D* texture = engine::Texture2D::createWithImageData(bytes, &problem);
    if (texture) {
        // A picture that loads has the size its header gives, within the caps, and a reason for
        // nothing else.
        engine::ImageHeader header;
        if (!problem.empty() || !header.read(data, size) || !header.sizeProblem().empty() ||
            texture->getPixelsWide() != header.width || texture->getPixelsHigh() != header.height) {
            __builtin_trap();
        }
    } else if (problem.empty()) {
        __builtin_trap();  // refused without saying why
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
