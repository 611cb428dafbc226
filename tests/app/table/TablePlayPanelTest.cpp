// The action panel on a plain scene over a table model: which buttons a turn shows, the quick
// raises and the slider's amounts, what each tap sends as 226, the pre-actions and how they fire
// on the turn, and which layer shows for the own seat. Bad model amounts never leave the client.
#include "app/games/dz/table/TablePlayPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ShotPath.h"
#include "app/table/TableWidgetFixture.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"

namespace felt::test {
namespace {

// Used for amounts at the upper edge of the range, where adding a big blind or multiplying by 3
// would wrap to a negative number.
constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
constexpr int SELF_SEAT = 5;  // the own drawn seat

// One turn as the model holds it.
struct Turn {
    // The short form {1, 0, 1000} means that a check is allowed, nothing is to be called and the
    // stack is 1000, with a big blind of 100, no pots and the own seat acting. Passing
    // std::nullopt for the big blind is not the same as leaving it out.
    Turn(int64_t canCheck_, int64_t follow_, int64_t stack_, std::optional<int64_t> bigBlind_ = 100,
         std::vector<int64_t> ponds_ = {}, int64_t state_ = PlayerState::acting)
        : canCheck(canCheck_), follow(follow_), stack(stack_), bigBlind(bigBlind_), ponds(std::move(ponds_)),
          state(state_) {}
    int64_t canCheck;
    int64_t follow;
    int64_t stack;
    std::optional<int64_t> bigBlind;  // none: the table has no table info
    std::vector<int64_t> ponds;
    int64_t state;
};

// One operation as it was sent. A bet of 0 is what a message without an amount reads as.
struct Sent {
    int64_t id;
    int64_t bet;
    bool operator==(const Sent&) const = default;
};

// Lets a failed comparison print the operations as numbers. It has to be in the namespace of Sent
// for the test library to find it.
std::ostream& operator<<(std::ostream& o, const Sent& s) { return o << "{" << s.id << ", " << s.bet << "}"; }

// Holds one panel over the fixture's model. A test writes a turn into the model, tells the panel
// which seat acts, and then reads the buttons as text or taps them. The text helpers turn a whole
// row of widgets into one string, so a case can state what the player sees in a single line.
class PlayPanelTest : public TableWidgetTest {
protected:
    void SetUp() override {
        TableWidgetTest::SetUp();
        panel = std::make_unique<TablePlayPanel>();
        // The panel is not a node itself. Its root is handed to the scene as a shared pointer, so
        // the scene owns it together with the panel.
        under->addChild(panel->getRoot()->shared_from_this(), 5);
        frame(0);
        auto& events = eng::Director::getInstance().getEventDispatcher();
        chatListener = events.addCustomListenerFixed(
            TABLE_HIDE_OR_SHOW_CHAT_BTN, [this](eng::EventCustom& e) { chat.push_back(std::any_cast<bool>(e.data)); }, 1);
        guideListener = events.addCustomListenerFixed(
            DZGUIDE_SLIDE_GET_GUIDE_VALUE, [this](eng::EventCustom&) { ++guideEvents; }, 1);
    }
    void TearDown() override {
        auto& events = eng::Director::getInstance().getEventDispatcher();
        // Both listeners capture this fixture, so they go before anything is torn down. The panel
        // follows while the base fixture's scene and model still stand, which is the reverse of
        // the order in SetUp.
        events.removeListener(chatListener);
        events.removeListener(guideListener);
        panel.reset();
        TableWidgetTest::TearDown();
    }

    TableModel& model() { return *logic->getTableModel(); }
    TablePlayLayer& play() { return panel->getPlayLayer(); }
    TablePrePlayLayer& pre() { return panel->getPrePlayLayer(); }

    // The own seat (server seat 3, drawn at 5) in that turn; the pre-action choice is kept.
    void setTurn(const Turn& t) {
        // The choice is saved before the table update and written back after it, so a pre-action
        // picked on someone else's turn is still there when the own turn is set.
        const PreSelectData choice = model().getPreSelectData();
        EnterTableData d;
        SeatRecord me;
        me.seat = 3;
        me.uid = SELF_UID;
        me.money = t.stack;
        me.state = t.state;
        me.isEmpty = false;
        d.players.push_back(me);
        // The second player is a copy of the first, so it has the same stack and is not empty. At
        // server seat 6 it is drawn at 8, and it never acts in these tests.
        SeatRecord other = me;
        other.seat = 6;
        other.uid = SELF_UID + 1;
        other.state = PlayerState::no_action;
        d.players.push_back(other);
        d.seat = 3;
        d.curNeedBet = t.follow;
        d.canCheck = t.canCheck;
        d.ponds = t.ponds;
        if (t.bigBlind) {
            TableInfoRecord info;
            info.bigBlind = *t.bigBlind;
            info.seatNum = 9;
            d.tableInfo = info;
        }
        // A failure here ends just this helper. The calling test would go on with the old table,
        // so the first failure reported is the one to look at.
        ASSERT_TRUE(model().updateTableData(d));
        model().setPreSelectData(choice);
    }

