// The local dealer seen from a client on the game conversation: entering and refused entries,
// buy-ins, a hand played to its settlement, time-outs, standing up, leaving, changing tables and a
// game login again in the middle of a hand.
#include <algorithm>
#include <set>

#include "DealerTable.h"
#include "DealerTables.h"
#include "GameMessage.pb.h"
#include "NetFixture.h"

namespace felt::test {
namespace {

using testserver::DealerOptions;

constexpr int64_t ME = 10001;
constexpr int64_t BOT_TABLE = 100001;  // first beginner room: blinds 5/10, take-in 1000-10000

// One received packet. The body is an owned copy, so it can be decoded long after the listener has
// returned, and `at` is the test clock on arrival, used to measure turn times.
struct Frame {
    uint16_t id;
    std::string body;
    double at;
};

// A game connection that keeps every frame the dealer sends.
class TableClient {
public:
    // Only the ids listed here are recorded; for any other id count() stays 0, so a test that
    // waits for a new id must add it first. The listeners capture `this`, so the object has to
    // stay at one address, which holds because client() builds it behind a unique_ptr.
    TableClient(NetTest& test, std::shared_ptr<NetManager> net, std::function<double()> clock) : net_(std::move(net)) {
        for (uint16_t id : {202, 204, 206, 208, 211, 212, 213, 216, 220, 221, 222, 223, 224, 225, 227, 228, 229, 230,
                            231, 233, 235, 237, 239, 249, 261, 301})
            net_->addEventListener(id, [this, id, clock](const NetPacket& p) {
                frames.push_back({id, std::string(p.body), clock()});
            });
        (void)test;
    }
    template <class T>
    void send(uint16_t id, const T& msg) {
        net_->sendMsg(id, msg);
    }
    void login() {
        LoginGameServerClientMsg m;
        m.set_strsession("local-session");
        m.set_id(ME);
        send(201, m);
    }
    void enter(int64_t table, int64_t room = 0) {
        WantEnterTableClientMsg m;
        m.set_id(table);
        m.set_roomid(room);
        send(205, m);
    }
    // Without `money` the field is left unset, which differs on the wire from sending 0.
    void sit(int64_t seat, std::optional<int64_t> money = std::nullopt) {
        BecomePlayerClientMsg m;
        m.set_seats(seat);
        if (money) m.set_money(*money);
        send(234, m);
    }
    void act(int64_t op, int64_t bet = 0) {
        PlayerOperationClientMsg m;
        m.set_operation(op);
        m.set_bet(bet);
        send(226, m);
    }
    // `from` is an index into frames. Tests note frames.size() before a request and count from
    // there, so that answers to earlier requests are not taken for the new one.
    size_t count(uint16_t id, size_t from = 0) const {
        return static_cast<size_t>(std::count_if(frames.begin() + static_cast<std::ptrdiff_t>(from), frames.end(),
                                                 [&](const Frame& f) { return f.id == id; }));
    }
    // Decodes the matching frames in order of arrival. T has to be the message that the id
    // carries; the caller is responsible for that pairing.
    template <class T>
    std::vector<T> all(uint16_t id, size_t from = 0) const {
        std::vector<T> out;
        for (size_t i = from; i < frames.size(); ++i)
            if (frames[i].id == id) {
                T m;
                m.ParseFromString(frames[i].body);
                out.push_back(m);
            }
        return out;
    }
    // Gives a default message when nothing has arrived, whose fields read as zero or empty, so
    // wait with count() before relying on it.
    template <class T>
    T last(uint16_t id) const {
        auto v = all<T>(id);
        return v.empty() ? T() : v.back();
    }
    NetManager& net() { return *net_; }

    std::vector<Frame> frames;

private:
    std::shared_ptr<NetManager> net_;
};

// Runs the default scenario with a local dealer added. Tests drive it through a TableClient and
// compare the frames with the dealer's own state, read directly through `server`.
class DealerPeer : public NetTest {
protected:
    Scenario scenario() override {
        Scenario s = Scenario::fromFile(Scenario::defaultPath());
        DealerOptions o;
        // The showdown expected in the settlement test depends on this seed, and so on the other
        // options that shape the play; changing them can change how that hand ends.
        o.seed = 11;
        o.bots = 3;
        // The time-out test measures against this value, so the two must change together.
        o.turnTime = 3;
        o.botThink = 0.1;
        o.streetPause = 0.1;
        o.handPause = 0.5;
        o.botArrival = 1;
        s.dealer = o;
        return s;
    }

