#pragma once
// Where the executable's log goes: every line is made safe (text from a server cannot forge a
// line or send terminal escapes) and a line repeated in a burst is cut down to a count, then it
// goes to the terminal and to a small rotating file in the data directory.
#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng::log {

// Control bytes become \xNN; a newline stays, followed by an indent, so a continuation can never
// pass for a line of its own.
std::string escapeForLog(std::string_view text);

class SafeSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    struct Limits {
        int burst = 20;  // lines of one text per window before the rest is counted
        std::chrono::milliseconds window{10000};
        size_t maxTexts = 1024;  // texts tracked at once
    };
    explicit SafeSink(std::vector<spdlog::sink_ptr> sinks) : SafeSink(std::move(sinks), Limits{}) {}
    SafeSink(std::vector<spdlog::sink_ptr> sinks, Limits limits);

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    struct Run {
        spdlog::log_clock::time_point start;
        int lines = 0;
        long long suppressed = 0;
        spdlog::level::level_enum level = spdlog::level::info;
    };
    std::vector<spdlog::sink_ptr> sinks_;
    Limits limits_;
    std::unordered_map<std::string, Run> runs_;

    void forward(const spdlog::details::log_msg& msg, std::string_view text);
    void summarise(const std::string& text, Run& run, spdlog::log_clock::time_point now);
};

// The default logger of the executable: the terminal and <dataDir>/felt.log (2 MB, three old
// files kept), both behind a SafeSink, flushed every second. A file that cannot be opened leaves
// the terminal alone. Call spdlog::shutdown() before leaving main.
void installDefaultLogger(const std::filesystem::path& dataDir);

inline constexpr size_t LOG_FILE_BYTES = 2u << 20;
inline constexpr size_t LOG_FILES_KEPT = 3;

}  // namespace eng::log
