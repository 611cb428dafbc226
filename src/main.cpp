// felt: flags, window, main loop; nothing else.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Boot.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/GlProbe.h"
#include "engine/Log.h"
#include "engine/LogSinks.h"
#include "engine/Paths.h"
#include "engine/Texture.h"

namespace {

const char* const USAGE =
    "usage: felt [options]\n"
    "  --headless           draw offscreen and play no sound (no display or sound card needed)\n"
    "  --window WxH         window or surface size in pixels (default 1136x640)\n"
    "  --frames N           stop after N frames\n"
    "  --screenshot FILE    save the last frame as PNG\n"
    "  --config-dir DIR     where settings.json lives (default $XDG_CONFIG_HOME/felt)\n"
    "  --data-dir DIR       writable data: voice files, logs (default $XDG_DATA_HOME/felt)\n"
    "  --res-dir DIR        game resources (default: the build's res/)\n"
    "  --help               this text\n";

struct Options {
    eng::AppConfig app;
    std::string configDir, dataDir, resDir = FELT_RES_DIR;
};

bool parseSize(std::string_view s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    try {
        w = std::stoi(std::string(s.substr(0, x)));
        h = std::stoi(std::string(s.substr(x + 1)));
    } catch (...) {
        return false;
    }
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Returns 0 to go on, otherwise the exit code (after printing help or an error).
int parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "felt: %.*s needs a value\n%s", int(flag.size()), flag.data(), USAGE);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return -1;
        } else if (a == "--headless") {
            o.app.headless = true;
        } else if (a == "--window") {
            const char* v = value(a);
            if (!v) return 2;
            if (!parseSize(v, o.app.width, o.app.height)) {
                std::fprintf(stderr, "felt: --window wants WxH, e.g. 1136x640 (got '%s')\n", v);
                return 2;
            }
        } else if (a == "--frames") {
            const char* v = value(a);
            if (!v) return 2;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (!end || *end || n < 1) {
                std::fprintf(stderr, "felt: --frames wants a whole number of at least 1 (got '%s')\n", v);
                return 2;
            }
            o.app.maxFrames = static_cast<int>(n);
        } else if (a == "--screenshot") {
            const char* v = value(a);
            if (!v) return 2;
            o.app.screenshotPath = v;
        } else if (a == "--config-dir") {
            const char* v = value(a);
            if (!v) return 2;
            o.configDir = v;
        } else if (a == "--data-dir") {
            const char* v = value(a);
            if (!v) return 2;
            o.dataDir = v;
        } else if (a == "--res-dir") {
            const char* v = value(a);
            if (!v) return 2;
            o.resDir = v;
        } else {
            std::fprintf(stderr, "felt: unknown option '%s'\n%s", argv[i], USAGE);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures come and go with the screens. Their pixels get mappings of their own, so what a
    // screen lets go returns to the system instead of staying in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    if (argc == 2 && std::string_view(argv[1]) == eng::GlProbe::FLAG) return eng::GlProbe::runChild();
    Options opt;
    if (int rc = parseArgs(argc, argv, opt)) return rc < 0 ? 0 : rc;

    // A player can attach the log file to a bug report.
    eng::log::installDefaultLogger(eng::Paths(opt.configDir, opt.dataDir).dataDir());
    felt::configureDisplay(opt.app.width, opt.app.height);
    auto& textures = eng::TextureCache::getInstance();
    textures.addSearchPath(opt.resDir);
    textures.addPrebuiltRasterDir(FELT_PREBUILT_RASTER_DIR);
    textures.setRasterCacheDir((eng::Paths::resolve({}, "XDG_CACHE_HOME", ".cache") / "raster").string());
    opt.app.glProbeProgram = "/proc/self/exe";
    eng::Application app;
    if (!app.init(opt.app)) return 1;
    // Declared after the application, so the device closes before SDL does. Offscreen runs
    // (tests, screenshots) play nothing and need no sound card.
    std::shared_ptr<eng::Audio> audio;
    if (opt.app.headless) audio = std::make_shared<eng::SilentAudio>();
    else audio = std::make_shared<eng::SdlAudio>(eng::AudioOptions{16, opt.resDir});

    // A failed boot has been reported; the window stays up, showing no scene.
    felt::boot({opt.configDir, opt.dataDir, audio});
    const int rc = app.run();
    felt::shutdown();
    spdlog::shutdown();
    return rc;
}
