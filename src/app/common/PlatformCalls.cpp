/*
 * Links the client with the Android activity in both directions. Outgoing wrappers call the
 * activity bridge only on Android and pass its result through answer, which logs it and turns a
 * failure into an empty optional; sendScriptException skips that step. Incoming call-backs, once
 * installActivityCallbacks has run, log their text and raise client events. The decoders at the
 * end read JSON text of the kind these events carry, without throwing on malformed input.
 */
#include "app/common/PlatformCalls.h"

#include <charconv>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "platform/ActivityBridge.h"
#include "platform/ActivityCallbacks.h"

namespace felt {

namespace {

using platform::activityBridge;

// Logs the answer as the wrappers do: the failure tag with the code, or "yes:" with the result.
template <class T>
std::optional<T> answer(const char* function, const char* failTag, const platform::BridgeResult<T>& r) {
    if (!r.ok()) {
        eng::log::warn("{} {}{}", function, failTag, r.code());
        return std::nullopt;
    }
    // Unit stands for a call without a result, so there is no value to print.
    if constexpr (std::is_same_v<T, platform::Unit>)
        eng::log::info("{} yes:", function);
    else
        eng::log::info("{} yes:{}", function, r.value);
    return r.value;
}

bool onAndroid() { return activityBridge().isAndroid(); }

// Shared by three wrappers, so the function name in front is what tells their log lines apart.
const char* const CALL_ACCOUNT_FAIL = "callAccountandCode->error:";

}  // namespace

// An empty result means either that this is not Android or that the call failed; only the failure
// is logged.
std::optional<bool> isShowVirtualKey() {
    if (!onAndroid()) return std::nullopt;
    return answer("isShowVirtualKey", "error:", activityBridge().isShowVirtualKey());
}

void sendScriptException(const std::string& place, const std::string& traceback, const std::string& kind) {
    // The error hook calls this; its answer is not read and a failure is not logged again.
    if (onAndroid()) activityBridge().sendScriptException(place, traceback, kind);
}

void changeplatform(int platformCode) {
    if (onAndroid()) answer("changeplatform", CALL_ACCOUNT_FAIL, activityBridge().changeParfrom(platformCode));
}

void callAccountandCode(const std::string& account, const std::string& password) {
    if (onAndroid())
        answer("callAccountandCode", CALL_ACCOUNT_FAIL, activityBridge().initVarloSDKinit(account, password));
}

void registerVarlo(const std::string& account, const std::string& password) {
    if (onAndroid()) answer("registerVarlo", CALL_ACCOUNT_FAIL, activityBridge().regiestVarlo(account, password));
}

std::optional<std::string> getDeviceInfo() {
    if (!onAndroid()) return std::nullopt;
    return answer("getDeviceInfo", "getDeivceInfo:", activityBridge().getDeivceInfo());
}

std::optional<int> getGameChannelId() {
    if (!onAndroid()) return std::nullopt;
    return answer("getGameChannelId", "->error:", activityBridge().getChannelId());
}

void payGameOrder(const std::string& orderId, const std::string& goodsName, const std::string& goodsName2,
                  const std::string& priceFen, const std::string& goodsId) {
    if (!onAndroid()) return;
    // The order id stays out of the log.
    eng::log::info("payGameOrder goods {} price {} id {}", goodsName, priceFen, goodsId);
    answer("payGameOrder", "payGameOrder->error:",
           activityBridge().gamePay(orderId, goodsName, goodsName2, priceFen, goodsId));
}

void callOpenBackAgent() {
    if (onAndroid()) answer("callOpenBackAgent", "->error:", activityBridge().showUMengBackAgent());
}

// The event carries the full text and only the log line is masked. Nothing is decoded here, so
// malformed text is raised too and the answer is still 1.
int loginGamePlatform(const std::string& json) {
    eng::log::info("loginGamePlatform {}", redactJson(json, {"check"}));
    raise(EVENT_PLATFORM_LOGIN, json);
    return 1;
}

// The text is ignored; the failure shows only as the event that removes the loading display.
void loginGameFail(const std::string& /*any*/) {
    eng::log::info("loginGameFail");
    raise(EVENT_REMOVE_LOADING);
}

void payCallSuccess(const std::string& json) {
    eng::log::info("payCallSuccess {}", redactJson(json, {"orderId"}));
    raise(EVENT_PAY_CALL_SUCCESS, json);
}

void payCallFail(const std::string& text) {
    eng::log::info("payCallFail {}", text);
    raise(EVENT_PAY_CALL_FAIL, text);
}

// The call-backs are matched by position: login, login failure, payment success, payment failure.
// The last three have the same signature, so a swapped pair could compile unnoticed.
void installActivityCallbacks() {
    platform::setActivityCallbacks({
        [](const std::string& s) { return loginGamePlatform(s); },
        [](const std::string& s) { loginGameFail(s); },
        [](const std::string& s) { payCallSuccess(s); },
        [](const std::string& s) { payCallFail(s); },
    });
}

namespace {

// Bad JSON, and valid JSON that is not an object, such as "[1]", both come back as null. Callers
// must test is_object before looking up keys, since value() throws on anything else.
nlohmann::json parseObject(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    return j.is_object() ? j : nlohmann::json();
}

// Takes 1001 and "1001" alike. A number with a fraction part, even 5.0, is refused.
std::optional<int64_t> wholeNumber(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (!v.is_string()) return std::nullopt;
    const auto& s = v.get_ref<const std::string&>();
    int64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be used up: "12ab" stops at the "a", an empty text has no digits, and a
    // number beyond 64 bits sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
}

// A number or a text gives the same result, 42 and "42" both reading as 42. Null, which also
// stands for a missing key, gives the empty text.
std::string textOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

}  // namespace

std::optional<PlatformLogin> decodePlatformLogin(std::string_view json) {
    nlohmann::json j = parseObject(json);
    if (!j.is_object()) return std::nullopt;
    // uid is the one required field: a missing key reads as null, which wholeNumber refuses. The
    // other two stay JSON values of whatever type came in, null when absent.
    auto uid = wholeNumber(j.value("uid", nlohmann::json()));
    if (!uid) return std::nullopt;
    return PlatformLogin{j.value("timestamp", nlohmann::json()), *uid, j.value("check", nlohmann::json())};
}

std::optional<PayCallResult> decodePayCallResult(std::string_view json) {
    nlohmann::json j = parseObject(json);
    if (!j.is_object()) return std::nullopt;
    // Neither key is required here, so "{}" decodes to two empty texts and not to a failure.
    return PayCallResult{textOf(j.value("orderId", nlohmann::json())), textOf(j.value("cpUserInfo", nlohmann::json()))};
}

std::string redactJson(std::string_view json, std::initializer_list<std::string_view> secretKeys) {
    nlohmann::json j = parseObject(json);
    // Text that can't be read as an object can't be masked by key, so none of it is returned.
    if (!j.is_object()) return "<not json>";
    for (std::string_view k : secretKeys) {
        auto it = j.find(k);
        // The value is replaced whatever its type; a key that is absent is not added. Keys are
        // looked up at the top level of the object.
        if (it != j.end()) *it = "***";
    }
    return j.dump();
}

}  // namespace felt
