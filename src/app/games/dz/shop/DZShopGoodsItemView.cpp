#include "app/games/dz/shop/DZShopGoodsItemView.h"

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Actions.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/Event.h"

namespace felt {

std::shared_ptr<DZShopGoodsItemView> DZShopGoodsItemView::create(eng::Size size, const DZShopModel* model) {
    auto page = std::make_shared<DZShopGoodsItemView>();
    page->init(size, model ? model : Registry::shared().get<DZShopModel>("DZShopModel"));
    return page;
}

void DZShopGoodsItemView::init(eng::Size size, const DZShopModel* model) {
    setName("DZShopGoodsItemView");
    setContentSize(size);
    list_ = eng::ui::ListView::create();
    list_->setDirection(eng::ui::ScrollDirection::VERTICAL);
    list_->setContentSize(size);
    list_->setItemsMargin(0);
    addChild(list_);
    listen(EVENT_SHOP_BUY_ITEM, this, [](const ShopBuyItemData& d) { DZShopPurchase::showResult(d); });

    const std::vector<DZShopGoods>* goods = model ? model->getShopItems(shop_tab::Prop) : nullptr;
    if (!goods || goods->empty()) return;
    std::vector<eng::FiniteTimeActionPtr> steps;
    // Copies: the model may take a new list while the rows come in.
    for (const DZShopGoods& g : *goods) {
        steps.push_back(eng::DelayTime::create(ROW_DELAY));
        steps.push_back(eng::CallFunc::create([this, g] {
            auto row = std::make_unique<GoodsItem>();
            row->setData(g, Registry::shared().get<DZItemModel>("DZItemModel"));
            list_->pushBackItem(row->node());
            rows_.push_back(std::move(row));
        }));
    }
    runAction(eng::Sequence::create(std::move(steps)));
}

}  // namespace felt
