#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes the descriptor and removes the temporary file unless the write went through.
struct TempFile {
    int fd = -1;
    std::string path;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

Settings::Settings(fs::path file) : file_(std::move(file)) { load(); }

void Settings::reportLoad(std::string problem) {
    loadProblem_ = std::move(problem);
    log::warn("Settings: {}: {}; starting from empty settings", file_.string(), loadProblem_);
}

void Settings::load() {
    std::error_code ec;
    auto st = fs::status(file_, ec);
    if (st.type() == fs::file_type::not_found) return;  // first run
    if (ec) return reportLoad("cannot read: " + ec.message());
    if (st.type() != fs::file_type::regular) return reportLoad("not a regular file");

    std::ifstream in(file_, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) return reportLoad("cannot read");

    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        keepCorruptCopy_ = true;
        return reportLoad(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) {
        keepCorruptCopy_ = true;
        return reportLoad(std::string("holds a JSON ") + doc.type_name() + ", not an object");
    }

    std::string ignored;
    for (auto& [key, v] : doc.items()) {
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            // too large for a whole number we can hand back
        } else if (v.is_number_integer()) {
            values_.emplace(key, v.get<std::int64_t>());
            continue;
        } else if (v.is_string()) {
            values_.emplace(key, v.get<std::string>());
            continue;
        }
        ignored += (ignored.empty() ? "" : ", ") + key;
    }
    if (!ignored.empty()) {
        keepCorruptCopy_ = true;
        loadProblem_ = "ignored entries that are neither whole numbers nor strings: " + ignored;
        log::warn("Settings: {}: {}", file_.string(), loadProblem_);
    }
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
        if (it->second == value) return true;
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
    json doc = json::object();
    for (const auto& [k, v] : values_) std::visit([&, &key = k](const auto& x) { doc[key] = x; }, v);
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    std::string error;
    bool ok = write(text, error);
    if (!ok && !writeFailing_) log::error("Settings: cannot write {}: {}", file_.string(), error);
    if (ok && writeFailing_) log::info("Settings: {} written again", file_.string());
    writeFailing_ = !ok;
    return ok;
}

bool Settings::write(const std::string& text, std::string& error) {
    fs::path dir = file_.parent_path();
    if (dir.empty()) dir = ".";
    if (!Paths::ensureDir(dir, &error)) return false;

    TempFile tmp;
    // Built in steps: GCC 12 at -O3 reports a false -Wrestrict on the chained concatenation.
    std::string leaf = ".";
    leaf += file_.filename().string();
    leaf += ".XXXXXX";
    std::string pattern = (dir / leaf).string();
    tmp.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (tmp.fd < 0) return error = errnoText("cannot create a temporary file in " + dir.string()), false;
    tmp.path = pattern;
    if (::fchmod(tmp.fd, 0600) != 0) return error = errnoText("chmod"), false;
    if (!writeAll(tmp.fd, text)) return error = errnoText("write"), false;
    if (::fsync(tmp.fd) != 0) return error = errnoText("fsync"), false;
    int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) return error = errnoText("close"), false;

    if (keepCorruptCopy_) {
        std::error_code ec;
        fs::path copy = file_;
        copy += ".corrupt";
        fs::copy_file(file_, copy, fs::copy_options::overwrite_existing, ec);
        if (ec) log::warn("Settings: cannot keep a copy of {}: {}", file_.string(), ec.message());
        else log::info("Settings: the unreadable {} was kept as {}", file_.string(), copy.string());
    }
    if (::rename(tmp.path.c_str(), file_.c_str()) != 0) return error = errnoText("rename"), false;
    tmp.keep = true;
    keepCorruptCopy_ = false;

    // The rename itself is only durable once the directory is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
