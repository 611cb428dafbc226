/*
 * Tests poker hand classification in two ways: a table of hands with expected answers, and
 * thousands of random hands compared with a slow reference that does not use the class. Both feed
 * card codes through classify, collect the results in an Answers value and compare that as a
 * whole. A card's code is 4 * rank + suit, with ranks 0 to 12 for 2 to ace and suits 0 to 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CTexasPokerAnalyse.h"

namespace felt::platform {
namespace {

// "As" is the ace of spades (code 48), "Td" the ten of diamonds; a bare number is passed as it is.
std::vector<int> cards(const std::string& text) {
    // Positions in the two strings are the rank and suit numbers, so the order of the letters
    // fixes the codes: "Td" is rank 8 and suit 3, giving 4 * 8 + 3 = 35.
    static const std::string RANKS = "23456789TJQKA";
    static const std::string SUITS = "shcd";
    std::vector<int> codes;
    std::istringstream in(text);
    for (std::string t; in >> t;) {
        // A digit in second place marks a bare number, since a card has its suit letter there.
        // Bare numbers therefore need a minus sign or at least two digits.
        if (t[0] == '-' || (t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1])))) {
            codes.push_back(std::stoi(t));
        } else {
            codes.push_back(4 * static_cast<int>(RANKS.find(t[0])) + static_cast<int>(SUITS.find(t[1])));
        }
    }
    return codes;
}

CTexasPokerAnalyse classify(const std::vector<int>& codes) {
    CTexasPokerAnalyse a;
    for (int c : codes) a.AddCard(c);
    return a;
}


// The flags do not exclude each other: four of a kind also sets trips, and 8888555 sets fullHouse
// as well, while label names just the best category.
struct Answers {
    bool straightFlush, four, fullHouse, flush, straight, trips;
    // Counts the ranks held exactly twice, so triples are left out: QQQ7733 gives 2.
    int pairs;
    // Runs from 2 for a straight flush through 3 four of a kind, 4 full house, 5 flush, 6
    // straight, 7 trips and 8 two pairs to 9 one pair and 10 nothing; smaller is better.
    int label;
    bool operator==(const Answers&) const = default;
};

Answers answersOf(const CTexasPokerAnalyse& a) {
    return {a.IsStraightFlush(), a.IsFourOfAKing(), a.IsFullHouse(), a.IsFlush(),
            a.IsStraight(),      a.IsThreeOfAKing(), a.IsPair(),     bestHandIndex(a)};
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Answers.
std::ostream& operator<<(std::ostream& os, const Answers& x) {
    return os << "{sf " << x.straightFlush << " four " << x.four << " full " << x.fullHouse << " flush "
              << x.flush << " straight " << x.straight << " trips " << x.trips << " pairs " << x.pairs
              << " label " << x.label << "}";
}

struct HandCase {
    const char* name;
    const char* hand;
    Answers expected;
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name << ": " << c.hand; }

class HandTable : public ::testing::TestWithParam<HandCase> {};

// Comparing whole Answers values also catches a wrong flag beside the right label. In
// FlushAndStraightApart the hearts 2 4 6 7 K make a flush and 4 to 8 a straight, but no five cards
// do both, so straightFlush is false and label is 5.
TEST_P(HandTable, AnswersEveryQuestion) {
    const auto& c = GetParam();
    EXPECT_EQ(answersOf(classify(cards(c.hand))), c.expected);
}

constexpr bool T = true, F = false;

// clang-format off
//                                                                   sf four full flush str trips pairs label
INSTANTIATE_TEST_SUITE_P(Hands, HandTable, ::testing::Values(
    HandCase{"PocketAcesOnePublic",   "As Ah 2c",                    {F, F, F, F, F, F, 1, 9}},
    HandCase{"TwoCardsOnly",          "Kd As",                       {F, F, F, F, F, F, 0, 10}},
    HandCase{"FourCardQuads",         "7s 7h 7c 7d",                 {F, T, F, F, F, T, 0, 3}},
    HandCase{"FourToAStraight",       "Ts Jh Qc Kd",                 {F, F, F, F, F, F, 0, 10}},
    HandCase{"FourToAFlush",          "2h 5h 9h Kh",                 {F, F, F, F, F, F, 0, 10}},
    HandCase{"Wheel",                 "As 2h 3c 4d 5s",              {F, F, F, F, T, F, 0, 6}},
    HandCase{"WheelInSevenShuffled",  "5d Kc 3s Ah 9c 2d 4h",        {F, F, F, F, T, F, 0, 6}},
    HandCase{"AceHighStraight",       "Th Jc Qs Kd As",              {F, F, F, F, T, F, 0, 6}},
    HandCase{"NoWrapRoundTheAce",     "Qs Kh Ac 2d 3s",              {F, F, F, F, F, F, 0, 10}},
    HandCase{"StraightWithPair",      "9h 5s 6h 7c 8d 9s 2c",        {F, F, F, F, T, F, 1, 6}},
    HandCase{"RoyalFlush",            "2c Th 9d Ah Qh Kh Jh",        {T, F, F, T, T, F, 0, 2}},
    HandCase{"SteelWheel",            "5c Kd 4c 3c Kh 2c Ac",        {T, F, F, T, T, F, 1, 2}},
    HandCase{"StraightFlushOverFlush","9h 5h Kc 6h 2h 7h 8h",        {T, F, F, T, T, F, 0, 2}},
    HandCase{"FlushAndStraightApart", "4h 5c 6h 7h 8d Kh 2h",        {F, F, F, T, T, F, 0, 5}},
    HandCase{"FourSuitedInARowOnly",  "3h 4h 5h 6h 7d 8h",           {F, F, F, T, T, F, 0, 5}},
    HandCase{"FlushOfSixSuited",      "2d 5d As 9d Jd Kd 7d",        {F, F, F, T, F, F, 0, 5}},
    HandCase{"FlushBeatsTrips",       "Qs Qh Qc 4c 7c 9c Kc",        {F, F, F, T, F, T, 0, 5}},
    HandCase{"TwoTrips",              "9s 4d 9h 4s 9c 4h Ac",        {F, F, T, F, F, T, 0, 4}},
    HandCase{"TripsAndTwoPairs",      "Qs 3c Qh 7s Qd 3d 7h",        {F, F, T, F, F, T, 2, 4}},
    HandCase{"FullHouseInFive",       "Jc 2s Jd 2h Js",              {F, F, T, F, F, T, 1, 4}},
    HandCase{"QuadsOverFullHouse",    "8s 5s 8h 5h 8c 5c 8d",        {F, T, T, F, F, T, 0, 3}},
    HandCase{"QuadsWithStraightDraw", "6s 6h 6c 6d 7s 8h 9c",        {F, T, F, F, F, T, 0, 3}},
    HandCase{"Trips",                 "6s Kc 6h 2h 6d",              {F, F, F, F, F, T, 0, 7}},
    HandCase{"ThreePairsInSeven",     "Js 2d Jd 6h Ah 6c 2s",        {F, F, F, F, F, F, 3, 8}},
    HandCase{"TwoPairs",              "Ts 4h Td 4c 9s",              {F, F, F, F, F, F, 2, 8}},
    HandCase{"HighCardSeven",         "2s 4h 7c 9d Js Kh 3c",        {F, F, F, F, F, F, 0, 10}},
    HandCase{"JokersAndFaceDownIgnored", "52 As 53 54 Ah",           {F, F, F, F, F, F, 1, 9}},
    HandCase{"OutOfRangeIgnored",     "-1 Ks 55 1000 Kh -52 2147483647", {F, F, F, F, F, F, 1, 9}},
    HandCase{"RepeatedCardCountsOnce","As As As Ah",                 {F, F, F, F, F, F, 1, 9}},
    HandCase{"EighthCardIgnored",     "2s 3h 4c 5d 9s Jh Kc 6d",     {F, F, F, F, F, F, 0, 10}},
    // Seven codes with a repeat leave one slot: the king takes it, the six that would make a straight does not.
    HandCase{"RepeatLeavesOneSlot",   "2s 2s 3h 4c 5d 9s Jh Kc 6d",  {F, F, F, F, F, F, 0, 10}},
    HandCase{"AceLowAndHighInOneSuit","Ad 2d 3d 4d Kd Qd Jd",        {F, F, F, T, F, F, 0, 5}}
), [](const ::testing::TestParamInfo<HandCase>& p) { return std::string(p.param.name); });
// clang-format on

// Slow reference, written from the definitions: a hand of (rank, suit) cards.
struct Card {
    int rank, suit;
};

int rankCount(const std::vector<Card>& hand, int rank) {
    return static_cast<int>(std::count_if(hand.begin(), hand.end(), [&](Card c) { return c.rank == rank; }));
}

bool holds(const std::vector<Card>& hand, int rank, int suit) {
    return std::any_of(hand.begin(), hand.end(), [&](Card c) { return c.rank == rank && c.suit == suit; });
}

// The ten straights, A-2-3-4-5 first, 10-J-Q-K-A last; suit -1 takes any suit.
bool anyStraight(const std::vector<Card>& hand, int suit) {
    for (int low = -1; low <= 8; ++low) {
        bool all = true;
        for (int r = low; r < low + 5; ++r) {
            // A low of -1 stands for the wheel: r runs from -1 to 3 and its first step is mapped
            // to the ace, giving ranks 12, 0, 1, 2, 3. No other low wraps, so Q-K-A-2-3 is not
            // found.
            const int rank = r < 0 ? 12 : r;
            bool found = false;
            for (int s = 0; s < 4; ++s) found = found || ((suit < 0 || s == suit) && holds(hand, rank, s));
            all = all && found;
        }
        if (all) return true;
    }
    return false;
}

Answers referenceAnswers(const std::vector<Card>& hand) {
    Answers x{};
    for (int s = 0; s < 4; ++s) {
        // Straights are searched inside one suit at a time, because a flush and a straight in the
        // same hand may use different cards.
        x.straightFlush = x.straightFlush || anyStraight(hand, s);
        const auto suited = std::count_if(hand.begin(), hand.end(), [&](Card c) { return c.suit == s; });
        x.flush = x.flush || suited >= 5;
    }
    x.straight = anyStraight(hand, -1);
    for (int r = 0; r < 13; ++r) {
        x.four = x.four || rankCount(hand, r) == 4;
        x.trips = x.trips || rankCount(hand, r) >= 3;
        x.pairs += rankCount(hand, r) == 2 ? 1 : 0;
        // The second rank needs two or more cards, not exactly two, so two triples such as 999444A
        // also count as a full house.
        for (int r2 = 0; r2 < 13; ++r2)
            x.fullHouse = x.fullHouse || (r != r2 && rankCount(hand, r) >= 3 && rankCount(hand, r2) >= 2);
    }
    return x;
}

// Textbook category of at most five cards, as a label index (smaller is better).
int categoryOfFive(const std::vector<Card>& five) {
    std::vector<int> groups;
    for (int r = 0; r < 13; ++r)
        if (rankCount(five, r) > 0) groups.push_back(rankCount(five, r));
    std::sort(groups.rbegin(), groups.rend());
    if (groups[0] == 4) return 3;
    if (groups[0] == 3) return groups.size() > 1 && groups[1] == 2 ? 4 : 7;
    if (groups[0] == 2) return groups.size() > 1 && groups[1] == 2 ? 8 : 9;
    // Straights and flushes need five cards. Past this point the five ranks are also distinct,
    // which is what lets a span of 4 between lowest and highest prove a straight.
    if (five.size() < 5) return 10;
    std::vector<int> ranks;
    for (Card c : five) ranks.push_back(c.rank);
    std::sort(ranks.begin(), ranks.end());
    const bool straight = ranks[4] - ranks[0] == 4 || ranks == std::vector<int>{0, 1, 2, 3, 12};
    const bool flush = std::all_of(five.begin(), five.end(), [&](Card c) { return c.suit == five[0].suit; });
    return straight && flush ? 2 : flush ? 5 : straight ? 6 : 10;
}

// The best category over every choice of five cards (all cards when fewer).
int bestCategory(const std::vector<Card>& hand) {
    const std::size_t k = std::min<std::size_t>(5, hand.size());
    std::vector<bool> pick(hand.size(), false);
    // With the chosen flags at the front, pick starts as its largest arrangement, so
    // prev_permutation visits each choice once before it returns false: 21 choices for seven
    // cards.
    std::fill(pick.begin(), pick.begin() + static_cast<std::ptrdiff_t>(k), true);
    int best = 10;
    do {
        std::vector<Card> chosen;
        for (std::size_t i = 0; i < hand.size(); ++i)
            if (pick[i]) chosen.push_back(hand[i]);
        best = std::min(best, categoryOfFive(chosen));
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return best;
}

// Random hands from decks that make rare hands common: the full deck, seven ranks in a row (wrapping
// past the ace) of two suits, and three ranks of all suits. Junk codes and repeats are mixed in.
TEST(CTexasPokerAnalyse, AgreesWithSlowReferenceOnRandomHands) {
    std::mt19937 rng(20240917);
    std::array<int, 11> seen{};
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> deck;
        const int kind = i % 3;
        const int start = static_cast<int>(rng() % 13);
        for (int code = 0; code < 52; ++code) {
            const int rank = code / 4, suit = code % 4;
            // Distance above start, wrapping past the ace: with start 10, rank 1 lies at (1 - 10 +
            // 13) % 13 = 4.
            const int offset = (rank - start + 13) % 13;
            if (kind == 0 || (kind == 1 && offset < 7 && suit < 2) || (kind == 2 && offset < 3))
                deck.push_back(code);
        }
        std::shuffle(deck.begin(), deck.end(), rng);
        // The first 4000 hands have seven cards, the others two to six. The smallest deck holds 12
        // cards, so the resize below just cuts.
        const int size = i < 4000 ? 7 : 2 + i % 5;
        deck.resize(static_cast<std::size_t>(size));

        std::vector<Card> hand;
        std::vector<int> fed;
        for (int code : deck) {
            hand.push_back({code / 4, code % 4});
            fed.push_back(code);
            // About one card in four is followed by a code that must be ignored; the last entry
            // repeats the card just fed. These go into fed but not into hand, so the reference
            // sees the real cards alone.
            if (rng() % 4 == 0) fed.push_back(std::array{52, 53, 54, -1, 60, code}[rng() % 6]);
        }

        const auto got = answersOf(classify(fed));
        auto want = referenceAnswers(hand);
        want.label = bestCategory(hand);
        ASSERT_EQ(got, want) << "hand " << ::testing::PrintToString(fed);
        ++seen[static_cast<std::size_t>(want.label)];
    }
    // Each category has to turn up at least once, or the agreement above would say nothing about
    // it.
    for (int label = 2; label <= 10; ++label) EXPECT_GT(seen[static_cast<std::size_t>(label)], 0) << label;
}

TEST(CTexasPokerAnalyse, IgnoredCodesTakeNoSlot) {
    // Jokers, face-down cards and repeats before the seventh card leave room for the real seventh.
    auto a = classify(cards("52 53 54 As As 2h 3c 4d -1 9s Jh 5c"));
    // The five comes last and completes A-2-3-4-5, so both checks fail if an ignored code used up
    // a slot.
    EXPECT_EQ(a.cardCount(), 7);
    EXPECT_TRUE(a.IsStraight());
}

TEST(CTexasPokerAnalyse, NothingAddedAnswersNo) {
    EXPECT_EQ(answersOf(CTexasPokerAnalyse{}), (Answers{F, F, F, F, F, F, 0, 10}));
}

}  // namespace
}  // namespace felt::platform
