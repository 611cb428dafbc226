/*
 * Sets the global version text from the user settings, then registers the boot and login scenes
 * under one view root; LoginScene later shows that text.
 */
#include "app/games/hall/login/HallLoginViews.h"

#include "QMConfig.h"
#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/games/hall/login/LoginScene.h"
#include "app/games/hall/login/MainScene.h"

namespace felt {

void registerHallLoginViews(ViewRegistry& views) {
    QM_HALL_VERSION = readHallVersion(userSettings());
    views.add<MainScene>(VIEW_ROOT_HALL_LOGIN, MainScene::NAME, MainScene::RESOURCE_FILENAME);
    views.add<LoginScene>(VIEW_ROOT_HALL_LOGIN, LoginScene::NAME, LoginScene::RESOURCE_FILENAME);
}

}  // namespace felt
