/*
 * Gives the tabs their common ground: loading a layout, writing texts, reaching the tournament
 * client and building rows. initTab has to run before a tab looks up its parts, since it loads the
 * tree they are found in. The model is reached through the client, so without a client both model
 * and match give null.
 */
#include "app/games/dz/mtt/DZMTTMatchInfoTab.h"

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "app/games/dz/mtt/DZMatchLobby.h"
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

// The search starts at the given node, so many rows can use the same part names.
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

// The result points into the model's list and must be fetched again after an update, not kept.
const DZMatchInfo* DZMTTMatchInfoTab::match() const {
    DZMTTModel* m = model();
    return m ? m->getMatchInfoByMatchID(matchID_) : nullptr;
}

eng::NodePtr DZMTTMatchInfoTab::makeRow(const std::string& rowLayout, size_t position) {
    auto [holder, row] = DZMatchLobby::takeRow(rowLayout.c_str(), "Image_bg");
    // Rows 2, 4, 6 and so on get the other background; a row part that is not an image keeps its
    // own.
    if (position % 2 == 0)
        if (auto* image = dynamic_cast<eng::ui::ImageView*>(row)) image->loadTexture(EVEN_ROW_IMAGE);
    return holder;
}

}  // namespace felt
