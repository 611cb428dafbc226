// A whole hand fed as server messages, with the model and the order of the table events checked
// after each message.
#include "TableFixture.h"

namespace felt::test {
namespace {

using Events = std::vector<std::string>;

// Messages go in under server seats and the results are read by client seat. With an own seat at
// the table the seats are turned until it lies at 5: with own seat 2, server seat 5 lands at 8,
// and server seat 7 would come to 10, which wraps round the nine seats to 1. Without an own seat
// the client seat is the server seat plus 1.
class WholeHand : public TableTest {
protected:
    // Own seat 2 (client 5); players on server seats 5 (client 8) and 7 (client 1).
    static constexpr int64_t ME = 1000, FIVE = 2000, SEVEN = 3000;
    // These getters look the record up again on each call, so no record is carried from one
    // message to the next. They fit only a table where the own seat is 2.
    SeatRecordPtr me() { return model().getPlayInfoByClientSeat(5); }
    SeatRecordPtr five() { return model().getPlayInfoByClientSeat(8); }
    SeatRecordPtr seven() { return model().getPlayInfoByClientSeat(1); }

    // The amount is what this one action adds to the seat's bet in the round, while money is the
    // stack left after it and is taken as sent. Seat 7 betting 100 out of 4000 is therefore fed as
    // 100 and 3900.
    void bet(int64_t seat, int64_t amount, int64_t money, int64_t state) {
        PlayerBetServerMsg m;
        m.set_seat(seat);
        m.set_bet(amount);
        m.set_money(money);
        m.set_state(state);
        feed(224, m);
    }
    // Type 1 carries the user's own hole cards and type 0 the cards put on the board, so the same
    // message ends in different parts of the model.
    void deal(int64_t type, std::initializer_list<int64_t> cards) {
        DealCardServerMsg m;
        m.set_type(type);
        for (auto c : cards) m.add_card(c);
        feed(228, m);
    }
};

TEST_F(WholeHand, FromEntryToSettlement) {
    // Chat and voice entries are put in before the entry, so that finding both lists empty
    // afterwards proves that 221 clears them.
    model().setChatInfoInsert({ME, 3, "left from the last table"});
    model().setChatVoiceInsert({"http://v/1|a#3", ME, false});

    // 221: the table, seated, no hand running.
    auto t = table(2, {player(2, ME, 5000, 0, "me"), player(5, FIVE, 3000), player(7, SEVEN, 4000)});
    // The two props are sent against their nindex order, so a model that merely copied the list
    // would have nID 3 in front.
    auto* prop = t.add_items();
    prop->set_nid(3);
    prop->set_nindex(2);
    prop = t.add_items();
    prop->set_nid(1);
    prop->set_nindex(1);
    feed(221, t);
    // The scene comes first, then one sit-down event for each of the three players, then the table
    // event. If the model were filled before the scene was entered, the new scene would miss these
    // events.
    EXPECT_EQ(journal, (Events{"enter TableView", EVENT_TABLE_SITDOWN.name, EVENT_TABLE_SITDOWN.name, EVENT_TABLE_SITDOWN.name,
                               EVENT_TABLE_UPDATE_TABLE_DATA.name}));
    ASSERT_TRUE(lastView);
    EXPECT_EQ(lastView->heard, (Events{EVENT_TABLE_SITDOWN.name, EVENT_TABLE_SITDOWN.name, EVENT_TABLE_SITDOWN.name, EVENT_TABLE_UPDATE_TABLE_DATA.name}))
        << "the new scene hears the filling of the model";
    // Entering the scene is a line of the journal but has no payload, so payload 0 belongs to the
    // second line here.
    EXPECT_EQ(payload<SeatRecordPtr>(0), me());
    EXPECT_EQ(payload<SeatRecordPtr>(1), five());
    EXPECT_EQ(payload<SeatRecordPtr>(2), seven());
    EXPECT_FALSE(payload<std::optional<TurnTimeData>>(3)) << "nobody is acting";
    EXPECT_EQ(me()->strNickName, "me");
    EXPECT_EQ(model().getDealerSeat(), 0);
    EXPECT_EQ(model().getTableInfo()->roomName, "r1");
    ASSERT_EQ(model().getInteractiveProp().size(), 2u);
    EXPECT_EQ(model().getInteractiveProp()[0].nID, 1) << "props ordered by display order";
    EXPECT_TRUE(model().getChatInfo().empty());
    EXPECT_TRUE(model().getChatVoiceInfo().empty());
    EXPECT_TRUE(sent().empty()) << "a seated user is not sat down again";
    // The stages below compare the whole journal and count payloads from 0, so each needs a record
    // emptied of the stage before.
    clear();

    // 223: the hand begins.
    SetBeginTexasGameServerMsg begin;
    begin.set_seat(5);
    begin.set_bigblind(200);
    feed(223, begin);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_SET_DEALER.name}));
    EXPECT_EQ(model().getDealerSeat(), 8);
    EXPECT_EQ(model().getTableInfo()->bigBlind, 200);
    // The three occupied seats go into the hand with state 1, while the six empty ones must stay
    // at 0.
    for (const auto& r : model().getAllRoleInfo()) EXPECT_EQ(r->state, r->isEmpty ? 0 : 1) << r->client_seat;
    clear();

    // 224 twice: the blinds.
    bet(7, 100, 3900, 1);
    bet(2, 200, 4800, 1);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_UPDATE_PLAYER_DATA.name, EVENT_TABLE_UPDATE_PLAYER_DATA.name}));
    EXPECT_EQ(payload<SeatRecordPtr>(0), seven());
    EXPECT_EQ(payload<SeatRecordPtr>(1), me());
    EXPECT_EQ(seven()->bet, 100);
    EXPECT_EQ(me()->bet, 200);
    EXPECT_EQ(me()->money, 4800);
    clear();

    // 228 type 1: hole cards.
    deal(1, {12, 51});
    EXPECT_EQ(journal, (Events{EVENT_TABLE_DEAL_CARD.name}));
    EXPECT_EQ(payload<RoleTable>(0)[5], me());
    EXPECT_EQ(me()->handCard, (std::vector<int64_t>{12, 51}));
    // The message holds just the user's two cards. The other occupied seats get 54 twice, so that
    // they have two cards to show without their values being known.
    EXPECT_EQ(five()->handCard, (std::vector<int64_t>{54, 54}));
    EXPECT_EQ(seven()->handCard, (std::vector<int64_t>{54, 54}));
    EXPECT_TRUE(model().getPlayInfoByClientSeat(2)->handCard.empty()) << "empty seats get no cards";
    clear();

    // 225: the user to act, checking allowed.
    PlayerCanOperationClientMsg turn;
    turn.set_seat(2);
    turn.set_cancheck(1);
    feed(225, turn);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_PLAYER_TURN.name}));
    EXPECT_EQ(payload<PlayerTurnData>(0).seat, 5) << "the event names the client seat";
    EXPECT_EQ(payload<PlayerTurnData>(0).minBet, 0) << "an unset amount to call is 0";
    EXPECT_EQ(model().getCurNeedBet(), 0);
    EXPECT_EQ(model().getCanCheck(), 1);
    EXPECT_EQ(me()->state, 1) << "a turn changes no state";
    clear();

    // 226: the user checks.
    logic->requestOperation({2, std::nullopt});
    auto ops = sentOf<PlayerOperationClientMsg>(226);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].operation(), 2);
    EXPECT_EQ(ops[0].bet(), 0);
    EXPECT_TRUE(journal.empty());
    clear();

    // 227: accepted.
    PlayerOperationResultServerMsg rep;
    rep.set_result(1);
    feed(227, rep);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_PLAY_REP.name}));
    EXPECT_EQ(payload<int64_t>(0), 1);
    clear();

    // 224: the check, then the round ends with 231.
    bet(2, 0, 4800, 2);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_UPDATE_PLAYER_DATA.name}));
    EXPECT_EQ(me()->state, 2);
    EXPECT_EQ(me()->bet, 200);
    clear();

    EndOfTurnServerMsg end;
    end.add_jackpot(500);
    // A pre-action is set right before the round ends, so that finding the default value
    // afterwards shows that 231 drops it.
    model().setPreSelectData({1, 3, 0});
    feed(231, end);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_ROUND_OVER.name}));
    EXPECT_EQ(payload<std::vector<int64_t>>(0), (std::vector<int64_t>{500}));
    EXPECT_EQ(model().getPonds(), (std::vector<int64_t>{500}));
    for (const auto& r : model().getAllRoleInfo()) EXPECT_EQ(r->bet, 0);
    EXPECT_EQ(me()->state, 1);
    EXPECT_EQ(model().getPreSelectData(), PreSelectData{});
    clear();

    // 228 type 0 three times: flop, turn, river.
    deal(0, {0, 13, 26});
    deal(0, {39});
    deal(0, {8});
    EXPECT_EQ(journal, (Events{EVENT_TABLE_OPEN_PUBLIC_CARD.name, EVENT_TABLE_OPEN_PUBLIC_CARD.name, EVENT_TABLE_OPEN_PUBLIC_CARD.name}));
    // In the payload num counts the cards of this message, while card is the whole board so far:
    // the second deal gives num 1 with four cards.
    EXPECT_EQ(payload<OpenPublicCardData>(0).num, 3);
    EXPECT_EQ(payload<OpenPublicCardData>(0).card, (std::vector<int64_t>{0, 13, 26}));
    EXPECT_EQ(payload<OpenPublicCardData>(1).num, 1);
    EXPECT_EQ(payload<OpenPublicCardData>(1).card, (std::vector<int64_t>{0, 13, 26, 39}));
    EXPECT_EQ(payload<OpenPublicCardData>(2).card.size(), 5u);
    EXPECT_EQ(model().getPublicCard(), (std::vector<int64_t>{0, 13, 26, 39, 8}));
    clear();

    // 229: seat 7 shows two pairs (code 7, index 8).
    PublishCardServerMsg show;
    show.set_seat(7);
    show.add_handcard(1);
    show.add_handcard(14);
    for (auto c : {0, 13, 1, 14, 39}) show.add_choicecard(c);
    show.set_cardtype(7);
    feed(229, show);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_SHOW_CARD_TYPE.name}));
    EXPECT_EQ(payload<SeatRecordPtr>(0), seven());
    EXPECT_EQ(seven()->handCard, (std::vector<int64_t>{1, 14}));
    // The code sent is stored one higher, 7 becoming 8, and this index picks the text key. It
    // leaves 0 for a seat that has shown nothing, which is the value after the next 223.
    EXPECT_EQ(seven()->cardType, 8);
    EXPECT_STREQ(HAND_TYPE_KEYS[static_cast<size_t>(seven()->cardType)], "GLOBAL_DZ_TWO_PAIRS");
    EXPECT_EQ(seven()->choiceCard->size(), 5u);
    clear();

    // 240: experience for seat 7, no event.
    GetExpInGameServerMsg exp;
    exp.set_nseat(7);
    exp.set_nexp(15);
    feed(240, exp);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(seven()->winExp, 15);
    clear();

    // 230: seat 7 takes the pot; everybody is out of the hand.
    SettlementServerMsg settle;
    auto* pot = settle.add_info();
    // Seats 2 and 7 both played for the pot but only 7 won it. The entry must therefore name
    // client seat 1 alone, which tells winners from contenders.
    pot->add_seats(2);
    pot->add_seats(7);
    pot->add_winners(7);
    pot->set_money(500);
    feed(230, settle);
    EXPECT_EQ(journal, (Events{EVENT_TABLE_SETTLE_POND.name}));
    const auto& entries = payload<std::vector<SettleEntry>>(0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].seat, (std::vector<int>{1}));
    EXPECT_EQ(entries[0].money, 500);
    for (const auto& r : model().getAllRoleInfo()) EXPECT_EQ(r->state, 0);
    EXPECT_EQ(seven()->cardType, 8) << "the shown hand stays until the next hand";

    // The next 223 clears the hand.
    clear();
    // The same message is fed once more. Board, pots, shown hand and experience all outlived the
    // settlement and have to go here, or they would show up in the new hand.
    feed(223, begin);
    EXPECT_TRUE(model().getPublicCard().empty());
    EXPECT_TRUE(model().getPonds().empty());
    EXPECT_EQ(seven()->cardType, 0);
    EXPECT_EQ(seven()->winExp, 0);
    EXPECT_TRUE(me()->handCard.empty());
}

