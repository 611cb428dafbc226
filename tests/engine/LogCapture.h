#pragma once
// Routes the log into memory for the life of the object, at every level, so a test can see what
// was reported and how often. The one capture of all tests.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng::test {

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<Sink>()), old_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_pattern("%l %v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(old_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // "level text\n", oldest first.
    std::vector<std::string> lines() const { return sink_->copy(); }
    std::string text() const {
        std::string all;
        for (const auto& l : lines()) all += l;
        return all;
    }
    bool logged(std::string_view needle) const {
        for (const auto& l : lines())
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    // Lines at warning level or above that contain `needle`.
    int problems(std::string_view needle) const {
        int n = 0;
        for (const auto& l : lines())
            if ((l.rfind("warning", 0) == 0 || l.rfind("error", 0) == 0) && l.find(needle) != std::string::npos) ++n;
        return n;
    }
    void clear() { sink_->clear(); }

private:
    class Sink final : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::vector<std::string> copy() {
            std::lock_guard lock(mutex_);
            return lines_;
        }
        void clear() {
            std::lock_guard lock(mutex_);
            lines_.clear();
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            spdlog::memory_buf_t out;
            formatter_->format(msg, out);
            lines_.emplace_back(out.data(), out.size());
        }
        void flush_() override {}

    private:
        std::vector<std::string> lines_;
    };

    std::shared_ptr<Sink> sink_;
    std::shared_ptr<spdlog::logger> old_;
};

}  // namespace eng::test
