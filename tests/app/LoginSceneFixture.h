/*
 * Builds and takes down, around each test, what a real login scene needs to run: art paths,
 * renderer, user settings, phone bridge and a view registry whose login and lobby entries are
 * replaced by the two classes here. enterLogin then enters the scene through the app, keeps its
 * LoginLogic for the test and runs one second. The port and the recorded guide states are static,
 * because the registry creates the views and the test has no instance to set up beforehand. SetUp
 * therefore writes both before a scene is entered, and TearDown puts back the process-wide
 * settings, bridge and search paths.
 */
#pragma once
// The real login scene against the test peer: the game's layouts and art on a headless renderer,
// an application with the login area's scenes (the login server's port pointed at the peer) and
// a stand-in lobby that records the tutorial state it is handed.
#include <memory>
#include <string>

#include "GameArt.h"
#include "LoginFixture.h"
#include "ShotPath.h"
#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/common/GlobalFunctions.h"
#include "app/harness/Input.h"
#include "app/games/hall/login/GuideStateView.h"
#include "app/games/hall/login/HallLoginViews.h"
#include "app/games/hall/login/LoginScene.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Texture.h"
#include "engine/layout/LayoutLoader.h"
#include "platform/ActivityBridge.h"
#include "platform/FakeActivityBridge.h"

namespace felt::test {

// Logs in to the peer instead of port 29200.
class PeerLoginScene : public LoginScene {
public:
    static inline int port = 0;
    // Keeps the name and host the real scene chose and replaces only the port, so the host setting
    // still counts here.
    LoginLogicConfig loginConfig() const override {
        auto c = LoginScene::loginConfig();
        c.port = port;
        return c;
    }
};

class StandInLobby : public ViewBase, public GuideStateView {
public:
    // One entry for each call, so the size also shows whether a second login response reached a
    // lobby.
    static inline std::vector<int64_t> guideStates;
    void setGuideState(int64_t g) override { guideStates.push_back(g); }
};

class LoginSceneTest : public LoginTest, public Input {
public:
    // For the tables of cases.
    void tapNamed(eng::Node* root, const std::string& name) { tap(root, name); }
    // raise is protected, and the lambdas in the tables are not members of the fixture.
    void raiseEvent(const char* event, std::any data) { raise(event, std::move(data)); }

protected:
    void SetUp() override {
        LoginTest::SetUp();
        auto& loader = eng::LayoutLoader::getInstance();
        loader.clearSearchPaths();
        loader.addSearchPath(FELT_RES_DIR);
        renderer = gameArtRenderer();
        ASSERT_TRUE(renderer);

        settings = std::make_shared<eng::Settings>();
        setUserSettings(settings);
        bridge = std::make_shared<platform::FakeActivityBridge>();
        bridge->setAndroid(false);
        // The call hands back the bridge it replaces; TearDown needs it to restore the earlier
        // state.
        oldBridge_ = platform::setActivityBridge(bridge);
        PeerLoginScene::port = server->loginPort();
        StandInLobby::guideStates.clear();
        registerHallLoginViews(views);
        // Must come after registerHallLoginViews: a later add under the same root and name is the
        // one that is used.
        views.add<PeerLoginScene>(VIEW_ROOT_HALL_LOGIN, LoginScene::NAME, LoginScene::RESOURCE_FILENAME);
        views.add<StandInLobby>(VIEW_ROOT_DZ_HALL, "HallSceneView");
    }
    void TearDown() override {
        // The scene and its logic go first, while the server, bridge, settings and renderer they
        // may use are still there.
        scene.reset();
        login.reset();
        LoginTest::TearDown();
        platform::setActivityBridge(oldBridge_);
        setUserSettings(nullptr);
        eng::TextureCache::getInstance().clearSearchPaths();
        eng::LayoutLoader::getInstance().clearSearchPaths();
        renderer.reset();
    }

    // Enters the login scene and lets its intro play.
    LoginScene* enterLogin() {
        scene = std::dynamic_pointer_cast<LoginScene>(app.enterScene(LoginScene::NAME));
        EXPECT_NE(scene, nullptr);
        login = scene->loginLogic();
        run(1.0);
        return scene.get();
    }
    eng::Scene* running() const { return eng::Director::getInstance().getRunningScene(); }

    // Listeners run inside this call, so a test can check their effect before any frame.
    void raise(const char* event, std::any data = {}) {
        eng::Director::getInstance().getEventDispatcher().dispatchCustom(event, std::move(data));
    }
    // Counts direct children of the running scene; getChildByTag returns a single node and could
    // not reveal a duplicate.
    int childrenTagged(int tag) const {
        int n = 0;
        for (const auto& c : running()->getChildren()) n += c->getTag() == tag;
        return n;
    }
    // An empty path means no picture is wanted. Otherwise the scene is drawn as it stands, without
    // advancing the clock.
    void saveShot(const std::string& file) {
        const std::string path = shotPath(file);
        if (path.empty()) return;
        eng::Director::getInstance().draw(*renderer);
        renderer->present();
        EXPECT_TRUE(renderer->savePNG(path));
    }

    std::unique_ptr<eng::Renderer> renderer;
    std::shared_ptr<eng::Settings> settings;
    std::shared_ptr<platform::FakeActivityBridge> bridge;
    // Declared before app, which is built from it: members are initialised in this order and
    // destroyed in reverse.
    ViewRegistry views;
    MyApp app{MyAppConfig{}, views};
    std::shared_ptr<LoginScene> scene;

private:
    std::shared_ptr<platform::ActivityBridge> oldBridge_;
};

}  // namespace felt::test
