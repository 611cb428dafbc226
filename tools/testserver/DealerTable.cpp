/*
 * Runs one table between the rules engine core_ and the players' clients. Each action changes
 * core_ at once, and drain moves the resulting events into outbox_, from which update delivers
 * them one by one, with pauses, to the viewers. So core_ can be ahead of what the clients have
 * seen, and turnSent_ marks the time in which a move is accepted: from the delivery of a turn
 * until somebody acts on it. owners_ says who holds each seat, beside the seat state in core_,
 * while chips off the table live in the hub's records. Times are measured against now_, which only
 * update sets.
 */
#include "DealerTable.h"

#include <GameMessage.pb.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "Bot.h"
#include "Cards.h"
#include "DealerTables.h"
#include "HandEvaluator.h"

namespace felt::testserver {
namespace {

using dealer::Event;
namespace ev = dealer::ev;

// Mixing in the table id gives the tables of one dealer different seeds, while the same seed and
// id give the same value again. The unsigned product simply wraps.
uint64_t tableSeed(uint64_t seed, int64_t id) { return seed * 0x9e3779b97f4a7c15ULL + static_cast<uint64_t>(id); }

struct Prop {
    int64_t id;
    const char* name;
    int64_t halfBlinds;  // price in half big blinds
};
constexpr Prop PROPS[] = {{1, "飞吻", 1}, {2, "干杯", 1}, {3, "鲜花", 2}, {4, "炸弹", 3}, {5, "小鸡", 2}};

// With a big blind of 100, a prop of 3 half blinds costs 150. With a big blind of 1, a prop of 1
// half blind would round down to 0, so the floor makes it 1.
int64_t propPrice(const Prop& p, int64_t bigBlind) { return std::max<int64_t>(1, p.halfBlinds * bigBlind / 2); }

}  // namespace

// The seeds read setup_.id and not the parameter, which has been moved from by then. The xor keeps
// the table's own draws, such as bot seats and thinking times, on another seed than core_.
DealerTable::DealerTable(DealerTables& hub, TableSetup setup, const DealerOptions& options)
    : hub_(hub),
      setup_(std::move(setup)),
      options_(options),
      core_(setup_.blinds, tableSeed(options.seed, setup_.id)),
      rng_(tableSeed(options.seed, setup_.id) ^ 0xb0b0b0b0ULL) {
    // Every seat counts as already shown empty, so a freed seat is announced only if clients have
    // seen somebody in it.
    shownEmpty_.fill(true);
}

int DealerTable::seated() const {
    return static_cast<int>(std::count_if(owners_.begin(), owners_.end(), [](const Owner& o) { return o.pid != 0; }));
}

int DealerTable::bots() const {
    return static_cast<int>(std::count_if(owners_.begin(), owners_.end(), [](const Owner& o) { return o.bot; }));
}

// A seat is free only when both owners_ and core_ have let go of it; vacate clears the owner
// itself, but core_ is asked separately whether the seat is still occupied.
bool DealerTable::freeSeat() const {
    for (int s = 0; s < dealer::SEATS; ++s)
        if (owners_[static_cast<size_t>(s)].pid == 0 && !core_.seat(s).occupied) return true;
    return false;
}

// An empty seat has pid 0, so callers must pass a real player id: 0 would find the first empty
// seat.
int DealerTable::seatOf(int64_t pid) const {
    for (int s = 0; s < dealer::SEATS; ++s)
        if (owners_[static_cast<size_t>(s)].pid == pid) return s;
    return -1;
}

// Somebody whose entry is still queued counts as watching too, although broadcasts do not reach
// him yet.
bool DealerTable::watching(int64_t pid) const {
    return std::find(viewers_.begin(), viewers_.end(), pid) != viewers_.end() ||
           std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == pid; });
}

void DealerTable::fillInfo(TableInfo& info) const {
    const int players = seated();
    int looking = 0;
    // Seated players are among the viewers as well, so only those without a seat are counted as
    // onlookers.
    for (int64_t v : viewers_) looking += seatOf(v) < 0;
    info.set_flag(players >= 6 ? 1 : 0);
    info.set_id(setup_.id);
    info.set_playernum(players);
    info.set_seatnum(dealer::SEATS);
    info.set_mintakemoney(setup_.minTake);
    info.set_maxtakemoney(setup_.maxTake);
    info.set_bigblind(setup_.blinds.big);
    info.set_viewernum(looking);
    info.set_roomname(setup_.roomName);
    info.set_deftakemoney(setup_.defTake);
}

