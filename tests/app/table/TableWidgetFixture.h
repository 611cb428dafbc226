#pragma once
// The table's popups on a plain scene: the game's layouts and art, the table client on an offline
// "game" connection (sent messages read back from its debug log), the table model and the player
// data service in the registry, and the signed-in player's chips and table state.
#include <GameMessage.pb.h>
#include <google/protobuf/text_format.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/PopupFixture.h"
#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/login/G_User.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt::test {

class SentLogSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override { lines.emplace_back(msg.payload.begin(), msg.payload.end()); }
    void flush_() override {}
};

class TableWidgetTest : public PopupTest {
protected:
    static constexpr int64_t SELF_UID = 7001;

    void SetUp() override {
        PopupTest::SetUp();
        sink_ = std::make_shared<SentLogSink>();
        oldLogger_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("widget", sink_);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);

        NetConfig config;
        config.name = "game";
        net = NetManager::createOffline(config);
        center.addObserver("game", net);
        logic = std::make_shared<DZGameLogic>(center, app);
        common = std::make_shared<DZCommonModel>();
        auto& registry = Registry::shared();
        registry.set("DZGameLogic", logic);
        registry.set("DZCommonModel", common);
        oldUser_ = G_User;
        G_User.id = SELF_UID;
    }

    void TearDown() override {
        Registry::shared().clear();
        logic.reset();
        common.reset();
        center = NetNotifyCenter();
        net.reset();
        G_User = oldUser_;
        PopupTest::TearDown();
        spdlog::set_default_logger(oldLogger_);
    }

    // The own record of the player data service, as 210 leaves it.
    void setChips(int64_t money) {
        DZPlayerGameInfo info;
        info.uid = SELF_UID;
        info.money = money;
        common->updatePlayerGameInfo(info);
    }

    // A cash table where the player sits in server seat 3 in that state, or only looks on (state 0).
    void sitWithState(int64_t state) {
        EnterTableData d;
        if (state != PlayerState::look) {
            SeatRecord me;
            me.seat = 3;
            me.uid = SELF_UID;
            me.money = 5000;
            me.state = state;
            me.isEmpty = false;
            d.players.push_back(me);
            d.seat = 3;
        }
        ASSERT_TRUE(logic->getTableModel()->updateTableData(d));
    }

    // The messages of one command sent on "game" so far, parsed back.
    template <class M>
    std::vector<M> sentOf(uint16_t id) const {
        static const std::string prefix = "NetManager:sendMsg game ";
        std::vector<M> out;
        for (const auto& l : sink_->lines) {
            if (l.rfind(prefix, 0) != 0) continue;
            std::istringstream in(l.substr(prefix.size()));
            uint16_t got = 0;
            std::string name, rest;
            in >> got >> name;
            std::getline(in, rest);
            if (got != id) continue;
            auto open = rest.find('{');
            auto close = rest.rfind('}');
            M m;
            EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(rest.substr(open + 1, close - open - 1), &m))
                << rest;
            out.push_back(m);
        }
        return out;
    }
    // Every command id sent on "game" so far, in order.
    std::vector<uint16_t> sentIds() const {
        static const std::string prefix = "NetManager:sendMsg game ";
        std::vector<uint16_t> out;
        for (const auto& l : sink_->lines) {
            if (l.rfind(prefix, 0) != 0) continue;
            std::istringstream in(l.substr(prefix.size()));
            uint16_t id = 0;
            in >> id;
            out.push_back(id);
        }
        return out;
    }

    std::shared_ptr<NetManager> net;
    NetNotifyCenter center;
    std::shared_ptr<DZGameLogic> logic;
    std::shared_ptr<DZCommonModel> common;

private:
    std::shared_ptr<SentLogSink> sink_;
    std::shared_ptr<spdlog::logger> oldLogger_;
    GUserRecord oldUser_;
};

}  // namespace felt::test
