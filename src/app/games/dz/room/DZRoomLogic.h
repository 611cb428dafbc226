#pragma once
// The cash-game rooms' protocol client: the room list, pages of tables (a level's or a search's),
// and the request to be seated. A seat is not answered here: the server sends 221 to the table
// client; only a refusal (206) comes back here.
#include <cstdint>
#include <memory>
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

// The reply's page numbers, also when it held no table.
struct RoomTableListPage {
    int64_t curPageIndex = 0;  // the page the reply held, from 0
    int64_t pageAmount = 0;    // number of pages
    bool operator==(const RoomTableListPage&) const = default;
};

inline constexpr Event<> EVENT_ROOM_RECV_ROOM_LIST{"Room_RecvRoomList"};
inline constexpr Event<> EVENT_ROOM_ENTER_TABLE_ERR{"Room_EnterTableErr"};
inline constexpr Event<RoomTableListPage> EVENT_ROOM_RECV_TABLE_LIST{"Room_RecvTableList"};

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
    // 207: id is a level (2 or 3) or the digits of a table search read as a number; pages from 0.
    void queryTableList(int64_t id, int64_t pageIndex);
    // 205: (0, 0) quick start; (0, roomId) a beginner room; (table id, level) a row of the list.
    void requestEnterTable(int64_t id, int64_t roomId);

    void updateRoomList(const UpdataRoomInfoServerMsg& msg);
    void enterTableErr(const EnterTableErrorServerMsg& msg);
    void updateTableList(const UpdataTableListServerMsg& msg);

private:
    NetNotifyCenter& center_;
    CommandListeners listeners_;
    std::shared_ptr<DZRoomModel> model_;
};

}  // namespace felt
