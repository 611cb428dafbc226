/*
 * Turns prize data into display text and works out which places a prize entry covers.
 * getMatchRewardText joins an entry's prizes and has getMatchRewardAmount shorten each count.
 */
#include "app/games/dz/mtt/DZMTTMatchText.h"

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/common/DZCommonWords.h"

namespace felt {

namespace {

std::string scaled(int64_t amount, int64_t unit, const char* unitKey) {
    // With unit 10000, 250000 divides evenly and gives "25", while 123456 gives "12.3".
    std::string number = amount % unit == 0 ? std::to_string(amount / unit) : scaledText(amount, unit, 1);
    return number + DZCommonWords::get(unitKey);
}

}  // namespace

std::string getMatchRewardAmount(int64_t amount) {
    // The larger unit is tested first. 99999999 falls to the next line and reads 9999.9, as the
    // decimal is cut, not rounded up.
    if (amount >= 100'000'000) return scaled(amount, 100'000'000, "GLOBAL_DZ_COMMON_YI");
    if (amount > 10'000) return scaled(amount, 10'000, "GLOBAL_DZ_COMMON_WAN");
    return std::to_string(amount);
}

std::string getMatchRewardText(const DZMatchRewardPlace& place) {
    std::string out;
    for (const DZMatchPrize& prize : place.rewards) {
        std::string label;
        if (prize.priceType == 0)
            label = DZCommonWords::get("GLOBAL_DZ_COMMON_GAME_MONEY");
        else if (prize.priceType == 1)
            label = DZCommonWords::get("GLOBAL_DZ_COMMON_TAKEN_MONEY");
        else
            label = prize.otherName;
        if (!out.empty()) out += "+";
        out += label + "X" + getMatchRewardAmount(prize.priceCnt);
    }
    return out;
}

std::optional<int64_t> lastRewardPlace(const DZMatchRewardPlace& place) {
    // A range below 1 counts as the single place rank. Otherwise rank 4 with rankRange 3 gives 4 +
    // 2 = 6.
    if (place.rankRange < 1) return place.rank;
    int64_t last = 0;
    if (__builtin_add_overflow(place.rank, place.rankRange - 1, &last)) return std::nullopt;
    return last;
}

}  // namespace felt
