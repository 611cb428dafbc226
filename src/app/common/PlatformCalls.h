#pragma once
// The client's calls into the phone's host activity and the call-backs it answers with. Every call
// acts only when the device platform is Android; elsewhere it calls nothing and returns nothing.
// A failed call is logged with its tag and gives nothing back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "packages/mvc/Event.h"

namespace felt {

// Events raised by the call-backs; the payload is the call-back's text.
inline constexpr Event<std::string> EVENT_PLATFORM_LOGIN{"platfrom_login"};
inline constexpr Event<> EVENT_REMOVE_LOADING{"remove_loading"};
inline constexpr Event<std::string> EVENT_PAY_CALL_SUCCESS{"DZ_payCallSuccess"};
inline constexpr Event<std::string> EVENT_PAY_CALL_FAIL{"DZ_payCallFail"};

// --- calls (absent result: not Android, or the call failed)
std::optional<bool> isShowVirtualKey();
void sendScriptException(const std::string& place, const std::string& traceback, const std::string& kind);
// Platform code: 0 the maker's account, 1 WeChat, 2 guest.
void changeplatform(int platformCode);
void callAccountandCode(const std::string& account, const std::string& password);
void registerVarlo(const std::string& account, const std::string& password);
// "<OS version>|<hardware name>".
std::optional<std::string> getDeviceInfo();
std::optional<int> getGameChannelId();
void payGameOrder(const std::string& orderId, const std::string& goodsName, const std::string& goodsName2,
                  const std::string& priceFen, const std::string& goodsId);
void callOpenBackAgent();

// --- call-backs from the activity
int loginGamePlatform(const std::string& json);
void loginGameFail(const std::string& any);
void payCallSuccess(const std::string& json);
void payCallFail(const std::string& text);
// Hands the four call-backs to the platform layer; done once at start.
void installActivityCallbacks();

// --- the call-backs' JSON texts
struct PlatformLogin {
    nlohmann::json timestamp;  // passed on as received
    int64_t uid = 0;           // the service writes it as text
    nlohmann::json check;      // passed on as received
};
// Absent when the text is no JSON object or its uid is no whole number.
std::optional<PlatformLogin> decodePlatformLogin(std::string_view json);

struct PayCallResult {
    std::string orderId;
    std::string goodsId;  // cpUserInfo
};
std::optional<PayCallResult> decodePayCallResult(std::string_view json);

// The JSON text for the log, with the values of secret keys replaced; text that is no JSON is
// replaced whole.
std::string redactJson(std::string_view json, std::initializer_list<std::string_view> secretKeys);

}  // namespace felt
