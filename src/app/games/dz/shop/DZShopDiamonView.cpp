/*
 * Fills a popup with the diamond goods and sends a tapped one down one of two paths. Each cell
 * hands its goods to buy, which starts a payment on Android and sends the plain purchase
 * elsewhere. The outcome of a payment arrives later as an event and is shown here as a floating
 * bar, while the answer to a plain purchase is shown by the cell. The goods are read once, while
 * the popup is built.
 */
#include "app/games/dz/shop/DZShopDiamonView.h"

#include "app/common/PlatformCalls.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "app/games/dz/shop/DZShopPayment.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/Event.h"
#include "platform/ActivityBridge.h"

namespace felt {

namespace {

void payFailed() { DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_PAY_FAIL")); }

}  // namespace

std::shared_ptr<DZShopDiamonView> DZShopDiamonView::create(const DZShopModel* model) {
    auto view = std::make_shared<DZShopDiamonView>();
    view->init(model ? model : Registry::shared().get<DZShopModel>("DZShopModel"));
    return view;
}

void DZShopDiamonView::init(const DZShopModel* model) {
    initPopup(VIEW_NAME, PopupLayout{LAYOUT, "Image_diamonddi", "Image_color", true, {"Button_x"}});
    list_ = &require<eng::ui::ListView>("ListView_item");
    const float width = list_->getContentSize().width;
    const std::vector<DZShopGoods>* goods = model ? model->getShopItems(shop_tab::Diamond) : nullptr;
    // Without a model or diamond goods the popup still opens, with an empty list.
    if (goods)
        DZShopPurchase::linesOfThree<DZShopDiamondCell>(
            *goods, width,
            [width] {
                auto line = std::make_shared<eng::Node>();
                line->setContentSize({width, LINE_HEIGHT});
                return line;
            },
            [this] { return std::make_unique<DZShopDiamondCell>([this](const DZShopGoods& g) { buy(g); }); },
            [this](eng::NodePtr line) { list_->pushBackItem(line); }, cells_);
    listen(EVENT_PAY_CALL_FAIL, this, [](const std::string& text) {
        eng::log::info("DZShopDiamondView: payment failed: {}", text);
        payFailed();
    });
    // The server's verdict on a reported payment: any value but 1 counts as a failure.
    listen(EVENT_PAY_RESULT, this, [](const int64_t& result) {
        if (result == 1) DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_PAY_SUCCESS"));
        else payFailed();
    });
}

void DZShopDiamonView::buy(const DZShopGoods& goods) {
    if (platform::activityBridge().isAndroid()) {
        auto* payment = Registry::shared().get<DZShopPayment>(DZShopPayment::NAME);
        // True from startPayment means only that the order was handed over, so no success is shown
        // here. A missing payment service or a refused order is reported at once.
        if (!payment || !payment->startPayment(goods)) payFailed();
        return;
    }
    if (auto* logic = Registry::shared().get<DZShopLogic>("DZShopLogic")) logic->requestBuyItem(goods.id);
}

}  // namespace felt
