#include "app/games/dz/mtt/DZMTTMatchInfoTab.h"

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"

namespace felt {

void DZMTTMatchInfoTab::initTab(int64_t matchID, const std::string& name, const std::string& layout) {
    matchID_ = matchID;
    setName(name);
    root_ = eng::LayoutLoader::getInstance().load(layout).root;
    setContentSize(root_->getContentSize());
    addChild(root_);
    bindParts(root_.get(), layout);
}

void DZMTTMatchInfoTab::setText(eng::Node* under, const std::string& name, const std::string& text) const {
    auto* label = dynamic_cast<eng::Label*>(getNode(under, name));
    if (!label) {
        eng::log::warn("{}: no text {}", getName(), name);
        return;
    }
    label->setString(text);
}

DZMTTLogic* DZMTTMatchInfoTab::logic() {
    auto* l = Registry::shared().get<DZMTTLogic>("DZMTTLogic");
    if (!l) eng::log::warn("DZMTTMatchInfoView: no \"DZMTTLogic\"; nothing is asked");
    return l;
}

DZMTTModel* DZMTTMatchInfoTab::model() {
    auto* l = Registry::shared().get<DZMTTLogic>("DZMTTLogic");
    return l ? l->model().get() : nullptr;
}

const DZMatchInfo* DZMTTMatchInfoTab::match() const {
    DZMTTModel* m = model();
    return m ? m->getMatchInfoByMatchID(matchID_) : nullptr;
}

eng::NodePtr DZMTTMatchInfoTab::makeRow(const std::string& rowLayout, size_t position) {
    eng::NodePtr layout = eng::LayoutLoader::getInstance().load(rowLayout).root;
    eng::NodePtr row = felt::require(layout.get(), "Image_bg", rowLayout).shared_from_this();
    row->removeFromParent(false);
    if (position % 2 == 0)
        if (auto* image = dynamic_cast<eng::ui::ImageView*>(row.get())) image->loadTexture(EVEN_ROW_IMAGE);
    // The list places its items by their box, so the row sits in a holder of its size.
    auto holder = std::make_shared<eng::Node>();
    const eng::Size size = row->getContentSize();
    holder->setContentSize(size);
    row->setAnchorPoint({0.5f, 0.5f});
    row->setPosition({size.width / 2, size.height / 2});
    holder->addChild(row);
    return holder;
}

}  // namespace felt
