#pragma once
// Screenshots of the screens under test go to FELT_SHOT_DIR when it is set, and nowhere otherwise.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace felt::test {

inline std::string shotPath(const std::string& file) {
    const char* dir = std::getenv("FELT_SHOT_DIR");
    return dir && *dir ? (std::filesystem::path(dir) / file).string() : std::string();
}

}  // namespace felt::test
