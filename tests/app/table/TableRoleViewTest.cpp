// The seat view on a plain scene: what each player state shows and plays, the turn countdown and
// its warnings on the manual clock, own and other players' cards, the own best-hand label, the
// showdown, the floating winnings, bad records, and screenshots of a row of seats.
#include "app/games/dz/table/TableRoleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/ShotPath.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/table/TableBackButtonPanel.h"
#include "app/table/TableWidgetFixture.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LogCapture.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"

namespace felt::test {
namespace {

// Card code of a rank 2-14 (ace) and a suit 0-3.
constexpr int64_t card(int rank, int suit) { return 4 * (rank - 2) + suit; }

// The silent audio records effects by file path, so expected sound keys are turned into paths here
// before they are compared.
std::string file(const char* key) { return std::string(DZSound::effectFile(key)); }

// Shared fixture with two seats: own is built as a right-half seat for the player's record, other_
// as a left-half seat for the rival. Table events, card flips and audio requests are only
// recorded, so a test drives a seat through its record and then reads what it sent out.
class SeatViewTest : public TableWidgetTest {
protected:
    // Must differ from SELF_UID, since otherRecord finds the rival by uid.
    static constexpr int64_t OTHER_UID = 8002;

    void SetUp() override {
        TableWidgetTest::SetUp();
        // DZSound is reached through static calls and outlives a test, so state from an earlier
        // test is dropped before this test's audio goes in.
        DZSound::reset();
        audio = std::make_shared<eng::SilentAudio>();
        DZSound::setAudio(audio);
        setSoundSettingsSource([] { return SoundSettings{}; });
        // The hook captures this and reads roll when it is called, so a test can set roll after
        // SetUp. TearDown has to replace the hook, as it would otherwise point at a destroyed
        // fixture.
        TableRoleView::setRandom([this] { return roll; });
        auto& events = eng::Director::getInstance().getEventDispatcher();
        // Events that a seat raises for other parts of the table. One shared list keeps them in
        // the order raised, which the fold test relies on.
        for (const char* name : {EVENT_TABLE_HIDE_OPERATE.name, EVENT_TABLE_HIDE_OR_SHOW_CHAT_BTN.name,
                                 EVENT_TABLE_PLAY_FOLD_ANIMATION.name, EVENT_TABLE_BACK_BUTTON_RECYCLING.name}) {
            listeners.push_back(events.addCustomListener(
                name, [this, name](eng::EventCustom& e) { raised.push_back({name, e.data}); }, under.get()));
        }
        // Stands in for the table scene's flip: the card shows its new face at once.
        listeners.push_back(events.addCustomListener(
            EVENT_PLAY_FLIP_CARD_ANIMATION.name,
            [this](eng::EventCustom& e) {
                // The cast takes the value's exact type and throws on another payload. A flip
                // without a duration is noted as -1, so it cannot pass for a real time.
                auto flip = std::any_cast<DZPaiFlipData>(e.data);
                flips.push_back(flip.duration.value_or(-1));
                // The callback runs as an action on the scene node, so tests step a frame before
                // they look at the turned cards.
                under->runAction(flip.callback);
            },
            under.get()));
        model = logic->getTableModel();
        // The player in server seat 3 (drawn at 5), another player in server seat 0 (drawn at 6).
        EnterTableData d;
        // State 1 is the quiet starting state: full opacity, name shown, no action picture, no
        // sound and no countdown. Each test moves on from there.
        SeatRecord me;
        me.seat = 3, me.uid = SELF_UID, me.strNickName = "我自己", me.money = 5000, me.state = 1, me.isEmpty = false;
        SeatRecord other;
        other.seat = 0, other.uid = OTHER_UID, other.strNickName = "rival", other.money = 800, other.state = 1,
        other.isEmpty = false, other.sex = 1, other.icon = 3;
        d.players = {me, other};
        // Matches me.seat, which makes server seat 3 the player's own.
        d.seat = 3;
        // A fatal failure here skips the test body but still runs TearDown, where resetting the
        // two null seat pointers does no harm.
        ASSERT_TRUE(model->updateTableData(d));
        own = makeSeat({300, 200}, true);
        other_ = makeSeat({600, 200}, false);
    }

    // Undoes SetUp before the base fixture takes the scene down: first the listeners, which
    // capture this, then the seat views, then the static hooks that would leak into the next test.
    void TearDown() override {
        auto& events = eng::Director::getInstance().getEventDispatcher();
        for (auto id : listeners) events.removeListener(id);
        own.reset();
        other_.reset();
        TableRoleView::setRandom({});
        TableRoleView::setPlayerCardOpener({});
        DZSound::reset();
        DZSound::setAudio(nullptr);
        setSoundSettingsSource({});
        TableWidgetTest::TearDown();
    }

    // Loads a fresh copy of the seat layout for each call, so seats share no nodes. The scene node
    // keeps the layout node, while the returned pointer keeps the view. Depth 2 leaves room for
    // the screenshots' felt at depth 1. isRight is the half of the table the seat is drawn in, not
    // whether it is the player's own.
    TableRoleViewPtr makeSeat(eng::Vec2 at, bool isRight) {
        auto node = eng::LayoutLoader::getInstance().load(TableRoleView::LAYOUT).root;
        node->setPosition(at);
        under->addChild(node, 2);
        return TableRoleView::create(node, isRight);
    }

    // Hands out the shared record rather than a copy. Tests edit it in place and pass it to
    // setUserInfo again, as a table update would.
    SeatRecordPtr ownRecord() const { return model->getSelfInfo(); }
    SeatRecordPtr otherRecord() const { return model->getRoleInfoByUid(OTHER_UID); }

