#pragma once
// The phone's host activity as the client sees it: the static methods of the activity class that
// the client calls. On a phone each call goes through the engine's bridge to Java and can fail
// (method missing, wrong signature, exception); every answer says which. The client makes calls
// only when the device platform is Android (isAndroid()); the desktop build never does.
#include <memory>
#include <string>
#include <string_view>

namespace felt::platform {

inline constexpr std::string_view ACTIVITY_CLASS = "com/varlo/belmora/AppActivity";

// JNI signatures of the activity's methods.
namespace sig {
inline constexpr std::string_view IS_SHOW_VIRTUAL_KEY = "()Z";
inline constexpr std::string_view SEND_SCRIPT_EXCEPTION =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr std::string_view CHANGE_PARFROM = "(I)V";
inline constexpr std::string_view INIT_VARLO_SDK_INIT = "(Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr std::string_view REGIEST_VARLO = "(Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr std::string_view GET_DEIVCE_INFO = "()Ljava/lang/String;";
inline constexpr std::string_view GET_CHANNEL_ID = "()I";
inline constexpr std::string_view GAME_PAY =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
inline constexpr std::string_view SHOW_UMENG_BACK_AGENT = "()V";
}  // namespace sig

enum class BridgeError : int {
    None = 0,
    ClassNotFound = -1,
    MethodNotFound = -2,
    WrongSignature = -3,
    ExceptionRaised = -4,
    NotAvailable = -5,  // no activity behind the bridge (desktop)
};

struct Unit {};

// Success and the method's result, or the failure's code.
template <class T>
struct BridgeResult {
    BridgeError error = BridgeError::None;
    T value{};
    bool ok() const { return error == BridgeError::None; }
    int code() const { return static_cast<int>(error); }
    static BridgeResult success(T v) { return {BridgeError::None, std::move(v)}; }
    static BridgeResult failure(BridgeError e) { return {e, T{}}; }
};

// The platform codes of the account service.
enum class LoginPlatform : int { Account = 0, WeChat = 1, Guest = 2 };

class ActivityBridge {
public:
    virtual ~ActivityBridge() = default;

    // The device platform is Android: only then does the client call the activity.
    virtual bool isAndroid() const = 0;

    virtual BridgeResult<bool> isShowVirtualKey() = 0;
    virtual BridgeResult<Unit> sendScriptException(const std::string& place, const std::string& traceback,
                                                   const std::string& kind) = 0;
    virtual BridgeResult<Unit> changeParfrom(int platformCode) = 0;
    // Starts the account service's login; the outcome comes back through loginGamePlatform or
    // loginGameFail.
    virtual BridgeResult<Unit> initVarloSDKinit(const std::string& account, const std::string& password) = 0;
    virtual BridgeResult<Unit> regiestVarlo(const std::string& account, const std::string& password) = 0;
    // "<OS version>|<hardware name>".
    virtual BridgeResult<std::string> getDeivceInfo() = 0;
    virtual BridgeResult<int> getChannelId() = 0;
    // Starts the phone's payment; the outcome comes back through payCallSuccess or payCallFail.
    virtual BridgeResult<Unit> gamePay(const std::string& orderId, const std::string& goodsName,
                                       const std::string& goodsName2, const std::string& priceFen,
                                       const std::string& goodsId) = 0;
    virtual BridgeResult<Unit> showUMengBackAgent() = 0;
};

// The bridge of this run (the desktop one unless replaced, e.g. by a test double).
ActivityBridge& activityBridge();
// Replaces the bridge; nullptr restores the desktop one. Returns the previous bridge.
std::shared_ptr<ActivityBridge> setActivityBridge(std::shared_ptr<ActivityBridge> bridge);

}  // namespace felt::platform
