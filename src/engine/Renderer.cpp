/*
 * Turns draws given in design units into pixels, either through SDL's renderer or, when target_ is
 * set, by writing images straight into that surface. A frame runs beginFrame, then draws, then
 * present; the viewport must be in place before beginFrame, which derives the base clip from it.
 * Draws combine their world transform with toPixels, and drawTexture tries softCopy or softTurned
 * before falling back to SDL. Both routes share clips_ and pendingClear_: the held clear is
 * settled before pixels that depend on it, and direct writes flush SDL's queue first so that
 * drawing order holds.
 */
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SoftBlit.h"
#include "engine/Texture.h"
#include "engine/TurnedImageCache.h"

namespace eng {

namespace {

// The innermost clip in whole pixels, as SDL rounds it.
PixelRect clipOf(const std::vector<Rect>& clips, const SDL_Surface* target) {
    // With no clip pushed the whole target is open.
    if (clips.empty()) return {0, 0, target->w, target->h};
    const Rect& c = clips.back();
    // Rounds outward, so a partly covered pixel stays inside: a clip from x 10.4 to 20.2 starts at
    // 10 and is 21 - 10 = 11 wide.
    const int x0 = static_cast<int>(std::floor(c.minX())), y0 = static_cast<int>(std::floor(c.minY()));
    return {x0, y0, static_cast<int>(std::ceil(c.maxX())) - x0, static_cast<int>(std::ceil(c.maxY())) - y0};
}

// Tells whether the direct pixel loops can handle this texture and target, and fills tw and th on
// the way. Streaming access is required because SDL_LockTexture refuses other textures, and both
// sides must be 32-bit with the colour channels in the same places, since the pixels are handled
// as plain uint32_t values.
bool softReadable(SDL_Texture* tex, const SDL_Surface* target, int& tw, int& th) {
    Uint32 format = 0;
    int access = 0;
    // A window's surface has no alpha channel; what we write there is ignored.
    const Uint32 to = target->format->format;
    return SDL_QueryTexture(tex, &format, &access, &tw, &th) == 0 && format == SDL_PIXELFORMAT_ARGB8888 &&
           access == SDL_TEXTUREACCESS_STREAMING && (to == SDL_PIXELFORMAT_ARGB8888 || to == SDL_PIXELFORMAT_RGB888);
}

}  // namespace

// The size is raised to at least 1 x 1. On a failed step the unique_ptr runs the destructor, which
// frees whatever was already stored in r, so the early returns need no cleanup of their own.
std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        log::error("Renderer: cannot create offscreen surface: {}", SDL_GetError());
        return nullptr;
    }
    // The offscreen surface stays the target between frames; for a software window beginFrame has
    // to fetch it again.
    r->target_ = r->surface_;
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        log::error("Renderer: cannot create software renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->turned_ = std::make_unique<TurnedImageCache>();
    return r;
}

