/*
 * Connects the rank protocol on the game connection to the stored boards. A query goes out with a
 * board type and returns nothing; boards come in as separate commands, are turned from protobuf
 * into plain entries, stored in the model and announced by an event. The store comes before the
 * event because listeners read the model when they hear it. The boards share the conversion
 * templates and differ in their value fields.
 */
#include "app/games/dz/rank/DZRankLogic.h"

#include <cmath>

#include "app/common/FeatureConnections.h"
#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {

namespace {


// The entry fields every board shares; each board adds its value column.
template <class Msg>
DZRankEntry generalEntry(const Msg& m) {
    DZRankEntry e;
    e.Uid = m.accid();
    e.name = m.nick();
    e.icon = m.icon();
    e.sex = m.sex();
    e.level = m.level();
    e.rank = m.rank();
    e.trend = m.trend();
    return e;
}

DZRankEntry levelEntry(const AccountLevelRankList& m) {
    DZRankEntry e = generalEntry(m);
    e.curExp = m.curexp();
    e.nextLvExp = m.nextlvexp();
    return e;
}

DZRankEntry chipEntry(const ChipRankList& m) {
    DZRankEntry e = generalEntry(m);
    e.chip = m.chip();
    return e;
}

DZRankEntry profitEntry(const ProfitRankList& m) {
    DZRankEntry e = generalEntry(m);
    e.profit = m.profit();
    return e;
}

// Converts the top entries in the order received, then the own entry through the same function.
// Sorting is left to the model.
template <class List, class Entry>
DZRankUpdate board(const List& top, const Entry& self, DZRankEntry (*convert)(const Entry&)) {
    DZRankUpdate u;
    u.list.reserve(size_t(top.size()));
    for (const auto& e : top) u.list.push_back(convert(e));
    u.selfRank = convert(self);
    return u;
}

// Gives whole seconds of the device clock. Converting a double outside the int64 range is
// undefined, so the bounds, just inside about 9.22e18, turn such values into 0; NaN fails both
// comparisons and gives 0 too.
int64_t deviceSeconds() {
    const double t = std::floor(eng::Director::getInstance().getClock().wallTime());
    return t > -9.2e18 && t < 9.2e18 ? static_cast<int64_t>(t) : 0;
}

}  // namespace

void createDZRankLogic(Registry& registry) {
    auto nets = featureConnections(registry, "DZRankLogic");
    if (!nets) return;
    // The registry keeps the connections for the whole run, so the reference stays good.
    registry.set("DZRankLogic",
                 std::make_shared<DZRankLogic>(*nets, registry, registry.getShared<DZCommonModel>("DZCommonModel")));
}

DZRankLogic::DZRankLogic(NetNotifyCenter& center, Registry& registry, std::shared_ptr<const DZCommonModel> clock)
    : center_(center) {
    if (!clock) eng::log::warn("DZRankLogic:DZRankLogic no server clock; boards age on the device clock");
    // The model's clock refers to the common model only weakly, so the rank model does not keep it
    // alive. Each call locks it anew, and once it is gone the time comes from the device.
    std::weak_ptr<const DZCommonModel> weak = clock;
    model_ = std::make_shared<DZRankModel>([weak] {
        auto c = weak.lock();
        return c ? c->getCurSvrTime() : deviceSeconds();
    });
    // Registered ahead of the connection check, so the model can be found, with empty boards, even
    // when there is no connection.
    registry.set("DZRankModel", model_);
    auto net = center.getNetByName(GAME);
    if (!net) {
        eng::log::error("DZRankLogic:DZRankLogic no connection \"{}\"; the rank lists hear nothing", GAME);
        return;
    }
    listeners_.attach(net);
    listeners_.on<UpdataLevelRankServerMsg>(
        CMD_UPDATE_LEVEL_RANK, [this](const UpdataLevelRankServerMsg& m) { updateLevelRankList(m); });
    listeners_.on<UpdataChipRankServerMsg>(
        CMD_UPDATE_CHIP_RANK, [this](const UpdataChipRankServerMsg& m) { updateChipRankList(m); });
    listeners_.on<UpdataProfitRankServerMsg>(
        CMD_UPDATE_PROFIT_RANK, [this](const UpdataProfitRankServerMsg& m) { updateProfitRankList(m); });
}

DZRankLogic::~DZRankLogic() = default;

void DZRankLogic::queryRankList(std::optional<int64_t> type) {
    QueryRankListClientMsg msg;
    msg.set_ntype(type.value_or(0));
    eng::log::info("DZRankLogic:queryRankList nType={}", msg.ntype());
    center_.sendMsgByName(GAME, CMD_QUERY_RANK_LIST, msg);
}

// The list time in the message is only logged: the model stamps the board from its own clock on
// storing. A reply without an own entry reads as protobuf's default message, not as an error.
void DZRankLogic::updateLevelRankList(const UpdataLevelRankServerMsg& msg) {
    eng::log::info("DZRankLogic:updateLevelRankList {} entries, own rank {}, list time {}", msg.levelranktop_size(),
                   msg.ourlevelrank().rank(), msg.levelrankupdatatime());
    model_->updateLevelRankData(board(msg.levelranktop(), msg.ourlevelrank(), levelEntry));
    raise(EVENT_RANK_UPDATE_EXP_LIST);
}

void DZRankLogic::updateChipRankList(const UpdataChipRankServerMsg& msg) {
    eng::log::info("DZRankLogic:updateChipRankList {} entries, own rank {}, list time {}", msg.chipranktop_size(),
                   msg.ourchiprank().rank(), msg.chiprankupdatatime());
    model_->updateChipRankData(board(msg.chipranktop(), msg.ourchiprank(), chipEntry));
    raise(EVENT_RANK_UPDATE_CHIP_LIST);
}

void DZRankLogic::updateProfitRankList(const UpdataProfitRankServerMsg& msg) {
    eng::log::info("DZRankLogic:updateProfitRankList {} entries, own rank {}, list time {}",
                   msg.profitranktop_size(), msg.ourprofitrank().rank(), msg.profitrankupdatatime());
    // The profit board is the one the model calls gain.
    model_->updateGainRankData(board(msg.profitranktop(), msg.ourprofitrank(), profitEntry));
    raise(EVENT_RANK_UPDATE_PROFIT_LIST);
}

}  // namespace felt
