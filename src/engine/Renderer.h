#pragma once
// Draws in design coordinates onto an SDL renderer: a window's, or a software renderer on an
// offscreen surface (headless), which draws the same pixels without a display.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;

namespace eng {

class TurnedImageCache;
struct SoftBlitParams;

class Renderer {
public:
    // A software renderer drawing into a width x height offscreen surface.
    static std::unique_ptr<Renderer> createHeadless(int width, int height);
    // The window's renderer (accelerated where available, software otherwise). With `software`,
    // the window is drawn by our own pixel loops, as offscreen (call before its surface exists).
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool vsync, bool software = false);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    bool isHeadless() const { return surface_ != nullptr; }
    // Output size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    // Resizes the offscreen surface (headless only).
    void resizeHeadless(int width, int height);

    void setViewport(const Viewport& v) { viewport_ = v; }
    const Viewport& viewport() const { return viewport_; }
    // Pixels per design unit: rasterise images and text at this scale to stay crisp.
    float pixelScale() const { return viewport_.scale; }

    void beginFrame(Color4B clear);
    // Shows the frame (window) or finishes it (headless). Read pixels before this on a window.
    void present();

    // Draws `src` of the texture (pixels; null = whole) over the node-space rectangle `dst`.
    void drawTexture(SDL_Texture* tex, const Rect* src, const Rect& dst, const DrawState& st);
    // Same, with explicit colour modulation (tint * opacity applied by the caller).
    void drawTexture(SDL_Texture* tex, const Rect* src, const Rect& dst, const AffineTransform& world,
                     Color4B modulate);
    void fillRect(const Rect& dst, const AffineTransform& world, Color4B color);
    // Triangles in node space (3 points each) filled with one colour.
    void fillTriangles(const std::vector<Vec2>& pts, const AffineTransform& world, Color4B color);
    // Textured triangles in node space (3 points each), uv 0..1 with v = 0 the image's top row.
    void drawTexturedTriangles(SDL_Texture* tex, const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs,
                               const AffineTransform& world, Color4B modulate);

    // Clip to a node-space rectangle (axis-aligned after the transform); nests by intersection.
    void pushClip(const Rect& local, const AffineTransform& world);
    void popClip();

    // Copies the current output (after endFrame in headless mode: the last frame).
    SDL_Surface* readPixels() const;  // caller frees
    bool savePNG(const std::string& path) const;

    // Draw calls issued since beginFrame (for the benchmarks).
    int drawCalls() const { return drawCalls_; }

private:
    Renderer() = default;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the offscreen surface (headless), owned
    SDL_Window* softWindow_ = nullptr;  // a window drawn in software
    SDL_Surface* target_ = nullptr;  // where softCopy draws this frame, if anywhere
    Viewport viewport_;
    std::vector<Rect> clips_;  // pixel rects
    int drawCalls_ = 0;
    // The frame's clear, held back in software until something draws: a first image that replaces
    // every pixel makes it needless.
    mutable std::optional<Color4B> pendingClear_;
    std::unique_ptr<TurnedImageCache> turned_;  // when drawing in software

    // Design space -> pixels.
    AffineTransform toPixels() const;
    // Draws straight into the target surface; false when the texture is not one it can read.
    bool softCopy(SDL_Texture* tex, const ::SDL_Rect& src, const ::SDL_FRect& dst, Color4B mod, int flip);
    // A turned image drawn in software, from the cache of those drawn as before; false: draw it
    // through SDL.
    bool softTurned(SDL_Texture* tex, const SDL_Vertex* corners, Color4B mod);
    // Our pixel loops over the target surface; false when it cannot be locked.
    bool blitToTarget(const uint32_t* src, int width, int height, int pitch, const SoftBlitParams& p);
    void applyClip();
    void settleClear() const;
};

// Multiplies a tint by an opacity into the colour SDL modulates with.
inline Color4B modulateOf(const DrawState& s) { return {s.color.r, s.color.g, s.color.b, s.opacity}; }

}  // namespace eng
