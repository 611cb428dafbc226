#pragma once
// The beginner page of the room list: six room buttons, filled from the level-1 rooms of the
// room model and again on every new room list; a tap seats the player in that room.
#include <memory>
#include <vector>

#include "app/games/dz/room/LowRoomListCell.h"
#include "engine/Node.h"
#include "engine/layout/LayoutLoader.h"
#include "packages/mvc/Require.h"

namespace felt {

class DZRoomLogic;
class DZRoomModel;

class LowRoomList : public eng::Node, public LayoutParts {
public:
    static constexpr const char* LAYOUT = "dz/dz_list_chuji";
    static constexpr int CELL_COUNT = 6;

    // Throws eng::Error when the layout cannot be loaded or lacks a node.
    static std::shared_ptr<LowRoomList> create(std::shared_ptr<DZRoomLogic> logic, std::shared_ptr<DZRoomModel> model);

    const std::vector<LowRoomListCell>& cells() const { return cells_; }
    void fillCells();

private:
    eng::LoadedLayout layout_;
    std::vector<LowRoomListCell> cells_;
    std::shared_ptr<DZRoomLogic> logic_;
    std::shared_ptr<DZRoomModel> model_;

    void onCellClick(const std::optional<int64_t>& roomId);
};

}  // namespace felt
