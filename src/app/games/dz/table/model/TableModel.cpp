/*
 * Keeps the table's state as nine shared seat records plus cards, pots, limits and chat queues,
 * and turns server seats into client seats on the way in. Operations on server data check it
 * before the first change, and those that raise an event end with it. The own seat steers the
 * layout: below 0 the user watches, seats stand unrotated and the user's record waits in
 * tempSelfInfo; from 0 up, the user's record sits at client seat 5. enterPlay and enterStandBy
 * switch between the two and lay the table out again.
 */
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/dz/table/TableEvents.h"

#include <algorithm>
#include <any>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace felt {
namespace {

bool reject(const char* method, const std::string& why) {
    eng::log::warn("TableModel:{} ignored: {}", method, why);
    return false;
}

bool validSeat(int64_t s) { return s >= 0 && s < TABLE_SEATS; }
bool validCard(int64_t c) { return c >= 0 && c <= CARD_BACK; }

// The first card code outside 0-54, if any.
std::optional<int64_t> badCard(const std::vector<int64_t>& cards) {
    for (int64_t c : cards)
        if (!validCard(c)) return c;
    return std::nullopt;
}

std::string seatText(int64_t s) { return "seat " + std::to_string(s) + " outside the table"; }
std::string cardText(int64_t c) { return "card code " + std::to_string(c) + " outside 0-54"; }

}  // namespace

TableModel::TableModel() { construct(); }

SeatRecordPtr TableModel::emptyRecord(int64_t serverSeat, int clientSeat) {
    auto r = std::make_shared<SeatRecord>();
    r->seat = serverSeat;
    r->client_seat = clientSeat;
    return r;
}

// Makes new records instead of clearing the old ones, so a pointer handed out earlier keeps its
// last values. Client seat c starts as server seat c - 1, which is what rotate gives while seat is
// -1.
void TableModel::construct() {
    for (int c = 1; c <= TABLE_SEATS; ++c) t_role[c] = emptyRecord(c - 1, c);
    seat = -1;
    tempSelfInfo = emptyRecord(-1, 0);
    dealerSeat = -1;
    tableInfo = TableInfoRecord{};
    curNeedBet = 0;
    canCheck = 0;
    t_pond.clear();
    publicCard.clear();
    interactiveProp.clear();
    preSelectData = {};
    matchID = 0;
    chatInfo.clear();
    chatVoiceInfo.clear();
}

// Shifts the server seats so that the own one lands on 5, wrapping within 1-9. With own seat 3,
// server seat 3 gives (5 + 0 + 9) % 9 = 5, and server seat 7 gives (5 + 4 + 9) % 9 = 0, which
// stands for client seat 9. Adding TABLE_SEATS keeps the left side of % from going negative:
// server seat 0 with own seat 8 gives 6, not -3.
int TableModel::rotate(int64_t serverSeat, int64_t ownSeat) {
    if (ownSeat < 0) return static_cast<int>(serverSeat + 1);
    int c = static_cast<int>(((SELF_CLIENT_SEAT + serverSeat - ownSeat) + TABLE_SEATS) % TABLE_SEATS);
    return c == 0 ? TABLE_SEATS : c;
}

int TableModel::changeSvrSeatToClient(int64_t serverSeat) const { return rotate(serverSeat, seat); }

// The inverse of rotate: with own seat 3, client seat 9 gives (3 + 4 + 9) % 9 = 7.
int64_t TableModel::changeClientSeatToSvr(int clientSeat) const {
    if (seat < 0) return clientSeat - 1;
    return (seat + (clientSeat - SELF_CLIENT_SEAT) + TABLE_SEATS) % TABLE_SEATS;
}

std::string TableModel::checkTableData(const EnterTableData& data) {
    if (data.seat >= TABLE_SEATS) return "own " + seatText(data.seat);
    // Below 0 the table has no dealer yet.
    if (data.dealerSeat >= TABLE_SEATS) return "dealer " + seatText(data.dealerSeat);
    for (const auto& p : data.players) {
        if (!validSeat(p.seat)) return "player " + seatText(p.seat);
        if (auto c = badCard(p.handCard)) return "hole " + cardText(*c);
    }
    if (data.publicCard.size() > MAX_PUBLIC_CARDS)
        return std::to_string(data.publicCard.size()) + " public cards";
    if (auto c = badCard(data.publicCard)) return "public " + cardText(*c);
    if (data.ponds.size() > MAX_PONDS) return std::to_string(data.ponds.size()) + " pots";
    return {};
}

