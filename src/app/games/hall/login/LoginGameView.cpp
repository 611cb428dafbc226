/*
 * Builds the account popup and turns its buttons into events for the login scene: confirm sends
 * both texts, register asks for the other popup, and either one closes this popup.
 */
#include "app/games/hall/login/LoginGameView.h"

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/TextField.h"

namespace felt {

std::shared_ptr<LoginGameView> LoginGameView::create() {
    auto view = std::make_shared<LoginGameView>();
    view->init();
    return view;
}

void LoginGameView::init() {
    initPopup(NAME, {LAYOUT});
    for (const char* label : {"Text_titlecontent", "Text_account", "Text_code"})
        if (auto* n = find(label)) setDefaultFont(n);
    account_ = &require<eng::ui::TextField>("TextField_account");
    code_ = &require<eng::ui::TextField>("TextField_code");
    code_->setPasswordEnabled(true);
    onClick("Button_queding", [this] { onConfirm(); });
    onClick("Button_register", [this] { onRegister(); });
}

void LoginGameView::onConfirm() {
    const std::string& account = account_->getString();
    const std::string& code = code_->getString();
    // The popup stays open here, so the player can fill in the missing text.
    if (account.empty() || code.empty()) {
        eng::log::info("LoginGameView: account or password empty");
        return;
    }
    eng::log::info("LoginGameView:confirm account={}", account);
    // The event gets its own copies of both texts before close() lets go of the popup.
    raise(EVENT_LOGIN_VARLO, VarloAccount{account, code});
    close();
}

// LoginScene answers the event by adding the register popup after a short delay.
void LoginGameView::onRegister() {
    close();
    raise(EVENT_REGISTER_VIEW);
}

}  // namespace felt
