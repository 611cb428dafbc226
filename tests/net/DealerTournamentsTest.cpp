// Tournaments at the dealer, seen from a player's game connection without sockets: the test feeds
// requests to DealerTables, drives its clock and decodes what it sends back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DealerTables.h"
#include "DealerTournaments.h"
#include "GameMessage.pb.h"

namespace felt::test {
namespace {

using testserver::DealerOptions;
using testserver::DealerTables;

// Plays whole tournaments against a DealerTables object in simulated time and checks the frames it
// sends. A test calls make, logs a player in on a numbered connection and sends requests through
// request or ask; the sender call-back stores each outgoing frame in sent, stamped with the clock
// now. step and play move that clock, while of, last and indexOf search the stored frames by
// message id, connection and starting index. Tests therefore note sent.size() before an action, so
// that older answers of the same kind do not count.
constexpr int64_t EPOCH = 1800000000;
constexpr int64_t ME = 10001;
constexpr int64_t SNG = 2001;
constexpr int64_t MTT = 101;

// The body stays serialized because frames of many types share one list; the reader picks the type
// from the id. The field at is simulated time, which lets a test measure the gap between two
// frames.
struct Sent {
    int conn;
    uint16_t id;
    std::string body;
    double at;
};

class DealerTournamentsTest : public ::testing::Test {
protected:
    // make fills in part of these options and hands them to the dealer. The tests also read them
    // for expected values: startChips and mttSize keep their defaults and are never written here
    // as numbers.
    DealerOptions o;
    std::vector<Sent> sent;
    std::unique_ptr<DealerTables> dealer;
    double now = 0;

    // Builds a new dealer with short times, so that a blind level of 20 s is only 200 steps of the
    // clock. It leaves sent, now and mySeat alone, so a test that calls it more than once has to
    // reset them itself.
    void make(uint64_t seed) {
        o.seed = seed;
        o.bots = 0;
        o.turnTime = 2;
        o.botThink = 0.1;
        o.streetPause = 0.1;
        o.handPause = 0.3;
        o.levelTime = 20;
        o.sngWait = 2;
        o.mttStart = 120;
        o.epoch = EPOCH;
        // The call-back reads now when a frame is sent, and the clock is raised before update is
        // entered, so a frame carries the time of the step that caused it.
        dealer = std::make_unique<DealerTables>(o, [this](int conn, uint16_t id, const google::protobuf::Message& m) {
            sent.push_back({conn, id, m.SerializeAsString(), now});
        });
    }
    void step(double dt) {
        // The 1e-9 absorbs rounding: ten additions of 0.1 come out slightly below 1, so without it
        // step(1) would take an eleventh step.
        for (double t = 0; t < dt - 1e-9; t += 0.1) dealer->update(now += 0.1);
    }
    // Does not move the clock, so an answer read straight after this call was sent from inside
    // onFrame. A failed ASSERT leaves only this helper; the test itself goes on.
    void request(int conn, uint16_t id, const google::protobuf::Message& m) {
        ASSERT_TRUE(dealer->onFrame(conn, id, m.SerializeAsString())) << id;
    }
    void login(int conn, int64_t pid) {
        LoginGameServerClientMsg m;
        m.set_strsession("s");
        m.set_id(pid);
        request(conn, 201, m);
    }
    // Serves the requests for which the tournament id is all that has to be set, so M must have
    // set_nmatchid. The tests pass 0 where they ask for a whole list.
    template <class M>
    void ask(int conn, uint16_t id, int64_t matchId) {
        M m;
        m.set_nmatchid(matchId);
        request(conn, id, m);
    }
    // Decodes the matching frames, oldest first. M has to be the type that belongs to id, as
    // nothing in a stored frame names its type.
    template <class M>
    std::vector<M> of(uint16_t id, size_t from = 0, int conn = 1) const {
        std::vector<M> out;
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].conn == conn && sent[i].id == id) out.emplace_back().ParseFromString(sent[i].body);
        return out;
    }
    // A missing frame is recorded as a failure and an empty message is returned, so the caller can
    // go on reading fields without touching back() of an empty vector.
    template <class M>
    M last(uint16_t id, size_t from = 0, int conn = 1) const {
        auto all = of<M>(id, from, conn);
        EXPECT_FALSE(all.empty()) << "no " << id;
        return all.empty() ? M() : all.back();
    }
    // Returns sent.size() when there is no such frame, so a result below sent.size() means that it
    // came. Compare at once: a "not found" result goes stale as soon as another frame is stored.
    size_t indexOf(uint16_t id, size_t from = 0, int conn = 1) const {
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].conn == conn && sent[i].id == id) return i;
        return sent.size();
    }
    // Steps the clock; on each of the player's turns he acts as told. Stops once `done` holds.
    template <class Policy, class Done>
    void play(int conn, double seconds, Policy policy, Done done) {
        // Frames stored before the call are skipped, so a turn announced earlier gets no answer
        // from here.
        size_t seen = sent.size();
        for (double t = 0; t < seconds && !done(); t += 0.1) {
            dealer->update(now += 0.1);
            // Uses an index because request appends to sent inside this loop and may move its
            // storage. The loop also picks up a turn that his own answer brings on.
            for (; seen < sent.size(); ++seen) {
                if (sent[seen].conn != conn || sent[seen].id != 225) continue;
                PlayerCanOperationClientMsg turn;
                turn.ParseFromString(sent[seen].body);
                if (turn.seat() != mySeat) continue;
                PlayerOperationClientMsg op;
                op.set_operation(policy(turn));
                request(conn, 226, op);
            }
        }
    }
    // Must be set from the table frame before play is called. The turn frames of other seats reach
    // the player too, and with -1 none of them is taken for his.
    int64_t mySeat = -1;
};