    // Keeps the order and length of raised, so an index found in this list also fits raised. The
    // fold test depends on that to fetch an event's data.
    std::vector<std::string> raisedNames() const {
        std::vector<std::string> out;
        for (auto& r : raised) out.push_back(r.name);
        return out;
    }
    int raisedCount(const std::string& name) const {
        const auto names = raisedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // Effects started since the last clear, as files.
    std::vector<std::string> played() const { return audio->playedEffects(); }

    // The payload stays type-erased because the events carry different types. A test casts it to
    // the type that belongs to the event name.
    struct Raised {
        std::string name;
        std::any data;
    };
    std::shared_ptr<eng::SilentAudio> audio;
    std::shared_ptr<TableModel> model;
    TableRoleViewPtr own, other_;
    // Ids of the listeners added in SetUp, kept so that TearDown can remove them one by one.
    std::vector<eng::ListenerId> listeners;
    std::vector<Raised> raised;
    // Flip durations in seconds in the order requested. An empty list means no card was asked to
    // turn.
    std::vector<float> flips;
    // At 80 a check knocks on the table instead of speaking, because the voice needs a roll of 50
    // or less.
    int roll = 80;
};

// --- what a state shows

struct StateCase {
    int64_t state;
    // Expected root opacity. The test does not read it for state 8, where it expects the opacity
    // set beforehand.
    uint8_t opacity;
    bool nameShown;
    std::string picture;  // action picture shown, "" none
    bool backsShown;      // another seat with two hole cards
    bool countdown;
};

// Runs the state table against the rival's seat, which shows card backs and never the player's own
// extras.
class SeatStateTest : public SeatViewTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SeatStateTest, AnotherSeatDrawsTheStateItsBacksAndItsCountdown) {
    const StateCase& c = GetParam();
    auto rec = otherRecord();
    // Two face-down cards give the seat something to show, so hidden backs in state 8 come from
    // the state and not from an empty hand.
    rec->handCard = {CARD_BACK, CARD_BACK};
    rec->state = c.state;
    // 7 is a value no other row expects, so reading it back shows that the state left the opacity
    // alone.
    other_->root()->setOpacity(7);  // state 8 keeps the seat's opacity
    other_->setUserInfo(rec);
    EXPECT_TRUE(other_->isVisible());
    EXPECT_EQ(other_->root()->getOpacity(), c.state == PlayerState::out ? 7 : c.opacity);
    EXPECT_EQ(other_->name->isVisible(), c.nameShown);
    EXPECT_EQ(other_->operateSpr->isVisible(), !c.picture.empty());
    if (!c.picture.empty()) {
        EXPECT_EQ(other_->operateSpr->getTextureName(), c.picture);
    }
    EXPECT_FALSE(other_->winCardType->isVisible());
    for (auto* back : other_->cards) EXPECT_EQ(back->isVisible(), c.backsShown);
    EXPECT_EQ(other_->isCD(), c.countdown);
    // No time has passed since the draw, so a running ring is still at its full 100 and a stopped
    // one reads 0.
    EXPECT_EQ(other_->cdProgress()->getPercentage(), c.countdown ? 100 : 0);
    EXPECT_EQ(other_->lastState(), c.state);
    EXPECT_EQ(raisedCount(EVENT_TABLE_HIDE_OPERATE.name), 0) << "only the own seat hides the action panel";
}

// Row 5, for example: a fold dims the seat to 100, swaps the name for the desk_wjz5 picture, keeps
// the backs and runs no ring. Row 7 is the only one with a countdown, and row 8 the only one that
// hides the backs.
INSTANTIATE_TEST_SUITE_P(
    States, SeatStateTest,
    ::testing::Values(StateCase{0, 100, true, "", true, false}, StateCase{1, 255, true, "", true, false},
                      StateCase{2, 255, false, "dz/image/dz_desk/desk_wjz6.png", true, false},
                      StateCase{3, 255, false, "dz/image/dz_desk/desk_wjz2.png", true, false},
                      StateCase{4, 255, false, "dz/image/dz_desk/desk_wjz1.png", true, false},
                      StateCase{5, 100, false, "dz/image/dz_desk/desk_wjz5.png", true, false},
                      StateCase{6, 255, false, "dz/image/dz_desk/desk_wjz3.png", true, false},
                      StateCase{7, 255, false, "dz/image/dz_desk/desk_wjz4.png", true, true},
                      StateCase{8, 0, true, "", false, false}));

TEST_F(SeatViewTest, TheOwnSeatHidesTheActionPanelInEveryStateButItsTurn) {
    auto rec = ownRecord();
    // State 7, the player's turn, is left out and checked after the loop, where the panel has to
    // stay.
    for (int64_t s : {0, 1, 2, 3, 4, 5, 6, 8}) {
        // Cleared on each pass, so the count of 1 belongs to this state alone and does not add up
        // over the loop.
        raised.clear();
        rec->state = s;
        own->setUserInfo(rec);
        EXPECT_EQ(raisedCount(EVENT_TABLE_HIDE_OPERATE.name), 1) << s;
    }
    raised.clear();
    rec->state = PlayerState::acting;
    own->setUserInfo(rec);
    EXPECT_EQ(raisedCount(EVENT_TABLE_HIDE_OPERATE.name), 0);
    EXPECT_TRUE(own->isSelf());
    EXPECT_FALSE(other_->isSelf());
    EXPECT_EQ(own->headFrame->getTextureName(), TableRoleView::OWN_HEAD_FRAME);
}

// --- sounds

struct SoundCase {
    // One action with the voice and table sounds it should start. Sex 1 picks the male voice, and
    // the rows with 0 and 2 both expect the female one.
    int64_t state;
    int64_t sex;
    int roll;
    // Sound keys in playing order, with the voice ahead of the chips or fold sound. Empty means
    // silence.
    std::vector<const char*> keys;
};

class SeatSoundTest : public SeatViewTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SeatSoundTest, EachActionPlaysItsVoiceAndTableSound) {
    const SoundCase& c = GetParam();
    // Set before the draw, because the seat rolls while it handles the new state.
    roll = c.roll;
    auto rec = otherRecord();
    rec->sex = c.sex;
    rec->state = c.state;
    other_->setUserInfo(rec);
    // The whole lists are compared, so an extra sound or a swapped order fails as well as a
    // missing one.
    std::vector<std::string> want;
    for (const char* k : c.keys) want.push_back(file(k));
    EXPECT_EQ(played(), want);
}

// The two male check rows sit on either side of the limit: a roll of 51 knocks on the table and 50
// speaks. The other actions do not vary with the roll here.
INSTANTIATE_TEST_SUITE_P(
    Actions, SeatSoundTest,
    ::testing::Values(SoundCase{1, 1, 80, {}}, SoundCase{2, 1, 51, {"CHECK_KNOCK_TABLE"}},
                      SoundCase{2, 1, 50, {"MALE_CHECK"}}, SoundCase{2, 0, 1, {"FEMALE_CHECK"}},
                      SoundCase{3, 1, 80, {"MALE_CALL", "CHIPS_CALL"}}, SoundCase{3, 2, 80, {"FEMALE_CALL", "CHIPS_CALL"}},
                      SoundCase{4, 0, 80, {"FEMALE_RAISE", "CHIPS_RAISE_OR_ALLIN"}},
                      SoundCase{5, 1, 80, {"MALE_FOLD", "FOLD"}},
                      SoundCase{6, 1, 80, {"MALE_ALLIN", "SURPRISE_ALLIN"}}, SoundCase{7, 1, 80, {}},
                      SoundCase{8, 0, 80, {}}));

TEST_F(SeatViewTest, AFoldDrawnTwiceFliesAndSoundsOnlyOnce) {
    auto rec = ownRecord();
    rec->handCard = {card(14, 0), card(13, 1)};
    // Drawing a raise first makes the fold a real change of state. Its sounds and events are then
    // cleared so that they do not count.
    rec->state = PlayerState::raise;
    own->setUserInfo(rec);
    audio->clearRequests();
    raised.clear();
    rec->state = PlayerState::fold;
    own->setUserInfo(rec);
    ASSERT_EQ(raisedCount(EVENT_TABLE_PLAY_FOLD_ANIMATION.name), 1);
    // The own seat shows the push-to-talk button again before the flight.
    auto names = raisedNames();
    // The positions of both events are looked up so that their order can be checked, not just
    // their presence.
    auto chat = std::find(names.begin(), names.end(), EVENT_TABLE_HIDE_OR_SHOW_CHAT_BTN.name);
    auto flight = std::find(names.begin(), names.end(), EVENT_TABLE_PLAY_FOLD_ANIMATION.name);
    ASSERT_NE(chat, names.end());
    EXPECT_LT(chat, flight);
    // The index found in names is used on raised, which lists the same events in the same order.
    // The payload true means show the button.
    EXPECT_TRUE(std::any_cast<bool>(raised[static_cast<size_t>(chat - names.begin())].data));
    // The flight starts at the first own card.
    auto start = std::any_cast<FoldAnimationData>(raised[static_cast<size_t>(flight - names.begin())].data).startPos;
    eng::Node* bg = own->self_cards[0]->bg();
    // The card's centre is converted to world space because that is the space startPos is given
    // in. Half the content size is the centre in the card's own coordinates.
    eng::Vec2 centre = bg->convertToWorldSpace({bg->getContentSize().width / 2, bg->getContentSize().height / 2});
    EXPECT_NEAR(start.x, centre.x, 0.01);
    EXPECT_NEAR(start.y, centre.y, 0.01);
    // The own record sets no sex in SetUp, and the seat then uses the female voice.
    EXPECT_EQ(played(), (std::vector<std::string>{file("FEMALE_FOLD"), file("FOLD")}));

    audio->clearRequests();
    raised.clear();
    // Same record and same state again, as happens when an unrelated update redraws the table.
    // This must not send the cards flying a second time.
    own->setUserInfo(rec);
    EXPECT_EQ(raisedCount(EVENT_TABLE_PLAY_FOLD_ANIMATION.name), 0);
    EXPECT_EQ(raisedCount(EVENT_TABLE_HIDE_OR_SHOW_CHAT_BTN.name), 0);
    EXPECT_TRUE(played().empty());

    // Another seat's fold flies from its first card back, with no chat button event.
    raised.clear();
    auto o = otherRecord();
    o->state = PlayerState::fold;
    other_->setUserInfo(o);
    // Comparing the full list also shows that this seat raised nothing else, neither the chat
    // button event nor the one that hides the action panel.
    EXPECT_EQ(raisedNames(), std::vector<std::string>{EVENT_TABLE_PLAY_FOLD_ANIMATION.name});
}

// --- the countdown

struct WarningCase {
    // A turn length and the moments its warnings fall due, counted from the start. A 15 second
    // turn warns at 15 - 10 = 5 and loops from 15 - 5 = 10.
    float seconds;
    float tenAt;   // when the ten-second warning plays; < 0 never
    float loopAt;  // when the looped warning starts; < 0 never
};

class CountdownTest : public SeatViewTest, public ::testing::WithParamInterface<WarningCase> {
protected:
    // Counts requests by file and by loop flag, so the single ten-second sound and the looped
    // five-second one cannot be mistaken for each other. The audio's request list also holds other
    // operations, hence the check on op.
    int count(const char* key, bool loop) const {
        int n = 0;
        for (auto& r : audio->requests())
            if (r.op == "playEffect" && r.path == file(key) && r.loop == loop) ++n;
        return n;
    }
};

TEST_P(CountdownTest, TheOwnSeatWarnsAtTenAndFiveSecondsLeft) {
    const WarningCase& c = GetParam();
    // The record has to be set first, since it tells the seat that it is the player's own, and
    // only the own seat warns. Sounds from this draw are cleared next.
    own->setUserInfo(ownRecord());
    audio->clearRequests();
    own->startCD(c.seconds);
    EXPECT_TRUE(own->isCD());
    EXPECT_EQ(own->cdProgress()->getPercentage(), 100);
    // Expected count at a time, or -1 too near the moment to say.
    auto due = [](float at, float now) { return at < 0 || now < at - 0.1f ? 0 : now > at + 0.1f ? 1 : -1; };
    // Quarter-second steps are exact in a float, so now does not drift from the clock. The loop
    // runs past the end: for 15 seconds the last pass is at 15.25, when the ring has to be
    // stopped.
    for (float now = 0.25f; now < c.seconds + 0.5f; now += 0.25f) {
        advance(0.25);
        // Passes within 0.1 s of a due time are skipped, as the warning may fall on either side of
        // that frame. With a due time of 5, the pass at 4.75 expects 0, the one at 5 is skipped
        // and the one at 5.25 expects 1.
        if (int n = due(c.tenAt, now); n >= 0) {
            EXPECT_EQ(count("MY_TURN_LEFT_TEN_SECOND", false), n) << now;
        }
        if (int n = due(c.loopAt, now); n >= 0) {
            EXPECT_EQ(count("MY_TURN_LEFT_FIVE_SECOND", true), n) << now;
        }
        if (now < c.seconds - 0.1f) {
            EXPECT_TRUE(own->isCD()) << now;
            // The ring falls evenly with time: 6 seconds into a 15 second turn leaves 100 * (1 - 6
            // / 15) = 60. The margin of 2.5 covers the frame the ring was last updated in.
            EXPECT_NEAR(own->cdProgress()->getPercentage(), 100 * (1 - now / c.seconds), 2.5) << now;
        }
    }
    // Run out: stopped, the ring empty and the loop silenced.
    EXPECT_FALSE(own->isCD());
    EXPECT_EQ(own->cdProgress()->getPercentage(), 0);
    // The handle has to be cleared as well as the sound stopped, otherwise a later stop would act
    // on an old effect.
    EXPECT_EQ(TableRoleView::warningHandle(), eng::NO_EFFECT);
    for (auto& r : audio->requests())
        if (r.op == "playEffect" && r.loop) {
            EXPECT_EQ(audio->effectState(r.handle), eng::EffectState::STOPPED);
        }
}

// A turn that starts at exactly ten seconds gives no ten-second warning, and the four second turn
// gives none at all. The 12.5 row shows that the times are counted back from the end: 2.5 and 7.5.
INSTANTIATE_TEST_SUITE_P(Lengths, CountdownTest,
                         ::testing::Values(WarningCase{15, 5, 10}, WarningCase{8, -1, 3}, WarningCase{4, -1, -1},
                                           WarningCase{10, -1, 5}, WarningCase{12.5f, 2.5f, 7.5f}));

TEST_F(SeatViewTest, AnotherSeatNeverWarnsAndAnySeatsStopSilencesTheLoop) {
    other_->setUserInfo(otherRecord());
    own->setUserInfo(ownRecord());
    audio->clearRequests();
    other_->startCD(15);
    // 14 of 15 seconds passes both moments at which the own seat would have warned.
    advance(14);
    EXPECT_TRUE(played().empty());
    other_->stopCD();

    own->startCD(15);
    // One second past the start of the loop at 10, so there is a running effect to silence.
    advance(11);
    const eng::EffectHandle loop = TableRoleView::warningHandle();
    ASSERT_NE(loop, eng::NO_EFFECT);
    EXPECT_EQ(audio->effectState(loop), eng::EffectState::PLAYING);
    // other_ has no countdown running at this point. The warning handle is shared by the seats, so
    // stopping one of them ends the loop that another started.
    other_->stopCD();  // the turn passed on
    EXPECT_EQ(audio->effectState(loop), eng::EffectState::STOPPED);
    own->stopCD();
    audio->clearRequests();
    advance(5);
    EXPECT_TRUE(played().empty()) << "stopping the ring cancels the warnings not yet due";
}

TEST_F(SeatViewTest, DrawingTheTurnAgainKeepsTheRingButStartingItRestartsIt) {
    auto rec = otherRecord();
    rec->state = PlayerState::acting;
    other_->setUserInfo(rec);
    advance(6);
    const float running = other_->cdProgress()->getPercentage();
    // The turn state starts a 15 second ring by itself: 6 seconds gone leaves 9 / 15, or 60
    // percent.
    EXPECT_NEAR(running, 60, 2);
    // Table updates redraw a seat in the middle of its turn, and a restart here would hand the
    // player extra time on screen.
    other_->setUserInfo(rec);
    EXPECT_NEAR(other_->cdProgress()->getPercentage(), running, 0.01);
    other_->startCD(15);
    EXPECT_EQ(other_->cdProgress()->getPercentage(), 100);
    // Half of the restarted 15 seconds, which also puts the tint halfway between green and red,
    // near 128 for both channels.
    advance(7.5);
    EXPECT_NEAR(other_->cdProgress()->getPercentage(), 50, 2);
    // The tint runs from green to red with the ring.
    eng::Color3B tint = other_->cdProgress()->getColor();
    EXPECT_NEAR(tint.r, 128, 6);
    EXPECT_NEAR(tint.g, 128, 6);
    // Leaving the turn state through a plain redraw is enough to stop the ring; no separate stopCD
    // call is needed.
    rec->state = PlayerState::check;
    other_->setUserInfo(rec);
    EXPECT_FALSE(other_->isCD());
    EXPECT_EQ(other_->cdProgress()->getPercentage(), 0);
}

// --- cards

TEST_F(SeatViewTest, OwnSeatShowsItsFacesOtherSeatsShowBacks) {
    auto rec = ownRecord();
    // Real card codes: the ace of suit 0 is 4 * 12 + 0 = 48 and the ten of suit 1 is 4 * 8 + 1 =
    // 33.
    rec->handCard = {card(14, 0), card(10, 1)};
    rec->state = PlayerState::no_action;
    own->setUserInfo(rec);
    EXPECT_FALSE(own->self_cards[0]->isVisible()) << "state 1: the deal flight turns the own cards";
    rec->state = PlayerState::check;
    own->setUserInfo(rec);
    ASSERT_EQ(own->self_cards.size(), 2u);
    EXPECT_TRUE(own->self_cards[0]->isVisible());
    EXPECT_TRUE(own->self_cards[1]->isVisible());
    EXPECT_EQ(own->self_cards[0]->realValue(), card(14, 0));
    EXPECT_EQ(own->self_cards[1]->realValue(), card(10, 1));
    // The own seat shows faces in place of backs, so both sets must not be visible together.
    for (auto* back : own->cards) EXPECT_FALSE(back->isVisible());
    // A dimmed own seat keeps its cards at full strength.
    rec->state = PlayerState::fold;
    own->setUserInfo(rec);
    EXPECT_EQ(own->root()->getOpacity(), 100);
    // Displayed opacity includes what is inherited from the parents. The root is at 100 here, so
    // 255 shows that the cards do not take over the seat's dimming, while the name below does.
    EXPECT_EQ(own->self_cards[0]->root()->getDisplayedOpacity(), 255);
    EXPECT_EQ(own->self_cards[0]->bg()->getDisplayedOpacity(), 255);
    EXPECT_LT(own->name->getDisplayedOpacity(), 255);
    rec->state = PlayerState::out;
    // Without hole cards the faces from the last hand have to go, even though the seat itself
    // stays.
    rec->handCard.clear();
    own->setUserInfo(rec);
    EXPECT_FALSE(own->self_cards[0]->isVisible());

    auto o = otherRecord();
    o->handCard = {CARD_BACK, CARD_BACK};
    o->state = PlayerState::raise;
    other_->setUserInfo(o);
    for (auto* back : other_->cards) EXPECT_TRUE(back->isVisible());
    // The left-half view builds no face cards for the player's hand, so code that reads self_cards
    // has to allow for an empty list.
    EXPECT_TRUE(other_->self_cards.empty());
    EXPECT_FALSE(getNode(other_->root().get(), "FileNode_shoupai1")->isVisible());

    // A right-half seat that is not the player's own shows backs even for real codes.
    auto right = makeSeat({100, 200}, true);
    // The rival's record in a right-half seat separates the two conditions: the half alone must
    // not turn another player's cards face up.
    o->handCard = {card(14, 2), card(14, 3)};
    right->setUserInfo(o);
    for (auto* back : right->cards) EXPECT_TRUE(back->isVisible());
    for (auto& face : right->self_cards) EXPECT_FALSE(face->isVisible());
}

TEST_F(SeatViewTest, TheAnimatedDealTurnsTheOwnCardsOneAfterTheOther) {
    own->setUserInfo(ownRecord());
    own->showDealCard({card(2, 2), card(7, 3)}, true);
    // The flips and their callbacks run as scene actions, so frames of zero length let them happen
    // without moving the clock.
    frame(0);
    frame(0);
    // Each own card asks for its own flip, 0.15 seconds long, against 0.3 for the cards turned at
    // showdown.
    EXPECT_EQ(flips, (std::vector<float>{0.15f, 0.15f}));
    EXPECT_EQ(own->self_cards[0]->realValue(), card(2, 2));
    EXPECT_EQ(own->self_cards[1]->realValue(), card(7, 3));
    EXPECT_TRUE(own->self_cards[1]->isVisible());
}

// --- the own best hand

struct HandCase {
    // Printed when a row fails, since the card codes alone are hard to read.
    const char* what;
    std::vector<int64_t> hand;
    std::vector<int64_t> board;
    // A lower number is a stronger hand: 2 straight flush, 3 four of a kind, 4 full house, 5
    // flush, 6 straight, 7 three of a kind, 8 two pairs, 9 one pair, 10 high card.
    int index;  // 0: no label
};

// bestHandIndexOf is static and works on codes alone, so these cases need neither a scene nor a
// seat.
class BestHandTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(BestHandTest, TheFirstYesInOrderNamesTheHand) {
    const HandCase& c = GetParam();
    EXPECT_EQ(TableRoleView::bestHandIndexOf(c.hand, c.board), c.index) << c.what;
}

// The ace also counts low, as in the wheel row. In the row with flush and straight apart, suit 1
// holds 9, 8, 6, 5 and 2, but the run 9 to 5 needs the seven of suit 0, so the answer is a flush.
// Valid codes end at 4 * 12 + 3 = 51, which is why 99 gives no label, as do a face-down card and a
// wrong number of cards.
INSTANTIATE_TEST_SUITE_P(
    Hands, BestHandTest,
    ::testing::Values(
        HandCase{"aces with one public card", {card(14, 0), card(14, 1)}, {card(5, 2)}, 9},
        HandCase{"ace-high straight flush", {card(14, 2), card(13, 2)}, {card(12, 2), card(11, 2), card(10, 2)}, 2},
        HandCase{"wheel straight flush", {card(14, 3), card(2, 3)}, {card(3, 3), card(4, 3), card(5, 3), card(9, 0)}, 2},
        HandCase{"flush and a straight apart",
                 {card(9, 1), card(8, 1)},
                 {card(7, 0), card(6, 1), card(5, 1), card(2, 1), card(13, 3)},
                 5},
        HandCase{"three pairs", {card(9, 0), card(9, 1)}, {card(4, 0), card(4, 2), card(12, 1), card(12, 3), card(2, 0)}, 8},
        HandCase{"full house over trips", {card(6, 0), card(6, 1)}, {card(6, 2), card(3, 0), card(3, 1)}, 4},
        HandCase{"four of a kind", {card(11, 0), card(11, 1)}, {card(11, 2), card(11, 3), card(2, 0)}, 3},
        HandCase{"straight", {card(10, 0), card(9, 1)}, {card(8, 2), card(7, 3), card(6, 0)}, 6},
        HandCase{"trips", {card(8, 0), card(8, 1)}, {card(8, 2), card(3, 3), card(12, 0)}, 7},
        HandCase{"high card", {card(14, 0), card(9, 1)}, {card(2, 2), card(5, 3), card(7, 0)}, 10},
        HandCase{"a face-down hole card", {card(14, 0), CARD_BACK}, {card(2, 2)}, 0},
        HandCase{"one hole card", {card(14, 0)}, {card(2, 2)}, 0},
        HandCase{"three hole cards", {card(14, 0), card(14, 1), card(14, 2)}, {}, 0},
        HandCase{"six public cards",
                 {card(14, 0), card(14, 1)},
                 {card(2, 0), card(3, 0), card(4, 0), card(5, 0), card(6, 1), card(7, 1)},
                 0},
        HandCase{"a code out of range", {card(14, 0), 99}, {card(2, 2)}, 0}));

TEST_F(SeatViewTest, TheOwnLabelFollowsThePublicCardsUntilShowdown) {
    auto rec = ownRecord();
    rec->handCard = {card(14, 0), card(14, 1)};
    rec->state = PlayerState::check;
    own->setUserInfo(rec);
    auto& events = eng::Director::getInstance().getEventDispatcher();
    // Sent before any public card is dealt: the label works from the two aces alone.
    events.dispatchCustom(EVENT_ROLE_SHOW_SELF_CARD_TYPE.name);
    EXPECT_TRUE(own->cardTypePanel->isVisible()) << "no public card yet still names the pair";
    // The third ace turns the pair into three of a kind. The model only stores the cards; the
    // label changes with the next event.
    ASSERT_TRUE(model->dealCard({0, {card(14, 2), card(5, 3), card(9, 0)}}));
    events.dispatchCustom(EVENT_ROLE_SHOW_SELF_CARD_TYPE.name);
    ASSERT_TRUE(own->cardTypePanel->isVisible());
    EXPECT_EQ(own->cardType->getString(), DZCommonWords::get("GLOBAL_DZ_THREE_OF_A_KIND"));
    // The label panel keeps full strength whatever the seat's own opacity is.
    EXPECT_EQ(own->cardTypePanel->getDisplayedOpacity(), 255);

    // Another right-half seat hears the event but never labels.
    auto third = makeSeat({100, 200}, true);
    // It is built like the own seat but holds the rival's record, so the check has to be on the
    // player and not on the half of the table.
    third->setUserInfo(otherRecord());
    events.dispatchCustom(EVENT_ROLE_SHOW_SELF_CARD_TYPE.name);
    EXPECT_FALSE(third->cardTypePanel->isVisible());

    // Showdown names the hand in its own way, so from here the event must no longer bring the
    // label up.
    own->showFinalCard({{card(14, 0), card(14, 1)}, 7});
    events.dispatchCustom(EVENT_ROLE_SHOW_SELF_CARD_TYPE.name);
    EXPECT_FALSE(own->cardTypePanel->isVisible());
    // resetData ends the showdown, which would allow the label again. Face-down codes then leave
    // no hand to name, so it stays hidden.
    rec->handCard = {CARD_BACK, CARD_BACK};
    own->resetData();
    events.dispatchCustom(EVENT_ROLE_SHOW_SELF_CARD_TYPE.name);
    EXPECT_FALSE(own->cardTypePanel->isVisible());
}

// --- showdown, winner and winnings

TEST_F(SeatViewTest, ShowdownTurnsTheCardsNamesTheHandAndResetClearsIt) {
    auto o = otherRecord();
    o->handCard = {CARD_BACK, CARD_BACK};
    o->state = PlayerState::allin;
    other_->setUserInfo(o);
    // Two queens with hand type 9, one pair in the same numbering as bestHandIndexOf.
    other_->showFinalCard({{card(12, 0), card(12, 3)}, 9});
    frame(0);
    EXPECT_EQ(flips, (std::vector<float>{0.3f, 0.3f}));
    EXPECT_TRUE(other_->finalState());
    // The showdown uses its own pair of cards, finalCard, because a left-half seat has no face
    // cards to turn.
    for (auto& c : other_->finalCard) EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(other_->finalCard[1]->realValue(), card(12, 3));
    EXPECT_EQ(other_->operateTxt->getString(), DZCommonWords::get("GLOBAL_DZ_ONE_PAIR"));
    EXPECT_TRUE(other_->operateTxt->isVisible());
    for (auto* back : other_->cards) EXPECT_FALSE(back->isVisible());
    // A refresh while showing down keeps name, picture and backs away.
    other_->setUserInfo(o);
    EXPECT_FALSE(other_->name->isVisible());
    EXPECT_FALSE(other_->operateSpr->isVisible());
    EXPECT_FALSE(other_->cards[0]->isVisible());

    other_->showWinCardTypebyCardType(4);
    EXPECT_TRUE(other_->winPanel->isVisible());
    EXPECT_EQ(other_->winCardType->getTextureName(), "dz/image/dz_desk/desk_hly.png");
    // The winner's picture takes the place of the plain hand name, so the two are not shown
    // together.
    EXPECT_FALSE(other_->operateTxt->isVisible());

    // Greyed by hand so that the white found after the reset proves the tint is restored. Without
    // that, the card would start the next hand grey.
    other_->finalCard[0]->setColor(DZPai::GREY);
    other_->resetData();
    EXPECT_FALSE(other_->finalState());
    for (auto& c : other_->finalCard) EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(other_->finalCard[0]->root()->getColor(), DZPai::WHITE);
    EXPECT_FALSE(other_->winPanel->isVisible());
    EXPECT_FALSE(other_->winCardType->isVisible());
    EXPECT_TRUE(other_->name->isVisible());
}

TEST_F(SeatViewTest, WinningsFloatOverTheHeadThenTheCompletionRuns) {
    auto rec = ownRecord();
    own->setUserInfo(rec);
    int done = 0;
    // Kind 1 uses the first amount, money, and kind 2 the second, experience. The completion has
    // to run once, after the label is gone.
    own->showSelfAddMoneyOrExp({25000, 0}, 1, [&] { ++done; });
    // The view adds to the record it was given: 5000 + 25000 = 30000. A caller that adds the
    // winnings as well would count them twice.
    EXPECT_EQ(rec->money, 30000);
    EXPECT_EQ(own->money->getString(), "3.00万");
    eng::Node* found = getNode(own->headFrame, "Label_addMoneyOrExp");
    ASSERT_NE(found, nullptr);
    // Holds the label alive after it leaves the scene, so its missing parent can be checked
    // further down.
    auto held = found->shared_from_this();
    // The floating text has a colon where the stack text has the ten-thousand sign, and 25000 is
    // cut to 2.5.
    EXPECT_EQ(dynamic_cast<eng::ui::GlyphLabel*>(found)->getString(), "+2.5:");
    const float y0 = held->getPosition().y;
    advance(1.0);
    // The label climbs 20 units within the first second and is removed, with the completion,
    // before 1.4 seconds.
    EXPECT_NEAR(held->getPosition().y, y0 + 20, 0.5);
    EXPECT_EQ(done, 0);
    advance(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(held->getParent(), nullptr);

    // Called without a completion, which is optional. The first label is gone by now, so the
    // lookup by name finds the new one.
    own->showSelfAddMoneyOrExp({0, 35}, 2);
    eng::Node* exp = getNode(own->headFrame, "Label_addMoneyOrExp");
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::GlyphLabel*>(exp)->getString(), "+35");
    EXPECT_EQ(rec->money, 30000) << "experience leaves the stack alone";
    bool mark = false;
    // The experience mark is a sprite without a name to look up, so the children are searched for
    // its picture.
    for (auto& c : exp->getChildren())
        if (auto* s = dynamic_cast<eng::Sprite*>(c.get())) mark = mark || s->getTextureName() == "dz/image/dz_desk/desk_jy.png";
    EXPECT_TRUE(mark);
}

// One amount with both of its texts: the stack under the seat and the floating winnings.
struct TextCase {
    int64_t amount;
    std::string stack;
    std::string add;
};

class SeatTextTest : public ::testing::TestWithParam<TextCase> {};

// Cutting keeps a stack from looking larger than it is: 19999 is 1.9999 ten-thousands and reads
// 1.99, not 2.00.
TEST_P(SeatTextTest, AmountsAreCutNeverRounded) {
    const TextCase& c = GetParam();
    EXPECT_EQ(TableRoleView::moneyText(c.amount), c.stack) << c.amount;
    EXPECT_EQ(TableRoleView::addText(c.amount), c.add) << c.amount;
}

// Below 10000 the number is written out. The stack text moves to a larger unit at 100000000, while
// the winnings stay in ten-thousands: 123456789 gives 1.23 in one and 12345.67 in the other.
INSTANTIATE_TEST_SUITE_P(Amounts, SeatTextTest,
                         ::testing::Values(TextCase{0, "0", "+0"}, TextCase{9999, "9999", "+9999"},
                                           TextCase{10000, "1.00万", "+1.00:"}, TextCase{15000, "1.5万", "+1.5:"},
                                           TextCase{19999, "1.99万", "+1.99:"},
                                           TextCase{99999999, "9999.99万", "+9999.99:"},
                                           TextCase{100000000, "1.00亿", "+10000.00:"},
                                           TextCase{120000000, "1.2亿", "+12000.00:"},
                                           TextCase{123456789, "1.23亿", "+12345.67:"}));

TEST_F(SeatViewTest, NamesAreCutToEightColumnsAndHeadsFollowSexAndIcon) {
    struct Case {
        std::string nick, shown;
        int64_t sex, icon;
        std::string headPicture;
    };
    // A Chinese character takes two columns and a Latin letter one, so the third name keeps 2 + 3
    // * 2 = 8 columns. Sex 1 picks a b picture and the others a g picture. Icons 0 and 99 fall
    // back to picture 1.
    const std::vector<Case> cases = {
        {"一二三四五六", "一二三四", 0, 4, "dz/image/dz_common/tykj/g4.png"},
        {"abcdefghij", "abcdefgh", 1, 10, "dz/image/dz_common/tykj/b10.png"},
        {"ab一二三四", "ab一二三", 1, 0, "dz/image/dz_common/tykj/b1.png"},
        {"", "", 2, 99, "dz/image/dz_common/tykj/g1.png"},
    };
    auto rec = otherRecord();
    // The same seat is redrawn for each case, so a name or head left over from the case before
    // would show up as a failure.
    for (const auto& c : cases) {
        rec->strNickName = c.nick;
        rec->sex = c.sex;
        rec->icon = c.icon;
        other_->setUserInfo(rec);
        EXPECT_EQ(other_->name->getString(), c.shown) << c.nick;
        EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(other_->head)->getImageName(), c.headPicture) << c.nick;
    }
}

