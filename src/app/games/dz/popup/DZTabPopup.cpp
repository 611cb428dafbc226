/*
 * Runs a tabbed popup: the tab list given at set-up drives the button handlers, and each change of
 * tab goes through one routine that empties the holder, resets the highlights and puts in a newly
 * made page.
 */
#include "app/games/dz/popup/DZTabPopup.h"

#include "engine/Log.h"

namespace felt {

void DZTabPopup::initPopup(const std::string& viewName, const std::string& layout, std::vector<Tab> tabs) {
    Popup::initPopup(viewName, {layout, "Image_1"});
    holder_ = &require("Panel_child");
    tabs_ = std::move(tabs);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        // Looks the parts up at once, so a layout lacking one throws here and not at a later
        // selection.
        require(tabs_[i].light);
        require(tabs_[i].caption);
        const int index = static_cast<int>(i) + 1;
        onClick(tabs_[i].button, [this, index] { selectTab(index); });
    }
    showPage(1);
}

void DZTabPopup::selectTab(int index) {
    if (index == selectIndex_) return;
    if (index < 1 || index > static_cast<int>(tabs_.size())) {
        eng::log::warn("{}:selectTab no tab {}", getName(), index);
        return;
    }
    showPage(index);
}

void DZTabPopup::showPage(int index) {
    selectIndex_ = index;
    holder_->removeAllChildren();
    for (const Tab& t : tabs_) {
        require(t.light).setVisible(false);
        require(t.caption).setVisible(false);
    }
    const Tab& tab = tabs_[static_cast<size_t>(index - 1)];
    eng::NodePtr page = tab.makePage();
    require(tab.light).setVisible(true);
    require(tab.caption).setVisible(true);
    // A null page leaves the holder empty, and page() then returns null.
    if (page) holder_->addChild(page);
}

eng::Node* DZTabPopup::page() const {
    return holder_ && holder_->getChildrenCount() > 0 ? holder_->getChildren().front().get() : nullptr;
}

}  // namespace felt
