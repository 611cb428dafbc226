#pragma once
// The bots' small talk: now and then a bot at a table a person watches sends a face or one of the
// set phrases, which the table relays as any player's talk (301 to everybody there).
#include <cstdint>
#include <map>

#include "Rng.h"

namespace felt::testserver {

class DealerTables;

class DealerChatter {
public:
    DealerChatter(DealerTables& hub, uint64_t seed, double meanGap);
    void update(double now);

private:
    DealerTables& hub_;
    dealer::Rng rng_;
    double meanGap_;
    std::map<int64_t, double> next_;  // per table: when a bot speaks next

    double gap();
};

}  // namespace felt::testserver