    // Returns once the login has been answered with a 202, so that frame is already in `frames`.
    // EXPECT is used because ASSERT cannot leave a function that returns a value.
    std::unique_ptr<TableClient> client() {
        auto c = std::make_unique<TableClient>(*this, connectTo(Conversation::Game), [this] { return now(); });
        c->login();
        EXPECT_TRUE(runUntil([&] { return c->count(202) > 0; }));
        return c;
    }

    // The id must belong to a table the dealer runs, as the result is dereferenced at once.
    testserver::DealerTable& table(int64_t id) { return *server->dealer()->table(id); }

    // The lowest empty seat of 0 to 8, or -1 when all nine are taken. It reads the dealer's state,
    // not the frames, so the answer holds only until someone else sits down.
    int freeSeat(int64_t id) {
        for (int s = 0; s < 9; ++s)
            if (!table(id).core().seat(s).occupied) return s;
        return -1;
    }

    // Enters the table and sits down with a take-in; the 235 that answers it.
    BecomePlayerServerMsg sitAt(TableClient& c, int64_t id, int64_t money) {
        c.enter(id);
        // Counts from the first frame, so this helper suits a client that has not entered a table
        // before.
        EXPECT_TRUE(runUntil([&] { return c.count(221) > 0; }));
        // Marked after the table has arrived and before the request goes out, so the 235 found is
        // the answer to this one.
        const size_t from = c.frames.size();
        c.sit(freeSeat(id), money);
        EXPECT_TRUE(runUntil([&] { return c.count(235, from) > 0; }));
        return c.all<BecomePlayerServerMsg>(235, from).at(0);
    }

