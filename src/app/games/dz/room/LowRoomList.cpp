/*
 * Builds the beginner page from its layout and keeps its cells in step with the model's level-1
 * rooms. The cells are filled when the page enters the stage and on each room list event; a cell's
 * tap comes back as an event and goes out through the logic.
 */
#include "app/games/dz/room/LowRoomList.h"

#include <string>

#include "app/games/dz/room/DZRoomLogic.h"
#include "app/games/dz/room/DZRoomModel.h"
#include "engine/Log.h"

namespace felt {

std::shared_ptr<LowRoomList> LowRoomList::create(std::shared_ptr<DZRoomLogic> logic,
                                                 std::shared_ptr<DZRoomModel> model) {
    auto page = std::make_shared<LowRoomList>();
    page->setName("LowRoomList");
    page->layout_ = eng::LayoutLoader::getInstance().load(LAYOUT);
    page->addChild(page->layout_.root);
    page->setContentSize(page->layout_.root->getContentSize());
    page->bindParts(page->layout_.root.get(), LAYOUT);
    page->logic_ = std::move(logic);
    page->model_ = std::move(model);
    // Each cell's tap handler holds that cell's address, so the vector must not reallocate while
    // cells are added.
    page->cells_.reserve(CELL_COUNT);
    for (int i = 1; i <= CELL_COUNT; ++i)
        page->cells_.emplace_back(page->require("FileNode_" + std::to_string(i)), i, LAYOUT);
    LowRoomList* self = page.get();
    // Node-bound: heard while the page is on stage, gone with it.
    listen(EVENT_LOWROOM_CELL_CLICK, self, &LowRoomList::onCellClick);
    listen(EVENT_ROOM_RECV_ROOM_LIST, self, [self] { self->fillCells(); });
    page->setOnEnterCallback([self] { self->fillCells(); });
    return page;
}

void LowRoomList::fillCells() {
    const auto rooms = model_ ? model_->getRoomListByType(1) : std::vector<DZRoomInfo>{};
    for (auto& cell : cells_) {
        // Cell 1 shows rooms[0]; with four rooms, cells 5 and 6 get nullptr and hide.
        const size_t i = size_t(cell.index() - 1);
        cell.fill(i < rooms.size() ? &rooms[i] : nullptr);
    }
}

void LowRoomList::onCellClick(const std::optional<int64_t>& roomId) {
    if (!logic_) {
        eng::log::error("LowRoomList: no DZRoomLogic; the tap is lost");
        return;
    }
    // An empty id means the cell has never held a room, so the room list is asked for instead.
    if (roomId) logic_->requestEnterTable(0, *roomId);
    else logic_->queryRoomInfo();
}

}  // namespace felt
