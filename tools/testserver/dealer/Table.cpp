/*
 * Plays a hand as a chain of calls: startHand posts the blinds, deals and passes to advance, which
 * names the next actor, closes the betting round or ends the hand. act and stand change one seat
 * and then lead back into that chain, so the hand moves on without a separate step call. Chips
 * leave a stack as soon as they are bet and are recorded in handBet, from which buildPots works
 * out the pots whenever they are needed; no pot is stored. Each step queues its events in order,
 * and takeEvents hands the queue over.
 */
#include "Table.h"

#include <algorithm>

#include "HandEvaluator.h"

namespace felt::dealer {
namespace {

bool dealtIn(const Seat& s) { return s.inHand; }
bool canPlay(const Seat& s) { return s.occupied && s.stack > 0 && !s.leaving; }

}  // namespace

Table::Table(Blinds blinds, uint64_t seed) : blinds_(blinds), rng_(seed) {}

bool Table::sit(int s, int64_t player, int64_t stack) {
    if (s < 0 || s >= SEATS || at(s).occupied || stack < 0) return false;
    Seat fresh;
    fresh.occupied = true;
    fresh.player = player;
    fresh.stack = stack;
    at(s) = fresh;
    return true;
}

int64_t Table::stand(int s) {
    if (s < 0 || s >= SEATS || !at(s).occupied) return 0;
    Seat& p = at(s);
    const int64_t back = p.stack;
    // The stack is handed back now, so it must not stay on a seat that lives on until the hand
    // ends.
    p.stack = 0;
    if (!inHand_ || !p.inHand) {
        p = Seat{};
        return back;
    }
    // His chips in the pot stay there until the hand ends; the seat is freed then.
    p.leaving = true;
    // A player who had already folded causes no second fold event and does not disturb the
    // betting.
    if (!p.folded) {
        p.folded = true;
        p.state = state::FOLD;
        events_.push_back(ev::ChipsIn{s, 0, 0, state::FOLD, false});
        if (s == actor_) {
            actor_ = -1;
            advance(s);
        } else if (liveCount() <= 1) {
            winByFolds();
        } else if (actor_ >= 0 && !needsAction(actor_)) {
            // The player to act was only waiting for the one who left.
            const int a = actor_;
            actor_ = -1;
            // Starting one seat earlier makes the search look at this player first; adding SEATS
            // keeps seat 0 from giving -1 (it gives 8).
            advance((a + SEATS - 1) % SEATS);
        }
    }
    return back;
}

bool Table::addChips(int s, int64_t amount) {
    if (s < 0 || s >= SEATS || !at(s).occupied || amount < 0 || (inHand_ && at(s).inHand)) return false;
    at(s).stack += amount;
    return true;
}

int Table::occupiedSeats() const {
    return static_cast<int>(std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return s.occupied; }));
}

bool Table::canStart() const {
    return !inHand_ && std::count_if(seats_.begin(), seats_.end(), canPlay) >= 2;
}

// The search starts after from and ends on from itself, so a lone match is still found. A from of
// -1, the button before the first hand, starts at seat 0.
int Table::nextSeat(int from, bool (*pred)(const Seat&)) const {
    for (int i = 1; i <= SEATS; ++i) {
        const int s = ((from + i) % SEATS + SEATS) % SEATS;
        if (pred(seats_[static_cast<size_t>(s)])) return s;
    }
    return -1;
}

int Table::activeCount() const {
    return static_cast<int>(std::count_if(seats_.begin(), seats_.end(),
                                          [](const Seat& s) { return s.inHand && !s.folded && !s.allIn; }));
}

int Table::liveCount() const {
    return static_cast<int>(
        std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return s.inHand && !s.folded; }));
}

bool Table::needsAction(int s) const {
    const Seat& p = seat(s);
    if (!p.inHand || p.folded || p.allIn) return false;
    // A player below the bet must answer it even when everybody else is all-in. One who has
    // matched it but not acted, such as the big blind after calls, gets a turn only while another
    // player can still bet.
    return p.roundBet < currentBet_ || (!p.acted && activeCount() >= 2);
}

int Table::nextToAct(int from) const {
    for (int i = 1; i <= SEATS; ++i) {
        const int s = (from + i) % SEATS;
        if (needsAction(s)) return s;
    }
    return -1;
}

