// The real client against the local dealer's tournaments with a fixed seed and short timings: a
// sit-and-go signed up for from its lobby and played by taps to the player's end, and a scheduled
// tournament entered from its start banner, played across a table merge to the player's end. What
// the client sent is read from the peer's record, what it shows from its scenes, and the truth of
// the tournament from the dealer.
#include <ClientMessage.pb.h>
#include <GameMessage.pb.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BlindSchedule.h"
#include "DealerTable.h"
#include "DealerTables.h"
#include "DealerTournaments.h"
#include "app/dz/OpenPopups.h"
#include "app/ShotPath.h"
#include "app/games/dz/common/DZBannerView.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/dz/mtt/DZMTTMainScene.h"
#include "app/games/dz/mtt/DZMTTOneItem.h"
#include "app/games/dz/mtt/DZMatchResultPopup.h"
#include "app/games/dz/mtt/DZMatchTableView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/sng/DZSNGMainScene.h"
#include "app/games/dz/sng/DZSNGOneItem.h"
#include "app/games/dz/sng/DZSNGPopupView.h"
#include "app/games/dz/sng/DZSNGTableView.h"
#include "app/games/dz/table/TablePlayButton.h"
#include "app/games/dz/table/TablePlayLayer.h"
#include "app/games/dz/table/TablePlayPanel.h"
#include "app/games/dz/table/TablePlayRecords.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/Input.h"
#include "app/harness/PeerFrames.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/RichText.h"

