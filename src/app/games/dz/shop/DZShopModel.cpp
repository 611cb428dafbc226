/*
 * Keeps the goods grouped by tab, finds them by tab or id, and reads the balance that pays a
 * price. An update replaces the whole grouping, so pointers from getShopItems and getItemInfo are
 * good only until the next updateItemList.
 */
#include "app/games/dz/shop/DZShopModel.h"

#include <algorithm>

#include "app/games/dz/hall/DZCommonModel.h"

namespace felt {

std::optional<int64_t> balanceFor(int64_t moneyType, const DZCommonModel& players) {
    const DZPlayerInfo* self = players.getPlayerInfo(players.selfUid());
    if (!self) return std::nullopt;
    // A missing record falls through to no balance instead of 0, so the caller can tell the two
    // apart.
    if (moneyType == Game_Money && self->gameInfo) return self->gameInfo->money;
    if (moneyType == Taken_Money && self->baseInfo) return self->baseInfo->tokenmoney;
    return std::nullopt;
}

std::string_view shopTabDescription(int64_t tab) {
    switch (tab) {
        case shop_tab::Diamond: return "钻石";
        case shop_tab::Gold: return "游戏币";
        case shop_tab::Prop: return "道具";
        case shop_tab::Vip: return "vip";
        default: return {};
    }
}

void DZShopModel::updateItemList(const std::vector<DZShopGoods>& goods) {
    itemList.clear();
    // A tab's list is created by its first goods, so an update leaves no empty list behind.
    for (const auto& g : goods) itemList[g.tabType].push_back(g);
    // Goods arriving with indexes 2, 1, 2 end up as second, first, third.
    for (auto& [tab, list] : itemList)
        std::stable_sort(list.begin(), list.end(),
                         [](const DZShopGoods& a, const DZShopGoods& b) { return a.index < b.index; });
}

const std::vector<DZShopGoods>* DZShopModel::getShopItems(int64_t tab) const {
    auto it = itemList.find(tab);
    return it == itemList.end() ? nullptr : &it->second;
}

const DZShopGoods* DZShopModel::getItemInfo(int64_t goodsId) const {
    for (const auto& [tab, list] : itemList)
        for (const auto& g : list)
            if (g.id == goodsId) return &g;
    return nullptr;
}

}  // namespace felt
