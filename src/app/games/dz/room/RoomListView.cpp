/*
 * Runs the room list scene: onCreate fits the layout to the screen, fetches the shared room logic
 * and model, and gives each tab a function that builds its page. Choosing a tab goes through
 * selectTab, which clears the tabs by an event, has the page put into childPanel_ and then marks
 * the tab, so the panel holds one page at a time. Entering the view asks for the room info, opens
 * the first tab, shows the chips and starts the music. onCreate must run first, since it fills
 * tabs_ and childPanel_.
 */
#include "app/games/dz/room/RoomListView.h"

#include "app/MyApp.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/room/DZRoomLogic.h"
#include "app/games/dz/room/LowRoomList.h"
#include "app/games/dz/room/QuickSearchList.h"
#include "app/games/hall/login/GuideStateView.h"
#include "config.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "packages/mvc/PopupRegistry.h"

namespace felt {

void RoomListView::onCreate() {
    fitToScreen();
    auto& registry = Registry::shared();
    logic_ = registry.getShared<DZRoomLogic>("DZRoomLogic");
    model_ = registry.getShared<DZRoomModel>("DZRoomModel");
    if (!logic_) eng::log::error("RoomListView: no DZRoomLogic; the list stays empty");

    childPanel_ = &require("Panel_childPanel");
    chips_ = &require<eng::Label>("Text_hb");
    setDefaultFont(chips_);
    const char* buttons[TAB_COUNT] = {"Button_chuji", "Button_zhongji", "Button_gaoji"};
    for (size_t i = 0; i < TAB_COUNT; ++i) {
        const size_t number = i + 1;
        // The page is built only when the tab is chosen; number is captured by value because the
        // function outlives the loop. Tab 1 gets a LowRoomList, tabs 2 and 3 a QuickSearchList of
        // that level.
        std::function<void()> build;
        if (number == 1) build = [this] { showPage(LowRoomList::create(logic_, model_)); };
        else build = [this, number] { showPage(QuickSearchList::create(int64_t(number), logic_, model_)); };
        tabs_[i].emplace(require<eng::ui::Button>(buttons[i]), RESOURCE_FILENAME, std::move(build));
        felt::onClick(tabs_[i]->button(), [this, number] { selectTab(number); });
    }
    onClick("Button_quick", [this] {
        if (logic_) logic_->requestEnterTable(0, 0);
    });
    onClick("Button_jia", [] {
        // The shop goes onto the running scene, not into this view; with no scene or no such popup
        // the tap does nothing.
        auto* scene = eng::Director::getInstance().getRunningScene();
        if (auto shop = scene ? PopupRegistry::shared().create(SHOP_VIEW) : nullptr) scene->addChild(shop);
    });
    onClick("Button_srf", [] { DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET")); });
    onClick("Button_fanhui", [this] { backToHall(); });

    // Node-bound: heard while the scene is on stage.
    listen(EVENT_ROOM_FRESH_TAB, this, &RoomListView::onFreshTab);
    listen(EVENT_ROOM_ENTER_TABLE_ERR, this, &RoomListView::onEnterTableErr);
    listen(EVENT_DZ_COMMON_UPDATE_MONEY, this, &RoomListView::refreshChips);
}

void RoomListView::fitToScreen() {
    // Drawn for 1136 x 640: on a wider screen the bars stretch, the sides keep to the edges and
    // the rest stays in the middle.
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // Not below 0, so a narrower screen shrinks nothing. At a visible width of 1386 against 1136,
    // extra is 250: the bars grow by 250 and move 125, the middle nodes move 125 and the
    // right-hand ones 250.
    const float extra = std::max(0.0f, visible.width - DESIGN_RESOLUTION.width);
    eng::Node* root = getResourceNode();
    root->setContentSize({DESIGN_RESOLUTION.width + extra, DESIGN_RESOLUTION.height});
    root->setPosition(0, (visible.height - DESIGN_RESOLUTION.height) / 2);
    for (const char* name : {"Image_bg", "Image_top", "Image_bottom"}) {
        auto& n = require(name);
        n.setContentSize({n.getContentSize().width + extra, n.getContentSize().height});
        n.setPositionX(n.getPositionX() + extra / 2);
    }
    for (const char* name : {"Node_tabs", "Panel_childPanel"}) {
        auto& n = require(name);
        n.setPositionX(n.getPositionX() + extra / 2);
    }
    for (const char* name : {"Image_hb", "Button_quick"}) {
        auto& n = require(name);
        n.setPositionX(n.getPositionX() + extra);
    }
}

void RoomListView::onViewEnter() {
    eng::log::info("RoomListView:onEnter");
    if (logic_) logic_->queryRoomInfo();
    selectTab(1);
    refreshChips();
    addBackKeyEntry({NAME, this, [this] { backToHall(); }});
    DZSound::playMusic(DZSound::musicFile("BACK_GROUND_MUSIC"), true);
}

void RoomListView::onViewExit() {
    eng::log::info("RoomListView:onExit");
    // The entry's function holds a bare pointer to this view, so it is taken out when the view
    // leaves the stage.
    removeBackKeyEntry(this);
}

int RoomListView::selectedTab() const {
    for (size_t i = 0; i < TAB_COUNT; ++i)
        if (tabs_[i] && tabs_[i]->state() == 1) return int(i + 1);
    return 0;
}

eng::Node* RoomListView::page() const {
    const auto& kids = childPanel_->getChildren();
    return kids.empty() ? nullptr : kids.front().get();
}

// Tabs count from 1; at() throws for 0 or 4. Choosing the selected tab again does nothing, so its
// page stays as it is.
void RoomListView::selectTab(size_t number) {
    RoomTab& tab = *tabs_.at(number - 1);
    if (tab.state() != 0) return;
    // onFreshTab sets every tab to 0, so it has to run before setState(1). If build throws, no tab
    // is marked and the old page stays, since the new page is made before showPage empties the
    // panel; another tap then tries again.
    raise(EVENT_ROOM_FRESH_TAB);
    tab.build();
    tab.setState(1);
}

void RoomListView::showPage(std::shared_ptr<eng::Node> page) {
    childPanel_->removeAllChildren();
    childPanel_->addChild(std::move(page));
}

void RoomListView::onFreshTab() {
    for (auto& tab : tabs_) tab->setState(0);
}

void RoomListView::onEnterTableErr() {
    // The refusal carries a code nobody reads; the lobby shows every refusal as a lack of chips.
    eng::log::info("RoomListView: Room_EnterTableErr");
    DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_TV_NOT_ENOUGH_MONEY"));
}

// Leaves the label as it was while the model, the player or the game info is absent;
// EVENT_DZ_COMMON_UPDATE_MONEY brings it here again.
void RoomListView::refreshChips() {
    auto model = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    if (!model) return;
    const DZPlayerInfo* info = model->getPlayerInfo(model->selfUid());
    if (!info || !info->gameInfo) return;
    chips_->setString(getMoneyString(info->gameInfo->money));
}

void RoomListView::backToHall() {
    getApp()->addViewRootPath(VIEW_ROOT_DZ_HALL);
    getApp()->enterScene("HallSceneView");
}

}  // namespace felt
