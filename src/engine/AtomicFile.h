#pragma once
// Small files that are replaced whole: a temporary file in the same directory (mode 0600),
// written, synced, then renamed over the old one and the directory synced, so a crash or a full
// disk leaves either the old file or the new one, never a part.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Missing directories are made with mode 0700. False with `error` set when any step failed;
// the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view text, std::string& error);

// The same with the bytes of another file, copied in full and synced before the rename.
bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

}  // namespace eng
