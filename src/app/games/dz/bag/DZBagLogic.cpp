/*
 * Sends the bag requests and turns the server's answers into model changes and events for the
 * screens. The two update handlers decode the entries, change the model first and raise their
 * event afterwards, so a listener finds the new state. The answer to using an item is only passed
 * on as an event.
 */
#include "app/games/dz/bag/DZBagLogic.h"

#include "app/common/FeatureConnections.h"
#include "GameMessage.pb.h"
#include "app/common/Registry.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {

void createDZBagLogic(Registry& registry) {
    auto nets = featureConnections(registry, "DZBagLogic");
    if (!nets) return;
    // The registry keeps the connections for the whole run, so the reference stays good.
    registry.set("DZBagLogic", std::make_shared<DZBagLogic>(*nets));
}

DZBagItem decodeOneItem(const UpdataOneItemServerMsg& entry) {
    // The values fill DZBagItem by position and share one number type, so a changed field order
    // would compile and mix them up.
    return {entry.nitemid(), entry.namount(), entry.ncreatetime(), entry.nitemconfigid()};
}

DZBagLogic::DZBagLogic(NetNotifyCenter& center) : center_(center), model_(std::make_shared<DZBagModel>()) {
    // Registered before the connection is tried, so the model can be found even when there is no
    // "game" connection.
    Registry::shared().set("DZBagModel", model_);
    if (!listeners_.attachGame(center, "DZBagLogic")) return;
    listeners_.on(this, &DZBagLogic::updateOneBagItem);
    listeners_.on(this, &DZBagLogic::updateBagInfo);
    listeners_.on(this, &DZBagLogic::useItemResponse);
}

DZBagLogic::~DZBagLogic() = default;

void DZBagLogic::queryBagInfo(std::optional<int64_t> val) {
    QueryAllItemClientMsg msg;
    msg.set_nval(val.value_or(0));
    eng::log::info("DZBagLogic:queryBagInfo nVal={}", msg.nval());
    center_.send(GAME, msg);
}

void DZBagLogic::requestUseItem(int64_t itemID) {
    UseItemClientMsg msg;
    msg.set_nitemid(itemID);
    eng::log::info("DZBagLogic:requestUseItem nItemID={}", itemID);
    center_.send(GAME, msg);
}

void DZBagLogic::updateOneBagItem(const UpdataOneItemServerMsg& msg) {
    DZBagItem item = decodeOneItem(msg);
    eng::log::info("DZBagLogic:updateOneBagItem itemID={} num={} configID={}", item.itemID, item.num, item.configID);
    if (item.num < 0) {
        // Neither an amount nor a removal: the screens would show a negative count.
        eng::log::warn("DZBagLogic:updateOneBagItem negative amount {} for item {} ignored", item.num, item.itemID);
        return;
    }
    // Must be asked before the update, which itself adds or removes the entry. For a known item
    // with amount 0, the model drops it, yet known is still true and the one-item event goes out
    // with num 0, which means removed.
    bool known = model_->checkItem(item.itemID);
    model_->updateOneBagItem(item);
    if (known)
        raise(EVENT_BAG_UPDATA_ONE_ITEM, BagOneItemData{item.itemID, item.num});
    else
        raise(EVENT_BAG_ADD_ITEM, item.itemID);
}

void DZBagLogic::updateBagInfo(const UpdataAllItemServerMsg& msg) {
    std::vector<DZBagItem> items;
    items.reserve(size_t(msg.allitem_size()));
    for (const auto& e : msg.allitem()) items.push_back(decodeOneItem(e));
    eng::log::info("DZBagLogic:updateBagInfo {} items", items.size());
    // The list is moved into the model and replaces the old one whole, so items the server left
    // out are gone; items must not be used after this.
    model_->updateBagInfo(std::move(items));
    raise(EVENT_BAG_UPDATA_ALL);
}

// The model is not touched here: amounts change only through the two update handlers, so a
// listener must not take this event as a sign that the bag is up to date.
void DZBagLogic::useItemResponse(const UseItemResultServerMsg& msg) {
    DZUseItemResult r;
    r.result = msg.nresult();
    r.type = msg.nitemtype();
    r.items.reserve(size_t(msg.iteminfo_size()));
    for (const auto& got : msg.iteminfo()) r.items.push_back({got.nitemid(), got.namount()});
    eng::log::info("DZBagLogic:useItemResponse nResult={} nItemType={} {} items gained", r.result, r.type, r.items.size());
    raise(EVENT_BAG_USE_RESULT, std::move(r));
}

}  // namespace felt
