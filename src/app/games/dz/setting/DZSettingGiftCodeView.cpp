/*
 * Builds the gift-code page from its layout and keeps a pointer to the text field, which redeem
 * reads; create has to bind the field before redeem can run.
 */
#include "app/games/dz/setting/DZSettingGiftCodeView.h"

#include "app/games/dz/setting/DZSettingPage.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZSettingGiftCodeView> DZSettingGiftCodeView::create() {
    auto view = std::make_shared<DZSettingGiftCodeView>();
    view->setName("DZSettingGiftCodeView");
    eng::Node* root = holdLayout(*view, LAYOUT);
    view->field_ = &require<eng::ui::TextField>(root, "TextField_codeEdit", LAYOUT);
    // A plain pointer, because the button lives under the view: a shared one in its handler would
    // make the view own itself.
    DZSettingGiftCodeView* self = view.get();
    onClick(require<eng::ui::Button>(root, "Button_duihuan", LAYOUT), [self] { self->redeem(); });
    return view;
}

void DZSettingGiftCodeView::redeem() { eng::log::info("----------code{}", field_->getString()); }

}  // namespace felt
