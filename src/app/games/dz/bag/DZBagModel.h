#pragma once
// The items the player owns, in the order they arrived until the bag screen sorts them in place.
#include <cstdint>
#include <vector>

namespace felt {

struct DZBagItem {
    int64_t itemID = 0;  // the server's id of this owned item, unique in the bag
    int64_t num = 0;     // 0: gone
    int64_t createTime = 0;
    int64_t configID = 0;  // item catalogue id
};

class DZBagModel {
public:
    // One item's new state: a known id is updated in place (its position kept) or removed at 0;
    // an unknown id is appended unless its amount is 0.
    void updateOneBagItem(const DZBagItem& item);
    bool checkItem(int64_t itemID) const;
    void updateBagInfo(std::vector<DZBagItem> items) { allItemsInfo = std::move(items); }
    // The list itself, not a copy: the screen's sort becomes the model's order.
    std::vector<DZBagItem>& getItemInfos() { return allItemsInfo; }

    std::vector<DZBagItem> allItemsInfo;
};

}  // namespace felt
