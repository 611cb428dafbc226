/*
 * Puts one layout into a named node and ties its button to a platform call; the handler captures
 * nothing, so it does not depend on the page.
 */
#include "app/games/dz/setting/DZSettingAgentView.h"

#include "app/common/PlatformCalls.h"
#include "app/games/dz/setting/DZSettingPage.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZSettingAgentView> DZSettingAgentView::create() {
    auto view = std::make_shared<DZSettingAgentView>();
    view->setName("DZSettingAgentView");
    eng::Node* root = holdLayout(*view, LAYOUT);
    onClick(require<eng::ui::Button>(root, "Button_1", LAYOUT), [] { callOpenBackAgent(); });
    return view;
}

}  // namespace felt
