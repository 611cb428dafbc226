#pragma once
// Phone payments of diamond goods: the order id, the call into the activity, and the report of a
// success to the server. It lives as long as the session, so a payment that succeeds after the
// diamond popup was closed is still reported; a call-back for an order it did not start, or a
// second one for the same order, is ignored.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "packages/mvc/Event.h"

namespace felt {

class DZShopLogic;
struct DZShopGoods;

class DZShopPayment : public EventOwner {
public:
    static constexpr const char* NAME = "DZShopPayment";
    // A whole number from lo to hi, both included.
    using Draw = std::function<int64_t(int64_t lo, int64_t hi)>;

    // clock: wall-clock seconds; draw: the application's random generator. Listens to the
    // activity's success call-back from now on.
    DZShopPayment(DZShopLogic& logic, std::function<double()> clock = {}, Draw draw = {});

    // The bound of the order id's random part: the last six digits of the time, reversed. Never
    // below 1, so the draw always has a number to pick.
    static int64_t randomBound(int64_t seconds);
    // Seconds, a number from 1 to randomBound(seconds), "#", the channel id.
    static std::string makeOrderId(int64_t seconds, const Draw& draw, int channel);
    // The price in fen as decimal text: 6 gives "600".
    static std::string priceFen(int64_t yuan);

    // Builds a new order and hands it to the activity. Without a channel id no order can be
    // made: nothing is started and false comes back.
    bool startPayment(const DZShopGoods& goods);
    // The activity's success text: 340 once for an order started here, nothing otherwise.
    void onPayCallSuccess(const std::string& json);

    // Orders started and not yet reported, by order id: the goods id.
    const std::map<std::string, int64_t>& openOrders() const { return open_; }

private:
    DZShopLogic& logic_;
    std::function<double()> clock_;
    Draw draw_;
    std::map<std::string, int64_t> open_;
};

}  // namespace felt