bool Table::startHand() {
    if (!canStart()) return false;
    ++hands_;
    int players = 0;
    // Everything but the occupant and his stack is wiped. Seats without chips stay occupied but
    // are not dealt in; the button and blind searches below depend on the inHand flags set here.
    for (auto& p : seats_) {
        const bool in = canPlay(p);
        const int64_t stack = p.stack;
        const bool occupied = p.occupied;
        const int64_t player = p.player;
        p = Seat{};
        p.occupied = occupied;
        p.player = player;
        p.stack = stack;
        p.inHand = in;
        p.state = in ? state::NO_ACTION : state::LOOK;
        players += in;
    }
    inHand_ = true;
    board_.clear();
    street_ = 0;
    button_ = nextSeat(button_, dealtIn);
    // Heads-up the button posts the small blind and acts first before the flop.
    const int sb = players == 2 ? button_ : nextSeat(button_, dealtIn);
    const int bb = nextSeat(sb, dealtIn);
    events_.push_back(ev::HandStarted{button_, sb, bb, blinds_.big});
    post(sb, blinds_.small);
    post(bb, blinds_.big);
    // The level is the full big blind even if that seat could post less: with a blind of 10 and a
    // stack of 4, the others still have 10 to match.
    currentBet_ = blinds_.big;
    lastRaise_ = blinds_.big;

    // A prepared deck serves one hand; later hands shuffle again.
    if (stacked_) {
        deck_.stack(*stacked_);
        stacked_.reset();
    } else {
        deck_.shuffle(rng_);
    }
    for (int round = 0; round < 2; ++round) {
        int s = sb;
        for (int i = 0; i < players; ++i) {
            at(s).hole[static_cast<size_t>(round)] = deck_.deal();
            s = nextSeat(s, dealtIn);
        }
    }
    events_.push_back(ev::HoleCards{});
    // The search begins left of the big blind, which heads-up is the button. If the blinds left
    // nobody with a decision, this call plays the hand to its end.
    advance(bb);
    return true;
}

// A short stack posts what it has and is all-in. acted stays false, so a blind keeps its right to
// act later in the round.
void Table::post(int s, int64_t amount) {
    Seat& p = at(s);
    const int64_t a = std::min(amount, p.stack);
    p.stack -= a;
    p.roundBet += a;
    p.handBet += a;
    if (p.stack == 0) p.allIn = true;
    p.state = p.allIn ? state::ALLIN : state::NO_ACTION;
    events_.push_back(ev::ChipsIn{s, a, p.stack, p.state, true});
}

// amount must not exceed the stack; act ensures this. Check and fold pass 0 to get their event,
// and a stack that reaches 0 replaces the given state with ALLIN.
void Table::put(int s, int64_t amount, int st) {
    Seat& p = at(s);
    p.stack -= amount;
    p.roundBet += amount;
    p.handBet += amount;
    if (p.stack == 0) {
        p.allIn = true;
        st = state::ALLIN;
    }
    p.state = st;
    events_.push_back(ev::ChipsIn{s, amount, p.stack, st, false});
}

// Short all-ins add up. After a player acts at 100 with a last raise of 100, an all-in to 150
// leaves him only call or fold, since 50 is less than 100; a further all-in to 210 lets him raise
// again, since 110 is enough.
Legal Table::legal(int s) const {
    Legal l;
    if (s < 0 || s >= SEATS) return l;
    const Seat& p = seat(s);
    l.toCall = std::max<int64_t>(0, currentBet_ - p.roundBet);
    l.canCheck = l.toCall == 0;
    // A short all-in does not reopen the betting to a player who already acted on this level.
    l.mayRaise = p.stack > l.toCall && (!p.acted || currentBet_ - p.actedLevel >= lastRaise_);
    // Amounts are chips to add, not the level to reach: with the bet at 30, a last raise of 20 and
    // 10 already in, the minimum is 40. A smaller stack lowers it to the whole stack.
    l.minRaise = std::min(p.stack, currentBet_ + lastRaise_ - p.roundBet);
    l.maxRaise = p.stack;
    return l;
}

Op Table::timeoutOp(int s) const { return legal(s).canCheck ? Op::Check : Op::Fold; }

