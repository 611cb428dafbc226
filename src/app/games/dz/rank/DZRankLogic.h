#pragma once
// The rank lists' protocol client: asks for one board and stores the three boards' replies in
// DZRankModel, then tells the panel which board changed.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/common/CommandListeners.h"
#include "app/games/dz/rank/DZRankModel.h"
#include "packages/mvc/Event.h"

class UpdataLevelRankServerMsg;
class UpdataChipRankServerMsg;
class UpdataProfitRankServerMsg;

namespace felt {

class DZCommonModel;
class NetManager;
class NetNotifyCenter;
class Registry;

// Raised after a board is stored; no payload: the panel reads the model.
inline constexpr Event<> EVENT_RANK_UPDATE_CHIP_LIST{"Rank_UpdateChipRankList"};
inline constexpr Event<> EVENT_RANK_UPDATE_EXP_LIST{"Rank_UpdateExpRankList"};
inline constexpr Event<> EVENT_RANK_UPDATE_PROFIT_LIST{"Rank_UpdateProfitRankList"};
// Raised by the panel when a tab is selected, so every tab unselects; no payload.
inline constexpr Event<> EVENT_RANK_FRESH_TAB{"Rank_FreshTab"};

// The session's factory: builds the rank client over the registry's "NetNotifyCenter", on the
// server clock of its "DZCommonModel", and registers it as "DZRankLogic" (its model as
// "DZRankModel"). Without the connections, logs and builds nothing.
void createDZRankLogic(Registry& registry);

class DZRankLogic {
public:
    static constexpr uint16_t CMD_QUERY_RANK_LIST = 330;
    static constexpr uint16_t CMD_UPDATE_LEVEL_RANK = 331;
    static constexpr uint16_t CMD_UPDATE_CHIP_RANK = 332;
    static constexpr uint16_t CMD_UPDATE_PROFIT_RANK = 333;

    // Creates the model on the server clock of `clock` and registers it in `registry` as
    // "DZRankModel", then listens on the connection "game" for 331, 332 and 333. Without a clock
    // the boards age on the device's clock (logged); without a "game" connection nothing is
    // heard (logged) and requests are lost.
    DZRankLogic(NetNotifyCenter& center, Registry& registry, std::shared_ptr<const DZCommonModel> clock);
    ~DZRankLogic();
    DZRankLogic(const DZRankLogic&) = delete;
    DZRankLogic& operator=(const DZRankLogic&) = delete;

    const std::shared_ptr<DZRankModel>& model() const { return model_; }

    // 330 with nType = the board type (rank_type), 0 when none is given.
    void queryRankList(std::optional<int64_t> type = std::nullopt);

    void updateLevelRankList(const UpdataLevelRankServerMsg& msg);
    void updateChipRankList(const UpdataChipRankServerMsg& msg);
    void updateProfitRankList(const UpdataProfitRankServerMsg& msg);

private:
    NetNotifyCenter& center_;
    CommandListeners listeners_;
    std::shared_ptr<DZRankModel> model_;
};

}  // namespace felt
