/*
 * Builds the chips page in one go: the purchase helper sets up the list, the model supplies the
 * goods, and linesOfThree fills the list using the three functions given to it. Later changes in
 * the model do not reach the page.
 */
#include "app/games/dz/shop/DZMoneyShopView.h"

#include "app/common/Registry.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

namespace felt {

std::shared_ptr<DZMoneyShopView> DZMoneyShopView::create(eng::Size size, const DZShopModel* model) {
    auto page = std::make_shared<DZMoneyShopView>();
    page->init(size, model ? model : Registry::shared().get<DZShopModel>("DZShopModel"));
    return page;
}

void DZMoneyShopView::init(eng::Size size, const DZShopModel* model) {
    list_ = DZShopPurchase::setUpPage(*this, "DZMoneyShopView", size);

    const std::vector<DZShopGoods>* goods = model ? model->getShopItems(shop_tab::Gold) : nullptr;
    // Without a model or goods the page keeps its empty list, so list() still works.
    if (!goods) return;
    // cells_ keeps the cells alive with the page, as their buy buttons point back to them.
    DZShopPurchase::linesOfThree<DZMoneyCell>(
        *goods, size.width,
        [size] {
            auto line = eng::ui::ImageView::create(LINE_IMAGE);
            line->setScale9Enabled(true);
            line->setContentSize({size.width, LINE_HEIGHT});
            return eng::NodePtr(line);
        },
        [] { return std::make_unique<DZMoneyCell>(); }, [this](eng::NodePtr line) { list_->pushBackItem(line); }, cells_);
}

}  // namespace felt
