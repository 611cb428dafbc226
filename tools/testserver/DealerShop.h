#pragma once
// The local dealer's shop and bags: the goods list, purchases with chips or diamonds, diamonds
// bought outright (off the phone) or reported after a phone payment, and the items each player
// owns and uses. Balances live in the dealer's player records, so a purchase shows everywhere.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace felt::testserver {

class DealerTables;

struct ShopGoods {
    int64_t id = 0, icon = 0, priceType = 0, price = 0, tab = 0, itemType = 0, itemNum = 0, flag = 0, index = 0;
    std::string name;
};

struct BagEntry {
    int64_t itemID = 0, amount = 0, createTime = 0, configID = 0;
};

class DealerShop {
public:
    explicit DealerShop(DealerTables& tables);

    // Takes 310, 312, 319, 322 and 340 of a known player; false for any other command.
    bool onFrame(int64_t pid, uint16_t id, const std::string& body);

    static const std::vector<ShopGoods>& catalogue();
    // What a new player finds in his bag.
    static const std::vector<BagEntry>& startingBag();
    const std::vector<BagEntry>& bag(int64_t pid);

private:
    void goodsList(int64_t pid);
    void buy(int64_t pid, int64_t goodsId);
    void paid(int64_t pid, const std::string& orderId, int64_t goodsId);
    void bagList(int64_t pid);
    void use(int64_t pid, int64_t itemID);
    // Chips (0), diamonds (1) or an item's configuration id, with the notices the client needs.
    void give(int64_t pid, int64_t configID, int64_t amount);
    void sendItem(int64_t pid, const BagEntry& e);
    BagEntry* entryOf(int64_t pid, int64_t configID);

    DealerTables& tables_;
    std::map<int64_t, std::vector<BagEntry>> bags_;
    std::map<std::string, bool> orders_;  // phone orders already credited
    int64_t nextItem_ = 5001;
};

}  // namespace felt::testserver
