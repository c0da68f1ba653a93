// The SDL2 drawing back end.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace engine {
namespace {

bool endsWithNoCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[text.size() - tail.size() + i]);
        if (std::tolower(a) != static_cast<unsigned char>(tail[i])) return false;
    }
    return true;
}

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

int roundToInt(float v) { return static_cast<int>(std::lround(v)); }

bool isOpaqueBlack(const Color4B& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 255; }

// (a × b) / 255 rounded down, exact for a and b of 0–255, in a form the compiler turns into
// vector code.
inline unsigned mulDiv255(unsigned a, unsigned b) {
    const unsigned p = a * b;
    return (p + 1 + (p >> 8)) >> 8;
}

// Source over, straight alpha, on ARGB8888 rows (B, G, R, A bytes in memory), computed as the
// software renderer's blended fill computes it: each channel d becomes d × (255 − a) / 255 plus
// c × a / 255, and alpha becomes A × (255 − a) / 255 + a, every product rounded down. The same
// pixels as SDL's fill, several times faster: it runs over bytes, which the compiler vectorises.
void blendFillRows(std::uint8_t* first, int pitch, int width, int height, const Color4B& color) {
    const unsigned a = color.a;
    const unsigned inverse = 255 - a;
    const std::uint8_t add[4] = {static_cast<std::uint8_t>(mulDiv255(color.b, a)),
                                 static_cast<std::uint8_t>(mulDiv255(color.g, a)),
                                 static_cast<std::uint8_t>(mulDiv255(color.r, a)), static_cast<std::uint8_t>(a)};
    std::uint8_t pattern[64];
    for (int i = 0; i < 64; ++i) pattern[i] = add[i % 4];
    const std::size_t bytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = first + static_cast<std::size_t>(y) * pitch;
        std::size_t i = 0;
        for (; i + 64 <= bytes; i += 64) {
            for (int k = 0; k < 64; ++k) {
                row[i + k] = static_cast<std::uint8_t>(mulDiv255(row[i + k], inverse) + pattern[k]);
            }
        }
        for (; i < bytes; ++i) row[i] = static_cast<std::uint8_t>(mulDiv255(row[i], inverse) + pattern[i % 4]);
    }
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, std::string* error) {
    if (!window) {
        if (error) *error = "no window";
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
    renderer->_window = window;
    renderer->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer->_renderer) renderer->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer->_renderer) {
        if (error) *error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer->_renderer, SDL_BLENDMODE_BLEND);
    return renderer;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "the frame has no size";
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> renderer(new SdlRenderer());
    // The memory frame is in the frame pictures' own format: the software renderer draws into it
    // directly while the frame is its size, and blends into it without converting.
    renderer->_memory = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (renderer->_memory) renderer->_renderer = SDL_CreateSoftwareRenderer(renderer->_memory);
    if (!renderer->_renderer) {
        if (error) *error = std::string("no software renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer->_renderer, SDL_BLENDMODE_BLEND);
    if (!renderer->createFrameTarget(width, height)) {
        if (error) *error = std::string("no frame picture: ") + SDL_GetError();
        return nullptr;
    }
    return renderer;
}

SdlRenderer::~SdlRenderer() {
    if (Director::getInstance().getRenderer() == this) Director::getInstance().setRenderer(nullptr);
    std::vector<Capture> captures;
    captures.swap(_captures);
    for (Capture& capture : captures) {
        if (capture.done) capture.done(false, capture.fullPath);
    }
    if (_renderer) {
        Texture2D::forgetRenderer(_renderer);
        for (SDL_Texture* group : _groups) SDL_DestroyTexture(group);
        if (_frame) SDL_DestroyTexture(_frame);
        SDL_DestroyRenderer(_renderer);
    }
    if (_memory) SDL_FreeSurface(_memory);
}

bool SdlRenderer::createFrameTarget(int width, int height) {
    for (SDL_Texture* group : _groups) SDL_DestroyTexture(group);
    _groups.clear();
    if (_frame) SDL_DestroyTexture(_frame);
    _frame = nullptr;
    _framed = false;
    // Headless, a frame of the memory's size is drawn straight into the memory: no copy of it, and
    // fills can be blended in place (see blendFillInPlace).
    _direct = _memory && _memory->w == width && _memory->h == height;
    if (!_direct) {
        _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (_frame) SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
    }
    const bool ok = _direct || _frame;
    _frameWidth = ok ? width : 0;
    _frameHeight = ok ? height : 0;
    return ok;
}

AffineTransform SdlRenderer::designToPixels() const {
    // Design points are y up; frame pixels are y down from the top-left corner.
    const View* view = Director::getInstance().getView();
    const float scale = view ? view->getScale() : 1.0f;
    const Vec2 origin = view ? view->getViewportRect().origin : Vec2();
    AffineTransform t;
    t.a = scale;
    t.d = -scale;
    t.tx = origin.x;
    t.ty = static_cast<float>(_frameHeight) - origin.y;
    return t;
}

void SdlRenderer::setTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(_renderer, target);
    if (!target && !_direct) {  // the window
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // Nothing is drawn outside the design area's viewport: that is what keeps the bars black.
    SDL_Rect clip{0, 0, _frameWidth, _frameHeight};
    if (const View* view = Director::getInstance().getView()) {
        const Rect& vp = view->getViewportRect();
        const int x0 = std::max(0, roundToInt(vp.getMinX()));
        const int x1 = std::min(_frameWidth, roundToInt(vp.getMaxX()));
        const int y0 = std::max(0, roundToInt(static_cast<float>(_frameHeight) - vp.getMaxY()));
        const int y1 = std::min(_frameHeight, roundToInt(static_cast<float>(_frameHeight) - vp.getMinY()));
        clip = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    SDL_RenderSetClipRect(_renderer, &clip);
    applyClip();
}

// Called by setTarget right after it set the target's own clip.
void SdlRenderer::applyClip() {
    if (_clips.empty() || !_renderer) return;
    SDL_Rect base;
    SDL_RenderGetClipRect(_renderer, &base);
    const Clip& c = _clips.back();
    const int x0 = std::max(c.x0, base.x), y0 = std::max(c.y0, base.y);
    const int x1 = std::min(c.x1, base.x + base.w), y1 = std::min(c.y1, base.y + base.h);
    // An empty clip rectangle would switch clipping off: keep a one-pixel one outside the frame.
    SDL_Rect clip = (x1 > x0 && y1 > y0) ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &clip);
}

void SdlRenderer::pushClip(const AffineTransform& transform, const Rect& rect) {
    const Rect px = designToPixels().concat(transform).applyToRect(rect);
    Clip clip{static_cast<int>(std::floor(px.getMinX())), static_cast<int>(std::floor(px.getMinY())),
              static_cast<int>(std::ceil(px.getMaxX())), static_cast<int>(std::ceil(px.getMaxY()))};
    if (!_clips.empty()) {
        const Clip& outer = _clips.back();
        clip = Clip{std::max(clip.x0, outer.x0), std::max(clip.y0, outer.y0), std::min(clip.x1, outer.x1),
                    std::min(clip.y1, outer.y1)};
    }
    _clips.push_back(clip);
    if (_inFrame) setTarget(_groupDepth == 0 ? _frame : _groups[_groupDepth - 1]);
}

void SdlRenderer::popClip() {
    if (_clips.empty()) return;
    _clips.pop_back();
    // The target's own clip (the viewport), then the clip now on top.
    if (_inFrame) setTarget(_groupDepth == 0 ? _frame : _groups[_groupDepth - 1]);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    int width = _frameWidth;
    int height = _frameHeight;
    if (const View* view = Director::getInstance().getView()) {
        width = roundToInt(view->getFrameSize().width);
        height = roundToInt(view->getFrameSize().height);
    } else if (_window) {
        SDL_GetRendererOutputSize(_renderer, &width, &height);
    }
    if (width > 0 && height > 0 && (width != _frameWidth || height != _frameHeight || !hasFrame())) {
        if (!createFrameTarget(width, height))
            warn("no frame picture of %d x %d pixels: %s", width, height, SDL_GetError());
    }
    _groupDepth = 0;
    _clips.clear();
    _inFrame = hasFrame();
    if (!_inFrame) return;
    setTarget(_frame);
    SDL_Rect clip;
    SDL_RenderGetClipRect(_renderer, &clip);
    const bool barsShow = clip.x > 0 || clip.y > 0 || clip.x + clip.w < _frameWidth || clip.y + clip.h < _frameHeight;
    if (barsShow || !isOpaqueBlack(clearColor)) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);  // the whole frame, bars included; the clip does not apply
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderFillRect(_renderer, &clip);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
    if (!_inFrame) return;
    _inFrame = false;
    _groupDepth = 0;
    _framed = true;
    if (_window) {
        setTarget(nullptr);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);  // window pixels per frame pixel: the zoom
        SDL_RenderPresent(_renderer);
    }
    // A callback may ask for another capture: that one belongs to the next frame.
    std::vector<Capture> captures;
    captures.swap(_captures);
    for (Capture& capture : captures) {
        const bool ok = saveFrame(capture.fullPath);
        if (capture.done) capture.done(ok, capture.fullPath);
    }
}

