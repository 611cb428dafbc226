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

namespace felt {

std::shared_ptr<DZTablePropView> DZTablePropView::create(DZGameLogic* logic) {
    auto view = std::make_shared<DZTablePropView>();
    view->init(logic);
    return view;
}

void DZTablePropView::init(DZGameLogic* logic) {
    setName("DZTablePropView");
    logic_ = logic ? logic : Registry::shared().get<DZGameLogic>("DZGameLogic");
    if (!logic_) eng::log::warn("DZTablePropView: no DZGameLogic registered; the strip stays empty");
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);
    setContentSize(root_->getContentSize());
    const auto need = [this](const char* name) {
        eng::Node* n = getNode(root_.get(), name);
        if (!n) throw eng::Error(std::string("layout \"") + LAYOUT + "\" has no node " + name);
        return n;
    };
    btn_left = dynamic_cast<eng::ui::Button*>(need("Button_left"));
    btn_right = dynamic_cast<eng::ui::Button*>(need("Button_right"));
    listView = dynamic_cast<eng::ui::ListView*>(need("ListView_1"));
    if (!btn_left || !btn_right || !listView)
        throw eng::Error(std::string("layout \"") + LAYOUT + "\": the arrows must be buttons and ListView_1 a list");
    listView->setScrollBarEnabled(false);
    btn_left->addClickEventListener([this](eng::ui::Widget*) { onLeft(); });
    btn_right->addClickEventListener([this](eng::ui::Widget*) { onRight(); });
}

void DZTablePropView::setUid(int64_t id) {
    uid = id;
    if (!logic_) return;
    for (const PropEntry& prop : logic_->getTableModel()->getInteractiveProp()) {
        auto item = DZTablePropItem::create();
        item->setData({prop.nID, prop.nPrice});
        const int64_t propId = prop.nID;
        item->getItem()->addClickEventListener([this, propId](eng::ui::Widget*) { onUse(propId); });
        listView->pushBackItem(item->getItem());
        items_.push_back(std::move(item));
    }
}

void DZTablePropView::onLeft() {
    listPercent = std::max(0.0f, listPercent - delta);
    scrollList();
}

void DZTablePropView::onRight() {
    listPercent = std::min(100.0f, listPercent + delta);
    scrollList();
}

void DZTablePropView::scrollList() { listView->scrollToPercentHorizontal(listPercent, SCROLL_TIME, true); }

void DZTablePropView::onUse(int64_t propId) {
    if (logic_) logic_->requestUseProp(uid, propId);
    raise(EVENT_DZ_PLAYER_INFO_CLOSE);
}

}  // namespace felt
