// Chip piles and pots: amounts to chips, the settlement's chips, the amount's text, and the widget
// drawn from its own layouts as pots (a pile) and bets (one chip).
#include "app/games/dz/table/DZPond.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/PopupFixture.h"
#include "app/ShotPath.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/LogCapture.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"

namespace felt::test {
namespace {

// Checks DZPond first through its static arithmetic and then as a widget on a scene. The
// arithmetic turns an amount into a list of chip pictures, largest first, and into a short text;
// the widget tests set amounts one after another and compare the visible sprites, the text and the
// root's visibility with the same kind of expectation. The helpers translate picture names into
// counts per denomination, so a case reads as six numbers. Because a widget keeps state between
// amounts, the order of the steps in those tests is part of what they check.
constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
// This value has no positive counterpart in 64 bits, so code that merely negated a bad amount
// would overflow on it.
constexpr int64_t MIN64 = std::numeric_limits<int64_t>::min();

// Chips per denomination from 100000 down to 1, as "1 2 3 4 0 0"; a picture that is no chip shows
// as "?".
std::string perDenomination(const std::vector<std::string>& chips) {
    // One slot per denomination, indexed like DZPond::DENOMINATIONS; a seventh entry there would
    // write past the end unless this grows too.
    int counts[6] = {};
    std::string unknown;
    for (const auto& c : chips) {
        bool found = false;
        for (size_t i = 0; i < DZPond::DENOMINATIONS.size(); ++i)
            if (c == DZPond::DENOMINATIONS[i].picture) ++counts[i], found = true;
        if (!found) unknown += "?";
    }
    std::string out;
    for (int n : counts) out += (out.empty() ? "" : " ") + std::to_string(n);
    // Question marks follow the last number without a space, so one unknown picture is enough to
    // make the comparison with an expected string fail.
    return out + unknown;
}

// Whether a pile reads largest first.
bool largestFirst(const std::vector<std::string>& chips) {
    // The rank is the index in DENOMINATIONS, where a smaller index means a larger chip. An
    // unknown picture ranks behind them all.
    auto rank = [](const std::string& c) {
        for (size_t i = 0; i < DZPond::DENOMINATIONS.size(); ++i)
            if (c == DZPond::DENOMINATIONS[i].picture) return i;
        return DZPond::DENOMINATIONS.size();
    };
    // Compares neighbours and lets equal ones pass; starting at 1 makes an empty pile or a single
    // chip count as ordered.
    for (size_t i = 1; i < chips.size(); ++i)
        if (rank(chips[i - 1]) > rank(chips[i])) return false;
    return true;
}

// The count can be higher than the number of chips in the list: for 99 the walk counts 9 tens and
// 9 ones, 18 in all, while the pile keeps 9 tens and a single one.
struct PileCase {
    int64_t amount;
    std::string chips;  // per denomination, 100000 first
    int count;          // chips the walk counted
};

class PileTest : public ::testing::TestWithParam<PileCase> {};

TEST_P(PileTest, OneChipPerUnitOfEachDigitCutAtTen) {
    const PileCase& c = GetParam();
    // Starts at the first denomination with the smallest limit used in these tests; the pile must
    // still be able to hold ten chips.
    DZPond::PileUp pile = DZPond::pileUp(c.amount, 1, 1);
    EXPECT_EQ(perDenomination(pile.solution), c.chips) << c.amount;
    EXPECT_EQ(pile.count, c.count) << c.amount;
    EXPECT_LE(pile.solution.size(), 10u);
    EXPECT_TRUE(largestFirst(pile.solution)) << c.amount;
}

// 123456 gives 1, 2, 3 and 4 chips, which makes ten, so the 5 tens and 6 ones are dropped. 999999
// takes 9 of the largest and one of the next, and its count stops at 9 + 9 = 18 without going on
// to the lower digits. Only the top denomination can ask for more than nine chips: 2500000 would
// need 25 and is cut to 10, in the count as well.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PileTest,
    ::testing::Values(PileCase{0, "0 0 0 0 0 0", 0}, PileCase{1, "0 0 0 0 0 1", 1}, PileCase{5, "0 0 0 0 0 5", 5},
                      PileCase{9, "0 0 0 0 0 9", 9}, PileCase{10, "0 0 0 0 1 0", 1}, PileCase{19, "0 0 0 0 1 9", 10},
                      PileCase{99, "0 0 0 0 9 1", 18}, PileCase{100, "0 0 0 1 0 0", 1},
                      PileCase{350, "0 0 0 3 5 0", 8}, PileCase{999, "0 0 0 9 1 0", 18},
                      PileCase{1000, "0 0 1 0 0 0", 1}, PileCase{9999, "0 0 9 1 0 0", 18},
                      PileCase{10000, "0 1 0 0 0 0", 1}, PileCase{99999, "0 9 1 0 0 0", 18},
                      PileCase{100000, "1 0 0 0 0 0", 1}, PileCase{111111, "1 1 1 1 1 1", 6},
                      PileCase{123456, "1 2 3 4 0 0", 10}, PileCase{999999, "9 1 0 0 0 0", 18},
                      PileCase{1000000, "10 0 0 0 0 0", 10}, PileCase{2500000, "10 0 0 0 0 0", 10},
                      PileCase{MAX64, "10 0 0 0 0 0", 10},
                      // Bad server values: no chips, never a negative count.
                      PileCase{-5, "0 0 0 0 0 0", 0}, PileCase{-123456, "0 0 0 0 0 0", 0},
                      PileCase{MIN64, "0 0 0 0 0 0", 0}));

TEST(PileWalkTest, TheLevelNamesTheFirstDenominationAndTheLimitNeverLengthensThePile) {
    eng::test::LogCapture logs;
    const std::string full = perDenomination(DZPond::pileUp(123456).solution);
    // Every limit must give the pile of the default call, so the argument can neither shorten it
    // nor let it grow past ten.
    for (int limit : {1, 10, 20, 1000}) EXPECT_EQ(perDenomination(DZPond::pileUp(123456, 1, limit).solution), full) << limit;
    EXPECT_EQ(logs.problems("DZPond"), 0);

    // From the 10000s on, twelve of them do not fit: ten fill the pile; the same from the 100s.
    EXPECT_EQ(perDenomination(DZPond::pileUp(123456, 2, 1).solution), "0 10 0 0 0 0");
    EXPECT_EQ(perDenomination(DZPond::pileUp(3456, 4, 1).solution), "0 0 0 10 0 0");

    // A level outside the denominations walks from the top and says so.
    for (int level : {0, -3, 7})
        EXPECT_EQ(perDenomination(DZPond::pileUp(123456, level, 1).solution), full) << level;
    // One problem for each of the three bad levels; the walk still returns a usable pile.
    EXPECT_EQ(logs.problems("level"), 3);
}

struct SettleCase {
    int64_t amount;
    int leastCount;
    std::string chips;
    std::string last;  // picture of the last chip, empty for none
};

class SettleTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleTest, ThePileWithItsLastChipRepeatedUpToTheLeastCount) {
    const SettleCase& c = GetParam();
    std::vector<std::string> chips = DZPond::pileUpChipsWhenSettle(c.amount, c.leastCount);
    EXPECT_EQ(perDenomination(chips), c.chips) << c.amount;
    // Calling back() on an empty vector is undefined, so an amount without chips is compared as an
    // empty string.
    EXPECT_EQ(chips.empty() ? std::string() : chips.back(), c.last) << c.amount;
    EXPECT_TRUE(largestFirst(chips));
}

