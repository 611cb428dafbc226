// The settings popup: the three switches (setting, sound, what the next popup and the next run
// see), the version text, the feedback button on and off the phone, the gift-code page, the tabs,
// and every way of closing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "QMConfig.h"
#include "ShotPath.h"
#include "app/common/ClientFiles.h"
#include "app/common/QmGlobalConfig.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/setting/DZSettingGiftCodeView.h"
#include "app/games/dz/setting/DZSettingView.h"
#include "app/games/dz/setting/DZSettingsetView.h"
#include "engine/Audio.h"
#include "engine/LogCapture.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "platform/ActivityBridge.h"
#include "platform/FakeActivityBridge.h"

namespace felt::test {
namespace {

using Switch = DZSettingsetView::Switch;

// A settings file of its own, the player data model registered as the client does, and the
// sound player on a silent audio that records what it is asked.
class SettingViewTest : public PopupTest {
protected:
    // The directory name joins the run's seed and the test's name, so tests do not share a
    // settings file. Clearing it first matters because the same seed and name can come round
    // again, and a leftover file would pass for an earlier run's settings.
    void SetUp() override {
        PopupTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("felt-setting-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        DZSound::reset();
        audio = std::make_shared<eng::SilentAudio>();
        DZSound::setAudio(audio);
        QM_HALL_VERSION = "2.7.1";
    }
    // The sound player, registry, settings store, bridge and version text are process-wide, so
    // whatever a test left in them would reach the next one. The popups go first, while the scene
    // and the services still stand, and the directory goes last, once the store on it has been let
    // go.
    void TearDown() override {
        kept_.clear();
        PopupTest::TearDown();
        Registry::shared().remove("DZCommonModel");
        setSoundSettingsSource({});
        DZSound::reset();
        DZSound::setAudio(nullptr);
        setUserSettings(nullptr);
        platform::setActivityBridge(nullptr);
        QM_HALL_VERSION.clear();
        std::filesystem::remove_all(dir);
    }

    // The run starts: the store is read from the file, as the player data service does it.
    void startRun(int64_t music = -1, int64_t effect = -1, int64_t voice = -1) {
        auto store = std::make_shared<eng::Settings>(dir / "settings.json");
        // A negative argument leaves its key unwritten, so a plain startRun() takes what the file
        // already holds. The stored values read backwards: 0 is on and 1 is off, so startRun(1,
        // -1, -1) begins with the music off.
        if (music >= 0) store->setInt("music", music);
        if (effect >= 0) store->setInt("effect", effect);
        if (voice >= 0) store->setInt("voice", voice);
        setUserSettings(store);
        model = std::make_shared<DZCommonModel>();
        Registry::shared().set("DZCommonModel", model);
        // The source outlives this call, and a strong pointer in it would keep a replaced model
        // alive. Once the model is gone, the source answers with default settings.
        std::weak_ptr<DZCommonModel> weak = model;
        setSoundSettingsSource([weak] {
            auto m = weak.lock();
            return m ? m->getSettingInfo() : SoundSettings{};
        });
    }

    // The 0.3 s is longer than the 0.2 s the popup enter action takes to reach full size, so taps
    // that follow do not land on a growing popup. The raw pointer stays valid until TearDown
    // because kept_ shares ownership.
    DZSettingView* open() {
        auto view = DZSettingView::create();
        running()->addChild(view);
        kept_.push_back(view);  // kept, so a closed popup can still be asked about
        advance(0.3);
        return view.get();
    }
    // Gives null when another tab's page is showing, which is why callers assert on it before use.
    DZSettingsetView* setPage(DZSettingView* view) { return dynamic_cast<DZSettingsetView*>(view->page()); }
    bool attached(eng::Node* n) const { return n->getParent() != nullptr; }
    // An empty path from shotPath means no picture is wanted, and the call then does nothing.
    void shot(const std::string& file) {
        if (auto path = shotPath(file); !path.empty()) saveShot(path);
    }
    // Reads the file through a second Settings object instead of the live store, so it sees just
    // what has reached the disk. The fallback of -1 tells a key that was not written from a stored
    // 0 or 1.
    int64_t stored(const char* key) const { return eng::Settings(dir / "settings.json").getInt(key, -1); }

    std::filesystem::path dir;
    std::shared_ptr<eng::SilentAudio> audio;
    std::shared_ptr<DZCommonModel> model;

private:
    std::vector<std::shared_ptr<eng::Node>> kept_;
};

// Ties together the names one setting goes by in the page, the store and the model. They are not
// interchangeable: the effects switch is "effect" in the store but musiceffect in SoundSettings.
struct SwitchCase {
    const char* name;
    Switch which;
    const char* key;  // in the settings store
    // A pointer to member, so the test can walk the three fields and compare each one with the
    // field that should have changed.
    int64_t SoundSettings::*field;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchTest : public SettingViewTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, ATapFlipsOnlyItsOwnSettingAndTheNextPopupAndRunSeeIt) {
    const SwitchCase& c = GetParam();
    startRun();
    DZSettingView* view = open();
    DZSettingsetView* page = setPage(view);
    ASSERT_NE(page, nullptr);
    eng::ui::Button* toggle = page->toggle(c.which);
    EXPECT_EQ(toggle->getNormalImage(), DZSettingsetView::IMAGE_ON);

    tap(page, DZSettingsetView::SWITCH_NAMES[c.which]);
    EXPECT_EQ(page->state(c.which), 1);
    EXPECT_EQ(toggle->getNormalImage(), DZSettingsetView::IMAGE_OFF);
    // For the music case this expects music 1, musiceffect 0 and voice 0.
    for (int64_t SoundSettings::*f : {&SoundSettings::music, &SoundSettings::musiceffect, &SoundSettings::voice})
        EXPECT_EQ(model->getSettingInfo().*f, f == c.field ? 1 : 0) << "only its own setting moves";
    // No key was in the file before the tap, so a 0 for the two other settings proves they were
    // written too; a missing key would read as -1.
    for (const char* key : {"music", "effect", "voice"})
        EXPECT_EQ(stored(key), std::string(key) == c.key ? 1 : 0) << key << ": all three are written at once";

    // Another tab and back: a new page in the stored state.
    tap(view, "Button_about");
    tap(view, "Button_set");
    // The tab changes replaced the page, so the earlier page and toggle pointers must not be used
    // from here on.
    page = setPage(view);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->state(c.which), 1);
    EXPECT_EQ(page->toggle(c.which)->getNormalImage(), DZSettingsetView::IMAGE_OFF);

