/*
 * Runs the register form: init binds the layout's fields and its button, and onConfirm reads them,
 * stops at the first failed check through warn, or raises EVENT_REGSITER_VARLO and closes. A
 * refused confirm leaves the popup open with its text in place, so the player can correct it and
 * try again.
 */
#include "app/games/hall/login/RegisterGameView.h"

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ui/TextField.h"

namespace felt {

std::shared_ptr<RegisterGameView> RegisterGameView::create() {
    auto view = std::make_shared<RegisterGameView>();
    view->init();
    return view;
}

void RegisterGameView::init() {
    initPopup(NAME, {LAYOUT});
    // A caption missing from the layout is skipped; the fields below go through require, because
    // onConfirm uses them without a null check.
    for (const char* label : {"Text_titlecontent", "Text_account", "Text_code", "Text_recode"})
        if (auto* n = find(label)) setDefaultFont(n);
    account_ = &require<eng::ui::TextField>("TextField_account");
    code_ = &require<eng::ui::TextField>("TextField_code");
    recode_ = &require<eng::ui::TextField>("TextField_recode");
    code_->setPasswordEnabled(true);
    recode_->setPasswordEnabled(true);
    warning_ = &require<eng::Label>("Text_codewaring");
    setDefaultFont(warning_);
    warning_->setVisible(false);
    onClick("Button_queding", [this] { onConfirm(); });
}

// Both refusals share this label, which stays visible once shown; a later refusal replaces its
// text.
void RegisterGameView::warn(const char* textKey) {
    warning_->setString(DZCommonWords::get(textKey));
    warning_->setVisible(true);
}

void RegisterGameView::onConfirm() {
    const std::string& account = account_->getString();
    const std::string& code = code_->getString();
    if (account.empty() || code.empty() || recode_->getString().empty()) {
        warn("GLOBAL_DZ_ACCOUNT_CODE_NULL");
        return;
    }
    if (code != recode_->getString()) {
        warn("GLOBAL_DZ_CODE_ERROR");
        return;
    }
    eng::log::info("RegisterGameView:confirm account={}", account);
    // Raised before close(), while the popup and its fields are still in place.
    raise(EVENT_REGSITER_VARLO, VarloAccount{account, code});
    close();
}

}  // namespace felt
