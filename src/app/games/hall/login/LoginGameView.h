#pragma once
// The account login popup: account and password. Confirm hands both to the login scene when
// neither is empty; "register" swaps it for the register popup. The password is never logged.
#include <functional>
#include <memory>
#include <string>

#include "app/games/hall/login/LoginEvents.h"
#include "engine/Node.h"

namespace eng::ui {
class TextField;
}

namespace felt {


// What the two account popups share: the layout with its backdrop, panel and close button, the
// back-key entry, and the closing animation.
class AccountPopupBase : public eng::Node {
public:
    // Starts the closing animation; the popup goes when it ends. Once only.
    void close();
    bool isClosing() const { return closing_; }

    void onEnter() override;
    void onExit() override;

protected:
    // Loads the layout and binds the parts every account popup has. Throws eng::Error when the
    // layout lacks one of them.
    void initLayout(const std::string& viewName, const std::string& layout);
    eng::Node* root() const { return root_.get(); }
    eng::ui::TextField* field(const std::string& name) const;
    // Binds a button's click to fn.
    void onClick(const std::string& name, std::function<void()> fn);

private:
    eng::NodePtr root_;
    eng::Node* bg_ = nullptr;
    bool closing_ = false;
};

class LoginGameView : public AccountPopupBase {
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
