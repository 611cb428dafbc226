#pragma once
// One no-limit hold'em table of nine seats: the button and blinds, four betting rounds with the
// minimum-raise rule, all-ins and side pots, the showdown and the payout. It is driven by calls
// (sit, startHand, act, stand) and reports what happened as events; time is the caller's.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Deck.h"
#include "Rng.h"
#include "TableEvents.h"

namespace felt::dealer {

enum class ActResult { Ok, NoHand, NotYourTurn, Illegal };

struct Seat {
    bool occupied = false;
    int64_t player = 0;
    int64_t stack = 0;
    bool inHand = false;
    bool folded = false;
    bool allIn = false;
    bool leaving = false;    // stood up during the hand; freed when it ends
    int64_t roundBet = 0;    // this betting round
    int64_t handBet = 0;     // the whole hand
    bool acted = false;      // acted since the round began or was last fully raised
    int64_t actedLevel = 0;  // the round's bet when it last acted
    int state = state::LOOK;
    std::array<int, 2> hole{};
};

class Table {
public:
    explicit Table(Blinds blinds, uint64_t seed);

    Blinds blinds() const { return blinds_; }
    void setBlinds(Blinds b) { blinds_ = b; }

    // A player takes an empty seat with chips; he plays from the next hand.
    bool sit(int seat, int64_t player, int64_t stack);
    // The player leaves the seat: folded when in the hand. Returns the chips he takes with him
    // (what is not in the pot).
    int64_t stand(int seat);
    // Chips added to a seated player between hands.
    bool addChips(int seat, int64_t amount);

    // Seats with chips, at least two of them, and no hand running.
    bool canStart() const;
    bool startHand();
    bool inHand() const { return inHand_; }
    int actor() const { return actor_; }
    Legal legal(int seat) const;
    ActResult act(int seat, Op op, int64_t amount = 0);
    // What a time-out does: check when that is allowed, else fold.
    Op timeoutOp(int seat) const;

    std::vector<Event> takeEvents();

    const Seat& seat(int s) const { return seats_[static_cast<size_t>(s)]; }
    int occupiedSeats() const;
    int button() const { return button_; }
    const std::vector<int>& board() const { return board_; }
    // The pots gathered from finished betting rounds (this round's bets not included).
    std::vector<int64_t> pots() const;
    int64_t currentBet() const { return currentBet_; }
    int handNumber() const { return hands_; }

    // Tests: the next hand deals these cards first (hole cards one per seat round from the
    // small blind, twice, then flop, turn, river).
    void stackNextDeck(std::vector<int> cards) { stacked_ = std::move(cards); }

private:
    Seat& at(int s) { return seats_[static_cast<size_t>(s)]; }
    int nextSeat(int from, bool (*pred)(const Seat&)) const;
    int activeCount() const;
    int liveCount() const;
    bool needsAction(int s) const;
    int nextToAct(int from) const;
    void post(int s, int64_t amount);
    void put(int s, int64_t amount, int st);
    void advance(int from);
    void endRound();
    void dealStreet();
    void winByFolds();
    void finish();
    std::vector<PotShare> buildPots(bool gatheredOnly) const;

    Blinds blinds_;
    Rng rng_;
    Deck deck_;
    std::optional<std::vector<int>> stacked_;
    std::array<Seat, SEATS> seats_{};
    std::vector<int> board_;
    std::vector<Event> events_;
    bool inHand_ = false;
    int button_ = -1;
    int actor_ = -1;
    int street_ = 0;  // 0 pre-flop, 1 flop, 2 turn, 3 river
    int64_t currentBet_ = 0;
    int64_t lastRaise_ = 0;
    int hands_ = 0;
};

}  // namespace felt::dealer
