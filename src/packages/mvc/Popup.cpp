/*
 * Builds a popup from a layout and runs its life on stage. Set-up binds the look-ups and clicks
 * and starts the opening action; entering and leaving the stage add and remove its back-key entry;
 * both ways of closing share one flag. initPopup must come before any look-up or close, since
 * those use the root and panel it stores.
 */
#include "packages/mvc/Popup.h"

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

void Popup::initPopup(const std::string& viewName, const PopupLayout& parts) {
    setName(viewName);
    root_ = eng::LayoutLoader::getInstance().load(parts.layout).root;
    addChild(root_);
    // Must precede the look-ups and click bindings below, which search the root bound here.
    bindParts(root_.get(), parts.layout);
    // A screen of another shape than the design area still gets a full backdrop and a centred panel.
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    if (!parts.backdrop.empty()) {
        auto& backdrop = require<eng::ui::Widget>(parts.backdrop);
        backdrop.setContentSize(win);
        if (parts.backdropCloses) onClick(backdrop, [this] { close(); });
    }
    panel_ = require(parts.panel).shared_from_this();
    if (parts.centre) panel_->setPosition({win.width / 2, win.height / 2});
    for (const std::string& name : parts.closeButtons) onClick(name, [this] { close(); });
    runPopupEnterAction(panel_.get());
}

void Popup::onClick(std::string_view name, std::function<void()> fn) const {
    onClick(require<eng::ui::Widget>(name), std::move(fn));
}

void Popup::onClick(eng::ui::Widget& widget, std::function<void()> fn) const {
    // The flag is read at click time, not when binding, so buttons bound earlier go dead once a
    // close begins.
    felt::onClick(widget, [this, fn = std::move(fn)] {
        if (!closing_) fn();
    });
}

void Popup::close() {
    if (closing_) return;
    // Set before onClosing, so a close called from inside that hook returns at once.
    closing_ = true;
    onClosing();
    // Weak, so the pending action does not keep the popup alive.
    std::weak_ptr<eng::Node> self = shared_from_this();
    runPopupExitAction(panel_.get(), [self] {
        if (auto me = self.lock()) me->removeFromParent();
    });
}

void Popup::closeAtOnce() {
    if (closing_) return;
    closing_ = true;
    onClosing();
    removeFromParent();
}

void Popup::onEnter() {
    Node::onEnter();
    addBackKeyEntry({getName(), this, [this] { onBackKey(); }});
}

void Popup::onExit() {
    removeBackKeyEntry(this);
    Node::onExit();
}

}  // namespace felt