    // One answer to the whole sit-and-go list: the dealer's or the scenario's.
    void expectSngList(TableClient& c, const std::string& firstName) {
        QuerySNGMatchInfoClientMsg q;
        q.set_nmatchid(0);
        c.send(247, q);
        ASSERT_TRUE(runUntil([&] { return c.count(249) > 0; }));
        // The condition is never true, so this just lets time pass: a second answer, from the
        // other source, would arrive here and break the count of one below.
        runUntil([] { return false; }, 0.3);
        EXPECT_EQ(c.count(249), 1u);
        const auto list = c.last<UpdataAllSNGMatchInfoServerMsg>(249);
        ASSERT_GE(list.sngmatch_size(), 1);
        EXPECT_EQ(list.sngmatch(0).name(), firstName);
    }
};

TEST_F(DealerPeer, TheRoomsAndTableListsNameTheTablesTheDealerRuns) {
    auto c = client();
    c->send(203, QueryRoomInfoClientMsg());
    QureyTableListClientMsg q;
    // Three pages of room 2 are asked for; together they must give 30 different tables, and the
    // set catches a table that appears on two pages.
    q.set_id(2);
    for (int64_t page : {0, 1, 2}) {
        q.set_pageindex(page);
        c->send(207, q);
    }
    ASSERT_TRUE(runUntil([&] { return c->count(204) == 1 && c->count(208) == 3; }));
    const auto rooms = c->last<UpdataRoomInfoServerMsg>(204);
    int levels[4] = {};
    for (const auto& r : rooms.rooms()) {
        // A table id is the room's beginid plus its place from 1, and the hundred-thousands digit
        // is the level: 100001 / 100000 = 1. Slot 0 of `levels` stays unused.
        ++levels[r.beginid() / 100000];
        for (int64_t k = 1; k <= r.tablenum(); ++k) EXPECT_NE(server->dealer()->table(r.beginid() + k), nullptr);
        // The smallest take-in is 100 big blinds: a big blind of 10 gives 1000.
        EXPECT_EQ(r.mintakemoney(), 100 * r.bigblind());
    }
    EXPECT_EQ(levels[1], 6);
    EXPECT_EQ(levels[2], 1);
    EXPECT_EQ(levels[3], 1);
    std::set<int64_t> ids;
    for (const auto& page : c->all<UpdataTableListServerMsg>(208)) {
        EXPECT_EQ(page.pageamount(), 3);
        for (const auto& t : page.tables()) {
            EXPECT_TRUE(ids.insert(t.id()).second);
            ASSERT_NE(server->dealer()->table(t.id()), nullptr);
            EXPECT_EQ(t.playernum(), table(t.id()).seated());
            EXPECT_EQ(t.mintakemoney(), 100 * t.bigblind());
        }
    }
    EXPECT_EQ(ids.size(), 30u);
}

TEST_F(DealerPeer, EnteringSeatsTheViewerAndABuyInIsChecked) {
    auto c = client();
    c->enter(BOT_TABLE);
    ASSERT_TRUE(runUntil([&] { return c->count(221) > 0; }));
    const auto t = c->last<EnterGameResultServerMsg>(221);
    // A viewer has no seat, shown as -1, and a first entry is not a refresh; the login in mid-hand
    // further down expects 1 there.
    EXPECT_EQ(t.seat(), -1);
    EXPECT_EQ(t.isrefresh(), 0);
    EXPECT_EQ(t.matchtype(), 0);
    EXPECT_EQ(t.tableinfo().id(), BOT_TABLE);
    EXPECT_EQ(t.tableinfo().bigblind(), 10);
    EXPECT_EQ(t.players_size(), table(BOT_TABLE).seated());
    for (const auto& p : t.players())
        for (int64_t card : p.handcard()) EXPECT_EQ(card, 54);  // nobody's cards but his own

    const int seat = freeSeat(BOT_TABLE);
    // Stops at the first occupied seat, so it needs at least one bot seated already.
    int taken = 0;
    while (!table(BOT_TABLE).core().seat(taken).occupied) ++taken;
    // Each row breaks one rule: 999 and 10001 lie just outside the take-in of 1000 to 10000, 9 and
    // -1 just outside the seats 0 to 8, and the last seat belongs to someone else.
    struct Refused {
        int64_t seat, money;
    } refused[] = {{seat, 999}, {seat, 10001}, {9, 2000}, {-1, 2000}, {taken, 2000}};
    for (const auto& r : refused) {
        const size_t from = c->frames.size();
        c->sit(r.seat, r.money);
        ASSERT_TRUE(runUntil([&] { return c->count(235, from) > 0; }));
        EXPECT_EQ(c->all<BecomePlayerServerMsg>(235, from).at(0).result(), 0) << r.seat << " " << r.money;
    }
    const size_t from = c->frames.size();
    c->sit(seat, 2500);
    // Waits for the seat update and the new chip count; the 235 is read straight afterwards, so it
    // must have arrived by then.
    ASSERT_TRUE(runUntil([&] { return c->count(222, from) > 0 && c->count(216, from) > 0; }));
    const auto ok = c->all<BecomePlayerServerMsg>(235, from).at(0);
    EXPECT_EQ(ok.result(), 1);
    EXPECT_EQ(ok.seats(), seat);
    EXPECT_EQ(ok.money(), 2500);
    EXPECT_EQ(c->all<UpdataUserMoneyServerMsg>(216, from).at(0).money(), 200000 - 2500);
    // Bots may change seats in the same stretch of frames, so the test looks for one update that
    // fits and does not insist on the first.
    bool mine = false;
    for (const auto& u : c->all<UpdateSeatInfoServerMsg>(222, from))
        mine = mine || (u.seat() == seat && u.isempty() == 0 && u.player().id() == ME && u.player().money() == 2500);
    EXPECT_TRUE(mine);
}

TEST_F(DealerPeer, UnknownTablesAndTooFewChipsAreRefused) {
    auto c = client();
    // `reason` is the result code of the 206: 1 when the table or room is unknown, 2 when the
    // chips do not cover the smallest take-in.
    struct Case {
        int64_t table, room, reason;
    } cases[] = {
        {123, 0, 1},      // no such table
        {0, 99, 1},       // no such room
        {300003, 3, 2},   // take-in from 500000: more than the 200000 chips
    };
    for (const auto& k : cases) {
        const size_t from = c->frames.size();
        c->enter(k.table, k.room);
        ASSERT_TRUE(runUntil([&] { return c->count(206, from) > 0; }));
        EXPECT_EQ(c->all<EnterTableErrorServerMsg>(206, from).at(0).result(), k.reason) << k.table;
        // A refusal must not be accompanied by the table itself.
        EXPECT_EQ(c->count(221, from), 0u);
    }
}

TEST_F(DealerPeer, AHandIsPlayedToItsSettlementInTheOrderTheTableExpects) {
    auto c = client();
    const int64_t seat = sitAt(*c, BOT_TABLE, 2000).seats();
    // From the first hand we are dealt into.
    size_t from = c->frames.size();
    // The player may sit down while a hand is running, so the test waits for the next 223 and then
    // moves `from` onto it; everything after is measured from that hand start.
    ASSERT_TRUE(runUntil([&] { return c->count(223, from) > 0; }, 30));
    while (c->frames[from].id != 223) ++from;
    // Call or check whenever it is our turn, until the hand has been settled.
    size_t seen = from;
    // Serves as both the wait condition and the player. `seen` keeps its place between calls, so
    // each 225 is answered once; rescanning from the start would act again on old turns. Operation
    // 2 checks and 3 calls.
    auto play = [&] {
        for (; seen < c->frames.size(); ++seen) {
            const auto& f = c->frames[seen];
            if (f.id != 225) continue;
            PlayerCanOperationClientMsg turn;
            turn.ParseFromString(f.body);
            if (turn.seat() == seat) c->act(turn.cancheck() ? 2 : 3);
        }
        return c->count(230, from) > 0;
    };
    ASSERT_TRUE(runUntil(play, 60));

    // Repeats in a row are folded into one, so 223, 224, 224, 228 becomes 223, 224, 228 and the
    // number of blinds or deals does not matter.
    std::vector<uint16_t> order;
    for (size_t i = from; i < c->frames.size(); ++i)
        if (order.empty() || order.back() != c->frames[i].id) order.push_back(c->frames[i].id);
    ASSERT_FALSE(order.empty());
    // The first place of an id. An id that never came gives the length of the list, so it fails
    // whenever it stands on the left of a comparison.
    auto at = [&](uint16_t id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_LT(at(223), at(224));  // hand start, then the blinds
    EXPECT_LT(at(224), at(228));  // then the cards
    EXPECT_LT(at(228), at(225));  // then the first turn
    EXPECT_EQ(order.back(), 230);
    const auto deal = c->all<DealCardServerMsg>(228, from).at(0);
    EXPECT_EQ(deal.type(), 1);
    ASSERT_EQ(deal.card_size(), 2);
    EXPECT_LT(deal.card(0), 52);  // our own cards face up

    // Every chip bet is paid out: the settlement adds up to the bets of the hand.
    int64_t bets = 0, paid = 0;
    // The sum matches the payout only if each 224 carries the chips added by that bet, not the
    // player's total so far.
    for (const auto& b : c->all<PlayerBetServerMsg>(224, from)) bets += b.bet();
    const auto settled = c->last<SettlementServerMsg>(230);
    for (const auto& i : settled.info()) {
        paid += i.money();
        EXPECT_GT(i.winners_size(), 0);
    }
    EXPECT_EQ(paid, bets);
    // With this seed the hand goes to a showdown.
    ASSERT_GE(c->count(229, from), 2u);
    for (const auto& shown : c->all<PublishCardServerMsg>(229, from)) {
        EXPECT_EQ(shown.handcard_size(), 2);
        EXPECT_EQ(shown.choicecard_size(), 5);
        EXPECT_GE(shown.cardtype(), 0);
        EXPECT_LE(shown.cardtype(), 9);
    }
    const auto& me = table(BOT_TABLE).core().seat(static_cast<int>(seat));
    // Copied before the quit, because the chips afterwards are checked against the stack as it
    // stood here.
    const int64_t stack = me.stack;

    // Leaving brings the stack back to the chips.
    const size_t before = c->frames.size();
    c->send(236, QuitGameClientMsg());
    ASSERT_TRUE(runUntil([&] { return c->count(237, before) > 0 && c->count(216, before) > 0; }));
    EXPECT_EQ(c->all<QuitGameServerMsg>(237, before).at(0).result(), 1);
    const int64_t chips = c->all<UpdataUserMoneyServerMsg>(216, before).back().money();
    // 198000 is the 200000 starting chips less the take-in of 2000. The result is a range, since
    // chips staked in a new hand may be lost by leaving.
    EXPECT_GE(chips, 198000);  // the stack left when the player walked away mid-hand, at least
    EXPECT_LE(chips, 198000 + stack);
    EXPECT_EQ(server->dealer()->record(ME).chips, chips);

    // The record served says the same.
    const size_t asked = c->frames.size();
    // The client sends this one, although its name ends in ServerMsg.
    QueryUserInfoServerMsg q;
    q.set_id(ME);
    c->send(210, q);
    // One question brings three answers: 211, 212 and 213.
    ASSERT_TRUE(runUntil([&] { return c->count(211, asked) > 0 && c->count(212, asked) > 0 && c->count(213, asked) > 0; }));
    const auto game = c->all<UpdataUserGameInfoServerMsg>(212, asked).at(0);
    EXPECT_EQ(game.money(), chips);
    // Profit is counted from the 200000 starting chips, so a loss is negative.
    EXPECT_EQ(game.profitlately(), chips - 200000);
    EXPECT_GE(game.gametimes(), 1);
    EXPECT_EQ(c->all<UpdataUserBaseInfoServerMsg>(211, asked).at(0).strnickname(), "本地玩家");
}

TEST_F(DealerPeer, APlayerWhoDoesNotActIsCheckedOrFoldedAfterTheTurnTime) {
    auto c = client();
    const int64_t seat = sitAt(*c, BOT_TABLE, 2000).seats();
    size_t from = c->frames.size();
    PlayerCanOperationClientMsg turn;
    double turnAt = 0;
    // Besides finding our turn, the condition notes when it came and moves `from` past it, so bets
    // made earlier in the hand are not mistaken for the time-out's.
    ASSERT_TRUE(runUntil(
        [&] {
            for (size_t i = from; i < c->frames.size(); ++i)
                if (c->frames[i].id == 225 && turn.ParseFromString(c->frames[i].body) && turn.seat() == seat) {
                    turnAt = c->frames[i].at;
                    from = i + 1;
                    return true;
                }
            return false;
        },
        60));
    ASSERT_TRUE(runUntil(
        [&] {
            for (const auto& b : c->all<PlayerBetServerMsg>(224, from))
                if (b.seat() == seat) return true;
            return false;
        },
        10));
    for (size_t i = from; i < c->frames.size(); ++i) {
        PlayerBetServerMsg b;
        if (c->frames[i].id != 224 || !b.ParseFromString(c->frames[i].body) || b.seat() != seat) continue;
        // State 2 is a check and 5 a fold; the turn decides which applies, and neither puts in
        // chips.
        EXPECT_EQ(b.state(), turn.cancheck() ? 2 : 5);
        EXPECT_EQ(b.bet(), 0);
        // The turn time of 3 with 0.11 of slack: for a turn that came at 10.0, the forced move may
        // not arrive before 12.89.
        EXPECT_GE(c->frames[i].at - turnAt, 3.0 - 0.11);
        // Only the first bet after the turn belongs to it; later ones come from other turns.
        break;
    }
    // Acting out of turn is refused.
    const size_t before = c->frames.size();
    c->act(2);
    ASSERT_TRUE(runUntil([&] { return c->count(227, before) > 0; }));
    EXPECT_EQ(c->all<PlayerOperationResultServerMsg>(227, before).at(0).result(), 0);
    // The second time-out in a row brings the notice.
    ASSERT_TRUE(runUntil([&] { return c->count(220) > 0; }, 60));
    EXPECT_EQ(c->last<SendNoticeServerMsg>(220).noticeid(), 1);
    EXPECT_EQ(table(BOT_TABLE).seatOf(ME), seat);  // still seated
}

TEST_F(DealerPeer, ALoginAgainInTheMiddleOfAHandRefreshesTheTable) {
    auto c = client();
    const int64_t seat = sitAt(*c, BOT_TABLE, 2000).seats();
    const size_t from = c->frames.size();
    ASSERT_TRUE(runUntil([&] { return c->count(228, from) > 0; }, 30));
    // Kept from the first connection, to be compared with the cards shown after the second login.
    const auto hole = c->all<DealCardServerMsg>(228, from).at(0);
    c->net().disconnect();
    // The server has to see the old connection close before the player logs in again; the short
    // run that follows lets the hand go on without him.
    ASSERT_TRUE(runUntil([&] { return server->openConnections(Conversation::Game) == 0; }));
    run(0.5);

    auto again = client();
    const auto login = again->last<LoginGameResultServerMsg>(202);
    EXPECT_EQ(login.tableid(), BOT_TABLE);
    // The take-in of 2000 is still on the table, so losing the connection does not return the
    // stack to the chips.
    EXPECT_EQ(login.money(), 198000);
    // No enter request was sent: the login alone brings the table back.
    ASSERT_TRUE(runUntil([&] { return again->count(221) > 0; }));
    const auto t = again->last<EnterGameResultServerMsg>(221);
    EXPECT_EQ(t.isrefresh(), 1);
    EXPECT_EQ(t.seat(), seat);
    bool found = false;
    for (const auto& p : t.players()) {
        if (p.seat() != seat) continue;
        found = true;
        EXPECT_EQ(p.id(), ME);
        // The hand may have ended or been folded (state 5) while he was away, so the cards are
        // compared only if he is still playing it.
        if (table(BOT_TABLE).core().seat(static_cast<int>(seat)).inHand && p.state() != 5) {
            ASSERT_EQ(p.handcard_size(), 2);
            EXPECT_EQ(p.handcard(0), hole.card(0));
            EXPECT_EQ(p.handcard(1), hole.card(1));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(static_cast<size_t>(t.publiccard_size()), table(BOT_TABLE).core().board().size());
}

TEST_F(DealerPeer, StandingUpQuickStartAndChangingTablesKeepTheChipsWhole) {
    auto c = client();
    sitAt(*c, BOT_TABLE, 3000);
    size_t from = c->frames.size();
    c->send(232, BecomeViewerClientMsg());
    ASSERT_TRUE(runUntil([&] { return c->count(233, from) > 0 && c->count(216, from) > 0; }));
    EXPECT_EQ(c->all<BecomeViewerServerMsg>(233, from).at(0).result(), 1);
    const int64_t afterStand = c->all<UpdataUserMoneyServerMsg>(216, from).back().money();
    // 197000 is 200000 less the take-in of 3000; the stack comes back on top of it, less whatever
    // went into a pot.
    EXPECT_GE(afterStand, 197000);  // blinds may have gone
    EXPECT_EQ(table(BOT_TABLE).seatOf(ME), -1);

    from = c->frames.size();
    // Table 0 with room 0 asks the dealer to pick a table, whereas table 0 with an unknown room
    // such as 99 is refused.
    c->enter(0, 0);
    ASSERT_TRUE(runUntil([&] { return c->count(221, from) > 0; }));
    const int64_t quick = c->all<EnterGameResultServerMsg>(221, from).at(0).tableinfo().id();
    EXPECT_EQ(quick / 100000, 1);  // a beginner room
    // Entering another table ends the watching of the first, with no quit sent.
    EXPECT_EQ(table(BOT_TABLE).watching(ME), false);

    from = c->frames.size();
    c->send(209, QuickChangeTableClientMsg());
    ASSERT_TRUE(runUntil([&] { return c->count(221, from) > 0; }));
    const auto next = c->all<EnterGameResultServerMsg>(221, from).at(0);
    EXPECT_NE(next.tableinfo().id(), quick);
    // Changing tables stays within the room, so the blinds and take-in limits stay as they were.
    EXPECT_EQ(server->dealer()->table(next.tableinfo().id())->setup().roomId, table(quick).setup().roomId);
    EXPECT_EQ(next.isrefresh(), 0);
    // Watching costs nothing: after two more tables the chips equal the count taken on standing
    // up.
    EXPECT_EQ(server->dealer()->record(ME).chips, afterStand);
}

TEST_F(DealerPeer, PropsArePaidFromTheChipsAndTalkGoesToTheTable) {
    auto c = client();
    c->enter(BOT_TABLE);
    ASSERT_TRUE(runUntil([&] { return c->count(221) > 0; }));
    const auto t = c->last<EnterGameResultServerMsg>(221);
    ASSERT_EQ(t.items_size(), 5);
    EXPECT_EQ(t.items(2).nid(), 3);
    EXPECT_EQ(t.items(2).nprice(), 10);  // one big blind
    ASSERT_GT(t.players_size(), 0);
    const int64_t bot = t.players(0).id();

    size_t from = c->frames.size();
    BuyActionItemClientMsg prop;
    prop.set_nid(3);
    prop.set_nuserid(bot);
    c->send(238, prop);
    prop.set_nuserid(4242);  // nobody at this table
    c->send(238, prop);
    prop.set_nid(9);  // no such prop
    prop.set_nuserid(bot);
    c->send(238, prop);
    WantTalkClientMsg talk;
    talk.set_strtalk("你好");
    // Sent last on the same connection, so its 301 marks the point by which the three prop
    // requests should have been handled; the short run after it leaves time for stray answers.
    c->send(300, talk);
    ASSERT_TRUE(runUntil([&] { return c->count(301, from) > 0; }));
    run(0.3);
    const auto thrown = c->all<BuyActionItemResultServerMsg>(239, from);
    // Three requests but one 239: an absent target and an unknown prop are dropped without that
    // reply.
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(thrown[0].nbuyerid(), ME);
    EXPECT_EQ(thrown[0].nuserid(), bot);
    EXPECT_EQ(thrown[0].nitemid(), 3);
    // The price is one big blind: 200000 - 10 = 199990.
    EXPECT_EQ(c->all<UpdataUserMoneyServerMsg>(216, from).at(0).money(), 200000 - 10);
    const auto said = c->all<PlayerTalkServerMsg>(301, from).at(0);
    EXPECT_EQ(said.naccountid(), ME);
    EXPECT_EQ(said.strtalk(), "你好");
    EXPECT_EQ(said.nfaceid(), 0);
}

// The scenario's own tournament list is what a peer without the dealer's tournaments answers.
class DealerPeerWithoutTournaments : public DealerPeer {
protected:
    // Builds on the parent's scenario, which has already set `dealer`, so it can be reached
    // through here and everything but the tournaments stays the same.
    Scenario scenario() override {
        Scenario s = DealerPeer::scenario();
        s.dealer->tournaments = false;
        return s;
    }
};

TEST_F(DealerPeer, TheDealerAnswersTheTournamentListsAndTakesTheSignUp) {
    auto c = client();
    expectSngList(*c, "九人快速赛");
    EnrollMatchClientMsg join;
    join.set_nmatchid(2001);
    c->send(260, join);
    ASSERT_TRUE(runUntil([&] { return c->count(261) > 0; }));
    EXPECT_EQ(c->last<EnrollMatchResultServerMsg>(261).result(), 1);
    // 1100 chips are taken on signing up. The fixture leaves startChips alone, so a default
    // DealerOptions gives the right starting point.
    EXPECT_EQ(server->dealer()->record(ME).chips, DealerOptions().startChips - 1100);
}

TEST_F(DealerPeerWithoutTournaments, TheScenarioAnswersTheTournamentLists) {
    auto c = client();
    // The first name tells who answered: the dealer's list opens with a nine-player match, the
    // scenario's with a six-player one.
    expectSngList(*c, "六人快速赛");
}

}  // namespace
}  // namespace felt::test
