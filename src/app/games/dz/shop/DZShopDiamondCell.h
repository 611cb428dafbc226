#pragma once
// One diamond goods of the diamond popup, built from a copy of "dz/dz_shop_diamondlist": the whole
// cell is its buy button. Off the phone it shows the result of its own plain purchase.
#include <functional>
#include <optional>

#include "app/games/dz/shop/DZShopModel.h"
#include "engine/Node.h"

namespace eng {
class Label;
class Sprite;
}

namespace felt {

struct ShopBuyItemData;

class DZShopDiamondCell {
public:
    static constexpr const char* LAYOUT = "dz/dz_shop_diamondlist";

    // onBuy runs on a tap while the cell has goods. Throws eng::Error naming the layout when a
    // part is missing.
    explicit DZShopDiamondCell(std::function<void(const DZShopGoods&)> onBuy);
    DZShopDiamondCell(const DZShopDiamondCell&) = delete;
    DZShopDiamondCell& operator=(const DZShopDiamondCell&) = delete;

    const eng::NodePtr& node() const { return cell_; }
    // Shows the goods, or hides the cell without one.
    void setData(const DZShopGoods* goods);
    const std::optional<DZShopGoods>& cellData() const { return cellData_; }
    // Result 1 or 0 for this cell's goods: the dialog naming it; anything else: nothing.
    void onBuyResult(const ShopBuyItemData& result) const;

private:
    eng::NodePtr cell_;
    eng::Label& name_;
    eng::Label& price_;
    eng::Sprite& icon_;
    std::optional<DZShopGoods> cellData_;
};

}  // namespace felt
