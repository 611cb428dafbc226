/*
 * Holds the purchase steps that the shop's pages share. buy compares price and balance, then
 * either sends the request or offers the diamond popup. The server's answer comes back later as an
 * event, which the listener added by setUpPage passes to showResult. No state is kept between
 * these steps: client, models and scene are looked up each time they are needed.
 */
#include "app/games/dz/shop/DZShopPurchase.h"

#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/shop/DZShopDiamonView.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/Event.h"

namespace felt {

namespace {

void sendBuy(int64_t goodsId) {
    if (auto* logic = Registry::shared().get<DZShopLogic>("DZShopLogic")) logic->requestBuyItem(goodsId);
    else eng::log::warn("DZShopPurchase: no DZShopLogic, goods {} not bought", goodsId);
}

// Without a running scene the node is simply dropped.
void addToScene(eng::NodePtr node) {
    if (auto* scene = eng::Director::getInstance().getRunningScene()) scene->addChild(std::move(node));
}

}  // namespace

std::string DZShopPurchase::withName(const std::string& format, const std::string& name) {
    std::string text = format;
    // Only the first "%s" is replaced, and a text without one comes back unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    return text;
}

bool DZShopPurchase::affordable(const DZShopGoods& goods, const DZCommonModel* players) {
    if (!players || (goods.priceType != Game_Money && goods.priceType != Taken_Money)) return false;
    // A balance not yet known counts as not affordable. One equal to the price is enough: 500 pays
    // for 500.
    const std::optional<int64_t> balance = balanceFor(goods.priceType, *players);
    return balance && *balance >= goods.price;
}

std::string DZShopPurchase::notEnoughText(int64_t priceType) {
    // Any type other than diamonds is named as chips.
    const char* money = priceType == Taken_Money ? "GLOBAL_DZ_COMMON_TAKEN_MONEY" : "GLOBAL_DZ_COMMON_GAME_MONEY";
    return withName(DZCommonWords::get("GLOBAL_DZ_DZSV_NOT_ENOUGH_MONEY"), DZCommonWords::get(money));
}

void DZShopPurchase::buy(const DZShopGoods* goods) {
    if (!goods) return;
    if (affordable(*goods, Registry::shared().get<DZCommonModel>("DZCommonModel"))) {
        // The server's money notices bring the new balances.
        sendBuy(goods->id);
        return;
    }
    DZPopupParams p;
    p.content = notEnoughText(goods->priceType);
    p.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN_THINK"), {}, {}},
                 {DZCommonWords::get("GLOBAL_DZ_OK_BUY_BTN"), {}, [] {
                      // Looked up at the tap, since the scene may have changed after the dialog
                      // was built.
                      auto* scene = eng::Director::getInstance().getRunningScene();
                      if (!scene) return;
                      // Chips run short too: diamonds are what buys them.
                      scene->runAction(eng::Sequence::create(eng::DelayTime::create(DIAMOND_POPUP_DELAY),
                                                             eng::CallFunc::create([] { openDiamondPopup(); })));
                  }}};
    addToScene(DZPopupLayer::create(std::move(p)));
}

void DZShopPurchase::showResult(const ShopBuyItemData& result) {
    if (result.result == 1) {
        auto* model = Registry::shared().get<DZShopModel>("DZShopModel");
        const DZShopGoods* goods = model ? model->getItemInfo(result.itemID) : nullptr;
        // The answer carries only an id, so the name comes from the model. Goods that have left
        // the list since the request succeed without a message.
        if (goods)
            DZCommonView::showDefaultFloatBar(withName(DZCommonWords::get("GLOBAL_DZ_BUY_CHIPS_SUCCESS"), goods->name));
        return;
    }
    // A pending result, 2, shows nothing; only 0 leads to the retry dialog.
    if (result.result != 0) return;
    DZPopupParams p;
    p.content = DZCommonWords::get("GLOBAL_DZ_BUY_CHIPS_FAILED");
    p.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN_THINK"), {}, {}},
                 {DZCommonWords::get("GLOBAL_DZ_RETRY_BTN"), {}, [id = result.itemID] { sendBuy(id); }}};
    addToScene(DZPopupLayer::create(std::move(p)));
}

std::shared_ptr<eng::ui::ListView> DZShopPurchase::setUpPage(eng::Node& page, const char* name, eng::Size size) {
    page.setName(name);
    page.setContentSize(size);
    auto list = eng::ui::ListView::create();
    list->setDirection(eng::ui::ScrollDirection::VERTICAL);
    list->setContentSize(size);
    list->setItemsMargin(0);
    page.addChild(list);
    // The page owns the listener, so each page set up here answers results by itself; two pages
    // listening at once would both show the same one.
    listen(EVENT_SHOP_BUY_ITEM, &page, [](const ShopBuyItemData& d) { showResult(d); });
    return list;
}

// Created without a model, so the popup takes the one in the registry.
void DZShopPurchase::openDiamondPopup() { addToScene(DZShopDiamonView::create()); }

}  // namespace felt
