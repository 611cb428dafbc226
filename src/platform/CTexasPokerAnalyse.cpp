/*
 * Classifies up to seven cards from two tallies: a rank mask for each suit answers the flush and
 * straight questions, a count for each rank the others. AddCard updates both together, and the
 * questions just read them.
 */
#include "platform/CTexasPokerAnalyse.h"

#include <bit>

namespace felt::platform {
namespace {

constexpr int RANKS = 13;
constexpr int ACE = 12;

// Five ranks in a row among the set bits; the ace is copied below the two for the wheel.
bool hasRun(unsigned ranks) {
    // For A-2-3-4-5 the mask 0x100F becomes 0x201E, and the ace adds bit 0: bits 0-4 of 0x201F are
    // the run.
    const unsigned m = (ranks << 1) | ((ranks >> ACE) & 1u);
    return (m & (m >> 1) & (m >> 2) & (m >> 3) & (m >> 4)) != 0;
}

}  // namespace

void CTexasPokerAnalyse::AddCard(int code) {
    if (code < 0 || code >= 4 * RANKS || count_ >= MAX_CARDS) return;
    const int rank = code / 4;
    const int suit = code % 4;
    const auto bit = static_cast<std::uint16_t>(1u << rank);
    // A repeat must leave before the counts change, or one card added twice would look like a
    // pair.
    if (suitRanks_[suit] & bit) return;
    suitRanks_[suit] = static_cast<std::uint16_t>(suitRanks_[suit] | bit);
    ++rankCount_[rank];
    ++count_;
}

bool CTexasPokerAnalyse::IsStraightFlush() const {
    for (auto ranks : suitRanks_)
        if (hasRun(ranks)) return true;
    return false;
}

bool CTexasPokerAnalyse::IsFourOfAKing() const {
    for (auto n : rankCount_)
        if (n == 4) return true;
    return false;
}

bool CTexasPokerAnalyse::IsFullHouse() const {
    int trips = 0, pairs = 0;
    for (auto n : rankCount_) {
        if (n >= 3) ++trips;
        else if (n == 2) ++pairs;
    }
    // Seven cards can split 3+3+1; the second trips then serves as the pair.
    return trips >= 2 || (trips == 1 && pairs >= 1);
}

bool CTexasPokerAnalyse::IsFlush() const {
    for (auto ranks : suitRanks_)
        if (std::popcount(ranks) >= 5) return true;
    return false;
}

bool CTexasPokerAnalyse::IsStraight() const {
    return hasRun(unsigned{suitRanks_[0]} | suitRanks_[1] | suitRanks_[2] | suitRanks_[3]);
}

bool CTexasPokerAnalyse::IsThreeOfAKing() const {
    for (auto n : rankCount_)
        if (n >= 3) return true;
    return false;
}

int CTexasPokerAnalyse::IsPair() const {
    // Can reach 3, as with seven cards split 2+2+2+1.
    int pairs = 0;
    for (auto n : rankCount_)
        if (n == 2) ++pairs;
    return pairs;
}

}  // namespace felt::platform