void DealerTable::seatBot(int64_t pid, int64_t stack) {
    std::vector<int> free;
    for (int s = 0; s < dealer::SEATS; ++s)
        if (owners_[static_cast<size_t>(s)].pid == 0 && !core_.seat(s).occupied) free.push_back(s);
    if (free.empty()) return;
    seatAt(pid, free[rng_.below(free.size())], stack, true);
}

void DealerTable::seatAt(int64_t pid, int s, int64_t stack, bool bot) {
    if (!core_.sit(s, pid, stack)) return;
    // The stack is stored twice: once as the take-in that refills aim for, once as the total
    // brought, against which profit is reckoned.
    owners_[static_cast<size_t>(s)] = Owner{pid, bot, false, stack, stack, 0};
    announceSeat(s);
}

// Returns the chips the player stood up with, or 0 if he had no seat. They are not booked to his
// record here as leave and standUp do, so the caller must account for them.
int64_t DealerTable::unseat(int64_t pid) {
    const int s = seatOf(pid);
    return s < 0 ? 0 : vacate(s);
}

void DealerTable::setBlinds(dealer::Blinds b) {
    setup_.blinds = b;
    core_.setBlinds(b);
}

// Without a tournament, new hands start only while a person sits, watches or is about to enter;
// bots do not play on among themselves.
bool DealerTable::active() const {
    if (match_.betweenHands) return true;
    if (!viewers_.empty() || !entries_.empty()) return true;
    return std::any_of(owners_.begin(), owners_.end(), [](const Owner& o) { return o.pid != 0 && !o.bot; });
}

void DealerTable::broadcast(const google::protobuf::Message& msg) {
    for (int64_t v : viewers_) hub_.send(v, msg);
}

// Keeping each viewer once in the list keeps broadcast from sending him everything twice.
void DealerTable::addViewer(int64_t pid) {
    if (std::find(viewers_.begin(), viewers_.end(), pid) == viewers_.end()) viewers_.push_back(pid);
}

void DealerTable::dropViewer(int64_t pid) {
    std::erase(viewers_, pid);
    std::erase_if(entries_, [&](const auto& e) { return e.first == pid; });
}

// Call this after each change to core_ that may raise events, or they stay there undelivered.
// Events are appended, so what is already waiting goes out first.
void DealerTable::drain() {
    for (auto& e : core_.takeEvents()) {
        // A new turn or the hand's end means the turn we were waiting for is over.
        if (std::holds_alternative<ev::Turn>(e) || std::holds_alternative<ev::HandEnded>(e)) turnSent_ = false;
        outbox_.push_back(std::move(e));
    }
}

void DealerTable::fillPlayer(PlayerInfoMsg& p, int s, int64_t viewer) const {
    const auto& seat = core_.seat(s);
    const Owner& o = owners_[static_cast<size_t>(s)];
    const PlayerRecord* r = hub_.findRecord(o.pid);
    p.set_seat(s);
    p.set_strnickname(r ? r->nick : "");
    p.set_money(seat.stack);
    p.set_bet(seat.roundBet);
    p.set_state(turnSent_ && turnSeat_ == s ? dealer::state::ACTING : seat.state);
    // Folded and undealt seats show no cards. Others show card backs unless the viewer owns the
    // seat; announceSeat passes viewer 0, which matches no owner, so a broadcast never reveals a
    // hand.
    if (core_.inHand() && seat.inHand && !seat.folded) {
        const bool own = o.pid == viewer;
        p.add_handcard(own ? seat.hole[0] : dealer::CARD_BACK);
        p.add_handcard(own ? seat.hole[1] : dealer::CARD_BACK);
    }
    p.set_id(o.pid);
    p.set_sex(r ? r->sex : 1);
    p.set_icon(r ? r->icon : 1);
}

