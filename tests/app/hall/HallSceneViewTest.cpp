// The lobby as a player meets it: the real client on the test peer, from the guest login on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/MyApp.h"
#include "app/ShotPath.h"
#include "app/games/dz/hall/DZCompatitiveRace.h"
#include "app/games/dz/hall/HallSceneMainMenu.h"
#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/dz/popup/DZExitDialog.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/setting/DZSettingView.h"
#include "app/hall/GuideStateScenario.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/PeerFrames.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/layout/Timeline.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/PopupRegistry.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {
namespace {

// Heartbeat, rooms, own record, shop goods, matches.
std::vector<uint16_t> LOBBY_REQUESTS() { return {200, 203, 210, 310, 250}; }

// A scene of another area that only leads back to the lobby.
class AreaStandIn : public ViewBase {
public:
    // Static because the registry creates the view and the test holds no instance at that moment;
    // boot() sets it back to 0, so a count of 1 means one entry since the last boot.
    static inline int entered = 0;
    void onCreate() override { ++entered; }
    // Returns by the lobby's registered name, so a fresh entry into the lobby runs rather than an
    // uncovering of the old one.
    void back() { getApp()->enterScene(HallSceneView::NAME); }
};

// A popup of another area: a node that says it was opened.
std::shared_ptr<eng::Node> popupStandIn(const std::string& name) {
    // The name is all the tests look up, so it has to match the name they search for on the
    // running scene.
    auto n = std::make_shared<eng::Node>();
    n->setName(name);
    return n;
}

// Holds one client per test. There is no SetUp: each test calls boot() itself, so that it can
// alter the scenario or screen size before and add registry entries between boot() and logIn(). An
// ASSERT that fails inside a helper ends only that helper, not the test that called it.
class HallSceneViewTest : public ::testing::Test {
protected:
    // A test that boots more than once must call client.reset() first. The assignment builds the
    // new harness before it destroys the old one, and the old one's destructor would then clear
    // the singletons and registries the new one has just filled.
    void boot(HarnessOptions options = {}) {
        client = std::make_unique<ClientHarness>(std::move(options));
        ASSERT_TRUE(client->booted());
        AreaStandIn::entered = 0;
    }
    void TearDown() override { client.reset(); }

    // From the boot through Button_login to the first lobby frame.
    void logIn() {
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr; }, 10));
        // The mark is looked up again on each poll. Waiting for the number of requests, not for
        // replies, lets this work for scenarios that leave a request unanswered.
        ASSERT_TRUE(client->runUntil([&] { return sentSince(lobbyMark()).size() >= LOBBY_REQUESTS().size(); }));
        client->advance(0.5);  // the replies are in
    }

    HallSceneView* lobby() const {
        // Null while there is no scene or another area is on stage, which makes it usable as a
        // wait condition; the helpers that read the lobby need it to be non-null.
        auto* s = client->scene();
        return s ? dynamic_cast<HallSceneView*>(s->getChildByName(HallSceneView::NAME)) : nullptr;
    }
    // Index in the game record of the frame after the last 201 (the game login).
    size_t lobbyMark() const {
        const auto ids = client->peer().ids(Conversation::Game);
        // Without a 201 in the record, for instance after clearRecord(), the mark stays 0 and
        // covers everything. For ids {201, 200, 203} it is 1, the index of the 200.
        size_t mark = 0;
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == 201) mark = i + 1;
        return mark;
    }
    std::vector<uint16_t> sentSince(size_t from) const {
        const auto ids = client->peer().ids(Conversation::Game);
        // A mark taken at the end of the record equals its size until something new is sent; the
        // guard answers with an empty list and keeps begin() + from inside the range.
        return from >= ids.size() ? std::vector<uint16_t>{} : std::vector<uint16_t>(ids.begin() + from, ids.end());
    }
    std::string text(const char* name) const {
        auto* label = dynamic_cast<eng::Label*>(lobby()->getResourceNode()->getChildByName(name));
        if (!label) label = eng::findNode<eng::Label>(lobby()->getResourceNode(), name);
        return label ? label->getString() : "<none>";
    }
    int tagged(int tag) const {
        int n = 0;
        // Looks at direct children of the running scene only; each comparison adds 1 or 0.
        for (const auto& c : client->scene()->getChildren()) n += c->getTag() == tag;
        return n;
    }
    void push(uint16_t id, const google::protobuf::Message& m) {
        client->peer().send(Conversation::Game, id, m);
        // The client takes the frame in only as its clock advances, so without this step a check
        // right after the push would still see the old state.
        client->advance(0.3);
    }
    void shoot(const std::string& name) {
        const auto path = shotPath(name);
        // An empty path means no picture is wanted, and the test goes on without one.
        if (!path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }

    std::unique_ptr<ClientHarness> client;
};