void SdlRenderer::fillRect(const AffineTransform& transform, const Rect& rect, const Color4B& color) {
    // Blended, a clear colour changes no pixel; drawn, a full-frame one costs as much as an opaque
    // one (a fade's cover at its start, every frame a cover is fully gone).
    if (color.a == 0) return;
    const Vertex vertices[4] = {
        {Vec2(rect.getMinX(), rect.getMinY()), Vec2(), color},
        {Vec2(rect.getMaxX(), rect.getMinY()), Vec2(), color},
        {Vec2(rect.getMinX(), rect.getMaxY()), Vec2(), color},
        {Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(), color},
    };
    drawTriangles(transform, nullptr, vertices, 4, QUAD_INDICES, 6);
}

void SdlRenderer::drawTriangles(const AffineTransform& transform, Texture2D* texture, const Vertex* vertices,
                                std::size_t vertexCount, const int* indices, std::size_t indexCount) {
    if (!_inFrame || isPassingOver() || !vertices || vertexCount == 0 || !indices || indexCount < 3) return;
    const AffineTransform toPixels = designToPixels().concat(transform);
    // The blank picture times a colour is that colour; an upright rectangle of one colour is a fill,
    // which the software back end does far faster than it rasterises two triangles.
    if (texture == TextureCache::getInstance().getWhiteTexture()) texture = nullptr;
    if (!texture && fillUprightQuad(toPixels, vertices, vertexCount, indices, indexCount)) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = texture->getSdlTexture(_renderer);
        if (!sdlTexture) return;
    }
    // Sprites, letters and nine-slices fit on the stack; longer meshes (particles) share one buffer
    // that only grows. Drawing happens on the main thread alone.
    constexpr std::size_t STACK_VERTICES = 64;
    SDL_Vertex stackVertices[STACK_VERTICES];
    static std::vector<SDL_Vertex> heapVertices;
    SDL_Vertex* out = stackVertices;
    if (vertexCount > STACK_VERTICES) {
        if (heapVertices.size() < vertexCount) heapVertices.resize(vertexCount);
        out = heapVertices.data();
    }
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vec2 p = toPixels.apply(vertices[i].position);
        out[i].position = SDL_FPoint{p.x, p.y};
        out[i].color = toSdl(vertices[i].color);
        out[i].tex_coord =
            SDL_FPoint{std::clamp(vertices[i].texCoord.x, 0.0f, 1.0f), std::clamp(vertices[i].texCoord.y, 0.0f, 1.0f)};
    }
    for (std::size_t i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertexCount) return;
    }
    SDL_RenderGeometry(_renderer, sdlTexture, out, static_cast<int>(vertexCount), indices,
                       static_cast<int>(indexCount - indexCount % 3));
}

