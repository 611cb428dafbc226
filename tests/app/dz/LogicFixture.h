#pragma once
// A feature logic object's world without a socket: an offline "game" connection in the registry,
// server packets fed into it as frames, the messages the client sends read back from their debug
// dumps (secret fields show as "***"), and the custom events raised.
#include <gtest/gtest.h>
#include <google/protobuf/text_format.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <any>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/Registry.h"
#include "engine/EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt::test {

class LogLines final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override { lines.emplace_back(msg.payload.begin(), msg.payload.end()); }
    void flush_() override {}
};

class LogicTest : public eng::test::EngineTest {
protected:
    struct Sent {
        uint16_t id = 0;
        std::string type;  // message name
        std::string dump;  // text format
    };
    struct Heard {
        std::string name;
        std::any data;
    };

    void SetUp() override {
        EngineTest::SetUp();
        Registry::shared().clear();
        lines_ = std::make_shared<LogLines>();
        oldLogger_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("logic-test", lines_);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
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
        spdlog::set_default_logger(oldLogger_);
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

    // Every message sent on "game" so far, in order.
    std::vector<Sent> sent() const {
        static constexpr std::string_view PREFIX = "NetManager:sendMsg game ";
        std::vector<Sent> out;
        for (const auto& l : lines_->lines) {
            if (l.rfind(PREFIX, 0) != 0) continue;
            std::string_view rest = std::string_view(l).substr(PREFIX.size());
            size_t sp1 = rest.find(' ');
            size_t sp2 = rest.find(' ', sp1 + 1);
            Sent s;
            s.id = static_cast<uint16_t>(std::stoi(std::string(rest.substr(0, sp1))));
            s.type = std::string(rest.substr(sp1 + 1, sp2 - sp1 - 1));
            std::string_view dump = rest.substr(sp2 + 1);
            s.dump = std::string(dump.substr(1, dump.size() - 2));  // without the braces
            out.push_back(std::move(s));
        }
        return out;
    }
    template <class T>
    static T as(const Sent& s) {
        T msg;
        EXPECT_EQ(s.type, T::descriptor()->name());
        EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(s.dump, &msg)) << s.dump;
        return msg;
    }

    bool logged(std::string_view text) const {
        for (const auto& l : lines_->lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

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
    std::shared_ptr<LogLines> lines_;
    std::shared_ptr<spdlog::logger> oldLogger_;
    eng::ErrorReporter oldReporter_;
};

}  // namespace felt::test
