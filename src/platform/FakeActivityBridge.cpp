/*
 * Plays a scripted host activity: each bridge call is logged by record(), which also looks up
 * whether that method is set to fail, and a call that passes is answered from the configured
 * values. Login, registration and payment return at once and hand their outcome to post() as a
 * later call-back. post() queues it in pending_ until deliverPending(), or, once
 * deliverOnMainLoop() has set poster_, passes it to the engine's scheduler.
 */
#include "platform/FakeActivityBridge.h"

#include <nlohmann/json.hpp>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "platform/ActivityCallbacks.h"

namespace felt::platform {

FakeActivityBridge::FakeActivityBridge() {
    // The default script is Success and its text is passed on as it stands, so it needs a complete
    // result from the start. Payments need no such text, as gamePay builds its own.
    login_.text = loginResultJson("1700000000", "10001", "c0ffee");
}

FakeActivityBridge::~FakeActivityBridge() {
    // Without poster_ nothing was ever scheduled for this object, and queued call-backs simply
    // vanish with pending_.
    if (poster_ && eng::directorAlive()) eng::Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

// The library sorts the keys, so ("1", "7", "x") gives {"check":"x","timestamp":"1","uid":"7"}.
std::string FakeActivityBridge::loginResultJson(const std::string& timestamp, const std::string& uid,
                                                const std::string& check) {
    return nlohmann::json{{"timestamp", timestamp}, {"uid", uid}, {"check", check}}.dump();
}

// The name must match the spelling that the method passes to record(), for example
// "getDeivceInfo". A second call replaces the error, and BridgeError::None lets the method succeed
// again.
void FakeActivityBridge::failMethod(const std::string& method, BridgeError error) { failing_[method] = error; }

BridgeError FakeActivityBridge::record(std::string method, std::string_view signature,
                                       std::vector<std::string> args) {
    // The lookup has to come before the next line moves the name away. Calls that are scripted to
    // fail are logged too.
    auto it = failing_.find(method);
    calls_.push_back({std::move(method), std::string(signature), std::move(args)});
    return it == failing_.end() ? BridgeError::None : it->second;
}

// Names come in call order, with repeated calls kept.
std::vector<std::string> FakeActivityBridge::methodsCalled() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.method);
    return out;
}

void FakeActivityBridge::post(std::function<void()> fn) {
    if (poster_)
        poster_(std::move(fn));
    else
        pending_.push_back(std::move(fn));
}

void FakeActivityBridge::deliverPending() {
    // Call-backs queued while delivering wait for the next delivery, as they would on a phone.
    auto batch = std::move(pending_);
    // A moved-from deque may hold anything, so it is emptied explicitly before the batch can queue
    // new entries.
    pending_.clear();
    for (auto& fn : batch) fn();
}

void FakeActivityBridge::deliverOnMainLoop() {
    poster_ = [this](std::function<void()> fn) {
        // A fresh key per call-back keeps several posted in the same frame apart.
        std::string key = "FakeActivityBridge_" + std::to_string(++posted_);
        eng::Director::getInstance().getScheduler().scheduleOnce([fn = std::move(fn)](float) { fn(); }, this, 0,
                                                                 false, key);
    };
    // Call-backs that were already waiting move to the scheduler in their old order. From here on
    // post() bypasses pending_, so pendingCount() stays 0.
    for (auto& fn : pending_) poster_(std::move(fn));
    pending_.clear();
}

// The text is copied when the request is made, so a later setLoginScript does not change an answer
// under way. The client's call-back, however, is looked up only on delivery, and the answer is
// dropped if none is set by then. Silent queues nothing, which leaves the client waiting.
void FakeActivityBridge::answerLogin() {
    switch (login_.kind) {
        case LoginScript::Kind::Success:
            post([this, text = login_.text] {
                if (const auto& cb = activityCallbacks().loginGamePlatform) lastLoginAnswer_ = cb(text);
            });
            break;
        case LoginScript::Kind::Fail:
            post([text = login_.text] {
                if (const auto& cb = activityCallbacks().loginGameFail) cb(text);
            });
            break;
        case LoginScript::Kind::Silent:
            break;
    }
}

