#pragma once
// Texts the tournament popups share: prize amounts and the prize line of one prize place.
#include <cstdint>
#include <optional>
#include <string>

#include "app/games/dz/mtt/DZMTTModel.h"

namespace felt {

// From 100000000 in 亿, above 10000 in 万 (10000 itself stays plain), else the plain number; a
// scaled amount has no decimals when exact and otherwise one, cut.
std::string getMatchRewardAmount(int64_t amount);
// "labelXamount" for every prize of the place, joined with "+"; empty without prizes.
std::string getMatchRewardText(const DZMatchRewardPlace& place);
// The last place a prize place covers, or nothing when rank or rankRange would run out of range.
std::optional<int64_t> lastRewardPlace(const DZMatchRewardPlace& place);

}  // namespace felt
