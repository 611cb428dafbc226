#pragma once
// One chips goods of the shop's chips page, built from a copy of "dz/dz_shop_itemlist": its name,
// price and badge; the buy button buys it. A cell without goods is hidden.
#include <cstdint>
#include <optional>

#include "app/games/dz/shop/DZShopModel.h"
#include "engine/Node.h"

namespace eng {
class Label;
class Sprite;
}

namespace felt {

class DZMoneyCell {
public:
    static constexpr const char* LAYOUT = "dz/dz_shop_itemlist";

    // Throws eng::Error naming the layout when a part is missing.
    DZMoneyCell();
    DZMoneyCell(const DZMoneyCell&) = delete;
    DZMoneyCell& operator=(const DZMoneyCell&) = delete;

    const eng::NodePtr& node() const { return cell_; }
    // Shows the goods, or hides the cell without one.
    void setData(const DZShopGoods* goods);
    const std::optional<DZShopGoods>& cellData() const { return cellData_; }
    // The badge picture of a flag; nullptr for 0 (hidden) and for a flag without one (kept).
    static const char* flagImage(int64_t flag);

private:
    eng::NodePtr cell_;
    eng::Label& name_;
    eng::Label& price_;
    eng::Sprite& flag_;
    std::optional<DZShopGoods> cellData_;
};

}  // namespace felt