// --- bad records

TEST_F(SeatViewTest, BadRecordsAreDrawnSoundly) {
    // Has to exist before the bad records are drawn, since the last two checks count what was
    // logged in between.
    eng::test::LogCapture log;
    // A server seat outside 0-8 is never the own seat, even when it matches nothing sane.
    auto odd = std::make_shared<SeatRecord>(*ownRecord());
    odd->seat = 12;
    odd->state = 42;  // unknown: drawn as looking on
    odd->handCard = {card(14, 0), card(14, 1)};
    own->setUserInfo(odd);
    EXPECT_FALSE(own->isSelf());
    EXPECT_EQ(own->root()->getOpacity(), 100);
    EXPECT_TRUE(own->name->isVisible());
    EXPECT_FALSE(own->operateSpr->isVisible());
    EXPECT_FALSE(own->isCD());
    odd->seat = -1;
    own->setUserInfo(odd);
    EXPECT_FALSE(own->isSelf());

    // No record: the seat keeps what it shows.
    own->setUserInfo(nullptr);
    EXPECT_EQ(own->userInfo(), odd);

    // Showdown codes without a face and hand types out of range change nothing they cannot draw.
    own->showFinalCard({{CARD_BACK, 99}, 15});
    frame(0);
    EXPECT_TRUE(flips.empty());
    EXPECT_FALSE(own->operateTxt->isVisible());
    own->showFinalCard({{}, 0});
    own->showWinCardTypebyCardType(11);
    EXPECT_FALSE(own->winCardType->isVisible());
    own->showWinCardTypebyCardType(-3);
    EXPECT_FALSE(own->winPanel->isVisible());
    // A turn without any time starts no ring at all, rather than one that ends at once.
    own->startCD(0);
    EXPECT_FALSE(own->isCD());
    // Bad input is skipped on screen but reported in the log, so both sides are checked.
    EXPECT_GT(log.problems("outside 0-8"), 0);
    EXPECT_GT(log.problems("unknown player state 42"), 0);
}