void DealerTable::buildTable(EnterGameResultServerMsg& m, int64_t pid, bool refresh) const {
    for (int s = 0; s < dealer::SEATS; ++s)
        if (owners_[static_cast<size_t>(s)].pid != 0) fillPlayer(*m.add_players(), s, pid);
    if (core_.inHand()) {
        for (int c : core_.board()) m.add_publiccard(c);
        for (int64_t p : core_.pots()) m.add_pots(p);
    }
    m.set_seat(seatOf(pid));
    m.set_buttonseat(core_.button());
    if (turnSent_) {
        // The legal moves are asked for only while a turn is out, since turnSeat_ otherwise names
        // a turn that is over.
        const auto l = core_.legal(turnSeat_);
        m.set_curneedbet(l.toCall);
        m.set_cancheck(l.canCheck ? 1 : 0);
        // Rounded up and never negative: 3.2 seconds left are shown as 4, and a deadline just
        // passed as 0.
        m.set_remainopertime(std::max<int64_t>(0, static_cast<int64_t>(std::ceil(deadline_ - now_))));
    } else {
        m.set_curneedbet(0);
        m.set_cancheck(0);
        m.set_remainopertime(0);
    }
    fillInfo(*m.mutable_tableinfo());
    // No props at a tournament table.
    for (const auto& prop : setup_.matchId == 0 ? std::span<const Prop>(PROPS) : std::span<const Prop>()) {
        auto* item = m.add_items();
        item->set_nid(prop.id);
        item->set_nindex(prop.id);
        item->set_nvip(0);
        item->set_nprice(propPrice(prop, setup_.blinds.big));
        item->set_name(prop.name);
        item->set_resource("");
    }
    m.set_matchid(setup_.matchId);
    m.set_matchtype(setup_.matchType);
    m.set_isrefresh(refresh ? 1 : 0);
}

// Entering is only queued. update builds the table picture once outbox_ is empty, so the picture
// matches core_ and no event it already contains follows it. A repeated request replaces the
// earlier one, and the last refresh flag counts.
void DealerTable::enter(int64_t pid, bool refresh) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == pid; });
    entries_.emplace_back(pid, refresh);
}

void DealerTable::announceSeat(int s) {
    UpdateSeatInfoServerMsg m;
    m.set_seat(s);
    if (owners_[static_cast<size_t>(s)].pid == 0) {
        m.set_isempty(1);
        shownEmpty_[static_cast<size_t>(s)] = true;
    } else {
        m.set_isempty(0);
        fillPlayer(*m.mutable_player(), s, 0);
        shownEmpty_[static_cast<size_t>(s)] = false;
    }
    broadcast(m);
}

// Whether the seat is in the hand must be read before stand changes it, and profit booked before
// the owner is wiped. A player who brought 1000 and leaves with 1500 gains 500 profit. The
// returned chips belong to the caller to book; a tournament seat adds no profit.
int64_t DealerTable::vacate(int s) {
    const bool inHand = core_.inHand() && core_.seat(s).inHand;
    const int64_t back = core_.stand(s);
    Owner& o = owners_[static_cast<size_t>(s)];
    if (!o.bot && setup_.matchId == 0) hub_.record(o.pid).profit += back - o.brought;
    o = Owner{};
    drain();
    // In a hand the fold goes out first, then the empty seat.
    if (inHand) outbox_.push_back(ev::SeatFreed{s});
    else announceSeat(s);
    return back;
}

void DealerTable::leave(int64_t pid) {
    const int s = seatOf(pid);
    if (s >= 0) {
        // The player is still a viewer here, so outside a hand he also receives the update for his
        // emptied seat before dropViewer takes him off the list.
        hub_.record(pid).chips += vacate(s);
        hub_.sendMoney(pid);
    }
    dropViewer(pid);
}

