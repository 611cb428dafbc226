/*
 * Builds a page whose rows come in one by one. init turns the goods into a chain of delays and
 * callbacks that the page then runs, each callback making a row, filling it and appending it to
 * the list. Purchase results are handled by the listener that setUpPage adds.
 */
#include "app/games/dz/shop/DZShopGoodsItemView.h"

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Actions.h"
#include "engine/ui/ListView.h"

namespace felt {

std::shared_ptr<DZShopGoodsItemView> DZShopGoodsItemView::create(eng::Size size, const DZShopModel* model) {
    auto page = std::make_shared<DZShopGoodsItemView>();
    page->init(size, model ? model : Registry::shared().get<DZShopModel>("DZShopModel"));
    return page;
}

void DZShopGoodsItemView::init(eng::Size size, const DZShopModel* model) {
    list_ = DZShopPurchase::setUpPage(*this, "DZShopGoodsItemView", size);

    const std::vector<DZShopGoods>* goods = model ? model->getShopItems(shop_tab::Prop) : nullptr;
    if (!goods || goods->empty()) return;
    std::vector<eng::FiniteTimeActionPtr> steps;
    // Copies: the model may take a new list while the rows come in.
    for (const DZShopGoods& g : *goods) {
        // The first row waits too, so the third one comes after about 0.15 seconds.
        steps.push_back(eng::DelayTime::create(ROW_DELAY));
        steps.push_back(eng::CallFunc::create([this, g] {
            auto row = std::make_unique<GoodsItem>();
            row->setData(g, Registry::shared().get<DZItemModel>("DZItemModel"));
            list_->pushBackItem(row->node());
            // The list gets only the row's node; the row object is kept here.
            rows_.push_back(std::move(row));
        }));
    }
    runAction(eng::Sequence::create(std::move(steps)));
}

}  // namespace felt
