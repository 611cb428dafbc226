/*
 * Runs the whole application start with silent audio and a fake voice service, then checks what is
 * in place after a good boot, after a shutdown and after a failed boot. Tests call boot() with
 * options() and move time on with advance(), during which the running scene changes. TearDown
 * calls shutdown() too, so shutdown has to bear a second call and a call after a failed boot.
 */
#include "app/Boot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QMConfig.h"
#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/games/hall/login/RunningSceneScreens.h"
#include "engine/Audio.h"
#include "engine/HeadlessFixture.h"
#include "engine/LogCapture.h"
#include "engine/Settings.h"
#include "engine/TempDir.h"
#include "engine/layout/LayoutLoader.h"
#include "platform/FakeYVTool.h"

namespace felt {
namespace {

// The whole start as main runs it, in temporary directories, with a stand-in voice service.
class BootTest : public eng::test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Search paths left by an earlier test could let the boot scene's layout load in the test
        // that needs it missing.
        eng::LayoutLoader::getInstance().clearSearchPaths();
        platform::setYVTool(std::make_shared<platform::FakeYVTool>());
    }
    void TearDown() override {
        // Shutdown comes first, while the fixture's engine and the fake voice tool are still in
        // place.
        shutdown();
        HeadlessTest::TearDown();
        platform::setYVTool(nullptr);
    }
    eng::Scene* running() const { return eng::Director::getInstance().getRunningScene(); }
    BootOptions options() { return {dir / "config", dir / "data", std::make_shared<eng::SilentAudio>()}; }
    // The boot installs its own error hook; this one sees the same reports.
    void countErrors() {
        auto hook = eng::setErrorReporter(nullptr);
        eng::setErrorReporter([this, hook](const eng::ErrorReport& r) {
            errors.push_back(r.message);
            if (hook) hook(r);
        });
    }

    eng::test::TempDir dir;
    std::vector<std::string> errors;
};

TEST_F(BootTest, ShowsTheBootSceneThenTheLoginSceneWithTheScreensInstalled) {
    eng::TextureCache::getInstance().addSearchPath(FELT_RES_DIR);
    ASSERT_TRUE(boot(options()));
    // Has to follow boot(), which would otherwise replace this hook with its own.
    countErrors();
    EXPECT_NE(Registry::shared().get<MyApp>("App"), nullptr);
    EXPECT_TRUE(isUserDeviceForm(user_device));
    // Opens the file afresh, so the id is proved to be on disk and not just in memory.
    EXPECT_EQ(eng::Settings(dir / "config" / "settings.json").getString(USER_DEVICE_KEY), user_device);

    advance(1.0);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getName(), "LoginScene");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_NE(Registry::shared().get<LoginLogic>("LoginLogic"), nullptr);
    EXPECT_NE(dynamic_cast<RunningSceneScreens*>(&sessionScreens()), nullptr) << "the overlays reach the screen";
    EXPECT_TRUE(platform::yvCallbacks().gRecordCallBack && platform::yvCallbacks().cpLoginCallBack)
        << "the voice service can answer before the login signs in";
    shutdown();
    EXPECT_EQ(dynamic_cast<RunningSceneScreens*>(&sessionScreens()), nullptr);
    EXPECT_FALSE(platform::yvCallbacks().gRecordCallBack);
}

TEST_F(BootTest, AFailedBootIsReportedAndShowsNoScene) {
    // No resources: the boot scene's layout cannot be loaded.
    eng::test::LogCapture logs;
    eng::Scene* before = running();
    EXPECT_FALSE(boot(options()));
    advance(0.5);
    EXPECT_EQ(running(), before);
    EXPECT_EQ(logs.problems("load resouce node from file \"MainScene\" failed"), 2) << "reported, then printed again";
}

}  // namespace
}  // namespace felt
