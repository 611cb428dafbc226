#pragma once
// The cash-game rooms' protocol client: the room list, pages of tables (a level's or a search's),
// and the request to be seated. A seat is not answered here: the server sends 221 to the table
// client; only a refusal (206) comes back here.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "app/common/CommandListeners.h"
#include "app/games/dz/room/DZRoomModel.h"
#include "packages/mvc/Event.h"

class roomInfo;
class TableInfo;
class UpdataRoomInfoServerMsg;
class EnterTableErrorServerMsg;
class UpdataTableListServerMsg;

namespace felt {

class NetManager;
class NetNotifyCenter;
class Registry;

struct RoomTableListPage {
    int64_t curPageIndex = 0;  // the page the reply held, from 0
    int64_t pageAmount = 0;    // number of pages
    bool operator==(const RoomTableListPage&) const = default;
};

inline constexpr Event<> EVENT_ROOM_RECV_ROOM_LIST{"Room_RecvRoomList"};
inline constexpr Event<> EVENT_ROOM_ENTER_TABLE_ERR{"Room_EnterTableErr"};
// The reply's page numbers, also when it held no table.
inline constexpr Event<RoomTableListPage> EVENT_ROOM_RECV_TABLE_LIST{"Room_RecvTableList"};

// What one 207 asked for. The 208 does not say which request it answers; replies come in the
// order asked, so the logic keeps the asks and names the one each reply answered.
struct TableListAsk {
    enum class Kind { Level, Search };
    Kind kind = Kind::Level;
    int64_t id = 0;         // the level (2 or 3), or the table id searched for
    int64_t pageIndex = 0;
    bool operator==(const TableListAsk&) const = default;
};

DZRoomInfo decodeRoom(const roomInfo& room);
DZRoomTableInfo decodeTable(const TableInfo& table);

// The session's factory: builds the room client over the registry's "NetNotifyCenter" and
// registers it as "DZRoomLogic" (its model as "DZRoomModel"). Without it, logs and builds nothing.
void createDZRoomLogic(Registry& registry);

class DZRoomLogic {
public:
    // Creates the model and registers it as "DZRoomModel", then listens on the connection "game"
    // for 204, 206 and 208. Without a "game" connection nothing is heard (logged) and requests
    // are lost.
    explicit DZRoomLogic(NetNotifyCenter& center);
    ~DZRoomLogic();
    DZRoomLogic(const DZRoomLogic&) = delete;
    DZRoomLogic& operator=(const DZRoomLogic&) = delete;

    const std::shared_ptr<DZRoomModel>& model() const { return model_; }

    // 203, no field set.
    void queryRoomInfo();
    // 207 for a page of a level's tables (level 2 or 3, pages from 0).
    void queryTableList(int64_t level, int64_t pageIndex);
    // 207 for the tables whose id begins with these digits: the same message with the number in
    // `id` and page 0, kept apart from the level pages here so their replies are not mixed up.
    void searchTableList(int64_t tableId);
    // The ask the last 208 answered; empty when it came with none outstanding.
    const std::optional<TableListAsk>& answeredAsk() const { return answered_; }
    size_t outstandingAsks() const { return asks_.size(); }
    // Given up on: a reply that still comes is then matched to nothing.
    void forgetTableListAsks() { asks_.clear(); }
    // 205: (0, 0) quick start; (0, roomId) a beginner room; (table id, level) a row of the list.
    void requestEnterTable(int64_t id, int64_t roomId);

    void updateRoomList(const UpdataRoomInfoServerMsg& msg);
    void enterTableErr(const EnterTableErrorServerMsg& msg);
    void updateTableList(const UpdataTableListServerMsg& msg);

private:
    NetNotifyCenter& center_;
    CommandListeners listeners_;
    std::shared_ptr<DZRoomModel> model_;
    std::deque<TableListAsk> asks_;
    std::optional<TableListAsk> answered_;

    void sendTableList(TableListAsk ask);
};

}  // namespace felt
