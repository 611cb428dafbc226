/*
 * Runs the real LoginLogic against a scripted server, with recorders in place of the screens and
 * the voice tool. A test chooses the server's answers in scenario(), or changes them later with
 * setReplies, then calls createLogin, waits for loginConnected and taps. The outcome is read from
 * responses, from the recorders and from the frames the server received. The registry, the user
 * record, the screens and the voice tool are global, so SetUp starts each test from fresh ones.
 */
#pragma once
// The login road against the test peer on a manual clock: a registry with the connection
// registry, screens that record what the session shows, and a voice service that records its
// calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QMConfig.h"
#include "app/common/Registry.h"
#include "app/games/hall/game/GameLogic.h"
#include "app/games/hall/login/G_User.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/games/hall/login/SessionScreens.h"
#include "engine/Director.h"
#include "net/NetFixture.h"
#include "platform/FakeYVTool.h"
#include "app/harness/PeerFrames.h"

namespace felt::test {

// Tracks the three screen elements as the views would, and every tip shown.
class RecordingScreens final : public SessionScreens {
public:
    // The flags tell what is on screen now, while the counters and lists only grow. A test can
    // thus tell an overlay that stayed up from one that was shown again.
    bool loading = false;
    bool offline = false;
    bool popup = false;
    int offlineShown = 0;
    int popupShown = 0;
    std::vector<ShowLoadingData> loadings;
    std::vector<std::string> tips;
    // Keeps the callbacks, so a test presses a dialog button by calling onReconnect or onQuit. It
    // remains filled after the dialog is removed; check popup to know whether it is showing.
    RetryPopupData lastPopup;
    bool quit = false;

    void showLoading(const ShowLoadingData& d) override {
        loading = true;
        loadings.push_back(d);
    }
    void removeLoading() override { loading = false; }
    void showOfflineLoading(const std::string&) override {
        offline = true;
        ++offlineShown;
    }
    void removeOfflineLoading() override { offline = false; }
    bool hasRetryPopup() const override { return popup; }
    void showRetryPopup(RetryPopupData d) override {
        popup = true;
        ++popupShown;
        lastPopup = std::move(d);
    }
    void removeRetryPopup() override { popup = false; }
    void showTip(const std::string& text) override { tips.push_back(text); }
    void quitGame() override { quit = true; }
};

// Replaces what the peer answers to cmd.
inline void setReplies(testserver::Script& s, uint16_t cmd, std::vector<testserver::Reply> replies) {
    // An empty list keeps the entry but leaves the peer nothing to send, which is how a test makes
    // it fall silent after a request.
    for (auto& [id, r] : s.replies)
        if (id == cmd) {
            r = std::move(replies);
            return;
        }
    // A command the script does not know yet is appended, so this also works after
    // replies.clear().
    s.replies.emplace_back(cmd, std::move(replies));
}

inline Scenario defaultScenario() { return Scenario::fromFile(Scenario::defaultPath()); }

class LoginTest : public NetTest {
protected:
    Scenario scenario() override { return defaultScenario(); }

    void SetUp() override {
        NetTest::SetUp();
        G_User = {};
        // Sent as the device in the quick login's 100; the frame test expects exactly this text.
        user_device = "1234567_abc";
        Registry::shared().clear();
        Registry::shared().set("NetNotifyCenter", std::make_shared<NetNotifyCenter>());
        screens = std::make_shared<RecordingScreens>();
        oldScreens_ = setSessionScreens(screens);
        voice = std::make_shared<platform::FakeYVTool>();
        platform::setYVTool(voice);
        // Collects each accepted game login. The any_cast throws if the event carries another
        // type, so a changed payload shows up here.
        eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
            EVENT_LOGIN_GAME_RESPONSE.name,
            [this](eng::EventCustom& e) { responses.push_back(std::any_cast<LoginGameResponse>(e.data)); }, 1);
    }

    void TearDown() override {
        // The registry lets go of its objects while the recording screens are still set, so a
        // screen call made on the way out reaches the recorder and not the restored screens.
        Registry::shared().clear();
        setSessionScreens(oldScreens_);
        platform::setYVTool(nullptr);
        user_device.clear();
        NetTest::TearDown();
    }

    // The login scene's part: create the login and register it.
    std::shared_ptr<LoginLogic> createLogin() {
        login = LoginLogic::create({"login", "127.0.0.1", server->loginPort()});
        Registry::shared().set("LoginLogic", login);
        return login;
    }
    bool loginConnected() {
        // Waits for both ends: the client may count itself connected before the peer has accepted,
        // and tests go on to compare the peer's counts.
        return runUntil([&] { return login->net()->isNetConnecting() && server->openConnections(Conversation::Login) > 0; });
    }
    // Button_login off Android.
    void tapQuickLogin() {
        // The overlay comes first, because a tap without a connection fails at once. In the other
        // order the overlay would appear after the failure had already cleared up.
        login->pushshowLoadingListener();
        login->requestLogin();
    }
    // Null until the login has received its connect info and built the game session.
    GameLogic* game() const { return Registry::shared().get<GameLogic>("GameLogic"); }

    std::shared_ptr<LoginLogic> login;
    std::shared_ptr<RecordingScreens> screens;
    std::shared_ptr<platform::FakeYVTool> voice;
    std::vector<LoginGameResponse> responses;

private:
    std::shared_ptr<SessionScreens> oldScreens_;
};

}  // namespace felt::test
