/*
 * Leads the player from the login request to a game session, one server reply triggering the next
 * request. A login passes canSend(), the user reply fills G_User and asks for the server list, the
 * first server is chosen, and the connect information starts or redirects GameLogic. stage_ guards
 * this road: Idle allows a login, LoggingIn makes a lost connection end it with a tip, and Session
 * refuses further logins until reopenLogin(). The loading overlay is driven by events, whose
 * listeners are added here but belong to the whole run.
 */
#include "app/games/hall/login/LoginLogic.h"

#include "app/common/WeakCall.h"

#include "ClientMessage.pb.h"
#include "QMConfig.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/hall/game/GameLogic.h"
#include "app/games/hall/login/G_User.h"
#include "app/games/hall/login/SessionScreens.h"
#include "app/common/PlatformCalls.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "platform/YVTool.h"

#ifndef FELT_LOGIN_DEFAULT_HOST
#define FELT_LOGIN_DEFAULT_HOST "127.0.0.1"
#endif

namespace felt {

namespace {

NetNotifyCenter* netCenter() { return Registry::shared().get<NetNotifyCenter>("NetNotifyCenter"); }


}  // namespace

const char* const LoginLogic::LOGIN_TXT = "正在登陆中，请耐心等待";

const char* LoginLogic::defaultHost() { return FELT_LOGIN_DEFAULT_HOST; }

namespace {
int loginPortValue = LoginLogic::LOGIN_PORT;
}
int LoginLogic::loginPort() { return loginPortValue; }
// Zero or a negative value restores the default: 31000 gives 31000, while 0 gives 29200.
void LoginLogic::setLoginPort(int port) { loginPortValue = port > 0 ? port : LOGIN_PORT; }

std::string LoginLogic::loginHost(const eng::Settings& settings) {
    auto host = settings.getString("ip");
    return host.empty() ? std::string(defaultHost()) : host;
}

// The object must be owned by a shared_ptr before install() runs, as that takes weak_from_this().
std::shared_ptr<LoginLogic> LoginLogic::create(LoginLogicConfig config) {
    auto logic = std::shared_ptr<LoginLogic>(new LoginLogic(std::move(config)));
    logic->install();
    return logic;
}

LoginLogic::LoginLogic(LoginLogicConfig config) : config_(std::move(config)) {}

// The overlay's listeners stay for the run: they hold no reference to this object.
LoginLogic::~LoginLogic() = default;

void LoginLogic::install() {
    const std::weak_ptr<LoginLogic> w = weak_from_this();
    auto bound = [&w](void (LoginLogic::*fn)()) { return weakCall(w, fn); };
    NetConfig nc;
    nc.name = config_.name;
    nc.host = config_.host;
    nc.port = config_.port;
    // Only logs: a connect sends nothing by itself, the login starts with the player's choice.
    nc.connectedlistener = [name = config_.name] { eng::log::info("LoginLogic:connected {}", name); };
    // A drop schedules a retry; a failed attempt reports and schedules one too.
    nc.repeatConnectlistener = bound(&LoginLogic::connectionLost);
    nc.repeatConnectedlistener = [name = config_.name] { eng::log::info("LoginLogic:reconnected {}", name); };
    net_ = NetManager::create(std::move(nc));
    net_->setErrorCallBack(bound(&LoginLogic::connectionLost));

    listeners_.attach(net_);
    listeners_.on(this, &LoginLogic::recvLoginResult);
    listeners_.on(this, &LoginLogic::recvServerList);
    listeners_.on(this, &LoginLogic::recvConnectInfo);
    listeners_.on(this, &LoginLogic::recvVarloLoginResult);
    if (auto* center = netCenter()) center->addObserver(config_.name, net_);
    else eng::log::warn("LoginLogic: no NetNotifyCenter; {} is not registered", config_.name);

    // Outlive every scene: the overlay is asked for from the login, the room list and the phone.
    listen(EVENT_SHOW_LOADING, &runListeners(), [](const ShowLoadingData& data) { sessionScreens().showLoading(data); });
    // Holds a weak pointer because the listener can outlive this object. Only LoggingIn falls back
    // to Idle; a Session must survive the removal of an overlay, or a second login could start
    // beside it.
    listen(EVENT_REMOVE_LOADING, &runListeners(), [w] {
        sessionScreens().removeLoading();
        // The phone's failed login also ends the login under way.
        if (auto self = w.lock(); self && self->stage_ == Stage::LoggingIn) self->stage_ = Stage::Idle;
    });
}

void LoginLogic::pushshowLoadingListener() {
    // With the session set up no login follows, and nothing would take the overlay down.
    if (stage_ == Stage::Session) return;
    // Set before any request is sent: a login through the phone takes time outside this class, and
    // a connection lost meanwhile must still end it.
    stage_ = Stage::LoggingIn;
    raise(EVENT_SHOW_LOADING, ShowLoadingData{LOGIN_TXT, true});
}

// Gate for both login requests. On true the stage is LoggingIn and the caller must send; on false
// nothing may be sent, and for a missing connection the player has already been told.
bool LoginLogic::canSend() {
    if (stage_ == Stage::Session) {
        eng::log::info("LoginLogic: the session is already set up; no new login");
        return false;
    }
    // Set again although the overlay call did so: a drop may have reset the stage to Idle before
    // the phone's result arrived.
    stage_ = Stage::LoggingIn;
    // Sent now the frame would be lost and the overlay would stay for good.
    if (!net_->isNetConnecting()) {
        failLogin("GLOBAL_DZ_LOGIN_NOT_CONNECTED");
        return false;
    }
    return true;
}

void LoginLogic::requestLogin() {
    eng::log::info("LoginLogic:requestLogin");
    if (!canSend()) return;
    QuickLoginClientMsg msg;
    msg.set_device(user_device);
    net_->send(msg);
}

void LoginLogic::request3RDLogin(const LoginRecord& record) {
    eng::log::info("LoginLogic:request3RDLogin uid={}", record.uid);
    if (!canSend()) return;
    VarloSDKLoginClientMsg msg;
    msg.set_timestamp(record.timestamp);
    msg.set_uid(record.uid);
    msg.set_canalid(record.channelID);
    // An appid of 0 means none and goes out as 1; an appid of 7 goes out as 7.
    msg.set_appid(record.appid != 0 ? record.appid : 1);
    msg.set_check(record.check);
    msg.set_os(record.OS);
    msg.set_hardware(record.Hardware);
    msg.set_acctype(record.loginType);
    net_->send(msg);
}

void LoginLogic::loginYVcc() {
    eng::log::info("LoginLogic:loginYVcc");
    platform::yvTool().cpLogin(G_User.strNickName, int64ToString(G_User.id));
}

void LoginLogic::recvLoginResult(const QuickLoginResultServerMsg& msg) {
    eng::log::info("LoginLogic:recvLoginResult result={}", msg.has_result() ? std::to_string(msg.result()) : "none");
    // The result is only logged: servers differ in the value they send for success.
    G_User.id = msg.id();
    G_User.strNickName = msg.strnickname();
    G_User.icon = msg.icon();
    G_User.sex = msg.sex();
    QueryServerInfoClientMsg query;
    query.set_nparam(1);
    // Next step of the road; the answer arrives in recvServerList().
    net_->send(query);
    id_ = msg.id();
    // Must follow the G_User assignments above, because it reads the nickname and id from there.
    loginYVcc();
}

void LoginLogic::recvServerList(const UpdateServerInfoServerMsg& msg) {
    eng::log::info("LoginLogic:recvServerList {} servers", msg.servers_size());
    // Without a server there is no name to choose and no further reply would come, so the login
    // ends here.
    if (msg.servers_size() == 0) {
        failLogin("GLOBAL_DZ_LOGIN_NO_SERVER");
        return;
    }
    ChoiceServerClientMsg choice;
    choice.set_servername(msg.servers(0).servername());
    net_->send(choice);
}

void LoginLogic::recvConnectInfo(const SendConnectInfoServerMsg& msg) {
    eng::log::info("LoginLogic:recvConnectInfo {}:{}", msg.serverip(), msg.serverport());
    // A second session would double every listener and the heartbeat.
    if (stage_ == Stage::Session) {
        eng::log::warn("LoginLogic:recvConnectInfo: the session is already set up; ignored");
        return;
    }
    // Set before disconnect() below, so that connectionLost() does not take the intended closing
    // for a failed login.
    stage_ = Stage::Session;
    // Must be stored before GameLogic is created or redirected: its login reads the token from
    // here.
    strSession_ = msg.strsession();
    auto& registry = Registry::shared();
    // A GameLogic exists after a refused game login. Reusing it keeps its features and listeners
    // in place instead of adding a second set.
    if (auto game = registry.getShared<GameLogic>("GameLogic")) {
        game->relogin(msg.serverip(), static_cast<int>(msg.serverport()));
    } else {
        // create() finishes before the entry is set, so features built inside it cannot find
        // "GameLogic" in the registry yet.
        registry.set("GameLogic",
                     GameLogic::create(GameLogicConfig{"game", msg.serverip(), static_cast<int>(msg.serverport())}));
    }
    net_->disconnect();
}

// Changes neither the stage nor the user record; the login moves on only through the other
// handlers.
void LoginLogic::recvVarloLoginResult(const VarloSDKLoginResultServerMsg& msg) {
    eng::log::info("LoginLogic:recvVarloLoginResult result={} queuesize={}", msg.result(), msg.queuesize());
}

void LoginLogic::reopenLogin() {
    eng::log::info("LoginLogic:reopenLogin");
    // Without this reset canSend() would still see Session and refuse the new login.
    stage_ = Stage::Idle;
    net_->framing().connect(std::nullopt, std::nullopt, true);
}

// `textKey` is a key for DZCommonWords, not the text itself. The stage is already Idle when the
// overlay event is raised, so a new login can be started at once.
void LoginLogic::failLogin(const char* textKey) {
    eng::log::info("LoginLogic:failLogin {}", textKey);
    stage_ = Stage::Idle;
    raise(EVENT_REMOVE_LOADING);
    sessionScreens().showTip(DZCommonWords::get(textKey));
}

// Called for drops and failed attempts alike. The first call during a login resets the stage, so a
// series of failed attempts shows one tip, and a drop in Idle or Session stays silent.
void LoginLogic::connectionLost() {
    // Nothing is sent again after a drop, so a login under way would never end by itself.
    if (stage_ == Stage::LoggingIn) failLogin("GLOBAL_DZ_LOGIN_NET_ERROR");
}

}  // namespace felt
