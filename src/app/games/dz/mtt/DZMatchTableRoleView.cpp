/*
 * Opens the profile card for the player in this seat, doing nothing for an empty seat, a uid of 0
 * or a missing scene.
 */
#include "app/games/dz/mtt/DZMatchTableRoleView.h"

#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "app/games/dz/table/TableEvents.h"
#include "app/games/dz/table/model/TableRecords.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

namespace felt {

void DZMatchTableRoleView::showPlayerInfoPanel() {
    if (!userInfo() || userInfo()->uid == 0) return;
    auto* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    auto view = DZPlayerInfoView::create();
    view->setUid(userInfo()->uid);
    // The card may lack any of these buttons, so each is tested before it is hidden.
    for (eng::ui::Widget* button : {view->editBtn(), view->addFriendBtn(), view->delFriendBtn()})
        if (button) button->setVisible(false);
    scene->addChild(view);
    raise(EVENT_TABLE_BACK_BUTTON_RECYCLING);
}

}  // namespace felt