    // A new popup, then a new run reading the file.
    view->close();
    advance(0.5);
    EXPECT_EQ(setPage(open())->state(c.which), 1);
    // Called without arguments, this writes nothing and builds a new store and model, so the 1
    // seen next can only have come from the file.
    startRun();
    DZSettingsetView* next = setPage(open());
    EXPECT_EQ(next->state(c.which), 1);
    EXPECT_EQ(next->toggle(c.which)->getNormalImage(), DZSettingsetView::IMAGE_OFF);

    tap(next, DZSettingsetView::SWITCH_NAMES[c.which]);
    EXPECT_EQ(next->state(c.which), 0);
    EXPECT_EQ(next->toggle(c.which)->getNormalImage(), DZSettingsetView::IMAGE_ON);
    EXPECT_EQ(stored(c.key), 0);
}

const SwitchCase SWITCHES[] = {
    {"music", Switch::MUSIC, "music", &SoundSettings::music},
    {"effects", Switch::EFFECT, "effect", &SoundSettings::musiceffect},
    {"voice", Switch::VOICE, "voice", &SoundSettings::voice},
};
// Uses the case name as the test's suffix. GoogleTest wants these unique and made of letters,
// digits and underscores, so a new row in SWITCHES needs such a name.
INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(SWITCHES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SettingViewTest, SwitchesStandWhereThePageSaysOverTheirRows) {
    startRun();
    DZSettingsetView* page = setPage(open());
    const eng::Size s = page->getContentSize();
    // With a width of zero the expected x positions would all collapse to 0 and the comparison
    // would prove little.
    ASSERT_GT(s.width, 0);
    const eng::Vec2 expected[] = {{0.30f * s.width, 0.92f * s.height}, {0.78f * s.width, 0.92f * s.height},
                                  {0.30f * s.width, 0.70f * s.height}};
    // The index is cast straight to Switch, so the order of expected has to follow the enum's
    // values. On a page 1000 wide the x positions would be 300, 780 and 300.
    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 p = page->toggle(static_cast<Switch>(i))->getPosition();
        EXPECT_NEAR(p.x, expected[i].x, 0.01) << i;
        EXPECT_NEAR(p.y, expected[i].y, 0.01) << i;
    }
}

TEST_F(SettingViewTest, MusicSwitchedOffInAnEarlierRunShowsOffAndKeepsTheLobbySilent) {
    startRun(1, -1, -1);
    DZSettingsetView* page = setPage(open());
    EXPECT_EQ(page->toggle(Switch::MUSIC)->getNormalImage(), DZSettingsetView::IMAGE_OFF);
    EXPECT_EQ(page->toggle(Switch::EFFECT)->getNormalImage(), DZSettingsetView::IMAGE_ON);
    // Asks the sound player directly, not through the page: the refusal comes from DZSound reading
    // the settings source that startRun installed.
    DZSound::playMusic(DZSound::musicFile("BACK_GROUND_MUSIC"), true);
    EXPECT_EQ(audio->musicStarts(), 0);

    tap(page, "Button_music");
    EXPECT_TRUE(audio->isMusicPlaying()) << "switched on, the lobby music starts";
    EXPECT_EQ(audio->currentMusic(), "sound/dz_bg.mp3");
}

TEST_F(SettingViewTest, MusicOffStopsTheLobbyMusicAtOnceAndOnRestartsIt) {
    startRun();
    DZSound::playMusic(DZSound::musicFile("BACK_GROUND_MUSIC"), true);
    ASSERT_TRUE(audio->isMusicPlaying());
    DZSettingsetView* page = setPage(open());
    // Drops the request made by playMusic above, so the list compared after the first tap holds
    // that tap's work alone.
    audio->clearRequests();

    tap(page, "Button_music");
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->requests(), (std::vector<eng::AudioRequest>{{"stopMusic", "", false, eng::NO_EFFECT}}));
    tap(page, "Button_music");
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "sound/dz_bg.mp3");
    // One start from the playMusic call and one from the second tap; clearRequests empties the
    // request list but leaves this count as it was.
    EXPECT_EQ(audio->musicStarts(), 2);
    EXPECT_EQ(audio->requests().back().loop, true);
}

