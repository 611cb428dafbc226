#pragma once
// Tournaments at the local dealer, on the game conversation: sit-and-go matches of nine that start
// when full (bots take the free seats a short while after the first player signed up) and
// scheduled ones over up to three tables. It answers the lists, details, sign-up, cancel and
// entering, and pushes the start notice, the tables, blind rises, places and prizes. The rules
// (levels, places, prizes, table moves) are dealer::Tournament's, BlindSchedule's and Payouts';
// this is the talk and the clock.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BlindSchedule.h"
#include "DealerRecords.h"
#include "Payouts.h"
#include "Tournament.h"

class UpdataMatchInfoServerMsg;
class UpdataSNGMatchInfoServerMsg;

namespace felt::testserver {

class DealerTable;
class DealerTables;

class DealerTournaments {
public:
    DealerTournaments(DealerTables& hub, const DealerOptions& options);
    ~DealerTournaments();
    DealerTournaments(const DealerTournaments&) = delete;
    DealerTournaments& operator=(const DealerTournaments&) = delete;

    // A frame of the player (0 before his game login); false leaves it to the cash tables.
    bool onFrame(int64_t pid, uint16_t id, const std::string& body);
    void onClose(int64_t pid);
    void update(double now);
    // The tournament table a player still in plays at, for his login again.
    DealerTable* seatedAt(int64_t pid);

    // Tests and the bench: bots take the free seats of the sit-and-go now (it starts full).
    void fillWithBots(int64_t matchId);
    // The latest tournament of that id that has started (none: null).
    const dealer::Tournament* played(int64_t matchId) const;
    bool anyRunning() const;

private:
    struct Spec {
        int64_t id = 0;
        bool sng = false;
        std::string name;
        int icon = 1, level = 1;
        int64_t fee = 0, service = 0;  // the fee includes the service part
        int64_t chips = 0;
        dealer::Blinds first;
        int tables = 1;
        int size = 9;                 // seats of a sit-and-go; entrants the bots fill a scheduled one to
        std::vector<int> percents;    // sit-and-go: the pool's split
        std::vector<dealer::PrizeRange> prizes;  // scheduled: fixed prizes
        double enrolAt = 0, startAt = 0;         // scheduled: on the dealer's clock
        std::string notice;
    };
    struct Run;

    Run& open(const Spec& spec, int64_t id, double enrolAt, double startAt);
    Run* forming(int64_t specId);
    Run* runById(int64_t matchId);
    // The run of that id the player is in (a sit-and-go id names all its runs).
    Run* runWith(int64_t pid, int64_t matchId);
    Run* runOfTable(const DealerTable& t);
    // The tournament table he watches (seated or not).
    DealerTable* tableOf(int64_t pid);
    bool inPlay(int64_t pid) const;
    bool isBot(int64_t pid) const;
    int64_t serverTime(double t) const;

    void sngList(int64_t pid, const std::string& body);
    void mttList(int64_t pid, const std::string& body);
    void fillSng(UpdataSNGMatchInfoServerMsg& m, const Run& r, int64_t pid) const;
    void fillMtt(UpdataMatchInfoServerMsg& m, const Run& r, int64_t pid) const;
    void blindLevels(int64_t pid, const std::string& body);
    void prizeList(int64_t pid, const std::string& body);
    void playerCounts(int64_t pid, const std::string& body);
    void signUp(int64_t pid, const std::string& body);
    void cancel(int64_t pid, const std::string& body);
    void enterMatch(int64_t pid, const std::string& body);
    void viewMatch(int64_t pid, const std::string& body);
    void topList(int64_t pid, const std::string& body);
    void quit(int64_t pid, DealerTable& at, const std::string& body);

    bool join(Run& r, int64_t pid);
    void countChanged(const Run& r);
    void begin(Run& r);
    bool betweenHands(Run& r, int table, DealerTable& at);
    void entered(Run& r, int64_t pid);
    void bust(Run& r, const dealer::Bust& b, DealerTable& at);
    void award(Run& r, int64_t pid, int place);
    void finish(Run& r);
    void apply(Run& r, const dealer::Move& m);
    void sendRanks(const Run& r);
    void sendBlinds(const Run& r, int64_t pid) const;

    DealerTables& hub_;
    DealerOptions options_;
    int64_t epoch_ = 0;
    double now_ = 0;
    std::vector<Spec> specs_;
    std::vector<std::unique_ptr<Run>> runs_;
    int serial_ = 0;
};

}  // namespace felt::testserver
