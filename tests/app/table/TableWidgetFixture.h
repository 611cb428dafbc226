#pragma once
// The table's popups on a plain scene: the game's layouts and art, the table client on an offline
// "game" connection (which keeps the frames sent), the table model and the player
// data service in the registry, and the signed-in player's chips and table state.
#include <GameMessage.pb.h>

#include <memory>
#include <string>
#include <vector>

#include "app/PopupFixture.h"
#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/login/G_User.h"
#include "net/NetManager.h"
#include "engine/LogCapture.h"
#include "net/NetNotifyCenter.h"
#include "net/SentFrames.h"

namespace felt::test {

class TableWidgetTest : public PopupTest {
protected:
    static constexpr int64_t SELF_UID = 7001;

    void SetUp() override {
        PopupTest::SetUp();
        capture = std::make_unique<eng::test::LogCapture>();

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
        capture.reset();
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

    // The messages of one command sent on "game" so far, decoded.
    template <class M>
    std::vector<M> sentOf(uint16_t id) const {
        return test::sentOf<M>(*net, id);
    }
    // Every command id sent on "game" so far, in order.
    std::vector<uint16_t> sentIds() const { return test::sentIds(*net); }

    std::shared_ptr<NetManager> net;
    NetNotifyCenter center;
    std::shared_ptr<DZGameLogic> logic;
    std::shared_ptr<DZCommonModel> common;
    std::unique_ptr<eng::test::LogCapture> capture;

private:
    GUserRecord oldUser_;
};

}  // namespace felt::test