TEST_F(SettingViewTest, EffectsOffPausesWhatPlaysAndOnResumesNothing) {
    startRun();
    // A looping effect, so it is still playing when the switch is tapped, and its handle lets the
    // test follow that one effect through both taps.
    const eng::EffectHandle playing = DZSound::playEffectLoop(DZSound::effectFile("MY_TURN_LEFT_FIVE_SECOND"));
    ASSERT_NE(playing, eng::NO_EFFECT);
    DZSettingsetView* page = setPage(open());

    tap(page, "Button_effect");
    EXPECT_EQ(audio->effectState(playing), eng::EffectState::PAUSED);
    EXPECT_EQ(DZSound::playEffect(DZSound::effectFile("DEALCARD")), eng::NO_EFFECT) << "effects are off";

    tap(page, "Button_effect");
    // Switching on only lifts the block on new effects. Code that needs the paused loop again
    // cannot count on the switch to bring it back.
    EXPECT_EQ(audio->effectState(playing), eng::EffectState::PAUSED) << "a paused effect stays paused";
    EXPECT_NE(DZSound::playEffect(DZSound::effectFile("DEALCARD")), eng::NO_EFFECT) << "new ones play again";
}

TEST_F(SettingViewTest, TheVoiceSwitchAsksNothingOfTheSoundPlayer) {
    startRun();
    DZSound::playMusic(DZSound::musicFile("BACK_GROUND_MUSIC"), true);
    DZSettingsetView* page = setPage(open());
    audio->clearRequests();
    // Three taps go 0, 1, 0, 1: both directions are exercised and the voice ends off, which is
    // what GLOBAL_VOICE_ENABLE is then checked for.
    tap(page, "Button_voice");
    tap(page, "Button_voice");
    tap(page, "Button_voice");
    EXPECT_TRUE(audio->requests().empty());
    EXPECT_FALSE(GLOBAL_VOICE_ENABLE());
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST_F(SettingViewTest, TheVersionIsTheRunsVersionText) {
    startRun();
    // The first value equals the one from SetUp; the second differs, so a text fixed in the layout
    // or kept from the first popup would fail.
    for (const char* version : {"2.7.1", "1.0.0"}) {
        QM_HALL_VERSION = version;
        DZSettingView* view = open();
        auto* label = dynamic_cast<eng::Label*>(getNode(view, "Text_version"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), version);
        view->close();
        advance(0.5);
    }
}

TEST_F(SettingViewTest, WithoutARegisteredModelTheSwitchesStillReachTheStore) {
    // Sets the store but skips startRun, so no model is registered. The log capture has to exist
    // before open(), since opening the popup is what reports the absent model.
    setUserSettings(std::make_shared<eng::Settings>(dir / "settings.json"));
    eng::test::LogCapture log;
    DZSettingsetView* page = setPage(open());
    EXPECT_EQ(log.problems("no DZCommonModel"), 1);
    tap(page, "Button_effect");
    EXPECT_EQ(stored("effect"), 1);
}

TEST_F(SettingViewTest, TheFeedbackButtonOpensThePhonesFeedbackScreenOnlyOnThePhone) {
    startRun();
    for (bool android : {false, true}) {
        // A new fake for each round starts with no recorded calls, so the phone round is not
        // judged by what the other one left behind.
        auto fake = std::make_shared<platform::FakeActivityBridge>();
        fake->setAndroid(android);
        platform::setActivityBridge(fake);
        DZSettingView* view = open();
        tap(view, "Button_agent");
        ASSERT_EQ(view->page()->getName(), "DZSettingAgentView");
        tap(view->page(), "Button_1");
        std::vector<std::string> methods;
        for (const auto& call : fake->calls()) methods.push_back(call.method);
        // Compares the whole list, so a second call or a different method on the phone fails as
        // surely as any call off it.
        EXPECT_EQ(methods, android ? std::vector<std::string>{"showUMengBackAgent"} : std::vector<std::string>{})
            << (android ? "on" : "off") << " the phone";
        EXPECT_TRUE(attached(view)) << "the popup stays";
        view->close();
        advance(0.5);
    }
}

TEST_F(SettingViewTest, RedeemOnlyLogsTheCodeAndTheFieldIsEmptyOnEveryVisit) {
    startRun();
    DZSettingView* view = open();
    tap(view, "Button_code");
    auto* page = dynamic_cast<DZSettingGiftCodeView*>(view->page());
    ASSERT_NE(page, nullptr);
    for (const char* code : {"", "VIP-2026"}) {
        eng::test::LogCapture log;
        page->codeField()->setString(code);
        tap(page, "Button_duihuan");
        const auto lines = log.lines();
        ASSERT_FALSE(lines.empty()) << code;
        // The code is appended directly to the prefix: VIP-2026 gives "info
        // ----------codeVIP-2026". Only the last line is compared, so other lines may come before
        // it.
        EXPECT_EQ(lines.back(), std::string("info ----------code") + code + "\n");
    }
    EXPECT_EQ(running()->getChildrenCount(), 2u) << "nothing is opened over the popup";
    tap(view, "Button_set");
    tap(view, "Button_code");
    // Fetched again because going to another tab and back makes a new page, and the old pointer
    // may no longer be valid.
    page = dynamic_cast<DZSettingGiftCodeView*>(view->page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->codeField()->getString(), "");
}

// One row per tab, naming its button, the two sprites that mark it as selected and the page it
// shows. The first three are looked up in the popup by name, so their spelling has to match the
// node names exactly.
struct TabCase {
    const char* button;
    const char* light;
    const char* caption;
    const char* page;
};
const TabCase TABS[] = {
    {"Button_set", "Sprite_light_set", "Sprite_title_set_s", "DZSettingsetView"},
    {"Button_agent", "Sprite_light_agnet", "Sprite_title_agent_s", "DZSettingAgentView"},
    {"Button_code", "Sprite_light_code", "Sprite_title_code_s", "DZSettingGiftCodeView"},
    {"Button_about", "Sprite_light_about", "Sprite_title_about_s", "DZSettingAboutView"},
};

TEST_F(SettingViewTest, EachTabShowsOnlyItsOwnHighlightCaptionAndPageAndTheSelectedTabDoesNothing) {
    startRun();
    DZSettingView* view = open();
    EXPECT_EQ(view->getName(), DZSettingView::NAME);
    // Tab 1 first, then every tab from the last one back, so each move leaves another tab.
    for (int t : {0, 3, 2, 1, 0}) {
        tap(view, TABS[t].button);
        // Rows count from 0 and the popup's tabs from 1, so a tap on Button_about, row 3, must
        // give index 4.
        EXPECT_EQ(view->selectIndex(), t + 1);
        eng::Node* holder = getNode(view, "Panel_child");
        // A count of one shows the previous page was taken out and not left under the new one.
        ASSERT_EQ(holder->getChildrenCount(), 1u) << TABS[t].button;
        EXPECT_EQ(view->page()->getName(), TABS[t].page);
        EXPECT_GT(view->page()->getContentSize().width, 0) << "the page takes its layout's size";
        for (int o = 0; o < 4; ++o) {
            EXPECT_EQ(getNode(view, TABS[o].light)->isVisible(), o == t) << TABS[t].button << " " << TABS[o].light;
            EXPECT_EQ(getNode(view, TABS[o].caption)->isVisible(), o == t) << TABS[t].button << " " << TABS[o].caption;
        }
    }
    // Holding a reference keeps the old page's memory in use. Without it a replacement page could
    // be given the same address and the pointer comparison would pass by accident.
    std::shared_ptr<eng::Node> before = view->page()->shared_from_this();
    tap(view, "Button_set");
    EXPECT_EQ(view->page(), before.get()) << "a tap on the selected tab keeps its page";
}

TEST_F(SettingViewTest, TheAboutTextGetsTheDefaultFont) {
    startRun();
    DZSettingView* view = open();
    tap(view, "Button_about");
    auto* text = dynamic_cast<eng::Label*>(getNode(view->page(), "Text_1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFontFamily(), getQmConfig("DEFAULT_FONT_NAME", "Arial"));
}

TEST_F(SettingViewTest, EveryWayOutClosesWithTheAnimationAndTheBackKeyEntryGoesWithIt) {
    startRun();
    for (const char* how : {"Button_x", "Image_color", "back"}) {
        DZSettingView* view = open();
        // The popup puts its back-key entry in the table of the view beneath it, so the check
        // looks at under and not at the popup.
        ASSERT_FALSE(under->listener_table().empty());
        EXPECT_EQ(under->listener_table().back().name, "DZSettingView");
        // The back key has no node to tap, and Image_color is reached through a point near the
        // corner of the screen; just Button_x is tapped by name.
        if (std::string(how) == "back") pressBack();
        else if (std::string(how) == "Image_color") tapAt({30, 30});
        else tap(view, how);
        EXPECT_TRUE(view->isClosing()) << how;
        // Had the tap been accepted, selectIndex would be 4; staying at 1 shows that a closing
        // popup ignores its tabs.
        tap(view, "Button_about");  // a late tap while it shrinks
        EXPECT_EQ(view->selectIndex(), 1) << how;
        // The exit action takes 0.4 s, so the popup is still attached at 0.2 s and gone by 0.5 s.
        advance(0.2);
        EXPECT_TRUE(attached(view)) << how << ": still shrinking";
        advance(0.3);
        EXPECT_FALSE(attached(view)) << how;
        // The entry must be gone with the popup, or a later back press would still find it. It
        // also leaves the table empty for the next way out.
        EXPECT_TRUE(under->listener_table().empty()) << how;
    }
}

TEST_F(SettingViewTest, Screenshots) {
    // Effects start switched off, so the first picture shows both switch images, and the fixed
    // version text keeps the pictures the same from run to run.
    startRun(-1, 1, -1);
    QM_HALL_VERSION = "1.0.0";
    dressScene();
    DZSettingView* view = open();
    shot("setting_switches.png");
    for (const char* tab : {"Button_agent", "Button_code", "Button_about"}) {
        tap(view, tab);
        advance(0.1);
        shot(std::string("setting_") + tab + ".png");
    }
}

}  // namespace
}  // namespace felt::test
