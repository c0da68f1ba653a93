// Whether a picture's data agrees with its header: a PNG's chunks and image data, a JPEG's
// segments. The header alone (ImageHeader) says how large a picture claims to be; this says
// whether the rest of the file holds what the header promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    // dataProblem of a PNG that the game's decoder (decodePng) has decoded: its image data then
    // inflates to exactly its header's size, so it is not inflated again; the rest is checked.
    static std::string decodedDataProblem(const std::uint8_t* data, std::size_t size);

    // Whether loading the picture is sure to make a texture of its header's size, thorough
    // loading on or off, found without making its pixels: its header within the size caps, a PNG
    // the game's decoder decodes (pngDecodes) and nothing for decodedDataProblem. False also when
    // only decoding can tell (a JPEG, a PNG the game's decoder leaves to the general one); loading
    // then says what, if anything, is wrong. Touches nothing shared, so pictures may be proved on
    // several threads; `scratch` is kept from call to call.
    static bool isProvedSound(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& scratch);

    // With thorough loading on (the content checker), every picture that decodes is also held to
    // dataProblem (decodedDataProblem after the game's decoder) and refused with its problem; off
    // (the game, by default), a picture that decodes is drawn, since the check takes every
    // chunk's CRC once more, and inflates again what the general decoder decoded.
    static void setThoroughLoading(bool on) { _thoroughLoading = on; }
    static bool isThoroughLoading() { return _thoroughLoading; }

private:
    static bool _thoroughLoading;
};

}  // namespace engine
