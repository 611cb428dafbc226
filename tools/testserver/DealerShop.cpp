/*
 * Answers the shop and bag commands of one player at a time. onFrame decodes a command and hands
 * it to a handler, which checks it against the static goods and item tables, changes the player's
 * record or bag and sends the result. Whatever a player gains goes through give, which changes the
 * balance or bag entry and tells the client in one step. A bag comes into being on first use, so
 * code that touches bags_ directly must call bag first.
 */
#include "DealerShop.h"

#include <GameMessage.pb.h>

#include <algorithm>

#include "DealerTables.h"

namespace felt::testserver {
namespace {

// These two numbers serve both as price types and as configuration ids in give, so no real item
// may use configuration id 0 or 1.
constexpr int64_t CHIPS = 0;
constexpr int64_t DIAMONDS = 1;
constexpr int64_t DIAMOND_TAB = 1;
// Ten pieces compose into one item: the 10 of item 108 in a starting bag make one 101, while its 3
// of item 107 are not yet enough.
constexpr int64_t PIECES_PER_ITEM = 10;

// The item kinds the dealer knows: type and what a use gives.
struct ItemKind {
    int64_t configID = 0;
    int64_t type = 0;  // 1 gift, 2 ticket, 3 pieces, 4 consumer, 5 state, 6 real goods
    std::vector<std::pair<int64_t, int64_t>> gives;  // gift contents, or the item pieces compose into
};

const std::vector<ItemKind>& kinds() {
    static const std::vector<ItemKind> k = {
        {100, 2, {}}, {101, 2, {}}, {102, 2, {}}, {103, 5, {}}, {104, 6, {}},
        {105, 1, {{CHIPS, 200}, {100, 3}}}, {106, 4, {}}, {107, 3, {{102, 1}}}, {108, 3, {{101, 1}}},
    };
    return k;
}

// The pointer leads into the static list and stays good for the whole run; null means an id that
// is not listed.
const ItemKind* kindOf(int64_t configID) {
    for (const auto& k : kinds())
        if (k.configID == configID) return &k;
    return nullptr;
}

template <class T>
T decoded(const std::string& body) {
    // Partial parsing accepts a body that lacks required fields; an absent field then reads as its
    // default.
    T msg;
    msg.ParsePartialFromString(body);
    return msg;
}

BuyGoodResultServerMsg bought(int64_t result, int64_t id) {
    BuyGoodResultServerMsg m;
    m.set_nresult(result);
    m.set_nid(id);
    return m;
}

}  // namespace

// The values follow the field order of ShopGoods. Goods 11, for example, costs 10 diamonds, sits
// in tab 2 and brings 100000 chips, while goods 21 costs 5000 chips, sits in tab 3 and brings one
// item 100.
const std::vector<ShopGoods>& DealerShop::catalogue() {
    // Diamonds are priced in yuan; the rest in chips (0) or diamonds (1).
    static const std::vector<ShopGoods> goods = {
        {1, 1, DIAMONDS, 6, 1, 0, 60, 0, 1, "60钻石"},
        {2, 2, DIAMONDS, 30, 1, 0, 320, 0, 2, "320钻石"},
        {3, 3, DIAMONDS, 98, 1, 0, 1100, 0, 3, "1100钻石"},
        {4, 4, DIAMONDS, 258, 1, 0, 3000, 0, 4, "3000钻石"},
        {11, 1, DIAMONDS, 10, 2, 0, 100000, 0, 1, "10万筹码"},
        {12, 2, DIAMONDS, 45, 2, 0, 500000, 1, 2, "50万筹码"},
        {13, 3, DIAMONDS, 80, 2, 0, 1000000, 2, 3, "100万筹码"},
        {14, 4, DIAMONDS, 220, 2, 0, 3000000, 0, 4, "300万筹码"},
        {21, 1, CHIPS, 5000, 3, 100, 1, 0, 1, "日赛门票"},
        {22, 2, CHIPS, 20000, 3, 101, 1, 0, 2, "周赛门票"},
        {23, 4, DIAMONDS, 5, 3, 106, 1, 0, 3, "双倍经验卡"},
        {24, 6, DIAMONDS, 20, 3, 105, 1, 0, 4, "礼包"},
        {25, 9, CHIPS, 2000, 3, 108, 1, 0, 5, "周赛门票碎片"},
    };
    return goods;
}

// Item id and creation time are left 0 here because bag fills them in for each player's own copy.
const std::vector<BagEntry>& DealerShop::startingBag() {
    static const std::vector<BagEntry> bag = {
        {0, 1, 0, 105}, {0, 1, 0, 100}, {0, 10, 0, 108}, {0, 2, 0, 106}, {0, 3, 0, 107},
    };
    return bag;
}

DealerShop::DealerShop(DealerTables& tables) : tables_(tables) {}

// The first call for a player copies the starting bag and gives each entry an id from the counter
// that all players share, so an item id is never handed out twice.
const std::vector<BagEntry>& DealerShop::bag(int64_t pid) {
    auto it = bags_.find(pid);
    if (it != bags_.end()) return it->second;
    std::vector<BagEntry> fresh = startingBag();
    for (auto& e : fresh) {
        e.itemID = nextItem_++;
        e.createTime = static_cast<int64_t>(tables_.now());
    }
    return bags_.emplace(pid, std::move(fresh)).first->second;
}

// True means the command was taken, even when the purchase or use itself is refused; the player
// learns that from the reply.
bool DealerShop::onFrame(int64_t pid, uint16_t id, const std::string& body) {
    switch (id) {
        case 310: goodsList(pid); return true;
        case 312: buy(pid, decoded<BuyGoodInShopClientMsg>(body).nid()); return true;
        case 319: bagList(pid); return true;
        case 322: use(pid, decoded<UseItemClientMsg>(body).nitemid()); return true;
        case 340: {
            const auto m = decoded<VarloSDKPayClientMsg>(body);
            paid(pid, m.order_id(), m.shopitemid());
            return true;
        }
        default: return false;
    }
}

void DealerShop::goodsList(int64_t pid) {
    UpdataShopItemListServerMsg m;
    for (const auto& g : catalogue()) {
        auto* e = m.add_goods();
        e->set_id(g.id);
        e->set_icon(g.icon);
        e->set_pricetype(g.priceType);
        e->set_price(g.price);
        e->set_tabtype(g.tab);
        e->set_itemtype(g.itemType);
        e->set_itemnum(g.itemNum);
        e->set_limitnum(0);
        e->set_isshow(1);
        e->set_flag(g.flag);
        e->set_index(g.index);
        e->set_name(g.name);
    }
    tables_.send(pid, m);
}

void DealerShop::buy(int64_t pid, int64_t goodsId) {
    const auto& all = catalogue();
    auto g = std::find_if(all.begin(), all.end(), [&](const ShopGoods& x) { return x.id == goodsId; });
    if (g == all.end()) return tables_.send(pid, bought(0, goodsId));
    PlayerRecord& r = tables_.record(pid);
    // Diamonds are paid in money off the game, so they cost no balance here.
    if (g->tab != DIAMOND_TAB) {
        int64_t& balance = g->priceType == DIAMONDS ? r.diamonds : r.chips;
        // The balance is tested before anything changes, so a refused purchase leaves the record
        // as it was.
        if (balance < g->price) return tables_.send(pid, bought(0, goodsId));
        balance -= g->price;
        // Giving zero changes nothing but sends the client its reduced balance.
        give(pid, g->priceType, 0);
    }
    // Tab 3 sells items by configuration id, tab 1 diamonds and the remaining tab chips; itemNum
    // is the amount in each case.
    give(pid, g->tab == 3 ? g->itemType : (g->tab == DIAMOND_TAB ? DIAMONDS : CHIPS), g->itemNum);
    tables_.send(pid, bought(1, goodsId));
}

// The order is looked up last in the test, so a report with unknown goods or an empty order id
// leaves no entry in orders_. A later valid report with the same order id can then still be
// credited.
void DealerShop::paid(int64_t pid, const std::string& orderId, int64_t goodsId) {
    const auto& all = catalogue();
    auto g = std::find_if(all.begin(), all.end(), [&](const ShopGoods& x) { return x.id == goodsId; });
    VarloSDKPayResultServerMsg reply;
    reply.set_order_id(orderId);
    // One credit per order: a report sent again is refused.
    const bool ok = g != all.end() && g->tab == DIAMOND_TAB && !orderId.empty() && !orders_[orderId];
    if (ok) {
        orders_[orderId] = true;
        give(pid, DIAMONDS, g->itemNum);
    }
    reply.set_result(ok ? 1 : 0);
    tables_.send(pid, reply);
}

void DealerShop::bagList(int64_t pid) {
    UpdataAllItemServerMsg m;
    for (const auto& e : bag(pid)) {
        auto* x = m.add_allitem();
        x->set_nitemid(e.itemID);
        x->set_namount(e.amount);
        x->set_ncreatetime(e.createTime);
        x->set_nitemconfigid(e.configID);
    }
    tables_.send(pid, m);
}

// Calling bag first matters: indexing bags_ for a new player would create an empty bag, and the
// starting items would never be added. The pointer holds only until the player's bag grows or
// shrinks.
BagEntry* DealerShop::entryOf(int64_t pid, int64_t configID) {
    bag(pid);
    for (auto& e : bags_[pid])
        if (e.configID == configID) return &e;
    return nullptr;
}

void DealerShop::sendItem(int64_t pid, const BagEntry& e) {
    UpdataOneItemServerMsg m;
    m.set_nitemid(e.itemID);
    m.set_namount(e.amount);
    m.set_ncreatetime(e.createTime);
    m.set_nitemconfigid(e.configID);
    tables_.send(pid, m);
}

void DealerShop::give(int64_t pid, int64_t configID, int64_t amount) {
    PlayerRecord& r = tables_.record(pid);
    if (configID == CHIPS) {
        r.chips += amount;
        tables_.sendMoney(pid);
        return;
    }
    if (configID == DIAMONDS) {
        r.diamonds += amount;
        UpdataUserTokenMoneyServerMsg m;
        m.set_tokenmoney(r.diamonds);
        tables_.send(pid, m);
        return;
    }
    BagEntry* e = entryOf(pid, configID);
    if (!e) {
        // A new entry starts at amount 0 so that the addition below serves new and old entries
        // alike. The pointer is taken after the push, which may move the whole vector.
        bags_[pid].push_back({nextItem_++, 0, static_cast<int64_t>(tables_.now()), configID});
        e = &bags_[pid].back();
    }
    e->amount += amount;
    sendItem(pid, *e);
}

void DealerShop::use(int64_t pid, int64_t itemID) {
    bag(pid);
    auto& items = bags_[pid];
    auto it = std::find_if(items.begin(), items.end(), [&](const BagEntry& e) { return e.itemID == itemID; });
    UseItemResultServerMsg reply;
    const ItemKind* kind = it == items.end() ? nullptr : kindOf(it->configID);
    reply.set_nitemtype(kind ? kind->type : 0);
    // Tickets are spent by signing up, and consumables not from the bag.
    const int64_t needs = kind && kind->type == 3 ? PIECES_PER_ITEM : 1;
    // kind is tested first, as it is null when the item was not found, and the iterator may then
    // not be read.
    if (!kind || kind->type == 2 || kind->type == 4 || it->amount < needs) {
        reply.set_nresult(0);
        return tables_.send(pid, reply);
    }
    it->amount -= needs;
    // A copy is kept because erase, and later give adding to the same bag, can invalidate the
    // iterator. The client still hears of the used-up entry, with amount 0.
    const BagEntry spent = *it;
    if (spent.amount == 0) items.erase(it);
    sendItem(pid, spent);
    // Using one item 105 gives 200 chips and three of item 100; a kind with an empty list is spent
    // and gives nothing.
    for (const auto& [config, amount] : kind->gives) {
        give(pid, config, amount);
        auto* got = reply.add_iteminfo();
        got->set_nitemid(config);
        got->set_namount(amount);
    }
    reply.set_nresult(1);
    tables_.send(pid, reply);
}

}  // namespace felt::testserver