TEST_F(HallSceneViewTest, GuestLoginLandsInTheLobbyWhichAsksForWhatItShows) {
    boot();
    logIn();
    const size_t mark = lobbyMark();
    const auto sent = sentSince(mark);
    // Has to be fatal: the next check builds a range up to begin() + 5, which is invalid with
    // fewer entries.
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(std::vector<uint16_t>(sent.begin(), sent.begin() + 5), LOBBY_REQUESTS());
    const auto frames = client->peer().frames(Conversation::Game);
    // Offsets follow the order of LOBBY_REQUESTS: 200 sits at mark, 203 at mark + 1, the record
    // query 210 at mark + 2 and the shop query 310 at mark + 3.
    const auto query = bodyOf<QueryUserInfoServerMsg>(frames[mark + 2]);
    EXPECT_EQ(query.type(), 0);
    EXPECT_EQ(query.id(), 10001);
    // Checks presence rather than value, since an unset field would read as its default and look
    // the same as one that was sent.
    EXPECT_FALSE(bodyOf<QueryShopItemListClientMsg>(frames[mark + 3]).has_ntype());

    EXPECT_EQ(text("Text_zj"), "本地玩家");
    EXPECT_EQ(text("Text_cm"), "200000");
    EXPECT_EQ(text("Text_diamond"), "20");
    EXPECT_EQ(lobby()->guideState(), 1);
    EXPECT_EQ(client->find("DZGuideStartView"), nullptr) << "tutorial state 1 offers nothing";
    EXPECT_TRUE(client->errors().empty());
    shoot("felt-lobby-1136x640.png");
}

TEST_F(HallSceneViewTest, LobbyLooksFinishedOnEveryScreenShape) {
    struct Case {
        int w, h;
        const char* file;
    };
    // 2272x1280 has a ratio of 1.775, the same as 1136x640 at twice the size, so it tests scaling;
    // 1422x640 has about 2.22 and tests how the layout spreads sideways.
    for (const Case c : {Case{2272, 1280, "felt-lobby-2272x1280.png"}, Case{1422, 640, "felt-lobby-wide.png"}}) {
        SCOPED_TRACE(c.file);
        HarnessOptions o;
        o.width = c.w;
        o.height = c.h;
        boot(std::move(o));
        logIn();
        // Every part of the lobby lies on the screen.
        for (const char* name : {"Button_wjtxdi", "Button_shop", "Button_ms1", "Button_ms3", "FileNode_friend", "FileNode_set"}) {
            auto* n = client->find(name);
            ASSERT_NE(n, nullptr) << name;
            const auto size = n->getContentSize();
            // Two opposite corners are enough for an upright node. Converting them to world space
            // brings in the position and scale of every ancestor, so they can be compared with the
            // visible size.
            const auto low = n->convertToWorldSpace({0, 0});
            const auto high = n->convertToWorldSpace({size.width, size.height});
            const auto visible = eng::Director::getInstance().getVisibleSize();
            EXPECT_GE(low.x, 0) << name;
            EXPECT_LE(high.x, visible.width) << name;
            EXPECT_GE(low.y, 0) << name;
            EXPECT_LE(high.y, visible.height) << name;
        }
        shoot(c.file);
        // The old client has to be gone before the next pass boots another one.
        client.reset();
    }
}

