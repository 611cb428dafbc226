#pragma once
// The state of the one table the user sits at or watches. Fed by the table protocol client and the
// tutorial; every change raises one table event and the table scene redraws from the model.
//
// Seats: the protocol numbers them 0-8 (server seat); the client draws them at 1-9 (client seat),
// rotated while the user is seated so that the user's own seat is always client seat 5.
//
// Input from the server is checked before anything changes: an operation given a seat, card,
// hand type or list length the table cannot hold logs a line, changes nothing, raises nothing and
// returns false.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/games/dz/table/model/TableRecords.h"

namespace felt {

class TableModel {
public:
    TableModel();

    // --- operations that change the table (true: applied)
    bool updateTableData(const EnterTableData& data);
    bool updatePlayerBySeat(const SeatUpdateInput& input);
    // A dealer seat of -1 means no dealer.
    bool setDealer(int64_t dealerSeat, int64_t bigBlind);
    bool updatePlayerData(const PlayerBetData& input);
    bool playerTurn(const PlayerTurnData& input);
    bool dealCard(const DealCardData& input);
    bool showCardType(const ShowCardData& input);
    bool settlePond(const std::vector<SettleInput>& ponds);
    bool roundOver(const std::vector<int64_t>& ponds);
    void enterStandBy();
    bool enterPlay(const EnterPlayData& input);
    bool winExp(int64_t seat, int64_t exp);
    void quitTable();
    void resetData();
    void setInteractiveProp(std::vector<PropEntry> list);
    void setPreSelectData(const PreSelectData& choice) { preSelectData = choice; }
    void setUserState(int64_t uid, int64_t state);
    void setChatInfoInsert(ChatEntry entry) { chatInfo.push_back(std::move(entry)); }
    void clearChatInfo() { chatInfo.clear(); }
    void setChatVoiceInsert(ChatVoiceEntry entry) { chatVoiceInfo.push_back(std::move(entry)); }
    // Position 1 is the oldest entry; a position outside the queue removes nothing.
    void deletePlayOverVoice(size_t position);
    void clearChatVoiceInfo() { chatVoiceInfo.clear(); }

    // Why the table data cannot be taken; empty when it can. The protocol client asks before it
    // enters a table scene.
    static std::string checkTableData(const EnterTableData& data);

    // --- reads
    bool isSitdown() const { return seat >= 0; }
    // The rotation with the own seat of the moment. Server seats must be 0-8, client seats 1-9.
    int changeSvrSeatToClient(int64_t serverSeat) const;
    int64_t changeClientSeatToSvr(int clientSeat) const;
    SeatRecordPtr getSelfInfo() const;
    bool isSelf(int64_t serverSeat) const { return serverSeat == seat; }
    bool isSelfByUid(int64_t uid) const;
    SeatRecordPtr getPlayInfoByClientSeat(int clientSeat) const { return t_role[clientSeat]; }
    // nullptr when nobody at the table has that id.
    SeatRecordPtr getRoleInfoByUid(int64_t uid) const;
    // The lowest empty client seat; nothing at a full table.
    std::optional<int> getEmptySeat() const;
    // The dealer's client seat; 0 (no seat) when there is no dealer.
    int getDealerSeat() const;

    const RoleTable& getAllRoleInfo() const { return t_role; }
    const std::optional<TableInfoRecord>& getTableInfo() const { return tableInfo; }
    const std::vector<int64_t>& getPonds() const { return t_pond; }
    const std::vector<int64_t>& getPublicCard() const { return publicCard; }
    int64_t getCurNeedBet() const { return curNeedBet; }
    int64_t getCanCheck() const { return canCheck; }
    const std::vector<PropEntry>& getInteractiveProp() const { return interactiveProp; }
    const PreSelectData& getPreSelectData() const { return preSelectData; }
    int64_t getMatchID() const { return matchID; }
    std::vector<ChatEntry>& getChatInfo() { return chatInfo; }
    std::vector<ChatVoiceEntry>& getChatVoiceInfo() { return chatVoiceInfo; }
    int64_t getSeat() const { return seat; }
    const SeatRecordPtr& getTempSelfInfo() const { return tempSelfInfo; }

private:
    RoleTable t_role;
    int64_t seat = -1;
    SeatRecordPtr tempSelfInfo;
    int64_t dealerSeat = -1;
    std::optional<TableInfoRecord> tableInfo;
    int64_t curNeedBet = 0;
    int64_t canCheck = 0;
    std::vector<int64_t> t_pond;
    std::vector<int64_t> publicCard;
    std::vector<PropEntry> interactiveProp;
    PreSelectData preSelectData;
    int64_t matchID = 0;
    std::vector<ChatEntry> chatInfo;
    std::vector<ChatVoiceEntry> chatVoiceInfo;

    void construct();
    static SeatRecordPtr emptyRecord(int64_t serverSeat, int clientSeat);
    static int rotate(int64_t serverSeat, int64_t ownSeat);
};

}  // namespace felt
