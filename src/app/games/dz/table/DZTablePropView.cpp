/*
 * Fills a horizontal list with tappable props and turns a tap into a throw request at the stored
 * player. init binds the layout's nodes and the arrows; setUid then reads the table model and adds
 * the buttons. The arrows share one scroll position, which they move and hand to the list.
 */
#include "app/games/dz/table/DZTablePropView.h"

#include <algorithm>
#include <string>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZTablePropView> DZTablePropView::create(DZGameLogic* logic) {
    auto view = std::make_shared<DZTablePropView>();
    view->init(logic);
    return view;
}

void DZTablePropView::init(DZGameLogic* logic) {
    setName("DZTablePropView");
    logic_ = logic ? logic : Registry::shared().get<DZGameLogic>("DZGameLogic");
    // A warning is enough, because setUid and onUse both check for null.
    if (!logic_) eng::log::warn("DZTablePropView: no DZGameLogic registered; the strip stays empty");
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);
    setContentSize(root_->getContentSize());
    btn_left = &require<eng::ui::Button>(root_.get(), "Button_left", LAYOUT);
    btn_right = &require<eng::ui::Button>(root_.get(), "Button_right", LAYOUT);
    listView = &require<eng::ui::ListView>(root_.get(), "ListView_1", LAYOUT);
    listView->setScrollBarEnabled(false);
    onClick(*btn_left, [this] { onLeft(); });
    onClick(*btn_right, [this] { onRight(); });
}

void DZTablePropView::setUid(int64_t id) {
    uid = id;
    if (!logic_) return;
    for (const PropEntry& prop : logic_->getTableModel()->getInteractiveProp()) {
        auto item = DZTablePropItem::create();
        item->setData({prop.nID, prop.nPrice});
        // Copied so that the tap handler holds the id itself, not a reference into the model's
        // list.
        const int64_t propId = prop.nID;
        onClick(*item->getItem(), [this, propId] { onUse(propId); });
        listView->pushBackItem(item->getItem());
        // The list gets the button, while items_ keeps the wrapper around it.
        items_.push_back(std::move(item));
    }
}

void DZTablePropView::onLeft() {
    // Steps of 20 clamped to 0-100: five taps go from one end to the other, and further taps stay
    // there.
    listPercent = std::max(0.0f, listPercent - delta);
    scrollList();
}

void DZTablePropView::onRight() {
    listPercent = std::min(100.0f, listPercent + delta);
    scrollList();
}

void DZTablePropView::scrollList() { listView->scrollToPercentHorizontal(listPercent, SCROLL_TIME, true); }

void DZTablePropView::onUse(int64_t propId) {
    // The request goes out before the close event. Without a table client the tap still closes the
    // card.
    if (logic_) logic_->requestUseProp(uid, propId);
    raise(EVENT_DZ_PLAYER_INFO_CLOSE);
}

}  // namespace felt
