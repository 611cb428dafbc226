#pragma once
// The settings store: a flat JSON object of whole numbers and strings, kept in one file and
// rewritten atomically on every change (temporary file in the same directory, fsync, rename,
// fsync of the directory), so a crash leaves either the old file or the new one. Mode 0600;
// missing directories are made with 0700 on the first write.
//
// A file that is not such an object (or larger than MAX_FILE_BYTES, or nested deeper than a flat
// object can be) is reported once, read as empty, and left as it is until the first change; that
// write first keeps a complete, synced copy of it as "<file>.corrupt" and replaces nothing when the
// copy fails. Entries that are neither whole numbers nor strings are reported and ignored, and
// dropped at the next write. A file that exists but cannot be read is never replaced: changes are
// kept in memory, and each later change tries to read it again and merge.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Settings {
public:
    // Memory only: nothing is read or written (tests of game code).
    Settings() = default;
    // Reads the file now; a missing file is an empty store and is not an error.
    explicit Settings(std::filesystem::path file);

    // The default comes back when the key is missing or holds the other kind of value.
    std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::vector<std::string> keys() const;

    // Each change is written at once. False when that write failed: the value is kept in memory
    // and the next change tries again. A change that changes nothing writes nothing.
    bool setInt(std::string_view key, std::int64_t value);
    // Text that is not valid UTF-8 is stored with U+FFFD in place of the bad bytes.
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    // Writes the store now.
    bool save();

    const std::filesystem::path& file() const { return file_; }
    // Why the file was read as (partly) empty; "" when it read cleanly or did not exist.
    const std::string& loadProblem() const { return loadProblem_; }

    // A string value still legible in the raw text of a file that did not parse, found by the plain
    // form "key": "value" (no escapes); "" when there is none. Lets a key that matters outlive one
    // bad byte elsewhere in the file.
    std::string recoverString(std::string_view key) const;

    static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

private:
    using Value = std::variant<std::int64_t, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    std::string loadProblem_;
    std::string corruptText_;  // the raw text of a file that did not parse
    bool keepCorruptCopy_ = false;
    bool unreadable_ = false;
    bool writeFailing_ = false;

    void load();
    void loadUnguarded();
    bool readValues(std::map<std::string, Value, std::less<>>& into, std::string& problem, bool& corrupt);
    void reportLoad(std::string problem);
    bool retryUnreadable(std::string& error);
    bool write(const std::string& text, std::string& error);
    bool store(std::string_view key, Value value);
};

}  // namespace eng