TEST_F(SeatViewTest, AnEmptyRecordHidesTheSeatUntilShownAgain) {
    auto rec = std::make_shared<SeatRecord>();
    rec->seat = 6;
    rec->isEmpty = true;
    other_->setUserInfo(rec);
    EXPECT_FALSE(other_->isVisible());
    // Visibility can be set from outside without a new record; the empty record hides the seat
    // only at the moment it is drawn.
    other_->setVisible(true);
    EXPECT_TRUE(other_->isVisible());
}

TEST_F(SeatViewTest, SittingDownFadesInAndATapOpensThePlayerCard) {
    std::vector<int64_t> opened;
    // The opener captures a local by reference, so it must not be called once the test body has
    // ended. TearDown clears it.
    TableRoleView::setPlayerCardOpener([&](int64_t uid) { opened.push_back(uid); });
    auto o = otherRecord();
    o->state = PlayerState::raise;
    other_->setUserInfo(o);
    other_->sitdown();
    // The fade starts from nothing at once, before a frame has passed, so the seat does not flash
    // up first.
    EXPECT_EQ(other_->root()->getOpacity(), 0);
    advance(0.6);
    EXPECT_EQ(other_->root()->getOpacity(), 255) << "the fade ends by drawing the state again";
    tap(other_->root().get(), "Button_player");
    EXPECT_EQ(opened, std::vector<int64_t>{OTHER_UID});
    EXPECT_EQ(raisedCount(EVENT_TABLE_BACK_BUTTON_RECYCLING.name), 1);
    const eng::Vec2 p = other_->getPlayerPos();
    // The player position is a point inside the seat, 60 right and 90 up from the seat's own
    // position at 600, 200.
    EXPECT_NEAR(p.x, 660, 0.5);
    EXPECT_NEAR(p.y, 290, 0.5);
    EXPECT_EQ(other_->getPosition(), (eng::Vec2{600, 200}));
}

