#pragma once
// The account login popup: account and password. Confirm hands both to the login scene when
// neither is empty; "register" swaps it for the register popup. The password is never logged.
#include <memory>
#include <string>

#include "app/games/hall/login/LoginEvents.h"
#include "packages/mvc/Popup.h"

namespace eng::ui {
class TextField;
}

namespace felt {

class LoginGameView : public Popup {
public:
    static constexpr const char* NAME = "LoginGameView";
    static constexpr const char* LAYOUT = "GameLogin";

    static std::shared_ptr<LoginGameView> create();

    eng::ui::TextField* accountField() const { return account_; }
    eng::ui::TextField* codeField() const { return code_; }

private:
    eng::ui::TextField* account_ = nullptr;
    eng::ui::TextField* code_ = nullptr;

    void init();
    void onConfirm();
    void onRegister();
};

}  // namespace felt