bool SdlRenderer::fillUprightQuad(const AffineTransform& toPixels, const Vertex* vertices, std::size_t vertexCount,
                                   const int* indices, std::size_t indexCount) {
    if (vertexCount != 4 || indexCount != 6 || !std::equal(indices, indices + 6, QUAD_INDICES)) return false;
    if (toPixels.b != 0.0f || toPixels.c != 0.0f) return false;   // turned or sheared
    const Color4B& color = vertices[0].color;
    for (std::size_t i = 1; i < 4; ++i) {
        const Color4B& other = vertices[i].color;
        if (other.r != color.r || other.g != color.g || other.b != color.b || other.a != color.a) return false;
    }
    const Vec2 p0 = toPixels.apply(vertices[0].position);
    const Vec2 p1 = toPixels.apply(vertices[1].position);
    const Vec2 p2 = toPixels.apply(vertices[2].position);
    const Vec2 p3 = toPixels.apply(vertices[3].position);
    // The corners of one rectangle: the bottom pair shares a y, the left pair an x, and so on.
    if (p0.y != p1.y || p2.y != p3.y || p0.x != p2.x || p1.x != p3.x) return false;
    const float x0 = std::min(p0.x, p1.x);
    const float y0 = std::min(p0.y, p2.y);
    const SDL_FRect rect{x0, y0, std::max(p0.x, p1.x) - x0, std::max(p0.y, p2.y) - y0};
    if (color.a == 0 || rect.w <= 0.0f || rect.h <= 0.0f) return true;
    if (color.a != 255 && blendFillInPlace(rect, color)) return true;
    // An opaque fill replaces what is there: no blending of each pixel.
    SDL_SetRenderDrawBlendMode(_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(_renderer, &rect);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlRenderer::blendFillInPlace(const SDL_FRect& rect, const Color4B& color) {
    if (!_direct || _groupDepth != 0 || SDL_MUSTLOCK(_memory)) return false;
    // What is queued is drawn first: the fill goes over it.
    SDL_RenderFlush(_renderer);
    // The pixels the software renderer's own fill covers: the rectangle's corner and size cut
    // to whole pixels, at least one, and then the clip.
    SDL_Rect clip;
    SDL_RenderGetClipRect(_renderer, &clip);
    if (SDL_RectEmpty(&clip)) clip = SDL_Rect{0, 0, _frameWidth, _frameHeight};
    const SDL_Rect filled{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                          std::max(static_cast<int>(rect.h), 1)};
    const SDL_Rect frame{0, 0, _memory->w, _memory->h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&filled, &clip, &area) || !SDL_IntersectRect(&area, &frame, &area)) return true;
    blendFillRows(static_cast<std::uint8_t*>(_memory->pixels) + static_cast<std::size_t>(area.y) * _memory->pitch +
                      static_cast<std::size_t>(area.x) * 4,
                  _memory->pitch, area.w, area.h, color);
    return true;
}

void SdlRenderer::beginGroup() {
    if (!_inFrame) return;
    if (_groups.size() <= _groupDepth) {
        SDL_Texture* layer =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _frameWidth, _frameHeight);
        if (!layer) {
            warn("no offscreen layer: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        _groups.push_back(layer);
    }
    setTarget(_groups[_groupDepth]);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    ++_groupDepth;
}

void SdlRenderer::endGroup(std::uint8_t opacity, const std::vector<Rect>* keepTiles) {
    if (!_inFrame || _groupDepth == 0) return;
    --_groupDepth;
    SDL_Texture* layer = _groups[_groupDepth];
    setTarget(_groupDepth == 0 ? _frame : _groups[_groupDepth - 1]);
    if (opacity == 0) return;
    SDL_SetTextureAlphaMod(layer, opacity);
    if (!keepTiles) {
        SDL_RenderCopy(_renderer, layer, nullptr, nullptr);
        return;
    }
    const AffineTransform toPixels = designToPixels();
    for (const Rect& tile : *keepTiles) {
        const Rect pixels = toPixels.applyToRect(tile);
        // Round the edges, not the sizes, so neighbouring tiles meet without gaps or overlaps.
        const int x0 = roundToInt(pixels.getMinX());
        const int y0 = roundToInt(pixels.getMinY());
        const SDL_Rect r{x0, y0, roundToInt(pixels.getMaxX()) - x0, roundToInt(pixels.getMaxY()) - y0};
        if (r.w > 0 && r.h > 0) SDL_RenderCopy(_renderer, layer, &r, &r);
    }
}

void SdlRenderer::requestCapture(const std::string& fullPath, CaptureCallback done) {
    _captures.push_back({fullPath, std::move(done)});
}

SDL_Surface* SdlRenderer::readFrame() {
    if (!_framed || !hasFrame()) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _frameWidth, _frameHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    setTarget(_frame);
    const int result =
        SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    setTarget(previous);
    if (result != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

Color4B SdlRenderer::readPixel(int x, int y) {
    if (!_framed || !hasFrame() || x < 0 || y < 0 || x >= _frameWidth || y >= _frameHeight) {
        return Color4B::TRANSPARENT_BLACK;
    }
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    setTarget(_frame);
    const SDL_Rect r{x, y, 1, 1};
    const int result = SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    setTarget(previous);
    if (result != 0) return Color4B::TRANSPARENT_BLACK;
    return Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

bool SdlRenderer::saveFrame(const std::string& fullPath) {
    SDL_Surface* surface = readFrame();
    if (!surface) return false;
    // A screen shot is opaque, whatever alpha the drawing left in the frame.
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) row[x * 4 + 3] = 255;
    }
    const bool jpeg = endsWithNoCase(fullPath, ".jpg") || endsWithNoCase(fullPath, ".jpeg");
    const int result = jpeg ? IMG_SaveJPG(surface, fullPath.c_str(), 90) : IMG_SavePNG(surface, fullPath.c_str());
    SDL_FreeSurface(surface);
    return result == 0;
}

}  // namespace engine