ActResult Table::act(int s, Op op, int64_t amount) {
    if (!inHand_) return ActResult::NoHand;
    if (s != actor_) return ActResult::NotYourTurn;
    Seat& p = at(s);
    // Taken before any chips move, because put changes the stack and round bet it is computed
    // from.
    const Legal l = legal(s);
    switch (op) {
        case Op::Check:
            if (!l.canCheck) return ActResult::Illegal;
            put(s, 0, state::CHECK);
            break;
        case Op::Call:
            if (l.canCheck) return ActResult::Illegal;
            put(s, std::min(l.toCall, p.stack), state::CALL);
            break;
        case Op::Raise:
            if (!l.mayRaise || amount < l.minRaise || amount > l.maxRaise) return ActResult::Illegal;
            put(s, amount, state::RAISE);
            break;
        case Op::AllIn:
            // An all-in that does not exceed the current bet is only a call, so it is allowed even
            // to a player who may not raise.
            if (p.stack <= 0 || (p.roundBet + p.stack > currentBet_ && !l.mayRaise)) return ActResult::Illegal;
            put(s, p.stack, state::ALLIN);
            break;
        case Op::Fold:
            p.folded = true;
            put(s, 0, state::FOLD);
            break;
        default:
            return ActResult::Illegal;
    }
    if (p.roundBet > currentBet_) {
        const int64_t raise = p.roundBet - currentBet_;
        currentBet_ = p.roundBet;
        // A smaller increase lifts the bet but keeps the old minimum raise and the others' acted
        // flags; they still have to match it because their round bets are now lower.
        if (raise >= lastRaise_) {
            lastRaise_ = raise;
            for (int o = 0; o < SEATS; ++o)
                if (o != s) at(o).acted = false;
        }
    }
    p.acted = true;
    p.actedLevel = currentBet_;
    actor_ = -1;
    advance(s);
    return ActResult::Ok;
}

void Table::winByFolds() {
    // The round's bets are gathered first, so the pot that is paid out is the pot on the table.
    if (std::any_of(seats_.begin(), seats_.end(), [](const Seat& p) { return p.roundBet > 0; })) {
        std::vector<int64_t> amounts;
        for (const auto& pot : buildPots(false)) amounts.push_back(pot.amount);
        events_.push_back(ev::RoundOver{amounts});
    }
    finish();
}

void Table::advance(int from) {
    // This comes first, since the last live player could still be below the bet and would
    // otherwise be asked to act.
    if (liveCount() <= 1) {
        winByFolds();
        return;
    }
    const int n = nextToAct(from);
    if (n >= 0) {
        actor_ = n;
        events_.push_back(ev::Turn{n, legal(n)});
        return;
    }
    endRound();
}

// Each pass closes one betting round and deals the next street, until somebody has a decision or
// the river round is closed.
void Table::endRound() {
    for (;;) {
        std::vector<int64_t> amounts;
        for (const auto& pot : buildPots(false)) amounts.push_back(pot.amount);
        events_.push_back(ev::RoundOver{amounts});
        for (auto& p : seats_) {
            // With the round bets at zero, pots() counts these chips as gathered.
            p.roundBet = 0;
            p.acted = false;
            p.actedLevel = 0;
            if (p.inHand && !p.folded && !p.allIn) p.state = state::NO_ACTION;
        }
        currentBet_ = 0;
        // The first bet of the new round must be at least the big blind.
        lastRaise_ = blinds_.big;
        if (street_ == 3) {
            finish();
            return;
        }
        dealStreet();
        const int n = nextToAct(button_);
        if (n >= 0) {
            actor_ = n;
            events_.push_back(ev::Turn{n, legal(n)});
            return;
        }
        // Nobody can bet any more: the board runs out street by street.
    }
}

// No card is burned, so the board cards follow the hole cards directly in the deck.
void Table::dealStreet() {
    ++street_;
    ev::Board b;
    const int n = street_ == 1 ? 3 : 1;
    for (int i = 0; i < n; ++i) b.cards.push_back(deck_.deal());
    board_.insert(board_.end(), b.cards.begin(), b.cards.end());
    events_.push_back(std::move(b));
}

