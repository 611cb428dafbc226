// felt-prerender OUT_DIR RES_DIR SCALE...
// Rasterises every SVG under RES_DIR at each scale into OUT_DIR, named as the texture cache looks
// for them, so the client's first start and first popups read rasters instead of rasterising.
// Files of OUT_DIR that no SVG names any more are removed.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: felt-prerender OUT_DIR RES_DIR SCALE...\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path res = argv[2];
    std::vector<float> scales;
    for (int i = 3; i < argc; ++i) {
        const float k = std::strtof(argv[i], nullptr);
        if (!(k > 0 && k <= 8)) {
            std::fprintf(stderr, "felt-prerender: bad scale '%s'\n", argv[i]);
            return 2;
        }
        scales.push_back(k);
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    std::set<std::string> wanted;
    int made = 0, failed = 0;
    for (const auto& e : fs::recursive_directory_iterator(res, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".svg") continue;
        eng::SvgSource svg;
        std::string why;
        if (!eng::readSvgFile(e.path().string(), svg, why)) {
            std::fprintf(stderr, "felt-prerender: %s\n", why.c_str());
            ++failed;
            continue;
        }
        for (float k : scales) {
            int pw = 0, ph = 0;
            eng::svgPixelSize(svg, k, pw, ph);
            const std::string name = eng::rasterFileName(svg, pw, ph);
            wanted.insert(name);
            if (fs::exists(out / name, ec)) continue;
            SDL_Surface* s = eng::rasteriseSvg(svg, pw, ph);
            if (!s) {
                std::fprintf(stderr, "felt-prerender: cannot rasterise %s: %s\n", e.path().c_str(), IMG_GetError());
                ++failed;
                continue;
            }
            eng::saveRaster(s, (out / name).string());
            SDL_FreeSurface(s);
            ++made;
        }
    }
    for (const auto& e : fs::directory_iterator(out, ec))
        if (e.is_regular_file() && !wanted.count(e.path().filename().string())) fs::remove(e.path(), ec);
    std::printf("felt-prerender: %d rasters made, %zu kept in %s\n", made, wanted.size(), out.c_str());
    return failed ? 1 : 0;
}
