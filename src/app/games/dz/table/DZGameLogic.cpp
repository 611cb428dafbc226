/*
 * Translates between the protobuf messages of the game connection and the table model. Requests
 * build a message and pass it to send; replies are copied into plain structs and handed to the
 * model, or raised as events when they carry something for the view alone. Entering a table is the
 * one reply that does more: it checks the data, enters the scene, fills the model and may then ask
 * for a seat, in that order. The constructor registers the model before it attaches the reply
 * handlers that feed it.
 */
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/TableEvents.h"

#include <GameMessage.pb.h>

#include <any>
#include <array>

#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "app/common/FeatureConnections.h"
#include "net/NetNotifyCenter.h"

namespace felt {
namespace {

// A match type can be entered only if it has a row here; enterTable takes both the view root and
// the scene name from the row it finds.
constexpr std::array<TableSceneRoute, 3> TABLE_SCENES = {{
    {MatchType::Normal, "app.games.dz.table", "TableView"},
    {MatchType::MTT, "app.games.dz.mtt", "DZMatchTableView"},
    {MatchType::SNG, "app.games.dz.sng", "DZSNGTableView"},
}};

// Copies a repeated protobuf field into a vector of its own, so the model's data does not depend
// on the message staying alive.
template <class List>
std::vector<int64_t> copyList(const List& list) {
    return std::vector<int64_t>(list.begin(), list.end());
}

// Shared by the full table reply and the single-seat update, so a player looks the same to the
// model whichever way the record arrives.
SeatRecord playerEntry(const PlayerInfoMsg& p) {
    SeatRecord r;
    r.seat = p.seat();
    r.strNickName = p.strnickname();
    r.money = p.money();
    r.bet = p.bet();
    r.state = p.state();
    r.uid = p.id();
    r.sex = p.sex();
    r.icon = p.icon();
    r.handCard = copyList(p.handcard());
    return r;
}

EnterTableData enterTableData(const EnterGameResultServerMsg& msg) {
    EnterTableData d;
    for (const auto& p : msg.players()) d.players.push_back(playerEntry(p));
    d.publicCard = copyList(msg.publiccard());
    d.seat = msg.seat();
    d.dealerSeat = msg.buttonseat();
    d.curNeedBet = msg.curneedbet();
    d.canCheck = msg.cancheck();
    // Table limits and blinds are optional in the message; without them d.tableInfo keeps its
    // default instead of a record full of zeros.
    if (msg.has_tableinfo()) {
        const auto& t = msg.tableinfo();
        TableInfoRecord info;
        info.bigBlind = t.bigblind();
        info.seatNum = t.seatnum();
        info.minTakeMoney = t.mintakemoney();
        info.maxTakeMoney = t.maxtakemoney();
        info.defTakeMoney = t.deftakemoney();
        info.roomName = t.roomname();
        d.tableInfo = info;
    }
    for (const auto& item : msg.items())
        d.interactiveProp.push_back(
            PropEntry{item.nid(), item.nindex(), item.nvip(), item.nprice(), item.name(), item.resource()});
    d.ponds = copyList(msg.pots());
    d.remainOperTime = msg.remainopertime();
    d.matchID = msg.matchid();
    d.matchType = msg.matchtype();
    return d;
}

}  // namespace

// The pointer refers to the static route table, so it stays valid and must not be freed.
const TableSceneRoute* findTableScene(int64_t matchType) {
    for (const auto& r : TABLE_SCENES)
        if (r.matchType == matchType) return &r;
    return nullptr;
}

void createDZGameLogic(Registry& registry) {
    auto nets = registry.getShared<NetNotifyCenter>("NetNotifyCenter");
    auto app = registry.getShared<MyApp>("App");
    // Both are dereferenced below to give the constructor its references, so neither may be null.
    if (!nets || !app) {
        eng::log::error("DZGameLogic: needs \"NetNotifyCenter\" and \"App\" in the registry; not built");
        return;
    }
    // The registry keeps both for the whole run, so the references stay good.
    registry.set("DZGameLogic", std::make_shared<DZGameLogic>(*nets, *app));
}

DZGameLogic::DZGameLogic(NetNotifyCenter& nets, MyApp& app)
    : nets_(nets), app_(app), model_(std::make_shared<TableModel>()) {
    Registry::shared().set("DZTableModel", model_);
    // Without the game connection no reply handler is attached, but the model above is already
    // registered and can still be looked up.
    if (!listeners_.attachGame(nets_, "DZGameLogic")) return;
    // Only the object and the member function are passed, so the message class in a handler's
    // signature is what ties it to its reply.
    listeners_.on(this, &DZGameLogic::enterTable);
    listeners_.on(this, &DZGameLogic::updateSeat);
    listeners_.on(this, &DZGameLogic::startGame);
    listeners_.on(this, &DZGameLogic::updatePlayer);
    listeners_.on(this, &DZGameLogic::playerTurn);
    listeners_.on(this, &DZGameLogic::playerPlayRep);
    listeners_.on(this, &DZGameLogic::dealCard);
    listeners_.on(this, &DZGameLogic::showCard);
    listeners_.on(this, &DZGameLogic::settle);
    listeners_.on(this, &DZGameLogic::roundOver);
    listeners_.on(this, &DZGameLogic::enterStandBy);
    listeners_.on(this, &DZGameLogic::enterPlay);
    listeners_.on(this, &DZGameLogic::quitTable);
    listeners_.on(this, &DZGameLogic::useProp);
    listeners_.on(this, &DZGameLogic::getExp);
    listeners_.on(this, &DZGameLogic::notifyUserTalk);
}

DZGameLogic::~DZGameLogic() = default;

// All the requests below go out through here, which keeps them on the same connection.
void DZGameLogic::send(const google::protobuf::Message& msg) { nets_.send(GAME, msg); }

// --- requests

void DZGameLogic::requestChangeTable(int64_t type) {
    eng::log::info("DZGameLogic:requestChangeTable");
    QuickChangeTableClientMsg msg;
    msg.set_type(type);
    send(msg);
}

void DZGameLogic::requestOperation(const OperationRequest& op) {
    eng::log::info("DZGameLogic:requestOperation");
    PlayerOperationClientMsg msg;
    msg.set_operation(op.id);
    // A missing bet is sent as 0, unlike the optional fields of the other requests, which are left
    // unset.
    msg.set_bet(op.bet.value_or(0));
    send(msg);
}

void DZGameLogic::requestEnterStandBy() {
    eng::log::info("DZGameLogic:requestEnterStandBy");
    send(BecomeViewerClientMsg());
}

void DZGameLogic::requestEnterPlay(const EnterPlayRequest& req) {
    eng::log::info("DZGameLogic:requestEnterPlay seat {}", req.seat);
    BecomePlayerClientMsg msg;
    msg.set_seats(req.seat);
    // Unset fields are left out of the message, not sent as 0. The automatic sit-down in
    // enterTable gives only a seat, while the buy-in dialog gives all three values.
    if (req.money) msg.set_money(*req.money);
    if (req.replenish) msg.set_replenish(*req.replenish);
    send(msg);
}

void DZGameLogic::requestQuitTable(std::optional<int64_t> type) {
    eng::log::info("DZGameLogic:requestQuitTable");
    QuitGameClientMsg msg;
    // No type and type 0 are different requests, so a missing type is not replaced by 0.
    if (type) msg.set_type(*type);
    send(msg);
}

// Both ids have the same type, so swapping the arguments compiles without complaint: the target
// player comes first, the prop second.
void DZGameLogic::requestUseProp(int64_t targetUid, int64_t propId) {
    eng::log::info("DZGameLogic:requestUseProp");
    BuyActionItemClientMsg msg;
    msg.set_nid(propId);
    msg.set_nuserid(targetUid);
    send(msg);
}

void DZGameLogic::requestUseFaceOrTalk(const TalkRequest& talk) {
    eng::log::info("DZGameLogic:requestUseFaceOrTalk");
    WantTalkClientMsg msg;
    // Face, text and voice are independent; each goes into the message only when the caller has
    // set it.
    if (talk.faceID) msg.set_nfaceid(*talk.faceID);
    if (talk.strTalk) msg.set_strtalk(*talk.strTalk);
    if (talk.voice) msg.set_voice(*talk.voice);
    send(msg);
}

// --- replies

void DZGameLogic::enterTable(const EnterGameResultServerMsg& msg) {
    eng::log::info("DZGameLogic:enterTable players {} publicCard {} props {} seat {} isRefresh {}", msg.players_size(),
                   msg.publiccard_size(), msg.items_size(), msg.seat(), msg.isrefresh());
    // The whole message is converted before anything is changed, so a table that fails the check
    // leaves the scene and the model as they were.
    EnterTableData data = enterTableData(msg);
    // A table the model cannot hold is not entered: the scene would show a table that is not there.
    if (auto why = TableModel::checkTableData(data); !why.empty()) {
        eng::log::warn("DZGameLogic:enterTable ignored: {}", why);
        return;
    }
    const TableSceneRoute* route = findTableScene(data.matchType);
    if (!route) {
        // The model still holds what the server says; only the scene and the sit-down are left out.
        eng::log::warn("DZGameLogic:enterTable: match type {} has no table scene", data.matchType);
        model_->updateTableData(data);
        return;
    }
    // Entering builds the view at once, and it listens before the model is filled. A scene that is
    // not registered throws: nothing is filled and nobody is sat down.
    app_.addViewRootPath(route->viewRoot);
    app_.enterScene(route->sceneName);
    // The queries are wired from outside and may still be empty, and calling an empty
    // std::function throws, hence the test. A normal table asks for neither list.
    if (data.matchType == MatchType::MTT && queryMatchInfoList_) queryMatchInfoList_();
    if (data.matchType == MatchType::SNG && queryAllSNGMatch_) queryAllSNGMatch_();

    // Must follow enterScene, because the new view learns of the table by listening to the model,
    // and must come before the seat search below, which reads the model.
    model_->updateTableData(data);

    // A negative seat means the player is not sitting yet. With seat -1 and isrefresh 0 the first
    // free seat is requested; a refresh never triggers a sit-down, nor does a reply that already
    // names a seat.
    if (data.seat < 0 && msg.isrefresh() == 0) {
        if (auto empty = model_->getEmptySeat()) {
            // No take-in: the server applies its own.
            EnterPlayRequest req;
            // The model reports the empty seat in the client's numbering, while the request needs
            // the server's.
            req.seat = model_->changeClientSeatToSvr(*empty);
            requestEnterPlay(req);
        } else
            eng::log::info("DZGameLogic:enterTable no empty seat; watching");
    }
}

void DZGameLogic::updateSeat(const UpdateSeatInfoServerMsg& msg) {
    eng::log::info("DZGameLogic:updateSeat seat {} isEmpty {}", msg.seat(), msg.isempty());
    SeatUpdateInput in{msg.seat(), msg.isempty(), std::nullopt};
    // The player record is read only for an occupied seat; for an empty one in.player stays
    // nullopt, so the model is not given a player made of default values.
    if (msg.isempty() == 0) in.player = playerEntry(msg.player());
    model_->updatePlayerBySeat(in);
}

void DZGameLogic::startGame(const SetBeginTexasGameServerMsg& msg) {
    eng::log::info("DZGameLogic:startGame seat {} BigBlind {}", msg.seat(), msg.bigblind());
    model_->setDealer(msg.seat(), msg.bigblind());
}

void DZGameLogic::updatePlayer(const PlayerBetServerMsg& msg) {
    eng::log::info("DZGameLogic:updatePlayer seat {} bet {} money {} state {}", msg.seat(), msg.bet(), msg.money(),
                   msg.state());
    // The braces fill the input struct by position, so the order seat, bet, money, state has to
    // match its fields.
    model_->updatePlayerData({msg.seat(), msg.bet(), msg.money(), msg.state()});
}

void DZGameLogic::playerTurn(const PlayerCanOperationClientMsg& msg) {
    eng::log::info("DZGameLogic:playerTurn seat {} minBet {} canCheck {}", msg.seat(), msg.minbet(), msg.cancheck());
    model_->playerTurn({msg.seat(), msg.minbet(), msg.cancheck()});
}

void DZGameLogic::playerPlayRep(const PlayerOperationResultServerMsg& msg) {
    eng::log::info("DZGameLogic:playerPlayRep result {}", msg.result());
    // The outcome of the player's own operation goes out as an event and leaves the model
    // untouched.
    raise(EVENT_TABLE_PLAY_REP, msg.result());
}

void DZGameLogic::dealCard(const DealCardServerMsg& msg) {
    eng::log::info("DZGameLogic:dealCard type {} cards {}", msg.type(), msg.card_size());
    model_->dealCard({msg.type(), copyList(msg.card())});
}

void DZGameLogic::showCard(const PublishCardServerMsg& msg) {
    eng::log::info("DZGameLogic:showCard seat {} cardType {}", msg.seat(), msg.cardtype());
    model_->showCardType({msg.seat(), copyList(msg.handcard()), copyList(msg.choicecard()), msg.cardtype()});
}

void DZGameLogic::settle(const SettlementServerMsg& msg) {
    eng::log::info("DZGameLogic:settle pots {}", msg.info_size());
    std::vector<SettleInput> ponds;
    // Builds one entry for each pot in message order, with its seats, winners and money, then
    // hands the model all of them in a single call.
    for (const auto& i : msg.info()) ponds.push_back({copyList(i.seats()), copyList(i.winners()), i.money()});
    model_->settlePond(ponds);
}

void DZGameLogic::roundOver(const EndOfTurnServerMsg& msg) {
    eng::log::info("DZGameLogic:roundOver pots {}", msg.jackpot_size());
    model_->roundOver(copyList(msg.jackpot()));
}

void DZGameLogic::enterStandBy(const BecomeViewerServerMsg& msg) {
    eng::log::info("DZGameLogic:enterStandBy result {}", msg.result());
    // Only result 1 changes the model; any other result is logged and the player's state stays as
    // it was.
    if (msg.result() == 1) model_->enterStandBy();
}

void DZGameLogic::enterPlay(const BecomePlayerServerMsg& msg) {
    eng::log::info("DZGameLogic:enterPlay result {} seats {} money {}", msg.result(), msg.seats(), msg.money());
    // Seat and money come from the reply, not from the request, so the model takes the amount the
    // server granted, also when the request named none.
    if (msg.result() == 1) model_->enterPlay({msg.seats(), msg.money()});
}

void DZGameLogic::quitTable(const QuitGameServerMsg& msg) {
    eng::log::info("DZGameLogic:quitTable result {}", msg.result());
    // Nothing is left or cleared here; the result goes to the event's listeners, which decide what
    // quitting means for their table.
    raise(EVENT_TABLE_QUIT_TABLE, msg.result());
}

void DZGameLogic::useProp(const BuyActionItemResultServerMsg& msg) {
    eng::log::info("DZGameLogic:useProp nResult {} nBuyerID {} nUserID {} nItemID {}", msg.nresult(), msg.nbuyerid(),
                   msg.nuserid(), msg.nitemid());
    raise(EVENT_TABLE_USE_PROP, UsePropData{msg.nbuyerid(), msg.nuserid(), msg.nitemid()});
}

void DZGameLogic::getExp(const GetExpInGameServerMsg& msg) {
    eng::log::info("DZGameLogic:getExp nSeat {} nExp {}", msg.nseat(), msg.nexp());
    model_->winExp(msg.nseat(), msg.nexp());
}

void DZGameLogic::notifyUserTalk(const PlayerTalkServerMsg& msg) {
    eng::log::info("DZGameLogic:notifyUserTalk nAccountID {} nFaceID {}", msg.naccountid(), msg.nfaceid());
    // The speaker is identified by account id, not by seat, so a listener has to find the seat
    // itself.
    raise(EVENT_TABLE_USER_TALK, UserTalkData{msg.naccountid(), msg.nfaceid(), msg.strtalk(), msg.voice()});
}

}  // namespace felt
