#pragma once
// The room list scene: three level tabs (the beginner rooms, then the intermediate and advanced
// tables), quick start, the player's chips, and the way back to the lobby.
#include <array>
#include <memory>
#include <optional>

#include "app/games/dz/room/RoomTab.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/ViewBase.h"

namespace eng {
class Label;
}

namespace felt {

class DZRoomLogic;
class DZRoomModel;

inline constexpr Event<> EVENT_ROOM_FRESH_TAB{"Room_FreshTab"};

class RoomListView : public ViewBase {
public:
    static constexpr const char* NAME = "RoomListView";
    static constexpr const char* RESOURCE_FILENAME = "dz/dz_list";
    static constexpr size_t TAB_COUNT = 3;
    static constexpr const char* SHOP_VIEW = "DZShopView";

    // 1-3; 0 while none is selected.
    int selectedTab() const;
    const RoomTab& tab(size_t number) const { return *tabs_.at(number - 1); }
    // The page of the selected tab (a LowRoomList or a QuickSearchList).
    eng::Node* page() const;

protected:
    void onCreate() override;
    void onViewEnter() override;
    void onViewExit() override;

private:
    std::array<std::optional<RoomTab>, TAB_COUNT> tabs_;
    eng::Node* childPanel_ = nullptr;
    eng::Label* chips_ = nullptr;
    std::shared_ptr<DZRoomLogic> logic_;
    std::shared_ptr<DZRoomModel> model_;

    void fitToScreen();
    void selectTab(size_t number);
    void showPage(std::shared_ptr<eng::Node> page);
    void onFreshTab();
    void onEnterTableErr();
    void refreshChips();
    void backToHall();
};

}  // namespace felt
