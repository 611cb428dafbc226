#include "app/games/dz/popup/DZTabPopup.h"

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

namespace {

eng::Node* need(eng::Node* root, const std::string& layout, const std::string& name) {
    eng::Node* n = getNode(root, name);
    if (!n) throw eng::Error("layout \"" + layout + "\" has no node " + name);
    return n;
}

eng::ui::Widget* needWidget(eng::Node* root, const std::string& layout, const std::string& name) {
    auto* w = dynamic_cast<eng::ui::Widget*>(need(root, layout, name));
    if (!w) throw eng::Error("layout \"" + layout + "\": " + name + " is no widget");
    return w;
}

}  // namespace

void DZTabPopup::initPopup(const std::string& viewName, const std::string& layout, std::vector<Tab> tabs) {
    setName(viewName);
    root_ = eng::LayoutLoader::getInstance().load(layout).root;
    addChild(root_);
    // Centred over a full backdrop on screens of another shape than the design area.
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    needWidget(root_.get(), layout, "Image_color")->setContentSize(win);
    frame_ = need(root_.get(), layout, "Image_1");
    frame_->setPosition({win.width / 2, win.height / 2});
    holder_ = need(root_.get(), layout, "Panel_child");

    tabs_ = std::move(tabs);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        need(root_.get(), layout, tabs_[i].light);
        need(root_.get(), layout, tabs_[i].caption);
        const int index = static_cast<int>(i) + 1;
        needWidget(root_.get(), layout, tabs_[i].button)->addClickEventListener([this, index](eng::ui::Widget*) {
            if (!closing_) selectTab(index);
        });
    }
    for (const char* name : {"Image_color", "Button_x"})
        needWidget(root_.get(), layout, name)->addClickEventListener([this](eng::ui::Widget*) { close(); });

    showPage(1);
    runPopupEnterAction(frame_);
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
        getNode(root_.get(), t.light)->setVisible(false);
        getNode(root_.get(), t.caption)->setVisible(false);
    }
    const Tab& tab = tabs_[static_cast<size_t>(index - 1)];
    eng::NodePtr page = tab.makePage();
    getNode(root_.get(), tab.light)->setVisible(true);
    getNode(root_.get(), tab.caption)->setVisible(true);
    if (page) holder_->addChild(page);
}

eng::Node* DZTabPopup::page() const {
    return holder_ && holder_->getChildrenCount() > 0 ? holder_->getChildren().front().get() : nullptr;
}

void DZTabPopup::close() {
    closePopupOnce(*this, frame_, closing_);
}

void DZTabPopup::onEnter() {
    Node::onEnter();
    addBackKeyEntry({getName(), this, [this] { close(); }});
}

void DZTabPopup::onExit() {
    removeBackKeyEntry();
    Node::onExit();
}

}  // namespace felt
