/*
 * Fills one goods row and passes a tap on its buy button to DZShopPurchase. The constructor looks
 * up the row's parts once, and setData may then be called again to show other goods.
 */
#include "app/games/dz/shop/GoodsItem.h"

#include <fmt/format.h>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

// row_ is declared first in the class, so it is loaded before the references are looked up in it;
// it also keeps those nodes alive.
GoodsItem::GoodsItem()
    : row_(eng::LayoutLoader::getInstance().load(LAYOUT).root),
      name_(require<eng::Label>(row_.get(), "Text_name", LAYOUT)),
      price_(require<eng::Label>(row_.get(), "Text_diamond", LAYOUT)),
      describe_(require<eng::Label>(row_.get(), "Text_describe", LAYOUT)),
      icon_(require<eng::Sprite>(row_.get(), "Sprite_icon", LAYOUT)),
      priceIcon_(require<eng::Sprite>(row_.get(), "Sprite_price", LAYOUT)) {
    for (eng::Label* l : {&name_, &price_, &describe_}) setDefaultFont(l);
    felt::onClick(require<eng::ui::Button>(row_.get(), "Button_buy", LAYOUT), [this] {
        // Before the first setData there is no goods, and a tap does nothing.
        if (cellData_) DZShopPurchase::buy(&*cellData_);
    });
}

void GoodsItem::setData(const DZShopGoods& goods, const DZItemModel* items) {
    // A copy, so the buy button does not depend on the caller's goods staying alive.
    cellData_ = goods;
    name_.setString(goods.name);
    price_.setString(std::to_string(goods.price));
    // The price is in chips or diamonds; the mark beside it says which.
    priceIcon_.setTexture(goods.priceType == Taken_Money ? "dz/image/dz_personal/zs.png" : "dz/image/dz_desk/desk_cm6.png");
    const DZItemInfo* item = items ? items->getItemInfo(goods.propID) : nullptr;
    describe_.setString(item ? item->desc : std::string());
    // Icon 7 gives "shop_itemicon_7.png". Without a catalogue item the picture stays as it was,
    // whereas the description is cleared.
    if (item) icon_.setTexture(fmt::format("dz/image/dz_shop/shop_itemicon_{}.png", item->icon));
}

}  // namespace felt
