/*
 * Shows one goods and turns a tap into a call of the given buy function. setData keeps the goods
 * that both the tap and the purchase result consult, so an emptied cell reacts to neither. The
 * functions bound to the button use this object, so it must live as long as the button can be
 * tapped or hear results.
 */
#include "app/games/dz/shop/DZShopDiamondCell.h"

#include <fmt/format.h>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/Require.h"

namespace felt {

// The labels and the icon are looked up in the tree that cell_ holds, so cell_ must stay declared
// before them.
DZShopDiamondCell::DZShopDiamondCell(std::function<void(const DZShopGoods&)> onBuy)
    : cell_(eng::LayoutLoader::getInstance().load(LAYOUT).root),
      name_(require<eng::Label>(cell_.get(), "Text_bt", LAYOUT)),
      price_(require<eng::Label>(cell_.get(), "Text_price", LAYOUT)),
      icon_(require<eng::Sprite>(cell_.get(), "Sprite_icon", LAYOUT)) {
    setDefaultFont(&name_);
    setDefaultFont(&price_);
    auto& button = require<eng::ui::Button>(cell_.get(), "Button_item", LAYOUT);
    felt::onClick(button, [this, onBuy = std::move(onBuy)] {
        if (cellData_ && onBuy) onBuy(*cellData_);
    });
    listen(EVENT_SHOP_BUY_ITEM, &button, [this](const ShopBuyItemData& d) { onBuyResult(d); });
}

void DZShopDiamondCell::setData(const DZShopGoods* goods) {
    cell_->setVisible(goods != nullptr);
    if (!goods) {
        cellData_.reset();
        return;
    }
    // A copy, because the model clears its lists on an update and the pointer may lead into one.
    cellData_ = *goods;
    name_.setString(goods->name);
    icon_.setTexture(fmt::format("dz/image/dz_shop/shop_zstu{}.png", goods->icon));
    price_.setString(std::to_string(goods->price) + DZCommonWords::get("GLOBAL_DZ_COMMON_YUAN"));
}

void DZShopDiamondCell::onBuyResult(const ShopBuyItemData& result) const {
    // Each cell hears the results of other goods too, so the id decides who answers. A pending
    // result, 2, opens no dialog.
    if (!cellData_ || cellData_->id != result.itemID || (result.result != 0 && result.result != 1)) return;
    DZPopupParams p;
    p.content = DZShopPurchase::withName(
        DZCommonWords::get(result.result == 1 ? "GLOBAL_DZ_BUYSUCCESS" : "GLOBAL_DZ_BUYFAIL"), cellData_->name);
    p.btnData = {{DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"), {}, {}}};
    if (auto* scene = eng::Director::getInstance().getRunningScene()) scene->addChild(DZPopupLayer::create(std::move(p)));
}

}  // namespace felt
