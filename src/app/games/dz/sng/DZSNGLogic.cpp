/*
 * Turns the sit-and-go messages of the "game" connection into records, stores them in DZSNGModel
 * and raises events for the screens. Each handler that stores something does so before raising its
 * event, so a listener that reads the model finds the new state. Requests go out through
 * querySNGMatch, and the answers come back separately through the update handlers.
 * createDZSNGLogic builds the client, registers it and links it to the table client.
 */
#include "app/games/dz/sng/DZSNGLogic.h"

#include <string>
#include <vector>

#include "app/common/FeatureConnections.h"
#include "GameMessage.pb.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {

void createDZSNGLogic(Registry& registry) {
    auto nets = featureConnections(registry, "DZSNGLogic");
    // Without connections neither the client nor its model is registered, so users of the registry
    // have to expect null for both.
    if (!nets) return;
    // The registry keeps the connections for the whole run, so the reference stays good.
    auto logic = std::make_shared<DZSNGLogic>(*nets, registry);
    registry.set("DZSNGLogic", logic);
    if (auto table = registry.getShared<DZGameLogic>("DZGameLogic")) {
        // The table client may outlive a replaced SNG client; it must not keep it alive or call a gone one.
        table->setQueryAllSNGMatch([weak = std::weak_ptr<DZSNGLogic>(logic)] {
            if (auto sng = weak.lock()) sng->queryAllSNGMatch();
        });
    } else {
        eng::log::warn("DZSNGLogic: no \"DZGameLogic\"; an SNG table will not ask for its match");
    }
}

// The id alone is tested for presence, so a message without one stays distinct from a match with
// id 0. The other fields take whatever the message getters return for an unset field.
SNGMatchInfo decodeSNGMatch(const UpdataSNGMatchInfoServerMsg& msg) {
    SNGMatchInfo r;
    if (msg.has_matchid()) r.matchID = msg.matchid();
    r.name = msg.name();
    r.icon = msg.iconid();
    r.level = msg.level();
    r.seatNum = msg.seatnum();
    r.state = msg.state();
    r.moneyType = msg.moneytype();
    r.money = msg.money();
    r.serviceMoney = msg.servicemoney();
    r.curPlayerCnt = msg.curplayernum();
    r.rewards.reserve(size_t(msg.price_size()));
    // The message order is kept because a prize's position is its place: rewards[0] belongs to
    // first place.
    for (const auto& p : msg.price()) r.rewards.push_back({p.pricetype(), p.priceval(), p.strprice()});
    return r;
}

SNGFinalRank decodeSNGFinalRank(const UpdataPlayerRankClientMsg& msg) {
    // Filled by position, so the order here must follow the members of SNGFinalRank: uid, rank,
    // seat, sex, icon, name.
    return {msg.naccountid(), msg.nrank(), msg.nseat(), msg.nsex(), msg.nicon(), msg.strname()};
}

DZSNGLogic::DZSNGLogic(NetNotifyCenter& center, Registry& registry) : center_(center) {
    if (listeners_.attachGame(center, "DZSNGLogic")) {
        listeners_.on(this, &DZSNGLogic::updateOneSNGMatch);
        listeners_.on(this, &DZSNGLogic::updateAllSNGMatch);
        listeners_.on(this, &DZSNGLogic::recvPlayerFinalRank);
        listeners_.on(this, &DZSNGLogic::recvOverPlayerList);
    }
    // Created even when the connection is missing, so the screens find an empty model rather than
    // none.
    model_ = std::make_shared<DZSNGModel>();
    registry.set("DZSNGModel", model_);
}

DZSNGLogic::~DZSNGLogic() = default;

void DZSNGLogic::querySNGMatch(std::optional<int64_t> matchID) {
    QuerySNGMatchInfoClientMsg msg;
    // With no id the field stays unset, which is a different request from id 0.
    if (matchID) msg.set_nmatchid(*matchID);
    eng::log::info("DZSNGLogic:querySNGMatch {}", matchID ? std::to_string(*matchID) : std::string("no id"));
    center_.send(GAME, msg);
}

void DZSNGLogic::queryAllSNGMatch() { querySNGMatch(0); }

void DZSNGLogic::updateOneSNGMatch(const UpdataSNGMatchInfoServerMsg& msg) {
    SNGMatchInfo info = decodeSNGMatch(msg);
    if (!info.matchID) {
        // Nothing to update and no id for the lobby to refresh.
        eng::log::warn("DZSNGLogic:updateOneSNGMatch without MatchID ignored");
        return;
    }
    bool stored = model_->updateOneMatch(info);
    eng::log::info("DZSNGLogic:updateOneSNGMatch MatchID={} name={} players={}{}", *info.matchID, info.name,
                   info.curPlayerCnt, stored ? "" : " (not in the list)");
    // Raised even when the list lacks the match; a listener has to look the id up and cope with
    // finding nothing.
    raise(EVENT_SNG_ONE_REFRESH, *info.matchID);
}

void DZSNGLogic::updateAllSNGMatch(const UpdataAllSNGMatchInfoServerMsg& msg) {
    std::vector<SNGMatchInfo> list;
    list.reserve(size_t(msg.sngmatch_size()));
    for (const auto& m : msg.sngmatch()) list.push_back(decodeSNGMatch(m));
    eng::log::info("DZSNGLogic:updateAllSNGMatch {} matches", list.size());
    // The whole list is replaced, so matches absent from the message disappear, and pointers from
    // getMatchInfo become invalid.
    model_->updateMatchList(std::move(list));
    raise(EVENT_SNG_SHOW_ALL);
}

void DZSNGLogic::recvPlayerFinalRank(const UpdataPlayerRankClientMsg& msg) {
    SNGFinalRank r = decodeSNGFinalRank(msg);
    eng::log::info("DZSNGLogic:recvPlayerFinalRank nAccountID={} nRank={} nSeat={}", r.uid, r.rank, r.seat);
    // User id 0 is an empty seat and a place starts at 1: either would mark the wrong seats out.
    if (r.uid == 0 || r.rank < 1) {
        eng::log::warn("DZSNGLogic:recvPlayerFinalRank ignored: user {} place {}", r.uid, r.rank);
        return;
    }
    // Stored as well as announced: the table reads the place again at each new hand to keep the
    // seat marked out. A second message for the same user overwrites the first.
    model_->setFinalRank(r.uid, r.rank);
    raise(EVENT_SNG_SHOW_FINAL_RANK, std::move(r));
}

void DZSNGLogic::recvOverPlayerList(const UpdataAllPlayerRankClientMsg& msg) {
    // The seat badges come from 276 alone; the whole list is only read and logged.
    eng::log::info("DZSNGLogic:recvOverPlayerList {} places", msg.allrank_size());
    for (const auto& e : msg.allrank()) {
        SNGFinalRank r = decodeSNGFinalRank(e);
        eng::log::debug("DZSNGLogic:recvOverPlayerList place {} user {} {}", r.rank, r.uid, r.strNickName);
    }
}

}  // namespace felt
