// The game session as the player lives a lost connection: the small overlay, the retry dialog on
// each failed attempt, and 201 again with the same token when the server is back.
#include <gtest/gtest.h>

#include "GameMessage.pb.h"
#include "LoginFixture.h"
#include "app/games/dz/common/DZCommonWords.h"

namespace felt::test {
namespace {

class GameSessionTest : public LoginTest {
protected:
    // The whole login road, up to the first accepted game login.
    void loggedIn() {
        createLogin();
        ASSERT_TRUE(loginConnected());
        tapQuickLogin();
        ASSERT_TRUE(runUntil([&] { return !responses.empty(); }));
        ASSERT_NE(game(), nullptr);
    }
    std::vector<std::string> tokens() {
        std::vector<std::string> out;
        for (const auto& f : server->frames(Conversation::Game))
            if (f.id == 201) out.push_back(bodyOf<LoginGameServerClientMsg>(f).strsession());
        return out;
    }
};

TEST_F(GameSessionTest, DropShowsOverlayAndReconnectSendsTheSameLoginAgain) {
    loggedIn();
    server->dropClients(Conversation::Game);
    ASSERT_TRUE(runUntil([&] { return screens->offline; }));
    EXPECT_FALSE(game()->isConnect());
    EXPECT_FALSE(screens->popup);

    ASSERT_TRUE(runUntil([&] { return tokens().size() == 2; }, 10));
    EXPECT_EQ(tokens(), (std::vector<std::string>{"local-session", "local-session"}));
    EXPECT_FALSE(screens->offline);
    EXPECT_FALSE(screens->popup);
    EXPECT_EQ(bodyOf<LoginGameServerClientMsg>(server->frames(Conversation::Game).back()).id(), 10001);
    ASSERT_TRUE(runUntil([&] { return responses.size() == 2; }));
}

TEST_F(GameSessionTest, UnreachableServerGivesTheRetryDialogUntilItIsBack) {
    loggedIn();
    server->setRefuse(Conversation::Game, true);
    server->dropClients(Conversation::Game);
    ASSERT_TRUE(runUntil([&] { return screens->offline; }));
    const double dropped = now();

    // 6 s to the next attempt, up to 4 s for it to fail: then the dialog replaces the overlay.
    ASSERT_TRUE(runUntil([&] { return screens->popup; }, 12));
    EXPECT_GE(now() - dropped, 6.0);
    EXPECT_FALSE(screens->offline);
    EXPECT_EQ(screens->lastPopup.content, DZCommonWords::get("GLOBAL_DZ_OFFLINE_RECONNECT_CONTENT"));
    EXPECT_EQ(screens->lastPopup.reconnectTitle, DZCommonWords::get("GLOBAL_DZ_OFFLINE_RECONNECT_RECONNECT_BTN"));
    EXPECT_EQ(screens->lastPopup.quitTitle, DZCommonWords::get("GLOBAL_DZ_OFFLINE_RECONNECT_QUITGAME_BTN"));

    // The retry scheduled with the failure adds no overlay over the dialog.
    const int overlays = screens->offlineShown;
    run(1);
    EXPECT_EQ(screens->offlineShown, overlays);

    // The first button swaps the dialog for the overlay; it starts no attempt of its own.
    const size_t accepted = size_t(server->acceptedConnections(Conversation::Game));
    screens->lastPopup.onReconnect();
    EXPECT_FALSE(screens->popup);
    EXPECT_TRUE(screens->offline);
    EXPECT_EQ(size_t(server->acceptedConnections(Conversation::Game)), accepted);

    server->setRefuse(Conversation::Game, false);
    ASSERT_TRUE(runUntil([&] { return tokens().size() == 2; }, 25));
    EXPECT_EQ(tokens(), (std::vector<std::string>{"local-session", "local-session"}));
    EXPECT_FALSE(screens->offline);
    EXPECT_FALSE(screens->popup);
    EXPECT_FALSE(screens->quit);
}

TEST_F(GameSessionTest, QuitInTheRetryDialogEndsTheGame) {
    loggedIn();
    server->setRefuse(Conversation::Game, true);
    server->dropClients(Conversation::Game);
    ASSERT_TRUE(runUntil([&] { return screens->popup; }, 12));
    screens->lastPopup.onQuit();
    EXPECT_TRUE(screens->quit);
}

// Never connected yet: the failed first attempt still gives the dialog, and the later success
// logs in all the same.
TEST_F(GameSessionTest, FirstAttemptFailingGivesTheDialogAndTheLaterSuccessLogsIn) {
    server->setRefuse(Conversation::Game, true);
    createLogin();
    ASSERT_TRUE(loginConnected());
    tapQuickLogin();
    ASSERT_TRUE(runUntil([&] { return screens->popup; }, 8));
    EXPECT_TRUE(server->ids(Conversation::Game).empty());
    server->setRefuse(Conversation::Game, false);
    ASSERT_TRUE(runUntil([&] { return !responses.empty(); }, 10));
    EXPECT_EQ(tokens(), std::vector<std::string>{"local-session"});
    EXPECT_FALSE(screens->popup);
    EXPECT_FALSE(screens->offline);
}

// The features are built in their fixed order while 105 is handled, before any game packet.
TEST_F(GameSessionTest, FeaturesAreCreatedInOrderBeforeTheFirstGamePacket) {
    auto saved = gameFeatures();
    std::vector<std::string> order;
    size_t framesSeen = 99;
    for (auto& f : gameFeatures())
        f.create = [&, name = f.name](Registry& r) {
            EXPECT_NE(Registry::shared().get<NetNotifyCenter>("NetNotifyCenter")->getNetByName("game"), nullptr);
            if (order.empty()) framesSeen = server->frames(Conversation::Game).size();
            order.push_back(name);
            r.set(name, std::make_shared<int>(0));
        };
    loggedIn();
    gameFeatures() = saved;
    EXPECT_EQ(order, (std::vector<std::string>{"DZCommonLogic", "DZRoomLogic", "DZGameLogic", "DZShopLogic", "DZMTTLogic",
                                               "DZRankLogic", "DZBagLogic", "DZSNGLogic", "DZItemModel"}));
    EXPECT_EQ(framesSeen, 0u);
    EXPECT_TRUE(Registry::shared().has("DZItemModel"));
}

}  // namespace
}  // namespace felt::test
