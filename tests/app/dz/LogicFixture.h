#pragma once
// A feature logic object's world without a socket: an offline "game" connection in the registry,
// server packets fed into it as frames, the frames the client sends kept by the connection, the
// log captured, and the custom events raised.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/Registry.h"
#include "engine/EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "engine/LogCapture.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt::test {

class LogicTest : public eng::test::EngineTest {
protected:
    struct Heard {
        std::string name;
        std::any data;
    };

    void SetUp() override {
        EngineTest::SetUp();
        Registry::shared().clear();
        log_ = std::make_unique<eng::test::LogCapture>();
        oldReporter_ = eng::setErrorReporter([this](const eng::ErrorReport& r) { reports.push_back(r); });
        NetConfig config;
        config.name = "game";
        game = NetManager::createOffline(config);
        center.addObserver("game", game);
    }
    void TearDown() override {
        Registry::shared().clear();
        center = NetNotifyCenter();
        game.reset();
        eng::setErrorReporter(std::move(oldReporter_));
        log_.reset();
        EngineTest::TearDown();
    }

    // One server packet, as the socket would hand it over.
    void inject(uint16_t id, const google::protobuf::MessageLite& msg) {
        std::string frame = encodeFrame(id, msg);
        game->receive(frame.data(), frame.size());
    }
    void injectBody(uint16_t id, std::string_view body) {
        std::string frame = encodeFrame(id, body);
        game->receive(frame.data(), frame.size());
    }

    // Every frame sent on "game" so far, in order.
    const std::vector<SentFrame>& sent() const { return game->sentFrames(); }
    template <class T>
    static T as(const SentFrame& s) {
        return s.decode<T>();
    }

    bool logged(std::string_view text) const { return log_->logged(text); }

    // Records the custom events of these names from now on.
    void listen(std::initializer_list<const char*> names) {
        for (const char* name : names)
            eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
                name, [this, name](eng::EventCustom& e) { heard.push_back({name, e.data}); }, 1);
    }
    std::vector<std::string> heardNames() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.name);
        return out;
    }

    NetNotifyCenter center;
    std::shared_ptr<NetManager> game;
    std::vector<Heard> heard;
    std::vector<eng::ErrorReport> reports;

private:
    std::unique_ptr<eng::test::LogCapture> log_;
    eng::ErrorReporter oldReporter_;
};

}  // namespace felt::test
