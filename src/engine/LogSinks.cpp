/*
 * Builds the default logger as one filtering sink in front of the terminal and file sinks. Each
 * message is escaped, counted against earlier lines of the same text, then forwarded or only
 * counted; a later window, a full table or a flush turns the count into a summary line. The counts
 * need no lock of their own, since base_sink holds its mutex around sink_it_ and flush_.
 */
#include "engine/LogSinks.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <fmt/format.h>

#include "engine/Paths.h"

namespace eng::log {

std::string escapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, because a signed char would make UTF-8 bytes from 0x80 up negative and send
        // them into the control-byte branch.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\n    ";
        } else if (c < 0x20 || c == 0x7f) {
            if (c == '\t') {
                out += ch;
                continue;
            }
            out += fmt::format("\\x{:02x}", c);
        } else {
            out += ch;
        }
    }
    return out;
}

SafeSink::SafeSink(std::vector<spdlog::sink_ptr> sinks, Limits limits) : sinks_(std::move(sinks)), limits_(limits) {}

void SafeSink::forward(const spdlog::details::log_msg& msg, std::string_view text) {
    spdlog::details::log_msg copy(msg);
    copy.payload = spdlog::string_view_t(text.data(), text.size());
    for (auto& s : sinks_)
        if (s->should_log(copy.level)) s->log(copy);
}

// Goes straight to forward, so the summary is not itself counted; its level is that of the last
// suppressed line.
void SafeSink::summarise(const std::string& text, Run& run, spdlog::log_clock::time_point now) {
    if (run.suppressed == 0) return;
    const std::string line = fmt::format("({} more of: {})", run.suppressed, text.substr(0, 120));
    spdlog::details::log_msg msg(now, spdlog::source_loc{}, spdlog::string_view_t{}, run.level,
                                 spdlog::string_view_t{});
    forward(msg, line);
    run.suppressed = 0;
}

void SafeSink::sink_it_(const spdlog::details::log_msg& msg) {
    std::string text = escapeForLog(std::string_view(msg.payload.data(), msg.payload.size()));
    const auto now = msg.time;
    auto it = runs_.find(text);
    if (it == runs_.end()) {
        // A full table is emptied once its pending counts are written, which bounds memory but
        // lets each text start a fresh burst.
        if (runs_.size() >= limits_.maxTexts) {
            for (auto& [t, run] : runs_) summarise(t, run, now);
            runs_.clear();
        }
        it = runs_.emplace(text, Run{now, 0, 0, msg.level}).first;
    }
    Run& run = it->second;
    if (now - run.start >= limits_.window) {
        summarise(it->first, run, now);
        run.start = now;
        run.lines = 0;
    }
    if (++run.lines > limits_.burst) {
        ++run.suppressed;
        run.level = msg.level;
        return;
    }
    forward(msg, text);
}

// Resets only the suppressed counts: lines stays, so a text past its burst is held back until its
// window ends or the table is emptied.
void SafeSink::flush_() {
    const auto now = spdlog::log_clock::now();
    for (auto& [text, run] : runs_) summarise(text, run, now);
    for (auto& s : sinks_) s->flush();
}

void installDefaultLogger(const std::filesystem::path& dataDir) {
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stdout_color_sink_mt>()};
    std::string error;
    if (Paths::ensureDir(dataDir, &error)) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataDir / "felt.log").string(),
                                                                                   LOG_FILE_BYTES, LOG_FILES_KEPT));
        } catch (const spdlog::spdlog_ex& e) {
            error = e.what();
        }
    }
    auto logger = std::make_shared<spdlog::logger>("felt", std::make_shared<SafeSink>(std::move(sinks)));
    logger->set_level(spdlog::default_logger()->level());
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    // The file is read while the game runs (a bug report, a tail): it may lag a second, no more.
    spdlog::flush_every(std::chrono::seconds(1));
    // Comes after set_default_logger so that the warning passes through the new sinks.
    if (!error.empty()) spdlog::warn("log: no log file in {}: {}", dataDir.string(), error);
}

}  // namespace eng::log