    // The own turn with that table.
    void ownTurn(const Turn& t) {
        setTurn(t);
        panel->setOperateSeat(SELF_SEAT);
    }

    // Collects what was sent since the test began. Nothing is cleared between turns, so a second
    // action in a test shows up behind the first.
    std::vector<Sent> sentOps() const {
        std::vector<Sent> out;
        for (const auto& m : sentOf<PlayerOperationClientMsg>(226)) out.push_back({m.operation(), m.bet()});
        return out;
    }

    // The three buttons as the player sees them: hidden "-", a word picture by its operation, or
    // the glyphs of a call.
    std::string shownButtons() {
        std::string out;
        for (int i = 1; i <= 3; ++i) {
            TablePlayButton& b = play().getButton(i);
            std::string one;
            // Hidden parents count too, so a button on a hidden layer reads as "-".
            if (!b.getRoot()->isVisibleInTree()) {
                one = "-";
            } else if (b.getFollowLabel()->isVisible()) {
                EXPECT_FALSE(b.getPicture()->isVisible());
                one = "call" + b.getFollowLabel()->getString();
            } else {
                const std::string& pic = b.getPicture()->getTextureName();
                // The texture name is compared with the picture of each known operation. An
                // unknown picture leaves the word empty, and the case then fails on the text.
                for (auto [id, name] : {std::pair{OperateId::check, "check"}, {OperateId::raise, "raise"},
                                        {OperateId::fold, "fold"}, {OperateId::allin, "allin"},
                                        {OperateId::confirm, "confirm"}})
                    if (pic == TablePlayButton::operatePicture(id)) one = name;
                EXPECT_TRUE(b.getButton()->isTouchEnabled());
            }
            out += (i > 1 ? " " : "") + one;
        }
        return out;
    }

    // The quick raises shown, "label=bet" each.
    std::string shownQuick() {
        std::string out;
        if (!play().getQuickPanel()->isVisibleInTree()) return out;
        const auto& data = play().getQuickData();
        for (int i = 1; i <= 3; ++i) {
            TableQuickButton& q = play().getQuickButton(i);
            if (!q.getRoot()->isVisible()) continue;
            // The button and the data behind it are filled separately, so they are compared here.
            // More visible buttons than data entries would make at() throw instead of passing
            // unnoticed.
            EXPECT_EQ(q.getLabel()->getString(), data.at(static_cast<size_t>(i - 1)).txt);
            out += (out.empty() ? "" : " ") + q.getLabel()->getString() + "=" +
                   std::to_string(data.at(static_cast<size_t>(i - 1)).money);
        }
        return out;
    }

    std::string preLabels() {
        std::string out;
        for (int i = 1; i <= 3; ++i) out += (i > 1 ? "|" : "") + pre().getButton(i).getLabel()->getString();
        return out;
    }

    // A touch on the slider at position p (0-10), as the player drags it there.
    void slideTo(int p) {
        eng::ui::Slider* s = play().getAddPanel().getAddSlider();
        const eng::Size size = s->getContentSize();
        tapAt(s->convertToWorldSpace({size.width * static_cast<float>(p) / 10.0f, size.height / 2}));
    }

    void tapButton(int position) { tap(play().getButton(position).getRoot(), "Button_play"); }
    void tapPre(int position) { tap(pre().getButton(position).getRoot(), "Button_1"); }

    void shot(const std::string& file) {
        const std::string path = shotPath(file);
        // The scene is dressed up only when a picture is wanted, so a plain run skips that work.
        if (path.empty()) return;
        dressScene();
        saveShot(path);
    }

