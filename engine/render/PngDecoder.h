// The game's own decoder for the PNG pictures it ships: 8 bits a channel, not interlaced, grey,
// RGB, palette, grey with alpha or RGBA. It inflates the whole picture at once and turns it into
// RGBA in one pass, several times faster than the general decoder. Any other PNG (16 bits, fewer
// than 8, interlaced, a transparent colour outside a palette) and anything it finds wrong (a chunk
// whose check fails, data that does not inflate to the picture's size) it leaves to the general
// decoder, which decides as it always has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// A new RGBA32 surface (the caller frees it with SDL_FreeSurface), or null when the picture is
// left to the general decoder. Its size must have been checked against the picture limits
// (ImageHeader) first; the decoder refuses larger ones all the same.
SDL_Surface* decodePng(const std::uint8_t* data, std::size_t size);

// Whether decodePng decodes the picture, found without making its pixels: the same chunks and
// checks and the one inflate, into `scratch` (kept from call to call, so that a run of pictures
// allocates once), and each row's filter; a palette picture's rows are unfiltered to find an
// index past its palette. Touches nothing shared: pictures may be tried on several threads.
bool pngDecodes(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& scratch);

}  // namespace engine
