/*
 * Turns the player's choice on the login screen into a login and enters the lobby when the game
 * login succeeds. Off Android the guest button sends the request directly through LoginLogic. On
 * Android the choice goes to the phone's account service first, whose JSON result comes back as an
 * event, is made into a LoginRecord and then sent. loginPlatfrom_ carries the chosen platform
 * across that gap. The overlay is raised before a login starts, so paths that stop early must take
 * it down again.
 */
#include "app/games/hall/login/LoginScene.h"

#include "QMConfig.h"
#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/PlatformCalls.h"
#include "app/common/Registry.h"
#include "config.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/popup/DZExitDialog.h"
#include "app/games/hall/login/GuideStateView.h"
#include "app/games/hall/login/LoginGameView.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/games/hall/login/RegisterGameView.h"
#include "app/games/hall/login/SelectSvrView.h"
#include "app/games/hall/login/SessionScreens.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "platform/ActivityBridge.h"
#include "packages/mvc/Require.h"

namespace felt {

namespace {

bool onAndroid() { return platform::activityBridge().isAndroid(); }

// May be null; callers check before adding a popup.
eng::Scene* running() { return eng::Director::getInstance().getRunningScene(); }

// The service writes these as it likes; they are passed on as text.
std::string asText(const nlohmann::json& v) {
    // Strings lose their JSON quotes and other values keep their JSON spelling: "ab" gives ab, the
    // number 15 gives 15, and null gives an empty text.
    if (v.is_null()) return {};
    return v.is_string() ? v.get<std::string>() : v.dump();
}


}  // namespace

void LoginScene::onCreate() {
    // Drawn for the design area; on screens of another shape it stays centred.
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // Half the difference goes to each side: with 120 units more width than the design, the node
    // moves right by 60. A smaller screen gives a negative offset.
    getResourceNode()->setPosition((visible.width - DESIGN_RESOLUTION.width) / 2,
                                   (visible.height - DESIGN_RESOLUTION.height) / 2);

    LoginLogicConfig config = loginConfig();
    eng::log::info("LoginScene: login server {}:{}", config.host, config.port);
    login_ = LoginLogic::create(std::move(config));
    // GameLogic finds it under this name to read the token and to reopen the login after a
    // refusal.
    Registry::shared().set("LoginLogic", login_);

    if (auto* version = find<eng::Label>("Text_version")) version->setString(QM_HALL_VERSION);
    onClick("Button_login", [this] { onButtonLogin(); });
    onClick("Button_varlo", [this] { onButtonVarlo(); });
    onClick("Button_weixin", [this] { onButtonWeixin(); });

    if (const auto& timeline = getResourceLayout().timeline) timeline->gotoFrameAndPlay(0, false);
    if (QM_DEBUG_TEST) addChangeSvrButton();
    loginPlatfrom_ = PLATFORM_VARLO;
    // Heard while the scene is on stage.
    listen(EVENT_REGISTER_VIEW, this, &LoginScene::onRegisterView);
    listen(EVENT_LOGIN_VARLO, this, &LoginScene::onLoginVarlo);
    listen(EVENT_REGSITER_VARLO, this, &LoginScene::onRegsiterVarlo);
    listen(EVENT_PLATFORM_LOGIN, this, &LoginScene::onPlatfromLogin);
    listen(EVENT_LOGIN_GAME_RESPONSE, this, &LoginScene::onLoginGameResponse);
}

LoginLogicConfig LoginScene::loginConfig() const {
    return {"login", LoginLogic::loginHost(userSettings()), LoginLogic::loginPort()};
}

void LoginScene::onViewEnter() {
    eng::log::info("LoginScene:onEnter");
    // The entry captures this scene, so onViewExit() has to remove it when the scene leaves.
    addBackKeyEntry({NAME, this, [this] { showExitDialog(); }});
}

void LoginScene::onViewExit() {
    eng::log::info("LoginScene:onExit");
    removeBackKeyEntry(this);
}

// The overlay comes first on both paths. A guest on Android also goes through the account service,
// with empty account and code, and continues in onPlatfromLogin(); elsewhere the request leaves at
// once.
void LoginScene::onButtonLogin() {
    eng::log::info("LoginScene: guest login");
    login_->pushshowLoadingListener();
    if (onAndroid()) {
        changeplatform(PLATFORM_GUEST);
        loginPlatfrom_ = PLATFORM_GUEST;
        callAccountandCode("", "");
    } else {
        login_->requestLogin();
    }
}

void LoginScene::onButtonWeixin() {
    if (!onAndroid()) {
        eng::log::info("LoginScene: WeChat login only on the phone");
        return;
    }
    startPhoneLogin(PLATFORM_WEIXIN, "", "");
}

void LoginScene::onButtonVarlo() {
    if (auto* scene = running()) scene->addChild(LoginGameView::create());
}

// Common start of the account and WeChat logins. The platform is stored before the service is
// called, because onPlatfromLogin() reads it to fill the record's login type.
void LoginScene::startPhoneLogin(int platformCode, const std::string& account, const std::string& code) {
    login_->pushshowLoadingListener();
    changeplatform(platformCode);
    loginPlatfrom_ = platformCode;
    callAccountandCode(account, code);
}

void LoginScene::onRegisterView() {
    auto* scene = running();
    if (!scene) return;
    // The running scene is asked for again after the delay, as it may have changed by then; the
    // call-back captures nothing that could have gone.
    scene->runAction(eng::Sequence::create(eng::DelayTime::create(REGISTER_VIEW_DELAY), eng::CallFunc::create([] {
        if (auto* s = running()) s->addChild(RegisterGameView::create());
    })));
}

void LoginScene::onLoginVarlo(const VarloAccount& a) {
    // Elsewhere there is no account service to answer, so no overlay is raised that would wait for
    // it.
    if (!onAndroid()) return;
    startPhoneLogin(PLATFORM_VARLO, a.account, a.code);
}

void LoginScene::onRegsiterVarlo(const VarloAccount& a) {
    if (!onAndroid()) return;
    login_->pushshowLoadingListener();
    registerVarlo(a.account, a.code);
}

// Gives nullopt when the service's text cannot be decoded. Without device information the record
// is still returned, with OS, hardware and login type left empty.
std::optional<LoginRecord> LoginScene::buildLoginRecord(const std::string& json, int platformCode) {
    auto decoded = decodePlatformLogin(json);
    if (!decoded) return std::nullopt;
    LoginRecord r;
    r.timestamp = asText(decoded->timestamp);
    r.uid = decoded->uid;
    r.check = asText(decoded->check);
    r.channelID = 1;
    r.appid = 1;
    if (auto info = getDeviceInfo()) {
        // Without a "|" the whole text is taken as the OS version and the hardware stays empty.
        const auto bar = info->find('|');
        // Splits at the first "|": "12|abc" gives OS "Android12" and hardware "abc".
        r.OS = "Android" + info->substr(0, bar);
        r.Hardware = bar == std::string::npos ? std::string() : info->substr(bar + 1);
        r.loginType = std::to_string(platformCode);
    }
    return r;
}

void LoginScene::onPlatfromLogin(const std::string& json) {
    auto record = buildLoginRecord(json, loginPlatfrom_);
    if (!record) {
        // Nothing can be sent; the overlay goes so that the player can choose again.
        eng::log::warn("LoginScene: unreadable login result; login stopped");
        raise(EVENT_REMOVE_LOADING);
        return;
    }
    // May still be refused with a tip if the connection is down or the session is already set up.
    login_->request3RDLogin(*record);
}

void LoginScene::onLoginGameResponse(const LoginGameResponse& response) {
    eng::log::info("LoginScene: game login done; entering the lobby");
    // The root is added before enterScene(), so that the lobby view can be found under it.
    getApp()->addViewRootPath(VIEW_ROOT_DZ_HALL);
    std::shared_ptr<ViewBase> lobby;
    // An exception and a null result end alike: `lobby` stays empty and the branch below frees the
    // screen. After enterScene() no member of this scene is used, as it may have been replaced.
    try {
        lobby = getApp()->enterScene("HallSceneView");
    } catch (const std::exception& ex) {
        eng::log::error("LoginScene: the lobby cannot be entered: {}", ex.what());
    }
    if (!lobby) {
        // Nothing else would take the login overlay down.
        sessionScreens().removeLoading();
        sessionScreens().showTip(DZCommonWords::get("GLOBAL_DZ_LOGIN_HALL_FAILED"));
        return;
    }
    // The lobby is known only as a ViewBase, so the tutorial state is handed over only if it
    // implements GuideStateView; otherwise the lobby stays open without it.
    if (auto* target = dynamic_cast<GuideStateView*>(lobby.get())) target->setGuideState(response.guideState);
    else eng::log::warn("LoginScene: the lobby takes no tutorial state");
}

// The qualifier is needed: an unqualified call would find this method and call itself without end.
void LoginScene::showExitDialog() { felt::showExitDialog(); }

void LoginScene::addChangeSvrButton() {
    auto button = eng::ui::Button::create();
    button->setName("Button_changeSvr");
    button->setTitleText("Change SVR");
    button->setTitleFontSize(20);
    setDefaultFont(button.get());
    button->setPosition({640, 50});
    // Qualified to reach the free function that takes a button; the member onClick used above
    // takes a node name.
    felt::onClick(*button, [] {
        if (auto* scene = running()) scene->addChild(SelectSvrView::create());
    });
    addChild(button);
}

}  // namespace felt
