// The game session's real feature handlers under server messages: every feature of the session on
// an offline "game" connection, the table scenes as stand-ins, the director running on a manual
// clock so that the timers, actions and scene changes the handlers start also run. A handler that
// throws is reported by the error hook and the session goes on; a crash or a sanitizer report is
// a fault in the client.
#include <google/protobuf/stubs/logging.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/game/GameLogic.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"
#include "platform/ActivityBridge.h"
#include "platform/FakeActivityBridge.h"
#include "platform/FakeYVTool.h"
#include "platform/YVTool.h"
#include "proto/Commands.h"

namespace {

using namespace felt;

inline const char* const TABLE_EVENTS[] = {
    TABLE_SITDOWN,     TABLE_UPDATE_TABLE_DATA, TABLE_UPDATE_SEAT,  TABLE_SET_DEALER,     TABLE_UPDATE_PLAYER_DATA,
    TABLE_PLAYER_TURN, TABLE_OPEN_PUBLIC_CARD,  TABLE_DEAL_CARD,    TABLE_SHOW_CARD_TYPE, TABLE_SETTLE_POND,
    TABLE_ROUND_OVER,  TABLE_ENTER_STAND_BY,    TABLE_ENTER_PLAY,   TABLE_PLAY_REP,       TABLE_QUIT_TABLE,
    TABLE_USE_PROP,    TABLE_USER_TALK,
};

// A table scene that reads the whole model on every table event, as a real scene redraws its
// seats, so a model left inconsistent by a message shows up at once.
class StandInTable : public ViewBase {
protected:
    void onCreate() override {
        auto& events = eng::Director::getInstance().getEventDispatcher();
        for (const char* name : TABLE_EVENTS) events.addCustomListener(name, [](eng::EventCustom&) { readModel(); }, this);
        events.resumeListenersForNode(this);
    }

private:
    static void readModel() {
        auto logic = Registry::shared().getShared<DZGameLogic>("DZGameLogic");
        if (!logic) return;
        const TableModel& m = *logic->getTableModel();
        int64_t sum = m.getSeat() + m.getDealerSeat() + m.getCurNeedBet();
        for (const auto& r : m.getAllRoleInfo()) sum += r->seat + r->client_seat + r->money + int64_t(r->handCard.size());
        for (auto p : m.getPonds()) sum += p;
        for (auto c : m.getPublicCard()) sum += c;
        if (m.getTempSelfInfo()) sum += m.getTempSelfInfo()->money;
        volatile int64_t sink = sum;
        (void)sink;
    }
};

struct Session {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    std::shared_ptr<NetManager> net;
    ViewRegistry views;
    std::vector<const CommandInfo*> commands;  // what the game server may send
    size_t reports = 0;

    Session() {
        // FELT_FUZZ_LOG=1 shows the client's log, to read what one input did.
        spdlog::set_level(std::getenv("FELT_FUZZ_LOG") ? spdlog::level::debug : spdlog::level::off);
        google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
        eng::setErrorReporter([this](const eng::ErrorReport&) { ++reports; });
        platform::setYVTool(std::make_shared<platform::FakeYVTool>());
        auto bridge = std::make_shared<platform::FakeActivityBridge>();
        bridge->setAndroid(false);
        platform::setActivityBridge(bridge);
        // Layouts of the popups a handler may open; no renderer, so no texture is ever loaded.
        eng::LayoutLoader::getInstance().addSearchPath(FELT_RES_DIR);

        auto& d = eng::Director::getInstance();
        d.setClock(clock);
        d.runWithScene(eng::Scene::create());
        d.applySceneChange();

        for (const auto& c : commandTable())
            if (c.conversation == Conversation::Game && c.direction != Direction::ToServer) commands.push_back(&c);

        for (const char* root : {"app.games.dz.table", "app.games.dz.mtt", "app.games.dz.sng"})
            for (const char* name : {"TableView", "DZMatchTableView", "DZSNGTableView"})
                views.add(root, name, ViewClass{{}, [] { return std::make_shared<StandInTable>(); }});
        auto& registry = Registry::shared();
        auto center = std::make_shared<NetNotifyCenter>();
        NetConfig config;
        config.name = "game";
        net = NetManager::createOffline(config);
        center->addObserver("game", net);
        registry.set("NetNotifyCenter", center);
        registry.set("App", std::make_shared<MyApp>(MyAppConfig{{VIEW_ROOT_HALL_LOGIN}, "MainScene"}, views));
        for (const auto& f : gameFeatures())
            if (f.create) f.create(registry);
    }

    // As the client's shutdown: the features go before the statics they reach.
    ~Session() { Registry::shared().clear(); }

    void frame(double seconds) {
        clock->advance(seconds);
        eng::Director::getInstance().update();
    }
};

}  // namespace

// Fontconfig keeps its first pattern cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

// Input: records of [command index, body length low byte, high byte, body...]. Each record is
// one frame followed by a short frame of the director; the input ends with a few seconds of
// frames so that the timers and actions started by the handlers run out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session s;
    size_t pos = 0;
    while (pos + 3 <= size) {
        const CommandInfo& cmd = *s.commands[data[pos] % s.commands.size()];
        const size_t len = std::min<size_t>(data[pos + 1] | size_t(data[pos + 2]) << 8, size - pos - 3);
        const std::string frame =
            encodeFrame(cmd.id, std::string_view(reinterpret_cast<const char*>(data + pos + 3), len));
        s.net->receive(frame.data(), frame.size());
        s.frame(1.0 / 30);
        pos += 3 + len;
    }
    for (int i = 0; i < 4; ++i) s.frame(1.0);
    s.net->clearSentFrames();  // the offline connection keeps what the handlers sent
    return 0;
}
