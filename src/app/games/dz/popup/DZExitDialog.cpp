/*
 * Builds a two-button popup on the running scene that quits the game once the player agrees.
 */
#include "app/games/dz/popup/DZExitDialog.h"

#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/hall/login/SessionScreens.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace felt {

bool showExitDialog() {
    auto* scene = eng::Director::getInstance().getRunningScene();
    if (!scene || scene->getChildByTag(EXIT_DIALOG_TAG)) return false;
    DZPopupParams p;
    p.content = DZCommonWords::get("GLOBAL_DZ_EXITWARING");
    // The first entry lands on the cancel button of DZPopupLayer's two-button row. It has no
    // callback, so clicking it just closes the dialog.
    p.btnData = {DZPopupButton{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN"), {}, {}},
                 DZPopupButton{DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"), {}, [] { sessionScreens().quitGame(); }}};
    scene->addChild(DZPopupLayer::create(std::move(p)), EXIT_DIALOG_Z, EXIT_DIALOG_TAG);
    return true;
}

}  // namespace felt