// 300 is three chips of 100 and its last one is repeated twice to reach five; 110 is one 100 and
// one 10, and three more 10s are added. A pile that already has enough stays as it is, as with 7.
// The filling may go past the usual ten, as in the case of one chip and a least count of 12.
// Amounts of zero or less have no last chip to repeat and stay empty, and a least count of zero or
// less adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Amounts, SettleTest,
    ::testing::Values(SettleCase{300, 5, "0 0 0 5 0 0", "dz/image/dz_desk/desk_cm3.png"},
                      SettleCase{110, 5, "0 0 0 1 4 0", "dz/image/dz_desk/desk_cm2.png"},
                      SettleCase{123456, 5, "1 2 3 4 0 0", "dz/image/dz_desk/desk_cm3.png"},
                      SettleCase{7, 5, "0 0 0 0 0 7", "dz/image/dz_desk/desk_cm1.png"},
                      SettleCase{1, 12, "0 0 0 0 0 12", "dz/image/dz_desk/desk_cm1.png"},
                      SettleCase{5000000, 5, "10 0 0 0 0 0", "dz/image/dz_desk/desk_cm6.png"},
                      SettleCase{0, 5, "0 0 0 0 0 0", ""}, SettleCase{-300, 5, "0 0 0 0 0 0", ""},
                      SettleCase{300, 0, "0 0 0 3 0 0", "dz/image/dz_desk/desk_cm3.png"},
                      SettleCase{300, -4, "0 0 0 3 0 0", "dz/image/dz_desk/desk_cm3.png"}));

