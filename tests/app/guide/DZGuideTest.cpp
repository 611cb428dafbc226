// The tutorial as a new player meets it: the real client on the test peer, from a login whose
// tutorial state is 0, through the offer, the lessons and the mock hand played by tapping what each
// prompt points at, to the end view and its two ways on. What the client sent is read from the
// peer's record; the tutorial itself may send nothing but the quick start.
#include <GameMessage.pb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DealerTable.h"
#include "DealerTables.h"
#include "app/MyApp.h"
#include "app/ShotPath.h"
#include "app/games/dz/guide/DZGuideEndView.h"
#include "app/games/dz/guide/DZGuideStartView.h"
#include "app/games/dz/guide/DZGuideTableView.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/dz/room/DZRoomViews.h"
#include "app/games/dz/table/TableEvents.h"
#include "app/games/dz/table/TablePlayLayer.h"
#include "app/games/dz/table/TablePlayPanel.h"
#include "app/games/dz/table/TablePlayRecords.h"
#include "app/games/dz/table/TableView.h"
#include "app/games/dz/table/model/TableModel.h"
#include "app/games/hall/login/G_User.h"
#include "app/hall/GuideStateScenario.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/Input.h"
#include "app/harness/PeerFrames.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Slider.h"

namespace felt::test {
namespace {

// The session sends this id on its own schedule, so sentSince() leaves it out; with it in, an
// exact list of sent ids would depend on how long a test ran.
constexpr uint16_t HEARTBEAT = 200;

// Options for the two tests that need a real table after the tutorial. The fixed seed makes the
// dealer's random choices repeatable and the short pauses keep the hands moving, while the turn
// time of 20 leaves the player's turn open long enough for a test to raise.
HarnessOptions dealerOptions() {
    HarnessOptions o;
    testserver::DealerOptions d;
    d.seed = 5;
    d.bots = 3;
    d.turnTime = 20;
    d.botThink = 0.2;
    d.streetPause = 0.2;
    d.handPause = 0.8;
    d.botArrival = 2;
    d.guideState = 0;  // a new player: the lobby offers the tutorial
    o.scenario.dealer = d;
    return o;
}

// Holds one client and the means to drive it. Each test calls boot() itself, choosing its scenario
// or the local dealer there, and then logIn(). guide(), lobby() and realTable() tell which scene
// is up, model() reads the table data, and playThrough() runs the lessons and the mock hand with
// their checks, so that tests can share them.
class GuideTest : public ::testing::Test {
protected:
    void boot(HarnessOptions options) {
        // make_unique builds the new client before the assignment destroys the old one, so a test
        // that boots more than once resets client at the end of each round.
        client = std::make_unique<ClientHarness>(std::move(options));
        ASSERT_TRUE(client->booted());
    }
    void TearDown() override { client.reset(); }

