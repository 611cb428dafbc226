#pragma once
// Textures by name. Images are named as the game names them ("dz/image/dz_desk/desk_cm1.png");
// the cache finds the file under its search paths, falls back to the .svg of the same stem, and
// rasterises SVG at the screen's scale so art stays crisp at any window size.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Texture {
public:
    // `owner` is the renderer the texture was made with. SDL frees a renderer's textures with it;
    // once TextureCache::rendererDestroyed names that renderer, this texture drops its handle
    // instead of freeing it twice. Without an owner the texture assumes it outlives nothing.
    Texture(SDL_Texture* tex, int pixelWidth, int pixelHeight, Size size, SDL_Renderer* owner = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null once the owning renderer is gone (drawing null draws nothing).
    SDL_Texture* sdl() const { return alive() ? tex_ : nullptr; }
    bool alive() const { return !owner_ || *owner_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }
    // Size in design units (an SVG's declared size, a PNG's pixel size).
    Size size() const { return size_; }

private:
    SDL_Texture* tex_;
    int pw_, ph_;
    Size size_;
    std::shared_ptr<bool> owner_;  // false once the renderer is destroyed
};
using TexturePtr = std::shared_ptr<Texture>;

// How an SVG becomes pixels: shared by the cache and by the build step that rasterises the art
// ahead of time, so both name a raster by the same (content, pixel size) key.
struct SvgSource {
    std::string text;  // with its size spelled out
    float width = 0, height = 0;  // design units
};
bool readSvgFile(const std::string& path, SvgSource& out, std::string& why);
// False when the size was cut down to what a texture can hold.
bool svgPixelSize(const SvgSource& svg, float scale, int& pw, int& ph);
std::string rasterFileName(const SvgSource& svg, int pw, int ph);
// The caller frees the surface; null when it cannot be rasterised.
SDL_Surface* rasteriseSvg(const SvgSource& svg, int pw, int ph);
// A kept raster of exactly that size, or null.
SDL_Surface* loadRasterFile(const std::string& file, int pw, int ph);
// Atomic (written beside and renamed), from any thread; the format is RasterFile.h.
void saveRaster(SDL_Surface* s, const std::string& path);

// A texture of the surface's pixels. On a software renderer it is kept as ARGB8888 pixels the
// renderer can read directly (see Renderer::drawTexture); elsewhere it is the renderer's own.
SDL_Texture* createTexture(SDL_Renderer* r, SDL_Surface* s);

class TextureCache {
public:
    static TextureCache& getInstance();

    // The renderer textures are made for, and the pixels per design unit to rasterise at. A new
    // renderer or scale empties the cache, so SVG is rasterised again at the new scale.
    void setRenderer(SDL_Renderer* r, float pixelScale);
    // Call before destroying a renderer: its textures become empty and the cache forgets it.
    void rendererDestroyed(SDL_Renderer* r);
    SDL_Renderer* renderer() const { return renderer_; }
    float pixelScale() const { return scale_; }

    void addSearchPath(const std::string& dir);
    void clearSearchPaths();
    // Full path of a resource under the search paths, or empty.
    std::string resolve(const std::string& name) const;

    // A name resolves to its file under the search paths; a missing file falls back to the .svg
    // of the same stem. PNG and JPEG load as they are; SVG is rasterised at pixelScale().
    // Null when the image is missing or unreadable (logged once per name); drawing null draws nothing.
    TexturePtr get(const std::string& name);
    // Decodes on worker threads the images of `names` that are not cached yet, and caches them: a
    // screen about to be built then finds its pictures ready instead of decoding them one by one.
    // What cannot be loaded is left to get(), which reports it.
    void prefetch(const std::vector<std::string>& names);
    // Makes a texture from a surface (the caller keeps the surface); size is in design units.
    TexturePtr fromSurface(SDL_Surface* s, Size size);
    void remove(const std::string& name);
    // Drops every cached texture (a new renderer or a new scale); holders keep theirs alive.
    void clear();
    size_t size() const { return cache_.size(); }

    // Textures nothing but the cache holds are kept, most recently used first, up to this many
    // bytes; trim() lets the rest go (the director calls it when nodes are released).
    void setIdleBudget(size_t bytes) { idleBudget_ = bytes; }
    size_t idleBudget() const { return idleBudget_; }
    void trim();
    // Pixel bytes of the textures the cache holds, and of those that something else holds too.
    size_t bytesHeld() const;
    size_t bytesInUse() const;
    // Changes whenever the cache is emptied: holders of a texture by name fetch it again.
    uint64_t generation() const { return generation_; }

    // Where rasterised SVGs of at least RASTER_CACHE_MIN_PIXELS are kept between runs ("" = off).
    void setRasterCacheDir(const std::string& dir);
    static constexpr int64_t RASTER_CACHE_MIN_PIXELS = 128 * 128;
    // Read-only folders of art rasterised ahead of time (by felt-prerender), looked in first.
    void addPrebuiltRasterDir(const std::string& dir);
    void clearPrebuiltRasterDirs() { prebuiltDirs_.clear(); }
    // How many SVGs this cache had to rasterise itself (none were ready on disk).
    uint64_t rasterisedCount() const { return rasterised_; }

private:
    TextureCache() = default;
    SDL_Renderer* renderer_ = nullptr;
    float scale_ = 1;
    uint64_t generation_ = 0;
    std::string rasterCacheDir_;
    std::vector<std::string> prebuiltDirs_;
    uint64_t rasterised_ = 0;
    std::vector<std::string> paths_;
    struct Entry {
        TexturePtr texture;
        uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, Entry> cache_;
    uint64_t useTick_ = 0;
    size_t idleBudget_ = 2u << 20;
    std::unordered_set<std::string> reported_;

    // An image's pixels, made without touching the cache or the renderer (any thread).
    struct Decoded {
        SDL_Surface* surface = nullptr;  // null with the reason in `why`
        Size size;
        bool rasterised = false;
        bool opaque = false;
        std::string why;
    };
    Decoded decode(const std::string& name) const;
    // Null with the reason in `why` when the image cannot be made.
    TexturePtr load(const std::string& name, std::string& why);
    TexturePtr adopt(Decoded& d, std::string& why);
    TexturePtr makeTexture(SDL_Surface* s, Size size, bool opaque);
};

}  // namespace eng
