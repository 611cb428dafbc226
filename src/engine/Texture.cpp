#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/Log.h"
#include "engine/RasterFile.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// One flag per live renderer; textures hold it to learn that SDL has already freed them.
std::unordered_map<SDL_Renderer*, std::shared_ptr<bool>>& rendererFlags() {
    static auto* m = new std::unordered_map<SDL_Renderer*, std::shared_ptr<bool>>();
    return *m;
}

std::shared_ptr<bool> flagOf(SDL_Renderer* r) {
    if (!r) return nullptr;
    auto& slot = rendererFlags()[r];
    if (!slot) slot = std::make_shared<bool>(true);
    return slot;
}

// Beyond this a texture is refused by most GPUs and costs too much memory anyway.
constexpr int MAX_TEXTURE_SIDE = 8192;

}  // namespace

Texture::Texture(SDL_Texture* tex, int pixelWidth, int pixelHeight, Size size, SDL_Renderer* owner)
    : tex_(tex), pw_(pixelWidth), ph_(pixelHeight), size_(size), owner_(flagOf(owner)) {}

Texture::~Texture() {
    if (tex_ && alive()) SDL_DestroyTexture(tex_);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache* c = new TextureCache();  // never destroyed: textures may outlive main
    return *c;
}

void TextureCache::setRenderer(SDL_Renderer* r, float pixelScale) {
    pixelScale = pixelScale > 0 ? pixelScale : 1;
    if (r != renderer_ || std::fabs(pixelScale - scale_) > 1e-3f) clear();
    renderer_ = r;
    scale_ = pixelScale;
}

void TextureCache::rendererDestroyed(SDL_Renderer* r) {
    if (!r) return;
    auto& flags = rendererFlags();
    if (auto it = flags.find(r); it != flags.end()) {
        *it->second = false;
        flags.erase(it);  // a later renderer at the same address gets a fresh flag
    }
    if (r == renderer_) {
        clear();
        renderer_ = nullptr;
    }
}

void TextureCache::addSearchPath(const std::string& dir) {
    for (auto& p : paths_)
        if (p == dir) return;
    paths_.push_back(dir);
}

void TextureCache::clearSearchPaths() { paths_.clear(); }

