#include "app/games/hall/login/LoginGameView.h"

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

namespace {

eng::ui::Widget* needWidget(eng::Node* root, const std::string& name) {
    auto* w = dynamic_cast<eng::ui::Widget*>(getNode(root, name));
    if (!w) throw eng::Error("account popup: layout has no widget " + name);
    return w;
}

}  // namespace

void AccountPopupBase::initLayout(const std::string& viewName, const std::string& layout) {
    setName(viewName);
    root_ = eng::LayoutLoader::getInstance().load(layout).root;
    addChild(root_);
    // Centred with a full backdrop on screens of another shape than the design area.
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    needWidget(root_.get(), "Image_color")->setContentSize(win);
    bg_ = needWidget(root_.get(), "Image_bg");
    bg_->setPosition({win.width / 2, win.height / 2});
    runPopupEnterAction(bg_);
    for (const char* label : {"Text_titlecontent", "Text_account", "Text_code"})
        if (auto* n = getNode(root_.get(), label)) setDefaultFont(n);
    onClick("Image_color", [this] { close(); });
    onClick("Button_x", [this] { close(); });
}

eng::ui::TextField* AccountPopupBase::field(const std::string& name) const {
    auto* f = dynamic_cast<eng::ui::TextField*>(getNode(root_.get(), name));
    if (!f) throw eng::Error("account popup: layout has no text field " + name);
    return f;
}

void AccountPopupBase::onClick(const std::string& name, std::function<void()> fn) {
    needWidget(root_.get(), name)->addClickEventListener([this, fn = std::move(fn)](eng::ui::Widget*) {
        // A tap while the panel shrinks would act a second time.
        if (!closing_) fn();
    });
}

void AccountPopupBase::close() {
    closePopupOnce(*this, bg_, closing_);
}

void AccountPopupBase::onEnter() {
    Node::onEnter();
    addBackKeyEntry({getName(), this, [this] { close(); }});
}

void AccountPopupBase::onExit() {
    removeBackKeyEntry();
    Node::onExit();
}

std::shared_ptr<LoginGameView> LoginGameView::create() {
    auto view = std::make_shared<LoginGameView>();
    view->init();
    return view;
}

void LoginGameView::init() {
    initLayout(NAME, LAYOUT);
    account_ = field("TextField_account");
    code_ = field("TextField_code");
    code_->setPasswordEnabled(true);
    onClick("Button_queding", [this] { onConfirm(); });
    onClick("Button_register", [this] { onRegister(); });
}

void LoginGameView::onConfirm() {
    const std::string& account = account_->getString();
    const std::string& code = code_->getString();
    if (account.empty() || code.empty()) {
        eng::log::info("LoginGameView: account or password empty");
        return;
    }
    eng::log::info("LoginGameView:confirm account={}", account);
    raise(EVENT_LOGIN_VARLO, VarloAccount{account, code});
    close();
}

void LoginGameView::onRegister() {
    close();
    raise(EVENT_REGISTER_VIEW);
}

}  // namespace felt
