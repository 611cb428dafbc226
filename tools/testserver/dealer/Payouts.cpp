/*
 * Turns a prize pool into ranges of finishing places and answers what a place wins; chipsFor
 * relies on of, where the first range holding the place decides and a place outside them all wins
 * 0.
 */
#include "Payouts.h"

namespace felt::dealer {

Payouts::Payouts(std::vector<PrizeRange> ranges) : ranges_(std::move(ranges)) {}

Payouts Payouts::split(int64_t pool, const std::vector<int>& percents) {
    std::vector<PrizeRange> ranges;
    int64_t given = 0;
    for (size_t i = 0; i < percents.size(); ++i) {
        const int64_t chips = pool * percents[i] / 100;
        ranges.push_back({static_cast<int>(i) + 1, 1, chips, {}});
        given += chips;
    }
    int sum = 0;
    for (int p : percents) sum += p;
    // With 1001 chips at 50, 30 and 20 percent, truncation gives 500, 300 and 200, and the first
    // range becomes 501.
    if (!ranges.empty() && sum == 100) ranges.front().chips += pool - given;
    return Payouts(std::move(ranges));
}

const PrizeRange* Payouts::of(int place) const {
    for (const auto& r : ranges_)
        if (place >= r.rank && place < r.rank + r.range) return &r;
    return nullptr;
}

int64_t Payouts::chipsFor(int place) const {
    const PrizeRange* r = of(place);
    return r ? r->chips : 0;
}

int64_t Payouts::total() const {
    int64_t t = 0;
    for (const auto& r : ranges_) t += r.chips * r.range;
    return t;
}

}  // namespace felt::dealer
