// The login road and the game session as a player lives them: the real client on the test peer,
// driven by taps and the clock alone.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"
#include "QMConfig.h"
#include "app/common/QmConstant.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/PeerFrames.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZMarqueeView.h"
#include "app/games/hall/game/GameLogic.h"
#include "app/games/hall/login/GuideStateView.h"
#include "app/games/hall/login/LoginLogic.h"
#include "net/NetManager.h"
#include "app/games/hall/login/SessionScreens.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "app/ShotPath.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {
namespace {


// What the lobby will be: a scene that only says it was entered.
class LobbyStandIn : public ViewBase, public GuideStateView {
public:
    static inline int entered = 0;
    static inline int64_t guideState = -1;
    void onCreate() override { ++entered; }
    void setGuideState(int64_t state) override { guideState = state; }
};

class LoginRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = std::make_unique<ClientHarness>();
        ASSERT_TRUE(client->booted());
        LobbyStandIn::entered = 0;
        LobbyStandIn::guideState = -1;
        ViewRegistry::shared().add<LobbyStandIn>(VIEW_ROOT_DZ_HALL, "HallSceneView");
        eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
            EVENT_LOGIN_GAME_RESPONSE.name, [this](eng::EventCustom&) { ++responses; }, 2);
    }
    void TearDown() override { client.reset(); }

    std::vector<uint16_t> ids(Conversation c) { return client->peer().ids(c); }
    std::vector<std::string> tokens() {
        std::vector<std::string> out;
        for (const auto& f : client->peer().frames(Conversation::Game))
            if (f.id == 201) out.push_back(bodyOf<LoginGameServerClientMsg>(f).strsession());
        return out;
    }
    // What the peer answers to cmd from now on.
    void answer(Conversation c, uint16_t cmd, std::vector<testserver::Reply> replies) {
        auto& all = client->peer().script(c).replies;
        for (auto& [id, r] : all)
            if (id == cmd) {
                r = std::move(replies);
                return;
            }
        all.emplace_back(cmd, std::move(replies));
    }
    bool tagged(int tag) {
        auto* s = client->scene();
        return s && s->getChildByTag(tag);
    }
    // From the boot to the lobby through Button_login.
    void logIn() {
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return LobbyStandIn::entered > 0; }, 10));
    }

    void shoot(const std::string& name) {
        const auto path = shotPath(name);
        if (!path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }

    std::unique_ptr<ClientHarness> client;
    int responses = 0;
};

TEST_F(LoginRoadTest, TapOnQuickLoginReachesTheLobby) {
    logIn();
    const auto login = client->peer().frames(Conversation::Login);
    ASSERT_EQ(ids(Conversation::Login), (std::vector<uint16_t>{100, 102, 104}));
    EXPECT_EQ(bodyOf<QuickLoginClientMsg>(login[0]).device(), user_device);
    EXPECT_FALSE(user_device.empty());
    EXPECT_EQ(bodyOf<ChoiceServerClientMsg>(login[2]).servername(), "felt-local");

    const auto game = client->peer().frames(Conversation::Game);
    ASSERT_FALSE(game.empty());
    EXPECT_EQ(game[0].id, 201);
    EXPECT_EQ(bodyOf<LoginGameServerClientMsg>(game[0]).strsession(), "local-session");
    EXPECT_EQ(bodyOf<LoginGameServerClientMsg>(game[0]).id(), 10001);
    EXPECT_EQ(responses, 1);
    EXPECT_EQ(LobbyStandIn::guideState, 1);
    EXPECT_FALSE(tagged(QmConstant::LOADING_TAG));
    EXPECT_TRUE(client->errors().empty());
}

// The login reply's result carries no meaning to the client: 0 logs in as 1 does.
TEST_F(LoginRoadTest, ALoginReplyWithResultZeroGoesOn) {
    answer(Conversation::Login, 100,
           {testserver::Reply{101, R"({"result": 0, "id": "10001", "strNickName": "本地玩家", "icon": 1, "sex": 1})"}});
    logIn();
    EXPECT_EQ(ids(Conversation::Login), (std::vector<uint16_t>{100, 102, 104}));
    ASSERT_FALSE(ids(Conversation::Game).empty());
    EXPECT_EQ(bodyOf<LoginGameServerClientMsg>(client->peer().frames(Conversation::Game)[0]).id(), 10001);
    EXPECT_EQ(responses, 1);
}

// A refused game login: no overlay is left, the tip is shown, the game connection stays, and the
// login button logs in again.
TEST_F(LoginRoadTest, ARefusedGameLoginLeavesAWorkingLoginScene) {
    answer(Conversation::Game, 201, {testserver::Reply{202, R"({"result": 0})"}});
    ASSERT_TRUE(client->tapGuestLogin());
    ASSERT_TRUE(client->runUntil([&] { return client->find("DZFloatBar") != nullptr; }, 10));
    client->advance(0.5);
    EXPECT_FALSE(tagged(QmConstant::LOADING_TAG));
    EXPECT_FALSE(tagged(QmConstant::OFFLINE_TAG));
    EXPECT_FALSE(tagged(QmConstant::OFFLINE_POPUP_TAG));
    EXPECT_EQ(responses, 0);
    EXPECT_EQ(LobbyStandIn::entered, 0);
    auto game = client->registered<GameLogic>("GameLogic");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isConnect());
    EXPECT_EQ(client->peer().openConnections(Conversation::Game), 1);
    EXPECT_EQ(ids(Conversation::Game), std::vector<uint16_t>{201});
    shoot("felt-login-game-refused.png");

    answer(Conversation::Game, 201,
           {testserver::Reply{202, R"({"result": 1, "strNickName": "本地玩家", "guidestate": 1})"}});
    client->peer().clearRecord();
    ASSERT_TRUE(client->tapGuestLogin());
    ASSERT_TRUE(client->runUntil([&] { return LobbyStandIn::entered > 0; }, 15));
    EXPECT_EQ(ids(Conversation::Login), (std::vector<uint16_t>{100, 102, 104}));
    EXPECT_EQ(ids(Conversation::Game), std::vector<uint16_t>{201});
    EXPECT_EQ(client->registered<GameLogic>("GameLogic"), game) << "the same session logs in again";
}

