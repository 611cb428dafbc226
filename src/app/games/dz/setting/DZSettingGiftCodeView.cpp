#include "app/games/dz/setting/DZSettingGiftCodeView.h"

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/setting/DZSettingPage.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

namespace felt {

std::shared_ptr<DZSettingGiftCodeView> DZSettingGiftCodeView::create() {
    auto view = std::make_shared<DZSettingGiftCodeView>();
    view->setName("DZSettingGiftCodeView");
    eng::Node* root = holdLayout(*view, LAYOUT);
    view->field_ = dynamic_cast<eng::ui::TextField*>(getNode(root, "TextField_codeEdit"));
    auto* button = dynamic_cast<eng::ui::Button*>(getNode(root, "Button_duihuan"));
    if (!view->field_ || !button) throw eng::Error(std::string(LAYOUT) + ": no TextField_codeEdit or Button_duihuan");
    DZSettingGiftCodeView* self = view.get();
    button->addClickEventListener([self](eng::ui::Widget*) { self->redeem(); });
    return view;
}

void DZSettingGiftCodeView::redeem() { eng::log::info("----------code{}", field_->getString()); }

}  // namespace felt