bool TableModel::updateTableData(const EnterTableData& data) {
    if (auto why = checkTableData(data); !why.empty()) return reject("updateTableData", why);
    construct();
    // Set before the players are placed, because changeSvrSeatToClient rotates by it.
    seat = data.seat;
    dealerSeat = data.dealerSeat;
    tableInfo = data.tableInfo;
    curNeedBet = data.curNeedBet;
    canCheck = data.canCheck;
    t_pond = data.ponds;
    matchID = data.matchID;

    // 0 is no client seat, so it can mean that nobody is acting.
    int acting = 0;
    for (const auto& p : data.players) {
        auto rec = std::make_shared<SeatRecord>(p);
        rec->client_seat = changeSvrSeatToClient(p.seat);
        rec->isEmpty = false;
        t_role[rec->client_seat] = rec;
        raise(EVENT_TABLE_SITDOWN, rec);
        if (rec->state == PlayerState::acting) acting = rec->client_seat;
    }
    // The seats without a player still carry the unrotated numbers from construct. With own seat
    // 3, client seat 1 is corrected from server seat 0 to 8.
    for (int c = 1; c <= TABLE_SEATS; ++c) t_role[c]->seat = changeClientSeatToSvr(c);
    setInteractiveProp(data.interactiveProp);
    publicCard = data.publicCard;

    if (acting != 0)
        raise(EVENT_TABLE_UPDATE_TABLE_DATA, TurnTimeData{acting, data.remainOperTime});
    else
        raise(EVENT_TABLE_UPDATE_TABLE_DATA, std::nullopt);
    return true;
}

// A fresh record replaces the old one in the slot, so nothing of the previous player carries over.
// Unless isEmpty is 1, a missing player entry still gives a taken seat, with default values.
bool TableModel::updatePlayerBySeat(const SeatUpdateInput& input) {
    if (!validSeat(input.seat)) return reject("updatePlayerBySeat", seatText(input.seat));
    int cs = changeSvrSeatToClient(input.seat);
    SeatRecordPtr rec;
    if (input.isEmpty == 1) {
        rec = emptyRecord(input.seat, cs);
    } else {
        rec = std::make_shared<SeatRecord>(input.player.value_or(SeatRecord{}));
        if (auto c = badCard(rec->handCard)) return reject("updatePlayerBySeat", cardText(*c));
        // The slot decides the server seat, so the rotation stays whole whatever the entry says.
        rec->seat = input.seat;
        rec->client_seat = cs;
        rec->isEmpty = false;
    }
    t_role[cs] = rec;
    raise(EVENT_TABLE_UPDATE_SEAT, UpdateSeatData{cs, rec});
    return true;
}

bool TableModel::setDealer(int64_t dealer, int64_t bigBlind) {
    if (dealer >= TABLE_SEATS) return reject("setDealer", "dealer " + seatText(dealer));
    resetData();
    dealerSeat = dealer;
    if (tableInfo)
        tableInfo->bigBlind = bigBlind;
    else
        eng::log::info("TableModel:setDealer no table info for big blind {}", bigBlind);
    // Must follow resetData, which puts each record at look. Raising the taken seats to no_action
    // marks them for the card backs that dealCard hands out.
    for (auto& r : t_role) {
        if (!r->isEmpty) r->state = PlayerState::no_action;
        r->winExp = 0;
    }
    raise(EVENT_TABLE_SET_DEALER);
    return true;
}

// bet is an increment and money the new total: bets of 50 and 100 in one round add up to 150,
// until roundOver sets the sum to 0.
bool TableModel::updatePlayerData(const PlayerBetData& input) {
    if (!validSeat(input.seat)) return reject("updatePlayerData", seatText(input.seat));
    int cs = changeSvrSeatToClient(input.seat);
    auto& rec = t_role[cs];
    rec->bet += input.bet;
    rec->money = input.money;
    rec->state = input.state;
    rec->seat = input.seat;
    rec->client_seat = cs;
    raise(EVENT_TABLE_UPDATE_PLAYER_DATA, rec);
    return true;
}

bool TableModel::playerTurn(const PlayerTurnData& input) {
    if (!validSeat(input.seat)) return reject("playerTurn", seatText(input.seat));
    curNeedBet = input.minBet;
    canCheck = input.canCheck;
    raise(EVENT_TABLE_PLAYER_TURN, PlayerTurnData{changeSvrSeatToClient(input.seat), input.minBet, input.canCheck});
    return true;
}