void DealerTable::sitDown(int64_t pid, const BecomePlayerClientMsg& msg) {
    BecomePlayerServerMsg reply;
    reply.set_result(0);
    const int64_t s = msg.seats();
    PlayerRecord& rec = hub_.record(pid);
    // Without a stated amount he brings the table's default, or all his chips if he has fewer; the
    // range check below still applies to that.
    const int64_t take = msg.has_money() ? msg.money() : std::min(setup_.defTake, rec.chips);
    const bool seatFree =
        s >= 0 && s < dealer::SEATS && owners_[static_cast<size_t>(s)].pid == 0 && !core_.seat(static_cast<int>(s)).occupied;
    // Refused if he already sits here, the seat is out of range or taken, or the amount lies
    // outside the table's limits or above his chips. Nothing has been changed up to this point.
    if (seatOf(pid) >= 0 || !seatFree || take < setup_.minTake || take > setup_.maxTake || take > rec.chips) {
        hub_.send(pid, reply);
        return;
    }
    const int seat = static_cast<int>(s);
    core_.sit(seat, pid, take);
    owners_[static_cast<size_t>(seat)] = Owner{pid, false, msg.replenish() == 1, take, take, 0};
    rec.chips -= take;
    addViewer(pid);
    reply.set_result(1);
    reply.set_seats(seat);
    reply.set_money(take);
    hub_.send(pid, reply);
    hub_.sendMoney(pid);
    announceSeat(seat);
    // Between hands a newcomer gets at least a street pause before the deal; the maximum keeps a
    // later start that is already set.
    if (!core_.inHand()) nextHandAt_ = std::max(nextHandAt_, now_ + options_.streetPause);
}

void DealerTable::standUp(int64_t pid) {
    BecomeViewerServerMsg reply;
    const int s = seatOf(pid);
    reply.set_result(s >= 0 ? 1 : 0);
    // The answer goes out ahead of the seat update that vacate may broadcast.
    hub_.send(pid, reply);
    if (s < 0) return;
    hub_.record(pid).chips += vacate(s);
    hub_.sendMoney(pid);
}

void DealerTable::operate(int64_t pid, const PlayerOperationClientMsg& msg) {
    PlayerOperationResultServerMsg reply;
    reply.set_result(0);
    const int s = seatOf(pid);
    const int64_t op = msg.operation();
    // A move counts only from the seat whose turn has been delivered. The operation number is
    // checked to lie in 2 to 6 before it is cast to the engine's type.
    if (s < 0 || !turnSent_ || turnSeat_ != s || op < 2 || op > 6) {
        hub_.send(pid, reply);
        return;
    }
    const auto r = core_.act(s, static_cast<dealer::Op>(op), msg.bet());
    if (r != dealer::ActResult::Ok) {
        hub_.send(pid, reply);
        return;
    }
    owners_[static_cast<size_t>(s)].timeouts = 0;
    // Closed here at once, because drain closes a turn only when it meets a new turn or the hand's
    // end.
    turnSent_ = false;
    reply.set_result(1);
    hub_.send(pid, reply);
    // These events wait for update, so the player has his result before the table sees the move.
    drain();
}

void DealerTable::talk(int64_t pid, const WantTalkClientMsg& msg) {
    PlayerTalkServerMsg m;
    m.set_naccountid(pid);
    m.set_nfaceid(msg.nfaceid());
    m.set_strtalk(msg.strtalk());
    m.set_voice(msg.voice());
    broadcast(m);
}

void DealerTable::useProp(int64_t pid, const BuyActionItemClientMsg& msg) {
    const Prop* prop = nullptr;
    for (const auto& p : PROPS)
        if (p.id == msg.nid()) prop = &p;
    PlayerRecord& rec = hub_.record(pid);
    // Nothing flies when the prop is unknown, the target sits nowhere here or the chips are short.
    if (!prop || seatOf(msg.nuserid()) < 0 || !watching(pid)) return;
    // The price comes from the chips off the table, so a seated player's stack and the running
    // hand are untouched. It is taken before the broadcast, and a refusal sends no answer.
    const int64_t price = propPrice(*prop, setup_.blinds.big);
    if (rec.chips < price) return;
    rec.chips -= price;
    hub_.sendMoney(pid);
    BuyActionItemResultServerMsg m;
    m.set_nresult(1);
    m.set_nbuyerid(pid);
    m.set_nuserid(msg.nuserid());
    m.set_nitemid(prop->id);
    broadcast(m);
}

void DealerTable::disconnected(int64_t pid) {
    // A seated player keeps both his seat and his place among the viewers; in his absence the turn
    // deadline acts for him.
    if (seatOf(pid) < 0) dropViewer(pid);
}