TEST_F(WholeHand, EntryDuringATurnRestartsTheCountdownOfTheActingSeat) {
    // Own seat -1 means the user is watching. State 7 marks server seat 3 as acting, so the
    // countdown names client seat 3 + 1 = 4 and takes the 9 from the message.
    auto t = table(-1, {player(3, FIVE, 3000, 7), player(8, SEVEN, 4000, 2)}, 1);
    t.set_remainopertime(9);
    feed(221, t);
    ASSERT_EQ(journal.back(), EVENT_TABLE_UPDATE_TABLE_DATA.name);
    const auto& turn = std::any_cast<const std::optional<TurnTimeData>&>(payloads.back());
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->seat, 4);
    EXPECT_EQ(turn->time, 9);
}

TEST_F(WholeHand, TwoBetsInOneRoundAddUp) {
    feed(221, table(-1, {player(4, FIVE, 3000)}, 1));
    // The second message brings 40 on top of the 20, giving 60. Had the amount been a running
    // total, the bet would end at 40.
    bet(4, 20, 2980, 4);
    bet(4, 40, 2940, 4);
    EXPECT_EQ(model().getPlayInfoByClientSeat(5)->bet, 60);
}

// Round end and settlement keep some states and reset the others.
struct StateCase {
    uint16_t command;
    std::vector<int64_t> before;
    std::vector<int64_t> after;
};