    void logIn() {
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr; }, 10));
        client->advance(0.5);
    }

    // The view is the first child of a scene that bears its name. Null comes back for no scene,
    // another name, no children or another type, so the callers can poll it during a change of
    // scene.
    template <class V>
    V* sceneView(const char* name) const {
        auto* s = client->scene();
        if (!s || s->getName() != name || s->getChildren().empty()) return nullptr;
        return dynamic_cast<V*>(s->getChildren().front().get());
    }
    HallSceneView* lobby() const { return sceneView<HallSceneView>(HallSceneView::NAME); }
    DZGuideTableView* guide() const { return sceneView<DZGuideTableView>(DZGuideTableView::NAME); }
    TableView* realTable() const { return sceneView<TableView>(TableView::NAME); }
    TableModel& model() const { return *client->registered<TableModel>("DZTableModel"); }
    TablePlayLayer& layer() const { return guide()->tablePlayPanel->getPlayLayer(); }

    // The game frames since `mark`, the session's heartbeat left out.
    std::vector<uint16_t> sentSince(size_t mark) const {
        const auto ids = client->peer().ids(Conversation::Game);
        std::vector<uint16_t> out;
        for (size_t i = mark; i < ids.size(); ++i)
            if (ids[i] != HEARTBEAT) out.push_back(ids[i]);
        return out;
    }
    size_t mark() const { return client->peer().ids(Conversation::Game).size(); }

    // Waits until the script is exactly at this stage; a stage already passed is not accepted.
    // guide() is asked again in each poll because it is null until the tutorial scene is up.
    bool atStage(GuideStage s, double seconds = 20) {
        return client->runUntil([&] { return guide() && guide()->stage() == static_cast<int>(s); }, seconds);
    }
    // The wanted button is the position, counted from 1, that the prompt points at: 2 for call or
    // check, 3 for raise and confirm. Waiting for it is needed because reaching a stage does not
    // yet mean that the player's turn has come.
    bool waitWanted(int button, double seconds = 15) {
        return client->runUntil([&] { return guide() && guide()->wantedButton() == button; }, seconds);
    }
    void tapButton(TablePlayLayer& l, int position) { tapNode(l.getButton(position).getRoot(), "Button_play"); }
    void tapNode(eng::Node* root, const std::string& name) {
        Input::tap(root, name);
        client->advance(ClientHarness::FRAME);
    }
    // Taps the slider's track at p tenths of its width and half its height, turned into world
    // coordinates: p = 3 on a track 500 wide is 150 from its left edge.
    void slideTo(TablePlayLayer& l, int p) {
        eng::ui::Slider* s = l.getAddPanel().getAddSlider();
        const eng::Size size = s->getContentSize();
        client->tapAt(s->convertToWorldSpace({size.width * static_cast<float>(p) / 10.0f, size.height / 2}));
    }
    bool shown(const char* name) const {
        auto* n = eng::findNode(guide()->getResourceNode(), name);
        return n && n->isVisibleInTree();
    }
    void shoot(const std::string& file) {
        const auto path = shotPath(file);
        if (!path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }
    // Takes the client's seat number, where 5 is the player's own; that seat's money going 1000,
    // 980, 780, 0 is how the mock hand is followed.
    int64_t seatMoney(int clientSeat) const { return model().getPlayInfoByClientSeat(clientSeat)->money; }

    // From the first stage to the end view, pressing what each prompt points at, with the checks
    // that hold on every run.
    void playThrough(bool shots) {
        // The stages are waited for in their order, so a skipped or stuck one fails here at its
        // own line. An assertion ends this function but not the test that called it.
        ASSERT_TRUE(atStage(GuideStage::DealFirstCards, 2));
        EXPECT_EQ(model().getPlayInfoByClientSeat(2)->money, 2500);
        EXPECT_EQ(model().getPlayInfoByClientSeat(8)->money, 1100);
        ASSERT_TRUE(client->runUntil([&] { return shown("Image_handcard2"); }, 3));
        if (shots) shoot("guide_stage1_hands.png");
        ASSERT_TRUE(atStage(GuideStage::DealPublicCards, 5));
        client->advance(1);
        EXPECT_EQ(model().getPublicCard(), (std::vector<int64_t>{5, 18, 51, 12, 48}));
        if (shots) shoot("guide_stage2_public.png");
        ASSERT_TRUE(atStage(GuideStage::FindMaxPatterns, 5));
        // The panel takes no tap before the board asks for one.
        client->tap("Panel_guide");
        // This stage runs on a timer, and a tap on the panel before tapFlag() is set must not move
        // it on.
        EXPECT_EQ(guide()->stage(), static_cast<int>(GuideStage::FindMaxPatterns));
        ASSERT_TRUE(client->runUntil([&] { return shown("FileNode_maxpattern_a5"); }, 10));
        if (shots) shoot("guide_stage3_patterns.png");
        ASSERT_TRUE(atStage(GuideStage::FindWinner, 5));
        ASSERT_TRUE(client->runUntil([&] { return shown("Image_result_bg_a"); }, 2));
        if (shots) shoot("guide_stage4_winner.png");
        ASSERT_TRUE(atStage(GuideStage::ShowAllPatterns, 5));
        ASSERT_TRUE(guide()->tapFlag());
        // Flush before straight, as the table's hand list has it.
        auto name = [&](int i) {
            return eng::findNode<eng::Label>(guide()->getResourceNode(), "Text_allpatterns_name" + std::to_string(i))->getString();
        };
        EXPECT_EQ(name(5), "同花");
        EXPECT_EQ(name(6), "顺子");
        if (shots) shoot("guide_stage5_board.png");
        ASSERT_TRUE(client->tap("Panel_guide"));
        EXPECT_FALSE(guide()->tapFlag());
        EXPECT_FALSE(shown("Image_allpattern"));

        // Before the flop: only the call button acts.
        ASSERT_TRUE(atStage(GuideStage::StartMockGameFirstDeal, 1));
        // While the scripted players act, no pre-action box offers a way off the script.
        bool preActions = false;
        ASSERT_TRUE(client->runUntil(
            [&] {
                preActions |= guide()->tablePlayPanel->getPrePlayLayer().getRoot()->isVisibleInTree();
                return guide()->wantedButton() == 2;
            },
            15));
        EXPECT_FALSE(preActions);
        for (int seat : {2, 3, 5, 8}) EXPECT_EQ(model().getPlayInfoByClientSeat(seat)->isEmpty, false);
        EXPECT_EQ(model().getSelfInfo()->handCard, (std::vector<int64_t>{49, 24}));
        EXPECT_FALSE(guide()->tablePlayPanel->getPrePlayLayer().getRoot()->isVisibleInTree());
        for (int q = 1; q <= 3; ++q) EXPECT_FALSE(layer().getQuickButton(q).getRoot()->isVisibleInTree());
        if (shots) shoot("guide_stage6_call.png");
        tapButton(layer(), 1);  // fold: never
        tapButton(layer(), 3);  // raise: not now
        // Both taps have to leave no trace: the prompt still points at button 2 and the 1000 chips
        // are untouched. The call that follows takes 20 of them.
        EXPECT_EQ(guide()->wantedButton(), 2);
        EXPECT_EQ(seatMoney(5), 1000);
        tapButton(layer(), 2);
        EXPECT_EQ(seatMoney(5), 980);

        // The flop: check.
        ASSERT_TRUE(atStage(GuideStage::MockGameFlop, 5));
        ASSERT_TRUE(waitWanted(2));
        EXPECT_EQ(layer().getButtonData()[1].id, OperateId::check);
        if (shots) shoot("guide_stage7_check.png");
        tapButton(layer(), 2);
        EXPECT_EQ(seatMoney(5), 980);

        // The turn: raise to 200 with the slider.
        ASSERT_TRUE(atStage(GuideStage::MockGameTurn, 5));
        ASSERT_TRUE(waitWanted(3));
        tapButton(layer(), 3);
        EXPECT_EQ(layer().getButtonData()[2].id, OperateId::confirm);
        EXPECT_TRUE(layer().getAddPanel().isVisible());
        if (shots) shoot("guide_stage8_slider.png");
        // Notch 2 gives 160 and notch 3 gives 200, the amount asked for. Confirming at 160 is
        // tried first and must change nothing; at 200 the confirm prompt takes the finger's place,
        // and the press brings 980 down to 780.
        slideTo(layer(), 2);
        EXPECT_EQ(layer().getAddPanel().getMoney(), 160);
        tapButton(layer(), 3);  // short of the amount: nothing
        EXPECT_EQ(guide()->wantedButton(), 3);
        EXPECT_EQ(seatMoney(5), 980);
        slideTo(layer(), 3);
        EXPECT_EQ(layer().getAddPanel().getMoney(), 200);
        EXPECT_TRUE(shown("Image_raise_confirm_prompt"));
        EXPECT_FALSE(shown("Image_finger"));
        if (shots) shoot("guide_stage8_confirm.png");
        tapButton(layer(), 3);
        EXPECT_EQ(seatMoney(5), 780);

        // The river: all in.
        ASSERT_TRUE(atStage(GuideStage::MockGameRiver, 10));
        ASSERT_TRUE(waitWanted(3));
        tapButton(layer(), 3);
        // Notch 9 stands short of the 780 chips left and is refused in the same way; notch 10 is
        // the whole stack, which also brings up the all-in sign.
        slideTo(layer(), 9);
        tapButton(layer(), 3);
        EXPECT_EQ(seatMoney(5), 780) << "short of all the chips";
        slideTo(layer(), 10);
        EXPECT_EQ(layer().getAddPanel().getMoney(), 780);
        EXPECT_TRUE(layer().getAddPanel().getAllin()->isVisible());
        if (shots) shoot("guide_stage9_allin.png");
        tapButton(layer(), 3);
        EXPECT_EQ(seatMoney(5), 0);

        // The showdown and the tap that settles.
        ASSERT_TRUE(atStage(GuideStage::MockGameOver, 5));
        ASSERT_TRUE(client->runUntil([&] { return guide()->tapFlag(); }, 5));
        // The player has put in 20, 200 and 780, the whole 1000 he began with. The pot of 2240
        // already counts the chips still lying out, 780 and 980; the other 480 comes from the
        // earlier rounds.
        EXPECT_EQ(guide()->pot(), 2240);
        EXPECT_EQ(guide()->chips(), (std::array<int64_t, 4>{0, 780, 0, 980}));
        client->advance(1);  // the own cards turn over
        if (shots) shoot("guide_stage10_showdown.png");
        ASSERT_TRUE(client->tap("Panel_guide_mock_game"));
        // The tap sets the flag at once, while the end view itself may take up to eight seconds to
        // come and clears the flag when it does.
        EXPECT_TRUE(guide()->endViewFlag());
        ASSERT_TRUE(client->runUntil([&] { return client->find(DZGuideEndView::NAME) != nullptr; }, 8));
        EXPECT_FALSE(guide()->endViewFlag());
        client->advance(0.5);
        if (shots) shoot("guide_end.png");
    }

    std::unique_ptr<ClientHarness> client;
};