void DealerTable::botAct(int s) {
    const auto d = dealer::Bot::decide(core_, s, rng_);
    turnSent_ = false;
    core_.act(s, d.op, d.amount);
    drain();
}

void DealerTable::timeout(int s) {
    Owner& o = owners_[static_cast<size_t>(s)];
    turnSent_ = false;
    core_.act(s, core_.timeoutOp(s), 0);
    // The first missed turn passes silently; the second in a row sends the notice and starts the
    // count again. A successful move in operate also sets the count to 0.
    if (++o.timeouts >= 2 && watching(o.pid)) {
        SendNoticeServerMsg notice;
        notice.set_noticeid(1);
        hub_.send(o.pid, notice);
        o.timeouts = 0;
    }
    drain();
}

// Turns one event into messages and returns how many seconds update must wait before the next one.
// Card and stack details read from core_ are those of the moment of delivery, not of the moment
// the event was raised.
double DealerTable::deliver(const Event& e) {
    if (const auto* h = std::get_if<ev::HandStarted>(&e)) {
        SetBeginTexasGameServerMsg m;
        m.set_seat(h->button);
        m.set_bigblind(h->bigBlindAmount);
        broadcast(m);
        return 0;
    }
    if (const auto* c = std::get_if<ev::ChipsIn>(&e)) {
        PlayerBetServerMsg m;
        m.set_seat(c->seat);
        m.set_bet(c->added);
        m.set_money(c->stack);
        // A blind that takes the whole stack still gets its cards: the all-in shows after the deal.
        m.set_state(c->blind ? dealer::state::NO_ACTION : c->state);
        broadcast(m);
        return 0;
    }
    if (std::holds_alternative<ev::HoleCards>(e)) {
        // Each viewer gets a message of his own: a player in the hand sees his two cards, anybody
        // else two backs.
        for (int64_t v : viewers_) {
            DealCardServerMsg m;
            m.set_type(1);
            const int s = seatOf(v);
            const bool dealt = s >= 0 && core_.seat(s).inHand;
            for (int i = 0; i < 2; ++i) m.add_card(dealt ? core_.seat(s).hole[static_cast<size_t>(i)] : dealer::CARD_BACK);
            hub_.send(v, m);
        }
        for (int s = 0; s < dealer::SEATS; ++s)
            if (core_.seat(s).inHand && core_.seat(s).allIn) {
                // Brings the all-in state that was held back when a blind took the whole stack.
                // The bet is 0 because the chips were already reported.
                PlayerBetServerMsg m;
                m.set_seat(s);
                m.set_bet(0);
                m.set_money(core_.seat(s).stack);
                m.set_state(dealer::state::ALLIN);
                broadcast(m);
            }
        return options_.streetPause / 2;
    }
    if (const auto* t = std::get_if<ev::Turn>(&e)) {
        PlayerCanOperationClientMsg m;
        m.set_seat(t->seat);
        m.set_minbet(t->legal.toCall);
        m.set_cancheck(t->legal.canCheck ? 1 : 0);
        broadcast(m);
        // The turn opens and its clock starts at delivery, so the pauses before it do not eat into
        // the player's time.
        turnSent_ = true;
        turnSeat_ = t->seat;
        deadline_ = now_ + options_.turnTime;
        // With a think time of 1.2 the bot acts between 1.2 and about 1.8 seconds after the turn
        // is sent.
        botAt_ = now_ + options_.botThink * (1.0 + static_cast<double>(rng_.below(50)) / 100.0);
        return 0;
    }
    if (const auto* r = std::get_if<ev::RoundOver>(&e)) {
        EndOfTurnServerMsg m;
        for (int64_t p : r->pots) m.add_jackpot(p);
        broadcast(m);
        return options_.streetPause;
    }
    if (const auto* b = std::get_if<ev::Board>(&e)) {
        DealCardServerMsg m;
        m.set_type(0);
        for (int c : b->cards) m.add_card(c);
        broadcast(m);
        // With nobody left to bet, the next street follows after a pause too.
        const bool turnNext = !outbox_.empty() && std::holds_alternative<ev::Turn>(outbox_.front());
        // update has already taken this event off the queue, so the front is the one that follows.
        // If that is a turn, the player is asked at once.
        return turnNext ? 0 : options_.streetPause;
    }
    if (const auto* s = std::get_if<ev::Shown>(&e)) {
        const Owner& o = owners_[static_cast<size_t>(s->seat)];
        if (o.pid != 0 && !o.bot) {
            PlayerRecord& rec = hub_.record(o.pid);
            const uint32_t value = dealer::HandEvaluator::evaluate(s->best).value;
            // Only a strictly better hand replaces the stored one; an equal hand leaves the older
            // cards.
            if (value > rec.bestValue) {
                rec.bestValue = value;
                rec.bestCards.assign(s->best.begin(), s->best.end());
            }
        }
        PublishCardServerMsg m;
        m.set_seat(s->seat);
        for (int c : s->hole) m.add_handcard(c);
        for (int c : s->best) m.add_choicecard(c);
        m.set_cardtype(s->type);
        broadcast(m);
        return 0;
    }
    if (const auto* st = std::get_if<ev::Settled>(&e)) {
        SettlementServerMsg m;
        int64_t total = 0;
        for (const auto& pot : st->pots) {
            // The table adds a pot's whole amount to every winner; a shared pot is put right
            // with a seat update before the next hand.
            if (pot.winners.size() > 1)
                for (int w : pot.winners) resync_[static_cast<size_t>(w)] = true;
            auto* info = m.add_info();
            for (int s : pot.seats) info->add_seats(s);
            for (int w : pot.winners) info->add_winners(w);
            info->set_money(pot.amount);
            total += pot.amount;
        }
        for (int s = 0; s < dealer::SEATS; ++s) {
            const Owner& o = owners_[static_cast<size_t>(s)];
            if (o.pid == 0 || o.bot) continue;
            PlayerRecord& rec = hub_.record(o.pid);
            const int64_t won = st->won[static_cast<size_t>(s)];
            // total covers the main and side pots together, so pots of 300 and 100 count as 400,
            // while biggestWin takes only what this seat won.
            rec.biggestPot = std::max(rec.biggestPot, total);
            if (won > 0) {
                ++rec.won;
                rec.biggestWin = std::max(rec.biggestWin, won);
            }
        }
        broadcast(m);
        return 0;
    }
    if (std::holds_alternative<ev::HandEnded>(e)) {
        for (const Owner& o : owners_)
            if (o.pid != 0 && !o.bot && setup_.matchId == 0) ++hub_.record(o.pid).hands;
        // Counted from the delivery of the hand's end, which comes after the pauses of the events
        // before it.
        nextHandAt_ = now_ + options_.handPause;
        return 0;
    }
    if (const auto* f = std::get_if<ev::SeatFreed>(&e)) {
        // By now the seat may have a new owner or have been shown empty already; in both cases a
        // further update is not needed.
        if (owners_[static_cast<size_t>(f->seat)].pid == 0 && !shownEmpty_[static_cast<size_t>(f->seat)])
            announceSeat(f->seat);
    }
    return 0;
}

