/*
 * Enters the room list scene in the view registry under this root.
 */
#include "app/games/dz/room/DZRoomViews.h"

#include "app/games/dz/room/RoomListView.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {

void registerDZRoomViews(ViewRegistry& views) {
    views.add<RoomListView>(VIEW_ROOT_DZ_ROOM, RoomListView::NAME, RoomListView::RESOURCE_FILENAME);
}

}  // namespace felt
