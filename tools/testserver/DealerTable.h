#pragma once
// One cash table of the local dealer: the poker core, who sits where (the human players and the
// bots), who watches, and the pacing of the hand. The core runs ahead; its events wait in an
// outbox and go out as the game's messages with the pauses a watching player needs.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "DealerRecords.h"
#include "Rng.h"
#include "Table.h"

namespace google::protobuf {
class Message;
}
class BecomePlayerClientMsg;
class BuyActionItemClientMsg;
class EnterGameResultServerMsg;
class PlayerInfoMsg;
class PlayerOperationClientMsg;
class TableInfo;
class WantTalkClientMsg;

namespace felt::testserver {

class DealerTable;
class DealerTables;

// A tournament's say at its tables: whether the next hand may start (it moves players and sets
// the blinds first), and what follows the whole table a player was sent.
struct MatchHooks {
    std::function<bool(DealerTable&)> betweenHands;
    std::function<void(int64_t pid)> entered;
};

class DealerTable {
public:
    DealerTable(DealerTables& hub, TableSetup setup, const DealerOptions& options);

    const TableSetup& setup() const { return setup_; }
    const dealer::Table& core() const { return core_; }
    int seated() const;
    int bots() const;
    int viewers() const { return static_cast<int>(viewers_.size()); }
    bool freeSeat() const;
    int seatOf(int64_t pid) const;
    bool watching(int64_t pid) const;
    // A turn has been sent and is waiting for its player (-1: none).
    int turnSeat() const { return turnSent_ ? turnSeat_ : -1; }
    bool idle() const { return outbox_.empty(); }
    void fillInfo(TableInfo& info) const;

    // A bot at a free seat, at once (the table at start).
    void seatBot(int64_t pid, int64_t stack);
    // Tournament tables: no take-ins, no top-ups, nobody stood up when broke; a seated player who
    // does not watch the table is folded (or checked) at once.
    void setMatch(MatchHooks hooks) { match_ = std::move(hooks); }
    void seatAt(int64_t pid, int seat, int64_t stack, bool bot);
    // Frees the player's seat between hands and gives back his stack, to nobody's chips.
    int64_t unseat(int64_t pid);
    void stopWatching(int64_t pid) { dropViewer(pid); }
    void setBlinds(dealer::Blinds b);
    int64_t playerAt(int seat) const { return owners_[static_cast<size_t>(seat)].pid; }
    const std::vector<int64_t>& viewerIds() const { return viewers_; }
    void tell(const google::protobuf::Message& msg) { broadcast(msg); }
    // The whole table (221) as soon as the messages already on their way have gone out.
    void enter(int64_t pid, bool refresh);
    // Stands up when seated, stops watching; the chips go back to the player.
    void leave(int64_t pid);
    void sitDown(int64_t pid, const BecomePlayerClientMsg& msg);
    void standUp(int64_t pid);
    void operate(int64_t pid, const PlayerOperationClientMsg& msg);
    void talk(int64_t pid, const WantTalkClientMsg& msg);
    // A prop thrown at a seated player, paid from the thrower's chips.
    void useProp(int64_t pid, const BuyActionItemClientMsg& msg);
    // The player's connection went: a seated player keeps his seat (time-outs act for him).
    void disconnected(int64_t pid);
    void update(double now);
    // Tests: the cards of the next hand (see dealer::Table::stackNextDeck).
    void stackNextDeck(std::vector<int> cards) { core_.stackNextDeck(std::move(cards)); }

private:
    struct Owner {
        int64_t pid = 0;
        bool bot = false;
        bool replenish = false;
        int64_t takeIn = 0;
        int64_t brought = 0;  // take-in and top-ups, for the profit when he goes
        int timeouts = 0;
    };

    bool active() const;
    void broadcast(const google::protobuf::Message& msg);
    void drain();
    double deliver(const dealer::Event& e);
    void afterHand();
    void startHand();
    void botAct(int seat);
    void timeout(int seat);
    int64_t vacate(int seat);
    void announceSeat(int seat);
    void fillPlayer(PlayerInfoMsg& p, int seat, int64_t viewer) const;
    void buildTable(EnterGameResultServerMsg& m, int64_t pid, bool refresh) const;
    void addViewer(int64_t pid);
    void dropViewer(int64_t pid);

    DealerTables& hub_;
    MatchHooks match_;
    TableSetup setup_;
    DealerOptions options_;
    dealer::Table core_;
    dealer::Rng rng_;
    std::array<Owner, dealer::SEATS> owners_{};
    std::array<bool, dealer::SEATS> shownEmpty_{};
    std::array<bool, dealer::SEATS> resync_{};
    std::vector<int64_t> viewers_;
    std::vector<std::pair<int64_t, bool>> entries_;
    std::deque<dealer::Event> outbox_;
    std::vector<double> botArrivals_;
    double now_ = 0;
    double holdUntil_ = 0;
    double nextHandAt_ = 0;
    bool turnSent_ = false;
    int turnSeat_ = -1;
    double deadline_ = 0;
    double botAt_ = 0;
};

}  // namespace felt::testserver
