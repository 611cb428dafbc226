#pragma once
// Drawn in software, a turned or skewed image goes through SDL's triangles, which blend pixel by
// pixel in its slowest loop. One drawn the same way two frames running (a card lying at a seat) is
// kept as those triangles draw it into a clear surface, and laid over the target by our own loops.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng {

class TurnedImageCache {
public:
    TurnedImageCache() = default;
    ~TurnedImageCache();
    TurnedImageCache(const TurnedImageCache&) = delete;
    TurnedImageCache& operator=(const TurnedImageCache&) = delete;

    // The image `pixels` (the texture's, tw x th, pitch in pixels) drawn by the triangles `vs`
    // (positions in the w x h surface returned) unblended and unmodulated; null the first time it
    // is asked for, so an image that moves every frame costs no more than before.
    const SDL_Surface* find(SDL_Texture* tex, const uint32_t* pixels, int pitch, int tw, int th, const SDL_Vertex (&vs)[4],
                            int w, int h);
    // Forgets what was not drawn since the last call.
    void nextFrame();

private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        int tw = 0, th = 0, w = 0, h = 0;
        SDL_Vertex vs[4]{};
        std::vector<uint32_t> pixels;  // the source, to tell a texture changed or replaced at the same address
        SDL_Surface* drawn = nullptr;
        bool used = false;
    };
    std::vector<Entry> entries_;

    static bool sameCorners(const SDL_Vertex (&a)[4], const SDL_Vertex (&b)[4]);
    static SDL_Surface* draw(const Entry& e, SDL_Texture* tex);
};

}  // namespace eng
