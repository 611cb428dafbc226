#pragma once
// A stand-in for the phone's host activity, for tests of the Android paths: it answers as an
// Android device would, records every call with its JNI signature, and plays the activity's side
// of logins, registrations and payments by calling the client's call-backs later, on the main loop
// (deliverPending(), or by itself each frame after deliverOnMainLoop()).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ActivityBridge.h"

namespace felt::platform {

class FakeActivityBridge : public ActivityBridge {
public:
    struct Call {
        std::string method;
        std::string signature;
        std::vector<std::string> args;
    };

    // How the account service answers the next logins and registrations.
    struct LoginScript {
        enum class Kind { Success, Fail, Silent } kind = Kind::Success;
        std::string text;  // the JSON result (Success) or the failure argument (Fail)
    };
    // How the payment service answers the next purchases.
    struct PayScript {
        enum class Kind { Success, Fail, Silent } kind = Kind::Success;
        std::string failText = "pay cancelled";
    };

    FakeActivityBridge();
    ~FakeActivityBridge() override;
    FakeActivityBridge(const FakeActivityBridge&) = delete;
    FakeActivityBridge& operator=(const FakeActivityBridge&) = delete;

    // --- scripting
    void setAndroid(bool on) { android_ = on; }
    void setShowsVirtualKeys(bool on) { virtualKeys_ = on; }
    void setDeviceInfo(std::string info) { deviceInfo_ = std::move(info); }
    void setChannelId(int id) { channelId_ = id; }
    // Every later call of this method fails with the code (as a missing method would).
    void failMethod(const std::string& method, BridgeError error = BridgeError::MethodNotFound);
    void setLoginScript(LoginScript s) { login_ = std::move(s); }
    void setPayScript(PayScript s) { pay_ = std::move(s); }
    // A login result as the account service writes it: uid as text.
    static std::string loginResultJson(const std::string& timestamp, const std::string& uid,
                                       const std::string& check);

    // --- delivery of call-backs
    size_t pendingCount() const { return pending_.size(); }
    // Runs the call-backs queued so far, in order.
    void deliverPending();
    // From now on, call-backs are posted to the engine's scheduler and run in the next frame.
    void deliverOnMainLoop();

    // --- what the client did
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> methodsCalled() const;
    // What the client's loginGamePlatform answered, last time it was called.
    std::optional<int> lastLoginAnswer() const { return lastLoginAnswer_; }
    int platformCode() const { return platformCode_; }

    // --- ActivityBridge
    bool isAndroid() const override { return android_; }
    BridgeResult<bool> isShowVirtualKey() override;
    BridgeResult<Unit> sendScriptException(const std::string& place, const std::string& traceback,
                                           const std::string& kind) override;
    BridgeResult<Unit> changeParfrom(int platformCode) override;
    BridgeResult<Unit> initVarloSDKinit(const std::string& account, const std::string& password) override;
    BridgeResult<Unit> regiestVarlo(const std::string& account, const std::string& password) override;
    BridgeResult<std::string> getDeivceInfo() override;
    BridgeResult<int> getChannelId() override;
    BridgeResult<Unit> gamePay(const std::string& orderId, const std::string& goodsName,
                               const std::string& goodsName2, const std::string& priceFen,
                               const std::string& goodsId) override;
    BridgeResult<Unit> showUMengBackAgent() override;

private:
    bool android_ = true;
    bool virtualKeys_ = false;
    std::string deviceInfo_ = "13|felt-phone";
    int channelId_ = 1;
    int platformCode_ = 0;
    LoginScript login_;
    PayScript pay_;
    std::map<std::string, BridgeError> failing_;
    std::vector<Call> calls_;
    std::deque<std::function<void()>> pending_;
    std::function<void(std::function<void()>)> poster_;
    std::optional<int> lastLoginAnswer_;
    unsigned posted_ = 0;

    // Records the call; the error it is scripted to fail with, if any.
    BridgeError record(std::string method, std::string_view signature, std::vector<std::string> args);
    void post(std::function<void()> fn);
    void answerLogin();
};

}  // namespace felt::platform
