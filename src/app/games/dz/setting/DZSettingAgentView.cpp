#include "app/games/dz/setting/DZSettingAgentView.h"

#include "app/common/GlobalFunctions.h"
#include "app/common/PlatformCalls.h"
#include "app/games/dz/setting/DZSettingPage.h"
#include "engine/Guard.h"
#include "engine/ui/Button.h"

namespace felt {

std::shared_ptr<DZSettingAgentView> DZSettingAgentView::create() {
    auto view = std::make_shared<DZSettingAgentView>();
    view->setName("DZSettingAgentView");
    eng::Node* root = holdLayout(*view, LAYOUT);
    auto* button = dynamic_cast<eng::ui::Button*>(getNode(root, "Button_1"));
    if (!button) throw eng::Error(std::string(LAYOUT) + ": no Button_1");
    button->addClickEventListener([](eng::ui::Widget*) { callOpenBackAgent(); });
    return view;
}

}  // namespace felt