namespace felt::test {
namespace {

constexpr int64_t ME = 10001;  // the peer's player
constexpr int64_t QUICK_SNG = 2001;
constexpr int64_t DAILY_MTT = 101;
constexpr double LEVEL_TIME = 20;

HarnessOptions tournamentOptions(uint64_t seed) {
    HarnessOptions o;
    testserver::DealerOptions d;
    d.seed = seed;
    d.bots = 3;
    d.turnTime = 20;
    d.botThink = 0.2;
    d.streetPause = 0.2;
    d.handPause = 4;  // the table clears after its settlement animation, before the next deal
    d.botArrival = 2;
    d.levelTime = LEVEL_TIME;
    d.sngWait = 2;
    d.mttStart = 30;
    d.mttSize = 11;
    o.scenario.dealer = d;
    return o;
}

class TournamentDealerTest : public ::testing::Test {
protected:
    void boot(uint64_t seed) {
        client = std::make_unique<ClientHarness>(tournamentOptions(seed));
        ASSERT_TRUE(client->booted());
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return view<HallSceneView>() != nullptr; }, 10));
        client->advance(0.5);
    }
    void TearDown() override { client.reset(); }

    testserver::DealerTournaments& tournaments() { return *client->peer().dealer()->tournaments(); }
    // The tournament table the dealer has the player at while he is still in.
    testserver::DealerTable* myTable() { return tournaments().seatedAt(ME); }
    TableModel& model() { return *client->registered<TableModel>("DZTableModel"); }

    template <class V>
    V* view() const {
        auto* s = client->scene();
        return s ? dynamic_cast<V*>(s->getChildByName(V::NAME)) : nullptr;
    }
    DZMatchTableView* matchTable() const {
        auto* s = client->scene();
        return s && !s->getChildren().empty() ? dynamic_cast<DZMatchTableView*>(s->getChildren().front().get()) : nullptr;
    }
    template <class M>
    std::vector<M> sent(uint16_t id) const {
        return sentOf<M>(client->peer(), id);
    }
    template <class P>
    P* popup() const {
        return openPopup<P>(client->scene());
    }
    DZPopupLayer* dialog() const { return lastDialog(client->scene()); }
    void tapNode(eng::Node& n) {
        Input::tapCentre(n);
        client->advance(ClientHarness::FRAME);
    }
    std::string text(eng::Node* root, const char* name) const {
        auto* label = eng::findNode<eng::Label>(root, name);
        return label ? label->getString() : "<none>";
    }
    void shoot(const std::string& name) {
        if (const auto path = shotPath(name); !path.empty()) { EXPECT_TRUE(client->screenshot(path)); }
    }

    // The lobby's tournament chooser, then one of its two doors.
    void chooseTournaments(const char* door) {
        ASSERT_TRUE(client->tap("Button_ms3"));
        ASSERT_TRUE(client->waitFor(door, 2));
        ASSERT_TRUE(client->tap(door));
    }

    bool myTurn() {
        auto* t = myTable();
        return t && t->idle() && t->turnSeat() >= 0 && t->turnSeat() == t->seatOf(ME);
    }

    // The play layer's button for the first of these operations that it shows, tapped.
    bool tapFirstOf(std::initializer_list<int64_t> ops) {
        auto* table = matchTable();
        if (!table) return false;
        auto& layer = table->tablePlayPanel->getPlayLayer();
        for (int64_t want : ops)
            for (int pos = 1; pos <= 3; ++pos) {
                if (layer.getButtonData()[static_cast<size_t>(pos - 1)].id != want) continue;
                auto* root = layer.getButton(pos).getRoot();
                if (!root->isVisibleInTree()) continue;
                Input::tap(root, "Button_play");
                return true;
            }
        return false;
    }

    // What the match table showed while the player played: the blind lines and the dealer's words.
    struct Seen {
        std::vector<std::string> blinds;  // each change of the blind line
        std::set<std::string> talk, countdown;
        std::set<const DZMatchTableView*> tables;
    };
    void look(Seen& seen) const {
        auto* t = matchTable();
        if (!t) return;
        seen.tables.insert(t);
        if (seen.blinds.empty() || seen.blinds.back() != t->blindNum->getString())
            seen.blinds.push_back(t->blindNum->getString());
        seen.countdown.insert(t->upBlindTimeNum->getString());
        if (t->heguanTalkPanel->isVisible()) seen.talk.insert(t->heguanTalk->getString());
    }
    static bool saw(const Seen& seen, const std::string& prefix) {
        for (const auto& s : seen.talk)
            if (s.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // Taps on every own turn (the first of ops the buttons offer) until done() holds; each tap's
    // 226 must go out and be taken by the dealer.
    template <class Done>
    void playUntil(std::initializer_list<int64_t> ops, Seen& seen, Done done, double maxSeconds) {
        const size_t taps = sent<PlayerOperationClientMsg>(226).size();
        for (double spent = 0; spent < maxSeconds && !done();) {
            const bool turn = client->runUntil(
                [&] {
                    look(seen);
                    return myTurn() || done();
                },
                30);
            spent += 30;
            if (!turn || done()) continue;
            client->advance(0.3);  // the turn's 225 has reached the client
            spent += 0.3;
            if (!myTurn()) continue;
            const size_t before = sent<PlayerOperationClientMsg>(226).size();
            const bool tapped = tapFirstOf(ops);
            ASSERT_TRUE(tapped) << "no button to tap on the own turn";
            ASSERT_TRUE(client->runUntil([&] { return sent<PlayerOperationClientMsg>(226).size() > before; }, 1));
            ASSERT_TRUE(client->runUntil([&] { return !myTurn(); }, 2)) << "the dealer refused the tap's 226";
        }
        ASSERT_TRUE(done()) << "not done after " << maxSeconds << " s of play";
        EXPECT_GT(sent<PlayerOperationClientMsg>(226).size(), taps) << "he never had to act";
    }

    // The blind line went up the dealer's levels one by one, and its countdown ran over whole levels.
    static void expectRisesInOrder(const Seen& seen) {
        const auto schedule = dealer::BlindSchedule::rising({10, 20}, LEVEL_TIME).levels();
        ASSERT_GE(seen.blinds.size(), 3u) << "fewer than two rises shown";
        ASSERT_LE(seen.blinds.size(), schedule.size());
        for (size_t i = 0; i < seen.blinds.size(); ++i) {
            const auto& b = schedule[i].blinds;
            EXPECT_EQ(seen.blinds[i], std::to_string(b.big / 2) + "/" + std::to_string(b.big)) << "level " << i;
        }
        for (const char* shown : {"00:20", "00:10", "00:01"}) EXPECT_TRUE(seen.countdown.contains(shown)) << shown;
    }

    // The result popup: the dealer's place for the player and his prize, if any.
    void checkResult(const dealer::Tournament& core, const std::string& prize) {
        auto* result = popup<DZMatchResultPopup>();
        ASSERT_NE(result, nullptr);
        const int place = core.placeOf(ME);
        ASSERT_GT(place, 0);
        EXPECT_EQ(eng::findNode<eng::ui::GlyphLabel>(result, "BmFont_rank")->getString(), std::to_string(place));
        std::string shown;
        for (const auto& s : result->resultText()->getSegments()) shown += s.text;
        if (!prize.empty()) { EXPECT_NE(shown.find(prize), std::string::npos) << shown; }
    }

    std::unique_ptr<ClientHarness> client;
};

TEST_F(TournamentDealerTest, SitAndGoFromTheLobbyPlayedByTapsToThePlayersEndAndBackToTheLobby) {
    boot(11);
    chooseTournaments("Button_sng");
    ASSERT_TRUE(client->runUntil([&] { return view<DZSNGMainScene>() && !view<DZSNGMainScene>()->rows().empty(); }, 3));
    auto* lobby = view<DZSNGMainScene>();
    ASSERT_EQ(sent<QuerySNGMatchInfoClientMsg>(247).back().nmatchid(), 0);
    std::shared_ptr<DZSNGOneItem> row;
    for (const auto& r : lobby->rows())
        if (r->getMatchIndex() == QUICK_SNG) row = r;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text(row->getItem().get(), "Text_goldnum"), "1100");
    EXPECT_EQ(text(row->getItem().get(), "Text_matchnum"), "0");
    EXPECT_EQ(text(row->getItem().get(), "Text_fristmoney"), "4500") << "half of nine entry fees";
    shoot("felt-dealer-sng-lobby.png");

    // The join popup splits the fee; its join signs up and closes.
    tapNode(*eng::findNode<eng::Node>(row->getItem().get(), "Button_join"));
    client->advance(0.5);
    auto* join = popup<DZSNGPopupView>();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(text(join, "Text_joinmoney"), "1000");
    EXPECT_EQ(text(join, "Text_costmoney"), "100");
    tapNode(*eng::findNode<eng::Node>(join, "Button_join"));
    auto signs = sent<EnrollMatchClientMsg>(260);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].nmatchid(), QUICK_SNG);
    client->advance(0.5);
    EXPECT_EQ(popup<DZSNGPopupView>(), nullptr);
    EXPECT_EQ(text(row->getItem().get(), "Text_matchnum"), "1") << "the dealer's count after the sign-up";

    // Bots fill it; the dealer seats the player at the sit-and-go table.
    ASSERT_TRUE(client->runUntil([&] { return view<DZSNGTableView>() != nullptr; }, 10)) << client->scene()->getName();
    const dealer::Tournament* core = tournaments().played(QUICK_SNG);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->entrants(), 9);
    client->advance(1.5);
    auto* table = view<DZSNGTableView>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->matchName->getString(), "九人快速赛");
    EXPECT_EQ(model().getMatchID(), QUICK_SNG);
    EXPECT_EQ(table->blindNum->getString(), "10/20");

    // Calls and checks to his end: the blinds rise on the way, told ten seconds ahead.
    Seen seen;
    playUntil({OperateId::allin, OperateId::call, OperateId::check}, seen,
              [&] { return popup<DZMatchResultPopup>() != nullptr; }, 1500);
    client->advance(0.6);  // the popup's opening
    shoot("felt-dealer-sng-result.png");
    expectRisesInOrder(seen);
    const int place = core->placeOf(ME);
    const int64_t prizes[] = {4500, 2700, 1800};
    checkResult(*core, place <= 3 ? "筹码X" + std::to_string(prizes[place - 1]) : "");
    EXPECT_EQ(table->rankNum->getString(), std::to_string(place) + "/" + std::to_string(place));

    // The result's button leaves; the dealer lets him go and the SNG lobby lists the next one.
    const size_t quits = sent<QuitGameClientMsg>(236).size();
    auto* result = popup<DZMatchResultPopup>();
    tapNode(*eng::findNode<eng::Node>(eng::findNode<eng::Node>(result, "Panel_one"), "Button_queding"));
    ASSERT_EQ(sent<QuitGameClientMsg>(236).size(), quits + 1);
    ASSERT_TRUE(client->runUntil([&] { return view<DZSNGMainScene>() != nullptr; }, 5)) << client->scene()->getName();
    ASSERT_TRUE(client->runUntil([&] { return !view<DZSNGMainScene>()->rows().empty(); }, 3));
    EXPECT_EQ(myTable(), nullptr);
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(TournamentDealerTest, ScheduledTournamentFromTheBannerAcrossATableMergeToThePlayersEnd) {
    boot(1);
    chooseTournaments("Button_mtt");
    ASSERT_TRUE(client->runUntil([&] { return view<DZMTTMainScene>() && !view<DZMTTMainScene>()->rows().empty(); }, 3));
    auto* lobby = view<DZMTTMainScene>();
    std::shared_ptr<DZMTTOneItem> row;
    for (const auto& r : lobby->rows())
        if (r->getMatchID() == DAILY_MTT) row = r;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->btnState(), DZMTTOneItem::SIGN_IN);
    EXPECT_EQ(text(row->getItem().get(), "Text_date"), "距离开赛") << "half a minute to the start";
    shoot("felt-dealer-mtt-lobby.png");

    // Sign up: the question, then 260; the row turns to enter, the start is that close.
    tapNode(*eng::findNode<eng::Node>(row->getItem().get(), "Button_bmicon"));
    ASSERT_NE(dialog(), nullptr);
    tapNode(*eng::findNode<eng::Node>(dialog(), "Button_queding"));
    auto signs = sent<EnrollMatchClientMsg>(260);
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].nmatchid(), DAILY_MTT);
    client->advance(0.5);
    EXPECT_EQ(row->btnState(), DZMTTOneItem::ENTER_MATCH);

    // The start banner (a minute ahead: at once), its enter button: 262, 263, then the 221.
    ASSERT_TRUE(client->runUntil([&] { return client->scene()->getChildByTag(DZMatchTableView::BANNER_TAG) != nullptr; }, 3));
    auto* banner = dynamic_cast<DZBannerView*>(client->scene()->getChildByTag(DZMatchTableView::BANNER_TAG));
    ASSERT_NE(banner, nullptr);
    shoot("felt-dealer-mtt-banner.png");
    tapNode(*banner->getButton("Button_Right"));
    auto enters = sent<EnterMatchClientMsg>(262);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(enters[0].nmatchid(), DAILY_MTT);
    ASSERT_TRUE(client->runUntil([&] { return matchTable() != nullptr && model().getMatchID() == DAILY_MTT; }, 3));
    EXPECT_EQ(view<DZSNGTableView>(), nullptr);
    client->advance(1.2);
    EXPECT_EQ(matchTable()->matchName->getString(), "快速锦标赛");
    EXPECT_TRUE(model().isSitdown());
    EXPECT_EQ(client->scene()->getChildByTag(DZMatchTableView::BANNER_TAG), nullptr);

    // The dealer's countdown to the start, then folds until he is moved to the other table.
    Seen seen;
    const auto* core = [&] {
        client->runUntil([&] { return tournaments().played(DAILY_MTT) != nullptr; }, 40);
        return tournaments().played(DAILY_MTT);
    }();
    ASSERT_NE(core, nullptr);
    const int firstTable = core->spotOf(ME).table;
    const DZMatchTableView* before = matchTable();
    playUntil({OperateId::check, OperateId::fold}, seen,
              [&] { return core->placeOf(ME) != 0 || core->spotOf(ME).table != firstTable; }, 1500);
    ASSERT_EQ(core->placeOf(ME), 0) << "out before any merge; another seed is needed";
    ASSERT_TRUE(client->runUntil([&] { return matchTable() != nullptr && matchTable() != before; }, 5))
        << "no new table after the move";
    client->advance(0.5);
    look(seen);
    EXPECT_TRUE(saw(seen, "正在为您合并牌桌"));
    shoot("felt-dealer-mtt-merge.png");
    ASSERT_NE(myTable(), nullptr);
    EXPECT_EQ(model().getSeat(), myTable()->seatOf(ME)) << "seated where the dealer moved him";

    // Calls to his end; the result popup, then the MTT lobby.
    playUntil({OperateId::allin, OperateId::call, OperateId::check}, seen,
              [&] { return popup<DZMatchResultPopup>() != nullptr; }, 3000);
    client->advance(0.6);  // the popup's opening
    shoot("felt-dealer-mtt-result.png");
    checkResult(*core, "");
    expectRisesInOrder(seen);
    EXPECT_TRUE(saw(seen, "盲注即将升至")) << "no rise told ten seconds ahead";
    auto* result = popup<DZMatchResultPopup>();
    tapNode(*eng::findNode<eng::Node>(eng::findNode<eng::Node>(result, "Panel_one"), "Button_queding"));
    ASSERT_TRUE(client->runUntil([&] { return view<DZMTTMainScene>() != nullptr; }, 5)) << client->scene()->getName();
    EXPECT_FALSE(sent<QuitGameClientMsg>(236).back().has_type());
    EXPECT_TRUE(client->errors().empty());
}

}  // namespace
}  // namespace felt::test
