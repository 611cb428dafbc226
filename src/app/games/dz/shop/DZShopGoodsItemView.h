#pragma once
// The shop's items page: one row per goods of the items tab, added one after another, as the
// model held them when the page was built. It answers every purchase result while on stage.
#include <memory>
#include <vector>

#include "app/games/dz/shop/GoodsItem.h"
#include "engine/Node.h"

namespace eng::ui {
class ListView;
}

namespace felt {

class DZShopModel;

class DZShopGoodsItemView : public eng::Node {
public:
    // Before each row.
    static constexpr float ROW_DELAY = 0.05f;

    // Starts the rows at once from the model ("DZShopModel" of the registry without one) and the
    // registry's item catalogue.
    static std::shared_ptr<DZShopGoodsItemView> create(eng::Size size, const DZShopModel* model = nullptr);

    eng::ui::ListView& list() const { return *list_; }
    const std::vector<std::unique_ptr<GoodsItem>>& rows() const { return rows_; }

private:
    void init(eng::Size size, const DZShopModel* model);

    std::shared_ptr<eng::ui::ListView> list_;
    std::vector<std::unique_ptr<GoodsItem>> rows_;
};

}  // namespace felt