TEST_F(HallSceneViewTest, TheDealerBlinksEveryFiveToEightSeconds) {
    boot();
    logIn();
    const auto& timeline = lobby()->getResourceLayout().timeline;
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(timeline->hasAnimation("twoEye") && timeline->hasAnimation("oneEye"));
    // The first blink may take the full 8 s to come; the extra half second is slack.
    ASSERT_TRUE(client->runUntil([&] { return timeline->isPlaying(); }, 8.5));
    for (int blink = 0; blink < 3; ++blink) {
        // Each pass starts with a blink running, because the wait before it ended on one.
        SCOPED_TRACE(blink);
        // A blink lasts a quarter of a second; the next one starts 5 to 8 s after this one did.
        ASSERT_TRUE(client->runUntil([&] { return !timeline->isPlaying(); }, 1));
        // The blink that just ended began about 0.25 s earlier, so this reaches about 4.75 s after
        // its start, still short of the 5 s minimum. The 3.6 s allowed next reach about 8.35 s,
        // just past the maximum of 8.
        client->advance(4.5);
        EXPECT_FALSE(timeline->isPlaying());
        ASSERT_TRUE(client->runUntil([&] { return timeline->isPlaying(); }, 3.6));
    }
}

TEST_F(HallSceneViewTest, QuickStartAsksTheServerToPickATable) {
    boot();
    logIn();
    // Drops the login and lobby frames, so that the record can be compared as a whole and the
    // request is frame 0.
    client->peer().clearRecord();
    ASSERT_TRUE(client->tap("Button_ms1"));
    client->advance(0.3);
    const auto frames = client->peer().frames(Conversation::Game);
    ASSERT_EQ(client->peer().ids(Conversation::Game), std::vector<uint16_t>{205});
    const auto want = bodyOf<WantEnterTableClientMsg>(frames[0]);
    // Both zeros must be set explicitly; reading the values alone could not tell a sent 0 from a
    // field left out.
    EXPECT_TRUE(want.has_id() && want.has_roomid());
    EXPECT_EQ(want.id(), 0);
    EXPECT_EQ(want.roomid(), 0);
    EXPECT_NE(lobby(), nullptr) << "nothing changes while the server decides";
}

TEST_F(HallSceneViewTest, EveryEntryAsksAgainButOnlyTheFirstOffersTheTutorial) {
    HarnessOptions o;
    o.scenario = scenarioWithGuideState(0);
    boot(std::move(o));
    // Added after boot(), since the client fills the registries there, and before logIn(), since
    // the lobby opens the tutorial popup on arrival.
    ViewRegistry::shared().add<AreaStandIn>(HallSceneView::VIEW_ROOT_ROOM, HallSceneView::ROOM_LIST_VIEW);
    PopupRegistry::shared().add(HallSceneView::GUIDE_START_VIEW, [] { return popupStandIn("DZGuideStartView"); });
    logIn();
    EXPECT_EQ(lobby()->guideState(), 0);
    EXPECT_NE(client->find("DZGuideStartView"), nullptr);

    ASSERT_TRUE(client->tap("Button_ms2"));
    client->advance(0.1);
    ASSERT_EQ(AreaStandIn::entered, 1);
    auto* area = dynamic_cast<AreaStandIn*>(client->scene()->getChildByName(HallSceneView::ROOM_LIST_VIEW));
    ASSERT_NE(area, nullptr);
    // Taken before leaving the area, so only what the second entry sends is counted. lobbyMark()
    // would not do, as coming back involves no new game login.
    const size_t mark = client->peer().ids(Conversation::Game).size();
    area->back();
    ASSERT_TRUE(client->runUntil([&] { return lobby() != nullptr && sentSince(mark).size() >= 5; }));
    client->advance(0.5);
    // Compared after the extra half second, so a request sent twice would fail here too.
    EXPECT_EQ(sentSince(mark), LOBBY_REQUESTS());
    // The state is empty here, not 0: the lobby knows it only on the entry that follows the login.
    EXPECT_FALSE(lobby()->guideState().has_value());
    EXPECT_EQ(client->find("DZGuideStartView"), nullptr);
    EXPECT_EQ(text("Text_cm"), "200000") << "the record the service keeps shows at once";
}

