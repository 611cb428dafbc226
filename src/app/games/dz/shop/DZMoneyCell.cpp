/*
 * Fills one shop cell and sends its buy button to the purchase code. setData keeps a copy of the
 * goods in cellData_, and a tap buys what that copy holds, so the caller's goods need not outlive
 * the call.
 */
#include "app/games/dz/shop/DZMoneyCell.h"

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

// cell_ is declared first and so is loaded before the references into it are bound. The buy
// handler captures this, so the cell must stay at one address.
DZMoneyCell::DZMoneyCell()
    : cell_(eng::LayoutLoader::getInstance().load(LAYOUT).root),
      name_(require<eng::Label>(cell_.get(), "Text_itembt", LAYOUT)),
      price_(require<eng::Label>(cell_.get(), "Text_price", LAYOUT)),
      flag_(require<eng::Sprite>(cell_.get(), "Sprite_flag", LAYOUT)) {
    setDefaultFont(&name_);
    setDefaultFont(&price_);
    require(cell_.get(), "Sprite_itemicon", LAYOUT);
    felt::onClick(require<eng::ui::Button>(cell_.get(), "Button_buy", LAYOUT), [this] {
        if (cellData_) DZShopPurchase::buy(&*cellData_);
    });
}

const char* DZMoneyCell::flagImage(int64_t flag) {
    switch (flag) {
        case 1: return "dz/image/dz_shop/shop_bq1.png";
        case 2: return "dz/image/dz_shop/shop_bq2.png";
        default: return nullptr;
    }
}

void DZMoneyCell::setData(const DZShopGoods* goods) {
    cell_->setVisible(goods != nullptr);
    if (!goods) {
        cellData_.reset();
        return;
    }
    cellData_ = *goods;
    name_.setString(goods->name);
    price_.setString(std::to_string(goods->price));
    // A flag without a picture, such as 3, passes both branches and leaves the badge as it was.
    if (goods->flag == 0) flag_.setVisible(false);
    else if (const char* image = flagImage(goods->flag)) {
        flag_.setTexture(image);
        flag_.setVisible(true);
    }
}

}  // namespace felt
