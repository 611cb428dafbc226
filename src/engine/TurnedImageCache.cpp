/*
 * Keeps a software-drawn copy of each turned image that is asked for again with the same pixels
 * and corners. find() records a new request and returns null, a later match renders the copy
 * through draw(), and nextFrame() drops entries not requested since its previous call. The cache
 * owns the returned surfaces, so they must not be freed by the caller or held past nextFrame().
 */
#include "engine/TurnedImageCache.h"

#include <algorithm>
#include <cstring>

namespace eng {

TurnedImageCache::~TurnedImageCache() {
    for (auto& e : entries_) SDL_FreeSurface(e.drawn);
}

bool TurnedImageCache::sameCorners(const SDL_Vertex (&a)[4], const SDL_Vertex (&b)[4]) {
    for (int i = 0; i < 4; ++i) {
        if (a[i].position.x != b[i].position.x || a[i].position.y != b[i].position.y ||
            a[i].tex_coord.x != b[i].tex_coord.x || a[i].tex_coord.y != b[i].tex_coord.y)
            return false;
    }
    return true;
}

// A temporary software renderer draws into the new surface; it is destroyed before the surface is
// returned or freed, since it writes into it.
SDL_Surface* TurnedImageCache::draw(const Entry& e, SDL_Texture* tex) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, e.w, e.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.tw, e.th) : nullptr;
    bool ok = t && SDL_UpdateTexture(t, nullptr, e.pixels.data(), e.tw * 4) == 0;
    if (ok) {
        SDL_ScaleMode mode = SDL_ScaleModeNearest;
        if (SDL_GetTextureScaleMode(tex, &mode) == 0) SDL_SetTextureScaleMode(t, mode);
        // No blending: source pixels, alpha included, replace the transparent background.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        ok = SDL_RenderGeometry(r, t, e.vs, 4, idx, 6) == 0;
        // Flushes the queued triangles into the surface.
        SDL_RenderPresent(r);
    }
    if (t) SDL_DestroyTexture(t);
    if (r) SDL_DestroyRenderer(r);
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

const SDL_Surface* TurnedImageCache::find(SDL_Texture* tex, const uint32_t* pixels, int pitch, int tw, int th,
                                          const SDL_Vertex (&vs)[4], int w, int h) {
    auto samePixels = [&](const Entry& e) {
        // Stored rows are packed at tw pixels while the source advances by pitch, so rows are
        // compared separately and padding is ignored.
        for (int y = 0; y < th; ++y)
            if (std::memcmp(e.pixels.data() + static_cast<size_t>(y) * tw, pixels + static_cast<std::ptrdiff_t>(y) * pitch,
                            static_cast<size_t>(tw) * 4) != 0)
                return false;
        return true;
    };
    for (auto& e : entries_) {
        if (e.tex != tex || e.tw != tw || e.th != th || e.w != w || e.h != h || !sameCorners(e.vs, vs) ||
            !samePixels(e))
            continue;
        e.used = true;
        // After a failed draw this stays null, so the next match tries again.
        if (!e.drawn) e.drawn = draw(e, tex);
        return e.drawn;
    }
    Entry e;
    e.tex = tex;
    e.tw = tw, e.th = th, e.w = w, e.h = h;
    std::copy(std::begin(vs), std::end(vs), e.vs);
    e.pixels.resize(static_cast<size_t>(tw) * th);
    for (int y = 0; y < th; ++y)
        std::memcpy(e.pixels.data() + static_cast<size_t>(y) * tw, pixels + static_cast<std::ptrdiff_t>(y) * pitch,
                    static_cast<size_t>(tw) * 4);
    e.used = true;
    entries_.push_back(std::move(e));
    return nullptr;
}

void TurnedImageCache::nextFrame() {
    // Frees the surface here because Entry has no destructor of its own.
    std::erase_if(entries_, [](Entry& e) {
        if (e.used) return false;
        SDL_FreeSurface(e.drawn);
        return true;
    });
    for (auto& e : entries_) e.used = false;
}

}  // namespace eng