bool TableModel::dealCard(const DealCardData& input) {
    if (input.type != 0 && input.type != 1) return true;
    if (auto c = badCard(input.card)) return reject("dealCard", cardText(*c));
    if (input.type == 0) {
        // The limit holds for the sum: with 3 cards open, 2 more fit and 3 are refused.
        if (publicCard.size() + input.card.size() > MAX_PUBLIC_CARDS)
            return reject("dealCard", std::to_string(publicCard.size() + input.card.size()) + " public cards");
        publicCard.insert(publicCard.end(), input.card.begin(), input.card.end());
        raise(EVENT_TABLE_OPEN_PUBLIC_CARD, OpenPublicCardData{publicCard, static_cast<int64_t>(input.card.size())});
        return true;
    }
    // A state above look means the own player takes part in this hand. Too few own cards are
    // refused before the loop below touches a record.
    bool own = isSitdown() && getSelfInfo()->state > 0;
    if (own && input.card.size() < 2)
        return reject("dealCard", std::to_string(input.card.size()) + " hole cards");
    for (auto& r : t_role)
        if (r->state == PlayerState::no_action) r->handCard = {CARD_BACK, CARD_BACK};
    // After the loop, or the backs would cover the user's own cards.
    if (own) getSelfInfo()->handCard = {input.card[0], input.card[1]};
    raise(EVENT_TABLE_DEAL_CARD, t_role);
    return true;
}

bool TableModel::showCardType(const ShowCardData& input) {
    if (!validSeat(input.seat)) return reject("showCardType", seatText(input.seat));
    if (input.cardType < 0 || input.cardType > 9)
        return reject("showCardType", "hand type " + std::to_string(input.cardType) + " outside 0-9");
    if (input.handCard.size() < 2)
        return reject("showCardType", std::to_string(input.handCard.size()) + " hole cards");
    if (auto c = badCard(input.handCard)) return reject("showCardType", cardText(*c));
    if (auto c = badCard(input.choiceCard)) return reject("showCardType", cardText(*c));
    auto& rec = t_role[changeSvrSeatToClient(input.seat)];
    rec->handCard = {input.handCard[0], input.handCard[1]};
    rec->cardType = input.cardType + 1;
    rec->choiceCard = input.choiceCard;
    raise(EVENT_TABLE_SHOW_CARD_TYPE, rec);
    return true;
}

bool TableModel::settlePond(const std::vector<SettleInput>& ponds) {
    if (ponds.size() > MAX_PONDS) return reject("settlePond", std::to_string(ponds.size()) + " pots");
    // Entries are completed before any state changes, so a bad winner in the last pot still
    // refuses the lot. The money is only passed on in the event; no record's money grows here.
    std::vector<SettleEntry> entries;
    entries.reserve(ponds.size());
    for (const auto& p : ponds) {
        SettleEntry e;
        e.money = p.money;
        for (int64_t w : p.winners) {
            if (!validSeat(w)) return reject("settlePond", "winner " + seatText(w));
            e.seat.push_back(changeSvrSeatToClient(w));
        }
        entries.push_back(std::move(e));
    }
    for (auto& r : t_role)
        if (r->state != PlayerState::out) r->state = PlayerState::look;
    raise(EVENT_TABLE_SETTLE_POND, std::move(entries));
    return true;
}

bool TableModel::roundOver(const std::vector<int64_t>& ponds) {
    if (ponds.size() > MAX_PONDS) return reject("roundOver", std::to_string(ponds.size()) + " pots");
    t_pond = ponds;
    for (auto& r : t_role) {
        r->bet = 0;
        auto s = r->state;
        // look, fold, allin and out outlast the betting round; check, follow, raise and acting
        // fall back to no_action.
        if (s != PlayerState::look && s != PlayerState::fold && s != PlayerState::allin && s != PlayerState::out)
            r->state = PlayerState::no_action;
    }
    preSelectData = {};
    raise(EVENT_TABLE_ROUND_OVER, t_pond);
    return true;
}

