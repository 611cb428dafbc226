#pragma once
// The sit-and-go protocol client: asks for the match list, takes the whole list and one-match
// updates, and the final place of each player knocked out of the running match. Joining a match
// goes through the MTT sign-up (260); there is no command of its own.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/common/CommandListeners.h"
#include "app/common/Registry.h"
#include "app/games/dz/sng/DZSNGModel.h"
#include "packages/mvc/Event.h"

class UpdataSNGMatchInfoServerMsg;
class UpdataAllSNGMatchInfoServerMsg;
class UpdataPlayerRankClientMsg;
class UpdataAllPlayerRankClientMsg;

namespace felt {

class NetManager;
class NetNotifyCenter;

// The match id of the update, whether or not the list holds it.
inline constexpr Event<int64_t> EVENT_SNG_ONE_REFRESH{"SNG_oneRefresh"};
inline constexpr Event<> EVENT_SNG_SHOW_ALL{"SNG_showAll"};
inline constexpr Event<SNGFinalRank> EVENT_SNG_SHOW_FINAL_RANK{"DZSNG_ShowFinalRank"};

// One match of 248, or one entry of 249, as a record.
SNGMatchInfo decodeSNGMatch(const UpdataSNGMatchInfoServerMsg& msg);
// One final place of 276, or one entry of 277, as a record.
SNGFinalRank decodeSNGFinalRank(const UpdataPlayerRankClientMsg& msg);

// The session's factory: builds the SNG client over the registry's "NetNotifyCenter" and
// registers it as "DZSNGLogic" (its model as "DZSNGModel"). When the table client "DZGameLogic"
// is registered, entering an SNG table asks this client for the whole list. Without the
// connections it logs and builds nothing.
void createDZSNGLogic(Registry& registry);

class DZSNGLogic {
public:
    // Listens on the connection "game" for 248, 249, 276 and 277, then creates the model and
    // registers it in registry as "DZSNGModel". Without a "game" connection nothing is heard
    // (logged) and requests are lost.
    explicit DZSNGLogic(NetNotifyCenter& center, Registry& registry = Registry::shared());
    ~DZSNGLogic();
    DZSNGLogic(const DZSNGLogic&) = delete;
    DZSNGLogic& operator=(const DZSNGLogic&) = delete;

    const std::shared_ptr<DZSNGModel>& model() const { return model_; }

    // 247; nMatchID only when a match id is given.
    void querySNGMatch(std::optional<int64_t> matchID = std::nullopt);
    // 247 with nMatchID 0: the whole list (the SNG lobby, entering an SNG table).
    void queryAllSNGMatch();

    void updateOneSNGMatch(const UpdataSNGMatchInfoServerMsg& msg);
    void updateAllSNGMatch(const UpdataAllSNGMatchInfoServerMsg& msg);
    void recvPlayerFinalRank(const UpdataPlayerRankClientMsg& msg);
    void recvOverPlayerList(const UpdataAllPlayerRankClientMsg& msg);

private:
    NetNotifyCenter& center_;
    CommandListeners listeners_;
    std::shared_ptr<DZSNGModel> model_;
};

}  // namespace felt
