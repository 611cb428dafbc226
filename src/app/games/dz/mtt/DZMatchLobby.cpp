/*
 * Pages a list whose rows belong to the subclass: this class decides which positions to fill or
 * drop, and the virtual methods do the work on the rows. initLobby must come first, since it sets
 * listView_ and the scroll listener. batchIndex_ counts the batches shown; addNextBatch moves it
 * on, and showWholeList recomputes it when a new list replaces the old. The remaining methods fit
 * the screen, keep the top bar current and report sign-up results.
 */
#include "app/games/dz/mtt/DZMatchLobby.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/MyApp.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/hall/login/GuideStateView.h"
#include "config.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/PopupRegistry.h"

namespace felt {

std::pair<std::shared_ptr<eng::Node>, eng::Node*> DZMatchLobby::takeRow(const char* layout, const char* name) {
    eng::NodePtr loaded = eng::LayoutLoader::getInstance().load(layout).root;
    // This shared pointer keeps the row alive between leaving its old parent and joining the
    // holder.
    eng::NodePtr row = felt::require(loaded.get(), name, layout).shared_from_this();
    row->removeFromParent(false);
    // The list places its items by their box, so the row sits in a holder of its size.
    auto holder = std::make_shared<eng::Node>();
    const eng::Size size = row->getContentSize();
    holder->setContentSize(size);
    // Anchored and placed at its centre, the row covers the holder exactly: a row of 200 by 80
    // sits at (100, 40).
    row->setAnchorPoint({0.5f, 0.5f});
    row->setPosition({size.width / 2, size.height / 2});
    holder->addChild(row);
    // The second pointer does not own the row; the caller must keep the holder for as long as it
    // uses it.
    return {holder, row.get()};
}

void DZMatchLobby::openShop() {
    auto* scene = eng::Director::getInstance().getRunningScene();
    // The shop is created by its registered name and may come back empty, which also ends in the
    // tip below.
    auto shop = PopupRegistry::shared().create("DZShopView");
    if (scene && shop) {
        scene->addChild(shop, 10);
        return;
    }
    DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET"));
}

void DZMatchLobby::initLobby(const char* background, const char* list) {
    fitToScreen(background);
    listView_ = &require<eng::ui::ListView>(list);
    // fitToScreen needs the bar only on wide screens; this lookup demands it on all of them.
    require("Image_dingbg");
    for (const char* name : {"Text_goldnum", "Text_time"}) setDefaultFont(&require(name));
    onClick("Button_fanhui", [this] { onBack(); });
    onClick("Button_goldadd", [] { openShop(); });
    listView_->setBounceEnabled(false);
    listView_->addEventListener([this](eng::ui::ScrollView*, eng::ui::ScrollEventType type) {
        // Only the end of an automatic scroll counts. The empty list is ruled out first because
        // rowCount() - 1 would wrap round on an unsigned 0.
        if (type != eng::ui::ScrollEventType::AUTOSCROLL_ENDED || rowCount() == 0) return;
        if (listView_->getBottommostItemInCurrentView() == rowNode(rowCount() - 1)) addNextBatch();
    });
    batchIndex_ = 0;
}

void DZMatchLobby::fitToScreen(const char* background) {
    // Wider screens than the design: the room and the bar stretch, the back button keeps to the
    // left edge and the chips to the right one, the rest stays in the middle.
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    const float extra = std::max(0.0f, visible.width - DESIGN_RESOLUTION.width);
    // Moves the root by half the spare width to centre the design; a design 1000 wide on a view of
    // 1200 shifts by 100.
    getResourceNode()->setPosition(extra / 2, (visible.height - DESIGN_RESOLUTION.height) / 2);
    if (extra <= 0) return;
    const float wide = DESIGN_RESOLUTION.width + extra;
    require(background).setScaleX(wide / DESIGN_RESOLUTION.width);
    auto& bar = require("Image_dingbg");
    // The inverse of the background's factor, which cancels that stretch for a bar inside it: 1.2
    // times 1/1.2 is 1. The bar grows through its content size instead, so what it holds keeps its
    // proportions.
    bar.setScaleX(DESIGN_RESOLUTION.width / wide);
    bar.setContentSize({wide, bar.getContentSize().height});
    // The middle of the widened bar moves by half the extra and its right end by all of it: 100
    // and 200 in the same example.
    if (auto* title = find<eng::Node>("Text_title")) title->setPositionX(title->getPositionX() + extra / 2);
    if (auto* gold = find<eng::Node>("Image_gold")) gold->setPositionX(gold->getPositionX() + extra);
}

void DZMatchLobby::onViewEnter() {
    freshMoney();
    // The entry is filed under this view and its callback uses it, so onViewExit must remove it by
    // the same pointer.
    addBackKeyEntry({getName(), this, [this] { onBack(); }});
}

void DZMatchLobby::onViewExit() { removeBackKeyEntry(this); }

void DZMatchLobby::freshClock(int64_t serverNow) {
    const auto t = static_cast<std::time_t>(serverNow);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    // Only the minutes are padded: five past nine shows as "9:05".
    std::snprintf(buf, sizeof buf, "%d:%02d", tm.tm_hour, tm.tm_min);
    require<eng::Label>("Text_time").setString(buf);
}

void DZMatchLobby::freshMoney() {
    auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    // While the model, the player's record or its gameInfo is missing, the old amount stays on
    // show.
    if (!common) return;
    const DZPlayerInfo* info = common->getPlayerInfo(common->selfUid());
    if (!info || !info->gameInfo) return;
    require<eng::Label>("Text_goldnum").setString(getMoneyString(info->gameInfo->money));
}

void DZMatchLobby::addNextBatch() {
    const size_t from = batchIndex_ * BATCH;
    // With 20 matches and batchIndex_ at 2 this fills rows 16 to 19. The next call has from at 24
    // and to at 20, and returns without changing anything.
    const size_t to = std::min((batchIndex_ + 1) * BATCH, matchCount());
    if (from >= to) return;
    // Positions must rise one by one, since fillRow makes a row only when it is the next.
    for (size_t i = from; i < to; ++i) fillRow(i);
    ++batchIndex_;
    // After the rows are laid out: the new batch's first row's bottom to the middle of the view.
    runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::CallFunc::create([this, from] {
        listView_->doLayout();
        listView_->stopAutoScroll();
        // The first batch stays at the top; only later ones scroll. from was captured by value
        // because batchIndex_ has already moved on.
        if (from > 0) listView_->scrollToItem(from, {0.5f, 0.5f}, {0.5f, 0}, 0.3f);
    })));
}

