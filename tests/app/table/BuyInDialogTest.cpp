/*
 * Opens the buy-in dialog with chosen limits, chips and seats, and checks what it shows, when it
 * lets the player confirm and what it then sends. The chips are set before the dialog is created,
 * because its range depends on them. From there an amount passes from the limits, lowered to the
 * chips, through the slider's percent to the shown text and into message 234. One base class holds
 * the helpers, and the classes derived from it run a single test body over a table of cases.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ShotPath.h"
#include "TableWidgetFixture.h"
#include "app/games/dz/table/DZAddTakenChip.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/Slider.h"
#include "packages/mvc/ViewBase.h"

namespace felt {
namespace {

// The largest 64-bit amount, used to show that the take-in sum does not overflow.
constexpr int64_t BIG = std::numeric_limits<int64_t>::max();

class BuyInDialogTest : public test::TableWidgetTest {
protected:
    // Opens the dialog on the running scene and lets its opening finish.
    std::shared_ptr<DZAddTakenChip> open(DZAddTakenChipData data) {
        auto dialog = DZAddTakenChip::create(data);
        running()->addChild(dialog);
        advance(0.3);
        return dialog;
    }
    // With 3000 chips the range becomes 1000 to 3000 and the default of 2000 sits at 50 percent;
    // many tests below start from that state.
    std::shared_ptr<DZAddTakenChip> openTable(int64_t chips, int64_t seat = 4) {
        setChips(chips);
        return open({seat, 1000, 5000, 2000});
    }

    static std::string text(DZAddTakenChip& d, const char* name) {
        return dynamic_cast<eng::Label*>(getNode(&d, name))->getString();
    }
    // The take-in is drawn by a GlyphLabel, which text() does not cast to, so it needs a reader of
    // its own.
    static std::string takeIn(DZAddTakenChip& d) {
        return dynamic_cast<eng::ui::GlyphLabel*>(getNode(&d, "BitmapFontLabel_1"))->getString();
    }
    static eng::ui::Slider* slider(DZAddTakenChip& d) { return dynamic_cast<eng::ui::Slider*>(getNode(&d, "Slider_4")); }
    static eng::ui::Widget* widget(DZAddTakenChip& d, const char* name) {
        return dynamic_cast<eng::ui::Widget*>(getNode(&d, name));
    }
    // The player drags the thumb to a percent (the slider tells the dialog as a touch would).
    void slideTo(DZAddTakenChip& d, int percent) {
        eng::ui::Slider* s = slider(d);
        eng::Size size = s->getContentSize();
        // The tap lands at that share of the slider's width, so 25 percent of a 400 wide slider is
        // x = 100.
        eng::Vec2 at = s->convertToWorldSpace({size.width * static_cast<float>(percent) / 100.0f, size.height / 2});
        tapAt(at);
        // Confirms that the position came back as the same percent; otherwise the amounts expected
        // later would be compared against another slider position.
        ASSERT_EQ(s->getPercent(), percent);
    }
    // The test's own shared pointer keeps the dialog alive after it leaves the scene, so its
    // parent can still be asked for.
    bool attached(const std::shared_ptr<DZAddTakenChip>& d) const { return d->getParent() != nullptr; }
};

// --- the take-in rules

struct RangeCase {
    const char* name;
    int64_t minTake, maxTake, defTake, chips;
    // The smaller of the table's maximum and the player's chips.
    int64_t shownMax;
    // The default's place in the lowered range: 2000 between 1000 and 5000 is 1000 of 4000, or 25
    // percent. When minimum and maximum are equal there is nothing to divide by, and 100 is
    // expected.
    int startPercent;
    // The default held between the minimum and the lowered maximum: 200 rises to 1000, and 8000
    // drops to 5000.
    int64_t shownDefault;
    std::vector<std::pair<int, int64_t>> slides;  // slider percent -> take-in
};

class BuyInRangeTest : public BuyInDialogTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(BuyInRangeTest, TextsSliderAndTakeInFollowTheTableAndTheChips) {
    const RangeCase& c = GetParam();
    setChips(c.chips);
    auto dialog = open({2, c.minTake, c.maxTake, c.defTake});

    EXPECT_EQ(text(*dialog, "Text_money"), std::to_string(c.chips));
    EXPECT_EQ(text(*dialog, "Text_zxmr_sz"), std::to_string(c.minTake));
    EXPECT_EQ(text(*dialog, "Text_zdmr_sz"), std::to_string(c.shownMax));
    EXPECT_EQ(slider(*dialog)->getPercent(), c.startPercent);
    EXPECT_EQ(takeIn(*dialog), std::to_string(c.shownDefault));
    EXPECT_EQ(dialog->getData().maxTakeMoney, c.shownMax) << "the record is lowered to the chips";
    EXPECT_EQ(dialog->getData().defTakeMoney, c.shownDefault);
    EXPECT_TRUE(widget(*dialog, "Button_qd")->isEnabled());

    for (auto [percent, amount] : c.slides) {
        // The percent is set directly here, so the test itself asks for the refresh that a drag
        // would bring.
        slider(*dialog)->setPercent(percent);
        dialog->showTakeMoney();
        EXPECT_EQ(takeIn(*dialog), std::to_string(amount)) << percent << " %";
    }
}

// The take-in is the minimum plus the percent of the range, with fractions cut: in 1000 to 1099, 2
// percent of 99 is 1.98 and gives 1001. In the last case the range times the percent exceeds 64
// bits from 2 percent on, so multiplying first in int64_t would overflow; the 99 percent slide
// would expose that.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuyInRangeTest,
    ::testing::Values(
        RangeCase{"ChipsBetweenDefaultAndMaximum", 1000, 5000, 2000, 3000, 3000, 50, 2000,
                  {{100, 3000}, {1, 1020}, {0, 1000}, {50, 2000}, {33, 1660}}},
        RangeCase{"ChipsBelowTheDefault", 1000, 5000, 2000, 1500, 1500, 100, 1500, {{0, 1000}, {50, 1250}, {99, 1495}}},
        RangeCase{"ChipsAboveTheMaximum", 1000, 5000, 2000, 100000, 5000, 25, 2000, {{100, 5000}, {33, 2320}, {7, 1280}}},
        RangeCase{"ChipsExactlyTheMinimum", 1000, 5000, 2000, 1000, 1000, 100, 1000, {{0, 1000}, {50, 1000}, {100, 1000}}},
        RangeCase{"StepsCutNotRounded", 1000, 1099, 1000, 5000, 1099, 0, 1000, {{1, 1000}, {2, 1001}, {99, 1098}}},
        RangeCase{"DefaultBelowTheMinimumStartsAtTheMinimum", 1000, 5000, 200, 9000, 5000, 0, 1000, {{100, 5000}}},
        RangeCase{"DefaultAboveTheMaximumStartsAtTheMaximum", 1000, 5000, 8000, 9000, 5000, 100, 5000, {{0, 1000}}},
        RangeCase{"NegativeDefaultStartsAtTheMinimum", 1000, 5000, -2000, 9000, 5000, 0, 1000, {{50, 3000}}},
        RangeCase{"AmountsNearTheTopOfTheRange", 1000000000000, BIG, BIG, BIG, BIG, 100, BIG,
                  {{1, 92234710368547758}, {99, 9131138326486228048}, {100, BIG}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Server amounts that give no sound seat request: the dialog opens, shows what it has, and asks
// for nothing.
struct UnusableCase {
    const char* name;
    int64_t seat, minTake, maxTake, defTake, chips;
    // When false, setChips is not called and the dialog opens without a game record; the chips
    // value is then ignored.
    bool ownRecord;
};

class BuyInUnusableTest : public BuyInDialogTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(BuyInUnusableTest, ConfirmIsOffAndSendsNothingWhileCloseStillWorks) {
    const UnusableCase& c = GetParam();
    if (c.ownRecord) setChips(c.chips);
    auto dialog = open({c.seat, c.minTake, c.maxTake, c.defTake});

    EXPECT_FALSE(dialog->getRange().usable);
    EXPECT_FALSE(widget(*dialog, "Button_qd")->isEnabled());
    EXPECT_FALSE(slider(*dialog)->isEnabled());
    EXPECT_EQ(takeIn(*dialog), "0");
    // onOK is called directly because the disabled button would stop a tap, so this tests the
    // method's own refusal.
    dialog->onOK();
    dialog->showTakeMoney();
    frame(0);
    EXPECT_TRUE(sentIds().empty());
    EXPECT_TRUE(attached(dialog)) << "a refused confirm leaves the dialog open";

    tap(dialog.get(), "Button_close");
    advance(0.5);
    EXPECT_FALSE(attached(dialog));
    EXPECT_TRUE(sentIds().empty());
}

// The first case has 999 chips, one below the minimum; exactly 1000 is accepted in the range cases
// above. Seats -1 and 9 are refused with amounts that would otherwise do, so the seat alone
// switches the confirm button off.
INSTANTIATE_TEST_SUITE_P(Cases, BuyInUnusableTest,
                         ::testing::Values(UnusableCase{"ChipsBelowTheMinimum", 4, 1000, 5000, 2000, 999, true},
                                           UnusableCase{"MinimumAboveMaximum", 4, 5000, 1000, 2000, 90000, true},
                                           UnusableCase{"NegativeMinimum", 4, -100, 5000, 2000, 90000, true},
                                           UnusableCase{"NegativeMaximum", 4, 0, -5000, 2000, 90000, true},
                                           UnusableCase{"NothingToTake", 4, 0, 0, 0, 90000, true},
                                           UnusableCase{"NegativeChips", 4, 1000, 5000, 2000, -3000, true},
                                           UnusableCase{"NoGameRecordYet", 4, 1000, 5000, 2000, 0, false},
                                           UnusableCase{"SeatBelowTheTable", -1, 1000, 5000, 2000, 3000, true},
                                           UnusableCase{"SeatBeyondTheTable", 9, 1000, 5000, 2000, 3000, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- confirm

struct ConfirmCase {
    const char* name;
    int slideTo;  // -1: the slider is not touched
    bool tick;
    // The replenish value expected in the message is 1 with the box ticked and 0 without.
    int64_t money, replenish;
};

class BuyInConfirmTest : public BuyInDialogTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(BuyInConfirmTest, SendsTheSeatTheShownAmountAndTheTopUpThenGoesAtOnce) {
    const ConfirmCase& c = GetParam();
    auto dialog = openTable(3000, 6);
    if (c.slideTo >= 0) slideTo(*dialog, c.slideTo);
    if (c.tick) tap(dialog.get(), "CheckBox_zd");
    // Read before the confirm, so the sent amount is compared with what the player saw at that
    // moment.
    const std::string shown = takeIn(*dialog);

    tap(dialog.get(), "Button_qd");
    frame(0);
    auto sent = sentOf<BecomePlayerClientMsg>(234);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].seats(), 6);
    EXPECT_EQ(sent[0].money(), c.money);
    EXPECT_EQ(std::to_string(sent[0].money()), shown) << "the amount sent is the one shown";
    EXPECT_EQ(sent[0].replenish(), c.replenish);
    EXPECT_FALSE(attached(dialog)) << "no closing animation after confirm";

    // The dialog is off the scene but still held by the test; a second message here would mean a
    // second seat request.
    tap(dialog.get(), "Button_qd");
    EXPECT_EQ(sentOf<BecomePlayerClientMsg>(234).size(), 1u) << "a gone dialog asks once";
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyInConfirmTest,
                         ::testing::Values(ConfirmCase{"UntouchedSendsTheDefault", -1, false, 2000, 0},
                                           ConfirmCase{"TickedAsksForTopUp", -1, true, 2000, 1},
                                           ConfirmCase{"DraggedToTheEnd", 100, false, 3000, 0},
                                           ConfirmCase{"DraggedToTheStartAndTicked", 0, true, 1000, 1},
                                           ConfirmCase{"DraggedToAQuarter", 25, false, 1500, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- closing

struct CloseCase {
    const char* name;
    int how;  // 0 close button, 1 backdrop, 2 back key
};

class BuyInCloseTest : public BuyInDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(BuyInCloseTest, ClosesWithItsAnimationSendsNothingAndHandsTheBackKeyOn) {
    std::vector<std::string> backs;
    // The table's entry is added before the dialog opens, so the dialog has to take the back key
    // ahead of it and give it up once closed.
    addBackKeyEntry({"TableView", nullptr, [&] { backs.push_back("table"); }});
    auto dialog = openTable(3000);
    switch (GetParam().how) {
        case 0: tap(dialog.get(), "Button_close"); break;
        // This point near the window's corner lies on the backdrop, outside the panel.
        case 1: tapAt({20, 20}); break;
        default: pressBack(); break;
    }
    EXPECT_TRUE(dialog->isClosing());
    // After 0.2 seconds the dialog is closing but still attached, and after 0.5 in total it is
    // gone, so the two checks enclose the end of the animation.
    advance(0.2);
    EXPECT_TRUE(attached(dialog)) << "still shrinking";
    advance(0.3);
    EXPECT_FALSE(attached(dialog));
    EXPECT_TRUE(sentIds().empty());
    EXPECT_TRUE(backs.empty()) << "the dialog took the back key, not the table";

    pressBack();
    EXPECT_EQ(backs, std::vector<std::string>{"table"}) << "the next back key is the table's again";
}

INSTANTIATE_TEST_SUITE_P(Ways, BuyInCloseTest,
                         ::testing::Values(CloseCase{"CloseButton", 0}, CloseCase{"Backdrop", 1},
                                           CloseCase{"BackKey", 2}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BuyInDialogTest, TapsOnThePanelDoNotClose) {
    auto dialog = openTable(3000);
    tap(dialog.get(), "Image_bg2");
    tap(dialog.get(), "Text_money");
    // Half a second is enough for a close to finish, so a dialog wrongly closed by these taps
    // would be gone by the check.
    advance(0.5);
    EXPECT_TRUE(attached(dialog));
    EXPECT_FALSE(dialog->isClosing());
}

TEST_F(BuyInDialogTest, Screenshots) {
    dressScene();
    auto dialog = openTable(3000);
    // 75 percent of the range from 1000 to 3000 shows 2500.
    slideTo(*dialog, 75);
    tap(dialog.get(), "CheckBox_zd");
    if (auto path = test::shotPath("buyin_dialog.png"); !path.empty()) saveShot(path);
    // The first dialog is removed so that it does not appear behind the second in the next
    // picture.
    dialog->removeFromParent();
    frame(0);

    // 500 chips are below the minimum of 1000, so this picture shows the dialog with its confirm
    // button off.
    auto poor = openTable(500);
    if (auto path = test::shotPath("buyin_dialog_short.png"); !path.empty()) saveShot(path);
}

}  // namespace
}  // namespace felt
