#pragma once
// The own player's balances, read where a price meets the purse. The player data service will
// provide them; until then, and in tests, any holder of the two numbers can.
#include <cstdint>
#include <optional>

#include "app/games/dz/shop/DZShopModel.h"

namespace felt {

class DZPlayerMoney {
public:
    virtual ~DZPlayerMoney() = default;
    virtual int64_t gameMoney() const = 0;   // chips: money of the player's game record
    virtual int64_t tokenMoney() const = 0;  // diamonds: tokenmoney of the player's base record
};

// The balance a price of that money type is paid from; absent for an item's configuration id,
// which the client does not test.
inline std::optional<int64_t> balanceFor(int64_t moneyType, const DZPlayerMoney& money) {
    if (moneyType == Game_Money) return money.gameMoney();
    if (moneyType == Taken_Money) return money.tokenMoney();
    return std::nullopt;
}

}  // namespace felt
