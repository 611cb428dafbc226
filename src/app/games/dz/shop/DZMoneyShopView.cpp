#include "app/games/dz/shop/DZMoneyShopView.h"

#include "app/common/Registry.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/Event.h"

namespace felt {

std::shared_ptr<DZMoneyShopView> DZMoneyShopView::create(eng::Size size, const DZShopModel* model) {
    auto page = std::make_shared<DZMoneyShopView>();
    page->init(size, model ? model : Registry::shared().get<DZShopModel>("DZShopModel"));
    return page;
}

void DZMoneyShopView::init(eng::Size size, const DZShopModel* model) {
    setName("DZMoneyShopView");
    setContentSize(size);
    list_ = eng::ui::ListView::create();
    list_->setDirection(eng::ui::ScrollDirection::VERTICAL);
    list_->setContentSize(size);
    list_->setItemsMargin(0);
    addChild(list_);
    listen(EVENT_SHOP_BUY_ITEM, this, [](const ShopBuyItemData& d) { DZShopPurchase::showResult(d); });

    const std::vector<DZShopGoods>* goods = model ? model->getShopItems(shop_tab::Gold) : nullptr;
    if (!goods) return;
    for (size_t first = 0; first < goods->size(); first += CELLS_PER_LINE) {
        auto line = eng::ui::ImageView::create(LINE_IMAGE);
        line->setScale9Enabled(true);
        line->setContentSize({size.width, LINE_HEIGHT});
        for (size_t i = 0; i < CELLS_PER_LINE; ++i) {
            auto cell = std::make_unique<DZMoneyCell>();
            const size_t at = first + i;
            cell->setData(at < goods->size() ? &(*goods)[at] : nullptr);
            const float centre = size.width * static_cast<float>(2 * i + 1) / (2 * CELLS_PER_LINE);
            cell->node()->setPosition({centre - cell->node()->getContentSize().width / 2, 0});
            line->addChild(cell->node());
            cells_.push_back(std::move(cell));
        }
        list_->pushBackItem(line);
    }
}

}  // namespace felt
