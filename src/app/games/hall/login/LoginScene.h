#pragma once
// The first scene the player sees: creates the login conversation, offers the guest, account and
// WeChat logins, shows the version, asks before the back key leaves the game, and enters the
// lobby once the game login succeeds. Off Android only the guest (quick) login reaches the server.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/games/hall/login/LoginEvents.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

class LoginLogic;
struct LoginLogicConfig;
struct LoginRecord;

class LoginScene : public ViewBase {
public:
    static constexpr const char* NAME = "LoginScene";
    static constexpr const char* RESOURCE_FILENAME = "LoginScene";
    static constexpr int EXIT_DIALOG_TAG = 100;
    static constexpr int EXIT_DIALOG_Z = 10;
    static constexpr float REGISTER_VIEW_DELAY = 0.5f;

    // Platform codes told to the phone's account service and sent as AccType.
    static constexpr int PLATFORM_VARLO = 0;
    static constexpr int PLATFORM_WEIXIN = 1;
    static constexpr int PLATFORM_GUEST = 2;

    int loginPlatfrom() const { return loginPlatfrom_; }
    const std::shared_ptr<LoginLogic>& loginLogic() const { return login_; }

    // The login server: the setting "ip" (the built-in host when unset) at port 29200.
    virtual LoginLogicConfig loginConfig() const;

    // The back key's action: the exit dialog on the running scene, unless one is up already.
    void showExitDialog();
    // The debug "Change SVR" button that opens the server picker (added when QM_DEBUG_TEST is on).
    void addChangeSvrButton();

    // The login record of the phone's account service result (JSON text): uid as a number,
    // channel and application 1, OS, hardware and login type from the device information.
    // Absent when the text cannot be read.
    static std::optional<LoginRecord> buildLoginRecord(const std::string& json, int platformCode);

protected:
    void onCreate() override;
    void onViewEnter() override;
    void onViewExit() override;

    // The scene's listeners.
    virtual void onRegisterView();
    virtual void onLoginVarlo(const VarloAccount& account);
    virtual void onRegsiterVarlo(const VarloAccount& account);
    virtual void onPlatfromLogin(const std::string& json);
    virtual void onLoginGameResponse(const LoginGameResponse& response);

private:
    std::shared_ptr<LoginLogic> login_;
    int loginPlatfrom_ = 0;

    void onButtonLogin();
    void onButtonWeixin();
    void onButtonVarlo();
    // The account service's login on the phone, with the code it is told first.
    void startPhoneLogin(int platformCode, const std::string& account, const std::string& code);
};

}  // namespace felt
