/*
 * Lets the bots talk at tables that have both a viewer and a bot. The caller's clock drives
 * update, which walks the hub's rooms and keeps one due time per table in next_. When a table
 * falls due, one of its seated bots is drawn at random and its line goes out through the table's
 * own talk.
 */
#include "DealerChatter.h"

#include <GameMessage.pb.h>

#include <string>
#include <vector>

#include "DealerTable.h"
#include "DealerTables.h"
#include "app/games/dz/common/DZCommonChatWords.h"

namespace felt::testserver {

namespace {
constexpr int FACES = 24;
}

DealerChatter::DealerChatter(DealerTables& hub, uint64_t seed, double meanGap)
    : hub_(hub), rng_(seed ^ 0x6368617474657221ull), meanGap_(meanGap) {}

double DealerChatter::gap() {
    // Between half and one and a half times the mean, so talk does not come in step.
    return meanGap_ * (0.5 + static_cast<double>(rng_.below(1001)) / 1000.0);
}

void DealerChatter::update(double now) {
    if (meanGap_ <= 0) return;
    for (const auto& room : hub_.rooms()) {
        for (int64_t id : room.tables) {
            DealerTable* t = hub_.table(id);
            if (!t || t->viewers() == 0 || t->bots() == 0) {
                // Forgetting the table means a returning audience waits a full new gap instead of
                // hearing an overdue line at once.
                next_.erase(id);
                continue;
            }
            // A table seen for the first time is only scheduled: with a mean of 20 it first speaks
            // 10 to 30 seconds later.
            auto [it, fresh] = next_.try_emplace(id, now + gap());
            if (fresh || now < it->second) continue;
            it->second = now + gap();
            std::vector<int64_t> bots;
            for (int s = 0; s < dealer::SEATS; ++s) {
                const auto& seat = t->core().seat(s);
                const PlayerRecord* rec = seat.occupied ? hub_.findRecord(seat.player) : nullptr;
                if (rec && rec->bot) bots.push_back(seat.player);
            }
            if (bots.empty()) continue;
            const int64_t bot = bots[rng_.below(bots.size())];
            WantTalkClientMsg talk;
            if (rng_.below(2) == 0)
                talk.set_nfaceid(static_cast<int64_t>(1 + rng_.below(FACES)));
            else
                talk.set_strtalk(std::string(DZCommonChatWords[rng_.below(DZCommonChatWords.size())]));
            t->talk(bot, talk);
        }
    }
}

}  // namespace felt::testserver
