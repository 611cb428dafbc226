// A hostile server floods cheap bad frames: every one is still dispatched and reported, and the
// log stays bounded instead of growing with every byte received.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>

#include "GameMessage.pb.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/LogSinks.h"
#include "net/Frame.h"
#include "net/NetManager.h"

namespace felt {
namespace {

// Counts lines and message bytes and stores no text. The base class holds its mutex around
// sink_it_, so plain counters are enough, and the test reads them after the flood is over.
class CountingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    size_t lines = 0, bytes = 0;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        ++lines;
        bytes += msg.payload.size();
    }
    void flush_() override {}
};

TEST(Flood, BadFramesAreHandledOneByOneAndTheLogStaysBounded) {
    eng::Director::reset();
    auto counting = std::make_shared<CountingSink>();
    // The default logger and the error reporter are process-wide, so both are put back at the end.
    // The reporter here captures locals by reference and must not stay installed once this
    // function returns.
    auto old = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>(
        "flood", std::make_shared<eng::log::SafeSink>(std::vector<spdlog::sink_ptr>{counting}));
    // Debug lines have to count too: at spdlog's default level they would be dropped before the
    // sink and the bound would prove less.
    logger->set_level(spdlog::level::debug);
    spdlog::set_default_logger(logger);
    size_t reports = 0;
    auto oldReporter = eng::setErrorReporter([&](const eng::ErrorReport& r) {
        ++reports;
        EXPECT_EQ(r.traceback.find("stack traceback"), std::string::npos) << "bad data costs no backtrace";
    });

    auto net = NetManager::createOffline({});
    int good = 0;
    net->addMessageListener<UpdataUserMoneyServerMsg>(216, [&](const UpdataUserMoneyServerMsg&) { ++good; });
    // A one-byte body that cannot be a money message: a field tag with no value.
    const std::string bad = encodeFrame(216, std::string(1, '\x08'));
    std::string chunk;
    // A bad frame is 9 bytes, an 8-byte header and one body byte. A chunk is therefore 180000
    // bytes, and five rounds feed 900000 bytes, 100000 frames, straight into receive without a
    // socket.
    for (int i = 0; i < 20000; ++i) chunk += bad;
    for (int round = 0; round < 5; ++round) net->receive(chunk.data(), chunk.size());
    UpdataUserMoneyServerMsg money;
    money.set_money(5);
    const std::string after = encodeFrame(216, money.SerializeAsString());
    net->receive(after.data(), after.size());
    logger->flush();

    eng::setErrorReporter(oldReporter);
    spdlog::set_default_logger(old);
    EXPECT_EQ(reports, 100000u) << "each bad frame is still reported";
    EXPECT_EQ(good, 1) << "the good frame after the flood is handled";
    EXPECT_LT(counting->lines, 200u);
    EXPECT_LT(counting->bytes, 100000u) << "about " << counting->bytes << " bytes for " << chunk.size() * 5;
}

}  // namespace
}  // namespace felt
