/*
 * Runs the sit-and-gos and the scheduled tournaments at tables of their own, apart from the cash
 * tables. Each Run joins a tournament core, which decides seats, moves and places, with the tables
 * that play the hands, and the two are kept in step by join, apply and bust. Requests arrive
 * through onFrame, while update fills up with bots, starts runs and announces blinds. Once a run
 * has started, each table calls betweenHands before its next hand, where busts are paid, players
 * are moved and the blinds set, until finish closes the run. The hooks hold a plain pointer to
 * their Run, so a Run must stay at its address as long as its tables live.
 */
#include "DealerTournaments.h"

#include <GameMessage.pb.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "DealerTable.h"
#include "DealerTables.h"

namespace felt::testserver {
namespace {

constexpr int TYPE_MTT = 1;
constexpr int TYPE_SNG = 2;
// Sign-up answers.
constexpr int64_t SIGNED = 1, SHORT_OF_CHIPS = 2, FULL = 3, WRONG_TIME = 4, REFUSED = 5;
// Match states as a player sees them.
constexpr int64_t NOT_SIGNED = 1, SIGNED_UP = 2, OVER = 6;
constexpr int64_t NOTICE_START = 1, NOTICE_MERGE = 2;
// A quit of type 1 from a player still in a sit-and-go is answered with 2, a question back; other
// types go through.
constexpr int64_t QUIT_ASK = 1, QUIT_CONFIRM = 2;
constexpr double SNG_START_PAUSE = 3;  // from the last seat taken to the first hand
constexpr double NOTICE_LEAD = 60;     // the start notice of a scheduled tournament
constexpr int TOP_LIST = 10;
// Above the ids of the cash tables, which end at 300030, so the two kinds never share an id.
constexpr int64_t FIRST_TABLE = 500001;

template <class T>
T decoded(const std::string& body) {
    T msg;
    msg.ParsePartialFromString(body);
    return msg;
}

// Replies repeat the match id that was asked for, also when no such match was found.
template <class T>
T answer(int64_t result, int64_t matchId) {
    T m;
    m.set_result(result);
    m.set_nmatchid(matchId);
    return m;
}

// One place can win chips and a named thing, which become two entries: 8000 chips with a trophy
// gives one entry of type 0 and one of type 2. A prize with neither adds nothing.
void addPrize(google::protobuf::RepeatedPtrField<MatchPriceData>& out, const dealer::PrizeRange& p) {
    if (p.chips > 0) {
        auto* c = out.Add();
        c->set_pricetype(0);
        c->set_priceval(p.chips);
    }
    if (!p.named.empty()) {
        auto* n = out.Add();
        n->set_pricetype(2);
        n->set_priceval(1);
        n->set_strprice(p.named);
    }
}

}  // namespace

// One tournament from sign-up to its end. The position of a table in tables is the table number
// the core uses, and handsSeen follows the same numbering.
struct DealerTournaments::Run {
    // A sit-and-go pays out its own fees less the service part: nine players at 1100 with 100
    // service make a pool of 9 * 1000 = 9000, shared by percents. A scheduled one pays the fixed
    // list of its spec, however many sign up.
    Run(const Spec& s, int64_t matchId, const DealerOptions& o, uint64_t seed)
        : spec(s),
          id(matchId),
          core(s.tables, seed),
          blinds(dealer::BlindSchedule::rising(s.first, o.levelTime)),
          prizes(s.sng ? dealer::Payouts::split(s.size * (s.fee - s.service), s.percents) : dealer::Payouts(s.prizes)) {}

    Spec spec;
    // Sit-and-gos of one kind all carry the spec's id, so an id alone does not name a single run;
    // scheduled runs each get their own.
    int64_t id;
    dealer::Tournament core;
    dealer::BlindSchedule blinds;
    dealer::Payouts prizes;
    std::vector<std::unique_ptr<DealerTable>> tables;
    // The hand number of each table when betweenHands last looked, so that ranks go out once per
    // hand.
    std::vector<int> handsSeen;
    // Seconds on the dealer's clock, the one now_ follows; serverTime turns them into the time
    // clients see. For a sit-and-go startAt is -1 until begin sets it.
    double enrolAt = 0, startAt = 0;
    // The moment the first player joined, or -1 while nobody has; the wait for bots counts from
    // here.
    double firstSignAt = -1;
    // Also set when a scheduled run is called off, so a run can be over without ever having
    // started.
    bool over = false;
    // The blind level last announced to the watchers, not the one a table is playing.
    size_t level = 0;
    // noticed holds who has had the start notice. moved holds watchers shifted to another table,
    // whose merge notice waits until the new table has been sent.
    std::set<int64_t> noticed, moved;

