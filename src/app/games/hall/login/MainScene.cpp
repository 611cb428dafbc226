#include "app/games/hall/login/MainScene.h"

#include "QMConfig.h"
#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/games/dz/common/DZSound.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "platform/YVTool.h"

namespace felt {

void MainScene::onCreate() {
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
