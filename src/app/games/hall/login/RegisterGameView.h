#pragma once
// The register popup: account, password and the password again. Confirm refuses empty fields
// first, then unequal passwords, each with its warning; otherwise it hands account and password
// to the login scene.
#include <memory>

#include "app/games/hall/login/LoginGameView.h"

namespace eng {
class Label;
}

namespace felt {

class RegisterGameView : public Popup {
public:
    static constexpr const char* NAME = "RegisterGameView";
    static constexpr const char* LAYOUT = "GameRegister";

    static std::shared_ptr<RegisterGameView> create();

    eng::ui::TextField* accountField() const { return account_; }
    eng::ui::TextField* codeField() const { return code_; }
    eng::ui::TextField* recodeField() const { return recode_; }
    // The warning label, hidden until a confirm is refused.
    eng::Label* warning() const { return warning_; }

private:
    eng::ui::TextField* account_ = nullptr;
    eng::ui::TextField* code_ = nullptr;
    eng::ui::TextField* recode_ = nullptr;
    eng::Label* warning_ = nullptr;

    void init();
    void onConfirm();
    void warn(const char* textKey);
};

}  // namespace felt