class StateReset : public TableTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateReset, KeepsFoldedAllInAndOut) {
    const auto& c = GetParam();
    auto t = table(-1, {}, 1);
    for (size_t i = 0; i < c.before.size(); ++i)
        *t.add_players() = player(static_cast<int64_t>(i), 100 + static_cast<int64_t>(i), 1000, c.before[i]);
    feed(221, t);
    // Any command other than 231 is run as a settlement, so a new case with another number would
    // need its own branch.
    if (c.command == 231) {
        EndOfTurnServerMsg m;
        m.add_jackpot(10);
        feed(231, m);
    } else {
        SettlementServerMsg m;
        m.add_info()->set_money(10);
        feed(230, m);
    }
    for (size_t i = 0; i < c.after.size(); ++i)
        EXPECT_EQ(model().getPlayInfoByClientSeat(static_cast<int>(i) + 1)->state, c.after[i]) << "seat " << i;
}

// At the end of a round 2, 4 and 7 go back to 1, while 0, 5, 6 and 8 stay. Settlement is stricter:
// of 5, 8, 1 and 7 only the 8 survives, and the rest become 0.
INSTANTIATE_TEST_SUITE_P(States, StateReset,
                         ::testing::Values(StateCase{231, {0, 2, 4, 5, 6, 7, 8}, {0, 1, 1, 5, 6, 1, 8}},
                                           StateCase{230, {5, 8, 1, 7}, {0, 8, 0, 0}}));

