#pragma once
// The desktop has no host activity: the platform is not Android, so the client never calls it,
// and a call made anyway reaches nothing and answers NotAvailable.
#include "platform/ActivityBridge.h"

namespace felt::platform {

class DesktopActivityBridge : public ActivityBridge {
public:
    bool isAndroid() const override { return false; }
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
};

}  // namespace felt::platform
