#pragma once
// The plain records of the table: seats, table limits, props, the enter-table data, the inputs of
// the model's operations and the payloads of the table events. Numbers keep the protocol's width
// (int64) until they have been checked, so a bad value from the server is never cut to a good one.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace felt {

inline constexpr int TABLE_SEATS = 9;
// The user's own place at the bottom of the table while seated.
inline constexpr int SELF_CLIENT_SEAT = (TABLE_SEATS + 1) / 2;
inline constexpr int MAX_PUBLIC_CARDS = 5;
inline constexpr int MAX_PONDS = 9;
// Card codes 0-51 are faces, 52 and 53 the jokers (never dealt); 54 is the back of a card.
inline constexpr int64_t CARD_BACK = 54;

// The protocol's player states (the `state` of a seat record).
struct PlayerState {
    static constexpr int64_t look = 0;
    static constexpr int64_t no_action = 1;
    static constexpr int64_t check = 2;
    static constexpr int64_t follow = 3;
    static constexpr int64_t raise = 4;
    static constexpr int64_t fold = 5;
    static constexpr int64_t allin = 6;
    static constexpr int64_t acting = 7;
    static constexpr int64_t out = 8;
};

// Text keys of the hand types by hand-type index 1-10 (server code + 1); index 0: no hand shown.
inline constexpr std::array<const char*, 11> HAND_TYPE_KEYS = {
    "",
    "GLOBAL_DZ_ROYAL_FLUSH",
    "GLOBAL_DZ_STRAIGHT_FLUSH",
    "GLOBAL_DZ_FOUR_OF_A_KIND",
    "GLOBAL_DZ_FULL_HOUSE",
    "GLOBAL_DZ_FLUSH",
    "GLOBAL_DZ_STRAIGHT",
    "GLOBAL_DZ_THREE_OF_A_KIND",
    "GLOBAL_DZ_TWO_PAIRS",
    "GLOBAL_DZ_ONE_PAIR",
    "GLOBAL_DZ_HIGH_CARD",
};

// One seat. A player entry of the server is the same record before it has a client seat.
struct SeatRecord {
    int64_t seat = 0;     // server seat 0-8
    int client_seat = 0;  // client seat 1-9
    bool isEmpty = true;
    int64_t uid = 0;
    std::string strNickName;
    int64_t sex = 0;
    int64_t icon = 0;
    int64_t money = 0;
    int64_t bet = 0;
    int64_t state = 0;
    std::vector<int64_t> handCard;
    int64_t cardType = 0;  // hand-type index, 0 = none
    std::optional<std::vector<int64_t>> choiceCard;
    int64_t winExp = 0;
};
using SeatRecordPtr = std::shared_ptr<SeatRecord>;

// The nine records by client seat 1-9. Copies share the records.
struct RoleTable {
    std::array<SeatRecordPtr, TABLE_SEATS> records;

    SeatRecordPtr& operator[](int clientSeat) { return records.at(static_cast<size_t>(clientSeat - 1)); }
    const SeatRecordPtr& operator[](int clientSeat) const { return records.at(static_cast<size_t>(clientSeat - 1)); }
    auto begin() { return records.begin(); }
    auto end() { return records.end(); }
    auto begin() const { return records.begin(); }
    auto end() const { return records.end(); }
};

struct TableInfoRecord {
    int64_t bigBlind = 0;
    int64_t seatNum = 0;
    int64_t minTakeMoney = 0;
    int64_t maxTakeMoney = 0;
    int64_t defTakeMoney = 0;
    std::string roomName;
    int64_t id = 0;
};

struct PropEntry {
    int64_t nID = 0;
    int64_t nIndex = 0;
    int64_t nVip = 0;
    int64_t nPrice = 0;
    std::string name;
    std::string res;
};

// The whole table as 221 brings it.
struct EnterTableData {
    std::vector<SeatRecord> players;
    std::vector<int64_t> publicCard;
    int64_t seat = -1;
    int64_t dealerSeat = -1;
    int64_t curNeedBet = 0;
    int64_t canCheck = 0;
    std::optional<TableInfoRecord> tableInfo;
    std::vector<PropEntry> interactiveProp;
    std::vector<int64_t> ponds;
    int64_t remainOperTime = 0;
    int64_t matchID = 0;
    int64_t matchType = 0;
};

// Match types of 221.
struct MatchType {
    static constexpr int64_t Normal = 0;
    static constexpr int64_t MTT = 1;
    static constexpr int64_t SNG = 2;
};

struct SeatUpdateInput {
    int64_t seat = 0;
    int64_t isEmpty = 0;
    std::optional<SeatRecord> player;
};

struct PlayerBetData {
    int64_t seat = 0;
    int64_t bet = 0;
    int64_t money = 0;
    int64_t state = 0;
};

// Input of playerTurn with the server seat; the event carries the client seat.
struct PlayerTurnData {
    int64_t seat = 0;
    int64_t minBet = 0;
    int64_t canCheck = 0;
};

struct DealCardData {
    int64_t type = 0;  // 0 public cards, 1 hole cards
    std::vector<int64_t> card;
};

struct ShowCardData {
    int64_t seat = 0;
    std::vector<int64_t> handCard;
    std::vector<int64_t> choiceCard;
    int64_t cardType = 0;  // server code 0-9
};

// One pot of 230 as the server sends it.
struct SettleInput {
    std::vector<int64_t> seats;
    std::vector<int64_t> winners;
    int64_t money = 0;
};

// One pot paid out: the winners' client seats.
struct SettleEntry {
    std::vector<int> seat;
    int64_t money = 0;
};

struct EnterPlayData {
    int64_t seats = 0;
    int64_t money = 0;
};

struct PreSelectData {
    int64_t index = 0;
    int64_t type = 0;
    int64_t value = 0;
    bool operator==(const PreSelectData&) const = default;
};

struct ChatEntry {
    int64_t _userID = 0;
    int64_t _dataType = 0;  // 3 text, 4 voice
    std::string _data;
};

struct ChatVoiceEntry {
    std::string voice_url;
    int64_t _userID = 0;
    bool isPlayEnd = false;
};

// Payloads.
struct TurnTimeData {
    int seat = 0;  // client seat of the player to act
    int64_t time = 0;
};

struct UpdateSeatData {
    int seat = 0;  // client seat
    SeatRecordPtr info;
};

struct OpenPublicCardData {
    std::vector<int64_t> card;  // every public card so far
    int64_t num = 0;            // how many were just added
};

struct UsePropData {
    int64_t oriID = 0;
    int64_t dstID = 0;
    int64_t propId = 0;
};

struct UserTalkData {
    int64_t userID = 0;
    int64_t faceID = 0;
    std::string strTalk;
    std::string voice;
};

}  // namespace felt