TEST_F(HallSceneViewTest, BackKeyClosesTheChooserThenAsksToQuitOnce) {
    boot();
    logIn();
    ASSERT_TRUE(client->tap("Button_ms3"));
    // Long enough for both buttons of the chooser to finish growing.
    client->advance(0.7);
    ASSERT_NE(client->find(DZCompatitiveRace::NAME), nullptr);
    shoot("felt-lobby-race.png");

    client->pressBack();
    EXPECT_EQ(client->find(DZCompatitiveRace::NAME), nullptr) << "gone at once";
    EXPECT_EQ(tagged(EXIT_DIALOG_TAG), 0);

    client->pressBack();
    EXPECT_EQ(tagged(EXIT_DIALOG_TAG), 1);
    // Asking again while it is up, by any road, adds no second one.
    EXPECT_FALSE(showExitDialog());
    EXPECT_EQ(tagged(EXIT_DIALOG_TAG), 1);
    client->advance(0.5);
    shoot("felt-lobby-exit.png");

    client->pressBack();  // the dialog's own entry closes it
    EXPECT_EQ(tagged(EXIT_DIALOG_TAG), 1) << "still shrinking";
    EXPECT_FALSE(showExitDialog()) << "nor while it closes";
    // Once the closing dialog has left the scene its tag is free again, so the next back key can
    // open a new one.
    client->advance(0.6);
    EXPECT_EQ(tagged(EXIT_DIALOG_TAG), 0);
    client->pressBack();
    EXPECT_EQ(tagged(EXIT_DIALOG_TAG), 1);
}

TEST_F(HallSceneViewTest, ChooserBackdropRemovesItAndItsButtonsLeadToTheTournamentLobbies) {
    struct Case {
        const char* button;
        const char* root;
        const char* scene;
    };
    for (const Case c : {Case{"Button_mtt", HallSceneView::VIEW_ROOT_MTT, HallSceneView::MTT_MAIN_SCENE},
                         Case{"Button_sng", HallSceneView::VIEW_ROOT_SNG, HallSceneView::SNG_MAIN_SCENE}}) {
        SCOPED_TRACE(c.button);
        boot();
        ViewRegistry::shared().add<AreaStandIn>(c.root, c.scene);
        logIn();
        ASSERT_TRUE(client->tap("Button_ms3"));
        client->tapAt({20, 320});  // the backdrop, beside the frame
        client->advance(ClientHarness::FRAME);
        EXPECT_EQ(client->find(DZCompatitiveRace::NAME), nullptr);

        ASSERT_TRUE(client->tap("Button_ms3"));
        auto* race = dynamic_cast<DZCompatitiveRace*>(client->find(DZCompatitiveRace::NAME));
        ASSERT_NE(race, nullptr);
        // The tap has advanced a single frame, so SNG has barely begun to grow. It takes up to
        // 0.35 s, then MTT appears and takes as long, which makes 0.7 s in all.
        EXPECT_FALSE(race->mtt()->isVisible()) << "MTT waits for SNG to grow";
        EXPECT_LT(race->sng()->getScale(), 0.5f);
        client->advance(0.35);
        EXPECT_TRUE(race->mtt()->isVisible());
        EXPECT_FLOAT_EQ(race->sng()->getScale(), 1);
        client->advance(0.35);
        EXPECT_FLOAT_EQ(race->mtt()->getScale(), 1);
        ASSERT_TRUE(client->tap(c.button));
        client->advance(0.1);
        EXPECT_EQ(AreaStandIn::entered, 1);
        EXPECT_NE(client->scene()->getChildByName(c.scene), nullptr);
        client.reset();
    }
}

