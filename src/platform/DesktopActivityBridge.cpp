/*
 * Answers every bridge method defined here with the same failed result, which none() builds for
 * the method's own result type. Arguments are dropped, no state is kept and no call-back is
 * started, so the returned error is the whole outcome of a login, registration or payment request.
 */
#include "platform/DesktopActivityBridge.h"

namespace felt::platform {

namespace {
// T appears only in the return type and cannot be deduced, so each caller names it, as in
// none<int>() for getChannelId.
template <class T>
BridgeResult<T> none() {
    return BridgeResult<T>::failure(BridgeError::NotAvailable);
}
}  // namespace

BridgeResult<bool> DesktopActivityBridge::isShowVirtualKey() { return none<bool>(); }
BridgeResult<Unit> DesktopActivityBridge::sendScriptException(const std::string&, const std::string&,
                                                              const std::string&) {
    return none<Unit>();
}
BridgeResult<Unit> DesktopActivityBridge::changeParfrom(int) { return none<Unit>(); }
BridgeResult<Unit> DesktopActivityBridge::initVarloSDKinit(const std::string&, const std::string&) {
    return none<Unit>();
}
BridgeResult<Unit> DesktopActivityBridge::regiestVarlo(const std::string&, const std::string&) { return none<Unit>(); }
BridgeResult<std::string> DesktopActivityBridge::getDeivceInfo() { return none<std::string>(); }
BridgeResult<int> DesktopActivityBridge::getChannelId() { return none<int>(); }
BridgeResult<Unit> DesktopActivityBridge::gamePay(const std::string&, const std::string&, const std::string&,
                                                  const std::string&, const std::string&) {
    return none<Unit>();
}
BridgeResult<Unit> DesktopActivityBridge::showUMengBackAgent() { return none<Unit>(); }

}  // namespace felt::platform
