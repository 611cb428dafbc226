/*
 * Puts each overlay on whichever scene is running at the moment of the call and finds it again by
 * tag, so the class keeps no node pointers and no state of its own. Showing an overlay without a
 * running scene logs a warning and does nothing, while removing one is then a silent no-op. After
 * a scene change, a remove call looks only in the new scene.
 */
#include "app/games/hall/login/RunningSceneScreens.h"

#include "app/common/QmConstant.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/loading/BigLoadingView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace felt {

namespace {

eng::Scene* running() { return eng::Director::getInstance().getRunningScene(); }

void removeTagged(int tag) {
    if (auto* scene = running()) scene->removeChildByTag(tag);
}

}  // namespace

void RunningSceneScreens::showLoading(const ShowLoadingData& data) {
    auto* scene = running();
    if (!scene) {
        eng::log::warn("RunningSceneScreens:showLoading: no running scene");
        return;
    }
    scene->removeChildByTag(QmConstant::LOADING_TAG);
    scene->addChild(BigLoadingView::createBig(data.txt, data.useBg), OVERLAY_Z, QmConstant::LOADING_TAG);
}

void RunningSceneScreens::removeLoading() { removeTagged(QmConstant::LOADING_TAG); }

void RunningSceneScreens::showOfflineLoading(const std::string& txt) {
    auto* scene = running();
    if (!scene) {
        eng::log::warn("RunningSceneScreens:showOfflineLoading: no running scene");
        return;
    }
    // Taking the old overlay off first keeps a repeated show from stacking a second one under the
    // same tag.
    scene->removeChildByTag(QmConstant::OFFLINE_TAG);
    scene->addChild(BigLoadingView::createSmall(txt), OVERLAY_Z, QmConstant::OFFLINE_TAG);
}

void RunningSceneScreens::removeOfflineLoading() { removeTagged(QmConstant::OFFLINE_TAG); }

// Also false when no scene is running. showRetryPopup does not take down an earlier dialog, so
// this is the way for a caller to avoid adding a second.
bool RunningSceneScreens::hasRetryPopup() const {
    auto* scene = running();
    return scene && scene->getChildByTag(QmConstant::OFFLINE_POPUP_TAG);
}

void RunningSceneScreens::showRetryPopup(RetryPopupData data) {
    auto* scene = running();
    if (!scene) {
        eng::log::warn("RunningSceneScreens:showRetryPopup: no running scene");
        return;
    }
    DZPopupParams p;
    p.content = std::move(data.content);
    p.btnData = {DZPopupButton{std::move(data.reconnectTitle), {}, std::move(data.onReconnect)},
                 DZPopupButton{std::move(data.quitTitle), {}, std::move(data.onQuit)}};
    // One step above the overlays, 1001 against 1000, so the dialog stays on top of a loading
    // overlay that is still up.
    scene->addChild(DZPopupLayer::create(std::move(p)), OVERLAY_Z + 1, QmConstant::OFFLINE_POPUP_TAG);
}

void RunningSceneScreens::removeRetryPopup() { removeTagged(QmConstant::OFFLINE_POPUP_TAG); }

void RunningSceneScreens::showTip(const std::string& text) { DZCommonView::showDefaultFloatBar(text); }

void RunningSceneScreens::quitGame() {
    eng::log::info("RunningSceneScreens:quitGame");
    eng::Director::getInstance().end();
}

}  // namespace felt
