/*
 * Finds items by a linear search on their id and applies single updates to the list. Adding or
 * erasing can invalidate references into the list that getItemInfos gave out.
 */
#include "app/games/dz/bag/DZBagModel.h"

#include <algorithm>

namespace felt {

void DZBagModel::updateOneBagItem(const DZBagItem& item) {
    auto it = std::find_if(allItemsInfo.begin(), allItemsInfo.end(),
                           [&](const DZBagItem& b) { return b.itemID == item.itemID; });
    if (it == allItemsInfo.end()) {
        if (item.num > 0) allItemsInfo.push_back(item);
        return;
    }
    // Only exactly 0 removes; DZBagLogic turns negative amounts away before calling.
    if (item.num == 0) {
        allItemsInfo.erase(it);
        return;
    }
    it->num = item.num;
    it->createTime = item.createTime;
    it->configID = item.configID;
}

bool DZBagModel::checkItem(int64_t itemID) const {
    return std::any_of(allItemsInfo.begin(), allItemsInfo.end(),
                       [&](const DZBagItem& b) { return b.itemID == itemID; });
}

}  // namespace felt