// Settles the seats before the next deal: corrects stacks shown wrongly, refills or removes broke
// players and lets waiting bots in. startHand calls it on every attempt, so it may run several
// times between two hands and must stay harmless when there is nothing to do.
void DealerTable::afterHand() {
    for (int s = 0; s < dealer::SEATS; ++s)
        if (std::exchange(resync_[static_cast<size_t>(s)], false) && owners_[static_cast<size_t>(s)].pid != 0)
            announceSeat(s);
    // A tournament keeps its broke players and brings no bots.
    if (match_.betweenHands) return;
    for (int s = 0; s < dealer::SEATS; ++s) {
        Owner& o = owners_[static_cast<size_t>(s)];
        if (o.pid == 0) continue;
        const int64_t stack = core_.seat(s).stack;
        if (o.bot) {
            if (stack > 0) continue;
            vacate(s);
            // The replacement is only scheduled here, and the loop at the end seats it when its
            // time has come.
            botArrivals_.push_back(now_ + options_.botArrival);
            continue;
        }
        PlayerRecord& rec = hub_.record(o.pid);
        if (o.replenish && stack < o.takeIn && rec.chips > 0 && (stack > 0 || rec.chips >= setup_.minTake)) {
            // With a take-in of 2000, a stack of 500 and 1000 chips off the table, min(1500, 1000)
            // adds 1000. A player with an empty stack is refilled only if he still has the table's
            // minimum. The sum also counts as brought, so a refill does not look like profit.
            const int64_t add = std::min(o.takeIn - stack, rec.chips);
            core_.addChips(s, add);
            o.brought += add;
            rec.chips -= add;
            hub_.sendMoney(o.pid);
            announceSeat(s);
        } else if (stack == 0) {
            // Broke: stood up, told why, and left watching.
            const int64_t pid = o.pid;
            // The player id was copied beforehand because vacate resets the owner that o refers
            // to, and the notice after it still needs the id.
            BecomeViewerServerMsg up;
            up.set_result(1);
            hub_.send(pid, up);
            vacate(s);
            SendNoticeServerMsg notice;
            notice.set_noticeid(3);
            hub_.send(pid, notice);
        }
    }
    // Sorted so that the earliest arrival stands in front and the loop can stop at the first one
    // not yet due.
    std::sort(botArrivals_.begin(), botArrivals_.end());
    while (!botArrivals_.empty() && botArrivals_.front() <= now_ + 1e-9) {
        botArrivals_.erase(botArrivals_.begin());
        // A due arrival is used up even if the table has its bots or no seat is free. The stack is
        // a multiple of the default capped at the maximum: three times 2000 with a maximum of 5000
        // gives 5000.
        if (bots() < setup_.bots && freeSeat()) seatBot(hub_.newBot(), std::min(setup_.maxTake, setup_.defTake * rng_.between(1, 3)));
    }
}

