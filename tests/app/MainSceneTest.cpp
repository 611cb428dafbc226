/*
 * Boots the MainScene view through MyApp::enterScene and checks what entering it sets off: the
 * voice SDK start, the sound preloads, the version text and the switch to LoginScene. The fixture
 * puts its own voice service, audio, settings and writable path behind process-wide setters before
 * a test and takes them away again afterwards. Entering a scene only prepares it, so a test has to
 * run a frame before it looks at the running scene. What goes wrong within the frames reaches the
 * tests through the engine's error reporter, which collects the messages in a list.
 */
#include "app/games/hall/login/MainScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QMConfig.h"
#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/hall/login/HallLoginViews.h"
#include "engine/Audio.h"
#include "engine/HeadlessFixture.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "engine/TempDir.h"
#include "engine/layout/LayoutLoader.h"
#include "platform/FakeYVTool.h"

namespace felt {
namespace {

// The boot scene with the game's own layout and art, a stand-in voice service and silent audio.
class MainSceneTest : public eng::test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        eng::TextureCache::getInstance().addSearchPath(FELT_RES_DIR);
        eng::LayoutLoader::getInstance().clearSearchPaths();
        voice = std::make_shared<platform::FakeYVTool>();
        platform::setYVTool(voice);
        audio = std::make_shared<eng::SilentAudio>();
        DZSound::setAudio(audio);
        settings = std::make_shared<eng::Settings>();
        setUserSettings(settings);
        setWritablePath(dir.path());
        oldReporter = eng::setErrorReporter([this](const eng::ErrorReport& r) { errors.push_back(r.message); });
    }
    void TearDown() override {
        // The reporter's lambda captures this fixture, so the old one goes back first, before the
        // base or the members are gone.
        eng::setErrorReporter(oldReporter);
        HeadlessTest::TearDown();
        platform::setYVTool(nullptr);
        DZSound::setAudio(nullptr);
        setUserSettings(nullptr);
        setWritablePath({});
    }

    eng::Scene* running() const { return eng::Director::getInstance().getRunningScene(); }
    // Enters the scene and runs one frame of zero length, which makes it the running scene without
    // moving any timer on.
    std::shared_ptr<ViewBase> boot() {
        registerHallLoginViews(views);
        auto view = app.enterScene("MainScene");
        frame(0);
        return view;
    }

    eng::test::TempDir dir;
    std::shared_ptr<platform::FakeYVTool> voice;
    std::shared_ptr<eng::SilentAudio> audio;
    std::shared_ptr<eng::Settings> settings;
    eng::ErrorReporter oldReporter;
    std::vector<std::string> errors;
    // Declared before app, whose initializer takes it: members are built in declaration order.
    ViewRegistry views;
    MyApp app{MyAppConfig{}, views};
};

TEST_F(MainSceneTest, OnEnterStartsVoiceLoadsSoundsThenFailsOverToNoLoginSceneAndGoesOn) {
    registerHallLoginViews(views);
    // A login scene whose module does not load: no root has the scene.
    views.add(VIEW_ROOT_HALL_LOGIN, "LoginScene", ViewClass{{}, [] { return std::shared_ptr<ViewBase>(); }});
    auto view = app.enterScene("MainScene");
    frame(0);
    ASSERT_NE(view->getResourceNode(), nullptr);
    EXPECT_EQ(running()->getName(), "MainScene");

    ASSERT_EQ(voice->calls().size(), 1u);
    EXPECT_EQ(voice->calls()[0].method, "initSDK");
    EXPECT_EQ(voice->calls()[0].args, (std::vector<std::string>{VOICE_APP_ID_DEFAULT, dir.path().string(), "false"}));

    size_t preloads = 0;
    // Only the total is compared, so the order of the preloads is free.
    for (const auto& r : audio->requests())
        if (r.op == "preloadEffect" || r.op == "preloadMusic") ++preloads;
    EXPECT_EQ(preloads, DZSound::DZ_SOUND_EFFECT_FILES.size() + DZSound::DZ_SOUND_MUSIC_FILES.size());

    // The factory's null pointer counts as a failed load, reported once by the frame instead of
    // thrown out of it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"LoginScene\""), std::string::npos) << errors[0];
    advance(1.0);
    EXPECT_EQ(running(), view->getParent()) << "the boot scene stays and the frames go on";
    EXPECT_EQ(errors.size(), 1u) << "the switch is not retried";
}

TEST_F(MainSceneTest, ShowsTheVersionText) {
    settings->setString(VERSION_KEY, "2.0.5");
    auto view = boot();
    auto* version = eng::findNode<eng::Label>(view->getResourceNode(), "Text_version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "v2.0.5");
}

TEST_F(MainSceneTest, ALoginSceneOnceRegisteredIsEnteredAtOnce) {
    class LoginScene : public ViewBase {};
    views.add<LoginScene>(VIEW_ROOT_HALL_LOGIN, "LoginScene");
    boot();
    // boot() has run one frame already; by the end of this second one the switch that MainScene
    // asks for must be done.
    frame(0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(running()->getName(), "LoginScene");
}

}  // namespace
}  // namespace felt
