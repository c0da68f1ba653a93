// The drawing back end on SDL2: transformed, tinted, textured triangles into a window or, headless,
// into memory with SDL's software renderer.
//
// Each frame is drawn into an offscreen picture of the view's frame size (in frame pixels), so the
// frame just drawn can always be read back or saved; endFrame copies it to the window. Headless,
// a frame of the memory's size is drawn into the memory itself. Design
// points map to frame pixels through the director's view (scale and viewport); outside the
// viewport the frame is black (the letter-box bars) and nothing is drawn there.
//
// Blending is straight alpha ("source over"). An offscreen group starts transparent and is laid
// over the frame with the group's opacity; that is exact for opaque content such as a whole
// scene, while pixels the group left half transparent come out somewhat darker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Accelerated when the system has it, else software. Null (and a reason in error) on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, std::string* error = nullptr);
    // A width × height memory frame drawn by the software renderer; no window, no video driver.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height, std::string* error = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void fillRect(const AffineTransform& transform, const Rect& rect, const Color4B& color) override;
    void beginGroup() override;
    void endGroup(std::uint8_t opacity, const std::vector<Rect>* keepTiles = nullptr) override;
    void drawTriangles(const AffineTransform& transform, Texture2D* texture, const Vertex* vertices,
                       std::size_t vertexCount, const int* indices, std::size_t indexCount) override;
    void requestCapture(const std::string& fullPath, CaptureCallback done) override;
    void pushClip(const AffineTransform& transform, const Rect& rect) override;
    void popClip() override;

    // --- the frame last drawn (frame pixels, origin top-left, y down)
    int getFrameWidth() const { return _frameWidth; }
    int getFrameHeight() const { return _frameHeight; }
    // A copy as an RGBA32 surface the caller frees with SDL_FreeSurface; null before the first frame.
    SDL_Surface* readFrame();
    Color4B readPixel(int x, int y);  // transparent black outside the frame or before the first one
    // PNG, or JPEG when the name ends in ".jpg"/".jpeg" (any case); false when it cannot be written.
    bool saveFrame(const std::string& fullPath);

    SDL_Renderer* getSdlRenderer() const { return _renderer; }

private:
    // An upright rectangle of one colour drawn as a fill; false when the triangles are no such thing.
    bool fillUprightQuad(const AffineTransform& toPixels, const Vertex* vertices, std::size_t vertexCount,
                         const int* indices, std::size_t indexCount);
    // A blended fill drawn straight into the memory frame; false where that is not the target
    // (a window, a group, a frame of another size), and the renderer draws it.
    bool blendFillInPlace(const SDL_FRect& rect, const Color4B& color);
    bool hasFrame() const { return _direct || _frame; }
    SdlRenderer() = default;
    bool createFrameTarget(int width, int height);
    void setTarget(SDL_Texture* target);
    AffineTransform designToPixels() const;

    SDL_Window* _window = nullptr;      // not owned
    SDL_Surface* _memory = nullptr;     // owned; headless only
    SDL_Renderer* _renderer = nullptr;  // owned
    SDL_Texture* _frame = nullptr;      // the frame being drawn; null when it is the memory itself
    bool _direct = false;               // headless, the frame is drawn into the memory
    std::vector<SDL_Texture*> _groups;  // offscreen layers, reused by depth
    std::size_t _groupDepth = 0;
    int _frameWidth = 0;
    int _frameHeight = 0;
    bool _framed = false;  // a frame has been drawn
    bool _inFrame = false;
    struct Capture {
        std::string fullPath;
        CaptureCallback done;
    };
    std::vector<Capture> _captures;
    struct Clip {
        int x0, y0, x1, y1;  // frame pixels, y down; empty when x1 <= x0 or y1 <= y0
    };
    std::vector<Clip> _clips;  // the clip stack; the top one is in force
    void applyClip();
};

}  // namespace engine
