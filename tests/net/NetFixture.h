#pragma once
// A clean director on a manual clock, the test peer on loopback attached to the same scheduler,
// and a capture of log lines and error reports. Minutes of reconnecting run in milliseconds.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TestServer.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Scheduler.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "net/SocketTCP.h"

namespace felt::test {

using testserver::Fault;
using testserver::Scenario;
using testserver::TestServer;

class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override { lines.emplace_back(msg.payload.begin(), msg.payload.end()); }
    void flush_() override {}
};

class NetTest : public ::testing::Test {
protected:
    static constexpr double STEP = 0.05;

    void SetUp() override {
        eng::Director::reset();
        clock_ = std::make_shared<eng::ManualClock>();
        eng::Director::getInstance().setClock(clock_);
        SocketTCP::timing() = {};
        sink_ = std::make_shared<LineSink>();
        oldLogger_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("test", sink_);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
        oldReporter_ = eng::setErrorReporter([this](const eng::ErrorReport& r) { reports.push_back(r); });
        server = std::make_unique<TestServer>(scenario());
        server->start();
        server->attach(eng::Director::getInstance().getScheduler());
    }

    void TearDown() override {
        center = NetNotifyCenter();
        server.reset();
        eng::Director::reset();
        eng::setErrorReporter(std::move(oldReporter_));
        spdlog::set_default_logger(oldLogger_);
    }

    virtual Scenario scenario() { return {}; }

    eng::Scheduler& scheduler() { return eng::Director::getInstance().getScheduler(); }
    double now() { return scheduler().elapsed(); }

    // Runs frames of STEP seconds on the manual clock.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += STEP) {
            clock_->advance(STEP);
            eng::Director::getInstance().update(float(STEP));
        }
    }
    template <class Pred>
    bool runUntil(Pred pred, double maxSeconds = 5) {
        for (double t = 0; t < maxSeconds; t += STEP) {
            if (pred()) return true;
            run(STEP);
        }
        return pred();
    }

    std::shared_ptr<NetManager> connectTo(Conversation c, NetConfig config = {}) {
        config.host = "127.0.0.1";
        config.port = c == Conversation::Login ? server->loginPort() : server->gamePort();
        if (config.name == "QmControllerSocket") config.name = c == Conversation::Login ? "login" : "game";
        auto net = NetManager::create(std::move(config));
        EXPECT_TRUE(runUntil([&] { return net->isNetConnecting() && server->openConnections(c) > 0; }));
        return net;
    }

    bool logged(const std::string& text) const {
        for (const auto& l : sink_->lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<TestServer> server;
    NetNotifyCenter center;
    std::vector<eng::ErrorReport> reports;

private:
    std::shared_ptr<eng::ManualClock> clock_;
    std::shared_ptr<LineSink> sink_;
    std::shared_ptr<spdlog::logger> oldLogger_;
    eng::ErrorReporter oldReporter_;
};

inline std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace felt::test