// Tries the software window first when asked, then an accelerated renderer, then SDL's software
// one. Only the first route sets softWindow_ and turned_, so after either of the others target_
// stays null and drawing goes through SDL alone.
std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool vsync, bool software) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (software) {
        // SDL would otherwise show the window's pixels through an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (r->renderer_) {
            // Marks the window whose surface beginFrame takes as target_.
            r->softWindow_ = window;
            SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
            r->turned_ = std::make_unique<TurnedImageCache>();
            return r;
        }
        log::warn("Renderer: no software renderer for the window ({})", SDL_GetError());
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!r->renderer_) {
        log::warn("Renderer: no accelerated renderer ({}), using software", SDL_GetError());
        // The vsync flag is left out of this fallback.
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        log::error("Renderer: cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

// The order matters: the texture cache hears of it while the renderer still exists, and the
// renderer goes before the surface it draws into.
Renderer::~Renderer() {
    TextureCache::getInstance().rendererDestroyed(renderer_);  // SDL frees its textures with it
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int Renderer::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Does nothing for a window's renderer. A software renderer is bound to the surface it was made
// with, so a new size means replacing both, along with the textures made from the old renderer.
void Renderer::resizeHeadless(int width, int height) {
    if (!surface_) return;
    // Textures belong to the renderer; callers re-create theirs (the texture cache listens for this).
    TextureCache::getInstance().rendererDestroyed(renderer_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    // The old surface is freed, so the direct drawing route must be pointed at the new one.
    target_ = surface_;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The textures looked up in the old cache went with the old renderer, so it starts empty.
    turned_ = std::make_unique<TurnedImageCache>();
}

// Scales, flips y and shifts by the viewport's offset, since design y runs up and pixel rows run
// down. With scale 2, offsetY 20 and frameHeight 640, design y 0 lands on row 640 - 20 - 0 = 620
// and y 300 on row 620 - 600 = 20.
AffineTransform Renderer::toPixels() const {
    const auto& v = viewport_;
    return {v.scale, 0, 0, -v.scale, v.offsetX, static_cast<float>(v.frameHeight) - v.offsetY};
}

// Carries out the clear that beginFrame held back, once; further calls return at the first line.
// It is const, with pendingClear_ mutable, because readPixels needs it too. It changes the
// renderer's draw colour, so a caller must set its own colour afterwards, as fillRect does.
void Renderer::settleClear() const {
    if (!pendingClear_) return;
    const Color4B c = *pendingClear_;
    pendingClear_.reset();
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);  // the whole target, whatever the clip
}

void Renderer::beginFrame(Color4B clear) {
    drawCalls_ = 0;
    // The window's surface is made anew when the window changes size.
    if (softWindow_) target_ = SDL_GetWindowSurface(softWindow_);
    // A clear left over from a frame that was never presented must not run in this one.
    pendingClear_.reset();
    if (turned_) turned_->nextFrame();
    clips_.clear();
    // The previous frame's clip would otherwise cut the fill of the design area below.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const auto& v = viewport_;
    SDL_FRect area{v.offsetX, v.offsetY, v.visibleSize.width * v.scale, v.visibleSize.height * v.scale};
    // An offset under half a pixel does not count as a bar, so rounding noise in the viewport does
    // not cost a second fill.
    const bool letterboxed = area.x >= 0.5f || area.y >= 0.5f;
    if (letterboxed) {
        // Bars stay black; the design area gets the clear colour.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Without blending the clear colour replaces the black beneath it, even when its alpha is
        // below 255.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRectF(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else if (target_) {
        // Held only when there is a target surface, because softCopy is the one place that can
        // find the clear needless.
        pendingClear_ = clear;
    } else {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
    // Nothing draws outside the design area.
    SDL_Rect clip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                  static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
    // The bottom of the clip stack. popClip keeps it, and pushClip intersects with it, so nested
    // clips stay inside the design area.
    clips_.push_back({static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                      static_cast<float>(clip.h)});
    applyClip();
}

// Settles the clear first, so that a frame in which nothing was drawn still shows its colour.
void Renderer::present() {
    settleClear();
    // The window may replace its surface before the next frame, so the pointer is dropped here and
    // beginFrame fetches a current one.
    if (softWindow_) target_ = nullptr;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
}

// Takes the transform from the state, and the node's opacity as the alpha of the modulation.
void Renderer::drawTexture(SDL_Texture* tex, const Rect* src, const Rect& dst, const DrawState& st) {
    drawTexture(tex, src, dst, st.world, modulateOf(st));
}

// Chooses between three routes: a direct copy for upright images, a cached picture for turned ones
// in software, and SDL for the rest. A null texture or a zero alpha draws nothing and is not
// counted.
void Renderer::drawTexture(SDL_Texture* tex, const Rect* src, const Rect& dst, const AffineTransform& world,
                           Color4B mod) {
    if (!tex || mod.a == 0) return;
    // The world transform applies first, then the mapping to pixels.
    const AffineTransform m = toPixels() * world;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    Rect s = src ? *src : Rect(0, 0, static_cast<float>(tw), static_cast<float>(th));
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    // Opaque images are kept unblended (see the texture cache); drawn see-through they blend.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &blend);
    // An unblended copy would ignore the alpha and show a half-faded image as solid, so such a
    // texture is switched to blending for this one draw.
    const bool fadeOpaque = blend == SDL_BLENDMODE_NONE && mod.a < 255;
    if (fadeOpaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Puts the unblended mode back on whichever return is taken below. Until then softCopy and
    // softTurned, which ask the texture for its mode, see it as blended.
    struct Restore {
        SDL_Texture* t;
        bool on;
        ~Restore() {
            if (on) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        }
    } restore{tex, fadeOpaque};
    ++drawCalls_;
    // Axis-aligned (the common case): the renderer's fast copy path.
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        // Without rotation or skew two opposite corners fix the whole quad.
        Vec2 p0 = m.apply(dst.origin);
        Vec2 p1 = m.apply({dst.maxX(), dst.maxY()});
        // Whole pixels: quads that share an edge (nine slices, tiles) meet without a gap or overlap.
        const float x0 = std::round(std::min(p0.x, p1.x)), y0 = std::round(std::min(p0.y, p1.y));
        // The edges are rounded, not the width: neighbours spanning 10.4 to 20.6 and 20.6 to 30.8
        // become 10 to 21 and 21 to 31, 11 and 10 pixels wide, sharing the edge at 21.
        SDL_FRect d{x0, y0, std::round(std::max(p0.x, p1.x)) - x0, std::round(std::max(p0.y, p1.y)) - y0};
        // A quad can round away to nothing: from 10.1 to 10.4 both edges become 10.
        if (d.w <= 0 || d.h <= 0) return;
        int flip = SDL_FLIP_NONE;
        // The corners swap sides when the transform mirrors the image; d is already sorted, so the
        // mirroring has to travel in the flags.
        if (p1.x < p0.x) flip |= SDL_FLIP_HORIZONTAL;
        if (p1.y > p0.y) flip |= SDL_FLIP_VERTICAL;  // y-up design space: top edge should be above
        // Source coordinates lose their fraction here; the copy works on whole texels.
        SDL_Rect sr{static_cast<int>(s.origin.x), static_cast<int>(s.origin.y), static_cast<int>(s.size.width),
                    static_cast<int>(s.size.height)};
        // The software renderer's Ex path copies, scales and rotates through temporary surfaces
        // even at no angle: only a mirrored image takes it.
        if (target_ && softCopy(tex, sr, d, mod, flip)) return;
        // softCopy may have declined before settling the clear; if it already did so, this call
        // does nothing.
        settleClear();
        if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, tex, &sr, &d);
        else SDL_RenderCopyExF(renderer_, tex, &sr, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Rotated or skewed: two textured triangles.
    settleClear();
    // SDL_RenderGeometry wants texture coordinates from 0 to 1: a source edge at texel 32 of a 128
    // wide texture becomes 0.25.
    const float u0 = s.minX() / tw, u1 = s.maxX() / tw, v0 = s.minY() / th, v1 = s.maxY() / th;
    SDL_Color c{mod.r, mod.g, mod.b, mod.a};
    auto vert = [&](float x, float y, float u, float v) {
        Vec2 p = m.apply({x, y});
        return SDL_Vertex{{p.x, p.y}, c, {u, v}};
    };
    // Texture rows run top-down while design y runs up: the top edge (maxY) samples v0.
    SDL_Vertex vs[4] = {vert(dst.minX(), dst.maxY(), u0, v0), vert(dst.maxX(), dst.maxY(), u1, v0),
                        vert(dst.maxX(), dst.minY(), u1, v1), vert(dst.minX(), dst.minY(), u0, v1)};
    // The corners are already in pixels. The modulation goes along separately because softTurned
    // replaces the vertex colours with white.
    if (target_ && softTurned(tex, vs, mod)) return;
    settleClear();
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, vs, 4, idx, 6);
}

// Gets the turned image from the cache as a small surface of its own, then blends that over the
// target at a whole-pixel offset. The limit of 65536 texels lets a 256 x 256 or 512 x 128 image
// through. On false nothing has been written and the clear may still be pending, so the caller
// settles it and draws through SDL.
bool Renderer::softTurned(SDL_Texture* tex, const SDL_Vertex* corners, Color4B mod) {
    int tw = 0, th = 0;
    // Keeping a copy of a big sheet's pixels to compare would cost more than it saves.
    if (!turned_ || !softReadable(tex, target_, tw, th) || tw * th > 256 * 256) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(tex, &blend);
    if (blend != SDL_BLENDMODE_BLEND) return false;  // an unblended one would also write its clear surround
    // Bounding box of the four corners, in target pixels.
    float x0 = corners[0].position.x, y0 = corners[0].position.y, x1 = x0, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].position.x), x1 = std::max(x1, corners[i].position.x);
        y0 = std::min(y0, corners[i].position.y), y1 = std::max(y1, corners[i].position.y);
    }
    // Moved by whole pixels into its own surface the image comes out the same, as long as its
    // corners stay on the same side of zero.
    if (!(x0 >= 0 && y0 >= 0) || x1 > 1e6f || y1 > 1e6f) return false;
    // The coordinates are not negative here, so the cast rounds down. For corners from x 10.4 to
    // 20.2, ox is 10, w is 21 - 10 + 1 = 12, and the shifted corners run from 0.4 to 10.2; keeping
    // the fraction preserves the image's sub-pixel position.
    const int ox = static_cast<int>(x0), oy = static_cast<int>(y0);
    const int w = static_cast<int>(std::ceil(x1)) - ox + 1, h = static_cast<int>(std::ceil(y1)) - oy + 1;
    SDL_Vertex vs[4];
    for (int i = 0; i < 4; ++i) {
        vs[i] = corners[i];
        vs[i].position.x -= static_cast<float>(ox);
        vs[i].position.y -= static_cast<float>(oy);
        // White leaves the image's own colours in the cached picture. Tint and opacity are applied
        // in the blit, so a change of either does not need another picture.
        vs[i].color = {255, 255, 255, 255};
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    // The lookup gets the texture's pixels as well as its pointer. Pitches are in bytes, and
    // dividing by 4 gives pixels per row.
    const SDL_Surface* drawn = turned_->find(tex, static_cast<const uint32_t*>(pixels), pitch / 4, tw, th, vs, w, h);
    if (drawn) {
        settleClear();
        // Draws still queued in SDL must reach the surface before this image is written over them.
        SDL_RenderFlush(renderer_);
        SoftBlitParams p;
        // Source and destination have the same size, so the finished picture is copied without
        // scaling, only moved to ox, oy.
        p.src = p.dst = {0, 0, w, h};
        p.dst.x = ox, p.dst.y = oy;
        p.clip = clipOf(clips_, target_);
        p.mod = mod;
        blitToTarget(static_cast<const uint32_t*>(drawn->pixels), w, h, drawn->pitch / 4, p);
    }
    SDL_UnlockTexture(tex);
    return drawn != nullptr;
}

// Copies, scales and mirrors an upright image directly into the target. False sends drawTexture on
// to SDL's copy. The texture stays locked from the query of its pixels until after the blit,
// because the pointer is valid only in between.
bool Renderer::softCopy(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, Color4B mod, int flip) {
    int tw = 0, th = 0;
    if (!softReadable(tex, target_, tw, th)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &blend);
    SoftBlitParams p;
    p.src = {src.x, src.y, src.w, src.h};
    // drawTexture has rounded these values already, so the casts lose nothing.
    p.dst = {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    p.clip = clipOf(clips_, target_);
    p.mod = mod;
    // Blends unless the texture is marked unblended and drawn at full alpha.
    p.blend = blend != SDL_BLENDMODE_NONE || mod.a < 255;
    p.flipX = flip & SDL_FLIP_HORIZONTAL;
    p.flipY = flip & SDL_FLIP_VERTICAL;
    // An unblended copy writes every pixel it covers.
    const auto covers = [&](const PixelRect& r) {
        // True when the rectangle reaches or passes all four edges of the target.
        return r.x <= 0 && r.y <= 0 && r.x + r.w >= target_->w && r.y + r.h >= target_->h;
    };
    // The clear may be skipped only if no old pixel can show through: the copy does not blend,
    // image and clip both span the target, and the source lies inside the texture. A source
    // reaching past the texture's edge has no texels for part of the target.
    const bool replacesAll = !p.blend && covers(p.dst) && covers(p.clip) && src.w > 0 && src.h > 0 && src.x >= 0 &&
                             src.y >= 0 && src.x + src.w <= tw && src.y + src.h <= th;
    if (replacesAll) pendingClear_.reset();
    else settleClear();
    // What SDL has queued lands first, so the order of drawing holds.
    SDL_RenderFlush(renderer_);
    // When the target cannot be locked this is false, and SDL then draws the same image.
    const bool drawn = blitToTarget(static_cast<const uint32_t*>(pixels), tw, th, pitch / 4, p);
    SDL_UnlockTexture(tex);
    return drawn;
}

// Expects pitch in pixels, not bytes. Callers must have settled the clear and flushed SDL's queue,
// since this writes to the surface at once.
bool Renderer::blitToTarget(const uint32_t* src, int width, int height, int pitch, const SoftBlitParams& p) {
    const bool lock = SDL_MUSTLOCK(target_);
    if (lock && SDL_LockSurface(target_) != 0) return false;
    softBlit(src, width, height, pitch, static_cast<uint32_t*>(target_->pixels), target_->w, target_->h,
             target_->pitch / 4, p);
    if (lock) SDL_UnlockSurface(target_);
    return true;
}

// An upright rectangle goes out as one SDL fill, a turned one as two triangles. Unlike
// drawTexture, it passes its edges on unrounded.
void Renderer::fillRect(const Rect& dst, const AffineTransform& world, Color4B color) {
    if (color.a == 0) return;
    settleClear();
    const AffineTransform m = toPixels() * world;
    if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        // Axis-aligned: a plain fill, unblended when opaque (far cheaper in software).
        Vec2 p0 = m.apply(dst.origin), p1 = m.apply({dst.maxX(), dst.maxY()});
        // The y flip usually puts p1 above p0, hence the minimum and the absolute size.
        SDL_FRect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        // Blending is the state the rest of the class relies on: fillTriangles draws without a
        // texture and so uses the renderer's own blend mode.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ++drawCalls_;
        return;
    }
    // Not counted here, because fillTriangles adds to drawCalls_ itself.
    fillTriangles({dst.origin, {dst.maxX(), dst.minY()}, {dst.maxX(), dst.maxY()}, dst.origin,
                   {dst.maxX(), dst.maxY()}, {dst.minX(), dst.maxY()}},
                  world, color);
}

void Renderer::fillTriangles(const std::vector<Vec2>& pts, const AffineTransform& world, Color4B color) {
    if (color.a == 0 || pts.size() < 3) return;
    settleClear();
    const AffineTransform m = toPixels() * world;
    SDL_Color c{color.r, color.g, color.b, color.a};
    std::vector<SDL_Vertex> vs;
    vs.reserve(pts.size());
    for (auto& p : pts) {
        Vec2 q = m.apply(p);
        vs.push_back(SDL_Vertex{{q.x, q.y}, c, {0, 0}});
    }
    ++drawCalls_;
    // Drops points that do not complete a triangle: 8 points give 8 / 3 * 3 = 6.
    // SDL_RenderGeometry rejects a count that is not a multiple of three.
    SDL_RenderGeometry(renderer_, nullptr, vs.data(), static_cast<int>(vs.size() / 3 * 3), nullptr, 0);
}

// Goes through SDL even when there is a target surface. With fewer uvs than points nothing is
// drawn, while surplus uvs are ignored.
void Renderer::drawTexturedTriangles(SDL_Texture* tex, const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs,
                                     const AffineTransform& world, Color4B mod) {
    if (!tex || mod.a == 0 || pts.size() < 3 || uvs.size() < pts.size()) return;
    settleClear();
    const AffineTransform m = toPixels() * world;
    const SDL_Color c{mod.r, mod.g, mod.b, mod.a};
    // The vertex colour carries the modulation; a texture mod left by an earlier draw must not add to it.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    std::vector<SDL_Vertex> vs;
    vs.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 q = m.apply(pts[i]);
        // The uvs pass through unchanged; only the positions are transformed.
        vs.push_back(SDL_Vertex{{q.x, q.y}, c, {uvs[i].x, uvs[i].y}});
    }
    ++drawCalls_;
    SDL_RenderGeometry(renderer_, tex, vs.data(), static_cast<int>(vs.size() / 3 * 3), nullptr, 0);
}

// Stores the clip in pixels, already intersected with the one below, so the top of the stack alone
// is what applies. Later changes to the transform do not affect it.
void Renderer::pushClip(const Rect& local, const AffineTransform& world) {
    const AffineTransform m = toPixels() * world;
    Vec2 p0 = m.apply(local.origin), p1 = m.apply({local.maxX(), local.maxY()});
    Rect r(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(r.minX(), o.minX()), y0 = std::max(r.minY(), o.minY());
        float x1 = std::min(r.maxX(), o.maxX()), y1 = std::min(r.maxY(), o.maxY());
        // Clips that do not overlap give an empty rectangle instead of a negative size: 0 to 10
        // against 20 to 30 leaves x0 = 20, x1 = 10 and a width of 0.
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(r);
    applyClip();
}

// An extra pop leaves the frame's base clip in place.
void Renderer::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
    applyClip();
}

// Hands the top clip to SDL. The outward rounding has to match clipOf, or images written directly
// and those drawn by SDL would be cut at different pixels.
void Renderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    SDL_Rect c{static_cast<int>(std::floor(r.minX())), static_cast<int>(std::floor(r.minY())),
               static_cast<int>(std::ceil(r.maxX()) - std::floor(r.minX())),
               static_cast<int>(std::ceil(r.maxY()) - std::floor(r.minY()))};
    SDL_RenderSetClipRect(renderer_, &c);
}

// Settles the held clear first, since otherwise the pixels could still be the previous frame's.
// Null means the copy could not be made.
SDL_Surface* Renderer::readPixels() const {
    settleClear();
    int w = pixelWidth(), h = pixelHeight();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (surface_) {
        // The headless surface outlives present, so the last frame can still be read from it.
        SDL_BlitSurface(surface_, nullptr, out, nullptr);
    } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        log::error("Renderer: cannot read pixels: {}", SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

// The surface from readPixels belongs to this function and is freed whether or not the save
// succeeds.
bool Renderer::savePNG(const std::string& path) const {
    SDL_Surface* s = readPixels();
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log::error("Renderer: cannot save {}: {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
