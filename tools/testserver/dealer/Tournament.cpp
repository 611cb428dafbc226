/*
 * Keeps two records of the seating in step: seats_ maps each table and seat to a player id, with 0
 * for empty, and entrants_ holds each player's spot, chips and place, with 0 for still in. join
 * and drop work until start, which deals out the chips and evens the tables. From then on
 * handEnded takes in stacks, gives places and frees seats, and rebalance moves players between
 * tables. Seats are drawn from the seeded generator, so the same seed and the same calls repeat
 * the same seating.
 */
#include "Tournament.h"

#include <algorithm>

namespace felt::dealer {

Tournament::Tournament(int tables, uint64_t seed) : seats_(static_cast<size_t>(std::max(1, tables))), rng_(seed) {
    for (auto& t : seats_) t.fill(0);
}

const Tournament::Entrant* Tournament::find(int64_t player) const {
    for (const auto& e : entrants_)
        if (e.id == player) return &e;
    return nullptr;
}

Tournament::Entrant* Tournament::find(int64_t player) {
    return const_cast<Entrant*>(static_cast<const Tournament*>(this)->find(player));
}

int Tournament::left() const {
    // Once the winner has been given place 1 this returns 0, not 1, which is why over() tests for
    // at most one.
    return static_cast<int>(std::count_if(entrants_.begin(), entrants_.end(), [](const Entrant& e) { return e.place == 0; }));
}

int64_t Tournament::winner() const {
    if (!over()) return 0;
    for (const auto& e : entrants_)
        if (e.place == 1) return e.id;
    return 0;
}

int Tournament::countAt(int table) const {
    const auto& t = seats_[static_cast<size_t>(table)];
    return static_cast<int>(std::count_if(t.begin(), t.end(), [](int64_t p) { return p != 0; }));
}

int Tournament::freeSeat(int table) {
    std::vector<int> free;
    for (int s = 0; s < SEATS; ++s)
        if (seats_[static_cast<size_t>(table)][static_cast<size_t>(s)] == 0) free.push_back(s);
    if (free.empty()) return -1;
    return free[rng_.below(free.size())];
}

std::optional<Spot> Tournament::join(int64_t player) {
    if (started_ || player == 0 || find(player) || entrants() >= capacity()) return std::nullopt;
    // Fill only as many tables as the entrants need; the start balances what sign-up left uneven.
    const int needed = std::min(tableCount(), (entrants() + SEATS) / SEATS);
    int table = 0;
    // With 8 entrants needed is 1; with 9 it is 2. The tables searched have more seats than there
    // are entrants, so the least full one has a free seat; ties go to the lower table.
    for (int t = 1; t < needed; ++t)
        if (countAt(t) < countAt(table)) table = t;
    const int seat = freeSeat(table);
    seats_[static_cast<size_t>(table)][static_cast<size_t>(seat)] = player;
    entrants_.push_back({player, {table, seat}, 0, 0});
    return Spot{table, seat};
}

bool Tournament::drop(int64_t player) {
    const Entrant* e = find(player);
    if (started_ || !e) return false;
    // The seat is cleared before the erase, which would leave e dangling.
    seats_[static_cast<size_t>(e->spot.table)][static_cast<size_t>(e->spot.seat)] = 0;
    std::erase_if(entrants_, [&](const Entrant& x) { return x.id == player; });
    return true;
}

std::vector<Move> Tournament::start(int64_t chips) {
    std::vector<Move> moves;
    if (started_) return moves;
    started_ = true;
    for (auto& e : entrants_) e.chips = chips;
    // Moves out of one table can unbalance another, so passes repeat until one moves nobody. A
    // player may appear in the list more than once, in the order he moved.
    for (bool moved = true; moved;) {
        moved = false;
        for (int t = 0; t < tableCount(); ++t) {
            auto m = rebalance(t);
            moved = moved || !m.empty();
            moves.insert(moves.end(), m.begin(), m.end());
        }
    }
    return moves;
}

std::vector<Bust> Tournament::handEnded(int table, const std::vector<std::pair<int64_t, int64_t>>& stacks) {
    std::vector<Bust> busts;
    if (!started_ || over()) return busts;
    struct Out {
        // The pointer stays valid because entrants_ neither grows nor shrinks after the start.
        Entrant* e;
        int64_t before;
    };
    std::vector<Out> out;
    for (const auto& [player, stack] : stacks) {
        Entrant* e = find(player);
        // Reports on unknown players, players already out or players seated at another table are
        // ignored.
        if (!e || e->place != 0 || e->spot.table != table) continue;
        // The old chips are saved before the next line overwrites them; they decide the order of
        // those going out together.
        if (stack <= 0) out.push_back({e, e->chips});
        e->chips = std::max<int64_t>(0, stack);
    }
    // Chips never vanish: somebody always survives a hand.
    if (out.empty() || static_cast<int>(out.size()) >= left()) return busts;
    // The bigger stack before the hand finishes higher; equal stacks in seat order.
    std::stable_sort(out.begin(), out.end(), [](const Out& a, const Out& b) { return a.before < b.before; });
    // Read once, since each place given lowers left(). With 10 left and two out who had 300 and
    // 800, the 300 finishes 10th and the 800 9th. On equal stacks the one reported first gets the
    // lower finish.
    int place = left();
    for (const auto& o : out) {
        o.e->place = place--;
        busts.push_back({o.e->id, o.e->place, o.e->spot});
        seats_[static_cast<size_t>(o.e->spot.table)][static_cast<size_t>(o.e->spot.seat)] = 0;
    }
    // The last survivor gets place 1 here, which is what winner() looks for.
    if (left() == 1)
        for (auto& e : entrants_)
            if (e.place == 0) e.place = 1;
    return busts;
}

int Tournament::tablesInPlay() const {
    int n = 0;
    for (int t = 0; t < tableCount(); ++t) n += countAt(t) > 0;
    return n;
}

// The target table must have a free seat, which rebalance makes sure of. Both records change
// together, or later counts and lookups would disagree.
void Tournament::moveTo(Entrant& e, int table, std::vector<Move>& moves) {
    const Spot from = e.spot;
    const int seat = freeSeat(table);
    seats_[static_cast<size_t>(from.table)][static_cast<size_t>(from.seat)] = 0;
    seats_[static_cast<size_t>(table)][static_cast<size_t>(seat)] = e.id;
    e.spot = {table, seat};
    moves.push_back({e.id, from, e.spot});
}

std::vector<Move> Tournament::rebalance(int table) {
    std::vector<Move> moves;
    if (!started_ || over() || table < 0 || table >= tableCount() || countAt(table) == 0) return moves;
    const int inPlay = tablesInPlay();
    // With two tables in play and this one not empty, smallestOther always finds a table.
    if (inPlay < 2) return moves;
    auto smallestOther = [&] {
        int best = -1;
        for (int t = 0; t < tableCount(); ++t)
            if (t != table && countAt(t) > 0 && (best < 0 || countAt(t) < countAt(best))) best = t;
        return best;
    };
    // Players in seat order, so the same seed gives the same moves.
    std::vector<Entrant*> here;
    for (int s = 0; s < SEATS; ++s)
        if (int64_t p = seats_[static_cast<size_t>(table)][static_cast<size_t>(s)]) here.push_back(find(p));
    // The table is broken when everyone left fits at the others: with 3 tables in play, at 18
    // players or fewer. The target is chosen anew for each player, which spreads them out.
    if (left() <= SEATS * (inPlay - 1)) {
        for (Entrant* e : here) moveTo(*e, smallestOther(), moves);
        return moves;
    }
    // The last seats go first: which ones matters less than that it is the same every time.
    while (!here.empty()) {
        const int small = smallestOther();
        // Tables of 7 and 5 become 6 and 6, while 6 and 5 stay, so players are not sent back and
        // forth over a difference of one.
        if (countAt(table) <= countAt(small) + 1) break;
        moveTo(*here.back(), small, moves);
        here.pop_back();
    }
    return moves;
}

// The winner has a place too, so like those who are out he gets the empty spot of -1, -1.
Spot Tournament::spotOf(int64_t player) const {
    const Entrant* e = find(player);
    return e && e->place == 0 ? e->spot : Spot{};
}

int Tournament::placeOf(int64_t player) const {
    const Entrant* e = find(player);
    return e ? e->place : 0;
}

int64_t Tournament::chipsOf(int64_t player) const {
    const Entrant* e = find(player);
    return e ? e->chips : 0;
}

std::vector<int64_t> Tournament::standings() const {
    std::vector<const Entrant*> order;
    for (const auto& e : entrants_) order.push_back(&e);
    // The stable sort keeps sign-up order for equal chips, and so for everybody before the start.
    std::stable_sort(order.begin(), order.end(), [](const Entrant* a, const Entrant* b) {
        // Those still in (and the winner) rank by chips; those out by their place.
        if ((a->place > 1) != (b->place > 1)) return b->place > 1;
        if (a->place > 1) return a->place < b->place;
        return a->chips > b->chips;
    });
    std::vector<int64_t> out;
    for (const Entrant* e : order) out.push_back(e->id);
    return out;
}

int Tournament::rankOf(int64_t player) const {
    const Entrant* e = find(player);
    if (!e) return 0;
    // A final place stands as it is; the others get their position in the standings, where they
    // come ahead of those who are out.
    if (e->place != 0) return e->place;
    const auto order = standings();
    return static_cast<int>(std::find(order.begin(), order.end(), player) - order.begin()) + 1;
}

std::vector<int64_t> Tournament::playersAt(int table) const {
    std::vector<int64_t> out;
    if (table < 0 || table >= tableCount()) return out;
    for (int64_t p : seats_[static_cast<size_t>(table)])
        if (p) out.push_back(p);
    return out;
}

}  // namespace felt::dealer
