#pragma once
// The entrants of one tournament and where they sit: seating at sign-up, the places of those who
// go out (several in one hand: the smaller stack before the hand finishes lower), and the moves
// that break a table when the others have room and keep the tables within one player of each
// other. It never plays a hand: the caller reports each table's stacks between hands.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Rng.h"
#include "TableEvents.h"

namespace felt::dealer {

struct Spot {
    int table = -1;
    int seat = -1;
    bool operator==(const Spot&) const = default;
};

struct Bust {
    int64_t player = 0;
    int place = 0;
    Spot spot;  // where he sat
};

struct Move {
    int64_t player = 0;
    Spot from, to;
};

class Tournament {
public:
    Tournament(int tables, uint64_t seed);

    int tableCount() const { return static_cast<int>(seats_.size()); }
    int capacity() const { return tableCount() * SEATS; }
    int entrants() const { return static_cast<int>(entrants_.size()); }
    int left() const;
    bool started() const { return started_; }
    bool over() const { return started_ && left() <= 1; }
    // The last one left once it is over (0 before).
    int64_t winner() const;

    // Sign-up: a seat at the least full of the tables the entrants need so far.
    std::optional<Spot> join(int64_t player);
    bool drop(int64_t player);
    // Everybody gets the chips; tables that are not needed are broken, the rest balanced.
    std::vector<Move> start(int64_t chips);

    // A table between hands reports the stacks of its players; those with none are out.
    std::vector<Bust> handEnded(int table, const std::vector<std::pair<int64_t, int64_t>>& stacks);
    // Moves out of this table (between hands): all of it when the others can take its players,
    // else as many as keep it within one of the smallest table.
    std::vector<Move> rebalance(int table);

    bool isEntrant(int64_t player) const { return find(player) != nullptr; }
    Spot spotOf(int64_t player) const;
    int placeOf(int64_t player) const;
    int64_t chipsOf(int64_t player) const;
    // Place among all: those left by chips, then those out by place.
    int rankOf(int64_t player) const;
    std::vector<int64_t> standings() const;
    std::vector<int64_t> playersAt(int table) const;
    int tablesInPlay() const;

private:
    struct Entrant {
        int64_t id = 0;
        Spot spot;
        int64_t chips = 0;
        int place = 0;
    };

    const Entrant* find(int64_t player) const;
    Entrant* find(int64_t player);
    int countAt(int table) const;
    int freeSeat(int table);
    void moveTo(Entrant& e, int table, std::vector<Move>& moves);

    std::vector<Entrant> entrants_;
    std::vector<std::array<int64_t, SEATS>> seats_;
    Rng rng_;
    bool started_ = false;
};

}  // namespace felt::dealer