void TableModel::enterStandBy() {
    // Standing already: the record on the own client seat is somebody else's, not ours to copy.
    if (!isSitdown()) {
        reject("enterStandBy", "not seated");
        return;
    }
    // A second table is filled because the loop still reads the first. With own seat 3, client
    // seat 1 holds server seat 8 and moves to 9, where server seat 7 has yet to be read.
    RoleTable list;
    for (const auto& r : t_role) {
        SeatRecordPtr rec = r->seat == seat ? emptyRecord(r->seat, 0) : r;
        rec->client_seat = static_cast<int>(rec->seat + 1);
        list[rec->client_seat] = rec;
    }
    // A copy, so the edits below do not reach a record that others may still hold. It is taken
    // before t_role is replaced, as client seat 5 is the user's own only under the old rotation.
    tempSelfInfo = std::make_shared<SeatRecord>(*t_role[SELF_CLIENT_SEAT]);
    tempSelfInfo->isEmpty = true;
    tempSelfInfo->state = PlayerState::look;
    tempSelfInfo->seat = -1;
    t_role = list;
    seat = -1;
    raise(EVENT_TABLE_ENTER_STAND_BY);
}

bool TableModel::enterPlay(const EnterPlayData& input) {
    if (!validSeat(input.seats)) return reject("enterPlay", seatText(input.seats));
    // The own record is already on the table: placing it again would leave it on two seats and
    // another seat with no record at all.
    if (isSitdown()) return reject("enterPlay", "already seated at seat " + std::to_string(seat));
    seat = input.seats;
    tempSelfInfo->money = input.money;
    RoleTable list;
    for (const auto& r : t_role) {
        r->client_seat = changeSvrSeatToClient(r->seat);
        list[r->client_seat] = r;
    }
    tempSelfInfo->client_seat = SELF_CLIENT_SEAT;
    tempSelfInfo->seat = input.seats;
    tempSelfInfo->isEmpty = false;
    // Replaces the record that stood at the chosen seat. At this point t_role and tempSelfInfo
    // share one record.
    list[SELF_CLIENT_SEAT] = tempSelfInfo;
    t_role = list;
    raise(EVENT_TABLE_ENTER_PLAY);
    return true;
}

// Raises no event; setDealer sets the value back to 0.
bool TableModel::winExp(int64_t serverSeat, int64_t exp) {
    if (!validSeat(serverSeat)) return reject("winExp", seatText(serverSeat));
    t_role[changeSvrSeatToClient(serverSeat)]->winExp = exp;
    return true;
}

void TableModel::quitTable() { construct(); }

// Bets and winExp are left alone: roundOver clears the first, setDealer the second.
void TableModel::resetData() {
    t_pond.clear();
    publicCard.clear();
    for (auto& r : t_role) {
        r->handCard.clear();
        r->cardType = 0;
        r->state = PlayerState::look;
    }
    preSelectData = {};
}

void TableModel::setInteractiveProp(std::vector<PropEntry> list) {
    std::stable_sort(list.begin(), list.end(), [](const PropEntry& a, const PropEntry& b) { return a.nIndex < b.nIndex; });
    interactiveProp = std::move(list);
}

void TableModel::setUserState(int64_t uid, int64_t state) {
    for (auto& r : t_role)
        if (r->uid == uid) r->state = state;
}

void TableModel::deletePlayOverVoice(size_t position) {
    if (position >= 1 && position <= chatVoiceInfo.size())
        chatVoiceInfo.erase(chatVoiceInfo.begin() + static_cast<std::ptrdiff_t>(position - 1));
}

// Callers get the live record, not a copy: dealCard writes the own cards through it.
SeatRecordPtr TableModel::getSelfInfo() const { return isSitdown() ? t_role[SELF_CLIENT_SEAT] : tempSelfInfo; }

bool TableModel::isSelfByUid(int64_t uid) const { return getSelfInfo()->uid == uid; }

// Records from emptyRecord have uid 0, so asking for 0 can find an empty seat.
SeatRecordPtr TableModel::getRoleInfoByUid(int64_t uid) const {
    for (const auto& r : t_role)
        if (r->uid == uid) return r;
    return nullptr;
}

std::optional<int> TableModel::getEmptySeat() const {
    for (int c = 1; c <= TABLE_SEATS; ++c)
        if (t_role[c]->isEmpty) return c;
    return std::nullopt;
}

// Without the check a missing dealer would be rotated onto a real seat: -1 with own seat 3 gives
// (5 - 4 + 9) % 9 = 1.
int TableModel::getDealerSeat() const {
    // A table without a dealer draws none, seated or not.
    if (!validSeat(dealerSeat)) return 0;
    return changeSvrSeatToClient(dealerSeat);
}

}  // namespace felt