struct TextCase {
    int64_t amount;
    std::string text;
};

class AmountTextTest : public ::testing::TestWithParam<TextCase> {};

// The digits are cut and not rounded: 123456 is 12.3456万 and shows as 12.34万.
TEST_P(AmountTextTest, TwoDecimalsCutWithTheLargestUnitNotAboveTheAmount) {
    EXPECT_EQ(DZPond::amountText(GetParam().amount), GetParam().text) << GetParam().amount;
}

// Plain digits up to 9999, then 万 for 10000 and 亿 for 100000000. 99999999 stays at 9999.99万, since
// rounding would carry it into the next unit. A last zero goes only when the decimal before it is
// not zero: 12000 is 1.2万 but 10000 is 1.00万. Zero and negative amounts give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountTextTest,
    ::testing::Values(TextCase{1, "1"}, TextCase{5, "5"}, TextCase{350, "350"}, TextCase{9999, "9999"},
                      TextCase{10000, "1.00万"}, TextCase{10001, "1.00万"}, TextCase{10100, "1.01万"},
                      TextCase{11500, "1.15万"},  // 1.15 in binary is below 1.15: integer arithmetic
                      TextCase{12000, "1.2万"}, TextCase{123456, "12.34万"}, TextCase{999999, "99.99万"},
                      TextCase{1000000, "100.00万"}, TextCase{2500000, "250.00万"},
                      TextCase{99999999, "9999.99万"}, TextCase{100000000, "1.00亿"},
                      TextCase{100000001, "1.00亿"}, TextCase{150000000, "1.5亿"},
                      TextCase{123456789, "1.23亿"}, TextCase{MAX64, "92233720368.54亿"}, TextCase{0, ""},
                      TextCase{-5, ""}, TextCase{MIN64, ""}));

