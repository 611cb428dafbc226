#pragma once
// The real client on the test peer, logged in and standing by for a table: the peer scripts the
// table's frames (tests/data/table/cash_table.json adds the answers to sitting down and leaving),
// the lobby and the room list are stand-ins that only say they were entered, and the sound is a
// SilentAudio the test can read.
#include <GameMessage.pb.h>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ShotPath.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/table/TableView.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/login/G_User.h"
#include "app/games/hall/login/GuideStateView.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/PeerFrames.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "net/NetManager.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {

class TableLobbyStandIn : public ViewBase, public GuideStateView {
public:
    // Static, so the count outlives both the view and the test; boot() zeroes it before the login
    // whose end it signals.
    static inline int entered = 0;
    void onCreate() override { ++entered; }
    void setGuideState(int64_t) override {}
};

class RoomListStandIn : public ViewBase {
public:
    static inline int entered = 0;
    void onCreate() override { ++entered; }
};

// The peer's default conversations plus the table's scripted answers.
inline testserver::Scenario cashTableScenario() {
    auto scenario = testserver::Scenario::fromFile(testserver::Scenario::defaultPath());
    std::ifstream in(std::string(FELT_TEST_DATA) + "/table/cash_table.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto table = testserver::Scenario::fromJson(text.str());
    // Only the game replies of the table's file are taken, added after the default ones; nothing
    // else in that file has an effect here.
    for (const auto& r : table.game.replies) scenario.game.replies.push_back(r);
    return scenario;
}

class TableSceneTest : public ::testing::Test {
public:
    static constexpr int64_t ME = 10001;  // the peer's player

    static PlayerInfoMsg player(int64_t seat, int64_t uid, int64_t money, int64_t state = 0, int64_t bet = 0,
                                std::initializer_list<int64_t> hand = {}) {
        PlayerInfoMsg p;
        p.set_seat(seat);
        p.set_id(uid);
        // Name, sex and icon follow from the seat: seat 2 gives 玩家3, sex 0 and icon 3.
        p.set_strnickname(uid == ME ? "本地玩家" : "玩家" + std::to_string(seat + 1));
        p.set_money(money);
        p.set_state(state);
        p.set_bet(bet);
        p.set_sex(seat % 2);
        p.set_icon(seat + 1);
        for (auto c : hand) p.add_handcard(c);
        return p;
    }
    // A cash table with big blind 20; own server seat (-1 watching).
    static EnterGameResultServerMsg tableMsg(int64_t ownSeat, std::initializer_list<PlayerInfoMsg> players,
                                             int64_t isRefresh = 1) {
        EnterGameResultServerMsg t;
        for (const auto& p : players) *t.add_players() = p;
        t.set_seat(ownSeat);
        // No seat holds the button on entering; a 223 frame names the dealer when a hand begins.
        t.set_buttonseat(-1);
        t.set_isrefresh(isRefresh);
        auto* info = t.mutable_tableinfo();
        info->set_bigblind(20);
        info->set_seatnum(9);
        // The sit-down tests lean on these limits: 500 chips lie below the minimum, and the
        // default of 2000 is what an unchanged buy-in dialog sends.
        info->set_mintakemoney(1000);
        info->set_maxtakemoney(4000);
        info->set_deftakemoney(2000);
        info->set_roomname("新手场 1号桌");
        return t;
    }
    void enter(const EnterGameResultServerMsg& t) {
        const TableView* before = table();
        client->peer().send(Conversation::Game, 221, t);
        // Waits for a different TableView, not just for one, since a table may already be up. A
        // failed ASSERT here leaves enter() alone; the calling test runs on.
        ASSERT_TRUE(client->runUntil([&] { return table() != nullptr && table() != before; }, 1));
        client->advance(ClientHarness::FRAME);
    }

    // The money is what the player has left after the bet, so the caller does the subtraction: a
    // stack of 4000 betting 10 is bet(7, 10, 3990, 1).
    static PlayerBetServerMsg bet(int64_t seat, int64_t amount, int64_t money, int64_t state) {
        PlayerBetServerMsg m;
        m.set_seat(seat);
        m.set_bet(amount);
        m.set_money(money);
        m.set_state(state);
        return m;
    }
    // Type 0 deals public cards, type 1 the user's own hole cards.
    static DealCardServerMsg deal(int64_t type, std::initializer_list<int64_t> cards) {
        DealCardServerMsg m;
        m.set_type(type);
        for (auto c : cards) m.add_card(c);
        return m;
    }
    static PlayerCanOperationClientMsg turn(int64_t seat, int64_t minBet, int64_t canCheck) {
        PlayerCanOperationClientMsg m;
        m.set_seat(seat);
        m.set_minbet(minBet);
        m.set_cancheck(canCheck);
        return m;
    }
    // The pot shown is the one in this frame; the client is not expected to add up the bets
    // itself.
    static EndOfTurnServerMsg roundEnd(std::initializer_list<int64_t> pots) {
        EndOfTurnServerMsg m;
        for (auto p : pots) m.add_jackpot(p);
        return m;
    }
    // The winners are server seats, and the money goes to each of them in full: {{2, 7}, 150} pays
    // 150 to both seats, not 75.
    struct Pot {
        std::vector<int64_t> winners;
        int64_t money;
    };
    static SettlementServerMsg settlement(std::initializer_list<Pot> pots) {
        // Turns nested braces into a vector for the overload below, which also takes the pots of a
        // case table directly.
        return settlement(std::vector<Pot>(pots));
    }
    static SettlementServerMsg settlement(const std::vector<Pot>& pots) {
        SettlementServerMsg m;
        for (const auto& p : pots) {
            auto* i = m.add_info();
            for (auto w : p.winners) i->add_winners(w);
            i->set_money(p.money);
        }
        return m;
    }
    static PublishCardServerMsg shown(int64_t seat, std::initializer_list<int64_t> hand,
                                      std::initializer_list<int64_t> choice, int64_t cardType) {
        PublishCardServerMsg m;
        m.set_seat(seat);
        for (auto c : hand) m.add_handcard(c);
        for (auto c : choice) m.add_choicecard(c);
        m.set_cardtype(cardType);
        return m;
    }


    void boot(int width = 1136, int height = 640) {
        HarnessOptions options;
        options.scenario = cashTableScenario();
        options.width = width;
        options.height = height;
        client = std::make_unique<ClientHarness>(options);
        ASSERT_TRUE(client->booted());
        audio = std::make_shared<eng::SilentAudio>();
        DZSound::setAudio(audio);
        // Left from an earlier test, a count above 0 would end the wait for the lobby below at
        // once.
        TableLobbyStandIn::entered = 0;
        RoomListStandIn::entered = 0;
        ViewRegistry::shared().add<TableLobbyStandIn>(VIEW_ROOT_DZ_HALL, "HallSceneView");
        ViewRegistry::shared().add<RoomListStandIn>(VIEW_ROOT_DZ_ROOM, "RoomListView");
        ASSERT_NE(client->waitFor("Button_login", 10), nullptr);
        // The tap has to wait for the connection, which is still being made when the button first
        // appears.
        ASSERT_TRUE(client->runUntil([&] {
            auto login = client->registered<LoginLogic>("LoginLogic");
            return login && login->net()->isNetConnecting();
        }));
        ASSERT_TRUE(client->tap("Button_login"));
        ASSERT_TRUE(client->runUntil([&] { return TableLobbyStandIn::entered > 0; }, 10));
        ASSERT_EQ(G_User.id, ME);
        setChips(200000);
    }

protected:
    void SetUp() override { boot(); }

    void TearDown() override {
        if (client) {
            // The message is streamed only when the check fails, so front() is not reached on an
            // empty list.
            EXPECT_TRUE(client->errors().empty()) << client->errors().front().message;
        }
        // The client goes first, so a view that stops a sound while being destroyed still finds
        // the audio in place.
        client.reset();
        DZSound::setAudio(nullptr);
    }

    // Sets the user's chips outside the table, which decide whether a buy-in can be offered; the
    // stack at the table comes from the 221 message.
    void setChips(int64_t money) {
        auto common = client->registered<DZCommonModel>("DZCommonModel");
        ASSERT_TRUE(common);
        DZPlayerGameInfo info;
        info.uid = ME;
        info.money = money;
        common->updatePlayerGameInfo(info);
    }

    // --- the running table
    TableView* table() const {
        // Null while another scene is up, such as the lobby or the room list, so callers can poll
        // this during a change of scene.
        auto* s = client->scene();
        if (!s || s->getName() != TableView::NAME || s->getChildren().empty()) return nullptr;
        return dynamic_cast<TableView*>(s->getChildren().front().get());
    }
    TableModel& model() { return *client->registered<TableModel>("DZTableModel"); }
    // Takes a client seat, 1 to 9, which is also the index into t_role; a table must be up.
    TableRoleView& seat(int clientSeat) { return *table()->t_role[static_cast<size_t>(clientSeat)]; }
    int shownPublicCards() {
        int n = 0;
        for (int i = 1; i <= MAX_PUBLIC_CARDS; ++i) n += table()->t_card[static_cast<size_t>(i)]->isVisible();
        return n;
    }

    // --- frames from the peer; the client reads its socket every 0.1 s, so a frame takes up to that
    // long to arrive: timings are measured from a sign that it was handled.
    template <class M>
    void push(uint16_t id, const M& msg, double settle = 0.15) {
        // The default of 0.15 s covers one read of the socket with little to spare. Pass more when
        // an animation must finish too.
        client->peer().send(Conversation::Game, id, msg);
        client->advance(settle);
    }

    // The frames of one command the client sent on the game conversation, parsed.
    template <class M>
    std::vector<M> sentOf(uint16_t id) const {
        // The qualified name is needed: plain sentOf would find this member and hide the free
        // function.
        return felt::test::sentOf<M>(client->peer(), id);
    }

    void shoot(const std::string& name) {
        // An empty path means no picture is wanted, and the test goes on without one.
        if (const auto path = shotPath(name); !path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }

    std::unique_ptr<ClientHarness> client;
    std::shared_ptr<eng::SilentAudio> audio;
};

}  // namespace felt::test
