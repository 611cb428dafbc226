#include "packages/mvc/Popup.h"

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

void Popup::initPopup(const std::string& viewName, const PopupLayout& spec) {
    setName(viewName);
    root_ = eng::LayoutLoader::getInstance().load(spec.layout).root;
    addChild(root_);
    bindParts(root_.get(), spec.layout);
    // A screen of another shape than the design area still gets a full backdrop and a centred panel.
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    if (!spec.backdrop.empty()) {
        auto& backdrop = require<eng::ui::Widget>(spec.backdrop);
        backdrop.setContentSize(win);
        if (spec.backdropCloses) onClick(spec.backdrop, [this] { close(); });
    }
    panel_ = &require(spec.panel);
    if (spec.centre) panel_->setPosition({win.width / 2, win.height / 2});
    for (const std::string& name : spec.closeButtons) onClick(name, [this] { close(); });
    runPopupEnterAction(panel_);
}

void Popup::onClick(std::string_view name, std::function<void()> fn) const {
    LayoutParts::onClick(name, [this, fn = std::move(fn)] {
        if (!closing_) fn();
    });
}

void Popup::close() {
    if (closing_) return;
    onClosing();
    closePopupOnce(*this, panel_, closing_);
}

void Popup::onEnter() {
    Node::onEnter();
    addBackKeyEntry({getName(), this, [this] { onBack(); }});
}

void Popup::onExit() {
    removeBackKeyEntry();
    Node::onExit();
}

}  // namespace felt