// The widget on its own layouts, on a headless screen.
class DZPondTest : public PopupTest {
protected:
    // Reads the pictures from the sprites themselves in pile order, so the result can go straight
    // into perDenomination and largestFirst.
    static std::vector<std::string> shownChips(const DZPond& pond) {
        std::vector<std::string> chips;
        for (int i = 0; i < DZPond::MAX_CHIPS; ++i)
            if (pond.getChip(i)->isVisible()) chips.push_back(pond.getChip(i)->getTextureName());
        return chips;
    }
    // Whether the shown chips are the first n sprites, the bottom of the pile up.
    static bool shownFromTheBottom(const DZPond& pond) {
        // Once a hidden sprite has been seen, a visible one above it means a hole in the pile. A
        // pile with nothing shown passes.
        bool gap = false;
        for (int i = 0; i < DZPond::MAX_CHIPS; ++i) {
            if (!pond.getChip(i)->isVisible()) gap = true;
            else if (gap) return false;
        }
        return true;
    }
    // A null node makes the widget build its own layout. Its root is then shared with the scene,
    // which holds it as a child independently of the DZPond object returned here.
    DZPond placed(bool isPond, bool left, eng::Vec2 at) {
        DZPond pond(nullptr, isPond, left);
        pond.getRoot()->setPosition(at);
        under->addChild(pond.getRoot()->shared_from_this(), 5);
        return pond;
    }
};

TEST_F(DZPondTest, APotShowsItsWholePileAndLetsGoOfTheChipsOfTheAmountBefore) {
    struct Step {
        int64_t amount;
        std::string text;
        std::string chips;
        bool visible;
    };
    // The amounts go up and down on purpose: after 999999 has shown ten chips, 5 must hide five of
    // them again. The text expected for 0 is that of the step before it, so these rows cannot be
    // reordered freely.
    const Step steps[] = {
        {123456, "12.34万", "1 2 3 4 0 0", true}, {999999, "99.99万", "9 1 0 0 0 0", true},
        {5, "5", "0 0 0 0 0 5", true},            {1000000, "100.00万", "10 0 0 0 0 0", true},
        {2500000, "250.00万", "10 0 0 0 0 0", true}, {150000000, "1.5亿", "10 0 0 0 0 0", true},
        {350, "350", "0 0 0 3 5 0", true},
        {0, "350", "0 0 0 0 0 0", false},  // hidden; the text stays as it was
        {MAX64, "92233720368.54亿", "10 0 0 0 0 0", true},
    };
    DZPond pot = placed(true, true, {300, 300});
    EXPECT_FALSE(pot.getRoot()->isVisible()) << "nothing shows before an amount";
    EXPECT_EQ(shownChips(pot).size(), 0u);
    for (const Step& s : steps) {
        pot.setData(s.amount);
        EXPECT_EQ(pot.getData(), s.amount);
        EXPECT_EQ(pot.getNumber()->getString(), s.text) << s.amount;
        EXPECT_EQ(perDenomination(shownChips(pot)), s.chips) << s.amount;
        EXPECT_TRUE(shownFromTheBottom(pot)) << s.amount;
        EXPECT_TRUE(largestFirst(shownChips(pot))) << s.amount;
        EXPECT_EQ(pot.getRoot()->isVisible(), s.visible) << s.amount;
        // The solution the widget keeps must be the one the static walk gives with its default
        // level and limit.
        EXPECT_EQ(pot.getPileUpSolution(), DZPond::pileUp(s.amount).solution);
    }
}

TEST_F(DZPondTest, ABetShowsOnlyTheLargestChipOfItsAmount) {
    struct Step {
        int64_t amount;
        std::string chip;  // picture of the bottom sprite
        std::string text;
        bool visible;
    };
    // 350 starts with hundreds and so shows the picture of 100, and 20000 shows that of 10000. The
    // row for 0 repeats the chip and text of the 9 before it.
    const Step steps[] = {
        {350, "dz/image/dz_desk/desk_cm3.png", "350", true},
        {123456, "dz/image/dz_desk/desk_cm6.png", "12.34万", true},
        {9, "dz/image/dz_desk/desk_cm1.png", "9", true},
        {0, "dz/image/dz_desk/desk_cm1.png", "9", false},  // hidden, the chip as it was
        {20000, "dz/image/dz_desk/desk_cm5.png", "2.00万", true},
    };
    DZPond bet = placed(false, false, {600, 300});
    for (const Step& s : steps) {
        bet.setData(s.amount);
        EXPECT_EQ(bet.getNumber()->getString(), s.text) << s.amount;
        EXPECT_EQ(bet.getChip(0)->getTextureName(), s.chip) << s.amount;
        // This also holds for the amount 0: isVisible gives the sprite's own flag, and a bet is
        // hidden through its root alone. A pot at 0 hides its sprites as well.
        EXPECT_TRUE(bet.getChip(0)->isVisible()) << s.amount;
        for (int i = 1; i < DZPond::MAX_CHIPS; ++i) EXPECT_FALSE(bet.getChip(i)->isVisible()) << s.amount << " chip " << i;
        EXPECT_EQ(bet.getRoot()->isVisible(), s.visible) << s.amount;
    }
}

