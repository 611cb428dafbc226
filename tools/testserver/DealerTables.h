#pragma once
// The local dealer on the game conversation: the player records, the rooms and their tables, and
// the requests that reach them (game login, rooms, table lists, entering, sitting, acting,
// leaving). What it does not handle stays with the scenario.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DealerRecords.h"

namespace google::protobuf {
class Message;
}

namespace felt::testserver {

class DealerChatter;
class DealerTable;
class DealerShop;
class DealerTournaments;

class DealerTables {
public:
    using Sender = std::function<void(int conn, uint16_t id, const google::protobuf::Message&)>;

    DealerTables(DealerOptions options, Sender send);
    ~DealerTables();
    DealerTables(const DealerTables&) = delete;
    DealerTables& operator=(const DealerTables&) = delete;

    // A frame of a game connection; false leaves it to the scenario.
    bool onFrame(int conn, uint16_t id, const std::string& body);
    void onClose(int conn);
    void update(double now);

    // To the player's connection, when he has one; the command comes from the message's type.
    void send(int64_t pid, const google::protobuf::Message& msg);
    void sendMoney(int64_t pid);
    PlayerRecord& record(int64_t pid);
    const PlayerRecord* findRecord(int64_t pid) const;
    int64_t newBot();
    double now() const { return now_; }
    DealerShop& shop() { return *shop_; }
    // Players with a game connection now.
    std::vector<int64_t> online() const;
    DealerTournaments* tournaments() { return tournaments_.get(); }
    const DealerOptions& options() const { return options_; }

    const std::vector<RoomSpec>& rooms() const { return rooms_; }
    DealerTable* table(int64_t id);
    // The table the player sits at or watches.
    DealerTable* tableOf(int64_t pid);
    // The table the player sits at.
    DealerTable* seatedAt(int64_t pid);

private:
    const RoomSpec* room(int64_t roomId) const;
    DealerTable* pick(const RoomSpec& room, int64_t notTable = 0);
    int64_t playerOf(int conn) const;
    void login(int conn, const std::string& body);
    void roomList(int64_t pid);
    void tableList(int64_t pid, const std::string& body);
    void enterTable(int64_t pid, const std::string& body);
    void changeTable(int64_t pid);
    void userInfo(int64_t pid, const std::string& body);
    void refuse(int64_t pid, int64_t reason);
    void moveTo(int64_t pid, DealerTable& target);

    DealerOptions options_;
    Sender send_;
    double now_ = 0;
    std::vector<RoomSpec> rooms_;
    std::map<int64_t, std::unique_ptr<DealerTable>> tables_;
    std::map<int64_t, PlayerRecord> players_;
    std::map<int, int64_t> connPlayer_;
    std::map<int64_t, int> playerConn_;
    int64_t nextBot_ = 900001;
    std::unique_ptr<DealerChatter> chatter_;
    std::unique_ptr<DealerShop> shop_;
    std::unique_ptr<DealerTournaments> tournaments_;
};

}  // namespace felt::testserver
