// A decoded picture (or one known to decode, decoded when its pixels are first wanted). It keeps
// its pixels in memory (RGBA, straight alpha) and makes the drawing back end's copy lazily, once
// per renderer, so pictures load before any renderer exists.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D : public Ref {
public:
    Texture2D() = default;  // prefer the create functions
    ~Texture2D() override;

    // Decodes a PNG or JPEG file at a full path; null when it is missing, does not decode, or its
    // header claims a size above ImageHeader's caps (then it is not decoded at all). `problem`
    // gets why, "" on success.
    static Texture2D* createWithImageFile(const std::string& fullPath, std::string* problem = nullptr);
    // The same for a picture file's bytes already in memory.
    static Texture2D* createWithImageData(const std::string& bytes, std::string* problem = nullptr);
    // The pixels of a picture file's bytes, for any thread: an RGBA32 surface of a picture within
    // ImageHeader's caps that the game's own PNG path decodes, else null (createWithImageFile then
    // decides, and says why).
    static SDL_Surface* decodeOnFastPath(const std::string& bytes);
    // Takes over the surface (any format; converted to RGBA). Null for a null surface.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    // width × height pixels of RGBA bytes, rows from the top.
    static Texture2D* createWithRgba(const std::uint8_t* rgba, int width, int height);
    // A picture file of this size that is known to decode (ImageData::isProvedSound), decoded
    // only when its pixels are first asked for: for a program that needs the sizes of many
    // pictures and the pixels of few (the content checker builds every layout and draws none).
    static Texture2D* createUndecoded(const std::string& fullPath, int width, int height);

    int getPixelsWide() const;
    int getPixelsHigh() const;
    Size getContentSize() const;  // one point per pixel
    // RGBA32, owned by the texture; an undecoded picture is decoded now (null if that fails).
    SDL_Surface* getSurface() const;

    // Nearest-pixel sampling (pixel art, the white texture) or smooth sampling (the default).
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool isSmooth() const { return _smooth; }

    // Tell the texture that its surface's pixels changed; every renderer uploads them again.
    void markPixelsChanged() { ++_version; }

    // --- for the drawing back end
    SDL_Texture* getSdlTexture(SDL_Renderer* renderer);
    // A renderer about to be destroyed drops every texture made for it.
    static void forgetRenderer(SDL_Renderer* renderer);

private:
    bool initWithSurface(SDL_Surface* surface);
    void destroySdlTextures();

    struct Upload {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        unsigned version;
    };

    mutable SDL_Surface* _surface = nullptr;
    mutable std::string _undecodedFile;  // the file of an undecoded picture, "" once decoded
    int _width = 0;                      // an undecoded picture's size
    int _height = 0;
    std::vector<Upload> _uploads;  // one per renderer that has drawn the texture
    unsigned _version = 0;
    bool _smooth = true;
};

}  // namespace engine