std::string TextureCache::resolve(const std::string& name) const {
    std::error_code ec;
    if (name.empty()) return {};
    if (name[0] == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    for (auto& dir : paths_) {
        fs::path p = fs::path(dir) / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

namespace {
uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// Written beside its final name and renamed, so a reader never sees half a file.
void saveRaster(SDL_Surface* s, const std::string& path) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "_" +
                            std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    if (writeRasterFile(s, tmp)) {
        fs::rename(tmp, path, ec);
        if (ec) fs::remove(tmp, ec);
    } else {
        fs::remove(tmp, ec);
        log::debug("TextureCache: cannot keep raster {}", path);
    }
}

void TextureCache::setRasterCacheDir(const std::string& dir) { rasterCacheDir_ = dir; }

TexturePtr TextureCache::get(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = cache_.find(name); it != cache_.end()) {
        it->second.lastUse = ++useTick_;
        return it->second.texture;
    }
    if (!renderer_) return nullptr;  // not an error of the image: try again once there is a renderer
    std::string why;
    TexturePtr t = load(name, why);
    if (t) cache_[name] = Entry{t, ++useTick_};
    else if (reported_.insert(name).second) log::warn("TextureCache: {}: {}", name, why);
    return t;
}

namespace {

bool isOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

SDL_Texture* createTexture(SDL_Renderer* r, SDL_Surface* s) {
    if (!r || !s) return nullptr;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return SDL_CreateTextureFromSurface(r, s);
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    bool ok = tex != nullptr;
    if (ok) {
        if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
        ok = SDL_UpdateTexture(tex, nullptr, argb->pixels, argb->pitch) == 0;
        if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    }
    if (argb != s) SDL_FreeSurface(argb);
    if (!ok && tex) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    return tex;
}

TexturePtr TextureCache::fromSurface(SDL_Surface* s, Size size) {
    return s ? makeTexture(s, size, isOpaque(s)) : nullptr;
}

TexturePtr TextureCache::makeTexture(SDL_Surface* s, Size size, bool opaque) {
    if (!s || !renderer_) return nullptr;
    SDL_Texture* tex = createTexture(renderer_, s);
    if (!tex) return nullptr;
    // An image without a see-through pixel is copied, not blended: far cheaper in software, and
    // the renderer blends it again whenever it is drawn see-through.
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(tex, s->w, s->h, size, renderer_);
}

namespace {

bool endsWithNoCase(const std::string& s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The name without its extension (a dot in a directory name is not an extension).
std::string stemOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

// The opening tag of the root <svg> element, comments and the prolog skipped; `end` is where
// more attributes could go.
std::string rootTag(const std::string& text, size_t& end) {
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            i = text.find("-->", i);
            if (i == std::string::npos) return {};
            continue;
        }
        if (text.compare(i, 4, "<svg") == 0 && i + 4 < text.size() &&
            (std::isspace(static_cast<unsigned char>(text[i + 4])) || text[i + 4] == '>' || text[i + 4] == '/')) {
            end = text.find('>', i);
            if (end == std::string::npos) return {};
            if (text[end - 1] == '/') --end;
            return text.substr(i, end - i);
        }
        ++i;
    }
    return {};
}

// An attribute's value in a tag, either quote style; empty when absent.
std::string attribute(const std::string& tag, std::string_view key) {
    size_t i = 0;
    while ((i = tag.find(key, i)) != std::string::npos) {
        const bool startsName = i > 0 && std::isspace(static_cast<unsigned char>(tag[i - 1]));
        size_t j = i + key.size();
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
        if (startsName && j < tag.size() && tag[j] == '=') {
            ++j;
            while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j]))) ++j;
            if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
                const auto close = tag.find(tag[j], j + 1);
                if (close != std::string::npos) return tag.substr(j + 1, close - j - 1);
            }
        }
        i += key.size();
    }
    return {};
}

// A length in px (the SVG user unit, our design unit); 0 for relative units or garbage.
float lengthPx(const std::string& v) {
    if (v.empty()) return 0;
    char* end = nullptr;
    float n = std::strtof(v.c_str(), &end);
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               unit.end());
    float k = 0;
    if (unit.empty() || unit == "px") k = 1;
    else if (unit == "pt") k = 96.0f / 72.0f;
    else if (unit == "pc") k = 16;
    else if (unit == "in") k = 96;
    else if (unit == "cm") k = 96 / 2.54f;
    else if (unit == "mm") k = 96 / 25.4f;
    const float px = n * k;
    return std::isfinite(px) && px > 0 && px < 1e5f ? px : 0;
}

// The size an SVG declares, in design units: width and height, completed from the viewBox.
// `explicitSize` tells whether both were given as absolute lengths; `tagEnd` is where the root
// tag's attributes end.
bool svgSize(const std::string& text, float& w, float& h, bool& explicitSize, size_t& tagEnd) {
    const std::string tag = rootTag(text, tagEnd);
    if (tag.empty()) return false;
    w = lengthPx(attribute(tag, "width"));
    h = lengthPx(attribute(tag, "height"));
    explicitSize = w > 0 && h > 0;
    float vw = 0, vh = 0;
    std::string vb = attribute(tag, "viewBox");
    std::replace(vb.begin(), vb.end(), ',', ' ');
    std::istringstream in(vb);
    float vx = 0, vy = 0;
    if (!(in >> vx >> vy >> vw >> vh) || !(vw > 0) || !(vh > 0) || vw > 1e5f || vh > 1e5f) vw = vh = 0;
    if (explicitSize) return true;
    if (vw <= 0) return false;
    if (w > 0) h = w * vh / vw;
    else if (h > 0) w = h * vw / vh;
    else w = vw, h = vh;
    return true;
}

}  // namespace

