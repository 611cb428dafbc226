#pragma once
// The conversation with the login server on the connection "login": the player's login (100 or
// 110), the user record from 101, the server list (102/103, always the first server, 104) and, on
// the connect information 105, the game session; the login connection is then closed.
// A login that cannot go on is stopped with a tip, and the login scene is usable again.
#include <cstdint>
#include <memory>
#include <string>

#include "app/common/CommandListeners.h"

class QuickLoginResultServerMsg;
class UpdateServerInfoServerMsg;
class SendConnectInfoServerMsg;
class VarloSDKLoginResultServerMsg;

namespace eng {
class Settings;
}

namespace felt {

class GameLogic;
class NetManager;

struct LoginLogicConfig {
    std::string name = "login";
    std::string host;
    int port = 29200;
};

// What the login scene hands over after the phone's account service signed the player in.
struct LoginRecord {
    std::string timestamp;
    int64_t uid = 0;
    int64_t channelID = 0;
    int64_t appid = 0;  // 0: none, 1 is sent
    std::string check;
    std::string OS;
    std::string Hardware;
    std::string loginType;
};

class LoginLogic : public std::enable_shared_from_this<LoginLogic> {
public:
    static constexpr int LOGIN_PORT = 29200;
    // "正在登陆中，请耐心等待"
    static const char* const LOGIN_TXT;

    // The host built in for an unset "ip" (a build option, 127.0.0.1 unless set).
    static const char* defaultHost();
    // The setting "ip", else the built-in host.
    static std::string loginHost(const eng::Settings& settings);
    // The login server's port: LOGIN_PORT, unless a test harness points the run at a peer on a
    // free port.
    static int loginPort();
    static void setLoginPort(int port);

    // Creates the connection (it starts connecting at once), registers it as "login" in the
    // connection registry and adds the loading overlay's listeners for the whole run.
    static std::shared_ptr<LoginLogic> create(LoginLogicConfig config);
    ~LoginLogic();
    LoginLogic(const LoginLogic&) = delete;
    LoginLogic& operator=(const LoginLogic&) = delete;

    // Raises "show_loading" with the login text and the backdrop; a login is under way from now.
    // Once the session is set up it shows nothing: no login would follow.
    void pushshowLoadingListener();
    // 100 with the development device id. Refused with a tip while the connection is not up.
    void requestLogin();
    // 110 with the account service's record; refused like requestLogin.
    void request3RDLogin(const LoginRecord& record);
    // Signs in to the voice service with G_User's nickname and id.
    void loginYVcc();

    // Handlers, public so that the order of the road can be read in one place.
    void recvLoginResult(const QuickLoginResultServerMsg& msg);          // 101
    void recvServerList(const UpdateServerInfoServerMsg& msg);           // 103
    void recvConnectInfo(const SendConnectInfoServerMsg& msg);           // 105
    void recvVarloLoginResult(const VarloSDKLoginResultServerMsg& msg);  // 111

    // The game server refused the session: the login connection opens again, so that the player
    // can log in once more; the next 105 is handed to the existing session.
    void reopenLogin();

    int64_t id() const { return id_; }
    const std::string& strSession() const { return strSession_; }
    // True between the start of a login and its end (105, a failure, or the phone's failure).
    bool isLoggingIn() const { return stage_ == Stage::LoggingIn; }
    std::shared_ptr<NetManager> net() const { return net_; }

private:
    enum class Stage { Idle, LoggingIn, Session };

    explicit LoginLogic(LoginLogicConfig config);
    void install();
    bool canSend();
    // Ends the running login: the overlay goes and the player reads why.
    void failLogin(const char* textKey);
    void connectionLost();

    LoginLogicConfig config_;
    std::shared_ptr<NetManager> net_;
    CommandListeners listeners_;  // after net_: taken off before it goes
    int64_t id_ = 0;
    std::string strSession_;
    Stage stage_ = Stage::Idle;
};

}  // namespace felt