TEST_F(HallSceneViewTest, PushesUpdateThePlayerPanelAtOnce) {
    boot();
    logIn();
    struct Case {
        const char* what;
        uint16_t id;
        // A factory, not a message: the initializer list is copied into the vector, and a
        // unique_ptr member could not be copied.
        std::function<std::unique_ptr<google::protobuf::Message>()> make;
        const char* node;
        std::string shown;
    };
    // The cases run in order on one lobby and build on each other: the last one expects the chips
    // that the first one set.
    const std::vector<Case> cases = {
        {"chips", 216, [] {
             auto m = std::make_unique<UpdataUserMoneyServerMsg>();
             // Larger than 32 bits can hold, so a narrowed amount anywhere on the way would show.
             m->set_money(123456789012);
             return m;
         }, "Text_cm", "123456789012"},
        {"diamonds", 217, [] {
             auto m = std::make_unique<UpdataUserTokenMoneyServerMsg>();
             // Zero is a real balance and must be shown, not taken for a missing value.
             m->set_tokenmoney(0);
             return m;
         }, "Text_diamond", "0"},
        {"a long name is cut to ten columns", 211, [] {
             auto m = std::make_unique<UpdataUserBaseInfoServerMsg>();
             m->set_id(10001);
             // Seven characters of two columns each make 14 columns; the limit of ten leaves the
             // first five.
             m->set_strnickname("一二三四五六七");
             m->set_icon(4);
             m->set_sex(0);
             return m;
         }, "Text_zj", "一二三四五"},
        {"the profile editor's result", 219, [] {
             auto m = std::make_unique<SetUserInfoResultServerMsg>();
             m->set_result(1);
             m->set_nick("新名字");
             return m;
         }, "Text_zj", "新名字"},
        {"another player's record changes nothing", 212, [] {
             auto m = std::make_unique<UpdataUserGameInfoServerMsg>();
             // The logged-in player is 10001, so the 5 chips in this record must not reach the
             // panel.
             m->set_id(20001);
             m->set_money(5);
             return m;
         }, "Text_cm", "123456789012"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        push(c.id, *c.make());
        EXPECT_EQ(text(c.node), c.shown);
    }
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(HallSceneViewTest, MenuEntriesOpenTheirPanelsOrSayNotYet) {
    boot();
    PopupRegistry::shared().add(HallSceneView::RANK_VIEW, [] { return popupStandIn("DZRankView"); });
    logIn();
    struct Case {
        const char* entry;
        const char* opens;  // the node that appears on the running scene
    };
    for (const Case c : {Case{"FileNode_friend", "DZFloatBar"}, Case{"FileNode_rank", "DZRankView"},
                         Case{"FileNode_remember", "DZFloatBar"}, Case{"FileNode_bag", "DZBagView"},
                         Case{"FileNode_mail", "DZFloatBar"}, Case{"FileNode_set", DZSettingView::NAME}}) {
        SCOPED_TRACE(c.entry);
        auto* entry = client->find(c.entry);
        ASSERT_NE(entry, nullptr);
        // Searched below the entry because the six entries share this button name; a lookup over
        // the whole scene would return just the topmost one.
        auto* button = eng::findNode(entry, "Button_gn");
        const auto size = button->getContentSize();
        client->tapAt(button->convertToWorldSpace({size.width / 2, size.height / 2}));
        EXPECT_NE(client->scene()->getChildByName(c.opens), nullptr);
        if (std::string(c.opens) == "DZFloatBar") {
            auto* label = eng::findNode<eng::Label>(client->scene()->getChildByName("DZFloatBar"), "Text_floatbar");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), "敬请期待");
        }
        // Clear the scene for the next entry.
        client->advance(3);
        // A panel may have removed itself during the 3 s, hence the test for null. One left behind
        // would satisfy the next entry's check, as three entries open the same float bar.
        if (auto* opened = client->scene()->getChildByName(c.opens)) opened->removeFromParent();
        client->advance(ClientHarness::FRAME);
    }
}

