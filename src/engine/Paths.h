#pragma once
// Where the client keeps its own files, after the XDG base directories:
//   config (settings.json): --config-dir, else $XDG_CONFIG_HOME/felt, else ~/.config/felt
//   data (voice files, logs): --data-dir, else $XDG_DATA_HOME/felt, else ~/.local/share/felt
// An XDG variable that is empty or not absolute counts as unset, as the XDG rules ask.
#include <filesystem>
#include <string>

namespace eng {

class Paths {
public:
    // Reads the environment now; an empty override follows it.
    explicit Paths(std::filesystem::path configOverride = {}, std::filesystem::path dataOverride = {});

    const std::filesystem::path& configDir() const { return configDir_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path settingsFile() const { return configDir_ / "settings.json"; }

    // One directory by the rule above: the override, else $<xdgVariable>/felt, else
    // <homeDir()>/<homeFallback>/felt.
    static std::filesystem::path resolve(const std::filesystem::path& override, const char* xdgVariable,
                                         const std::filesystem::path& homeFallback);

    // Creates the directory and any missing parents with mode 0700 (existing ones keep theirs).
    // True when it is a directory afterwards; otherwise `error` says why.
    static bool ensureDir(const std::filesystem::path& dir, std::string* error = nullptr);

    // $HOME, else the user's home from the password database, else "".
    static std::filesystem::path homeDir();

private:
    std::filesystem::path configDir_, dataDir_;
};

}  // namespace eng
