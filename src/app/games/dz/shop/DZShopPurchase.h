#pragma once
// What the chips page and the items page do alike: buying a goods with chips or diamonds the
// player holds, the not-enough-money dialog that leads to the diamond popup, and the answer to a
// purchase result.
#include <cstdint>
#include <string>

namespace felt {

class DZCommonModel;
struct DZShopGoods;
struct ShopBuyItemData;

class DZShopPurchase {
public:
    // After the not-enough dialog's buy button, before the diamond popup opens.
    static constexpr float DIAMOND_POPUP_DELAY = 0.5f;

    // The own balance in the goods' price type covers the price. Not without the player record,
    // the part of it that holds that money, or for another price type.
    static bool affordable(const DZShopGoods& goods, const DZCommonModel* players);
    // The format with its "%s" replaced by the name.
    static std::string withName(const std::string& format, const std::string& name);
    // "你没有足够的钻石，是否购买？" for diamonds, the chips' word for anything else.
    static std::string notEnoughText(int64_t priceType);

    // 312 when affordable; otherwise the not-enough dialog. Nothing without goods.
    static void buy(const DZShopGoods* goods);
    // Result 1: the success toast naming the goods (nothing for a goods the model does not
    // have); result 0: the failure dialog whose retry sends 312 again; anything else: nothing.
    static void showResult(const ShopBuyItemData& result);

    // A new diamond popup on the running scene.
    static void openDiamondPopup();
};

}  // namespace felt
