/*
 * Runs the session with the game server over one connection. install() wires the connection's
 * call-backs and the listener for the login reply, then builds the features. A connect sends the
 * game login; its reply either fills G_User and raises EVENT_LOGIN_GAME_RESPONSE, or hands the
 * player back to LoginLogic. While the connection is down, a scheduled attempt shows the overlay
 * and a failed one replaces it with the retry dialog. The token is not kept here but read from
 * LoginLogic through the Registry at login time.
 */
#include "app/games/hall/game/GameLogic.h"

#include "app/common/WeakCall.h"

#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/hall/login/G_User.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/games/hall/login/SessionScreens.h"
#include "app/common/PlatformCalls.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {

// Two steps, because install() calls weak_from_this(), which yields an empty pointer until a
// shared_ptr owns the object.
std::shared_ptr<GameLogic> GameLogic::create(GameLogicConfig config) {
    auto logic = std::shared_ptr<GameLogic>(new GameLogic(std::move(config)));
    logic->install();
    return logic;
}

void GameLogic::install() {
    const std::weak_ptr<GameLogic> w = weak_from_this();
    // Refers to the local `w`, so this helper must not be kept beyond install().
    auto bound = [&w](void (GameLogic::*fn)()) { return weakCall(w, fn); };
    NetConfig nc;
    nc.name = config_.name;
    nc.host = config_.host;
    nc.port = config_.port;
    nc.connectedlistener = bound(&GameLogic::connectCallback);
    nc.repeatConnectedlistener = bound(&GameLogic::connectCallback);
    nc.repeatConnectlistener = bound(&GameLogic::beginReconnect);
    net_ = NetManager::create(std::move(nc));
    net_->setErrorCallBack(bound(&GameLogic::retryReconnectPopup));
    listeners_.attach(net_);
    listeners_.on(this, &GameLogic::recvLoginGame);

    auto& registry = Registry::shared();
    // Without the center the connection still runs, but isConnect() then reports false, since it
    // looks the connection up by name there.
    if (auto* center = registry.get<NetNotifyCenter>("NetNotifyCenter")) center->addObserver(config_.name, net_);
    else eng::log::warn("GameLogic: no NetNotifyCenter; {} is not registered", config_.name);

    // Comes after the registration above, because feature constructors take the connection from
    // the registry.
    for (const auto& feature : gameFeatures()) {
        if (!feature.create) {
            eng::log::info("GameLogic: {} is not part of this client yet", feature.name);
            continue;
        }
        feature.create(registry);
    }
}

// False also when the center is absent or knows no connection of this name; net_ itself is not
// consulted.
bool GameLogic::isConnect() const {
    auto* center = Registry::shared().get<NetNotifyCenter>("NetNotifyCenter");
    auto net = center ? center->getNetByName(config_.name) : nullptr;
    return net && net->isNetConnecting();
}

void GameLogic::requestLoginGame() {
    auto login = Registry::shared().getShared<LoginLogic>("LoginLogic");
    LoginGameServerClientMsg msg;
    // Without a LoginLogic the token goes out empty and the id falls back to the one in G_User.
    msg.set_strsession(login ? login->strSession() : std::string());
    msg.set_id(login ? login->id() : G_User.id);
    // The token stays out of the log; the message dump blanks it too.
    eng::log::info("GameLogic:requestLoginGame id={}", msg.id());
    net_->send(msg);
}

void GameLogic::connectCallback() {
    eng::log::info("GameLogic:connectCallback");
    removeOfflineLoading();
    removeRetryPopup();
    requestLoginGame();
}

// Takes down an earlier overlay first, so repeated attempts can call this without pairing it with
// a removal.
void GameLogic::showOfflineLoading() {
    auto& screens = sessionScreens();
    screens.removeOfflineLoading();
    screens.showOfflineLoading(DZCommonWords::get("GLOBAL_DZ_OFFLINE_RECONNECT_TIP"));
}

void GameLogic::beginReconnect() {
    // The dialog waits for the player's choice, so a scheduled attempt must not cover it with the
    // overlay.
    if (sessionScreens().hasRetryPopup()) {
        eng::log::info("GameLogic:beginReconnect: the retry dialog is up");
        return;
    }
    eng::log::info("GameLogic:beginReconnect");
    showOfflineLoading();
}

void GameLogic::retryReconnectPopup() {
    eng::log::info("GameLogic:retryReconnectPopup");
    removeOfflineLoading();
    removeRetryPopup();
    // The dialog may outlive this object; its reconnect button then does nothing.
    std::weak_ptr<GameLogic> w = weak_from_this();
    // The buttons start no attempt: the next one is already scheduled by the socket.
    sessionScreens().showRetryPopup(RetryPopupData{
        DZCommonWords::get("GLOBAL_DZ_OFFLINE_RECONNECT_CONTENT"),
        DZCommonWords::get("GLOBAL_DZ_OFFLINE_RECONNECT_RECONNECT_BTN"),
        DZCommonWords::get("GLOBAL_DZ_OFFLINE_RECONNECT_QUITGAME_BTN"),
        [w] {
            if (auto self = w.lock()) {
                self->removeRetryPopup();
                self->showOfflineLoading();
            }
        },
        [] { sessionScreens().quitGame(); },
    });
}

void GameLogic::removeOfflineLoading() { sessionScreens().removeOfflineLoading(); }

void GameLogic::removeRetryPopup() { sessionScreens().removeRetryPopup(); }

void GameLogic::recvLoginGame(const LoginGameResultServerMsg& msg) {
    eng::log::info("GameLogic:recvLoginGame result={} tableid={} strNickName={}", msg.result(), msg.tableid(),
                   msg.strnickname());
    // Only 1 counts as accepted; with any other value G_User stays as it was and no response event
    // is raised.
    if (msg.result() != 1) {
        // The connection stays; the player must not be left under the login overlay, and can log
        // in again.
        raise(EVENT_REMOVE_LOADING);
        removeOfflineLoading();
        removeRetryPopup();
        sessionScreens().showTip(DZCommonWords::get("GLOBAL_DZ_LOGIN_GAME_FAILED"));
        // Sets LoginLogic back to idle and reconnects it; the next connect information then
        // reaches this same object through relogin().
        if (auto login = Registry::shared().getShared<LoginLogic>("LoginLogic")) login->reopenLogin();
        return;
    }
    // The id is not written here: it was set by the login server's reply.
    G_User.strNickName = msg.strnickname();
    G_User.icon = msg.icon();
    G_User.sex = msg.sex();
    G_User.money = msg.money();
    G_User.exp = msg.exp();
    G_User.level = msg.level();
    G_User.guideState = msg.guidestate();
    LoginGameResponse response;
    if (msg.has_tableid()) response.tableID = msg.tableid();
    response.guideState = G_User.guideState;
    // Also raised after a reconnect, since that logs in again; listeners must expect it more than
    // once.
    raise(EVENT_LOGIN_GAME_RESPONSE, std::move(response));
}

// Takes no token: requestLoginGame() fetches it from LoginLogic, so the caller must have stored
// the new one before calling this.
void GameLogic::relogin(const std::string& host, int port) {
    eng::log::info("GameLogic:relogin {}:{}", host, port);
    config_.host = host;
    config_.port = port;
    // The first connect of the new address logs in as any connect does.
    net_->setConnectedListener([w = weak_from_this()] {
        if (auto self = w.lock()) self->connectCallback();
    });
    net_->framing().connect(host, port, true);
}

}  // namespace felt
