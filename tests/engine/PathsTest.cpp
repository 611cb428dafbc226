/*
 * Checks how the configuration and data directories are chosen and how missing directories are
 * made. Each table row sets the environment through ScopedEnv, builds a Paths and compares the
 * resulting directories; one more test removes HOME altogether. The directory test works on real
 * files below a temporary directory. The environment belongs to the whole process, so it is set
 * before Paths is built and put back when the test ends.
 */
#include "engine/Paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Sets or unsets environment variables for one test and puts them back after.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a name records the old value; a second one would otherwise save
        // the test's own value as the original.
        if (!saved_.count(name)) {
            const char* old = ::getenv(name);
            // The value is copied because getenv points into the environment, which the next call
            // may change. nullopt remembers that the variable was not set, which differs from set
            // but empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// One row: the inputs, then the two directories expected from them. Configuration and data are
// resolved independently, so a row may mix their sources.
struct PathCase {
    const char* label;
    const char* configOverride;
    const char* dataOverride;
    const char* xdgConfig;  // nullptr: unset
    const char* xdgData;
    const char* home;
    const char* config;
    const char* data;
};

// GoogleTest finds this by argument type and prints the label for a failing row instead of the raw
// bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.label; }

class PathResolution : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathResolution, FollowsOverrideThenXdgThenHome) {
    const PathCase& c = GetParam();
    // Declared before paths, so the variables are restored however the test body is left.
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", c.xdgConfig);
    env.set("XDG_DATA_HOME", c.xdgData);
    env.set("HOME", c.home);
    Paths paths(c.configOverride, c.dataOverride);
    EXPECT_EQ(paths.configDir(), fs::path(c.config));
    EXPECT_EQ(paths.dataDir(), fs::path(c.data));
    EXPECT_EQ(paths.settingsFile(), fs::path(c.config) / "settings.json");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathResolution,
    ::testing::Values(
        PathCase{"xdg set", "", "", "/x/cfg", "/x/data", "/home/u", "/x/cfg/felt", "/x/data/felt"},
        PathCase{"xdg unset", "", "", nullptr, nullptr, "/home/u", "/home/u/.config/felt", "/home/u/.local/share/felt"},
        PathCase{"xdg empty", "", "", "", "", "/home/u", "/home/u/.config/felt", "/home/u/.local/share/felt"},
        PathCase{"xdg relative is ignored", "", "", "cfg", "data", "/home/u", "/home/u/.config/felt",
                 "/home/u/.local/share/felt"},
        PathCase{"overrides win over xdg", "/o/c", "/o/d", "/x/cfg", "/x/data", "/home/u", "/o/c", "/o/d"},
        PathCase{"one override, the other follows xdg", "/o/c", "", nullptr, "/x/data", "/home/u", "/o/c",
                 "/x/data/felt"}),
    [](const auto& tp) {
        // GoogleTest allows only letters, digits and underscores here, so "xdg set" becomes
        // "xdg_set". Labels must still differ after the replacement.
        std::string n = tp.param.label;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Paths, WithoutHomeFallsBackToTheUserDatabase) {
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", nullptr);
    env.set("HOME", nullptr);
    fs::path config = Paths().configDir();
    EXPECT_FALSE(config.empty());
    // The home directory depends on the account running the test, so only the last two parts of
    // the path are checked.
    EXPECT_EQ(config.filename(), "felt");
    EXPECT_EQ(config.parent_path().filename(), ".config");
}

TEST(Paths, EnsureDirMakesEveryMissingLevelPrivate) {
    TempDir tmp;
    fs::path deep = tmp / "a" / "b" / "c";
    std::string error;
    ASSERT_TRUE(Paths::ensureDir(deep, &error)) << error;
    // The topmost and the deepest new level are both checked, since a mode applied just to the
    // last one would leave the parents more open.
    EXPECT_EQ(TempDir::mode(tmp / "a"), 0700u);
    EXPECT_EQ(TempDir::mode(deep), 0700u);
    EXPECT_TRUE(Paths::ensureDir(deep)) << "an existing directory is fine";

    // A plain file in the way is a failure, both as the target and as a parent of it, and the
    // message for the first names the path.
    TempDir::write(tmp / "file", "x");
    EXPECT_FALSE(Paths::ensureDir(tmp / "file", &error));
    EXPECT_NE(error.find("file"), std::string::npos);
    EXPECT_FALSE(Paths::ensureDir(tmp / "file" / "below", &error));
}

}  // namespace
}  // namespace eng
