// Decoded pictures and their per-renderer copies.
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/files/FileUtils.h"
#include "engine/render/ImageData.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PngDecoder.h"

namespace engine {
namespace {

// Every live texture, so that a renderer going away can take its copies with it: SDL frees a
// renderer's textures with the renderer, and a texture freed twice would crash. Never destroyed:
// cached textures are released by static destructors that may run after this one's would.
std::vector<Texture2D*>& liveTextures() {
    static auto* textures = new std::vector<Texture2D*>();
    return *textures;
}

}  // namespace

// The renderer copies go first, then the pixels, then the entry in the live list, so
// forgetRenderer cannot meet a dead texture. A texture whose initialisation failed was never
// listed, and erasing it changes nothing.
Texture2D::~Texture2D() {
    destroySdlTextures();
    if (_surface) SDL_FreeSurface(_surface);
    auto& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Texture2D* Texture2D::createWithImageFile(const std::string& fullPath, std::string* problem) {
    std::string bytes;
    if (fullPath.empty() || !FileUtils::readFile(fullPath, bytes, ImageHeader::MAX_FILE_BYTES)) {
        if (problem) {
            *problem = "cannot be read (missing, or larger than " + std::to_string(ImageHeader::MAX_FILE_BYTES >> 20) +
                       " MB)";
        }
        return nullptr;
    }
    return createWithImageData(bytes, problem);
}

// The checks form a chain in which each step stores its complaint in why and the first one that is
// not empty ends it. Decoding starts only when size, header and structure have all passed, and why
// is still empty after a success.
Texture2D* Texture2D::createWithImageData(const std::string& bytes, std::string* problem) {
    std::string why;
    Texture2D* texture = nullptr;
    ImageHeader header;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (bytes.size() > ImageHeader::MAX_FILE_BYTES) {
        why = "is larger than " + std::to_string(ImageHeader::MAX_FILE_BYTES >> 20) + " MB";
    } else if (!header.read(data, bytes.size())) {
        why = "is not a PNG or JPEG picture";
    } else if (!(why = header.sizeProblem()).empty()) {
        // The header's size is checked first: the decoder would allocate whatever the header says.
    } else if (!(why = ImageData::structureProblem(data, bytes.size())).empty()) {
        // So is the file's structure: the PNG decoder reads on past the end of a file cut short.
    } else {
        // The pictures the game ships decode on the fast path; anything else through the decoder
        // of the header's format, never one chosen by guessing: bytes that also look like another
        // format (an SVG text, say) would be read past the size check.
        SDL_Surface* surface = std::string(header.format) == "PNG" ? decodePng(data, bytes.size()) : nullptr;
        const bool decodedWhole = surface != nullptr;  // the image data inflated to the header's size
        if (!surface) {
            // The stream reads straight from bytes without copying them, and the loaders leave it
            // open, so it is closed here whether or not they succeed.
            SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            surface = std::string(header.format) == "PNG" ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
            SDL_RWclose(source);
        }
        if (!surface) {
            // Said precisely when the data is what is wrong (it is only measured now, on failure).
            const std::string detail = ImageData::dataProblem(data, bytes.size());
            why = detail.empty() ? "does not decode" : "does not decode: " + detail;
        } else if (surface->w != header.width || surface->h != header.height) {
            why = "decodes to " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                  " pixels, not the " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                  " its header gives";
            // Until createWithSurface takes it over, the surface belongs to this function, so each
            // branch that rejects a decoded picture has to free it.
            SDL_FreeSurface(surface);
        } else if (ImageData::isThoroughLoading() &&
                   !(why = decodedWhole ? ImageData::decodedDataProblem(data, bytes.size())
                                        : ImageData::dataProblem(data, bytes.size()))
                        .empty()) {
            SDL_FreeSurface(surface);
        } else {
            texture = createWithSurface(surface);
            if (!texture) why = "does not decode";
        }
    }
    if (problem) *problem = why;
    return texture;
}

// No Texture2D is made here, so neither the shared live list nor the autorelease mechanism is
// touched. The caller owns the surface returned and must free it or hand it to createWithSurface.
SDL_Surface* Texture2D::decodeOnFastPath(const std::string& bytes) {
    ImageHeader header;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!header.read(data, bytes.size()) || !header.sizeProblem().empty()) return nullptr;
    if (std::string(header.format) != "PNG") return nullptr;
    SDL_Surface* surface = decodePng(data, bytes.size());
    // A surface that disagrees with the header is dropped, so a caller can rely on the size the
    // header gave.
    if (surface && (surface->w != header.width || surface->h != header.height)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

Texture2D* Texture2D::createUndecoded(const std::string& fullPath, int width, int height) {
    if (fullPath.empty() || width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture2D();
    texture->_undecodedFile = fullPath;
    texture->_width = width;
    texture->_height = height;
    // It is listed although it has no pixels yet, because it can be decoded and uploaded later and
    // forgetRenderer must then find it.
    liveTextures().push_back(texture);
    texture->autorelease();
    return texture;
}

// Decoding happens here at the first call, which is why the members it changes are mutable. The
// file name doubles as the sign that decoding is still due.
SDL_Surface* Texture2D::getSurface() const {
    if (!_undecodedFile.empty()) {
        std::string bytes;
        if (FileUtils::readFile(_undecodedFile, bytes, ImageHeader::MAX_FILE_BYTES)) {
            _surface = decodeOnFastPath(bytes);
        }
        // Cleared after a failure too, so the file is tried only once and later calls return null
        // without reading it again.
        _undecodedFile.clear();
    }
    return _surface;
}

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    auto* texture = new Texture2D();
    // On failure the surface needs no freeing here: initWithSurface has either freed it or stored
    // it in the texture, whose destructor frees it.
    if (!texture->initWithSurface(surface)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithRgba(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // Rows are copied one at a time because the surface's pitch may be larger than the packed
    // source row: at width 3 a source row is 12 bytes, while the surface may pad its own.
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba + static_cast<std::size_t>(y) * width * 4, static_cast<std::size_t>(width) * 4,
                    static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch);
    }
    return createWithSurface(surface);
}

// The surface must not be null, and it is taken over in every case: an RGBA32 one is kept as it
// is, another is converted and then freed, even when the conversion fails.
bool Texture2D::initWithSurface(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        _surface = surface;
    } else {
        _surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
    }
    if (!_surface || _surface->w <= 0 || _surface->h <= 0) return false;
    // Reached only by a texture with usable pixels, so failed ones never enter the live list.
    liveTextures().push_back(this);
    return true;
}

// Asking for the size does not trigger decoding: until there is a surface, the size given to
// createUndecoded answers. It goes on answering if decoding fails.
int Texture2D::getPixelsWide() const { return _surface ? _surface->w : _width; }
int Texture2D::getPixelsHigh() const { return _surface ? _surface->h : _height; }
Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

void Texture2D::setAliasTexParameters() {
    // The flag serves copies made later in getSdlTexture; the loop changes those that exist
    // already.
    _smooth = false;
    for (Upload& upload : _uploads) SDL_SetTextureScaleMode(upload.texture, SDL_ScaleModeNearest);
}

void Texture2D::setAntiAliasTexParameters() {
    _smooth = true;
    for (Upload& upload : _uploads) SDL_SetTextureScaleMode(upload.texture, SDL_ScaleModeLinear);
}

SDL_Texture* Texture2D::getSdlTexture(SDL_Renderer* renderer) {
    // The call to getSurface decodes a picture that is still undecoded, so _surface can be used
    // directly from here on.
    if (!renderer || !getSurface()) return nullptr;
    for (Upload& upload : _uploads) {
        if (upload.renderer != renderer) continue;
        // Each copy remembers the version it was filled from. After markPixelsChanged raises
        // _version from 0 to 1, a copy still at 0 is refilled the next time its own renderer asks,
        // and copies of other renderers wait for their turn.
        if (upload.version != _version) {
            SDL_UpdateTexture(upload.texture, nullptr, _surface->pixels, _surface->pitch);
            upload.version = _version;
        }
        return upload.texture;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, _surface->w, _surface->h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, _surface->pixels, _surface->pitch);
    // The pixels carry straight alpha, and this blend mode multiplies the colour by alpha while
    // drawing.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, _smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Storing the current version marks the copy as up to date, so the next request returns it
    // without another upload.
    _uploads.push_back({renderer, texture, _version});
    return texture;
}

void Texture2D::destroySdlTextures() {
    for (Upload& upload : _uploads) SDL_DestroyTexture(upload.texture);
    _uploads.clear();
}

// Call this before SDL_DestroyRenderer, while the copies still exist. The pixels in memory stay,
// so a texture can be uploaded again for another renderer.
void Texture2D::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture2D* texture : liveTextures()) {
        auto& uploads = texture->_uploads;
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (it->renderer == renderer) {
                SDL_DestroyTexture(it->texture);
                // Erasing invalidates the iterator, so the loop goes on from the one that erase
                // returns.
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace engine
