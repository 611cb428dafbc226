// The executable's log: text from outside cannot forge lines or send terminal escapes, and a
// flood of one line is cut down to a count.
#include "engine/LogSinks.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace eng::log {
namespace {

// A newline stays a newline, but the text after it is indented by four spaces, so it cannot pass
// for the start of a new log line. Tabs and UTF-8 text come through as they are. The NUL case
// passes its length, 5, because a plain C string would end at the NUL.
TEST(LogEscape, ControlBytesAreShownNotObeyed) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"玩家 12345", "玩家 12345"},
        {"nick\n[2026-12-27] [info] forged", "nick\n    [2026-12-27] [info] forged"},
        {"red \x1b[31mX", "red \\x1b[31mX"},
        {"cr\rbell\a del\x7f", "cr\\x0dbell\\x07 del\\x7f"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"tab\tkept", "tab\tkept"},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeForLog(c.in), c.out);
}

class SafeSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The capacity exceeds what a test sends, so no line is pushed out before it is counted.
        // The bare "%v" pattern lets a test check how a line starts.
        ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(10000);
        ring->set_pattern("%v");
        SafeSink::Limits limits;
        limits.burst = 3;
        limits.window = std::chrono::milliseconds(1000);
        limits.maxTexts = 4;
        logger = std::make_shared<spdlog::logger>("t", std::make_shared<SafeSink>(std::vector<spdlog::sink_ptr>{ring}, limits));
    }
    void at(int ms, const std::string& text) {
        // Hands the message to the sink with a chosen time, so a 1000 ms window can pass without
        // waiting.
        spdlog::details::log_msg msg(base + std::chrono::milliseconds(ms), spdlog::source_loc{}, "t",
                                     spdlog::level::warn, text);
        logger->sinks()[0]->log(msg);
    }
    std::vector<std::string> lines() const { return ring->last_formatted(); }

    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> ring;
    std::shared_ptr<spdlog::logger> logger;
    spdlog::log_clock::time_point base = spdlog::log_clock::now();
};

TEST_F(SafeSinkTest, AFloodOfOneLineBecomesACount) {
    // i / 10 spreads the lines over 0 to 99 ms, inside one window: 3 pass and 997 are held back.
    for (int i = 0; i < 1000; ++i) at(i / 10, "bad data at NetManager: cannot parse");
    at(5, "another line");
    EXPECT_EQ(lines().size(), 4u) << "three of the flood and the other line";
    at(1500, "bad data at NetManager: cannot parse");  // the window is over
    const auto l = lines();
    ASSERT_EQ(l.size(), 6u);
    // The summary of the old window is written before the line that opens the new one.
    EXPECT_NE(l[4].find("(997 more of: bad data at NetManager"), std::string::npos) << l[4];
    EXPECT_EQ(l[5].rfind("bad data at NetManager", 0), 0u);
}

TEST_F(SafeSinkTest, CountsAreNotLostWhenTextsChurnOrTheLogFlushes) {
    for (int i = 0; i < 5; ++i) at(0, "same");
    // Together with "same" these make five texts against a limit of 4; 5 sent less a burst of 3
    // leaves 2 to report.
    for (int i = 0; i < 4; ++i) at(0, "other " + std::to_string(i));  // past maxTexts: summaries first
    bool counted = false;
    for (const auto& l : lines()) counted |= l.find("(2 more of: same)") != std::string::npos;
    EXPECT_TRUE(counted);

    for (int i = 0; i < 6; ++i) at(0, "late");
    // A flush reports the held-back count at once, here 6 - 3 = 3, though the window is still
    // open.
    logger->flush();
    EXPECT_NE(lines().back().find("(3 more of: late)"), std::string::npos) << lines().back();
}

}  // namespace
}  // namespace eng::log