void DZMatchLobby::showWholeList() {
    if (rowCount() == 0) {
        batchIndex_ = 0;
        addNextBatch();
        return;
    }
    // With batchIndex_ at 2 and 11 matches, keep is 11: rows 0 to 10 are refilled, and of 16 rows
    // the last five go.
    const size_t keep = std::min(std::max(batchIndex_, size_t{1}) * BATCH, matchCount());
    for (size_t i = 0; i < keep; ++i) fillRow(i);
    while (rowCount() > keep) removeLastRow();
    // Rounds up so that a part-filled batch counts as shown: 11 rows give 2, and an empty list
    // gives 0.
    batchIndex_ = (keep + BATCH - 1) / BATCH;
}

bool DZMatchLobby::showSignInResult(const DZMTTResultData& r) {
    switch (r.result) {
        case 1: DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_UP_SUCCESS")); return true;
        case 2: {
            DZPopupParams p;
            p.content = DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_UP_FAILED_NOT_ENOUGH_MONEY");
            p.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN_KNOW"), {}, {}},
                         {DZCommonWords::get("GLOBAL_DZ_BUY_CHIPS"), {}, [] { openShop(); }}};
            if (auto* scene = eng::Director::getInstance().getRunningScene())
                scene->addChild(DZPopupLayer::create(std::move(p)), 20);
            return false;
        }
        case 3: DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_UP_FAILED_MAXPLAYER")); break;
        case 4: DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_UP_FAILED_WRONG_TIME")); break;
        // Any unknown code is reported as a plain failure.
        default: DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_UP_FAILED")); break;
    }
    return false;
}

void DZMatchLobby::onBack() {
    getApp()->addViewRootPath(VIEW_ROOT_DZ_HALL);
    getApp()->enterScene("HallSceneView");
}

}  // namespace felt
