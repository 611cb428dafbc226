/*
 * Drives client and peer from one loop: run moves the manual clock and updates the director, whose
 * scheduler serves both ends, while the bytes still cross real loopback sockets. A test therefore
 * sends, calls run or runUntil, and only then checks. Derived fixtures choose the peer's script
 * through scenario() and must call the base SetUp first, since connectTo needs the started server.
 */
#pragma once
// A clean director on a manual clock, the test peer on loopback attached to the same scheduler,
// and a capture of log lines and error reports. Minutes of reconnecting run in milliseconds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/LogCapture.h"
#include "engine/Scheduler.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "net/SocketTCP.h"

namespace felt::test {

using testserver::Fault;
using testserver::Scenario;
using testserver::TestServer;

class NetTest : public ::testing::Test {
protected:
    static constexpr double STEP = 0.05;

    void SetUp() override {
        eng::Director::reset();
        clock_ = std::make_shared<eng::ManualClock>();
        eng::Director::getInstance().setClock(clock_);
        // These times are shared by all sockets, so a value changed by an earlier test would carry
        // over without this reset.
        SocketTCP::timing() = {};
        log_ = std::make_unique<eng::test::LogCapture>();
        oldReporter_ = eng::setErrorReporter([this](const eng::ErrorReport& r) { reports.push_back(r); });
        server = std::make_unique<TestServer>(scenario());
        server->start();
        server->attach(eng::Director::getInstance().getScheduler());
    }

    // The server goes while the scheduler it was attached to still exists. The reporter captures
    // this fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override {
        center = NetNotifyCenter();
        server.reset();
        eng::Director::reset();
        eng::setErrorReporter(std::move(oldReporter_));
        log_.reset();
    }

    virtual Scenario scenario() { return {}; }

    eng::Scheduler& scheduler() { return eng::Director::getInstance().getScheduler(); }
    double now() { return scheduler().elapsed(); }

    // Runs frames of STEP seconds on the manual clock.
    void run(double seconds) {
        // The small margin absorbs rounding in the summed steps, which could otherwise add a
        // frame. Time is rounded up to whole steps: run(0.12) makes three.
        for (double t = 0; t < seconds - 1e-9; t += STEP) {
            clock_->advance(STEP);
            eng::Director::getInstance().update(float(STEP));
        }
    }
    template <class Pred>
    bool runUntil(Pred pred, double maxSeconds = 5) {
        // The condition is tested before each step, so one that already holds costs no time, and
        // once more after the last step.
        for (double t = 0; t < maxSeconds; t += STEP) {
            if (pred()) return true;
            run(STEP);
        }
        return pred();
    }

    std::shared_ptr<NetManager> connectTo(Conversation c, NetConfig config = {}) {
        config.host = "127.0.0.1";
        config.port = c == Conversation::Login ? server->loginPort() : server->gamePort();
        // Only this one name is replaced; any other name in the config is kept.
        if (config.name == "QmControllerSocket") config.name = c == Conversation::Login ? "login" : "game";
        auto net = NetManager::create(std::move(config));
        // Waits for both ends, because the client can be connected before the peer has accepted,
        // and a raw send would then have no connection to go to.
        EXPECT_TRUE(runUntil([&] { return net->isNetConnecting() && server->openConnections(c) > 0; }));
        return net;
    }

    bool logged(const std::string& text) const { return log_->logged(text); }

    std::unique_ptr<TestServer> server;
    NetNotifyCenter center;
    std::vector<eng::ErrorReport> reports;

private:
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::test::LogCapture> log_;
    eng::ErrorReporter oldReporter_;
};

// Builds a string that may hold zero bytes, which a plain literal would be cut at.
inline std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace felt::test
