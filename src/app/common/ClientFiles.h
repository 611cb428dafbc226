#pragma once
// The settings store and the writable directory of the run, set once at boot. Until then the
// settings live in memory only and there is no writable directory.
#include <filesystem>
#include <memory>

namespace eng {
class Settings;
}

namespace felt {

eng::Settings& userSettings();
// nullptr goes back to a store in memory.
void setUserSettings(std::shared_ptr<eng::Settings> settings);

// Voice files and logs go here; empty until set.
const std::filesystem::path& writablePath();
void setWritablePath(std::filesystem::path dir);

}  // namespace felt