// A turn that starts while the seat fades in keeps its countdown when the fade redraws the seat.
TEST_F(SeatViewTest, ACountdownStartedDuringTheSitDownFadeRunsOn) {
    auto o = otherRecord();
    o->state = PlayerState::no_action;
    other_->setUserInfo(o);
    other_->sitdown();
    advance(0.2);
    // The record still says no action while the ring runs. The redraw at the end of the fade would
    // normally stop a ring in that state, so it has to make an exception.
    other_->startCD(15);
    // 0.7 seconds since sitting down, which is past the end of the fade.
    advance(0.5);
    EXPECT_TRUE(other_->isCD()) << "the fade's end stopped the countdown";
    EXPECT_EQ(other_->root()->getOpacity(), 255);
    // The exception covers only the redraw that ends the fade; afterwards the state decides again.
    other_->changeState();
    EXPECT_FALSE(other_->isCD()) << "a later redraw of a seat not in its turn still stops it";
}

// --- how it looks

TEST_F(SeatViewTest, Screenshot) {
    // An empty path means no picture is wanted. The scene is still built and run, and only the
    // saving at the end is skipped.
    const std::string path = shotPath("table_seats.png");
    auto felt = eng::LayerColor::create({30, 128, 73, 255}, {1136, 640});
    under->addChild(felt, 1);
    own->root()->setPosition({470, 60});
    other_->root()->setPosition({60, 380});
    // The own seat in its turn with its cards and label.
    auto rec = ownRecord();
    rec->handCard = {card(14, 0), card(14, 1)};
    rec->state = PlayerState::acting;
    rec->money = 123456789;
    ASSERT_TRUE(model->dealCard({0, {card(14, 2), card(5, 3), card(9, 0)}}));
    own->setUserInfo(rec);
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_ROLE_SHOW_SELF_CARD_TYPE.name);
    // Another raises, one folded, one shows down and wins, one looks on.
    auto o = otherRecord();
    o->handCard = {CARD_BACK, CARD_BACK};
    o->state = PlayerState::raise;
    other_->setUserInfo(o);
    // Builds a further left-half seat with a record of its own that the model does not know. The
    // caller keeps the returned view in a local, so it lives until the picture is taken.
    auto mk = [&](eng::Vec2 at, const char* nick, int64_t sex, int64_t icon, int64_t money, int64_t state) {
        auto r = std::make_shared<SeatRecord>();
        r->seat = 7, r->isEmpty = false, r->strNickName = nick, r->sex = sex, r->icon = icon, r->money = money;
        r->state = state, r->handCard = {CARD_BACK, CARD_BACK};
        auto v = makeSeat(at, false);
        v->setUserInfo(r);
        return v;
    };
    auto folded = mk({260, 380}, "小明同学", 1, 5, 15000, PlayerState::fold);
    auto winner = mk({460, 380}, "Lucky Seven", 0, 7, 980000, PlayerState::allin);
    winner->showFinalCard({{card(13, 1), card(13, 2)}, 4});
    winner->showWinCardTypebyCardType(4);
    auto looker = mk({660, 380}, "旁观者", 0, 2, 2500, PlayerState::look);
    auto checker = mk({860, 380}, "checker", 1, 9, 52000, PlayerState::check);
    // Takes 3 of the 15 seconds off the own ring, so the picture shows it partly run down at 80
    // percent.
    advance(3);
    // Started only now, because the floating label is gone within 1.4 seconds and would not
    // survive the 3 seconds above.
    own->showSelfAddMoneyOrExp({0, 120}, 2);
    advance(0.5);
    if (!path.empty()) saveShot(path);
}