    // Counts the entrants who are not bots; update takes this from the entrants to know how many
    // bots have joined.
    int humans(const DealerTournaments& d) const {
        int n = 0;
        for (int64_t p : core.standings()) n += !d.isBot(p);
        return n;
    }
};

DealerTournaments::DealerTournaments(DealerTables& hub, const DealerOptions& options) : hub_(hub), options_(options) {
    // An epoch of 0 ties the dealer's clock to the wall clock at construction; any other value
    // fixes the times clients are told.
    epoch_ = options_.epoch != 0 ? options_.epoch : static_cast<int64_t>(std::time(nullptr));
    // At least two, as a run with fewer is called off, and at most what the three tables can seat.
    const int mttSize = std::clamp(options_.mttSize, 2, 3 * dealer::SEATS);
    Spec quick{2001, true, "九人快速赛", 1, 1, 1100, 100, 1500, {10, 20}, 1, dealer::SEATS, {50, 30, 20}, {}, 0, 0, ""};
    Spec elite{2002, true, "九人精英赛", 2, 2, 11000, 1000, 3000, {10, 20}, 1, dealer::SEATS, {50, 30, 20}, {}, 0, 0, ""};
    Spec daily{101, false, "快速锦标赛", 1, 2, 1000, 0, 3000, {10, 20}, 3, mttSize, {},
               {{1, 1, 8000, "冠军奖杯"}, {2, 1, 5000, ""}, {3, 1, 3000, ""}, {4, 3, 1000, ""}},
               0, options_.mttStart, "冠军另得奖杯一座"};
    // Times are relative to the first tournament's start: with mttStart at 600 sign-up opens at
    // 4200 and play begins at 7800.
    Spec night{102, false, "夜场锦标赛", 2, 1, 5000, 0, 5000, {10, 20}, 3, 3 * dealer::SEATS, {},
               {{1, 1, 60000, ""}, {2, 1, 30000, ""}, {3, 1, 15000, ""}, {4, 6, 5000, ""}},
               options_.mttStart + 3600, options_.mttStart + 7200, ""};
    specs_ = {quick, elite, daily, night};
    for (const auto& s : specs_) open(s, s.id, s.enrolAt, s.startAt);
}

// Defined here because Run is complete only in this file, and destroying the runs needs the full
// type.
DealerTournaments::~DealerTournaments() = default;

// Whole seconds, rounded down: 12.9 on the dealer's clock is epoch_ + 12.
int64_t DealerTournaments::serverTime(double t) const { return epoch_ + static_cast<int64_t>(std::floor(t)); }

// An id without a record counts as human, and asking does not create one.
bool DealerTournaments::isBot(int64_t pid) const {
    const PlayerRecord* r = hub_.findRecord(pid);
    return r && r->bot;
}

// Makes a run with its tables and opens it for sign-up. The spec is copied into the Run, so begin
// and finish can pass the spec of an existing run.
DealerTournaments::Run& DealerTournaments::open(const Spec& spec, int64_t id, double enrolAt, double startAt) {
    // The serial number is raised here, before the table ids below use it, and it also gives every
    // run its own seed under the same options.
    auto run = std::make_unique<Run>(spec, id, options_, options_.seed * 0x2545f4914f6cdd1dULL + static_cast<uint64_t>(++serial_));
    Run* r = run.get();
    r->enrolAt = enrolAt;
    // A sit-and-go has no start time until its last seat is taken, so the one passed in is
    // ignored.
    r->startAt = spec.sng ? -1 : startAt;
    for (int t = 0; t < spec.tables; ++t) {
        TableSetup setup;
        // Ten ids are set aside for each run: serial 3, table 2 becomes 500001 + 30 + 2 = 500033.
        // A spec with more than ten tables would run into the next run's ids.
        setup.id = FIRST_TABLE + static_cast<int64_t>(serial_) * 10 + t;
        setup.roomName = spec.name;
        setup.blinds = spec.first;
        setup.matchId = id;
        setup.matchType = spec.sng ? TYPE_SNG : TYPE_MTT;
        auto table = std::make_unique<DealerTable>(hub_, setup, options_);
        // Both hooks keep the raw Run pointer. It holds because the Run owns the table and runs_
        // stores pointers, so growing the list does not move the Run.
        table->setMatch({[this, r, t](DealerTable& at) { return betweenHands(*r, t, at); },
                         [this, r](int64_t pid) { entered(*r, pid); }});
        r->tables.push_back(std::move(table));
        r->handsSeen.push_back(0);
    }
    runs_.push_back(std::move(run));
    return *r;
}

// Finds the sit-and-go of this kind that still takes sign-ups. Started ones share its id and are
// skipped.
DealerTournaments::Run* DealerTournaments::forming(int64_t specId) {
    for (auto& r : runs_)
        if (r->spec.sng && r->spec.id == specId && !r->core.started()) return r.get();
    return nullptr;
}

// For a sit-and-go id this is the run now forming, never one being played; a scheduled run is
// found in any state, finished ones included.
DealerTournaments::Run* DealerTournaments::runById(int64_t matchId) {
    if (Run* f = forming(matchId)) return f;
    for (auto& r : runs_)
        if (!r->spec.sng && r->id == matchId) return r.get();
    return nullptr;
}

// A player may have been in several sit-and-gos with the same id. The loop runs to the end so that
// the latest one wins.
DealerTournaments::Run* DealerTournaments::runWith(int64_t pid, int64_t matchId) {
    Run* found = nullptr;
    for (auto& r : runs_)
        if (r->id == matchId && r->core.isEntrant(pid)) found = r.get();
    return found;
}

// Compares addresses, so it answers null for a table that belongs to no run here.
DealerTournaments::Run* DealerTournaments::runOfTable(const DealerTable& t) {
    for (auto& r : runs_)
        for (auto& table : r->tables)
            if (table.get() == &t) return r.get();
    return nullptr;
}

// Goes by who watches, not by who sits: a seated player who has left the view is not found here,
// but seatedAt finds him.
DealerTable* DealerTournaments::tableOf(int64_t pid) {
    for (auto& r : runs_)
        for (auto& t : r->tables)
            if (t->watching(pid)) return t.get();
    return nullptr;
}

// Asks the core for the seat, so it works for a player who is not watching. The hub uses it at
// login to bring him back. A place of 0 means he is still in.
DealerTable* DealerTournaments::seatedAt(int64_t pid) {
    for (auto& r : runs_) {
        if (!r->core.started() || r->over || r->core.placeOf(pid) != 0) continue;
        const dealer::Spot s = r->core.spotOf(pid);
        if (s.table >= 0) return r->tables[static_cast<size_t>(s.table)].get();
    }
    return nullptr;
}

// True while he is still in a started run. Sign-ups for runs that have not begun do not count, so
// a player can wait for several.
bool DealerTournaments::inPlay(int64_t pid) const {
    return std::any_of(runs_.begin(), runs_.end(), [&](const auto& r) {
        return r->core.started() && !r->over && r->core.isEntrant(pid) && r->core.placeOf(pid) == 0;
    });
}

// The latest started run with this id, since sit-and-gos share theirs; null when none has started.
const dealer::Tournament* DealerTournaments::played(int64_t matchId) const {
    const dealer::Tournament* found = nullptr;
    for (const auto& r : runs_)
        if (r->id == matchId && r->core.started()) found = &r->core;
    return found;
}

bool DealerTournaments::anyRunning() const {
    return std::any_of(runs_.begin(), runs_.end(), [](const auto& r) { return r->core.started() && !r->over; });
}

// --- the conversation

bool DealerTournaments::onFrame(int64_t pid, uint16_t id, const std::string& body) {
    // These ids belong to the tournaments alone. The table ids further down are shared with the
    // cash tables and taken only from a player who watches a tournament table.
    static constexpr uint16_t OWN[] = {247, 250, 254, 256, 258, 260, 262, 264, 268, 272, 274};
    const bool own = std::find(std::begin(OWN), std::end(OWN), id) != std::end(OWN);
    // Before the game login nobody is known: the request goes unanswered.
    if (own && pid == 0) return true;
    switch (id) {
        case 200: {
            // The tournament times are on this clock: the heartbeat tells it.
            if (pid == 0) return false;
            HeartServerClientMsg beat;
            beat.set_utctime(serverTime(now_));
            hub_.send(pid, beat);
            return true;
        }
        case 247: sngList(pid, body); return true;
        case 250: mttList(pid, body); return true;
        case 254: blindLevels(pid, body); return true;
        case 256: prizeList(pid, body); return true;
        case 258: playerCounts(pid, body); return true;
        case 260: signUp(pid, body); return true;
        case 262: enterMatch(pid, body); return true;
        case 264: viewMatch(pid, body); return true;
        case 268: return true;  // contact details for a prize: taken, never kept
        case 272: cancel(pid, body); return true;
        case 274: topList(pid, body); return true;
        default: break;
    }
    // Off to a cash table: the tournament tables stop sending to him.
    if (id == 205 && pid != 0) onClose(pid);
    // From here on, false hands the frame back to the hub, which tries the shop and the cash
    // tables next.
    DealerTable* at = pid != 0 ? tableOf(pid) : nullptr;
    if (!at) return false;
    switch (id) {
        case 226: at->operate(pid, decoded<PlayerOperationClientMsg>(body)); return true;
        // Standing up and sitting down are both refused, as the core alone decides who sits where
        // in a tournament.
        case 232: {
            BecomeViewerServerMsg no;
            no.set_result(0);
            hub_.send(pid, no);
            return true;
        }
        case 234: {
            BecomePlayerServerMsg no;
            no.set_result(0);
            hub_.send(pid, no);
            return true;
        }
        case 236: quit(pid, *at, body); return true;
        case 238: return true;  // no props at a tournament table
        case 300: at->talk(pid, decoded<WantTalkClientMsg>(body)); return true;
        default: return false;
    }
}

// Ends the watching only; the core still counts him in and his stack stays. Also used when he goes
// to a cash table.
void DealerTournaments::onClose(int64_t pid) {
    // Still seated, he is folded at once from now on.
    for (auto& r : runs_)
        for (auto& t : r->tables) t->stopWatching(pid);
}

// The state field depends on who is asking, so a filled message is good for one player only.
void DealerTournaments::fillSng(UpdataSNGMatchInfoServerMsg& m, const Run& r, int64_t pid) const {
    m.set_matchid(r.id);
    m.set_name(r.spec.name);
    m.set_iconid(r.spec.icon);
    m.set_level(r.spec.level);
    m.set_seatnum(r.spec.size);
    m.set_curplayernum(r.core.entrants());
    m.set_state(r.core.isEntrant(pid) ? SIGNED_UP : NOT_SIGNED);
    m.set_moneytype(0);
    m.set_money(r.spec.fee);
    m.set_servicemoney(r.spec.service);
    for (const auto& p : r.prizes.ranges()) addPrize(*m.mutable_price(), p);
}

void DealerTournaments::fillMtt(UpdataMatchInfoServerMsg& m, const Run& r, int64_t pid) const {
    m.set_matchid(r.id);
    m.set_name(r.spec.name);
    m.set_iconid(r.spec.icon);
    m.set_level(r.spec.level);
    m.set_defchip(r.spec.chips);
    m.set_rebuytimes(0);
    m.set_addontimes(0);
    m.set_minplayernum(2);
    m.set_maxplayernum(r.core.capacity());
    m.set_curplayernum(r.core.entrants());
    // Over is tested first, so a finished run shows as over to its entrants too.
    m.set_state(r.over ? OVER : r.core.isEntrant(pid) ? SIGNED_UP : NOT_SIGNED);
    m.set_enroltime(serverTime(r.enrolAt));
    m.set_starttime(serverTime(r.startAt));
    m.set_notice(r.spec.notice);
    m.set_moneytype(0);
    m.set_money(r.spec.fee);
}

void DealerTournaments::sngList(int64_t pid, const std::string& body) {
    const auto q = decoded<QuerySNGMatchInfoClientMsg>(body);
    // An id of 0 asks for the whole list. A single id that is no longer forming gets no reply at
    // all.
    if (q.nmatchid() != 0) {
        if (Run* r = forming(q.nmatchid())) {
            UpdataSNGMatchInfoServerMsg one;
            fillSng(one, *r, pid);
            hub_.send(pid, one);
        }
        return;
    }
    UpdataAllSNGMatchInfoServerMsg all;
    // Shows one entry per kind, the run open for sign-up; those already playing are left out.
    for (const auto& s : specs_)
        if (Run* r = s.sng ? forming(s.id) : nullptr) fillSng(*all.add_sngmatch(), *r, pid);
    hub_.send(pid, all);
}

void DealerTournaments::mttList(int64_t pid, const std::string& body) {
    const auto q = decoded<QueryMatchInfoClientMsg>(body);
    if (q.nmatchid() != 0) {
        if (Run* r = runById(q.nmatchid()); r && !r->spec.sng) {
            UpdataMatchInfoServerMsg one;
            fillMtt(one, *r, pid);
            hub_.send(pid, one);
        }
        return;
    }
    UpdataAllMatchInfoServerMsg all;
    // Every scheduled run is listed, including finished ones, which carry the state for over.
    for (const auto& r : runs_)
        if (!r->spec.sng) fillMtt(*all.add_allmatch(), *r, pid);
    hub_.send(pid, all);
}

void DealerTournaments::blindLevels(int64_t pid, const std::string& body) {
    const int64_t id = decoded<QueryMatchUpBlindClientMsg>(body).nmatchid();
    const Run* r = runById(id);
    auto m = answer<UpdataMatchUpBlindServerMsg>(r ? 1 : 0, id);
    if (r) {
        int64_t n = 0;
        for (const auto& l : r->blinds.levels()) {
            auto* d = m.add_data();
            d->set_level(++n);
            d->set_minblind(l.blinds.small);
            d->set_maxblind(l.blinds.big);
            d->set_frontpet(l.ante);
            // Shown in whole minutes and never as 0: a level of 20 seconds counts as 1 minute.
            d->set_minute(std::max<int64_t>(1, std::llround(l.seconds / 60)));
        }
    }
    hub_.send(pid, m);
}

void DealerTournaments::prizeList(int64_t pid, const std::string& body) {
    const int64_t id = decoded<QueryMatchPriceClientMsg>(body).nmatchid();
    const Run* r = runById(id);
    auto m = answer<UpdataMatchPriceServerMsg>(r ? 1 : 0, id);
    if (r)
        for (const auto& p : r->prizes.ranges()) {
            auto* d = m.add_data();
            d->set_rank(p.rank);
            d->set_rankrange(p.range);
            addPrize(*d->mutable_price(), p);
        }
    hub_.send(pid, m);
}

// Covers scheduled runs only. Id 0 asks for all of them; an unknown id gives result 1 with an
// empty list.
void DealerTournaments::playerCounts(int64_t pid, const std::string& body) {
    const int64_t id = decoded<QueryMatchPlayerNumClientMsg>(body).nmatchid();
    UpdataMatchPlayerNumServerMsg m;
    m.set_result(1);
    for (const auto& r : runs_)
        if (!r->spec.sng && (id == 0 || r->id == id)) {
            auto* d = m.add_data();
            d->set_nmatchid(r->id);
            d->set_nplayernum(r->core.entrants());
        }
    hub_.send(pid, m);
}

// The core picks the seat and the table seats him there with the starting stack, so both agree
// from the first moment. When the core refuses, nothing has changed. Fees are the caller's
// business: signUp takes them, and bots join without one.
bool DealerTournaments::join(Run& r, int64_t pid) {
    const auto spot = r.core.join(pid);
    if (!spot) return false;
    r.tables[static_cast<size_t>(spot->table)]->seatAt(pid, spot->seat, r.spec.chips, isBot(pid));
    // Only the first to join starts the wait; later ones do not put it off.
    if (r.firstSignAt < 0) r.firstSignAt = now_;
    return true;
}

void DealerTournaments::signUp(int64_t pid, const std::string& body) {
    const int64_t id = decoded<EnrollMatchClientMsg>(body).nmatchid();
    Run* r = runById(id);
    PlayerRecord& rec = hub_.record(pid);
    int64_t result = SIGNED;
    // The first reason that applies is the one reported. join comes last because it takes the
    // seat, so it must run only when every other test has passed. The small tolerance keeps
    // rounding from refusing a sign-up exactly at the opening time.
    if (!r || r->over) result = REFUSED;
    else if (!r->spec.sng && (now_ + 1e-9 < r->enrolAt || r->core.started())) result = WRONG_TIME;
    else if (r->core.isEntrant(pid) || inPlay(pid)) result = REFUSED;
    else if (rec.chips < r->spec.fee) result = SHORT_OF_CHIPS;
    else if (r->core.entrants() >= r->core.capacity()) result = FULL;
    else if (!join(*r, pid)) result = REFUSED;
    // Paid only after the seat is really his, so a refusal costs nothing.
    if (result == SIGNED) rec.chips -= r->spec.fee;
    hub_.send(pid, answer<EnrollMatchResultServerMsg>(result, id));
    if (result != SIGNED) return;
    hub_.sendMoney(pid);
    countChanged(*r);
    // The last seat starts a sit-and-go at once. It comes after the answer and the new balance, so
    // the player hears of his sign-up before the table opens.
    if (r->spec.sng && r->core.entrants() == r->spec.size) begin(*r);
}

void DealerTournaments::cancel(int64_t pid, const std::string& body) {
    const int64_t id = decoded<CancelEnrollMatchClientMsg>(body).nmatchid();
    Run* r = runById(id);
    // The core drops him only as a last step, and never once play has begun; a player who had not
    // signed up gets 0.
    const bool ok = r && !r->core.started() && r->core.drop(pid);
    hub_.send(pid, answer<CancelEnrollMatchResultServerMsg>(ok ? 1 : 0, id));
    if (!ok) return;
    // Every table is asked because his seat is not looked up. The stack that comes back is
    // dropped: tournament chips are not money, and the fee is returned in full below.
    for (auto& t : r->tables) t->unseat(pid);
    hub_.record(pid).chips += r->spec.fee;
    hub_.sendMoney(pid);
    // With nobody left the wait starts afresh, so bots do not fill an empty run.
    if (r->core.entrants() == 0) r->firstSignAt = -1;
    countChanged(*r);
}

void DealerTournaments::countChanged(const Run& r) {
    // Everybody's lobby shows the new count at once.
    for (int64_t pid : hub_.online()) {
        if (r.spec.sng) {
            UpdataSNGMatchInfoServerMsg m;
            fillSng(m, r, pid);
            hub_.send(pid, m);
        } else {
            UpdataMatchInfoServerMsg m;
            fillMtt(m, r, pid);
            hub_.send(pid, m);
        }
    }
}

void DealerTournaments::enterMatch(int64_t pid, const std::string& body) {
    const int64_t id = decoded<EnterMatchClientMsg>(body).nmatchid();
    Run* r = runWith(pid, id);
    // Only an entrant of a run that is not over has a seat to go to; for others the table number
    // stays negative and the answer is 0. Entering before the start is allowed, as betweenHands
    // holds back the first hand.
    const dealer::Spot s = r && !r->over ? r->core.spotOf(pid) : dealer::Spot{};
    hub_.send(pid, answer<EnterMatchResultServerMsg>(s.table >= 0 ? 1 : 0, id));
    if (s.table < 0) return;
    // He gives up the other tournament view and any cash seat before he enters. This comes after
    // the refusal above, so a failed request leaves him where he was.
    if (DealerTable* at = tableOf(pid); at && at != r->tables[static_cast<size_t>(s.table)].get()) at->stopWatching(pid);
    if (DealerTable* cash = hub_.tableOf(pid)) cash->leave(pid);
    r->tables[static_cast<size_t>(s.table)]->enter(pid, false);
}

void DealerTournaments::viewMatch(int64_t pid, const std::string& body) {
    const int64_t id = decoded<ViewMatchClientMsg>(body).nmatchid();
    Run* r = nullptr;
    // Watching needs no sign-up, only a run in progress. With a shared id the latest one is shown.
    for (auto& x : runs_)
        if (x->id == id && x->core.started() && !x->over) r = x.get();
    DealerTable* target = nullptr;
    if (r)
        for (int t = 0; t < r->core.tableCount() && !target; ++t)
            if (!r->core.playersAt(t).empty()) target = r->tables[static_cast<size_t>(t)].get();
    hub_.send(pid, answer<ViewMatchResultServerMsg>(target ? 1 : 0, id));
    if (target) target->enter(pid, false);
}

void DealerTournaments::topList(int64_t pid, const std::string& body) {
    const int64_t id = decoded<QueryRealTimeTopClientMsg>(body).nmatchid();
    Run* r = runWith(pid, id);
    // His own run comes first: for a sit-and-go the id alone would lead to the one now forming.
    if (!r) r = runById(id);
    UpdataRealTimeTopClientMsg m;
    m.set_nmatchid(id);
    if (r) {
        const auto order = r->core.standings();
        for (size_t i = 0; i < order.size() && i < TOP_LIST; ++i) {
            auto* d = m.add_topdata();
            d->set_nrank(static_cast<int64_t>(i) + 1);
            d->set_nick(hub_.record(order[i]).nick);
            // Anyone with place 2 or worse is out and shows 0. Place 0 is still playing and place
            // 1 has won, so both show their chips.
            d->set_money(r->core.placeOf(order[i]) > 1 ? 0 : r->core.chipsOf(order[i]));
        }
    }
    hub_.send(pid, m);
}

void DealerTournaments::quit(int64_t pid, DealerTable& at, const std::string& body) {
    const Run* r = runOfTable(at);
    const bool stillIn = r && r->core.started() && !r->over && r->core.isEntrant(pid) && r->core.placeOf(pid) == 0;
    // A sit-and-go player still in is asked first; leaving does not give up the seat.
    if (stillIn && r->spec.sng && decoded<QuitGameClientMsg>(body).type() == QUIT_ASK) {
        QuitGameServerMsg ask;
        ask.set_result(QUIT_CONFIRM);
        hub_.send(pid, ask);
        return;
    }
    // Ends the view only. A player still in keeps his seat and stack, and can return through
    // enterMatch.
    at.stopWatching(pid);
    QuitGameServerMsg done;
    done.set_result(1);
    hub_.send(pid, done);
}

// --- the tournament under way

void DealerTournaments::fillWithBots(int64_t matchId) {
    // Looked up again by id, which finds the run of this kind that has not started; without one
    // there is nothing to do.
    Run* r = forming(matchId);
    if (!r) return;
    // Stops when the seats are taken or the core refuses a bot. In the second case the run is
    // still short and does not begin below.
    while (r->core.entrants() < r->spec.size && join(*r, hub_.newBot())) {
    }
    countChanged(*r);
    if (r->core.entrants() == r->spec.size) begin(*r);
}

// Turns a filled sign-up into play: the core settles the seats, the tables follow, and connected
// players are brought to their tables. No hand starts before startAt, as betweenHands refuses
// until then.
void DealerTournaments::begin(Run& r) {
    if (r.spec.sng) {
        r.startAt = now_ + SNG_START_PAUSE;
        // The next one of its kind opens for sign-up at once.
        countChanged(open(r.spec, r.spec.id, now_, 0));
    }
    // The core may place sign-ups differently at the start; each change it reports has to be
    // carried out at the tables too.
    for (const auto& m : r.core.start(r.spec.chips)) apply(r, m);
    for (int64_t pid : r.core.standings()) {
        // Players at a cash table are left there, and those without a connection are skipped; both
        // keep their tournament seat and can enter later.
        if (isBot(pid) || hub_.tableOf(pid)) continue;
        const auto online = hub_.online();
        if (std::find(online.begin(), online.end(), pid) == online.end()) continue;
        DealerTable& at = *r.tables[static_cast<size_t>(r.core.spotOf(pid).table)];
        if (at.watching(pid)) continue;
        if (DealerTable* other = tableOf(pid)) other->stopWatching(pid);
        at.enter(pid, false);
    }
    if (!r.spec.sng) countChanged(r);
}

// Carries out at the tables a move the core has already made. The stack taken from the old seat
// goes straight to the new one, so no chips appear or vanish.
void DealerTournaments::apply(Run& r, const dealer::Move& m) {
    DealerTable& from = *r.tables[static_cast<size_t>(m.from.table)];
    DealerTable& to = *r.tables[static_cast<size_t>(m.to.table)];
    const bool watched = from.watching(m.player);
    to.seatAt(m.player, m.to.seat, from.unseat(m.player), isBot(m.player));
    if (!watched) return;
    from.stopWatching(m.player);
    // Marked before he enters, because the entered hook looks for this mark to send the merge
    // notice.
    r.moved.insert(m.player);
    to.enter(m.player, false);
}

// Called by a table before its next hand; false holds the hand back. Busts are settled first, as
// they can end the tournament and they free the seats that rebalancing counts on. The blinds come
// last, so they change between hands only.
bool DealerTournaments::betweenHands(Run& r, int table, DealerTable& at) {
    if (!r.core.started() || r.over || now_ + 1e-9 < r.startAt) return false;
    // The stacks of everyone here who is still in, zero stacks included, for the core to work out
    // who has gone and in which place. Sit-and-go players already out still sit here and are left
    // aside.
    std::vector<std::pair<int64_t, int64_t>> stacks;
    for (int s = 0; s < dealer::SEATS; ++s) {
        const int64_t pid = at.playerAt(s);
        if (pid != 0 && r.core.isEntrant(pid) && r.core.placeOf(pid) == 0) stacks.emplace_back(pid, at.core().seat(s).stack);
    }
    const auto busts = r.core.handEnded(table, stacks);
    for (const auto& b : busts) bust(r, b, at);
    if (r.core.over()) {
        finish(r);
        return false;
    }
    const auto moves = r.core.rebalance(table);
    for (const auto& m : moves) apply(r, m);
    at.setBlinds(r.blinds.at(now_ - r.startAt).blinds);
    const int hands = at.core().handNumber();
    // exchange stands first so that the new number is always stored. A repeated call for the same
    // hand, with nobody out and nobody moved, sends no ranks again.
    if (std::exchange(r.handsSeen[static_cast<size_t>(table)], hands) != hands || !busts.empty() || !moves.empty())
        sendRanks(r);
    return true;
}

// Pays the place first, then settles the seat. A scheduled tournament frees it, because
// rebalancing needs the room.
void DealerTournaments::bust(Run& r, const dealer::Bust& b, DealerTable& at) {
    award(r, b.player, b.place);
    if (r.spec.sng) {
        // The sit-and-go keeps him in his seat, out of play, with his place on it.
        const PlayerRecord& rec = hub_.record(b.player);
        UpdataPlayerRankClientMsg m;
        m.set_naccountid(b.player);
        m.set_nrank(b.place);
        m.set_nseat(b.spot.seat);
        m.set_nsex(rec.sex);
        m.set_nicon(rec.icon);
        m.set_strname(rec.nick);
        at.tell(m);
    } else {
        at.unseat(b.player);
    }
}

// Books the result of one player. A place outside the prizes gives null, and then only the
// statistics and the settlement follow. Bots get their chips but no statistics and no messages.
void DealerTournaments::award(Run& r, int64_t pid, int place) {
    const dealer::PrizeRange* prize = r.prizes.of(place);
    PlayerRecord& rec = hub_.record(pid);
    if (prize) rec.chips += prize->chips;
    if (rec.bot) return;
    ++rec.matches;
    rec.inPrizes += prize != nullptr;
    // 0 means no tournament finished yet, so it must not count as better than a real place.
    if (rec.bestPlace == 0 || place < rec.bestPlace) rec.bestPlace = place;
    // Places start at 1, so place 3 goes to podium[2]; further ones have no slot.
    if (place <= 3) ++rec.podium[static_cast<size_t>(place - 1)];
    SettlementMatchServerMsg m;
    m.set_rank(place);
    if (prize) addPrize(*m.mutable_price(), *prize);
    hub_.send(pid, m);
    if (prize && prize->chips > 0) hub_.sendMoney(pid);
    // A named prize asks the winner for contact details; his answer arrives as 268.
    if (prize && !prize->named.empty()) {
        NeedPlayerAdditionalInfoServerMsg ask;
        ask.add_name(prize->named);
        hub_.send(pid, ask);
    }
}

void DealerTournaments::finish(Run& r) {
    // Set before anything is sent, so the lobby shows the run as over and no further hand may
    // start.
    r.over = true;
    // The winner never busts, so his prize is paid here; a winner of 0 means there is none to pay.
    if (const int64_t winner = r.core.winner()) award(r, winner, 1);
    if (r.spec.sng) {
        UpdataAllPlayerRankClientMsg all;
        for (int64_t pid : r.core.standings()) {
            const PlayerRecord& rec = hub_.record(pid);
            auto* e = all.add_allrank();
            e->set_naccountid(pid);
            e->set_nrank(r.core.placeOf(pid));
            // -1 stays for a player who no longer has a seat. One table is enough to search, as a
            // sit-and-go has just the one.
            e->set_nseat(-1);
            for (int s = 0; s < dealer::SEATS; ++s)
                if (r.tables[0]->playerAt(s) == pid) e->set_nseat(s);
            e->set_nsex(rec.sex);
            e->set_nicon(rec.icon);
            e->set_strname(rec.nick);
        }
        r.tables[0]->tell(all);
        return;
    }
    countChanged(r);
    // The next one of its kind.
    int n = 0;
    // This run counts as well, and scheduled runs are never removed, so the ids do not repeat:
    // after 101 comes 1101, then 2101. spec.id stays 101 in all of them.
    for (const auto& other : runs_) n += other->spec.id == r.spec.id;
    open(r.spec, r.spec.id + 1000 * n, now_, now_ + options_.mttStart);
}

// Goes to every table, because a hand at one table can change the ranks at the others. Spectators
// and players already out get none.
void DealerTournaments::sendRanks(const Run& r) {
    for (const auto& t : r.tables)
        for (int64_t pid : t->viewerIds()) {
            if (!r.core.isEntrant(pid) || r.core.placeOf(pid) != 0) continue;
            UpdataRealTimeRankServerMsg m;
            m.set_currank(r.core.rankOf(pid));
            m.set_curplayernum(r.core.left());
            hub_.send(pid, m);
        }
}

// Tells one watcher the blinds now, the next ones and the time until they rise. The level depends
// on the time played alone, so the tables of a run agree.
void DealerTournaments::sendBlinds(const Run& r, int64_t pid) const {
    const bool started = r.core.started() && now_ + 1e-9 >= r.startAt;
    const double elapsed = started ? now_ - r.startAt : 0;
    const size_t level = r.blinds.levelAt(elapsed);
    const auto& levels = r.blinds.levels();
    const double until = r.blinds.untilRise(elapsed);
    UpBlindServerMsg m;
    m.set_bigblind(levels[level].blinds.big);
    // At the last level the next blinds are the present ones, which keeps the index inside the
    // list.
    m.set_nextbigblind(levels[std::min(level + 1, levels.size() - 1)].blinds.big);
    m.set_frontpet(levels[level].ante);
    // Before the start the first level has not begun to run down.
    const double wait = started || r.startAt < 0 ? 0 : r.startAt - now_;
    // A negative value means no further rise and is sent as 0. With 10 seconds to the start and a
    // first level of 60, it sends 70. The small subtraction keeps a rounding error from turning 60
    // into 61.
    m.set_time(until < 0 ? 0 : static_cast<int64_t>(std::ceil(until + wait - 1e-9)));
    hub_.send(pid, m);
}

// Runs as the table's hook once a player has been sent the whole table, so what it sends can build
// on that.
void DealerTournaments::entered(Run& r, int64_t pid) {
    sendBlinds(r, pid);
    if (r.core.isEntrant(pid) && r.core.placeOf(pid) == 0) {
        UpdataRealTimeRankServerMsg rank;
        rank.set_currank(r.core.rankOf(pid));
        // Before the start the number of sign-ups stands in for the players left.
        rank.set_curplayernum(r.core.started() ? r.core.left() : r.core.entrants());
        hub_.send(pid, rank);
    }
    // erase reports whether he was marked and clears the mark, so the notice goes out once for
    // each move.
    if (r.moved.erase(pid) != 0) {
        MatchNoticeServerMsg merge;
        merge.set_noticeindex(NOTICE_MERGE);
        merge.set_nmatchid(r.id);
        merge.set_time(serverTime(now_));
        hub_.send(pid, merge);
    }
    // Only a sit-and-go keeps busted players on their seats; a scheduled tournament has none to
    // show.
    if (!r.spec.sng) return;
    // Those already out keep their places on their seats.
    DealerTable* at = tableOf(pid);
    if (!at) return;
    for (int s = 0; s < dealer::SEATS; ++s) {
        const int64_t other = at->playerAt(s);
        if (other == 0 || r.core.placeOf(other) == 0) continue;
        const PlayerRecord& rec = hub_.record(other);
        UpdataPlayerRankClientMsg m;
        m.set_naccountid(other);
        m.set_nrank(r.core.placeOf(other));
        m.set_nseat(s);
        m.set_nsex(rec.sex);
        m.set_nicon(rec.icon);
        m.set_strname(rec.nick);
        hub_.send(pid, m);
    }
}

void DealerTournaments::update(double now) {
    now_ = now;
    // Index loops: a start or an end opens the next run.
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& r = *runs_[i];
        if (r.over) continue;
        if (r.spec.sng) {
            // Bots fill the free seats once sngWait seconds have passed since the first sign-up; a
            // run nobody joined waits without limit.
            if (!r.core.started() && r.firstSignAt >= 0 && now_ + 1e-9 >= r.firstSignAt + options_.sngWait) fillWithBots(r.id);
        } else if (!r.core.started() && now_ + 1e-9 >= r.enrolAt) {
            // Bots sign up through the sign-up time: half at once, the rest until a minute before the start.
            const int target = std::max(0, r.spec.size - r.humans(*this));
            // Never below one second, so a sign-up period of a minute or less does not divide by
            // zero or a negative number.
            const double span = std::max(1.0, r.startAt - NOTICE_LEAD - r.enrolAt);
            const double f = std::clamp((now_ - r.enrolAt) / span, 0.0, 1.0);
            // With 27 places and one human the target is 26: 13 bots come at once, and halfway
            // through the span 13 + 6 = 19 are wanted. Later humans lower the target, but bots
            // already in are not sent away.
            const int want = target / 2 + static_cast<int>(std::floor((target - target / 2) * f));
            int bots = r.core.entrants() - r.humans(*this);
            bool joined = false;
            while (bots < want && join(r, hub_.newBot())) {
                ++bots;
                joined = true;
            }
            if (joined) countChanged(r);
            if (now_ + 1e-9 >= r.startAt - NOTICE_LEAD)
                for (int64_t pid : r.core.standings()) {
                    // Only those who are reached are marked. A player who is offline now gets the
                    // notice if he connects before the start.
                    if (isBot(pid) || r.noticed.contains(pid)) continue;
                    const auto online = hub_.online();
                    if (std::find(online.begin(), online.end(), pid) == online.end()) continue;
                    r.noticed.insert(pid);
                    MatchNoticeServerMsg m;
                    m.set_noticeindex(NOTICE_START);
                    m.set_nmatchid(r.id);
                    m.set_time(serverTime(r.startAt));
                    hub_.send(pid, m);
                }
            if (now_ + 1e-9 >= r.startAt) {
                // Two is the least that can play; below that the run is closed here without ever
                // starting.
                if (r.core.entrants() >= 2) {
                    begin(r);
                } else {
                    // Nobody to play against: the fee goes back.
                    r.over = true;
                    for (int64_t pid : r.core.standings()) {
                        hub_.record(pid).chips += r.spec.fee;
                        if (!isBot(pid)) hub_.sendMoney(pid);
                    }
                }
            }
        }
        if (r.core.started() && !r.over && now_ + 1e-9 >= r.startAt) {
            const size_t level = r.blinds.levelAt(now_ - r.startAt);
            // Announces a rise to the watchers as soon as the clock reaches it, though a table
            // takes up the new blinds only before its next hand. The first level is not announced
            // here, as level begins at 0; sendBlinds on entering covers it.
            if (level != r.level) {
                r.level = level;
                for (const auto& t : r.tables)
                    for (int64_t pid : t->viewerIds()) sendBlinds(r, pid);
            }
        }
    }
    // A table's update can end its run and open another, so the outer list may grow during the
    // loop. The inner loop is not touched by that, since tables belongs to a Run that stays in
    // place.
    for (size_t i = 0; i < runs_.size(); ++i)
        for (auto& t : runs_[i]->tables) t->update(now);
    // A finished sit-and-go goes once nobody looks at it.
    std::erase_if(runs_, [](const auto& r) {
        // Removed only here, after the table updates: a table calls finish through its own hook
        // and must not be destroyed while that call is running. Scheduled runs stay, so their ids
        // keep counting up and the lobby can list them.
        return r->spec.sng && r->over && std::all_of(r->tables.begin(), r->tables.end(), [](const auto& t) { return t->viewers() == 0; });
    });
}

}  // namespace felt::testserver