TEST_F(DZPondTest, ANegativeAmountFromTheServerIsLoggedAndShownAsNoChips) {
    for (bool isPond : {true, false}) {
        DZPond pond = placed(isPond, true, {300, 300});
        // Gives the widget a text and chips first, so the checks below can tell an untouched text
        // from an empty one.
        pond.setData(123456);
        // Created after the sound amount and inside the loop, so it counts only the bad amounts of
        // this one widget.
        eng::test::LogCapture logs;
        for (int64_t bad : {int64_t{-1}, int64_t{-123456}, MIN64}) {
            pond.setData(bad);
            // A bad amount is stored as 0, so later readers of getData do not meet a negative
            // number.
            EXPECT_EQ(pond.getData(), 0) << bad;
            EXPECT_FALSE(pond.getRoot()->isVisible()) << bad;
            EXPECT_EQ(pond.getNumber()->getString(), "12.34万") << "the text stays as it was";
        }
        EXPECT_EQ(logs.problems("DZPond:setData"), 3);
        // Shows that the bad amounts left nothing behind that would keep the widget hidden.
        pond.setData(5);
        EXPECT_TRUE(pond.getRoot()->isVisible()) << "and it shows the next sound amount";
        EXPECT_EQ(pond.getNumber()->getString(), "5");
    }
}

TEST_F(DZPondTest, TheAmountSitsBesideThePileOnTheSideItsLayoutNames) {
    for (bool left : {true, false}) {
        DZPond pond = placed(true, left, {400, 250});
        pond.setData(123456);
        const eng::Vec2 money = pond.getMoneyPos();
        // The point (15, 15) in the bottom chip's own space has to fall on the widget's x of 400;
        // it is the reference for the amount's side and height.
        const eng::Vec2 chip = pond.getChip(0)->convertToWorldSpace({15, 15});
        EXPECT_NEAR(chip.x, 400, 0.01);
        EXPECT_NEAR(money.y, chip.y, 0.5) << "level with the bottom chip";
        if (left) EXPECT_GT(money.x, chip.x + 15) << "the pile on the left";
        else EXPECT_LT(money.x, chip.x - 15) << "the pile on the right";

        // The backing under the text reaches past both ends of it.
        eng::Node* text = pond.getNumber();
        auto* bg = dynamic_cast<eng::ui::ImageView*>(getNode(pond.getRoot(), "Image_chipbg"));
        ASSERT_NE(bg, nullptr);
        // Converts the left and right ends of a node to world x, so that nodes with different
        // parents or scales can be compared.
        auto span = [](eng::Node* n) {
            eng::Size s = n->getContentSize();
            return std::pair{n->convertToWorldSpace({0, 0}).x, n->convertToWorldSpace({s.width, 0}).x};
        };
        auto [textFrom, textTo] = span(text);
        auto [bgFrom, bgTo] = span(bg);
        // A text of no width would make the two comparisons below nearly meaningless, so it must
        // first have a real extent.
        EXPECT_GT(textTo - textFrom, 40) << "a real text was measured";
        EXPECT_LT(bgFrom, textFrom);
        EXPECT_GT(bgTo, textTo);

        // Moving the widget moves the point the chips fly to.
        pond.getRoot()->setPosition({500, 350});
        // The root moved by 100 in both directions, from (400, 250) to (500, 350), and the money
        // position must follow by the same amount instead of keeping an old value.
        EXPECT_NEAR(pond.getMoneyPos().x - money.x, 100, 0.01);
        EXPECT_NEAR(pond.getMoneyPos().y - money.y, 100, 0.01);
        // The scene shares ownership of the root, so without this the first widget would still be
        // there while the second side is checked.
        pond.getRoot()->removeFromParent();
    }
}

