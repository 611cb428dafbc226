#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

Texture::Texture(SDL_Texture* tex, int pixelWidth, int pixelHeight, Size size)
    : tex_(tex), pw_(pixelWidth), ph_(pixelHeight), size_(size) {}

Texture::~Texture() {
    if (tex_) SDL_DestroyTexture(tex_);
}

TextureCache& TextureCache::getInstance() {
    static TextureCache* c = new TextureCache();  // never destroyed: textures may outlive main
    return *c;
}

void TextureCache::setRenderer(SDL_Renderer* r, float pixelScale) {
    if (r != renderer_ || std::fabs(pixelScale - scale_) > 1e-3f) clear();
    renderer_ = r;
    scale_ = pixelScale > 0 ? pixelScale : 1;
}

void TextureCache::addSearchPath(const std::string& dir) {
    for (auto& p : paths_)
        if (p == dir) return;
    paths_.push_back(dir);
}

void TextureCache::clearSearchPaths() { paths_.clear(); }

std::string TextureCache::resolve(const std::string& name) const {
    std::error_code ec;
    if (!name.empty() && name[0] == '/') return fs::exists(name, ec) ? name : std::string();
    for (auto& dir : paths_) {
        fs::path p = fs::path(dir) / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

TexturePtr TextureCache::get(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    TexturePtr t = load(name);
    if (t) cache_[name] = t;
    else if (reported_.insert(name).second) log::warn("TextureCache: image not found or unreadable: {}", name);
    return t;
}

TexturePtr TextureCache::fromSurface(SDL_Surface* s, Size size) {
    if (!s || !renderer_) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(tex, s->w, s->h, size);
}

namespace {
// The width and height an SVG declares (attributes or viewBox), in design units.
bool svgSize(const std::string& text, float& w, float& h) {
    auto attr = [&](const char* key, float& out) {
        auto svg = text.find("<svg");
        if (svg == std::string::npos) return false;
        auto end = text.find('>', svg);
        std::string head = text.substr(svg, end - svg);
        auto k = head.find(std::string(" ") + key + "=\"");
        if (k == std::string::npos) return false;
        out = std::strtof(head.c_str() + k + std::strlen(key) + 3, nullptr);
        return out > 0;
    };
    if (attr("width", w) && attr("height", h)) return true;
    auto vb = text.find("viewBox=\"");
    if (vb == std::string::npos) return false;
    std::istringstream in(text.substr(vb + 9));
    float x = 0, y = 0;
    in >> x >> y >> w >> h;
    return w > 0 && h > 0;
}
}  // namespace

TexturePtr TextureCache::load(const std::string& name) {
    if (!renderer_) return nullptr;
    std::string path = resolve(name);
    std::string svgPath;
    if (path.empty() || path.ends_with(".svg")) {
        std::string stem = name.substr(0, name.rfind('.'));
        svgPath = path.ends_with(".svg") ? path : resolve(stem + ".svg");
        if (svgPath.empty()) return nullptr;
    }
    if (!svgPath.empty()) {
        std::ifstream in(svgPath, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        std::string text = buf.str();
        float w = 0, h = 0;
        if (!svgSize(text, w, h)) {
            log::warn("TextureCache: {} declares no size", svgPath);
            return nullptr;
        }
        const int pw = std::max(1, static_cast<int>(std::lround(w * scale_)));
        const int ph = std::max(1, static_cast<int>(std::lround(h * scale_)));
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, pw, ph);
        SDL_RWclose(rw);
        if (!s) return nullptr;
        TexturePtr t = fromSurface(s, {w, h});
        SDL_FreeSurface(s);
        return t;
    }
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    TexturePtr t = fromSurface(s, {static_cast<float>(s->w), static_cast<float>(s->h)});
    SDL_FreeSurface(s);
    return t;
}

void TextureCache::remove(const std::string& name) { cache_.erase(name); }

void TextureCache::clear() { cache_.clear(); }

}  // namespace eng