TEST_F(GuideTest, OfferThenTheWholeTutorialByItsPointersThenRunAgainThenQuickStart) {
    boot({scenarioWithGuideState(0), 1136, 640, {}});
    logIn();
    ASSERT_TRUE(client->runUntil([&] { return client->find(DZGuideStartView::NAME) != nullptr; }, 2));
    client->advance(0.5);
    shoot("guide_start.png");
    // Neither the backdrop nor the back key closes the offer.
    client->tapAt({30, 30});  // the backdrop, off the panel
    client->pressBack();
    client->advance(0.5);
    EXPECT_NE(client->find(DZGuideStartView::NAME), nullptr);
    EXPECT_NE(lobby(), nullptr);
    if (client->find("Button_quxiao")) {
        ASSERT_TRUE(client->tap("Button_quxiao"));  // the lobby's own quit question, from the back key
    }
    client->advance(0.5);

    const size_t before = mark();
    ASSERT_TRUE(client->tap("Button_guide"));
    ASSERT_TRUE(client->runUntil([&] { return guide() != nullptr; }, 2));
    playThrough(true);

    ASSERT_TRUE(client->tap("Button_restart"));
    EXPECT_EQ(client->find(DZGuideEndView::NAME), nullptr);
    // The second run repeats the same checks from the first stage on, so a stack, card or flag
    // left over from the first run would fail it. Pictures are skipped, since they would go to the
    // same file names.
    playThrough(false);
    EXPECT_EQ(sentSince(before), std::vector<uint16_t>{}) << "the tutorial sent something";

    ASSERT_TRUE(client->tap("Button_quickgame"));
    EXPECT_EQ(client->find(DZGuideEndView::NAME), nullptr);
    // before is still the mark from the start, so the list must hold 205 and nothing else from the
    // whole tutorial. The zero ids in the request name no particular table or room.
    ASSERT_EQ(sentSince(before), std::vector<uint16_t>{205});
    const auto want = sentOf<WantEnterTableClientMsg>(client->peer(), 205).back();
    EXPECT_EQ(want.id(), 0);
    EXPECT_EQ(want.roomid(), 0);
    client->advance(1);
    EXPECT_NE(guide(), nullptr) << "no table came: the tutorial table stays, its quit button leads out";
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(GuideTest, TheOffersQuickStartAsksForATableAndTheOfferStays) {
    boot({scenarioWithGuideState(0), 1136, 640, {}});
    logIn();
    ASSERT_TRUE(client->runUntil([&] { return client->find(DZGuideStartView::NAME) != nullptr; }, 2));
    const size_t before = mark();
    ASSERT_TRUE(client->tap("Button_quickstart"));
    client->advance(0.5);
    ASSERT_EQ(sentSince(before), std::vector<uint16_t>{205});
    EXPECT_NE(client->find(DZGuideStartView::NAME), nullptr);
    EXPECT_NE(lobby(), nullptr);
}

TEST_F(GuideTest, AGameReLoginInTheLobbyDoesNotOfferTheTutorialAgain) {
    boot({scenarioWithGuideState(0), 1136, 640, {}});
    logIn();
    // Counts the offers among the scene's children; a search by name would find one and not tell
    // whether there is a second.
    auto offers = [&] {
        int n = 0;
        for (const auto& c : client->scene()->getChildren()) n += c->getName() == DZGuideStartView::NAME;
        return n;
    };
    ASSERT_TRUE(client->runUntil([&] { return offers() == 1; }, 2));
    const auto logins = sentOf<LoginGameServerClientMsg>(client->peer(), 201).size();
    // Dropping the game connection makes the client send its login again, which is waited for by
    // count. The two seconds after it are as long as the first offer was given to appear.
    client->peer().dropClients(Conversation::Game);
    ASSERT_TRUE(client->runUntil([&] { return sentOf<LoginGameServerClientMsg>(client->peer(), 201).size() > logins; }, 20));
    client->advance(2);
    ASSERT_NE(lobby(), nullptr);
    EXPECT_EQ(offers(), 1);
}

// Whatever happens to the session during the tutorial, the learner goes on with it.
TEST_F(GuideTest, AReturnToTheForegroundOrADroppedConnectionLeavesTheTutorialRunning) {
    struct Case {
        const char* name;
        bool drop;
    };
    for (const Case c : {Case{"foreground", false}, Case{"dropped connection", true}}) {
        SCOPED_TRACE(c.name);
        boot({scenarioWithGuideState(1), 1136, 640, {}});
        logIn();
        raise(EVENT_DZ_GUIDE_START_GUIDE);
        ASSERT_TRUE(client->runUntil([&] { return guide() != nullptr; }, 2));
        ASSERT_TRUE(atStage(GuideStage::FindMaxPatterns, 15));
        const auto logins = sentOf<LoginGameServerClientMsg>(client->peer(), 201).size();
        if (c.drop) {
            client->peer().dropClients(Conversation::Game);
            ASSERT_TRUE(client->runUntil(
                [&] { return sentOf<LoginGameServerClientMsg>(client->peer(), 201).size() > logins; }, 20));
            client->advance(1);  // the reply, without a table id
        } else {
            raise(EVENT_COME_TO_FOREGROUND);
            client->advance(1);
            EXPECT_EQ(sentOf<LoginGameServerClientMsg>(client->peer(), 201).size(), logins) << "nothing to ask the server";
        }
        ASSERT_NE(guide(), nullptr) << client->scene()->getName();
        ASSERT_TRUE(atStage(GuideStage::ShowAllPatterns, 30)) << "the lessons go on";
        EXPECT_TRUE(client->errors().empty());
        client.reset();
    }
}

// However the tutorial is left in the middle of a timed stage, nothing of the script goes on and the
// model holds no scripted table.
TEST_F(GuideTest, LeavingMidStageLeavesNoStepRunningAndNoScriptedTableInTheModel) {
    struct Case {
        const char* name;
        bool quitButton;  // else another area's scene is entered over it
    };
    for (const Case c : {Case{"quit button", true}, Case{"another scene", false}}) {
        SCOPED_TRACE(c.name);
        boot({scenarioWithGuideState(1), 1136, 640, {}});
        logIn();
        raise(EVENT_DZ_GUIDE_START_GUIDE);
        ASSERT_TRUE(client->runUntil([&] { return guide() != nullptr; }, 2));
        ASSERT_TRUE(atStage(GuideStage::DealPublicCards, 10));
        const size_t before = mark();
        if (c.quitButton) {
            ASSERT_TRUE(client->tap("Button_quit_guide"));
            ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr; }, 2));
        } else {
            // The view root is added first so that the room list view can be found when its scene
            // is entered. The tutorial's own quit is not used here, so the cleaning up has to come
            // from the scene being replaced.
            MyApp* app = guide()->getApp();
            app->addViewRootPath(VIEW_ROOT_DZ_ROOM);
            app->enterScene("RoomListView");
            ASSERT_TRUE(client->runUntil([&] { return client->scene()->getName() == "RoomListView"; }, 2));
        }
        // Twenty seconds give steps of the script that were still waiting the time to fire, and
        // the checks below would see what they put into the model.
        client->advance(20);
        EXPECT_FALSE(model().isSitdown());
        EXPECT_TRUE(model().getPublicCard().empty());
        for (int s = 1; s <= TABLE_SEATS; ++s) EXPECT_TRUE(model().getPlayInfoByClientSeat(s)->isEmpty);
        // Other frames are allowed, since the scene now shown may ask for its own data; the
        // request for a table is what must not appear.
        for (uint16_t id : sentSince(before)) EXPECT_NE(id, 205);
        EXPECT_TRUE(client->errors().empty());
        client.reset();
    }
}

