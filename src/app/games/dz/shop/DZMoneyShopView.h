#pragma once
// The shop's chips page: the goods of the chips tab in lines of three, as the model held them
// when the page was built. It answers every purchase result while it is on stage.
#include <memory>
#include <vector>

#include "app/games/dz/shop/DZMoneyCell.h"
#include "engine/Node.h"

namespace eng::ui {
class ListView;
}

namespace felt {

class DZShopModel;

class DZMoneyShopView : public eng::Node {
public:
    static constexpr float LINE_HEIGHT = 240;
    static constexpr const char* LINE_IMAGE = "dz/image/dz_shop/shop_gzidi1.png";

    // Builds the list at once from the model ("DZShopModel" of the registry without one).
    static std::shared_ptr<DZMoneyShopView> create(eng::Size size, const DZShopModel* model = nullptr);

    eng::ui::ListView& list() const { return *list_; }
    // The cells, line by line from the left.
    const std::vector<std::unique_ptr<DZMoneyCell>>& cells() const { return cells_; }

private:
    void init(eng::Size size, const DZShopModel* model);

    std::shared_ptr<eng::ui::ListView> list_;
    std::vector<std::unique_ptr<DZMoneyCell>> cells_;
};

}  // namespace felt
