#pragma once
// One row of the shop's items page, built from a copy of "dz/dz_shop_goodsitem": the goods name
// and price, the item's description and picture from the item catalogue; the buy button buys it.
#include <optional>

#include "app/games/dz/shop/DZShopModel.h"
#include "engine/Node.h"

namespace eng {
class Label;
class Sprite;
}

namespace felt {

class DZItemModel;

class GoodsItem {
public:
    static constexpr const char* LAYOUT = "dz/dz_shop_goodsitem";

    // Throws eng::Error naming the layout when a part is missing.
    GoodsItem();
    GoodsItem(const GoodsItem&) = delete;
    GoodsItem& operator=(const GoodsItem&) = delete;

    const eng::NodePtr& node() const { return row_; }
    // The catalogue gives the description and the picture; an item it lacks shows no
    // description and keeps the layout's picture.
    void setData(const DZShopGoods& goods, const DZItemModel* items);
    const std::optional<DZShopGoods>& cellData() const { return cellData_; }

private:
    eng::NodePtr row_;
    eng::Label& name_;
    eng::Label& price_;
    eng::Label& describe_;
    eng::Sprite& icon_;
    eng::Sprite& priceIcon_;
    std::optional<DZShopGoods> cellData_;
};

}  // namespace felt
