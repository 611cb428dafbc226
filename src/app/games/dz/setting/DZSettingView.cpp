/*
 * Sets up the settings popup by handing the tab popup base a table of four tabs, each with its
 * button, light, title and a function that makes its page. The only shared state is the model of
 * the switches, found in this order: the argument, the registry, a new one.
 */
#include "app/games/dz/setting/DZSettingView.h"

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/setting/DZSettingAgentView.h"
#include "app/games/dz/setting/DZSettingGiftCodeView.h"
#include "app/games/dz/setting/DZSettingPage.h"
#include "app/games/dz/setting/DZSettingsetView.h"
#include "engine/Log.h"

namespace felt {

std::shared_ptr<DZSettingView> DZSettingView::create(std::shared_ptr<DZCommonModel> model) {
    auto view = std::make_shared<DZSettingView>();
    if (!model) model = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    if (!model) {
        // Still kept in the settings store, so they hold from the next run.
        eng::log::warn("DZSettingView: no DZCommonModel registered; the switches use a model of their own");
        model = std::make_shared<DZCommonModel>();
    }
    view->model_ = model;
    // The rows must stay in TabIndex order, TAB_SET first. The first function holds its own
    // reference to the model and not to the view, so the popup does not end up owning itself.
    view->initPopup(NAME, LAYOUT,
                    {
                        {"Button_set", "Sprite_light_set", "Sprite_title_set_s",
                         [m = view->model_] { return DZSettingsetView::create(m); }},
                        {"Button_agent", "Sprite_light_agnet", "Sprite_title_agent_s",
                         [] { return DZSettingAgentView::create(); }},
                        {"Button_code", "Sprite_light_code", "Sprite_title_code_s",
                         [] { return DZSettingGiftCodeView::create(); }},
                        {"Button_about", "Sprite_light_about", "Sprite_title_about_s", [] { return makeSettingAboutPage(); }},
                    });
    return view;
}

}  // namespace felt
