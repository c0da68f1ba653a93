// Whether a picture's data agrees with its header: a PNG's chunks and image data, a JPEG's
// segments. The header alone (ImageHeader) says how large a picture claims to be; this says
// whether the rest of the file holds what the header promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class ImageData {
public:
    // What would send the decoder reading past the end of the file; "" when nothing does. A PNG's
    // chunks must each lie inside the file, from IHDR to IEND, with image data between (the PNG
    // decoder reads on past the end of a file cut short, for ever); a JPEG's segments must lead
    // to its end-of-image marker. Cheap: nothing is inflated and no checksum is taken, so the
    // game runs it on every picture before decoding.
    static std::string structureProblem(const std::uint8_t* data, std::size_t size);

    // Everything structureProblem checks, and for a PNG also each chunk's CRC, the header's
    // fields, and the image data inflated and measured against the header's size (too little,
    // too much, a stream cut short). For the content checker, and for saying why a picture
    // did not decode.
    static std::string dataProblem(const std::uint8_t* data, std::size_t size);

    // With thorough loading on (the content checker), every picture that decodes is also held to
    // dataProblem and refused with its problem; off (the game, by default), a picture that
    // decodes is drawn, since the thorough check inflates each picture once more.
    static void setThoroughLoading(bool on) { _thoroughLoading = on; }
    static bool isThoroughLoading() { return _thoroughLoading; }

private:
    static bool _thoroughLoading;
};

}  // namespace engine