// Once the session is set up the login scene may still be up (here the lobby cannot be entered):
// a second tap on the guest button sends nothing and leaves no overlay behind.
TEST_F(LoginRoadTest, ASecondTapAfterTheGameLoginLeavesNoOverlay) {
    ViewRegistry::shared().add(VIEW_ROOT_DZ_HALL, "HallSceneView",
                               ViewClass{"", []() -> std::shared_ptr<ViewBase> { throw std::runtime_error("broken lobby"); }});
    ASSERT_TRUE(client->tapGuestLogin());
    ASSERT_TRUE(client->runUntil([&] { return responses == 1; }, 10));
    client->advance(0.5);
    ASSERT_FALSE(tagged(QmConstant::LOADING_TAG));
    ASSERT_NE(client->find("Button_login"), nullptr);

    client->peer().clearRecord();
    ASSERT_TRUE(client->tap("Button_login"));
    client->advance(2);
    EXPECT_FALSE(tagged(QmConstant::LOADING_TAG)) << "nothing would take the overlay down";
    EXPECT_TRUE(ids(Conversation::Login).empty());
    EXPECT_TRUE(ids(Conversation::Game).empty());
    EXPECT_EQ(responses, 1);
}

TEST_F(LoginRoadTest, LostGameConnectionComesBackWithTheSameToken) {
    logIn();
    auto& peer = client->peer();

    auto now = [] { return eng::Director::getInstance().getScheduler().elapsed(); };
    // The peer goes silent: connects to it never complete.
    peer.setBlackhole(Conversation::Game, true);
    peer.dropClients(Conversation::Game);
    const double dropped = now();
    ASSERT_TRUE(client->runUntil([&] { return tagged(QmConstant::OFFLINE_TAG); }, 1));
    shoot("felt-offline.png");

    // The next attempt 6 s after the drop, given up 4 s later: the dialog replaces the overlay.
    ASSERT_TRUE(client->runUntil([&] { return tagged(QmConstant::OFFLINE_POPUP_TAG); }, 15));
    EXPECT_NEAR(now() - dropped, 10.0, 0.5);
    EXPECT_FALSE(tagged(QmConstant::OFFLINE_TAG));
    client->advance(0.5);  // the dialog has opened
    shoot("felt-retry.png");

    peer.setBlackhole(Conversation::Game, false);
    ASSERT_TRUE(client->runUntil([&] { return tokens().size() == 2; }, 25));
    EXPECT_EQ(tokens(), (std::vector<std::string>{"local-session", "local-session"}));
    ASSERT_TRUE(client->runUntil([&] { return responses == 2; }));
    ASSERT_TRUE(client->runUntil([&] { return !tagged(QmConstant::OFFLINE_TAG) && !tagged(QmConstant::OFFLINE_POPUP_TAG); }));
    EXPECT_EQ(responses, 2);
}

TEST_F(LoginRoadTest, AServerNoticeRunsInTheMarqueeBar) {
    logIn();
    AllBigboardNoticeServerMsg notices;
    auto* n = notices.add_allnotices();
    n->set_channel(1);
    n->set_strnotice("恭喜玩家牌桌老王获得皇家同花顺！");
    n->set_looptimes(1);
    n->set_loopinterval(30);
    client->peer().send(Conversation::Game, 306, notices);
    ASSERT_TRUE(client->runUntil([&] { return tagged(QmConstant::MARQUEE_TAG); }, 2));
    EXPECT_TRUE(client->errors().empty());
}

// One notice, due at once, for the bar over the login scene.
class OneNotice final : public DZMarqueeQueue {
public:
    std::optional<DZMarqueeNotice> getOneMarquee() override {
        if (shown) return std::nullopt;
        return DZMarqueeNotice{1, "欢迎来到德州扑克，新手礼包已放入背包！"};
    }
    void updateOneMarquee(const DZMarqueeNotice&) override { shown = true; }
    bool shown = false;
};

TEST(LoginSceneShots, ToastAndMarqueeOverTheLoginScene) {
    ClientHarness client;
    ASSERT_NE(client.waitFor("Button_login", 10), nullptr);
    OneNotice queue;
    DZCommonView::setMarqueeQueue(&queue);
    ASSERT_NE(DZCommonView::showMarquee(), nullptr);
    ASSERT_NE(DZCommonView::showDefaultFloatBar("账号或者密码为空"), nullptr);
    client.advance(1.2);  // the bar has unfolded and the text runs; the toast is still up
    EXPECT_TRUE(queue.shown);
    EXPECT_NE(client.scene()->getChildByTag(QmConstant::MARQUEE_TAG), nullptr);
    if (const auto path = shotPath("felt-login-toast-marquee.png"); !path.empty()) {
        EXPECT_TRUE(client.screenshot(path));
    }
    DZCommonView::setMarqueeQueue(nullptr);
}

}  // namespace
}  // namespace felt::test