void DealerTable::startHand() {
    afterHand();
    // The tournament goes first: it takes out the broke and moves players, which decides whether
    // a hand can start.
    if ((match_.betweenHands && !match_.betweenHands(*this)) || !core_.canStart()) {
        // Tries again in a second, as players may sit down or the tournament may become ready
        // meanwhile.
        nextHandAt_ = now_ + 1.0;
        return;
    }
    core_.startHand();
    drain();
}

// One step of the table's clock, in a fixed order: deliver due events, let queued viewers in, then
// move the hand on or start a new one. The later steps wait until outbox_ is empty, so nobody acts
// or enters on a state the viewers have not been shown.
void DealerTable::update(double now) {
    now_ = now;
    while (!outbox_.empty() && now_ + 1e-9 >= holdUntil_) {
        Event e = std::move(outbox_.front());
        outbox_.pop_front();
        // An event that returns 0 lets the next follow in the same call; a positive pause ends the
        // loop until a later update. The tiny tolerance here and below absorbs rounding in the
        // clock.
        holdUntil_ = now_ + deliver(e);
    }
    if (!outbox_.empty()) return;
    // The loop runs over a copy, so it stays valid even if the entered callback touches entries_.
    // The viewer is added before the callback, which can therefore already reach him by broadcast.
    for (const auto& [pid, refresh] : std::vector(entries_)) {
        EnterGameResultServerMsg m;
        buildTable(m, pid, refresh);
        addViewer(pid);
        hub_.send(pid, m);
        if (match_.entered) match_.entered(pid);
    }
    entries_.clear();
    if (core_.inHand()) {
        if (!turnSent_) return;
        const Owner& o = owners_[static_cast<size_t>(turnSeat_)];
        if (o.bot) {
            if (now_ + 1e-9 >= botAt_) botAct(turnSeat_);
        } else if (now_ + 1e-9 >= deadline_ || (setup_.matchId != 0 && !watching(o.pid))) {
            // At an ordinary table the deadline decides. In a tournament a player who is not
            // watching is timed out at once, so the others need not wait for him.
            timeout(turnSeat_);
        }
        return;
    }
    // Both the hand pause and the hold of the last delivered event must have passed before a new
    // hand starts.
    if (active() && now_ + 1e-9 >= nextHandAt_ && now_ + 1e-9 >= holdUntil_) startHand();
}

}  // namespace felt::testserver
