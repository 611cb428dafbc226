#pragma once
// The shop's goods as the server last listed them, by shop tab, each tab in display order.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace felt {

class DZCommonModel;

// What a price or a tournament fee is paid with. A fee may also name an item's configuration id.
inline constexpr int64_t Game_Money = 0;   // chips
inline constexpr int64_t Taken_Money = 1;  // diamonds

// The own player's balance that a price of that money type is paid from: chips from the game
// record, diamonds from the base record. Absent while that record has not arrived, and for an
// item's configuration id, which the client does not test.
std::optional<int64_t> balanceFor(int64_t moneyType, const DZCommonModel& players);

// Tournament prizes: chips, diamonds, or another prize named by its record's text.
namespace prize_type {
inline constexpr int64_t Chips = 0;
inline constexpr int64_t Diamonds = 1;
inline constexpr int64_t Other = 2;
}  // namespace prize_type

// The page a goods is offered on.
namespace shop_tab {
inline constexpr int64_t Diamond = 1;  // the diamond purchase popup, paid through the phone
inline constexpr int64_t Gold = 2;     // chips page
inline constexpr int64_t Prop = 3;     // items page
inline constexpr int64_t Vip = 4;      // no page shows these
}  // namespace shop_tab

// "钻石", "游戏币", "道具", "vip"; empty for any other tab.
std::string_view shopTabDescription(int64_t tab);

struct DZShopGoods {
    int64_t id = 0;         // sent back to buy it
    int64_t icon = 0;       // picture number (diamond goods)
    int64_t priceType = 0;  // Game_Money or Taken_Money
    int64_t price = 0;      // diamond goods: yuan
    int64_t tabType = 0;    // shop_tab
    int64_t propID = 0;     // configuration id of the item delivered
    int64_t itemNum = 0;
    int64_t limitNum = 0;
    int64_t isShow = 0;
    int64_t flag = 0;       // badge of a chips goods: 0 none, 1 or 2 a picture
    int64_t index = 0;      // order within its tab, ascending
    std::string name;
};

class DZShopModel {
public:
    // Rebuilds itemList: goods grouped by tab, each tab sorted by index (equal indexes keep the
    // order they came in).
    void updateItemList(const std::vector<DZShopGoods>& goods);

    // The tab's goods in display order, or nullptr when the tab has none.
    const std::vector<DZShopGoods>* getShopItems(int64_t tab) const;
    const std::map<int64_t, std::vector<DZShopGoods>>& getShopItems() const { return itemList; }
    // The goods with that id in any tab, or nullptr.
    const DZShopGoods* getItemInfo(int64_t goodsId) const;

    std::map<int64_t, std::vector<DZShopGoods>> itemList;
};

}  // namespace felt