TEST_F(HallSceneViewTest, BadgesShowOnlyForCountsAboveOne) {
    boot();
    logIn();
    const auto& menus = lobby()->menus();
    ASSERT_EQ(menus.size(), 6u);
    for (size_t i = 0; i < menus.size(); ++i) {
        // Entries number themselves from 1, while the vector starts at 0.
        EXPECT_EQ(menus[i].index(), static_cast<int64_t>(i + 1));
        EXPECT_EQ(menus[i].hasBadge(), menus[i].count() > 1) << "entry " << i + 1;
    }
    EXPECT_EQ(menus[3].count(), 1);  // the bag: a bare number
    EXPECT_FALSE(menus[3].hasBadge());
    EXPECT_EQ(menus[4].count(), 3);  // the mail
    EXPECT_TRUE(menus[4].hasBadge());

    struct Case {
        const char* text;
        int64_t count;
    };
    // Leading digits count and the rest is ignored, so "7+" gives 7; text without leading digits
    // gives 0. A number too long for 64 bits stops at INT64_MAX instead of wrapping to something
    // that might hide the badge.
    for (const Case c : {Case{"", 0}, Case{"1", 1}, Case{"2", 2}, Case{"12", 12}, Case{"x", 0}, Case{"7+", 7},
                         Case{"99999999999999999999999", INT64_MAX}})
        EXPECT_EQ(HallSceneMainMenu::countOf(c.text), c.count) << c.text;
}

TEST_F(HallSceneViewTest, ARefusedSeatOffersChipsWhateverTheReason) {
    boot();
    PopupRegistry::shared().add(HallSceneView::SHOP_VIEW, [] { return popupStandIn("DZShopView"); });
    logIn();
    // All three reasons run in one session, so each pass must leave the scene without dialog or
    // shop for the next.
    for (int64_t reason : {1, 2, 99}) {
        SCOPED_TRACE(reason);
        EnterTableErrorServerMsg refusal;
        refusal.set_result(reason);
        push(206, refusal);
        auto* dialog = client->scene()->getChildByName("DZPopupLayer");
        ASSERT_NE(dialog, nullptr);
        auto* words = eng::findNode<eng::Label>(dialog, "Text_tishi");
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->getString(), "您的筹码不足，快去购买筹码吧！");
        client->advance(0.5);
        ASSERT_TRUE(client->tap("Button_queding"));
        client->advance(0.1);
        EXPECT_NE(client->scene()->getChildByName("DZShopView"), nullptr);
        // The shop opens while the dialog is still closing, so the dialog's absence is checked
        // only after this wait.
        client->advance(0.6);
        EXPECT_EQ(client->scene()->getChildByName("DZPopupLayer"), nullptr);
        client->scene()->getChildByName("DZShopView")->removeFromParent();
        client->advance(ClientHarness::FRAME);
    }
}

TEST_F(HallSceneViewTest, WithoutTheRecordTheLabelsKeepTheLayoutsTexts) {
    HarnessOptions o;
    for (auto& [cmd, frames] : o.scenario.game.replies)
        if (cmd == 210) frames.clear();
    boot(std::move(o));
    logIn();
    EXPECT_EQ(text("Text_zj"), "玩家");
    EXPECT_EQ(text("Text_cm"), "0");
    EXPECT_EQ(text("Text_diamond"), "0");
    // A single-value push before the record exists finds nothing to change.
    UpdataUserMoneyServerMsg money;
    money.set_money(500);
    // The push carries an amount but no record to put it in, so the 500 is dropped and the label
    // stays at "0".
    push(216, money);
    EXPECT_EQ(text("Text_cm"), "0");
}

}  // namespace
}  // namespace felt::test