// One body serves every seed: the expected prize, statistics and list of places are derived from
// the place he actually reaches, not fixed per seed.
TEST_F(DealerTournamentsTest, ASitAndGoFillsWithBotsRaisesItsBlindsAndEndsWithThePlaceAndThePrize) {
    // Seeds where he goes out first, goes out third (in the prizes) and wins.
    for (uint64_t seed : {1u, 17u, 18u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // make does not clear these, and searches that start at index 0 could otherwise find
        // frames of the round before.
        sent.clear();
        now = 0;
        mySeat = -1;
        make(seed);
        login(1, ME);
        ask<QuerySNGMatchInfoClientMsg>(1, 247, 0);
        const auto list = last<UpdataAllSNGMatchInfoServerMsg>(249);
        ASSERT_GE(list.sngmatch_size(), 1);
        const auto& quick = list.sngmatch(0);
        EXPECT_EQ(quick.matchid(), SNG);
        EXPECT_EQ(quick.seatnum(), 9);
        EXPECT_EQ(quick.curplayernum(), 0);
        EXPECT_EQ(quick.money(), 1100);
        EXPECT_EQ(quick.servicemoney(), 100);
        ASSERT_EQ(quick.price_size(), 3);
        // Of the 1100 paid, 100 is the service part. That leaves 1000 from each of nine seats, and
        // 9000 is the sum of these three prizes.
        const int64_t prizes[] = {4500, 2700, 1800};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(quick.price(i).priceval(), prizes[i]);

        const size_t signAt = sent.size();
        ask<EnrollMatchClientMsg>(1, 260, SNG);
        const auto signed_ = last<EnrollMatchResultServerMsg>(261, signAt);
        EXPECT_EQ(signed_.result(), 1);
        EXPECT_EQ(signed_.nmatchid(), SNG);
        EXPECT_EQ(last<UpdataUserMoneyServerMsg>(216, signAt).money(), o.startChips - 1100);
        const auto count = last<UpdataSNGMatchInfoServerMsg>(248, signAt);
        EXPECT_EQ(count.curplayernum(), 1);
        EXPECT_EQ(count.state(), 2);
        // A second sign-up is refused with 5. The balance checked after the tournament shows that
        // the fee was taken a single time.
        ask<EnrollMatchClientMsg>(1, 260, SNG);
        EXPECT_EQ(last<EnrollMatchResultServerMsg>(261, signAt).result(), 5);  // once is enough

        // sngWait is 2, so the table must still be missing after 1.5 s and be there after 3 s.
        step(1.5);
        EXPECT_EQ(indexOf(221, signAt), sent.size()) << "started before the wait";
        step(1.5);
        const size_t tableAt = indexOf(221, signAt);
        ASSERT_LT(tableAt, sent.size()) << "no table";
        const auto table = last<EnterGameResultServerMsg>(221, signAt);
        EXPECT_EQ(table.matchtype(), 2);
        EXPECT_EQ(table.matchid(), SNG);
        EXPECT_EQ(table.players_size(), 9);
        EXPECT_EQ(table.tableinfo().roomname(), "九人快速赛");
        EXPECT_EQ(table.items_size(), 0);
        ASSERT_GE(table.seat(), 0);
        mySeat = table.seat();
        for (const auto& p : table.players()) EXPECT_EQ(p.money(), 1500);
        const auto firstBlinds = last<UpBlindServerMsg>(270, tableAt);
        EXPECT_LT(tableAt, indexOf(270, tableAt));
        EXPECT_EQ(firstBlinds.bigblind(), 20);
        EXPECT_EQ(firstBlinds.nextbigblind(), 30);
        EXPECT_EQ(firstBlinds.time(), 23);  // the start pause and the first level
        // The next one of its kind is open again, empty.
        EXPECT_EQ(last<UpdataSNGMatchInfoServerMsg>(248, signAt).curplayernum(), 0);

        // He folds until the blinds have risen, then goes all in every hand.
        auto risen = [&] {
            // The first level is announced with a big blind of 20 as well, so only a larger value
            // counts as a rise.
            for (const auto& b : of<UpBlindServerMsg>(270, tableAt))
                if (b.bigblind() > 20) return true;
            return false;
        };
        // Answers are 2 for check, 5 for fold and 6 for all in. Folding keeps him in long enough
        // to see the second level. The 4000 s are simulated and only a cap, since play stops once
        // the settlement frame 266 is there.
        play(1, 4000, [&](const PlayerCanOperationClientMsg& turn) -> int64_t {
            if (!risen()) return turn.cancheck() ? 2 : 5;
            return 6;
        }, [&] { return indexOf(266, tableAt) < sent.size(); });
        ASSERT_TRUE(risen());
        // The hands after the rise are dealt at the new blinds.
        bool dealtHigher = false;
        for (const auto& h : of<SetBeginTexasGameServerMsg>(223, tableAt)) dealtHigher = dealtHigher || h.bigblind() == 30;
        EXPECT_TRUE(dealtHigher);
        const auto result = last<SettlementMatchServerMsg>(266, tableAt);
        const int place = static_cast<int>(result.rank());
        ASSERT_GE(place, 1);
        ASSERT_LE(place, 9);
        // Third place takes prizes[2], which is 1800; from the fourth place down the prize is 0.
        const int64_t prize = place <= 3 ? prizes[place - 1] : 0;
        if (prize > 0) {
            ASSERT_EQ(result.price_size(), 1);
            EXPECT_EQ(result.price(0).pricetype(), 0);
            EXPECT_EQ(result.price(0).priceval(), prize);
        } else {
            EXPECT_EQ(result.price_size(), 0);
        }
        // Third place therefore ends at startChips + 700: 1100 paid and 1800 won.
        EXPECT_EQ(dealer->record(ME).chips, o.startChips - 1100 + prize);
        // Without a prize no money frame is expected, and last would report its absence as a
        // failure.
        if (prize > 0) {
            EXPECT_EQ(last<UpdataUserMoneyServerMsg>(216, tableAt).money(), o.startChips - 1100 + prize);
        }

        // His record counts the tournament.
        const size_t infoAt = sent.size();
        QueryUserInfoServerMsg who;
        who.set_id(ME);
        request(1, 210, who);
        const auto stats = last<UpdataUserMatchInfoServerMsg>(213, infoAt);
        EXPECT_EQ(stats.partaketimes(), 1);
        EXPECT_EQ(stats.bestranking(), place);
        EXPECT_EQ(stats.inshortlisttimes(), prize > 0 ? 1 : 0);
        EXPECT_EQ(stats.firsttimes() + stats.secondtimes() + stats.thirdtimes(), prize > 0 ? 1 : 0);
        EXPECT_EQ(stats.firsttimes(), place == 1 ? 1 : 0);

        // The places the table was told up to his own: each once, from the ninth down.
        std::vector<int64_t> places;
        for (const auto& r : of<UpdataPlayerRankClientMsg>(276, tableAt)) {
            // Stops behind his own place, because the players who remain may be placed in later
            // frames of the same step.
            if (!places.empty() && places.back() == place) break;
            places.push_back(r.nrank());
            EXPECT_NE(r.naccountid(), 0);
        }
        ASSERT_FALSE(places.empty());
        // Read from the back the places must rise. Equal neighbours would pass this check, so the
        // comparison with a set below rules them out.
        EXPECT_TRUE(std::is_sorted(places.rbegin(), places.rend()));
        EXPECT_EQ(places.front(), 9);
        EXPECT_EQ(std::set<int64_t>(places.begin(), places.end()).size(), places.size());
        if (place == 1) {
            // A winner sees the other eight go, and the full list of nine then names him first.
            EXPECT_EQ(places.size(), 8u);
            const auto all = last<UpdataAllPlayerRankClientMsg>(277, tableAt);
            EXPECT_EQ(all.allrank_size(), 9);
            EXPECT_EQ(all.allrank(0).naccountid(), ME);
            EXPECT_EQ(all.allrank(0).nrank(), 1);
        } else {
            EXPECT_EQ(places.back(), place);  // his own place goes to the table too
        }
        for (const auto& r : of<UpdataRealTimeRankServerMsg>(271, tableAt)) {
            EXPECT_GE(r.currank(), 1);
            EXPECT_LE(r.currank(), r.curplayernum());
        }

        // Out (or the winner), he leaves at once.
        const size_t quitAt = sent.size();
        QuitGameClientMsg q;
        q.set_type(1);
        // With his tournament over, a request of type 1 is answered with 1. While he is still
        // playing, the same request gets 2, as the next test shows.
        request(1, 236, q);
        EXPECT_EQ(last<QuitGameServerMsg>(237, quitAt).result(), 1);
    }
}

// Two people share the table, so that the second can show what the seat of the first does after he
// has left. Leaving takes two requests: type 1 is answered with 2, then type 0 with 1.
TEST_F(DealerTournamentsTest, LeavingASitAndGoUnderWayIsConfirmedFirstAndTheSeatPlaysOnUntilHeComesBack) {
    make(4);
    login(1, ME);
    login(2, 10002);
    ask<EnrollMatchClientMsg>(1, 260, SNG);
    ask<EnrollMatchClientMsg>(2, 260, SNG);
    step(3);
    const auto mine = last<EnterGameResultServerMsg>(221, 0, 1);
    const auto other = last<EnterGameResultServerMsg>(221, 0, 2);
    ASSERT_GE(mine.seat(), 0);
    ASSERT_GE(other.seat(), 0);
    size_t at = sent.size();
    QuitGameClientMsg q;
    q.set_type(1);
    request(1, 236, q);
    EXPECT_EQ(last<QuitGameServerMsg>(237, at).result(), 2);
    q.set_type(0);
    at = sent.size();
    request(1, 236, q);
    EXPECT_EQ(last<QuitGameServerMsg>(237, at).result(), 1);

    // The other player watches: the seat of the one who left acts the moment its turn comes.
    at = sent.size();
    // play now acts for connection 2 and needs that player's seat.
    mySeat = other.seat();
    play(2, 60, [](const PlayerCanOperationClientMsg& turn) -> int64_t { return turn.cancheck() ? 2 : 5; },
         [] { return false; });
    EXPECT_EQ(indexOf(221, at, 1), sent.size()) << "he left, the table is not sent to him";
    int turns = 0;
    // Pairs each turn of the absent seat with the next bet frame of that seat, both as connection
    // 2 received them, and compares their times. A turn with no bet behind it when the frames end
    // is not counted.
    for (size_t i = at; i < sent.size(); ++i) {
        if (sent[i].conn != 2 || sent[i].id != 225) continue;
        PlayerCanOperationClientMsg turn;
        turn.ParseFromString(sent[i].body);
        if (turn.seat() != mine.seat()) continue;
        for (size_t k = i + 1; k < sent.size(); ++k) {
            if (sent[k].conn != 2 || sent[k].id != 224) continue;
            PlayerBetServerMsg bet;
            bet.ParseFromString(sent[k].body);
            if (bet.seat() != mine.seat()) continue;
            EXPECT_LT(sent[k].at - sent[i].at, 0.5);  // his turn time is two seconds
            // 2 and 5 are the numbers that the policies here send for check and fold.
            EXPECT_TRUE(bet.state() == 2 || bet.state() == 5) << bet.state();
            ++turns;
            break;
        }
    }
    // Without this, a seat that was never asked to act would pass the loop unnoticed.
    EXPECT_GT(turns, 0);
    const auto* t = dealer->tournaments()->played(SNG);
    ASSERT_NE(t, nullptr);
    // Place 0 stands for a player who is still in. Had he been placed, there would be no seat to
    // come back to.
    ASSERT_EQ(t->placeOf(ME), 0) << "blinded out already";
    at = sent.size();
    // The answer to the entry comes at once, the table itself within the next 5 s. It must be the
    // seat he left, and the blinds must follow the table.
    ask<EnterMatchClientMsg>(1, 262, SNG);
    EXPECT_EQ(last<EnterMatchResultServerMsg>(263, at).result(), 1);
    step(5);
    const auto back = last<EnterGameResultServerMsg>(221, at);
    EXPECT_EQ(back.seat(), mine.seat());
    EXPECT_EQ(back.matchid(), SNG);
    EXPECT_LT(indexOf(221, at), indexOf(270, at));
}

// The same player comes back on connection 3, so the searches after the second login name that
// connection. The login answer gives the table id first; the table frame follows with isrefresh
// set and his old seat.
TEST_F(DealerTournamentsTest, AGameLoginAgainDuringASitAndGoNamesItsTableAndRefreshesIt) {
    make(2);
    login(1, ME);
    ask<EnrollMatchClientMsg>(1, 260, SNG);
    step(4);
    const auto table = last<EnterGameResultServerMsg>(221);
    ASSERT_EQ(table.matchtype(), 2);
    dealer->onClose(1);
    const size_t at = sent.size();
    login(3, ME);
    EXPECT_EQ(last<LoginGameResultServerMsg>(202, at, 3).tableid(), table.tableinfo().id());
    step(10);
    const auto again = last<EnterGameResultServerMsg>(221, at, 3);
    EXPECT_EQ(again.isrefresh(), 1);
    EXPECT_EQ(again.matchtype(), 2);
    EXPECT_EQ(again.matchid(), SNG);
    EXPECT_EQ(again.seat(), table.seat());
    EXPECT_LT(indexOf(221, at, 3), indexOf(270, at, 3));
}

TEST_F(DealerTournamentsTest, SignUpAnswersTellWhyAndACancelGivesTheFeeBack) {
    make(1);
    login(1, ME);
    login(2, 10002);
    // The half second shows that the heartbeat reports whole seconds: 42.5 gives EPOCH + 42.
    step(42.5);
    request(1, 200, HeartServerClientMsg());
    EXPECT_EQ(last<HeartServerClientMsg>(200).utctime(), EPOCH + 42);  // the clock of the start times
    // The assignment changes the dealer's own entry, so the sign-ups below see the new balance.
    // 500 is less than both fees, 1000 and 1100.
    dealer->record(10002).chips = 500;
    // The order matters: the last case expects 5 because the case before it signed the player up.
    struct Case {
        int conn;
        int64_t matchId;
        int64_t result;
    } cases[] = {
        {1, 102, 4},    // the night tournament has not opened its sign-up
        {2, MTT, 2},    // 500 chips do not pay 1000
        {2, SNG, 2},
        {1, 999, 5},    // no such tournament
        {1, MTT, 1},
        {1, MTT, 5},    // already in
    };
    for (const auto& c : cases) {
        const size_t at = sent.size();
        ask<EnrollMatchClientMsg>(c.conn, 260, c.matchId);
        const auto r = last<EnrollMatchResultServerMsg>(261, at, c.conn);
        EXPECT_EQ(r.result(), c.result) << c.matchId;
        EXPECT_EQ(r.nmatchid(), c.matchId);
    }
    // Only the one accepted sign-up has cost anything.
    EXPECT_EQ(dealer->record(ME).chips, o.startChips - 1000);
    size_t at = sent.size();
    ask<CancelEnrollMatchClientMsg>(1, 272, MTT);
    EXPECT_EQ(last<CancelEnrollMatchResultServerMsg>(273, at).result(), 1);
    EXPECT_EQ(last<UpdataUserMoneyServerMsg>(216, at).money(), o.startChips);
    at = sent.size();
    // A second cancel is answered with 0 and leaves the balance as it is, so a fee cannot be
    // returned twice.
    ask<CancelEnrollMatchClientMsg>(1, 272, MTT);
    EXPECT_EQ(last<CancelEnrollMatchResultServerMsg>(273, at).result(), 0);
    EXPECT_EQ(dealer->record(ME).chips, o.startChips);
    // The other player's lobby heard both counts.
    const auto counts = of<UpdataMatchInfoServerMsg>(251, 0, 2);
    ASSERT_GE(counts.size(), 2u);
    // The last two counts belong to the sign-up and the cancel. Comparing them with each other
    // avoids fixing how many others are entered.
    EXPECT_EQ(counts.back().curplayernum() + 1, counts[counts.size() - 2].curplayernum());
    EXPECT_EQ(counts.back().state(), 1);
}

// The clock positions build on each other from 0 to the start at 120 s, so a step added anywhere
// before the start shifts the checks that follow it.
TEST_F(DealerTournamentsTest, AScheduledTournamentSeatsEarlyNoticesTheStartMergesItsTablesAndPlacesEverybody) {
    make(7);
    login(1, ME);
    ask<QueryMatchInfoClientMsg>(1, 250, 0);
    const auto list = last<UpdataAllMatchInfoServerMsg>(252);
    ASSERT_EQ(list.allmatch_size(), 2);
    const auto& daily = list.allmatch(0);
    EXPECT_EQ(daily.matchid(), MTT);
    EXPECT_EQ(daily.enroltime(), EPOCH);
    EXPECT_EQ(daily.starttime(), EPOCH + 120);
    EXPECT_EQ(daily.maxplayernum(), 27);
    EXPECT_EQ(daily.state(), 1);
    // Sign-up for the second tournament opens an hour after the start of the first.
    EXPECT_EQ(list.allmatch(1).enroltime(), EPOCH + 120 + 3600);

    ask<QueryMatchUpBlindClientMsg>(1, 254, MTT);
    const auto levels = last<UpdataMatchUpBlindServerMsg>(255);
    EXPECT_EQ(levels.result(), 1);
    ASSERT_GE(levels.data_size(), 3);
    EXPECT_EQ(levels.data(0).maxblind(), 20);
    EXPECT_EQ(levels.data(1).maxblind(), 30);
    ask<QueryMatchPriceClientMsg>(1, 256, MTT);
    const auto prizes = last<UpdataMatchPriceServerMsg>(257);
    ASSERT_EQ(prizes.data_size(), 4);
    EXPECT_EQ(prizes.data(0).price_size(), 2);  // chips and the cup
    EXPECT_EQ(prizes.data(3).rank(), 4);
    EXPECT_EQ(prizes.data(3).rankrange(), 3);
    // An unknown id is answered too, with result 0.
    ask<QueryMatchUpBlindClientMsg>(1, 254, 999);
    EXPECT_EQ(last<UpdataMatchUpBlindServerMsg>(255).result(), 0);

    ask<EnrollMatchClientMsg>(1, 260, MTT);
    ASSERT_EQ(last<EnrollMatchResultServerMsg>(261).result(), 1);
    size_t at = sent.size();
    ask<EnterMatchClientMsg>(1, 262, MTT);
    EXPECT_EQ(last<EnterMatchResultServerMsg>(263, at).result(), 1);
    step(1);
    const auto early = last<EnterGameResultServerMsg>(221, at);
    EXPECT_EQ(early.matchtype(), 1);
    EXPECT_EQ(early.matchid(), MTT);
    ASSERT_GE(early.seat(), 0);
    mySeat = early.seat();
    EXPECT_EQ(indexOf(223), sent.size()) << "a hand before the start";

    // One second has passed, so this leads to 59 s and the next step to 61 s, one second either
    // side of the notice due at 60 s.
    step(58);  // a minute before the start
    EXPECT_EQ(indexOf(269), sent.size());
    step(2);
    const auto notice = last<MatchNoticeServerMsg>(269);
    EXPECT_EQ(notice.noticeindex(), 1);
    EXPECT_EQ(notice.nmatchid(), MTT);
    EXPECT_EQ(notice.time(), EPOCH + 120);
    ask<QueryMatchPlayerNumClientMsg>(1, 258, 0);
    const auto num = last<UpdataMatchPlayerNumServerMsg>(259);
    ASSERT_EQ(num.data_size(), 2);
    // One person has signed up, yet the count already equals mttSize before the start.
    EXPECT_EQ(num.data(0).nplayernum(), o.mttSize);

    // He folds every hand; the tournament plays on to its end.
    std::set<int64_t> tablesSeen{early.tableinfo().id()};
    play(1, 6000, [](const PlayerCanOperationClientMsg& turn) -> int64_t { return turn.cancheck() ? 2 : 5; },
         [&] {
             // The tournament is looked up by id at each check, and a null counts as not over.
             const auto* t = dealer->tournaments()->played(MTT);
             return t && t->over();
         });
    const auto* t = dealer->tournaments()->played(MTT);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->over());
    EXPECT_EQ(t->tablesInPlay(), 1);
    // Every table he was sent after the first came with the merge notice right behind it.
    for (size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].conn != 1 || sent[i].id != 221) continue;
        EnterGameResultServerMsg m;
        m.ParseFromString(sent[i].body);
        // insert reports true only for a table id not seen before, so a repeated frame for a known
        // table needs no notice.
        if (tablesSeen.insert(m.tableinfo().id()).second) {
            const size_t n = indexOf(269, i);
            ASSERT_LT(n, sent.size());
            MatchNoticeServerMsg merge;
            merge.ParseFromString(sent[n].body);
            EXPECT_EQ(merge.noticeindex(), 2);
        }
    }
    // The standings must give 1, 2, 3 and so on up to mttSize. One comparison thus shows that no
    // place is missing or shared and that the winner comes first.
    std::vector<int> places;
    for (int64_t p : t->standings()) places.push_back(t->placeOf(p));
    std::vector<int> expect(static_cast<size_t>(o.mttSize));
    for (size_t i = 0; i < expect.size(); ++i) expect[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(places, expect);
    const auto result = last<SettlementMatchServerMsg>(266);
    EXPECT_EQ(result.rank(), t->placeOf(ME));
    ask<QueryRealTimeTopClientMsg>(1, 274, MTT);
    const auto top = last<UpdataRealTimeTopClientMsg>(275);
    ASSERT_EQ(top.topdata_size(), 10);
    // The winner holds all the chips, 3000 for each entrant.
    EXPECT_EQ(top.topdata(0).money(), 3000 * o.mttSize);
    // The lobby shows it over, and the next one open.
    ask<QueryMatchInfoClientMsg>(1, 250, 0);
    const auto after = last<UpdataAllMatchInfoServerMsg>(252);
    // The list has grown from two to three: the finished tournament stays in front with state 6,
    // and a new one with its own id stands at the end.
    ASSERT_EQ(after.allmatch_size(), 3);
    EXPECT_EQ(after.allmatch(0).state(), 6);
    EXPECT_EQ(after.allmatch(2).state(), 1);
    EXPECT_NE(after.allmatch(2).matchid(), MTT);
}

}  // namespace
}  // namespace felt::test
