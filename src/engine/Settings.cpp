#include "engine/Settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A flat object nests one level; anything much deeper is not ours, and refusing it before the
// parser sees it keeps a file of a million "[" from costing gigabytes.
constexpr int MAX_DEPTH = 8;

bool nestedTooDeeply(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

Settings::Settings(fs::path file) : file_(std::move(file)) { load(); }

void Settings::reportLoad(std::string problem) {
    loadProblem_ = std::move(problem);
    log::warn("Settings: {}: {}; starting from empty settings", file_.string(), loadProblem_);
}

void Settings::load() {
    // Whatever the file holds, the client starts: a failure here (even running out of memory)
    // is a load problem, never an exception out of the constructor.
    try {
        loadUnguarded();
    } catch (const std::exception& e) {
        values_.clear();
        keepCorruptCopy_ = true;
        reportLoad(std::string("cannot be loaded (") + e.what() + ")");
    }
}

void Settings::loadUnguarded() {
    std::string problem;
    bool corrupt = false;
    if (readValues(values_, problem, corrupt)) {
        if (!problem.empty()) {
            keepCorruptCopy_ = true;
            loadProblem_ = problem;
            log::warn("Settings: {}: {}", file_.string(), loadProblem_);
        }
        return;
    }
    values_.clear();
    if (corrupt) keepCorruptCopy_ = true;
    else unreadable_ = true;
    reportLoad(problem);
}

// True when the file read as an object (or is missing); `problem` then names ignored entries.
// False with `problem` set otherwise; `corrupt` tells a file that read but did not parse from one
// that could not be read at all.
bool Settings::readValues(std::map<std::string, Value, std::less<>>& into, std::string& problem, bool& corrupt) {
    corrupt = false;
    std::error_code ec;
    auto st = fs::status(file_, ec);
    if (st.type() == fs::file_type::not_found) return true;  // first run
    if (ec) return problem = "cannot read: " + ec.message(), false;
    if (st.type() != fs::file_type::regular) return problem = "not a regular file", false;
    const auto size = fs::file_size(file_, ec);
    if (ec) return problem = "cannot read: " + ec.message(), false;
    if (size > MAX_FILE_BYTES) {
        corrupt = true;
        return problem = "too large (" + std::to_string(size) + " bytes)", false;
    }

    std::ifstream in(file_, std::ios::binary);
    if (!in.is_open()) return problem = "cannot read: " + std::string(std::strerror(errno)), false;
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return problem = "cannot read", false;

    corrupt = true;
    if (nestedTooDeeply(text)) {
        corruptText_ = std::move(text);
        return problem = "nested too deeply", false;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // Only the place: the parser's own message quotes the text, which holds the device id.
        corruptText_ = std::move(text);
        return problem = "not valid JSON (at byte " + std::to_string(e.byte) + ")", false;
    }
    if (!doc.is_object()) {
        corruptText_ = std::move(text);
        return problem = std::string("holds a JSON ") + doc.type_name() + ", not an object", false;
    }
    corrupt = false;

    std::string ignored;
    for (auto& [key, v] : doc.items()) {
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            // too large for a whole number we can hand back
        } else if (v.is_number_integer()) {
            into.emplace(key, v.get<std::int64_t>());
            continue;
        } else if (v.is_string()) {
            into.emplace(key, v.get<std::string>());
            continue;
        }
        ignored += (ignored.empty() ? "" : ", ") + key;
    }
    if (!ignored.empty()) problem = "ignored entries that are neither whole numbers nor strings: " + ignored;
    return true;
}

std::string Settings::recoverString(std::string_view key) const {
    if (corruptText_.empty()) return {};
    const std::string quoted = "\"" + std::string(key) + "\"";
    for (size_t at = corruptText_.find(quoted); at != std::string::npos; at = corruptText_.find(quoted, at + 1)) {
        size_t i = at + quoted.size();
        while (i < corruptText_.size() && std::isspace(static_cast<unsigned char>(corruptText_[i]))) ++i;
        if (i >= corruptText_.size() || corruptText_[i] != ':') continue;
        ++i;
        while (i < corruptText_.size() && std::isspace(static_cast<unsigned char>(corruptText_[i]))) ++i;
        if (i >= corruptText_.size() || corruptText_[i] != '"') continue;
        const size_t end = corruptText_.find_first_of("\"\\\n", i + 1);
        if (end == std::string::npos || corruptText_[end] != '"') continue;
        return corruptText_.substr(i + 1, end - i - 1);
    }
    return {};
}

std::int64_t Settings::getInt(std::string_view key, std::int64_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<std::int64_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

std::vector<std::string> Settings::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
}

bool Settings::store(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // With a write still owed, the same value must go out again, not be reported as stored.
        if (it->second == value && !writeFailing_) return true;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    return save();
}

bool Settings::setInt(std::string_view key, std::int64_t value) { return store(key, value); }

bool Settings::setString(std::string_view key, std::string_view value) {
    // Keep memory and file in step: what we hold is what a reload would give back.
    std::string clean = json(std::string(value)).dump(-1, ' ', false, json::error_handler_t::replace);
    return store(key, json::parse(clean).get<std::string>());
}

bool Settings::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return save();
}

bool Settings::save() {
    if (file_.empty()) return true;
    std::string error;
    bool ok = retryUnreadable(error);
    if (ok) {
        json doc = json::object();
        for (const auto& [k, v] : values_) std::visit([&, &key = k](const auto& x) { doc[key] = x; }, v);
        ok = write(doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n", error);
    }
    if (!ok && !writeFailing_) log::error("Settings: cannot write {}: {}", file_.string(), error);
    if (ok && writeFailing_) log::info("Settings: {} written again", file_.string());
    writeFailing_ = !ok;
    return ok;
}

// A file that could not be read may hold everything the player had: it is only replaced once it
// has been read, and what it held is kept under the changes made meanwhile.
bool Settings::retryUnreadable(std::string& error) {
    if (!unreadable_) return true;
    std::map<std::string, Value, std::less<>> onDisk;
    std::string problem;
    bool corrupt = false;
    if (!readValues(onDisk, problem, corrupt) && !corrupt) {
        error = "the file could not be read (" + problem + "); it is kept, and the changes stay in memory";
        return false;
    }
    unreadable_ = false;
    if (corrupt) keepCorruptCopy_ = true;
    for (auto& [k, v] : onDisk) values_.emplace(k, std::move(v));
    return true;
}

bool Settings::write(const std::string& text, std::string& error) {
    if (keepCorruptCopy_) {
        fs::path copy = file_;
        copy += ".corrupt";
        std::error_code ec;
        if (fs::exists(file_, ec)) {
            std::string copyError;
            if (!copyFileAtomically(file_, copy, copyError)) {
                error = "cannot keep a copy of the unreadable file (" + copyError + "), so it is not replaced";
                return false;
            }
            log::info("Settings: the unreadable {} was kept as {}", file_.string(), copy.string());
        }
    }
    if (!writeFileAtomically(file_, text, error)) return false;
    keepCorruptCopy_ = false;
    return true;
}

}  // namespace eng
