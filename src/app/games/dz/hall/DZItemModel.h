#pragma once
// The item catalogue: the description of every item kind, looked up by configuration id. The
// server names item kinds only by that id (bag entries, shop goods, tournament fees and prizes).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace felt {

class Registry;

// Values of DZItemInfo::type.
namespace item_type {
inline constexpr int64_t Gift = 1;       // a pack; using it gives its contents
inline constexpr int64_t Ticket = 2;     // free entry to a tournament
inline constexpr int64_t Pieces = 3;     // compose into another item
inline constexpr int64_t Consumer = 4;   // cannot be used from the bag
inline constexpr int64_t State = 5;      // a state the player has
inline constexpr int64_t RealGoods = 6;  // a voucher for a physical prize
}  // namespace item_type

struct DZItemGift {
    int64_t id = 0;  // configuration id of what the pack holds (0 chips, 1 diamonds)
    int64_t num = 0;
};

struct DZItemMatch {
    int64_t matchID = 0;
};

struct DZItemPiece {
    int64_t id = 0;   // the item the pieces compose into
    int64_t num = 0;  // how many pieces it takes
};

struct DZItemInfo {
    int64_t id = 0;
    std::string name;
    std::string desc;
    int64_t icon = 0;  // "dz/image/dz_shop/shop_itemicon_%d.png"
    int64_t type = 0;  // item_type
    int64_t level = 0;  // the bag lists higher levels first
    int64_t liveTime = 0;
    std::vector<DZItemGift> giftItem;  // Gift only
    std::vector<DZItemMatch> matchs;   // Ticket only
    std::vector<DZItemPiece> pieces;   // Pieces only
};

// The session's factory: builds the catalogue and registers it as "DZItemModel".
void createDZItemModel(Registry& registry);

class DZItemModel {
public:
    // Loads the built-in configuration.
    DZItemModel();

    // The item kind with that configuration id, or nullptr when the catalogue has none (0 and 1,
    // the money types, never name an item).
    const DZItemInfo* getItemInfo(int64_t configId) const;
    const std::vector<DZItemInfo>& getItems() const { return items_; }

    // Configuration rows to records, in row order. A row with a value that is not a number is
    // logged and left out.
    static std::vector<DZItemInfo> transItemData(const nlohmann::json& rows);

private:
    std::vector<DZItemInfo> items_;
};

}  // namespace felt
