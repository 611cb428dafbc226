#pragma once
// The plain records of the local dealer: its options, the rooms and tables it runs, and what it
// keeps about each player (the human and the bots).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TableEvents.h"

namespace felt::testserver {

struct DealerOptions {
    uint64_t seed = 1;
    int bots = 4;              // bots kept at each table that has bots; 0 = none anywhere
    double turnTime = 15;      // seconds a player has to act; then check or fold
    double botThink = 1.2;     // a bot acts this long after its turn was sent (up to half as long again)
    double streetPause = 1.0;  // after a betting round, before the next cards
    double handPause = 6.0;    // from the settlement to the next hand
    double botArrival = 10.0;  // a bot takes a free seat this long after one left
    int64_t startChips = 200000;
    // Replaces the blinds of the first beginner room (0: as listed); its take-ins follow.
    dealer::Blinds blinds{0, 0};
    // Tournaments: sit-and-go and scheduled ones.
    bool tournaments = true;
    double levelTime = 60;   // seconds of each blind level
    double sngWait = 15;     // bots fill a sit-and-go this long after its first player signed up
    double mttStart = 300;   // the first scheduled tournament starts this long after the dealer
    int mttSize = 20;        // entrants the bots fill it up to
    int64_t epoch = 0;       // server time (Unix seconds) of the dealer's clock at 0; 0 = now
};

struct TableSetup {
    int64_t id = 0;
    int64_t roomId = 0;
    std::string roomName;
    dealer::Blinds blinds;
    int64_t minTake = 0, maxTake = 0, defTake = 0;
    int bots = 0;  // bots this table keeps
    int64_t matchId = 0;
    int matchType = 0;  // 1 scheduled tournament, 2 sit-and-go
};

struct RoomSpec {
    int64_t roomId = 0;
    std::string roomName;
    int64_t beginID = 0;
    int icon = 1;
    dealer::Blinds blinds;
    int64_t minTake = 0, maxTake = 0, defTake = 0;
    std::vector<int64_t> tables;
};

struct PlayerRecord {
    int64_t id = 0;
    bool bot = false;
    std::string nick;
    int64_t icon = 1, sex = 1;
    int64_t chips = 0;  // off the table
    int64_t diamonds = 0, exp = 0, level = 1;
    int64_t hands = 0, won = 0, profit = 0, biggestPot = 0, biggestWin = 0;
    std::vector<int64_t> bestCards;
    uint32_t bestValue = 0;
    // Tournaments finished: how many, in the prizes, the best place, first, second and third places.
    int64_t matches = 0, inPrizes = 0, bestPlace = 0;
    std::array<int64_t, 3> podium{};
};

}  // namespace felt::testserver
