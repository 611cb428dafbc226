#pragma once
// The diamond purchase popup: the goods of the diamond tab, three to a line. On the phone a tap
// starts a payment through the activity (the session's DZShopPayment reports it to the server);
// elsewhere it buys with the plain purchase.
#include <memory>
#include <vector>

#include "app/games/dz/shop/DZShopDiamondCell.h"
#include "packages/mvc/Popup.h"

namespace eng::ui {
class ListView;
}

namespace felt {

class DZShopModel;

class DZShopDiamonView : public Popup {
public:
    static constexpr const char* NAME = "DZShopDiamonView";
    // The popup's name on stage and in the back-key stack.
    static constexpr const char* VIEW_NAME = "DZShopDiamondView";
    static constexpr const char* LAYOUT = "dz/dz_shop_diamond";
    static constexpr float LINE_HEIGHT = 156;

    // Builds the list at once from the model ("DZShopModel" of the registry without one).
    static std::shared_ptr<DZShopDiamonView> create(const DZShopModel* model = nullptr);

    eng::ui::ListView& list() const { return *list_; }
    const std::vector<std::unique_ptr<DZShopDiamondCell>>& cells() const { return cells_; }

private:
    void init(const DZShopModel* model);
    void buy(const DZShopGoods& goods);

    eng::ui::ListView* list_ = nullptr;
    std::vector<std::unique_ptr<DZShopDiamondCell>> cells_;
};

}  // namespace felt