// Each distinct contribution of a live player forms a level, and a pot takes what every seat put
// in between two levels. With A all-in for 50, B and C in for 100 and D folded after 30, the pots
// are 180 for A, B and C, and 100 for B and C. An unmatched excess becomes a pot with one
// contender, so it returns to him without a separate refund.
std::vector<PotShare> Table::buildPots(bool gatheredOnly) const {
    std::array<int64_t, SEATS> c{};
    std::vector<int64_t> levels;
    for (int s = 0; s < SEATS; ++s) {
        const Seat& p = seat(s);
        if (!p.inHand) continue;
        c[static_cast<size_t>(s)] = p.handBet - (gatheredOnly ? p.roundBet : 0);
        if (!p.folded && c[static_cast<size_t>(s)] > 0) levels.push_back(c[static_cast<size_t>(s)]);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::vector<PotShare> pots;
    int64_t prev = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int64_t level = levels[i];
        const bool last = i + 1 == levels.size();
        PotShare pot;
        for (int s = 0; s < SEATS; ++s) {
            const int64_t x = c[static_cast<size_t>(s)];
            // Above the last level lies only what folded players put in: it goes to the last pot.
            pot.amount += (last ? x : std::min(x, level)) - std::min(x, prev);
            const Seat& p = seat(s);
            if (p.inHand && !p.folded && x >= level) pot.seats.push_back(s);
        }
        prev = level;
        if (pot.amount <= 0) continue;
        if (!pots.empty() && pots.back().seats == pot.seats) pots.back().amount += pot.amount;
        else pots.push_back(std::move(pot));
    }
    return pots;
}

std::vector<int64_t> Table::pots() const {
    std::vector<int64_t> out;
    for (const auto& p : buildPots(true)) out.push_back(p.amount);
    return out;
}

void Table::finish() {
    actor_ = -1;
    std::array<HandValue, SEATS> value{};
    // Seats in order from the first left of the button: the showdown order and the odd-chip order.
    std::vector<int> order;
    for (int i = 1; i <= SEATS; ++i) {
        const int s = (button_ + i) % SEATS;
        if (seat(s).inHand && !seat(s).folded) order.push_back(s);
    }
    // Two live players get here only after the river round, so the board is complete and each hand
    // is judged on seven cards.
    if (order.size() >= 2) {
        for (int s : order) {
            const Seat& p = seat(s);
            std::vector<int> cards(board_);
            cards.insert(cards.end(), p.hole.begin(), p.hole.end());
            value[static_cast<size_t>(s)] = HandEvaluator::evaluate(cards);
            events_.push_back(ev::Shown{s, p.hole, value[static_cast<size_t>(s)].best, value[static_cast<size_t>(s)].type});
        }
    }
    ev::Settled settled;
    settled.pots = buildPots(false);
    for (auto& pot : settled.pots) {
        uint32_t best = 0;
        // Without a showdown all values are zero, so the one remaining player matches best and
        // wins.
        for (int s : pot.seats) best = std::max(best, value[static_cast<size_t>(s)].value);
        for (int s : order)
            if (std::find(pot.seats.begin(), pot.seats.end(), s) != pot.seats.end() &&
                value[static_cast<size_t>(s)].value == best)
                pot.winners.push_back(s);
        const int64_t n = static_cast<int64_t>(pot.winners.size());
        for (int64_t k = 0; k < n; ++k) {
            const int w = pot.winners[static_cast<size_t>(k)];
            // A pot of 100 among three winners pays 34, 33 and 33, so the shares add up to the pot
            // exactly.
            const int64_t share = pot.amount / n + (k < pot.amount % n ? 1 : 0);
            settled.won[static_cast<size_t>(w)] += share;
            at(w).stack += share;
        }
    }
    events_.push_back(std::move(settled));
    events_.push_back(ev::HandEnded{});
    inHand_ = false;
    for (int s = 0; s < SEATS; ++s) {
        Seat& p = at(s);
        // Bets and hole cards stay readable until the next deal, but buildPots skips seats not in
        // the hand, so pots() is now empty.
        p.inHand = false;
        p.state = state::LOOK;
        p.roundBet = 0;
        if (p.leaving) {
            p = Seat{};
            events_.push_back(ev::SeatFreed{s});
        }
    }
}

std::vector<Event> Table::takeEvents() {
    std::vector<Event> out;
    out.swap(events_);
    return out;
}

}  // namespace felt::dealer