BridgeResult<bool> FakeActivityBridge::isShowVirtualKey() {
    if (auto e = record("isShowVirtualKey", sig::IS_SHOW_VIRTUAL_KEY, {}); e != BridgeError::None)
        return BridgeResult<bool>::failure(e);
    return BridgeResult<bool>::success(virtualKeys_);
}

BridgeResult<Unit> FakeActivityBridge::sendScriptException(const std::string& place, const std::string& traceback,
                                                           const std::string& kind) {
    auto e = record("sendScriptException", sig::SEND_SCRIPT_EXCEPTION, {place, traceback, kind});
    return e == BridgeError::None ? BridgeResult<Unit>::success({}) : BridgeResult<Unit>::failure(e);
}

// A scripted failure is logged but leaves platformCode_ at its former value.
BridgeResult<Unit> FakeActivityBridge::changeParfrom(int platformCode) {
    auto e = record("changeParfrom", sig::CHANGE_PARFROM, {std::to_string(platformCode)});
    if (e != BridgeError::None) return BridgeResult<Unit>::failure(e);
    platformCode_ = platformCode;
    return BridgeResult<Unit>::success({});
}

// Success here means only that the request was accepted. With a Fail script the method still
// returns success and the refusal comes through loginGameFail; with a scripted bridge error no
// call-back follows.
BridgeResult<Unit> FakeActivityBridge::initVarloSDKinit(const std::string& account, const std::string& password) {
    auto e = record("initVarloSDKinit", sig::INIT_VARLO_SDK_INIT, {account, password});
    if (e != BridgeError::None) return BridgeResult<Unit>::failure(e);
    answerLogin();
    return BridgeResult<Unit>::success({});
}

// Registration shares the login script and therefore answers through the login call-backs.
BridgeResult<Unit> FakeActivityBridge::regiestVarlo(const std::string& account, const std::string& password) {
    auto e = record("regiestVarlo", sig::REGIEST_VARLO, {account, password});
    if (e != BridgeError::None) return BridgeResult<Unit>::failure(e);
    answerLogin();
    return BridgeResult<Unit>::success({});
}

BridgeResult<std::string> FakeActivityBridge::getDeivceInfo() {
    if (auto e = record("getDeivceInfo", sig::GET_DEIVCE_INFO, {}); e != BridgeError::None)
        return BridgeResult<std::string>::failure(e);
    return BridgeResult<std::string>::success(deviceInfo_);
}

BridgeResult<int> FakeActivityBridge::getChannelId() {
    if (auto e = record("getChannelId", sig::GET_CHANNEL_ID, {}); e != BridgeError::None)
        return BridgeResult<int>::failure(e);
    return BridgeResult<int>::success(channelId_);
}

BridgeResult<Unit> FakeActivityBridge::gamePay(const std::string& orderId, const std::string& goodsName,
                                               const std::string& goodsName2, const std::string& priceFen,
                                               const std::string& goodsId) {
    auto e = record("gamePay", sig::GAME_PAY, {orderId, goodsName, goodsName2, priceFen, goodsId});
    if (e != BridgeError::None) return BridgeResult<Unit>::failure(e);
    // As with logins, a declined purchase still returns success and is reported later through
    // payCallFail.
    switch (pay_.kind) {
        case PayScript::Kind::Success: {
            // Only the order and goods ids come back: order "A1" for goods "7" gives
            // {"cpUserInfo":"7","orderId":"A1"}. The names and the price are kept in the call log
            // alone.
            std::string json = nlohmann::json{{"orderId", orderId}, {"cpUserInfo", goodsId}}.dump();
            post([json] {
                if (const auto& cb = activityCallbacks().payCallSuccess) cb(json);
            });
            break;
        }
        case PayScript::Kind::Fail:
            post([text = pay_.failText] {
                if (const auto& cb = activityCallbacks().payCallFail) cb(text);
            });
            break;
        case PayScript::Kind::Silent:
            break;
    }
    return BridgeResult<Unit>::success({});
}

BridgeResult<Unit> FakeActivityBridge::showUMengBackAgent() {
    auto e = record("showUMengBackAgent", sig::SHOW_UMENG_BACK_AGENT, {});
    return e == BridgeError::None ? BridgeResult<Unit>::success({}) : BridgeResult<Unit>::failure(e);
}

}  // namespace felt::platform
