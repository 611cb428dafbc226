/*
 * Checks what the client settles while it starts: the development device id, the version and voice
 * id taken from settings, the screen fitting policy, the script-error hook and the object
 * registry. The device id tests write real settings files in temporary directories, while the
 * other settings tests keep theirs in memory. Platform calls go to a FakeActivityBridge that
 * records them, so a test can count what was asked and what was sent. The user settings, the
 * activity bridge and the error reporter are shared by the whole process, so a test that installs
 * one has to take it out again or later tests would run with it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "QMConfig.h"
#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/common/ErrorHook.h"
#include "app/common/QmGlobalConfig.h"
#include "app/common/Registry.h"
#include "app/fw/common/UIHelper.h"
#include "app/games/hall/login/HallLoginViews.h"
#include "config.h"
#include "engine/EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "engine/Settings.h"
#include "engine/TempDir.h"
#include "net/NetNotifyCenter.h"
#include "platform/FakeActivityBridge.h"

namespace felt {
namespace {

using eng::test::TempDir;
using platform::FakeActivityBridge;

// --- the development device id

TEST(UserDevice, GeneratedOnceInItsFormThenReadBackUnchanged) {
    TempDir dir;
    const auto file = dir / "settings.json";
    std::string first;
    {
        // The scope ends this object before nextRun opens the same file, so the id checked below
        // has to have been stored and not merely remembered by this Settings.
        eng::Settings settings(file);
        first = loadUserDevice(settings);
        EXPECT_TRUE(isUserDeviceForm(first)) << first;
        EXPECT_EQ(loadUserDevice(settings), first);
    }
    eng::Settings nextRun(file);
    // Reads the key before loadUserDevice touches nextRun, because that call may store an id
    // itself and would hide one that was never saved.
    EXPECT_EQ(nextRun.getString(USER_DEVICE_KEY), first);
    EXPECT_EQ(loadUserDevice(nextRun), first);

    TempDir otherInstall;
    eng::Settings other(otherInstall / "settings.json");
    const std::string second = loadUserDevice(other);
    EXPECT_TRUE(isUserDeviceForm(second)) << second;
    EXPECT_NE(second, first) << "each install makes its own";
}

TEST(UserDevice, AStoredIdIsKeptAndAnEmptyOneReplaced) {
    eng::Settings settings;
    // This text does not have the generated form, yet it must be kept: a new id is made for an
    // empty value, not for an unusual one.
    settings.setString(USER_DEVICE_KEY, "my-test-box");
    EXPECT_EQ(loadUserDevice(settings), "my-test-box");
    settings.setString(USER_DEVICE_KEY, "");
    EXPECT_TRUE(isUserDeviceForm(loadUserDevice(settings)));
    // The replacement must also be written back under the key, otherwise the next call would find
    // the empty value again and make another id.
    EXPECT_TRUE(isUserDeviceForm(settings.getString(USER_DEVICE_KEY)));
}

// One bad byte elsewhere in the settings must not turn the player into a new guest.
TEST(UserDevice, SurvivesACorruptSettingsFile) {
    struct Case {
        const char* label;
        bool keepIdFile;  // the id's own file is still there
    };
    // Two ways back to the same id. With keepIdFile the separate id file survives; without it the
    // id can only be recovered from the damaged settings text.
    for (const Case& c : {Case{"from its own file", true}, Case{"recovered from the corrupt text", false}}) {
        TempDir dir;
        const auto file = dir / "settings.json";
        std::string first;
        {
            eng::Settings settings(file);
            first = loadUserDevice(settings);
            // Stores an entry whose key marks the place for the damage. Without it, find below
            // would return npos and insert would throw.
            settings.setInt("volume", 3);
        }
        ASSERT_TRUE(std::filesystem::exists(dir / DEVICE_ID_FILE));
        if (!c.keepIdFile) std::filesystem::remove(dir / DEVICE_ID_FILE);
        std::string text = TempDir::read(file);
        text.insert(text.find("\"volume\""), "\x01,");  // one bad byte
        TempDir::write(file, text);

        eng::Settings nextRun(file);
        // Makes sure that the file really failed to load. If it had parsed, the id would come from
        // an ordinary read and the case would prove nothing.
        ASSERT_NE(nextRun.loadProblem(), "") << c.label;
        EXPECT_EQ(loadUserDevice(nextRun), first) << c.label;
        // Opens the file once more to see that loadUserDevice wrote the recovered id back to disk,
        // and not just into nextRun.
        EXPECT_EQ(eng::Settings(file).getString(USER_DEVICE_KEY), first) << c.label << ": stored again";
    }
}

TEST(UserDevice, FormIsSevenDigitsUnderscoreThreeLowerCaseLetters) {
    EXPECT_TRUE(isUserDeviceForm("0123456_abz"));
    // Apart from the empty text, each breaks one part of the form: six digits, eight digits, a
    // dash for the underscore, capitals, two letters, and a letter among the digits.
    for (const char* bad : {"", "123456_abc", "12345678_abc", "1234567-abc", "1234567_ABC", "1234567_ab", "123456a_abc"})
        EXPECT_FALSE(isUserDeviceForm(bad)) << bad;
}

// --- settings read at start

struct SettingCase {
    const char* name;
    // May be empty, meaning nothing is stored. The test checks it before the call, since calling
    // an empty std::function throws.
    std::function<void(eng::Settings&)> store;
    std::string version, voiceAppId;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class StartSettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(StartSettings, VersionAndVoiceAppId) {
    eng::Settings settings;
    if (GetParam().store) GetParam().store(settings);
    EXPECT_EQ(readHallVersion(settings), GetParam().version);
    EXPECT_EQ(voiceAppId(settings), GetParam().voiceAppId);
}

// The two keys treat a number differently. The voice id stored as the integer 1234567 is read as
// the text "1234567", while a version stored as the integer 3 is ignored and the default "1.0.0"
// is used.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartSettings,
    ::testing::Values(SettingCase{"unset", {}, "1.0.0", VOICE_APP_ID_DEFAULT},
                      SettingCase{"set_as_text",
                                  [](eng::Settings& s) {
                                      s.setString(VERSION_KEY, "2.4.1");
                                      s.setString(VOICE_APP_ID_KEY, "7654321");
                                  },
                                  "2.4.1", "7654321"},
                      SettingCase{"app_id_as_number", [](eng::Settings& s) { s.setInt(VOICE_APP_ID_KEY, 1234567); },
                                  "1.0.0", "1234567"},
                      SettingCase{"version_of_the_wrong_kind", [](eng::Settings& s) { s.setInt(VERSION_KEY, 3); },
                                  "1.0.0", VOICE_APP_ID_DEFAULT}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(StartSettings, TheLoginAreaReadsTheVersionTextWhenItLoads) {
    auto settings = std::make_shared<eng::Settings>();
    setUserSettings(settings);
    ViewRegistry views;
    registerHallLoginViews(views);
    EXPECT_EQ(QM_HALL_VERSION, "1.0.0");
    settings->setString(VERSION_KEY, "1.2.3");
    // Registering a second time after the setting changed shows that the version is read at every
    // registration and not just at the first one.
    registerHallLoginViews(views);
    EXPECT_EQ(QM_HALL_VERSION, "1.2.3");
    EXPECT_NE(views.find(VIEW_ROOT_HALL_LOGIN, "MainScene"), nullptr);
    // Drops the shared settings so that version 1.2.3 is not left there for tests that run later
    // in the same process.
    setUserSettings(nullptr);
}

// --- the fitting policy, asked of the activity on Android

struct FitCase {
    const char* name;
    bool android, virtualKeys, callFails;
    int width, height;
    eng::ResolutionPolicy expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FittingAtStart : public ::testing::TestWithParam<FitCase> {
protected:
    // Runs after a failed check as well, so the fake bridge does not reach the next test.
    void TearDown() override { platform::setActivityBridge(nullptr); }
};

TEST_P(FittingAtStart, Policy) {
    const FitCase& c = GetParam();
    auto fake = std::make_shared<FakeActivityBridge>();
    fake->setAndroid(c.android);
    fake->setShowsVirtualKeys(c.virtualKeys);
    if (c.callFails) fake->failMethod("isShowVirtualKey");
    platform::setActivityBridge(fake);
    EXPECT_EQ(chooseFittingPolicy(c.width, c.height), c.expected);
    // A call that was told to fail is counted too, so the failing cases also expect exactly one
    // call.
    EXPECT_EQ(fake->methodsCalled().size(), c.android ? 1u : 0u) << "asked only on Android";
}

using P = eng::ResolutionPolicy;
// Visible virtual keys on Android give SHOW_ALL at either ratio. Otherwise the ratio decides: 1920
// / 1080 is about 1.78 and gives FIXED_HEIGHT, 1280 / 800 is 1.6 and gives SHOW_ALL, 1024 / 768 is
// about 1.33 and gives FIXED_WIDTH. The failing cases have virtualKeys set, so FIXED_HEIGHT at
// 1.78 shows that a failed call counts as no keys.
INSTANTIATE_TEST_SUITE_P(
    Fit, FittingAtStart,
    ::testing::Values(FitCase{"android_keys_wide", true, true, false, 1920, 1080, P::SHOW_ALL},
                      FitCase{"android_keys_4_3", true, true, false, 1024, 768, P::SHOW_ALL},
                      FitCase{"android_no_keys_wide", true, false, false, 1920, 1080, P::FIXED_HEIGHT},
                      FitCase{"android_call_fails_ratio_decides", true, true, true, 1920, 1080, P::FIXED_HEIGHT},
                      FitCase{"android_call_fails_16_10", true, true, true, 1280, 800, P::SHOW_ALL},
                      FitCase{"desktop_ignores_keys", false, true, false, 1920, 1080, P::FIXED_HEIGHT},
                      FitCase{"desktop_4_3", false, false, false, 1024, 768, P::FIXED_WIDTH}),
    [](const auto& i) { return std::string(i.param.name); });

// --- the script-error hook

class ErrorHookTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fake = std::make_shared<FakeActivityBridge>();
        platform::setActivityBridge(fake);
        installScriptErrorHook();
    }
    // Undoes the setup backwards: the reporter goes before the bridge it sends to, and the engine
    // comes last.
    void TearDown() override {
        eng::setErrorReporter(nullptr);
        platform::setActivityBridge(nullptr);
        EngineTest::TearDown();
    }
    // Keeps just the exception reports, so other calls made on the bridge do not disturb the
    // counts and positions the tests check.
    std::vector<FakeActivityBridge::Call> reports() const {
        std::vector<FakeActivityBridge::Call> out;
        for (const auto& c : fake->calls())
            if (c.method == "sendScriptException") out.push_back(c);
        return out;
    }
    std::shared_ptr<FakeActivityBridge> fake;
};

TEST_F(ErrorHookTest, EachFailureIsReportedOnceAndTheNextCallbackStillRuns) {
    auto& events = eng::Director::getInstance().getEventDispatcher();
    int handled = 0, ticks = 0;
    // Registered ahead of the counting listener for the same event, so handled can only reach 2 if
    // dispatch goes on after the throw.
    events.addCustomListener("224", [](eng::EventCustom&) { throw eng::Error("bad seat"); }, scene.get());
    events.addCustomListener("224", [&](eng::EventCustom&) { ++handled; }, scene.get());
    // Throws a standard exception where the listener throws eng::Error, so the hook is tried with
    // both kinds.
    scene->schedule(
        [&](float) {
            ++ticks;
            throw std::runtime_error("timer failed");
        },
        0.1f, "flaky");

    events.dispatchCustom("224");
    events.dispatchCustom("224");
    advance(0.35);

    EXPECT_EQ(handled, 2);
    EXPECT_EQ(ticks, 3) << "a failing timer keeps its schedule";
    const auto sent = reports();
    // Two dispatches give two reports, and 0.35 seconds at an interval of 0.1 give three timer
    // runs, five in total. The dispatches come first, so index 0 is the listener's report and
    // index 4 the last one of the timer.
    ASSERT_EQ(sent.size(), 5u);
    // place, traceback, kind, in that order
    ASSERT_EQ(sent[0].args.size(), 3u);
    // rfind with position 0 is a prefix test, so what follows the file name may change freely.
    // Renaming this source file would break the check.
    EXPECT_EQ(sent[0].args[0].rfind("224 (raised at StartupTest.cpp_", 0), 0u) << sent[0].args[0];
    EXPECT_EQ(sent[0].args[1].rfind("bad seat\nstack traceback:\n", 0), 0u) << sent[0].args[1];
    EXPECT_EQ(sent[0].args[2], "C++");
    EXPECT_EQ(sent[4].args[1].rfind("timer failed", 0), 0u);
}

TEST_F(ErrorHookTest, OffAndroidNothingIsSent) {
    fake->setAndroid(false);
    bool after = false;
    // guard catches the exception and answers false, and does so even when there is no Android
    // side to report to.
    EXPECT_FALSE(eng::guard("place", [] { throw eng::Error("x"); }));
    EXPECT_TRUE(eng::guard("place", [&] { after = true; }));
    EXPECT_TRUE(after);
    EXPECT_TRUE(fake->calls().empty());
}

// --- the registry

TEST(RegistryTest, LoadingTheApplicationModuleRegistersItsObjects) {
    // Fills the shared registry and view registry. The test does not undo this, so later tests in
    // the process may find these objects there.
    MyApp::loadModule();
    auto& registry = Registry::shared();
    EXPECT_NE(registry.get<NetNotifyCenter>("NetNotifyCenter"), nullptr);
    EXPECT_NE(registry.get<UIHelper>("UIHelper"), nullptr);
    // Compares addresses: the registry must hand out the same object as QmGlobalConfig::shared(),
    // not a copy with its own state.
    EXPECT_EQ(registry.get<QmGlobalConfig>("QmCfg"), &QmGlobalConfig::shared());
    EXPECT_NE(ViewRegistry::shared().find(VIEW_ROOT_HALL_LOGIN, "MainScene"), nullptr);
}

TEST(RegistryTest, RegisteringANameAgainReplacesAndTheWrongTypeFindsNothing) {
    Registry registry;
    auto first = std::make_shared<int>(1);
    registry.set("App", first);
    registry.set("App", std::make_shared<int>(2));
    EXPECT_EQ(*registry.get<int>("App"), 2);
    EXPECT_EQ(first.use_count(), 1) << "the earlier object is let go";
    // get checks the type as well as the name, so asking for a string where an int is stored
    // yields null and not a misread pointer.
    EXPECT_EQ(registry.get<std::string>("App"), nullptr);
    EXPECT_EQ(registry.get<int>("Nobody"), nullptr);
}

}  // namespace
}  // namespace felt