TEST_F(WholeHand, HoleCardsWhileWatchingAreAllBacks) {
    feed(221, table(-1, {player(0, FIVE, 3000), player(4, SEVEN, 4000)}, 1));
    SetBeginTexasGameServerMsg begin;
    begin.set_seat(0);
    feed(223, begin);
    deal(1, {12, 51});
    // Client seat 5 is server seat 4 here and not the user's place. The cards 12 and 51 must not
    // land there just because the own seat is usually drawn at 5.
    for (int c : {1, 5}) EXPECT_EQ(model().getPlayInfoByClientSeat(c)->handCard, (std::vector<int64_t>{54, 54}));
    EXPECT_TRUE(model().getTempSelfInfo()->handCard.empty());
}

TEST_F(WholeHand, SeatUpdatesFillAndEmptyOneSeat) {
    feed(221, table(2, {player(2, ME, 5000), player(6, FIVE, 3000)}, 1));
    UpdateSeatInfoServerMsg fill;
    fill.set_seat(0);
    *fill.mutable_player() = player(0, SEVEN, 4000);
    feed(222, fill);
    UpdateSeatInfoServerMsg leave;
    leave.set_seat(6);
    // The empty flag wins over the player record in the same message. The seat keeps its server
    // number 6, but the user id drops to 0 and a lookup by that id finds nobody.
    leave.set_isempty(1);
    *leave.mutable_player() = player(6, FIVE, 3000);
    feed(222, leave);
    EXPECT_EQ(journal.back(), EVENT_TABLE_UPDATE_SEAT.name);
    // The last two payloads belong to the two 222 messages, whatever the entry raised before them.
    const auto& first = std::any_cast<const UpdateSeatData&>(payloads[payloads.size() - 2]);
    EXPECT_EQ(first.seat, 3);
    EXPECT_EQ(first.info->uid, SEVEN);
    EXPECT_FALSE(first.info->isEmpty);
    EXPECT_EQ(model().getPlayInfoByClientSeat(3), first.info);
    const auto& second = std::any_cast<const UpdateSeatData&>(payloads.back());
    EXPECT_EQ(second.seat, 9);
    EXPECT_TRUE(second.info->isEmpty) << "an emptied seat ignores the player sent with it";
    EXPECT_EQ(second.info->uid, 0);
    EXPECT_EQ(second.info->seat, 6);
    EXPECT_EQ(model().getRoleInfoByUid(FIVE), nullptr);
}

}  // namespace
}  // namespace felt::test
