/*
 * Picks the settings and data directories once, at construction, and creates directories on
 * request. Each choice falls from the override to the environment and then to the home directory,
 * so a later change of environment doesn't move an existing object. Choosing a path creates
 * nothing; that is left to ensureDir.
 */
#include "engine/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

Paths::Paths(fs::path configOverride, fs::path dataOverride)
    : configDir_(resolve(configOverride, "XDG_CONFIG_HOME", ".config")),
      dataDir_(resolve(dataOverride, "XDG_DATA_HOME", fs::path(".local") / "share")) {}

fs::path Paths::homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A missing entry also returns 0, so found is tested too. pw_dir points into buf, and the
    // return copies it before buf is destroyed.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

fs::path Paths::resolve(const fs::path& override, const char* xdgVariable, const fs::path& homeFallback) {
    if (!override.empty()) return override;
    if (const char* x = std::getenv(xdgVariable); x && *x && fs::path(x).is_absolute()) return fs::path(x) / "felt";
    fs::path home = homeDir();
    if (home.empty()) {
        // Nowhere better to go: next to where we were started, so settings still persist.
        log::warn("Paths: no home directory; using {} under the current directory", homeFallback.string());
        home = ".";
    }
    return home / homeFallback / "felt";
}

bool Paths::ensureDir(const fs::path& dir, std::string* error) {
    auto fail = [&](const fs::path& at, int err) {
        if (error) *error = at.string() + ": " + std::strerror(err);
        return false;
    };
    if (dir.empty()) return fail(dir, ENOENT);
    // Walk down from the root so each missing level is made with our mode, not the default one.
    fs::path at;
    for (const auto& part : dir) {
        at /= part;
        // An absolute path starts with "/" and a trailing slash gives an empty last part; neither
        // is a level to create.
        if (part.empty() || part == "/") continue;
        // EEXIST also arises when a plain file has this name; the stat below rejects that.
        if (::mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return fail(at, errno);
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return fail(dir, errno);
    if (!S_ISDIR(st.st_mode)) return fail(dir, ENOTDIR);
    return true;
}

}  // namespace eng
