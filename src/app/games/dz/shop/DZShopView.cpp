/*
 * Runs the shop panel: a header with the player's two balances above a page area that three tabs
 * share. A tab change goes through selectTab, which raises EVENT_SHOP_FRESH_TAB so that onFreshTab
 * clears the tabs, swaps the page through showPage and then marks the new tab. Pages are built
 * anew at each switch and sized to the area measured in init. The first onEnter requests the goods
 * and opens the chips tab, while money and player events lead to refreshHeader.
 */
#include "app/games/dz/shop/DZShopView.h"

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/shop/DZMoneyShopView.h"
#include "app/games/dz/shop/DZShopGoodsItemView.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace felt {

namespace {

constexpr const char* TAB_BUTTONS[] = {"Button_money", "Button_item", "Button_vip"};

}  // namespace

std::shared_ptr<DZShopView> DZShopView::create() {
    auto view = std::make_shared<DZShopView>();
    view->init();
    return view;
}

void DZShopView::init() {
    initPopup(NAME, PopupLayout{LAYOUT, "Image_bg", "Image_color", false, {}});
    // The result is dropped: the call is there to make create() fail on a layout without this
    // part. The two label lookups below do the same for refreshHeader.
    require("Image_tabdi");
    // Tabs count from 1 and the arrays from 0, so TAB_ITEM (2) takes slot 1, "Button_item".
    for (int i = TAB_MONEY; i <= TAB_VIP; ++i)
        tabs_[static_cast<size_t>(i - 1)] = std::make_unique<ShopTabItem>(
            require<eng::ui::Widget>(TAB_BUTTONS[i - 1]), LAYOUT, [this, i] { selectTab(i); });
    childPanel_ = &require("Panel_childPanel");
    childSize_ = childPanel_->getContentSize();
    require<eng::Label>("Text_diamondnum");
    require<eng::Label>("Text_goldnum");
    onClick("Button_fanhui", [this] { closeAtOnce(); });
    onClick("Button_diamondadd", [] { DZShopPurchase::openDiamondPopup(); });

    listen(EVENT_SHOP_FRESH_TAB, this, &DZShopView::onFreshTab);
    for (const Event<>& e : {EVENT_DZ_COMMON_RECV_PLAYER_BASE_INFO, EVENT_DZ_COMMON_RECV_PLAYER_GAME_INFO,
                             EVENT_DZ_COMMON_UPDATE_MONEY, EVENT_DZ_COMMON_UPDATE_TOKEN_MONEY})
        listen(e, this, &DZShopView::refreshHeader);
}

void DZShopView::onEnter() {
    Popup::onEnter();
    // Entering the stage again must neither repeat the request nor throw the player back to the
    // chips tab.
    if (opened_) return;
    opened_ = true;
    if (auto* logic = Registry::shared().get<DZShopLogic>("DZShopLogic")) logic->requestShopItemList();
    selectTab(TAB_MONEY);
    refreshHeader();
}

void DZShopView::selectTab(int index) {
    if (index < TAB_MONEY || index > TAB_VIP || tab(index).state() == 1) return;
    // Raised before the new tab is marked: onFreshTab deselects all tabs, so the other order would
    // clear the new mark too.
    raise(EVENT_SHOP_FRESH_TAB);
    switch (index) {
        case TAB_MONEY: showPage(DZMoneyShopView::create(childSize_)); break;
        case TAB_ITEM: showPage(DZShopGoodsItemView::create(childSize_)); break;
        // The vip tab has no page: the area is emptied and a notice shown, yet the tab is still
        // marked selected below.
        default:
            showPage(nullptr);
            DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET_VIP"));
            break;
    }
    tabs_[static_cast<size_t>(index - 1)]->setSelected(true);
}

void DZShopView::onFreshTab() {
    for (auto& t : tabs_) t->setSelected(false);
}

void DZShopView::showPage(eng::NodePtr page) {
    childPanel_->removeAllChildren();
    if (page) childPanel_->addChild(std::move(page));
}

void DZShopView::refreshHeader() {
    auto* players = Registry::shared().get<DZCommonModel>("DZCommonModel");
    const DZPlayerInfo* own = players ? players->getPlayerInfo(players->selfUid()) : nullptr;
    if (!own) return;
    // The two parts of the record are checked separately; a label whose part is missing keeps its
    // text.
    if (own->baseInfo) require<eng::Label>("Text_diamondnum").setString(std::to_string(own->baseInfo->tokenmoney));
    if (own->gameInfo) require<eng::Label>("Text_goldnum").setString(getMoneyString(own->gameInfo->money));
}

}  // namespace felt
