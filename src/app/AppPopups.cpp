/*
 * Fills a popup registry with pairs of a name and a way to build that popup. Classes that can be
 * made without arguments go in through the templated add; the others pass a lambda that calls
 * create with fixed sample values, so a popup opened by name this way shows the sample and not
 * live data. MyApp::loadModule calls this at boot with the shared registry.
 */
#include "app/AppPopups.h"

#include <utility>

#include "app/games/dz/bag/DZBagPopupView.h"
#include "app/games/dz/bag/DZBagView.h"
#include "app/games/dz/guide/DZGuideEndView.h"
#include "app/games/dz/guide/DZGuideStartView.h"
#include "app/games/dz/message/DZMessageView.h"
#include "app/games/dz/mtt/DZMTTContactUserView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoView.h"
#include "app/games/dz/mtt/DZMatchResultPopup.h"
#include "app/games/dz/personal/DZEidtRoleInfoView.h"
#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/rank/DZRankView.h"
#include "app/games/dz/setting/DZSettingView.h"
#include "app/games/dz/shop/DZShopDiamonView.h"
#include "app/games/dz/shop/DZShopView.h"
#include "app/games/dz/sng/DZSNGPopupView.h"
#include "app/games/dz/table/DZAddTakenChip.h"
#include "app/games/dz/table/DZTablePlayerInfoView.h"
#include "app/games/hall/login/LoginGameView.h"
#include "app/games/hall/login/RegisterGameView.h"
#include "app/games/hall/login/SelectSvrView.h"
#include "packages/mvc/PopupRegistry.h"

namespace felt {

// By name; a popup that needs data is built on a plain sample of it.
void registerAppPopups(PopupRegistry& popups) {
    popups.add("DZAddTakenChip", [] { return DZAddTakenChip::create({0, 2000, 20000, 10000}); });
    popups.add("DZBagPopupView", [] { return DZBagPopupView::create({1, 1, 0, 105}); });
    // Where a class has a NAME constant the entry uses it; elsewhere the name is spelled out here,
    // and changing that text changes the key the popup is found by.
    popups.add<DZBagView>(DZBagView::NAME);
    popups.add<DZEidtRoleInfoView>("DZEidtRoleInfoView");
    popups.add<DZGuideEndView>(DZGuideEndView::NAME);
    popups.add<DZGuideStartView>(DZGuideStartView::NAME);
    popups.add("DZMTTContactUserView", [] { return DZMTTContactUserView::create({}); });
    popups.add("DZMTTMatchInfoView", [] { return DZMTTMatchInfoView::create(0); });
    // The second field is left without a value, so the view must cope with its absence when it is
    // built from here.
    popups.add("DZMatchResultPopup", [] { return DZMatchResultPopup::create({1, std::nullopt, false}); });
    popups.add<DZMessageView>("DZMessageView");
    popups.add<DZPlayerInfoView>("DZPlayerInfoView");
    // The parameters keep their defaults except btnData, which gets two default entries. They are
    // built inside the lambda, so each call starts from a fresh set that can be moved into create.
    popups.add("DZPopupLayer", [] {
        DZPopupParams p;
        p.btnData.resize(2);
        return DZPopupLayer::create(std::move(p));
    });
    popups.add<DZRankView>(DZRankView::NAME);
    popups.add<DZSettingView>("DZSettingView");
    popups.add<DZShopDiamonView>(DZShopDiamonView::NAME);
    popups.add<DZShopView>(DZShopView::NAME);
    popups.add(DZSNGPopupView::NAME, [] { return DZSNGPopupView::create({}); });
    popups.add<DZTablePlayerInfoView>("DZTablePlayerInfoView");
    popups.add<LoginGameView>("LoginGameView");
    popups.add<RegisterGameView>("RegisterGameView");
    popups.add<SelectSvrView>("SelectSvrView");
}

}  // namespace felt