bool readSvgFile(const std::string& path, SvgSource& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        why = "cannot read " + path;
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    out.text = buf.str();
    bool explicitSize = false;
    size_t tagEnd = 0;
    if (!svgSize(out.text, out.width, out.height, explicitSize, tagEnd)) {
        why = path + " is an SVG without a size: give the <svg> element width and height or a viewBox";
        return false;
    }
    // The rasteriser reads a missing height as the viewBox's, not as the width's aspect: spell
    // out the size we mean (later attributes win).
    if (!explicitSize)
        out.text.insert(tagEnd,
                        " width=\"" + std::to_string(out.width) + "\" height=\"" + std::to_string(out.height) + "\"");
    return true;
}

bool svgPixelSize(const SvgSource& svg, float scale, int& pw, int& ph) {
    pw = std::max(1, static_cast<int>(std::lround(svg.width * scale)));
    ph = std::max(1, static_cast<int>(std::lround(svg.height * scale)));
    if (pw <= MAX_TEXTURE_SIDE && ph <= MAX_TEXTURE_SIDE) return true;
    const float k = static_cast<float>(MAX_TEXTURE_SIDE) / static_cast<float>(std::max(pw, ph));
    pw = std::max(1, static_cast<int>(static_cast<float>(pw) * k));
    ph = std::max(1, static_cast<int>(static_cast<float>(ph) * k));
    return false;
}

std::string rasterFileName(const SvgSource& svg, int pw, int ph) {
    char key[64];
    std::snprintf(key, sizeof key, "%016llx_%dx%d.px%d", static_cast<unsigned long long>(fnv1a(svg.text)), pw, ph,
                  RASTER_FILE_VERSION);
    return key;
}

SDL_Surface* rasteriseSvg(const SvgSource& svg, int pw, int ph) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.text.data(), static_cast<int>(svg.text.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
    if (rw) SDL_RWclose(rw);
    return s;
}

SDL_Surface* loadRasterFile(const std::string& file, int pw, int ph) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? readRasterFile(file, pw, ph) : nullptr;
}

void TextureCache::addPrebuiltRasterDir(const std::string& dir) {
    if (!dir.empty() && std::find(prebuiltDirs_.begin(), prebuiltDirs_.end(), dir) == prebuiltDirs_.end())
        prebuiltDirs_.push_back(dir);
}

namespace {

// The pixel format textures are made of, and the opacity scan, done where the image was decoded
// (a worker, when prefetched) rather than on the frame that adopts it.
void toTextureFormat(SDL_Surface*& s, bool& opaque) {
    if (!s) return;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(s);
            s = argb;
        }
    }
    opaque = isOpaque(s);
}

}  // namespace

TextureCache::Decoded TextureCache::decode(const std::string& name) const {
    Decoded d;
    std::string path = resolve(name);
    if (path.empty()) {
        path = resolve(stemOf(name) + ".svg");
        if (path.empty()) {
            d.why = "no such image (nor an .svg of the same name)";
            return d;
        }
    }
    if (!endsWithNoCase(path, ".svg")) {
        d.surface = IMG_Load(path.c_str());
        if (!d.surface) d.why = "cannot decode " + path + ": " + IMG_GetError();
        else d.size = {static_cast<float>(d.surface->w), static_cast<float>(d.surface->h)};
        toTextureFormat(d.surface, d.opaque);
        return d;
    }
    SvgSource svg;
    if (!readSvgFile(path, svg, d.why)) return d;
    int pw = 0, ph = 0;
    if (!svgPixelSize(svg, scale_, pw, ph))
        log::warn("TextureCache: {} at {}x{} pixels is too large; rasterised smaller", name, pw, ph);
    const std::string file = rasterFileName(svg, pw, ph);
    // Art rasterised ahead of time (at build) comes first; then what earlier runs kept. Large
    // images rasterise slowly (a full-screen table takes ~100 ms at 1x).
    SDL_Surface* s = nullptr;
    for (const auto& dir : prebuiltDirs_)
        if ((s = loadRasterFile((fs::path(dir) / file).string(), pw, ph))) break;
    std::string cached;
    if (!s && !rasterCacheDir_.empty() && static_cast<int64_t>(pw) * ph >= RASTER_CACHE_MIN_PIXELS) {
        cached = (fs::path(rasterCacheDir_) / file).string();
        s = loadRasterFile(cached, pw, ph);
        if (s) cached.clear();
    }
    if (!s) {
        s = rasteriseSvg(svg, pw, ph);
        d.rasterised = true;
    }
    if (!s) {
        d.why = "cannot rasterise " + path + ": " + IMG_GetError();
        return d;
    }
    if (!cached.empty()) saveRaster(s, cached);
    d.surface = s;
    d.size = {svg.width, svg.height};
    toTextureFormat(d.surface, d.opaque);
    return d;
}