// The end view's quick start at the local dealer: the table the dealer sends, which fills the model
// while the tutorial is still on screen, is the table the player then sits at.
TEST_F(GuideTest, TheEndViewsQuickStartSeatsThePlayerAtTheDealersTable) {
    boot(dealerOptions());
    logIn();
    ASSERT_TRUE(client->runUntil([&] { return client->find(DZGuideStartView::NAME) != nullptr; }, 2));
    ASSERT_TRUE(client->tap("Button_guide"));
    ASSERT_TRUE(client->runUntil([&] { return guide() != nullptr; }, 2));
    playThrough(false);
    ASSERT_TRUE(client->tap("Button_quickgame"));
    ASSERT_TRUE(client->runUntil([&] { return realTable() != nullptr; }, 5));
    client->advance(ClientHarness::FRAME);
    // The table limits come only with the table itself.
    ASSERT_TRUE(model().getTableInfo());
    EXPECT_GT(model().getTableInfo()->maxTakeMoney, 0);
    EXPECT_FALSE(model().getTableInfo()->roomName.empty());
    ASSERT_TRUE(client->runUntil([&] { return model().isSitdown(); }, 5));
    client->advance(1);
    // The dealer's own table is the measure from here on: limits, name, seat and blinds in the
    // client's model are compared with what the server side holds for this account.
    auto* t = client->peer().dealer()->seatedAt(G_User.id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(model().getTableInfo()->maxTakeMoney, t->setup().maxTake);
    EXPECT_EQ(model().getTableInfo()->roomName, t->setup().roomName);
    EXPECT_EQ(model().getSeat(), t->seatOf(G_User.id));
    EXPECT_EQ(model().getTableInfo()->bigBlind, t->setup().blinds.big);
    for (int s = 1; s <= TABLE_SEATS; ++s) {
        const auto& rec = model().getPlayInfoByClientSeat(s);
        // A dealer's player has an id above 0, which tells him from a scripted one left in the
        // model; empty places are not looked at.
        if (!rec->isEmpty) {
            EXPECT_GT(rec->uid, 0) << "a scripted player at seat " << s;
        }
    }
    EXPECT_TRUE(client->errors().empty());
}

// Backing out with the slider raise half done, then a real table at the local dealer: its buttons,
// slider and pre-actions are the table's own again, and what they send is what the dealer takes.
TEST_F(GuideTest, BackingOutMidTutorialLeavesARealTableAsUsual) {
    boot(dealerOptions());
    logIn();
    ASSERT_TRUE(client->runUntil([&] { return client->find(DZGuideStartView::NAME) != nullptr; }, 2));
    ASSERT_TRUE(client->tap("Button_guide"));
    ASSERT_TRUE(client->runUntil([&] { return guide() != nullptr; }, 2));
    ASSERT_TRUE(atStage(GuideStage::ShowAllPatterns, 40));
    ASSERT_TRUE(client->tap("Panel_guide"));
    for (GuideStage s : {GuideStage::StartMockGameFirstDeal, GuideStage::MockGameFlop}) {
        ASSERT_TRUE(atStage(s, 10));
        ASSERT_TRUE(waitWanted(2));
        tapButton(layer(), 2);
    }
    ASSERT_TRUE(atStage(GuideStage::MockGameTurn, 10));
    ASSERT_TRUE(waitWanted(3));
    tapButton(layer(), 3);
    // The raise is left half done here: the slider is open and the tutorial's amount of 200 is in
    // force, the state that must not reach the real table.
    ASSERT_EQ(guide()->guideValue(), 200);
    ASSERT_TRUE(client->tap("Button_quit_guide"));
    ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr; }, 2));
    client->advance(0.5);
    EXPECT_EQ(client->find(DZGuideStartView::NAME), nullptr) << "only the login's lobby offers the tutorial";

    const size_t before226 = sentOf<PlayerOperationClientMsg>(client->peer(), 226).size();
    ASSERT_TRUE(client->tap("Button_ms1"));
    ASSERT_TRUE(client->runUntil([&] { return realTable() != nullptr && model().isSitdown(); }, 5));
    const int64_t me = G_User.id;
    auto* t = client->peer().dealer()->seatedAt(me);
    ASSERT_NE(t, nullptr);
    // True when the dealer waits for the player. idle() keeps out moments when the dealer is still
    // busy, and the check for 0 or more keeps out having no seat to act, which could otherwise
    // equal a missing seat.
    auto myTurn = [&] { return t->idle() && t->turnSeat() >= 0 && t->turnSeat() == t->seatOf(me); };
    auto& play = realTable()->tablePlayPanel->getPlayLayer();
    // While others act the pre-actions show again; on the own turn a raise with the slider goes out
    // at the amount the slider shows, with no tutorial amount holding it.
    ASSERT_TRUE(client->runUntil([&] { return t->core().inHand() && t->core().seat(t->seatOf(me)).inHand; }, 30));
    // sawOtherTurn is kept because the player may be first to act. Then no other turn was seen,
    // and missing pre-actions are no failure.
    bool sawPreActions = false, sawOtherTurn = false;
    ASSERT_TRUE(client->runUntil(
        [&] {
            sawPreActions |= realTable()->tablePlayPanel->getPrePlayLayer().getRoot()->isVisibleInTree();
            sawOtherTurn |= t->turnSeat() >= 0 && t->turnSeat() != t->seatOf(me);
            return myTurn();
        },
        30));
    // The dealer is ahead of the client, so the client gets a moment to show its buttons; the turn
    // is checked again because time has passed.
    client->advance(0.3);
    ASSERT_TRUE(myTurn());
    // The raise button is looked up instead of taken as position 3; 0 means that none of the three
    // positions offers it.
    int raisePos = 0;
    for (int pos = 1; pos <= 3; ++pos)
        if (play.getButtonData()[static_cast<size_t>(pos - 1)].id == OperateId::raise) raisePos = pos;
    ASSERT_NE(raisePos, 0) << "no raise offered on the first own turn";
    tapButton(play, raisePos);
    ASSERT_TRUE(play.getAddPanel().isVisible());
    slideTo(play, 5);
    // Range and amount are read before the second press, which sends the amount. The expected
    // value is worked out from that range and the big blind for the same notch 5, so a leftover
    // tutorial amount would show as a difference.
    const AddData range = play.getAddPanel().getData();
    const int64_t amount = play.getAddPanel().getMoney();
    EXPECT_EQ(amount, TableAddPanel::amountAt(range, model().getTableInfo()->bigBlind, 5));
    tapButton(play, raisePos);
    ASSERT_TRUE(client->runUntil(
        [&] { return sentOf<PlayerOperationClientMsg>(client->peer(), 226).size() > before226; }, 1));
    const auto op = sentOf<PlayerOperationClientMsg>(client->peer(), 226).back();
    EXPECT_EQ(op.operation(), OperateId::raise);
    EXPECT_EQ(op.bet(), amount);
    ASSERT_TRUE(client->runUntil([&] { return !myTurn(); }, 2)) << "the dealer refused the raise";
    EXPECT_TRUE(sawPreActions || !sawOtherTurn) << "others acted and no pre-action showed";
    EXPECT_TRUE(client->errors().empty());
}

}  // namespace
}  // namespace felt::test