TEST_F(DZPondTest, BindingToAGivenNodeHidesItsChipsAndANodeMissingOneIsAnError) {
    // Builds a bare node with just the named children the widget looks for: the amount's label and
    // as many chip sprites as asked.
    auto build = [](int chips) {
        auto root = eng::Node::create();
        root->addChild(eng::Label::create("7", 20));
        // The label was added just before, so it is the last child.
        root->getChildren().back()->setName("Text_chipnum");
        // The names count from 1 while getChip counts from 0, so Sprite_chouma_10 is the chip with
        // index 9.
        for (int i = 1; i <= chips; ++i) {
            auto s = eng::Sprite::create("dz/image/dz_desk/desk_cm4.png");
            s->setName("Sprite_chouma_" + std::to_string(i));
            root->addChild(s);
        }
        return root;
    };
    auto root = build(10);
    DZPond pond(root, true);
    EXPECT_EQ(pond.getRoot(), root.get());
    EXPECT_EQ(shownChips(pond).size(), 0u) << "all ten hidden at construction";
    pond.setData(30);
    // 30 is three chips of 10, shown on sprites that were created with another picture, so the
    // widget must also set the pictures.
    EXPECT_EQ(perDenomination(shownChips(pond)), "0 0 0 0 3 0");
    EXPECT_EQ(pond.getNumber()->getString(), "30");

    try {
        DZPond broken(build(9), true);
        // Reached only when the constructor did not throw, which fails the test explicitly.
        ADD_FAILURE() << "a layout without Sprite_chouma_10 was taken";
    } catch (const eng::Error& e) {
        // The message must name the absent sprite, so that a broken layout can be traced to its
        // node.
        EXPECT_NE(std::string(e.what()).find("Sprite_chouma_10"), std::string::npos) << e.what();
    }
}

TEST_F(DZPondTest, PotsAndBetsOnTheTable) {
    auto table = eng::Sprite::create("dz/image/dz_desk/desk_bg.png");
    table->setPosition({568, 320});
    under->addChild(table, 1);

    // Main pot and side pots across the middle, bets in front of the seats around them.
    const int64_t pots[] = {123456, 5, 999999, 2500000};
    std::vector<DZPond> shown;
    for (size_t i = 0; i < std::size(pots); ++i) {
        // The pots stand 150 apart, at x 330, 480, 630 and 780.
        shown.push_back(placed(true, true, {330 + 150 * static_cast<float>(i), 340}));
        shown.back().setData(pots[i]);
    }
    struct Bet {
        int64_t amount;
        eng::Vec2 at;
        bool left;
    };
    // Mixes both sides, plain amounts and both units, with the largest possible amount as the
    // longest text.
    const Bet bets[] = {{350, {300, 200}, true},       {20000, {568, 180}, true},  {150000000, {840, 200}, false},
                        {88, {240, 470}, true},        {1200, {880, 470}, false},  {MAX64, {420, 500}, true}};
    for (const Bet& b : bets) {
        shown.push_back(placed(false, b.left, b.at));
        shown.back().setData(b.amount);
    }
    for (const DZPond& p : shown) EXPECT_TRUE(p.getRoot()->isVisible());
    // The picture is for the eye and is written only when a path is given; the visibility check
    // above runs either way.
    if (auto path = shotPath("chips-table.png"); !path.empty()) saveShot(path);
}

}  // namespace
}  // namespace felt::test
