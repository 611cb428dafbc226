/*
 * Turns the room screens' requests into messages on the game connection, and the replies into
 * model changes and events. Both list handlers change the model before they raise their event, so
 * a listener already reads the new rooms or tables. Each table list request is also put in a
 * queue; each reply takes the oldest entry and makes it the answered ask, which listeners use to
 * tell a level page from a search.
 */
#include "app/games/dz/room/DZRoomLogic.h"

#include "app/common/FeatureConnections.h"
#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {

// Leaves type, endID and tables at their defaults; DZRoomModel::updateRoomList() derives them from
// beginID.
DZRoomInfo decodeRoom(const roomInfo& r) {
    DZRoomInfo room;
    room.gameType = r.gametype();
    room.roomId = r.roomid();
    room.playerNum = r.playernum();
    room.smallBlind = r.smallblind();
    room.bigBlind = r.bigblind();
    room.icon = r.icon();
    room.tableNum = r.tablenum();
    room.minTakeMoney = r.mintakemoney();
    room.maxTakeMoney = r.maxtakemoney();
    room.roomName = r.roomname();
    room.defTakeMoney = r.deftakemoney();
    room.beginID = r.beginid();
    return room;
}

DZRoomTableInfo decodeTable(const TableInfo& t) {
    DZRoomTableInfo table;
    table.id = t.id();
    table.playerNum = t.playernum();
    table.seatNum = t.seatnum();
    table.bigBlind = t.bigblind();
    table.minTakeMoney = t.mintakemoney();
    table.maxTakeMoney = t.maxtakemoney();
    table.roomName = t.roomname();
    table.flag = t.flag();
    table.actionFlag = t.actionflag();
    table.ViewerNum = t.viewernum();
    table.defTakeMoney = t.deftakemoney();
    return table;
}

void createDZRoomLogic(Registry& registry) {
    auto nets = featureConnections(registry, "DZRoomLogic");
    if (!nets) return;
    // The registry keeps the connections for the whole run, so the reference stays good.
    registry.set("DZRoomLogic", std::make_shared<DZRoomLogic>(*nets));
}

DZRoomLogic::DZRoomLogic(NetNotifyCenter& center) : center_(center), model_(std::make_shared<DZRoomModel>()) {
    // Registered before the connection is tried, so the model can be found even when attachGame()
    // fails and the constructor returns early.
    Registry::shared().set("DZRoomModel", model_);
    if (!listeners_.attachGame(center, "DZRoomLogic")) return;
    listeners_.on(this, &DZRoomLogic::updateRoomList);
    listeners_.on(this, &DZRoomLogic::enterTableErr);
    listeners_.on(this, &DZRoomLogic::updateTableList);
}

DZRoomLogic::~DZRoomLogic() = default;

void DZRoomLogic::queryRoomInfo() {
    QueryRoomInfoClientMsg msg;
    eng::log::info("DZRoomLogic:queryRoomInfo");
    center_.send(GAME, msg);
}

void DZRoomLogic::queryTableList(int64_t level, int64_t pageIndex) {
    eng::log::info("DZRoomLogic:queryTableList level={} pageIndex={}", level, pageIndex);
    sendTableList({TableListAsk::Kind::Level, level, pageIndex});
}

void DZRoomLogic::searchTableList(int64_t tableId) {
    eng::log::info("DZRoomLogic:searchTableList id={}", tableId);
    sendTableList({TableListAsk::Kind::Search, tableId, 0});
}

void DZRoomLogic::sendTableList(TableListAsk ask) {
    QureyTableListClientMsg msg;
    msg.set_id(ask.id);
    msg.set_pageindex(ask.pageIndex);
    // Queued before the send, so that a reply can never arrive ahead of its ask. An ask that gets
    // no reply stays in the queue and would shift every later match by one, until
    // forgetTableListAsks() empties it.
    asks_.push_back(ask);
    center_.send(GAME, msg);
}

void DZRoomLogic::requestEnterTable(int64_t id, int64_t roomId) {
    WantEnterTableClientMsg msg;
    msg.set_id(id);
    msg.set_roomid(roomId);
    eng::log::info("DZRoomLogic:requestEnterTable id={} roomId={}", id, roomId);
    center_.send(GAME, msg);
}

void DZRoomLogic::updateRoomList(const UpdataRoomInfoServerMsg& msg) {
    std::vector<DZRoomInfo> rooms;
    rooms.reserve(size_t(msg.rooms_size()));
    for (const auto& r : msg.rooms()) rooms.push_back(decodeRoom(r));
    model_->updateRoomList(std::move(rooms));
    eng::log::info("DZRoomLogic:updateRoomList {} rooms, {} kept", msg.rooms_size(), model_->roomList.size());
    raise(EVENT_ROOM_RECV_ROOM_LIST);
}

void DZRoomLogic::enterTableErr(const EnterTableErrorServerMsg& msg) {
    eng::log::info("DZRoomLogic:enterTableErr RESULT={}", msg.result());
    // The event carries no reason; the result code goes to the log alone, and the model is
    // untouched.
    raise(EVENT_ROOM_ENTER_TABLE_ERR);
}

void DZRoomLogic::updateTableList(const UpdataTableListServerMsg& msg) {
    eng::log::info("DZRoomLogic:updateTableList result={} curPageIndex={} pageAmount={} {} tables", msg.result(),
                   msg.curpageindex(), msg.pageamount(), msg.tables_size());
    // A reply without tables leaves the model as it is, yet it still uses up its ask and raises
    // the event below.
    if (msg.tables_size() > 0) {
        std::vector<DZRoomTableInfo> tables;
        tables.reserve(size_t(msg.tables_size()));
        for (const auto& t : msg.tables()) tables.push_back(decodeTable(t));
        model_->updateTableList(tables);
    }
    // Cleared first, so that a reply with nothing outstanding does not pass for an answer to the
    // previous ask. With a level page and then a search queued, the first reply yields the level
    // ask and leaves the search for the second.
    answered_.reset();
    if (!asks_.empty()) {
        answered_ = asks_.front();
        asks_.pop_front();
    }
    raise(EVENT_ROOM_RECV_TABLE_LIST, RoomTableListPage{msg.curpageindex(), msg.pageamount()});
}

}  // namespace felt
