/*
 * Starts phone payments and matches their successes to the orders begun here. startPayment makes
 * an unused order id, notes it as open and calls the activity; the success event later leads to
 * onPayCallSuccess, which closes the order and has the shop client report it. The open orders are
 * the shared state that lets a success through once.
 */
#include "app/games/dz/shop/DZShopPayment.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/common/PlatformCalls.h"
#include "app/games/dz/shop/DZShopLogic.h"
#include "engine/Log.h"

namespace felt {

namespace {

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The generator the application seeds with its start time.
int64_t appDraw(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(std::rand()) % (hi - lo + 1);  // NOLINT(cert-msc30-c): not for secrets
}

// A fresh id may repeat one still open (two clicks in one second that draw alike): draw again.
constexpr int ORDER_ID_TRIES = 8;

}  // namespace

DZShopPayment::DZShopPayment(DZShopLogic& logic, std::function<double()> clock, Draw draw)
    : logic_(logic), clock_(clock ? std::move(clock) : wallSeconds), draw_(draw ? std::move(draw) : appDraw) {
    listen(EVENT_PAY_CALL_SUCCESS, this, [this](const std::string& json) { onPayCallSuccess(json); });
}

// 1712345678 reversed is "8765432171", whose first six digits give 876543. 1700000000 gives
// "000000", which is raised from 0 to 1.
int64_t DZShopPayment::randomBound(int64_t seconds) {
    std::string digits = std::to_string(seconds);
    std::reverse(digits.begin(), digits.end());
    const int64_t bound = std::stoll(digits.substr(0, 6));
    return std::max<int64_t>(bound, 1);
}

// Second 1712345678, draw 42 and channel 7 give "171234567842#7".
std::string DZShopPayment::makeOrderId(int64_t seconds, const Draw& draw, int channel) {
    return std::to_string(seconds) + std::to_string(draw(1, randomBound(seconds))) + "#" + std::to_string(channel);
}

std::string DZShopPayment::priceFen(int64_t yuan) { return std::to_string(yuan * 100); }

bool DZShopPayment::startPayment(const DZShopGoods& goods) {
    const std::optional<int> channel = getGameChannelId();
    if (!channel) {
        eng::log::warn("DZShopPayment: no channel id, goods {} not paid", goods.id);
        return false;
    }
    const auto seconds = static_cast<int64_t>(clock_());
    std::string orderId = makeOrderId(seconds, draw_, *channel);
    // The id made above is the first try, so at most seven more follow. Time stays fixed and only
    // the draw changes.
    for (int i = 1; i < ORDER_ID_TRIES && open_.contains(orderId); ++i) orderId = makeOrderId(seconds, draw_, *channel);
    if (open_.contains(orderId)) {
        eng::log::warn("DZShopPayment: no fresh order id, goods {} not paid", goods.id);
        return false;
    }
    // Noted before the call, so a success that came back during it would find its order.
    open_[orderId] = goods.id;
    const std::string id = std::to_string(goods.id);
    payGameOrder(orderId, goods.name, goods.name, priceFen(goods.price), id);
    return true;
}

void DZShopPayment::onPayCallSuccess(const std::string& json) {
    const auto paid = decodePayCallResult(json);
    // A text that cannot be decoded is treated like one for an unknown order.
    auto it = paid ? open_.find(paid->orderId) : open_.end();
    if (it == open_.end()) {
        eng::log::warn("DZShopPayment: a payment result for no open order, ignored");
        return;
    }
    // Closed before the report, so a repeated success finds nothing to report.
    open_.erase(it);
    logic_.reportPayCallSuccess(json);
}

}  // namespace felt
