/*
 * Translates between the shop's server messages and the rest of the client. Requests go out
 * through the notify center without waiting; the answers come back to the three handlers, which
 * turn them into plain data and raise events for the views. A goods list also goes into the model,
 * which is shared through the registry. The factory sets up the client, the payment service that
 * reports through it, and the listener that opens the shop on request.
 */
#include "app/games/dz/shop/DZShopLogic.h"

#include <any>
#include <charconv>

#include "app/common/FeatureConnections.h"
#include "GameMessage.pb.h"
#include "app/common/PlatformCalls.h"
#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/shop/DZShopPayment.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "engine/Scene.h"
#include "packages/mvc/PopupRegistry.h"

namespace felt {

namespace {

constexpr const char* SHOP_VIEW = "DZShopView";

// Copies the message's fields into a record of its own, so model and views do not depend on the
// protocol classes.
DZShopGoods goodsRecord(const GoodInfoInShop& g) {
    DZShopGoods r;
    r.id = g.id();
    r.icon = g.icon();
    r.priceType = g.pricetype();
    r.price = g.price();
    r.tabType = g.tabtype();
    r.propID = g.itemtype();
    r.itemNum = g.itemnum();
    r.limitNum = g.limitnum();
    r.isShow = g.isshow();
    r.flag = g.flag();
    r.index = g.index();
    r.name = g.name();
    return r;
}

}  // namespace

void createDZShopLogic(Registry& registry) {
    auto nets = featureConnections(registry, "DZShopLogic");
    if (!nets) return;
    // The registry keeps the connections for the whole run, so the reference stays good.
    auto logic = std::make_shared<DZShopLogic>(*nets);
    registry.set("DZShopLogic", logic);
    // The payment service keeps a reference to the client, so the client must outlive it.
    registry.set(DZShopPayment::NAME, std::make_shared<DZShopPayment>(*logic));
    // Never destroyed: it would reach for the director after it is gone.
    static auto* openers = new EventOwner;
    // Drops the listener of an earlier call; otherwise a second session would open the shop twice
    // for one event.
    openers->stopListening();
    listen(EVENT_DZ_COMMON_OPEN_SHOP_VIEW, openers, [] {
        auto* scene = eng::Director::getInstance().getRunningScene();
        // The shop is created only when there is a scene to hold it.
        if (auto shop = scene ? PopupRegistry::shared().create(SHOP_VIEW) : nullptr) scene->addChild(shop);
    });
}

DZShopLogic::DZShopLogic(NetNotifyCenter& center) : center_(center) {
    // The handlers are added only once the game connection is attached.
    if (listeners_.attachGame(center, "DZShopLogic")) {
        listeners_.on(this, &DZShopLogic::updateShopItemList);
        listeners_.on(this, &DZShopLogic::buyItemResponse);
        listeners_.on(this, &DZShopLogic::varloPayResponse);
    }
    // Made with or without a connection, so whoever looks it up finds a model, empty until the
    // first list arrives.
    model_ = std::make_shared<DZShopModel>();
    Registry::shared().set("DZShopModel", model_);
}

DZShopLogic::~DZShopLogic() = default;

void DZShopLogic::requestShopItemList(std::optional<int64_t> type) {
    QueryShopItemListClientMsg msg;
    // Without a type the field stays unset, which differs from sending 0.
    if (type) msg.set_ntype(*type);
    eng::log::info("DZShopLogic:requestShopItemList type={}", type ? std::to_string(*type) : "none");
    center_.send(GAME, msg);
}

void DZShopLogic::requestBuyItem(int64_t goodsId) {
    BuyGoodInShopClientMsg msg;
    msg.set_nid(goodsId);
    eng::log::info("DZShopLogic:requestBuyItem nID={}", goodsId);
    center_.send(GAME, msg);
}

void DZShopLogic::requestVarloPay(const std::string& orderId, int64_t goodsId) {
    VarloSDKPayClientMsg msg;
    msg.set_order_id(orderId);
    msg.set_shopitemid(goodsId);
    // The order id is masked in the log here, as in the other payment messages below.
    eng::log::info("DZShopLogic:requestVarloPay order_id=*** shopItemID={}", goodsId);
    center_.send(GAME, msg);
}

bool DZShopLogic::reportPayCallSuccess(const std::string& json) {
    auto paid = decodePayCallResult(json);
    int64_t goodsId = 0;
    bool ok = paid && !paid->orderId.empty() && !paid->goodsId.empty();
    if (ok) {
        const std::string& s = paid->goodsId;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), goodsId);
        // The number must fill the whole text: "12" passes, while "12x", " 12" and a value too
        // large for 64 bits are refused.
        ok = ec == std::errc() && end == s.data() + s.size();
    }
    if (!ok) {
        eng::log::warn("DZShopLogic:reportPayCallSuccess unreadable payment result {}",
                       redactJson(json, {"orderId"}));
        return false;
    }
    requestVarloPay(paid->orderId, goodsId);
    return true;
}

void DZShopLogic::updateShopItemList(const UpdataShopItemListServerMsg& msg) {
    std::vector<DZShopGoods> goods;
    goods.reserve(size_t(msg.goods_size()));
    for (const auto& g : msg.goods()) goods.push_back(goodsRecord(g));
    eng::log::info("DZShopLogic:updateShopItemList {} goods", goods.size());
    // The model is updated before the event goes out, so a listener that reads it finds the new
    // list already sorted.
    model_->updateItemList(goods);
    raise(EVENT_SHOP_UPDATE_ITEM_LIST, std::move(goods));
}

void DZShopLogic::buyItemResponse(const BuyGoodResultServerMsg& msg) {
    eng::log::info("DZShopLogic:buyItemResponse nResult={} nID={}", msg.nresult(), msg.nid());
    // Passed on as it came, pending and failed results included; each listener picks the ones it
    // answers.
    raise(EVENT_SHOP_BUY_ITEM, ShopBuyItemData{msg.nresult(), msg.nid()});
}

void DZShopLogic::varloPayResponse(const VarloSDKPayResultServerMsg& msg) {
    eng::log::info("DZShopLogic:varloPayResponse result={} order_id=***", msg.result());
    raise(EVENT_PAY_RESULT, msg.result());
}

}  // namespace felt
