#pragma once
// The lobby: the player's nickname, head, chips and diamonds, quick start, the room list, the
// tournament chooser, the shop, the own profile and the six-entry menu. It keeps no data: it
// shows the player data service's record and sends through the other areas' logic objects.
// Every entry makes a new lobby, and each one asks the server again for what it shows.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/games/dz/hall/HallSceneMainMenu.h"
#include "app/games/hall/login/GuideStateView.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

inline constexpr Event<> EVENT_DZ_GUIDE_START_GUIDE{"DZGuide_Start_Guide"};

class HallSceneView : public ViewBase, public GuideStateView {
public:
    static constexpr const char* NAME = "HallSceneView";
    static constexpr const char* RESOURCE_FILENAME = "dz/dz_hall";
    static constexpr int NICKNAME_WIDTH = 10;
    static constexpr int BLINK_MIN_SECONDS = 5;
    static constexpr int BLINK_MAX_SECONDS = 8;

    // Where the other areas' scenes and popups are found by name.
    static constexpr const char* VIEW_ROOT_ROOM = "app.games.dz.room";
    static constexpr const char* VIEW_ROOT_MTT = "app.games.dz.mtt";
    static constexpr const char* VIEW_ROOT_SNG = "app.games.dz.sng";
    static constexpr const char* VIEW_ROOT_GUIDE = "app.games.dz.guide";
    static constexpr const char* ROOM_LIST_VIEW = "RoomListView";
    static constexpr const char* MTT_MAIN_SCENE = "DZMTTMainScene";
    static constexpr const char* SNG_MAIN_SCENE = "DZSNGMainScene";
    static constexpr const char* GUIDE_TABLE_VIEW = "DZGuideTableView";
    static constexpr const char* RANK_VIEW = "DZRankView";
    static constexpr const char* BAG_VIEW = "DZBagView";
    static constexpr const char* SHOP_VIEW = "DZShopView";
    static constexpr const char* GUIDE_START_VIEW = "DZGuideStartView";

    // Textures the tutorial table needs, warmed one after another once the lobby is up.
    static const std::vector<std::string>& preloadImages();

    void setGuideState(int64_t guideState) override { guideState_ = guideState; }
    const std::optional<int64_t>& guideState() const { return guideState_; }

    const std::vector<HallSceneMainMenu>& menus() const { return menus_; }

    // Re-reads the own record from DZCommonModel; without one nothing changes.
    void refreshPlayerPanel();

protected:
    void onCreate() override;
    void onViewEnter() override;
    void onViewExit() override;

private:
    std::optional<int64_t> guideState_;
    std::vector<HallSceneMainMenu> menus_;
    std::mt19937 random_{std::random_device{}()};
    size_t preloaded_ = 0;

    void initFriendList();
    void initButtons();
    void initListeners();
    void sendRequests();

    void onQuickStart();
    void onMenuCall(const int64_t& index);
    void onEnterTableErr();
    void openPlayerInfo();
    // Adds the view root and enters the scene; a scene not built yet shows the "not ready" tip.
    void enterArea(const char* root, const char* scene);
    // A new popup of that registered name on the running scene; the "not ready" tip without one.
    void openPopup(const char* name);
    void showNotReady();

    void scheduleBlink();
    void afterEntry();
    void preloadNext();
};

}  // namespace felt
