/*
 * Binds game connections to players and answers their requests for the cash tables. A login ties
 * connection and player together in two maps, and later frames are turned from connection to
 * player id before anything else is looked up. Each frame after that is offered to the
 * tournaments, then the shop, then the handlers here, which find the player's table by scanning
 * the tables or reply with a refusal. Replies go back through send, which drops what has no
 * connection to go to. The constructor builds every cash table once, and update passes the clock
 * on to the tables, the chatter and the tournaments.
 */
#include "DealerTables.h"

#include <GameMessage.pb.h>

#include <algorithm>

#include "DealerChatter.h"
#include "DealerShop.h"
#include "DealerTable.h"
#include "DealerTournaments.h"
#include "Rng.h"
#include "proto/Commands.h"

namespace felt::testserver {
namespace {

constexpr int PAGE_SIZE = 10;
// Stands in for a login that carries no id, so player id 0 is never bound and can mean "not logged
// in" in playerOf.
constexpr int64_t DEFAULT_PLAYER = 10001;

// Refusal reasons of 206.
constexpr int64_t NO_SUCH_TABLE = 1;
constexpr int64_t NOT_ENOUGH_CHIPS = 2;
constexpr int64_t NO_FREE_SEAT = 3;

const char* const BOT_NAMES[] = {"牌桌老王", "小李飞刀", "江南一枝花", "全押哥",   "风清扬", "月下独酌", "小鱼儿",
                                 "金牌庄家", "一把梭哈", "青青子衿",   "老实人",   "跟注侠", "河牌杀手", "慢打王",
                                 "东方不败", "夜来香",   "诸葛小亮",   "满天星"};

// The first digit of a cash room's or table's id is its level: 150000 gives 1, 300000 gives 3. Ids
// outside 100000 to 399999 give 0, which matches no level.
int levelOf(int64_t beginID) { return beginID >= 100000 && beginID < 400000 ? static_cast<int>(beginID / 100000) : 0; }

// Partial parsing accepts a body with required fields absent. The callers here ignore the returned
// flag and go on with whatever was read.
template <class T>
bool parse(T& msg, const std::string& body) {
    return msg.ParsePartialFromString(body);
}

// A body that does not parse reads as the fields it got that far, like an empty request.
template <class T>
T decoded(const std::string& body) {
    T msg;
    parse(msg, body);
    return msg;
}

template <class T>
T result(int64_t value) {
    T msg;
    msg.set_result(value);
    return msg;
}

// Take-ins are counted in big blinds, so they follow the blinds: 5/10 with maxTimes 1000 gives a
// minimum of 1000, a maximum of 10000 and a usual take-in of 2000. The list of tables starts empty
// and is filled by the constructor.
RoomSpec roomOf(int64_t id, const char* name, int64_t beginID, int icon, dealer::Blinds b, int64_t maxTimes) {
    return RoomSpec{id, name, beginID, icon, b, 100 * b.big, maxTimes * b.big, 200 * b.big, {}};
}

}  // namespace

// The shop gets a reference to a hub that is still being built. The chatter and the tournaments
// are made at the end of the body, when rooms and tables exist.
DealerTables::DealerTables(DealerOptions options, Sender send)
    : options_(options), send_(std::move(send)), shop_(std::make_unique<DealerShop>(*this)) {
    dealer::Blinds first{5, 10};
    // The option replaces the blinds of the first room only; its take-ins change with them because
    // roomOf works them out from the blinds.
    if (options_.blinds.big > 0) first = options_.blinds;
    rooms_ = {
        roomOf(11, "新手场一", 100000, 1, first, 1000),
        roomOf(12, "新手场二", 110000, 2, {10, 20}, 1000),
        roomOf(13, "新手场三", 120000, 3, {25, 50}, 1000),
        roomOf(14, "新手场四", 130000, 4, {50, 100}, 1000),
        roomOf(15, "新手场五", 140000, 5, {100, 200}, 1000),
        roomOf(16, "新手场六", 150000, 6, {250, 500}, 1000),
        roomOf(21, "中级场", 200000, 1, {50, 100}, 2000),
        roomOf(31, "高级场", 300000, 1, {500, 1000}, 2000),
    };
    // The stacks of the first bots are drawn from the option's seed, so the same options give the
    // same tables.
    dealer::Rng rng(options_.seed);
    for (auto& room : rooms_) {
        const bool beginner = levelOf(room.beginID) == 1;
        // Table ids are the room's beginID plus 1 to 6 or 1 to 30. They must stay below the next
        // room's beginID, which is 10000 further on among the beginner rooms.
        const int count = beginner ? 6 : 30;
        for (int k = 1; k <= count; ++k) {
            TableSetup t;
            t.id = room.beginID + k;
            t.roomId = room.roomId;
            t.roomName = room.roomName;
            // The beginner rooms play their own blinds; the others mix three levels of blinds.
            t.blinds = room.blinds;
            if (!beginner) {
                static constexpr int64_t FACTOR[] = {1, 2, 5};
                // Tables 1, 2, 3, 4 get the factors 1, 2, 5, 1. In the room with 500/1000 the
                // third table therefore plays 2500/5000, and its take-ins below grow with it.
                const int64_t f = FACTOR[(k - 1) % 3];
                t.blinds = {room.blinds.small * f, room.blinds.big * f};
            }
            t.minTake = 100 * t.blinds.big;
            t.maxTake = (beginner ? 1000 : 2000) * t.blinds.big;
            t.defTake = 200 * t.blinds.big;
            const bool withBots = beginner ? k <= 4 : k % 4 != 0;
            // Beginner tables 5 and 6, and every fourth table elsewhere, stay without bots. Every
            // third table gets one bot fewer: with the option at 5, table 1 has 5 and table 3 has
            // 4. The lower bound of 1 keeps a table meant to have bots from losing its only one.
            t.bots = withBots && options_.bots > 0 ? std::max(1, options_.bots - (k % 3 == 0 ? 1 : 0)) : 0;
            auto table = std::make_unique<DealerTable>(*this, t, options_);
            for (int b = 0; b < t.bots; ++b) table->seatBot(newBot(), std::min(t.maxTake, t.defTake * rng.between(1, 3)));
            room.tables.push_back(t.id);
            tables_.emplace(t.id, std::move(table));
        }
    }
    chatter_ = std::make_unique<DealerChatter>(*this, options_.seed, options_.botChat);
    if (options_.tournaments) tournaments_ = std::make_unique<DealerTournaments>(*this, options_);
}

// Defined here because the header only declares the classes behind its unique_ptr members, and
// deleting them needs the full types.
DealerTables::~DealerTables() = default;

// Gives each bot a record whose looks follow from its number, so they repeat from run to run.
// There are 18 names: bot 900019 has n = 18 and takes the first name again, with icon 9 instead of
// 1.
int64_t DealerTables::newBot() {
    PlayerRecord r;
    r.id = nextBot_++;
    r.bot = true;
    // The number subtracted must equal the start value of nextBot_ in the header; a higher one
    // would wrap the unsigned index.
    const size_t n = static_cast<size_t>(r.id - 900001);
    r.nick = BOT_NAMES[n % std::size(BOT_NAMES)];
    r.icon = static_cast<int64_t>(1 + n % 10);
    r.sex = n % 3 == 0 ? 0 : 1;
    r.level = static_cast<int64_t>(5 + n % 20);
    r.exp = r.level * 300;
    players_[r.id] = r;
    return r.id;
}

// Creates the player on first use with the starting chips, so an unknown id never fails here.
// Records live in a std::map and are not erased, so the reference stays good while others are
// added.
PlayerRecord& DealerTables::record(int64_t pid) {
    auto it = players_.find(pid);
    if (it != players_.end()) return it->second;
    PlayerRecord r;
    r.id = pid;
    r.nick = "本地玩家";
    r.chips = options_.startChips;
    r.diamonds = 20;
    r.exp = 120;
    r.level = 3;
    return players_.emplace(pid, r).first->second;
}

// Looks without creating, for questions about ids that may belong to nobody; the answer is then
// null.
const PlayerRecord* DealerTables::findRecord(int64_t pid) const {
    auto it = players_.find(pid);
    return it == players_.end() ? nullptr : &it->second;
}

// A player without a connection is skipped silently, so callers can send to bots and absent
// players without asking first.
void DealerTables::send(int64_t pid, const google::protobuf::Message& msg) {
    auto it = playerConn_.find(pid);
    if (it == playerConn_.end()) return;
    // The command id is found by the protobuf type name. A message that has no command, belongs to
    // another conversation or travels only towards the server is dropped.
    const CommandInfo* c = findCommandOf(msg.GetDescriptor()->name());
    if (c && c->conversation == Conversation::Game && c->direction != Direction::ToServer) send_(it->second, c->id, msg);
}

void DealerTables::sendMoney(int64_t pid) {
    UpdataUserMoneyServerMsg m;
    m.set_money(record(pid).chips);
    send(pid, m);
}

DealerTable* DealerTables::table(int64_t id) {
    auto it = tables_.find(id);
    return it == tables_.end() ? nullptr : it->second.get();
}

// Scans the cash tables only. Tournament tables are not in tables_ and have their own lookup in
// DealerTournaments.
DealerTable* DealerTables::seatedAt(int64_t pid) {
    for (auto& [id, t] : tables_)
        if (t->seatOf(pid) >= 0) return t.get();
    return nullptr;
}

// A seat counts before watching: someone who sits at one table and watches another is found at his
// seat.
DealerTable* DealerTables::tableOf(int64_t pid) {
    if (auto* t = seatedAt(pid)) return t;
    for (auto& [id, t] : tables_)
        if (t->watching(pid)) return t.get();
    return nullptr;
}

const RoomSpec* DealerTables::room(int64_t roomId) const {
    for (const auto& r : rooms_)
        if (r.roomId == roomId) return &r;
    return nullptr;
}

// Chooses the fullest table that still has a free seat, so players gather instead of spreading
// out. On a tie the earlier table stays: with 3, 5 and 5 seated the second is chosen. The default
// notTable of 0 excludes nothing, as no table has that id. Null means every other table is full.
DealerTable* DealerTables::pick(const RoomSpec& r, int64_t notTable) {
    DealerTable* best = nullptr;
    for (int64_t id : r.tables) {
        DealerTable* t = table(id);
        if (id == notTable || !t->freeSeat()) continue;
        if (!best || t->seated() > best->seated()) best = t;
    }
    return best;
}

int64_t DealerTables::playerOf(int conn) const {
    auto it = connPlayer_.find(conn);
    return it == connPlayer_.end() ? 0 : it->second;
}

bool DealerTables::onFrame(int conn, uint16_t id, const std::string& body) {
    if (id == 201) {
        login(conn, body);
        return true;
    }
    // Tournaments come before the cash tables because both use ids such as 226, 236 and 300. They
    // take those only from a player who watches a tournament table; otherwise the frame comes back
    // here.
    if (tournaments_ && tournaments_->onFrame(playerOf(conn), id, body)) return true;
    if (const int64_t p = playerOf(conn); p != 0 && shop_->onFrame(p, id, body)) return true;
    // This list and the switch below must name the same ids. An id missing here never reaches its
    // case, and one without a case would be swallowed unanswered.
    static constexpr uint16_t HANDLED[] = {203, 205, 207, 209, 210, 226, 232, 234, 236, 238, 300};
    if (std::find(std::begin(HANDLED), std::end(HANDLED), id) == std::end(HANDLED)) return false;
    const int64_t pid = playerOf(conn);
    // Before the game login nobody is known: the request goes unanswered, as on the real server.
    if (pid == 0) return true;
    // May be null. Acting, standing up and sitting down then get result 0, props and talk are
    // ignored, and quitting is still confirmed.
    DealerTable* at = tableOf(pid);
    switch (id) {
        case 203: roomList(pid); break;
        case 205: enterTable(pid, body); break;
        case 207: tableList(pid, body); break;
        case 209: changeTable(pid); break;
        case 210: userInfo(pid, body); break;
        case 226:
            if (at) at->operate(pid, decoded<PlayerOperationClientMsg>(body));
            else send(pid, result<PlayerOperationResultServerMsg>(0));
            break;
        case 232:
            if (at) at->standUp(pid);
            else send(pid, result<BecomeViewerServerMsg>(0));
            break;
        case 234:
            if (at) at->sitDown(pid, decoded<BecomePlayerClientMsg>(body));
            else send(pid, result<BecomePlayerServerMsg>(0));
            break;
        case 236:
            if (at) at->leave(pid);
            send(pid, result<QuitGameServerMsg>(1));
            break;
        case 238:
            if (at) at->useProp(pid, decoded<BuyActionItemClientMsg>(body));
            break;
        case 300:
            if (at) at->talk(pid, decoded<WantTalkClientMsg>(body));
            break;
    }
    return true;
}

void DealerTables::login(int conn, const std::string& body) {
    LoginGameServerClientMsg m;
    parse(m, body);
    const int64_t pid = m.id() != 0 ? m.id() : DEFAULT_PLAYER;
    // A second login of the same player takes him over: the old connection loses its player, and
    // its later frames count as coming from nobody.
    if (auto old = playerConn_.find(pid); old != playerConn_.end() && old->second != conn) connPlayer_.erase(old->second);
    connPlayer_[conn] = pid;
    playerConn_[pid] = conn;
    const PlayerRecord& r = record(pid);
    DealerTable* seated = seatedAt(pid);
    // A cash seat is preferred; only without one is a running tournament searched for his seat.
    if (!seated && tournaments_) seated = tournaments_->seatedAt(pid);
    LoginGameResultServerMsg reply;
    reply.set_result(1);
    reply.set_strnickname(r.nick);
    reply.set_icon(r.icon);
    reply.set_sex(r.sex);
    reply.set_money(r.chips);
    reply.set_tokenmoney(r.diamonds);
    reply.set_exp(r.exp);
    reply.set_level(r.level);
    reply.set_tableid(seated ? seated->setup().id : 0);
    reply.set_guidestate(options_.guideState);
    send(pid, reply);
    // Back in the middle of a hand: the table as it stands, without a fresh sit-down.
    if (seated) seated->enter(pid, true);
}

// Ends the player's presence but keeps his record. His table and the tournaments decide what
// happens to his seat.
void DealerTables::onClose(int conn) {
    const int64_t pid = playerOf(conn);
    connPlayer_.erase(conn);
    auto bound = playerConn_.find(pid);
    // Leaves the player alone when this connection is no longer his, so closing an old connection
    // after a new login does not disconnect him.
    if (pid == 0 || bound == playerConn_.end() || bound->second != conn) return;
    // Unbound before the tables hear of it, so anything they send him in reaction is dropped and
    // online() no longer lists him.
    playerConn_.erase(bound);
    if (DealerTable* t = tableOf(pid)) t->disconnected(pid);
    if (tournaments_) tournaments_->onClose(pid);
}

void DealerTables::roomList(int64_t pid) {
    UpdataRoomInfoServerMsg m;
    for (const auto& r : rooms_) {
        auto* info = m.add_rooms();
        int players = 0;
        for (int64_t id : r.tables) players += table(id)->seated();
        info->set_gametype(1);
        info->set_roomid(r.roomId);
        info->set_playernum(players);
        info->set_smallblind(r.blinds.small);
        info->set_bigblind(r.blinds.big);
        info->set_mintakemoney(r.minTake);
        info->set_maxtakemoney(r.maxTake);
        info->set_deftakemoney(r.defTake);
        info->set_icon(r.icon);
        info->set_beginid(r.beginID);
        info->set_tablenum(static_cast<int64_t>(r.tables.size()));
        info->set_roomname(r.roomName);
    }
    send(pid, m);
}

// Ids 1 to 3 ask for a level, other numbers are a search: 12 finds 120001 to 120006. An id of 0
// matches no table and gives an empty list.
void DealerTables::tableList(int64_t pid, const std::string& body) {
    QureyTableListClientMsg q;
    parse(q, body);
    std::vector<DealerTable*> found;
    if (q.id() >= 1 && q.id() <= 3) {
        for (const auto& r : rooms_)
            if (levelOf(r.beginID) == q.id())
                for (int64_t id : r.tables) found.push_back(table(id));
    } else {
        // The table search: ids that begin with the digits typed.
        const std::string digits = std::to_string(q.id());
        for (auto& [id, t] : tables_)
            if (std::to_string(id).starts_with(digits)) found.push_back(t.get());
    }
    // Rounds up: 36 tables make (36 + 9) / 10 = 4 pages. An empty result still counts as one page,
    // because clamp below needs an upper bound that is not under 0.
    const int64_t pages = std::max<int64_t>(1, (static_cast<int64_t>(found.size()) + PAGE_SIZE - 1) / PAGE_SIZE);
    const int64_t page = std::clamp<int64_t>(q.pageindex(), 0, pages - 1);
    UpdataTableListServerMsg m;
    m.set_result(1);
    m.set_curpageindex(page);
    m.set_pageamount(pages);
    for (size_t i = static_cast<size_t>(page * PAGE_SIZE); i < found.size() && i < static_cast<size_t>((page + 1) * PAGE_SIZE); ++i)
        found[i]->fillInfo(*m.add_tables());
    send(pid, m);
}

void DealerTables::refuse(int64_t pid, int64_t reason) {
    EnterTableErrorServerMsg m;
    m.set_result(reason);
    send(pid, m);
}

// Leaves the old table first, so his chips are back on his record and he never sits at two tables.
// When the target is where he already is, he keeps his seat and is only sent the table again.
void DealerTables::moveTo(int64_t pid, DealerTable& target) {
    DealerTable* at = tableOf(pid);
    if (at && at != &target) at->leave(pid);
    target.enter(pid, false);
}

// Takes a table id first, then a room id, and with neither does a quick start. A refusal returns
// before moveTo, so the player stays where he was.
void DealerTables::enterTable(int64_t pid, const std::string& body) {
    WantEnterTableClientMsg m;
    parse(m, body);
    // What the player could bring: his chips and what he has at a table now.
    int64_t chips = record(pid).chips;
    // The stack counts because moving would return it to him; without it a player with most of his
    // chips on a table would be refused.
    if (DealerTable* at = seatedAt(pid)) chips += at->core().seat(at->seatOf(pid)).stack;
    DealerTable* target = nullptr;
    if (m.id() != 0) {
        target = table(m.id());
        if (!target) return refuse(pid, NO_SUCH_TABLE);
        // A player already seated at this table gets in whatever his chips, since he does not have
        // to take in again.
        if (chips < target->setup().minTake && target->seatOf(pid) < 0) return refuse(pid, NOT_ENOUGH_CHIPS);
    } else if (m.roomid() != 0) {
        const RoomSpec* r = room(m.roomid());
        if (!r) return refuse(pid, NO_SUCH_TABLE);
        if (chips < r->minTake) return refuse(pid, NOT_ENOUGH_CHIPS);
        target = pick(*r);
        if (!target) return refuse(pid, NO_FREE_SEAT);
    } else {
        // Quick start: the dearest beginner room whose usual take-in is a tenth of the chips at
        // most, else the cheapest one the chips reach.
        const RoomSpec* chosen = nullptr;
        // With the default blinds and 100000 chips, the usual take-ins of 2000, 4000 and 10000
        // pass the tenfold test and 20000 does not, so the 25/50 room is chosen.
        for (const auto& r : rooms_)
            if (levelOf(r.beginID) == 1 && r.defTake * 10 <= chips && (!chosen || r.blinds.big > chosen->blinds.big)) chosen = &r;
        // With 15000 chips even 2000 * 10 is too much, so the cheapest room whose minimum he
        // reaches is used, here the first.
        if (!chosen)
            for (const auto& r : rooms_)
                if (levelOf(r.beginID) == 1 && r.minTake <= chips && (!chosen || r.blinds.big < chosen->blinds.big)) chosen = &r;
        if (!chosen) return refuse(pid, NOT_ENOUGH_CHIPS);
        target = pick(*chosen);
        if (!target) return refuse(pid, NO_FREE_SEAT);
    }
    moveTo(pid, *target);
}

void DealerTables::changeTable(int64_t pid) {
    DealerTable* at = tableOf(pid);
    if (!at) return refuse(pid, NO_SUCH_TABLE);
    const RoomSpec* r = room(at->setup().roomId);
    // The current table is left out of the choice, so having the room's only free seat beside him
    // ends in a refusal.
    DealerTable* next = r ? pick(*r, at->setup().id) : nullptr;
    if (!next) return refuse(pid, NO_FREE_SEAT);
    moveTo(pid, *next);
}

// Always answers with three messages: profile, game results and tournament results. Id 0 asks
// about oneself; an unknown id gets a blank record under that id, and no player is created by
// asking.
void DealerTables::userInfo(int64_t pid, const std::string& body) {
    QueryUserInfoServerMsg q;
    parse(q, body);
    const int64_t who = q.id() != 0 ? q.id() : pid;
    const PlayerRecord* r = findRecord(who);
    PlayerRecord none;
    none.id = who;
    if (!r) r = &none;
    DealerTable* at = seatedAt(who);
    UpdataUserBaseInfoServerMsg base;
    base.set_id(r->id);
    base.set_strnickname(r->nick);
    base.set_icon(r->icon);
    base.set_sex(r->sex);
    base.set_tokenmoney(r->diamonds);
    base.set_exp(r->exp);
    base.set_level(r->level);
    // 2 is seated at a cash table, 1 is connected or a bot, 0 is away.
    base.set_state(at ? 2 : (r->bot || playerConn_.contains(who) ? 1 : 0));
    send(pid, base);
    UpdataUserGameInfoServerMsg game;
    game.set_id(r->id);
    // A seated bot shows its stack at the table, a human the chips on his record.
    game.set_money(r->bot && at ? at->core().seat(at->seatOf(who)).stack : r->chips);
    game.set_profitlately(r->profit);
    game.set_moneyinhistory(r->biggestPot);
    game.set_bonusinhistory(r->biggestWin);
    game.set_gametimes(r->hands);
    game.set_winrate(r->hands > 0 ? static_cast<double>(r->won) / static_cast<double>(r->hands) : 0.0);
    for (int64_t c : r->bestCards) game.add_cards(c);
    send(pid, game);
    UpdataUserMatchInfoServerMsg match;
    match.set_id(r->id);
    match.set_partaketimes(r->matches);
    match.set_inshortlisttimes(r->inPrizes);
    match.set_bestranking(r->bestPlace);
    match.set_firsttimes(r->podium[0]);
    match.set_secondtimes(r->podium[1]);
    match.set_thirdtimes(r->podium[2]);
    send(pid, match);
}

// The clock is set first, so whatever asks now() during these updates gets the new time.
void DealerTables::update(double now) {
    now_ = now;
    for (auto& [id, t] : tables_) t->update(now);
    chatter_->update(now);
    if (tournaments_) tournaments_->update(now);
}

// Returns a copy in ascending id order, so callers can go on looping if a connection goes
// meanwhile.
std::vector<int64_t> DealerTables::online() const {
    std::vector<int64_t> out;
    for (const auto& [pid, conn] : playerConn_) out.push_back(pid);
    return out;
}

}  // namespace felt::testserver