    std::unique_ptr<TablePlayPanel> panel;
    // Holds the flag of each chat button event in order, so a test can tell one event from
    // several.
    std::vector<bool> chat;
    int guideEvents = 0;
    eng::ListenerId chatListener = 0, guideListener = 0;
};

// --- which buttons and quick raises a turn shows

struct TurnCase {
    const char* name;
    Turn turn;
    // With a check allowed it is 0 if the stack is at most a big blind and otherwise 1. Without a
    // check it is 2 if the call takes the whole stack, 3 if the stack is at most the call plus a
    // big blind, and 4 above that. A call of 900 with a big blind of 100 gives 3 for a stack of
    // 1000.
    int situation;
    // The text after "call" is the glyph string of the label, with a slash in front. In it a colon
    // stands for ten thousand and a semicolon for a hundred million, so 15000 reads "/1.5:".
    std::string buttons;
    // Candidates are three times the call, then half, two thirds and the whole of the pots, each
    // plus the call. They must stay below the stack. With a call of 100 and pots of 300 these are
    // 300, 250, 300 and 400, and as there are three places the two-thirds one is left out.
    std::string quick;
};

class TurnButtonsTest : public PlayPanelTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnButtonsTest, ShowsTheSituationsButtonsAndQuickRaisesAndSendsNothing) {
    const TurnCase& c = GetParam();
    ownTurn(c.turn);
    EXPECT_TRUE(play().getRoot()->isVisibleInTree());
    EXPECT_FALSE(pre().getRoot()->isVisibleInTree());
    EXPECT_EQ(play().getState(), c.situation);
    EXPECT_EQ(shownButtons(), c.buttons);
    EXPECT_EQ(shownQuick(), c.quick);
    // A new turn starts with the slider closed, even where raising is possible.
    EXPECT_FALSE(play().getAddPanel().isVisible());
    EXPECT_TRUE(sentOps().empty());
}

// The limits are tried from both sides, such as stacks of 100 and 101 against a big blind of 100.
// In the edge cases a sum beyond int64 counts as too large and not as negative: a call of MAX64 -
// 50 plus 100 still gives situation 3. In PotsSumSaturates the whole pot equals the stack and so
// drops out.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnButtonsTest,
    ::testing::Values(
        TurnCase{"CheckStackAtBigBlind", {1, 0, 100}, 0, "fold check allin", ""},
        TurnCase{"CheckStackOneAbove", {1, 0, 101}, 1, "fold check raise", ""},
        // A check leaves the server's amount to call out of every raise.
        TurnCase{"CheckIgnoresTheAmountToCall", {1, 50, 1000, 100, {300}}, 1, "fold check raise",
                 "1/2底池=150 2/3底池=200 1倍底池=300"},
        TurnCase{"CallEqualsStack", {0, 1000, 1000, 100, {300}}, 2, "fold allin -", ""},
        TurnCase{"CallAboveStack", {0, 5000, 1000}, 2, "fold allin -", ""},
        TurnCase{"CallWithinABigBlindOfStack", {0, 950, 1000, 100}, 3, "fold call/950 allin", ""},
        TurnCase{"StackIsCallPlusBigBlind", {0, 900, 1000, 100, {300}}, 3, "fold call/900 allin", ""},
        TurnCase{"BeforeTheFlop", {0, 20, 1000, 10}, 4, "fold call/20 raise", "3倍反加=60"},
        TurnCase{"AllFourQualifyTheThirdGoes", {0, 100, 2000, 100, {100, 200}}, 4, "fold call/100 raise",
                 "3倍反加=300 1/2底池=250 1倍底池=400"},
        TurnCase{"ThreeTimesCallMustStayBelowStack", {0, 400, 1200, 100}, 4, "fold call/400 raise", ""},
        // Fractional pots are cut to whole chips: 301 / 2 = 150, 301 * 2 / 3 = 200.
        TurnCase{"FractionalPotCut", {1, 0, 1000, 100, {301}}, 1, "fold check raise",
                 "1/2底池=150 2/3底池=200 1倍底池=301"},
        TurnCase{"StackJustAboveHalfPot", {1, 0, 151, 100, {301}}, 1, "fold check raise", "1/2底池=150"},
        TurnCase{"CallInWan", {0, 15000, 100000, 100}, 4, "fold call/1.5: raise", "3倍反加=45000"},
        TurnCase{"CallCutNotRounded", {0, 11599, 100000, 100}, 4, "fold call/1.15: raise", "3倍反加=34797"},
        TurnCase{"CallInYi", {0, 250000000, 1000000000, 100}, 4, "fold call/2.5; raise", "3倍反加=750000000"},
        TurnCase{"CallJustBelowWan", {0, 9999, 100000, 100}, 4, "fold call/9999 raise", "3倍反加=29997"},
        // int64 edges: sums and products that would wrap.
        TurnCase{"HugeStackNoWrap", {0, MAX64 / 3, MAX64, 100}, 4, "fold call/30744573456.18; raise",
                 "3倍反加=9223372036854775806"},
        TurnCase{"StackAtMaxCallPlusBlindWraps", {0, MAX64 - 50, MAX64, 100}, 3, "fold call/92233720368.54; allin", ""},
        TurnCase{"PotsSumSaturates", {1, 0, MAX64, 100, {MAX64, MAX64}}, 1, "fold check raise", "1/2底池=4611686018427387903 2/3底池=6148914691236517204"},
        // Only half the pot plus the call stays in range; the other two are left out.
        TurnCase{"WrappingBetsLeftOut", {0, MAX64 / 2, MAX64, 100, {MAX64 - 1}}, 4, "fold call/46116860184.27; raise",
                 "1/2底池=9223372036854775806"},
        // Bad model values: taken as 0, never shown or sent negative.
        TurnCase{"NegativeCall", {0, -500, 1000, 100}, 4, "fold call/0 raise", ""},
        TurnCase{"NegativeStack", {0, 100, -1000, 100}, 2, "fold allin -", ""},
        TurnCase{"NegativePotsLeftOut", {1, 0, 1000, 100, {-300, 300}}, 1, "fold check raise",
                 "1/2底池=150 2/3底池=200 1倍底池=300"},
        TurnCase{"NegativeBigBlind", {1, 0, 1000, -100}, 1, "fold check raise", ""},
        TurnCase{"NoTableInfo", {1, 0, 1000, std::nullopt}, 1, "fold check raise", ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

// --- what each tap sends

struct TapCase {
    const char* name;
    Turn turn;
    // Counted from the left, starting at 1. The operation behind a position depends on the
    // situation, so position 2 can be a check, a call or an all-in.
    int position;
    std::vector<Sent> sent;
};

class TapTest : public PlayPanelTest, public ::testing::WithParamInterface<TapCase> {};

// The amount is left at 0 even for a call of 950 or an all-in, as the operation alone says what is
// meant. Just a raise needs a number.
TEST_P(TapTest, SendsTheOperationWithoutAmount) {
    const TapCase& c = GetParam();
    ownTurn(c.turn);
    tapButton(c.position);
    EXPECT_EQ(sentOps(), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTest,
                         ::testing::Values(TapCase{"Fold", {1, 0, 1000}, 1, {{5, 0}}},
                                           TapCase{"Check", {1, 0, 1000}, 2, {{2, 0}}},
                                           TapCase{"AllinRight", {1, 0, 100}, 3, {{6, 0}}},
                                           TapCase{"Call", {0, 950, 1000}, 2, {{3, 0}}},
                                           TapCase{"AllinMiddle", {0, 1000, 1000}, 2, {{6, 0}}},
                                           // The hidden right button of situation 2 takes no tap.
                                           TapCase{"HiddenRight", {0, 1000, 1000}, 3, {}},
                                           // Raise opens the slider and sends nothing yet.
                                           TapCase{"RaiseOpensSlider", {0, 100, 1000}, 3, {}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayPanelTest, RaiseTurnsIntoConfirmAndSendsTheSlidersAmount) {
    ownTurn({0, 100, 1000, 100});
    tapButton(3);
    TableAddPanel& add = play().getAddPanel();
    EXPECT_TRUE(add.getRoot()->isVisibleInTree());
    EXPECT_EQ(shownButtons(), "fold call/100 confirm");
    EXPECT_EQ(add.getMoney(), 200);  // the amount to call and a big blind
    EXPECT_EQ(add.getValue()->getString(), "200");
    shot("table_play_slider.png");

    slideTo(5);  // 200 + largest multiple of 100 within 800 * 5 / 10
    EXPECT_EQ(add.getMoney(), 600);
    // The same button now confirms, because the first tap swapped its operation when the slider
    // opened.
    tapButton(3);
    EXPECT_EQ(sentOps(), (std::vector<Sent>{{4, 600}}));
    EXPECT_FALSE(add.isVisible());

    // Quick raises go out at once with their bet.
    ownTurn({0, 100, 2000, 100, {300}});
    // All four candidates qualify for this turn, so the places hold 300, 250 and 400, and the
    // third one sends 400. The slider is not involved.
    tap(play().getQuickButton(3).getRoot(), "Button_quick");
    EXPECT_EQ(sentOps(), (std::vector<Sent>{{4, 600}, {4, 400}}));
}

struct RangeCase {
    const char* name;
    Turn turn;
    // The lowest raise is the call plus a big blind and the highest is the stack. With a check
    // allowed the call counts as 0, so 50 to call and a big blind of 100 still start at 100.
    int64_t minBet, maxBet;
    std::vector<Sent> sent;  // confirming at the bottom, then at the top
};

class RaiseRangeTest : public PlayPanelTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RaiseRangeTest, FromTheCallPlusABigBlindToTheStack) {
    const RangeCase& c = GetParam();
    ownTurn(c.turn);
    tapButton(3);
    EXPECT_EQ(play().getAddPanel().getData().minBet, c.minBet);
    EXPECT_EQ(play().getAddPanel().getData().maxBet, c.maxBet);
    tapButton(3);
    // Confirming has closed the slider, so the same turn is set again before the top of the range
    // is tried.
    ownTurn(c.turn);
    tapButton(3);
    slideTo(10);
    tapButton(3);
    EXPECT_EQ(sentOps(), c.sent);
}

// The last case sends nothing from either end. The range starting at 0 blocks the confirm even
// after a slide to the top, not just the amount of 0 at the bottom.
INSTANTIATE_TEST_SUITE_P(
    Turns, RaiseRangeTest,
    ::testing::Values(RangeCase{"Call", {0, 100, 1000, 100}, 200, 1000, {{4, 200}, {4, 1000}}},
                      RangeCase{"CheckLeavesTheCallOut", {1, 50, 1000, 100}, 100, 1000, {{4, 100}, {4, 1000}}},
                      RangeCase{"NegativeCallTakenAsNone", {0, -500, 1000, 100}, 100, 1000, {{4, 100}, {4, 1000}}},
                      RangeCase{"HugeAmounts", {0, MAX64 / 2, MAX64, 100}, MAX64 / 2 + 100, MAX64,
                                {{4, MAX64 / 2 + 100}, {4, MAX64}}},
                      // No big blind and nothing to call: a raise of nothing is never sent.
                      RangeCase{"NegativeBigBlind", {1, 0, 1000, -100}, 0, 1000, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayPanelTest, SliderAtTheTopIsTheWholeStackAndATapBesideItCloses) {
    ownTurn({1, 0, 1000, 100});
    tapButton(3);
    TableAddPanel& add = play().getAddPanel();
    slideTo(10);
    EXPECT_EQ(add.getMoney(), 1000);
    // At the top the number gives way to the all-in mark, and one step down brings it back. The
    // two must not show together.
    EXPECT_FALSE(add.getValue()->isVisible());
    EXPECT_TRUE(add.getAllin()->isVisible());
    shot("table_play_slider_allin.png");
    slideTo(9);  // 100 + 800 = 900
    EXPECT_EQ(add.getMoney(), 900);
    EXPECT_TRUE(add.getValue()->isVisible());
    EXPECT_FALSE(add.getAllin()->isVisible());

    tapAt({200, 400});  // on the layer, off the slider
    EXPECT_FALSE(add.isVisible());
    EXPECT_EQ(shownButtons(), "fold check raise");
    // The layer takes touches of its own only while the slider is open, to notice a tap beside it.
    // Left on, it would go on catching touches meant for what lies behind.
    EXPECT_FALSE(play().getRoot()->isTouchEnabled());

    // Another seat's turn hides the layer with its slider.
    tapButton(3);
    ASSERT_TRUE(add.isVisible());
    // The slider is opened again and left open, so that the change of the acting seat is what has
    // to close it.
    setTurn({1, 0, 1000, 100, {}, PlayerState::check});
    panel->setOperateSeat(2);
    EXPECT_FALSE(add.isVisible());
    EXPECT_FALSE(play().getRoot()->isVisible());
    EXPECT_TRUE(sentOps().empty());
}

TEST_F(PlayPanelTest, ConfirmWithARangeThatCannotBeOfferedSendsNothing) {
    // Without a big blind and with nothing to call the smallest raise is 0 chips.
    ownTurn({1, 0, 1000, std::nullopt});
    tapButton(3);
    EXPECT_EQ(play().getAddPanel().getMoney(), 0);
    tapButton(3);
    EXPECT_TRUE(sentOps().empty());

    // The tutorial's own ranges are checked the same way.
    play().getAddPanel().setData({500, 100});
    play().getButtonData()[2] = {OperateId::confirm, {}};
    play().getButton(3).setOperate(play().getButtonData()[2]);
    play().onOperate(3);
    // Position 0 does not exist and the third quick raise has no data in this turn, so both calls
    // must return without sending or reading past the lists.
    play().onOperate(0);
    play().onQuickAdd(3);
    EXPECT_TRUE(sentOps().empty());
}

// --- slider steps

struct SlideCase {
    AddData data;
    // The step between amounts. With 0 the amounts move by single chips, as in the range from 1 to
    // 11.
    int64_t bigBlind;
    std::vector<int64_t> amounts;  // positions 0-10
};

// The amounts come from a static function of range, big blind and position, so these cases need
// neither a scene nor a model.
class SlideStepsTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideStepsTest, WholeBigBlindsAndTheWholeStackAtTheTop) {
    const SlideCase& c = GetParam();
    std::vector<int64_t> got;
    // A position takes its tenths of the range, cuts that to whole big blinds and adds the
    // minimum. For 120 to 400 with a big blind of 20, position 3 gives 84, cut to 80, so 200.
    // Position 10 is the maximum itself, even if it is no whole number of steps away.
    for (int p = 0; p <= 10; ++p) got.push_back(TableAddPanel::amountAt(c.data, c.bigBlind, p));
    EXPECT_EQ(got, c.amounts);
    for (int64_t a : got) {
        EXPECT_GE(a, c.data.minBet);
        EXPECT_LE(a, c.data.maxBet);
    }
}

// In the last range the width is close to the int64 limit, so multiplying it by a position of 2 or
// more before dividing by 10 would wrap. The expected values are exact to the chip, which also
// rules out a detour through floating point.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SlideStepsTest,
    ::testing::Values(SlideCase{{120, 400}, 20, {120, 140, 160, 200, 220, 260, 280, 300, 340, 360, 400}},
                      SlideCase{{200, 200}, 100, {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200}},
                      // Less than a big blind to share out: every step but the top is the minimum.
                      SlideCase{{200, 250}, 100, {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 250}},
                      SlideCase{{1, 11}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      SlideCase{{1, MAX64},
                                1,
                                {1, 922337203685477581, 1844674407370955162, 2767011611056432742,
                                 3689348814741910323, 4611686018427387904, 5534023222112865484,
                                 6456360425798343065, 7378697629483820645, 8301034833169298226, MAX64}}));

TEST_F(PlayPanelTest, GuideValueHoldsTheSliderAndSaysSo) {
    ownTurn({0, 100, 1000, 20});
    tapButton(3);
    TableAddPanel& add = play().getAddPanel();
    add.setData({120, 400});  // the big blind comes from the table: 20
    add.setGuideValue(200);
    std::vector<int64_t> got;
    // The slider is touched from the bottom up. Positions 3 to 10 reach or pass the guide value
    // and raise the event each time, which makes the 8 events counted below.
    for (int p = 0; p <= 10; ++p) {
        slideTo(p);
        got.push_back(add.getMoney());
    }
    // 120, 140, 160, then 200 reaches the guide, and it holds from there.
    EXPECT_EQ(got, (std::vector<int64_t>{120, 140, 160, 200, 200, 200, 200, 200, 200, 200, 200}));
    EXPECT_EQ(guideEvents, 8);
}

// --- pre-actions

struct PreCase {
    const char* name;
    // The state in here is replaced by no_action in the test, so a case needs to give only the
    // amounts.
    Turn turn;
    std::string labels;
};

class PreLabelsTest : public PlayPanelTest, public ::testing::WithParamInterface<PreCase> {};

TEST_P(PreLabelsTest, BoxesForTheActingSeat) {
    const PreCase& c = GetParam();
    Turn t = c.turn;
    t.state = PlayerState::no_action;
    setTurn(t);
    // Seat 1 is not the own drawn seat, so the panel shows the boxes in place of the buttons.
    panel->setOperateSeat(1);
    EXPECT_TRUE(pre().getRoot()->isVisibleInTree());
    EXPECT_FALSE(play().getRoot()->isVisibleInTree());
    EXPECT_EQ(preLabels(), c.labels);
}

// Only the middle box changes with the turn: auto check, all-in, or a call with its amount. It
// turns to all-in when the call reaches the stack, without the big blind margin the buttons use,
// so 950 of 1000 is still a call. Amounts are cut and not rounded, 123456789 giving 1.23.
INSTANTIATE_TEST_SUITE_P(Turns, PreLabelsTest,
                         ::testing::Values(PreCase{"MayCheck", {1, 0, 1000}, "跟任何注|自动看牌|看或弃"},
                                           PreCase{"CallAtStack", {0, 1000, 1000}, "跟任何注|ALLIN|看或弃"},
                                           PreCase{"CallBelowStack", {0, 950, 1000}, "跟任何注|跟注950|看或弃"},
                                           PreCase{"CallInWan", {0, 15000, 100000}, "跟任何注|跟注1.5万|看或弃"},
                                           PreCase{"CallInYi", {0, 123456789, MAX64}, "跟任何注|跟注1.23亿|看或弃"},
                                           PreCase{"NegativeCall", {0, -5, 1000}, "跟任何注|跟注0|看或弃"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct FireCase {
    const char* name;
    Turn before;  // while others act, when the box is chosen
    int box;
    Turn turn;  // the own turn
    std::vector<Sent> sent;
};

class PreFireTest : public PlayPanelTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(PreFireTest, TheChoiceFiresOnTheTurn) {
    const FireCase& c = GetParam();
    Turn before = c.before;
    before.state = PlayerState::no_action;
    setTurn(before);
    // The boxes have to be built for the earlier turn before one is tapped, since the meaning of
    // the middle box comes from that turn.
    panel->setOperateSeat(1);
    tapPre(c.box);
    ASSERT_EQ(model().getPreSelectData().index, c.box);
    EXPECT_TRUE(sentOps().empty());
    // The choice made above is carried into this turn, and showing the buttons is what fires it.
    // No button is tapped.
    ownTurn(c.turn);
    EXPECT_EQ(sentOps(), c.sent);
}

// The first box takes whatever the turn asks for: a check, a call, or an all-in when the call
// passes the stack. The middle box fires only if it still means the same, so a call chosen at 200
// is dropped at 400. The third box checks if it may and folds otherwise.
INSTANTIATE_TEST_SUITE_P(
    Choices, PreFireTest,
    ::testing::Values(
        FireCase{"CallAnyCalls", {1, 0, 1000}, 1, {0, 500, 1000}, {{3, 0}}},
        FireCase{"CallAnyChecks", {0, 100, 1000}, 1, {1, 0, 1000}, {{2, 0}}},
        FireCase{"CallAnyGoesAllin", {1, 0, 1000}, 1, {0, 2000, 1000}, {{6, 0}}},
        FireCase{"AutoCheckChecks", {1, 0, 1000}, 2, {1, 0, 1000}, {{2, 0}}},
        // The boxes change with the bet: the auto check no longer stands for position 2.
        FireCase{"AutoCheckDroppedByABet", {1, 0, 1000}, 2, {0, 100, 1000}, {}},
        FireCase{"CallAmountKept", {0, 200, 1000}, 2, {0, 200, 1000}, {{3, 0}}},
        FireCase{"CallAmountDroppedWhenItGrows", {0, 200, 1000}, 2, {0, 400, 1000}, {}},
        FireCase{"AllinMiddle", {0, 1000, 1000}, 2, {0, 1000, 1000}, {{6, 0}}},
        FireCase{"CheckOrFoldChecksAtTheBigBlind", {0, 100, 1000}, 3, {1, 0, 100}, {{2, 0}}},
        FireCase{"CheckOrFoldChecks", {0, 100, 1000}, 3, {1, 0, 1000}, {{2, 0}}},
        FireCase{"CheckOrFoldFolds", {1, 0, 1000}, 3, {0, 100, 1000}, {{5, 0}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayPanelTest, AllinChoiceInSituationThreePressesTheRightButton) {
    // Chosen while the call is the whole stack, then the stack grows a little past the call.
    PreSelectData choice{2, PreOperateId::allin, 0};
    model().setPreSelectData(choice);
    setTurn({0, 950, 1000});
    // The buttons are refreshed directly, without naming an acting seat, so this refresh is what
    // fires the choice.
    play().freshPanel();
    EXPECT_EQ(play().getState(), 3);
    EXPECT_EQ(sentOps(), (std::vector<Sent>{{6, 0}}));
}

TEST_F(PlayPanelTest, ChoosingUncheckingAndReset) {
    setTurn({0, 200, 1000, 100, {}, PlayerState::no_action});
    panel->setOperateSeat(1);
    tapPre(2);
    // The amount is kept with the choice, so it can be compared with the call when the turn comes.
    // The other boxes store 0.
    EXPECT_EQ(model().getPreSelectData(), (PreSelectData{2, PreOperateId::callAmount, 200}));
    EXPECT_TRUE(pre().getButton(2).isChecked());
    shot("table_preplay.png");

    tapPre(3);  // the other boxes go
    EXPECT_EQ(model().getPreSelectData(), (PreSelectData{3, PreOperateId::checkOrFold, 0}));
    EXPECT_FALSE(pre().getButton(2).isChecked());
    EXPECT_TRUE(pre().getButton(3).isChecked());
    tapPre(3);  // unchecked: no choice
    EXPECT_EQ(model().getPreSelectData(), PreSelectData{});
    EXPECT_FALSE(pre().getButton(3).isChecked());

    tapPre(1);
    // Both sides have to be cleared. A box left checked would show a choice the model no longer
    // holds, and a choice left in the model would fire with no box checked.
    panel->reset();
    EXPECT_EQ(model().getPreSelectData(), PreSelectData{});
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(pre().getButton(i).isChecked()) << i;

    // The choice stays after it fires, and fires again on the next turn of the round.
    tapPre(1);
    // The first box fits any call, so the rise from 200 to 300 does not drop it, and both turns
    // send operation 3.
    ownTurn({0, 200, 1000});
    ownTurn({0, 300, 1000});
    EXPECT_EQ(sentOps(), (std::vector<Sent>{{3, 0}, {3, 0}}));

    // A choice the model holds that no box can make is ignored.
    for (PreSelectData bad : {PreSelectData{7, 1, 0}, PreSelectData{2, 1, 0}, PreSelectData{-1, 2, 0}}) {
        model().setPreSelectData(bad);
        play().freshPanel();
    }
    EXPECT_EQ(sentOps().size(), 2u);
}

// --- which layer shows

struct SeatCase {
    const char* name;
    bool seated;
    int64_t state;
    // This is the client seat, and -1 stands for nobody acting. The boxes still show then, as long
    // as the own player is in the hand.
    int actingSeat;
    bool panelShown, playShown, preShown, chatShown;
};

class OperateSeatTest : public PlayPanelTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(OperateSeatTest, ShowsOneLayerAtMost) {
    const SeatCase& c = GetParam();
    // The case without a seat takes the other path and does not use its state.
    if (c.seated) {
        setTurn({1, 0, 1000, 100, {}, c.state});
    } else {
        sitWithState(PlayerState::look);
    }
    panel->setOperateSeat(c.actingSeat);
    EXPECT_EQ(panel->getRoot()->isVisible(), c.panelShown);
    // With the whole panel hidden the flags of the two layers no longer matter, so they are not
    // checked.
    if (c.panelShown) {
        EXPECT_EQ(play().getRoot()->isVisible(), c.playShown);
        EXPECT_EQ(pre().getRoot()->isVisible(), c.preShown);
    }
    // One change of the acting seat must raise exactly one chat event. The button goes away on the
    // own turn, where the action buttons show, and is there in the other cases.
    EXPECT_EQ(chat, std::vector<bool>{c.chatShown});
    EXPECT_TRUE(sentOps().empty());
}

INSTANTIATE_TEST_SUITE_P(Seats, OperateSeatTest,
                         ::testing::Values(SeatCase{"NotSeated", false, 0, SELF_SEAT, false, false, false, true},
                                           SeatCase{"OwnTurn", true, PlayerState::acting, SELF_SEAT, true, true, false, false},
                                           SeatCase{"OthersAct", true, PlayerState::no_action, 2, true, false, true, true},
                                           SeatCase{"NoneActs", true, PlayerState::check, -1, true, false, true, true},
                                           SeatCase{"Folded", true, PlayerState::fold, 2, false, false, false, true},
                                           SeatCase{"AllIn", true, PlayerState::allin, 2, false, false, false, true},
                                           SeatCase{"LookingOn", true, PlayerState::look, 2, false, false, false, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PlayPanelTest, LookingOnRefreshesNothing) {
    ownTurn({1, 0, 1000});
    EXPECT_EQ(shownButtons(), "fold check raise");
    // This turn would give situation 4 and a middle box with a call of 500. Since the own state is
    // look, both refreshes must leave situation, buttons and boxes as they were.
    setTurn({0, 500, 1000, 100, {}, PlayerState::look});
    play().freshPanel();
    pre().freshPanel();
    EXPECT_EQ(play().getState(), 1);
    EXPECT_EQ(shownButtons(), "fold check raise");
    EXPECT_EQ(preLabels(), "跟任何注|自动看牌|看或弃");
}

TEST_F(PlayPanelTest, Screens) {
    ownTurn({1, 0, 2000, 100, {300}});
    shot("table_play_check.png");
    // 15050 is above the call but below 15000 plus the big blind of 100, so this is situation 3
    // and the right button is an all-in.
    ownTurn({0, 15000, 15050, 100});
    EXPECT_EQ(shownButtons(), "fold call/1.5: allin");
    shot("table_play_call.png");
}

}  // namespace
}  // namespace felt::test