TexturePtr TextureCache::adopt(Decoded& d, std::string& why) {
    if (d.rasterised) ++rasterised_;
    if (!d.surface) {
        why = d.why;
        return nullptr;
    }
    TexturePtr t = makeTexture(d.surface, d.size, d.opaque);
    SDL_FreeSurface(d.surface);
    d.surface = nullptr;
    if (!t) why = std::string("cannot make a texture: ") + SDL_GetError();
    return t;
}

TexturePtr TextureCache::load(const std::string& name, std::string& why) {
    Decoded d = decode(name);
    return adopt(d, why);
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
    if (!renderer_) return;
    std::vector<std::string> todo;
    std::unordered_set<std::string> seen;
    for (const auto& n : names)
        if (!n.empty() && !cache_.contains(n) && !reported_.contains(n) && seen.insert(n).second) todo.push_back(n);
    if (todo.empty()) return;
    // The image loaders initialise themselves on first use; do that here, not in a race.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::vector<Decoded> out(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < todo.size();) out[i] = decode(todo[i]);
    };
    const size_t workers = std::min<size_t>(todo.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> pool;
    for (size_t k = 1; k < workers; ++k) {
        try {
            // SDL keeps an error message per thread, which only its own threads free.
            pool.emplace_back([&] {
                work();
                SDL_TLSCleanup();
            });
        } catch (const std::system_error&) {
            break;  // fewer threads; this one still works through the list
        }
    }
    work();
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < todo.size(); ++i) {
        std::string why;
        if (TexturePtr t = adopt(out[i], why)) cache_[todo[i]] = Entry{std::move(t), ++useTick_};
    }
}

void TextureCache::remove(const std::string& name) { cache_.erase(name); }

namespace {
size_t bytesOf(const TexturePtr& t) { return static_cast<size_t>(t->pixelWidth()) * static_cast<size_t>(t->pixelHeight()) * 4; }
}  // namespace

void TextureCache::trim() {
    // Runs whenever nodes are released: count first, sort only when over the budget.
    size_t idleBytes = 0;
    for (const auto& [name, e] : cache_)
        if (e.texture.use_count() == 1) idleBytes += bytesOf(e.texture);
    if (idleBytes <= idleBudget_) return;
    std::vector<std::pair<uint64_t, const std::string*>> idle;
    for (const auto& [name, e] : cache_)
        if (e.texture.use_count() == 1) idle.emplace_back(e.lastUse, &name);
    std::sort(idle.begin(), idle.end());  // least recently used first
    std::vector<std::string> gone;
    for (const auto& [use, name] : idle) {
        if (idleBytes <= idleBudget_) break;
        idleBytes -= bytesOf(cache_.at(*name).texture);
        gone.push_back(*name);
    }
    for (const auto& n : gone) cache_.erase(n);
}

size_t TextureCache::bytesHeld() const {
    size_t n = 0;
    for (const auto& [name, e] : cache_) n += bytesOf(e.texture);
    return n;
}

size_t TextureCache::bytesInUse() const {
    size_t n = 0;
    for (const auto& [name, e] : cache_)
        if (e.texture.use_count() > 1) n += bytesOf(e.texture);
    return n;
}

void TextureCache::clear() {
    cache_.clear();
    ++generation_;
}

}  // namespace eng
