/*
 * Centres the splash when the scene is created, then on entry sets up voice and sound before
 * handing over to the login scene. Both calls come ahead of enterScene, so they have been made by
 * the time the login scene is asked for.
 */
#include "app/games/hall/login/MainScene.h"

#include "QMConfig.h"
#include "app/MyApp.h"
#include "config.h"
#include "app/common/ClientFiles.h"
#include "app/games/dz/common/DZSound.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "platform/YVTool.h"

namespace felt {

void MainScene::onCreate() {
    // The splash is drawn for the design area; on screens of another shape it stays centred.
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // A visible area of 1386 x 640 gives an offset of (125, 0); an area smaller than the design
    // gives a negative one.
    getResourceNode()->setPosition((visible.width - DESIGN_RESOLUTION.width) / 2,
                                   (visible.height - DESIGN_RESOLUTION.height) / 2);
    if (auto* version = eng::findNode<eng::Label>(getResourceNode(), "Text_version"))
        version->setString("v" + QM_HALL_VERSION);
}

void MainScene::onViewEnter() {
    eng::log::info("MainScene:onEnter");
    platform::yvTool().initSDK(voiceAppId(userSettings()), writablePath().string(), false);
    DZSound::preLoadSoundResouce();
    getApp()->enterScene("LoginScene");
}

}  // namespace felt
