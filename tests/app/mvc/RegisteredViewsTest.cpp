// Every registered scene and popup, built by the real client against its layout in each fitting
// mode: a view is covered from the day it is registered.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/MyApp.h"
#include "app/ShotPath.h"
#include "app/common/Registry.h"
#include "app/games/hall/game/GameLogic.h"
#include "app/harness/ClientHarness.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"
#include "packages/mvc/PopupRegistry.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {
namespace {

// The harness is given the size and not the policy: the policy is what the client is expected to
// choose for that surface. The name ends up in the test's name and in its screenshot files.
struct FitCase {
    const char* name;
    int width, height;
    eng::ResolutionPolicy policy;
};

class RegisteredViewsTest : public ::testing::TestWithParam<FitCase> {
protected:
    // A failed ASSERT here skips the test body, so the test can rely on a booted client; TearDown
    // still runs.
    void SetUp() override {
        HarnessOptions options;
        options.width = GetParam().width;
        options.height = GetParam().height;
        client = std::make_unique<ClientHarness>(options);
        ASSERT_TRUE(client->booted());
        ASSERT_EQ(eng::Director::getInstance().getPolicy(), GetParam().policy);
        // The session's features, as after the login, on a connection of their own.
        NetConfig config;
        config.name = "game";
        game = NetManager::createOffline(config);
        client->registered<NetNotifyCenter>("NetNotifyCenter")->addObserver("game", game);
        // An entry without a create function is passed over, as calling an empty one would throw.
        for (const auto& f : gameFeatures())
            if (f.create) f.create(Registry::shared());
    }
    void TearDown() override {
        // The client goes first, while the test still holds the connection that was registered
        // with it.
        client.reset();
        game.reset();
    }

    // Whether building went without a throw or a report of the error hook.
    template <class Build>
    bool cleanly(const std::string& what, Build build) {
        // Errors pile up in the client from the boot on, so the count taken here is what charges
        // this view with its own reports and not with those of the views before it. Failures are
        // added without stopping, which lets the loops go on to the next view.
        const size_t reported = client->errors().size();
        try {
            if (!build()) return false;
        } catch (const std::exception& e) {
            ADD_FAILURE() << what << ": " << e.what();
            return false;
        }
        for (size_t i = reported; i < client->errors().size(); ++i)
            ADD_FAILURE() << what << ": " << client->errors()[i].message;
        return client->errors().size() == reported;
    }
    void shoot(const std::string& what) {
        // An empty path means that no shots are wanted, and the step is skipped.
        const std::string path = shotPath(std::string("registered_") + GetParam().name + "_" + what + ".png");
        if (!path.empty()) { EXPECT_TRUE(client->screenshot(path)); }
    }

    std::unique_ptr<ClientHarness> client;
    std::shared_ptr<NetManager> game;
};

// Each view's name goes into registered, and into opened once it has built cleanly. The final
// comparison therefore names the views that failed, including those whose build returned false
// without any message.
TEST_P(RegisteredViewsTest, EveryRegisteredSceneAndPopupOpensOnItsLayout) {
    auto app = client->registered<MyApp>("App");
    ASSERT_NE(app, nullptr);
    std::vector<std::string> registered, opened;

    for (const auto& [key, cls] : ViewRegistry::shared().all()) {
        const std::string what = "scene " + key.first + "." + key.second;
        registered.push_back(what);
        // Kept for comparing addresses only; the scene may have been replaced by the time the
        // longer advance ends.
        eng::Scene* shown = nullptr;
        const bool built = cleanly(what, [&] {
            auto view = cls.make();
            if (!view) return false;
            view->create(app.get(), key.second, cls.resourceFilename);
            shown = view->showWithScene().get();
            client->advance(ClientHarness::FRAME);  // on stage; a scene may go on at once (the splash does)
            const bool onStage = client->scene() == shown;
            client->advance(0.5);
            // A view registered without a layout file passes on being on stage alone; the others
            // must also have their resource node.
            return onStage && (cls.resourceFilename.empty() || view->getResourceNode());
        });
        if (!built) continue;
        shoot(key.second);
        opened.push_back(what);
    }

    // Popups open on whatever scene the loop above left running, so this loop has to come second.
    for (const auto& [name, make] : PopupRegistry::shared().all()) {
        const std::string what = "popup " + name;
        registered.push_back(what);
        eng::NodePtr popup;
        const bool built = cleanly(what, [&] {
            popup = make();
            if (!popup || !client->scene()) return false;
            client->scene()->addChild(popup, 100);
            client->advance(0.5);  // the open action
            return popup->getParent() == client->scene() && !popup->getChildren().empty();
        });
        if (popup && built) shoot(name);
        // Taken off even when the build failed, so that the next popup does not open over this
        // one.
        if (popup) popup->removeFromParent();
        client->advance(ClientHarness::FRAME);
        if (built) opened.push_back(what);
    }

    // Two empty lists would compare equal, so an empty registry has to fail here.
    EXPECT_FALSE(registered.empty());
    EXPECT_EQ(opened, registered) << "a registered view that did not open";
}

// Width to height is about 2.17, 1.33 and 1.6: the widest surface, the squarest and one in
// between, each expected to give another policy.
INSTANTIATE_TEST_SUITE_P(Fitting, RegisteredViewsTest,
                         ::testing::Values(FitCase{"fixed_height", 1386, 640, eng::ResolutionPolicy::FIXED_HEIGHT},
                                           FitCase{"fixed_width", 960, 720, eng::ResolutionPolicy::FIXED_WIDTH},
                                           FitCase{"show_all", 1024, 640, eng::ResolutionPolicy::SHOW_ALL}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace felt::test
