#pragma once
// The shop's protocol client: the goods list, purchases with chips or diamonds, and the report of
// a phone payment so that the server credits the diamonds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/CommandListeners.h"
#include "app/games/dz/shop/DZShopModel.h"
#include "packages/mvc/Event.h"

class UpdataShopItemListServerMsg;
class BuyGoodResultServerMsg;
class VarloSDKPayResultServerMsg;

namespace felt {

class NetManager;
class NetNotifyCenter;
class Registry;

struct ShopBuyItemData {
    int64_t result = 0;  // 1 bought, 0 failed, 2 pending
    int64_t itemID = 0;  // goods id
};

// The goods in the order of the message, not sorted.
inline constexpr Event<std::vector<DZShopGoods>> EVENT_SHOP_UPDATE_ITEM_LIST{"shop_updateItemList"};
inline constexpr Event<ShopBuyItemData> EVENT_SHOP_BUY_ITEM{"shop_buyItem"};
// The server's result, 1 = success.
inline constexpr Event<int64_t> EVENT_PAY_RESULT{"DZ_payResult"};

// The session's factory: builds the shop client over the registry's "NetNotifyCenter" and
// registers it as "DZShopLogic" (its model as "DZShopModel"). Without it, logs and builds nothing.
void createDZShopLogic(Registry& registry);

class DZShopLogic {
public:
    // Listens on the connection "game" for 311, 313 and 341, then creates the model and registers
    // it as "DZShopModel". Without a "game" connection nothing is heard (logged) and requests are
    // lost.
    explicit DZShopLogic(NetNotifyCenter& center);
    ~DZShopLogic();
    DZShopLogic(const DZShopLogic&) = delete;
    DZShopLogic& operator=(const DZShopLogic&) = delete;

    const std::shared_ptr<DZShopModel>& model() const { return model_; }

    // 310; nType only when a type is given (no caller gives one: the whole shop).
    void requestShopItemList(std::optional<int64_t> type = std::nullopt);
    // 312: buys a goods with chips or diamonds (off Android also a diamond goods).
    void requestBuyItem(int64_t goodsId);
    // 340: reports a phone payment that succeeded.
    void requestVarloPay(const std::string& orderId, int64_t goodsId);
    // The phone's success text ({"orderId", "cpUserInfo" = the goods id as text}) reported with
    // 340. A text without both keys, or whose goods id is no whole number, is logged and sends
    // nothing. Returns whether 340 was sent.
    bool reportPayCallSuccess(const std::string& json);

    void updateShopItemList(const UpdataShopItemListServerMsg& msg);
    void buyItemResponse(const BuyGoodResultServerMsg& msg);
    void varloPayResponse(const VarloSDKPayResultServerMsg& msg);

private:
    NetNotifyCenter& center_;
    CommandListeners listeners_;
    std::shared_ptr<DZShopModel> model_;
};

}  // namespace felt
