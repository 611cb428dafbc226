// Server input the table cannot hold: each message is logged and ignored, and the model, the
// scene and the wire stay as they were. Plus the messages that may come before any table.
#include <functional>

#include "TableFixture.h"

namespace felt::test {
namespace {

// One bad message: the name becomes the test's suffix, and frame builds the bytes only when the
// test body runs.
struct BadInput {
    std::string name;
    std::function<std::string()> frame;
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.name; }
};

template <class M>
std::string frameOf(uint16_t id, const M& m) {
    return encodeFrame(id, m);
}

// A seated table (own seat 2, players on 5 and 7) in the middle of a hand with the flop out.
class BadServerInput : public TableTest, public ::testing::WithParamInterface<BadInput> {
protected:
    // Order matters: the base SetUp builds the client, 221 seats the player, and then the hand
    // messages land on a table. The model ends up with hole cards, three public cards and a pot,
    // so a bad message applied even in part has something to change in the snapshot.
    void SetUp() override {
        TableTest::SetUp();
        feed(221, table(2, {player(2, 1000, 5000), player(5, 2000, 3000), player(7, 3000, 4000)}));
        SetBeginTexasGameServerMsg begin;
        begin.set_seat(5);
        begin.set_bigblind(200);
        feed(223, begin);
        DealCardServerMsg hole;
        hole.set_type(1);
        hole.add_card(12);
        hole.add_card(51);
        feed(228, hole);
        DealCardServerMsg flop;
        for (auto c : {0, 13, 26}) flop.add_card(c);
        feed(228, flop);
        EndOfTurnServerMsg end;
        end.add_jackpot(300);
        feed(231, end);
        // Drops what the setup itself journaled and logged. The test expects an empty journal and
        // must find "ignored" in a line its own frame caused.
        clear();
    }
};

// The snapshot is taken before the frame goes in; the checks then cover model, events, wire and
// log. The streamed journal.front() is evaluated only if its check fails, so it is not reached on
// an empty vector.
TEST_P(BadServerInput, IsLoggedAndIgnored) {
    const auto before = snapshot(model());
    std::string f = GetParam().frame();
    net->receive(f.data(), f.size());
    EXPECT_EQ(snapshot(model()), before);
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(logged("ignored"));
}

PlayerInfoMsg withCards(PlayerInfoMsg p, std::initializer_list<int64_t> cards) {
    for (auto c : cards) p.add_handcard(c);
    return p;
}

// The frame lambdas run after this function has returned, so they capture by value; a reference to
// a local such as seatUpdate, or to a loop's seat, would dangle by then. In a new case, keep the
// other values valid so that the intended rule is what refuses it.
std::vector<BadInput> badInputs() {
    std::vector<BadInput> v;
    auto seatUpdate = [](int64_t seat, PlayerInfoMsg p) {
        UpdateSeatInfoServerMsg m;
        m.set_seat(seat);
        *m.mutable_player() = p;
        return frameOf(222, m);
    };
    // The table has nine seats counted from 0, so 8 is the last; 9 is the first past the end and
    // -1 the one before the start.
    v.push_back({"seat_update_seat_9", [=] { return seatUpdate(9, player(9, 9, 9)); }});
    v.push_back({"seat_update_seat_minus_1", [=] { return seatUpdate(-1, player(-1, 9, 9)); }});
    v.push_back({"seat_update_hole_card_60", [=] { return seatUpdate(0, withCards(player(0, 9, 9), {60, 1})); }});
    v.push_back({"dealer_seat_9", [] {
                     SetBeginTexasGameServerMsg m;
                     m.set_seat(9);
                     return frameOf(223, m);
                 }});
    for (int64_t seat : {9, -3})
        v.push_back({seat < 0 ? std::string("bet_seat_minus_3") : std::string("bet_seat_9"), [=] {
                         PlayerBetServerMsg m;
                         m.set_seat(seat);
                         m.set_bet(50);
                         return frameOf(224, m);
                     }});
    v.push_back({"turn_seat_12", [] {
                     PlayerCanOperationClientMsg m;
                     m.set_seat(12);
                     m.set_minbet(100);
                     return frameOf(225, m);
                 }});
    auto deal = [](int64_t type, std::vector<int64_t> cards) {
        DealCardServerMsg m;
        m.set_type(type);
        for (auto c : cards) m.add_card(c);
        return frameOf(228, m);
    };
    v.push_back({"public_card_55", [=] { return deal(0, {55}); }});
    // Each card is fine by itself, the count is not: three are out from the setup, and 3 + 3 = 6
    // is more than the five a board holds.
    v.push_back({"sixth_public_card", [=] { return deal(0, {1, 2, 3}); }});
    v.push_back({"hole_card_minus_1", [=] { return deal(1, {-1, 3}); }});
    v.push_back({"one_hole_card", [=] { return deal(1, {12}); }});
    // The show cases start from seat 5, type 3, two hole cards and five chosen cards, and each
    // departs from that in one value.
    auto show = [](int64_t seat, int64_t type, std::vector<int64_t> hand, std::vector<int64_t> choice) {
        PublishCardServerMsg m;
        m.set_seat(seat);
        m.set_cardtype(type);
        for (auto c : hand) m.add_handcard(c);
        for (auto c : choice) m.add_choicecard(c);
        return frameOf(229, m);
    };
    v.push_back({"show_seat_9", [=] { return show(9, 3, {1, 2}, {1, 2, 3, 4, 5}); }});
    v.push_back({"hand_type_10", [=] { return show(5, 10, {1, 2}, {1, 2, 3, 4, 5}); }});
    v.push_back({"hand_type_minus_1", [=] { return show(5, -1, {1, 2}, {1, 2, 3, 4, 5}); }});
    v.push_back({"show_one_hole_card", [=] { return show(5, 3, {1}, {1, 2, 3, 4, 5}); }});
    v.push_back({"show_choice_card_60", [=] { return show(5, 3, {1, 2}, {1, 2, 3, 4, 60}); }});
    v.push_back({"winner_seat_9", [] {
                     SettlementServerMsg m;
                     auto* i = m.add_info();
                     // Seat 2 is valid and comes first, so paying winners one by one before
                     // checking seat 9 would leave a changed snapshot.
                     i->add_winners(2);
                     i->add_winners(9);
                     i->set_money(300);
                     return frameOf(230, m);
                 }});
    v.push_back({"ten_settlement_entries", [] {
                     SettlementServerMsg m;
                     // Every entry names the valid seat 2, which leaves the number of entries as
                     // the thing to reject.
                     for (int i = 0; i < 10; ++i) m.add_info()->add_winners(2);
                     return frameOf(230, m);
                 }});
    v.push_back({"ten_pots", [] {
                     EndOfTurnServerMsg m;
                     for (int i = 0; i < 10; ++i) m.add_jackpot(10);
                     return frameOf(231, m);
                 }});
    v.push_back({"sit_down_seat_9", [] {
                     BecomePlayerServerMsg m;
                     m.set_result(1);
                     m.set_seats(9);
                     m.set_money(100);
                     return frameOf(235, m);
                 }});
    // The own seat is 2: a second sit-down, elsewhere or on the same seat, has no place to go.
    for (int64_t seat : {4, 2})
        v.push_back({"sit_down_while_seated_at_" + std::to_string(seat), [=] {
                         // Seat 4 is free and seat 2 is the player's own; both numbers are in
                         // range, so it is the seated state that refuses them.
                         BecomePlayerServerMsg m;
                         m.set_result(1);
                         m.set_seats(seat);
                         m.set_money(100);
                         return frameOf(235, m);
                     }});
    v.push_back({"exp_seat_9", [] {
                     GetExpInGameServerMsg m;
                     m.set_nseat(9);
                     m.set_nexp(5);
                     return frameOf(240, m);
                 }});
    // A whole table that cannot be held is not entered either, and nobody is sat down.
    auto entry = [](std::function<void(EnterGameResultServerMsg&)> spoil) {
        // Starts from a viewer's table with two good players and lets the case spoil it. The
        // setup's table is already up, so the unchanged snapshot also shows that a refused entry
        // does not replace it.
        auto t = table(-1, {player(0, 10, 100), player(1, 11, 100)});
        spoil(t);
        return frameOf(221, t);
    };
    v.push_back({"entry_own_seat_9", [=] { return entry([](auto& t) { t.set_seat(9); }); }});
    v.push_back({"entry_dealer_seat_9", [=] { return entry([](auto& t) { t.set_buttonseat(9); }); }});
    v.push_back({"entry_player_seat_9", [=] { return entry([](auto& t) { *t.add_players() = player(9, 12, 100); }); }});
    v.push_back({"entry_hole_card_99", [=] {
                     return entry([](auto& t) { *t.add_players() = withCards(player(4, 12, 100), {54, 99}); });
                 }});
    v.push_back({"entry_public_card_55", [=] { return entry([](auto& t) { t.add_publiccard(55); }); }});
    v.push_back({"entry_six_public_cards", [=] {
                     return entry([](auto& t) {
                         for (int c = 0; c < 6; ++c) t.add_publiccard(c);
                     });
                 }});
    v.push_back({"entry_ten_pots", [=] {
                     return entry([](auto& t) {
                         for (int c = 0; c < 10; ++c) t.add_pots(100);
                     });
                 }});
    return v;
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and refuses
// duplicates, which is why badInputs spells out minus signs.
INSTANTIATE_TEST_SUITE_P(Faults, BadServerInput, ::testing::ValuesIn(badInputs()),
                         [](const auto& p) { return p.param.name; });

TEST_F(TableTest, StandingUpWhileStandingIsLoggedAndIgnored) {
    feed(221, table(-1, {player(0, 10, 100), player(4, 11, 100)}));
    clear();
    const auto before = snapshot(model());
    BecomeViewerServerMsg m;
    m.set_result(1);
    feed(233, m);
    EXPECT_EQ(snapshot(model()), before);
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_TRUE(logged("ignored"));
}

TEST_F(TableTest, AnEntryWhoseSceneIsMissingIsReportedAndFillsNothing) {
    views.clear();
    feed(221, table(-1, {player(0, 10, 100)}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].message.find("TableView"), std::string::npos) << reports[0].message;
    // This report was expected; left in place, it would fail the check at the end of TearDown.
    reports.clear();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(model().getRoleInfoByUid(10), nullptr);
}

// The registry is shared by the whole process, so it is emptied first and last. The first factory
// call finds neither a connection center nor an app and registers nothing; once both are set, the
// same call builds the client.
TEST_F(TableTest, TheSessionFactoryRegistersTheClientAndItsModel) {
    auto& registry = Registry::shared();
    registry.clear();
    createDZGameLogic(registry);
    EXPECT_FALSE(registry.has("DZGameLogic")) << "nothing to build it on";

    auto nets = std::make_shared<NetNotifyCenter>();
    NetConfig config;
    config.name = "game";
    auto game = NetManager::createOffline(config);
    nets->addObserver("game", game);
    registry.set("NetNotifyCenter", nets);
    registry.set("App", std::make_shared<MyApp>(MyAppConfig{{VIEW_ROOT_HALL_LOGIN}, "MainScene"}, views));
    createDZGameLogic(registry);
    auto* built = registry.get<DZGameLogic>("DZGameLogic");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(registry.getShared<TableModel>("DZTableModel"), built->getTableModel());

    std::string f = encodeFrame(221, table(-1, {player(0, 10, 100)}, 1));
    game->receive(f.data(), f.size());
    EXPECT_EQ(journal.front(), "enter TableView");
    // Server seats count from 0 and client seats from 1, so with no own seat to rotate around,
    // server seat 0 becomes client seat 1.
    EXPECT_EQ(built->getTableModel()->getRoleInfoByUid(10)->client_seat, 1);
    registry.clear();
}

// A dealer seat of -1 is no dealer, also while the rotation would put it on a real seat.
class NoDealer : public TableTest, public ::testing::WithParamInterface<int64_t> {};

// Client seats start at 1, which leaves 0 to mean no dealer. Both ways of setting the dealer are
// tried: the table entry and the start of a hand.
TEST_P(NoDealer, DrawsNoDealer) {
    auto t = table(GetParam(), {}, 1);
    t.set_buttonseat(-1);
    feed(221, t);
    EXPECT_EQ(model().getDealerSeat(), 0);
    SetBeginTexasGameServerMsg begin;
    begin.set_seat(4);
    feed(223, begin);
    // Seat 4 must draw a dealer first, so that the final 0 shows that -1 took it away again.
    EXPECT_NE(model().getDealerSeat(), 0);
    begin.set_seat(-1);
    feed(223, begin);
    EXPECT_EQ(model().getDealerSeat(), 0);
}

INSTANTIATE_TEST_SUITE_P(OwnSeats, NoDealer, ::testing::Values(-1, 0, 4, 7));

// No 221 is fed, so the journal holds no scene entry. The model already has table info to take the
// big blind of 50, and server seat 3 becomes client seat 4.
TEST_F(TableTest, HandMessagesBeforeAnyTableAreHandled) {
    SetBeginTexasGameServerMsg begin;
    begin.set_seat(3);
    begin.set_bigblind(50);
    feed(223, begin);
    EndOfTurnServerMsg end;
    end.add_jackpot(40);
    feed(231, end);
    EXPECT_EQ(journal, (std::vector<std::string>{EVENT_TABLE_SET_DEALER.name, EVENT_TABLE_ROUND_OVER.name}));
    EXPECT_EQ(model().getTableInfo()->bigBlind, 50);
    EXPECT_EQ(model().getDealerSeat(), 4);
    EXPECT_EQ(model().getPonds(), (std::vector<int64_t>{40}));
}

TEST_F(TableTest, AHandStartAtATableWithoutTableInfoKeepsItAbsent) {
    auto t = table(-1, {player(0, 10, 100)}, 1);
    // Unlike the state before any table, this entry leaves the model without table info, so the
    // big blind of 50 has nowhere to go and must not create one.
    t.clear_tableinfo();
    feed(221, t);
    ASSERT_FALSE(model().getTableInfo());
    SetBeginTexasGameServerMsg begin;
    begin.set_seat(0);
    begin.set_bigblind(50);
    feed(223, begin);
    EndOfTurnServerMsg end;
    feed(231, end);
    EXPECT_FALSE(model().getTableInfo());
    // The player came in with state 0, so the 1 shows that the hand messages still reached the
    // seat.
    EXPECT_EQ(model().getPlayInfoByClientSeat(1)->state, 1);
}

}  // namespace
}  // namespace felt::test
