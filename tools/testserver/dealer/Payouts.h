#pragma once
// Who wins what at the end of a tournament: ranges of finishing places, each with its chips and,
// for some, a prize of its own name.
#include <cstdint>
#include <string>
#include <vector>

namespace felt::dealer {

struct PrizeRange {
    int rank = 1;       // first place of the range
    int range = 1;      // places in a row that win the same
    int64_t chips = 0;
    std::string named;  // a prize that is not chips; empty for none
};

class Payouts {
public:
    explicit Payouts(std::vector<PrizeRange> ranges = {});
    // A pool split by percentages for places 1, 2, ...; what rounding leaves goes to the first.
    static Payouts split(int64_t pool, const std::vector<int>& percents);

    const std::vector<PrizeRange>& ranges() const { return ranges_; }
    // The range that holds the place, or none.
    const PrizeRange* of(int place) const;
    int64_t chipsFor(int place) const;
    int64_t total() const;

private:
    std::vector<PrizeRange> ranges_;
};

}  // namespace felt::dealer