TEST_F(SeatViewTest, ScreenshotOfAFoldedOwnSeatAndARunningOutTurn) {
    const std::string path = shotPath("table_seats_fold.png");
    auto felt = eng::LayerColor::create({30, 128, 73, 255}, {1136, 640});
    under->addChild(felt, 1);
    own->root()->setPosition({470, 60});
    other_->root()->setPosition({300, 380});
    auto rec = ownRecord();
    rec->handCard = {card(7, 1), card(2, 0)};
    rec->state = PlayerState::fold;
    // A folded own seat shows the contrast between the dimmed seat and its cards at full strength.
    own->setUserInfo(rec);
    auto o = otherRecord();
    o->handCard = {CARD_BACK, CARD_BACK};
    o->state = PlayerState::acting;
    other_->setUserInfo(o);
    advance(12);  // three seconds left: the ring is short and nearly red
    // Built after the 12 seconds have passed, so its floating winnings are still in the air 0.4
    // seconds later, when the picture is taken.
    auto winner = makeSeat({640, 380}, false);
    auto w = std::make_shared<SeatRecord>();
    w->seat = 6, w->isEmpty = false, w->strNickName = "河牌王", w->icon = 8, w->money = 4560000, w->state = 1;
    winner->setUserInfo(w);
    winner->showWinCardTypebyCardType(2);
    winner->showSelfAddMoneyOrExp({25000, 0}, 1);
    advance(0.4);
    EXPECT_FALSE(getNode(own->root().get(), "Sprite_paixing")->isVisible());
    if (!path.empty()) saveShot(path);
}

}  // namespace
}  // namespace felt::test
