// The account login and register popups: what each confirm hands on and when it refuses, the
// warnings in their order, closing, the back key, and the switch to registering.
#include <gtest/gtest.h>

#include "PopupFixture.h"
#include "ShotPath.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/hall/login/LoginGameView.h"
#include "app/games/hall/login/LoginScene.h"
#include "app/games/hall/login/RegisterGameView.h"
#include "engine/ui/TextField.h"

namespace felt::test {
namespace {

// Listens for the login, register and open-register events and writes each one down, so a test can
// compare what a popup raised, how often and in which order. Popups are opened on the running
// scene and time moves only through advance().
class AccountPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        auto& events = eng::Director::getInstance().getEventDispatcher();
        for (const char* name : {EVENT_LOGIN_VARLO.name, EVENT_REGSITER_VARLO.name, EVENT_REGISTER_VIEW.name})
            events.addCustomListenerFixed(
                name,
                [this, name](eng::EventCustom& e) {
                    // The pointer form of any_cast gives null for an event without an account,
                    // which is then recorded with two empty strings.
                    const auto* a = std::any_cast<VarloAccount>(&e.data);
                    raised.push_back({name, a ? a->account : "", a ? a->code : ""});
                },
                1);
    }
    template <class View>
    View* open() {
        auto view = View::create();
        running()->addChild(view);
        // The raw pointer returned below stays valid only because of this reference.
        kept_.push_back(view);  // alive after it closes, so the test can see it has gone
        advance(0.3);  // the panel has opened
        return view.get();
    }
    bool attached(eng::Node* n) const { return n->getParent() != nullptr; }
    void TearDown() override {
        // Lets go of the popups before the base fixture takes down what it set up.
        kept_.clear();
        PopupTest::TearDown();
    }
    void shot(const std::string& file) {
        // An empty path means no picture is wanted, and the test goes on without one.
        if (auto path = shotPath(file); !path.empty()) saveShot(path);
    }

    struct Raised {
        std::string event, account, code;
        // Lets whole vectors be compared, so a second or an extra event fails a test as surely as
        // a wrong one.
        bool operator==(const Raised&) const = default;
    };
    std::vector<Raised> raised;

private:
    std::vector<std::shared_ptr<eng::Node>> kept_;
};

struct ConfirmCase {
    const char* name;
    const char* account;
    const char* code;
    bool handsOn;
};
// Googletest finds this by argument type; otherwise it would print the struct's raw bytes.
void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.name; }

class LoginConfirmTest : public AccountPopupTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(LoginConfirmTest, HandsOnAccountAndPasswordOnlyWhenBothAreGiven) {
    const ConfirmCase& c = GetParam();
    auto* popup = open<LoginGameView>();
    EXPECT_TRUE(popup->codeField()->isPasswordEnabled());
    popup->accountField()->setString(c.account);
    popup->codeField()->setString(c.code);
    tap(popup, "Button_queding");
    // Long enough for the closing animation, so a popup still attached afterwards has really
    // stayed open.
    advance(0.5);
    if (c.handsOn) {
        EXPECT_EQ(raised, (std::vector<Raised>{{EVENT_LOGIN_VARLO.name, c.account, c.code}}));
        EXPECT_FALSE(attached(popup));
    } else {
        EXPECT_TRUE(raised.empty());
        EXPECT_TRUE(attached(popup)) << "the popup stays, silently";
    }
}

const ConfirmCase CONFIRMS[] = {
    {"both", "player1", "secret", true},
    {"no_account", "", "secret", false},
    {"no_password", "player1", "", false},
    {"neither", "", "", false},
};
// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Confirms, LoginConfirmTest, ::testing::ValuesIn(CONFIRMS),
                         [](const auto& p) { return std::string(p.param.name); });

// raised is not cleared between the rounds, so the check at the end covers all three ways out,
// including the late taps.
TEST_F(AccountPopupTest, EveryWayOutClosesWithTheAnimationAndActsOnce) {
    for (const char* how : {"Button_x", "Image_color", "back"}) {
        auto* popup = open<LoginGameView>();
        EXPECT_EQ(popup->getName(), LoginGameView::NAME);
        if (std::string(how) == "back") pressBack();
        else if (std::string(how) == "Image_color") tapAt({40, 600});  // the backdrop around the panel
        else tap(popup, how);
        EXPECT_TRUE(popup->isClosing()) << how;
        advance(0.2);
        // Still attached after 0.2 s and gone after 0.5 s: this brackets the animation without
        // fixing its exact length.
        EXPECT_TRUE(attached(popup)) << how << ": still shrinking";
        // Without a guard in the closing popup this would raise EVENT_REGISTER_VIEW and fail the
        // last check.
        tap(popup, "Button_register");  // a late tap while it shrinks
        advance(0.3);
        EXPECT_FALSE(attached(popup)) << how;
    }
    EXPECT_TRUE(raised.empty());
}

TEST_F(AccountPopupTest, RegisterClosesThenAsksForTheRegisterPopupWhichTheSceneOpensHalfASecondLater) {
    auto* popup = open<LoginGameView>();
    tap(popup, "Button_register");
    EXPECT_TRUE(popup->isClosing());
    // The event carries no account, hence the two empty strings.
    EXPECT_EQ(raised, (std::vector<Raised>{{EVENT_REGISTER_VIEW.name, "", ""}}));

    // The login scene's part, on a scene of its own.
    class Opener : public LoginScene {
    public:
        using LoginScene::onRegisterView;
    };
    // The handler is called directly; the popup is then looked for in the running scene, not in
    // this one.
    Opener opener;
    opener.onRegisterView();
    // Absent at 0.45 s and present at 0.55 s, which puts the half-second delay between the two
    // checks.
    advance(0.45);
    EXPECT_EQ(running()->getChildByName(RegisterGameView::NAME), nullptr);
    advance(0.1);
    EXPECT_NE(running()->getChildByName(RegisterGameView::NAME), nullptr);
}

// warningKey picks the branch of the test as well as the text expected in the warning.
struct RegisterCase {
    const char* name;
    const char* account;
    const char* code;
    const char* recode;
    const char* warningKey;  // null: handed on
};
void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.name; }

class RegisterConfirmTest : public AccountPopupTest, public ::testing::WithParamInterface<RegisterCase> {};

// A case can break both rules at once: an empty account with "abc" and "xyz" must get the
// empty-field warning, which shows that this check comes first. An empty password or repeat also
// differs from its partner and must get the same warning. Only "abc" against "abd" with an account
// given reaches the comparison.
TEST_P(RegisterConfirmTest, EmptyFieldsAreRefusedBeforeThePasswordsAreCompared) {
    const RegisterCase& c = GetParam();
    auto* popup = open<RegisterGameView>();
    EXPECT_FALSE(popup->warning()->isVisible());
    EXPECT_TRUE(popup->codeField()->isPasswordEnabled());
    EXPECT_TRUE(popup->recodeField()->isPasswordEnabled());
    popup->accountField()->setString(c.account);
    popup->codeField()->setString(c.code);
    popup->recodeField()->setString(c.recode);
    tap(popup, "Button_queding");
    if (c.warningKey) {
        EXPECT_TRUE(popup->warning()->isVisible());
        EXPECT_EQ(popup->warning()->getString(), DZCommonWords::get(c.warningKey));
        EXPECT_TRUE(raised.empty());
        // Gives a wrongly started closing time to finish before the popup is checked.
        advance(0.5);
        EXPECT_TRUE(attached(popup));
        shot(std::string("ls-register-") + c.name + ".png");
    } else {
        // Only the account and one password are handed on; the repeat serves the comparison alone.
        EXPECT_EQ(raised, (std::vector<Raised>{{EVENT_REGSITER_VARLO.name, c.account, c.code}}));
        advance(0.5);
        EXPECT_FALSE(attached(popup));
    }
}

const RegisterCase REGISTERS[] = {
    {"empty_account_and_unequal", "", "abc", "xyz", "GLOBAL_DZ_ACCOUNT_CODE_NULL"},
    {"empty_repeat", "player1", "abc", "", "GLOBAL_DZ_ACCOUNT_CODE_NULL"},
    {"empty_password", "player1", "", "abc", "GLOBAL_DZ_ACCOUNT_CODE_NULL"},
    {"unequal", "player1", "abc", "abd", "GLOBAL_DZ_CODE_ERROR"},
    {"equal", "player1", "abc", "abc", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Registers, RegisterConfirmTest, ::testing::ValuesIn(REGISTERS),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AccountPopupTest, AWarningStaysUntilReplacedAndTheBackKeyClosesTheRegisterPopup) {
    auto* popup = open<RegisterGameView>();
    // All three fields are still empty here, so the first warning is the one for empty fields.
    tap(popup, "Button_queding");
    EXPECT_EQ(popup->warning()->getString(), DZCommonWords::get("GLOBAL_DZ_ACCOUNT_CODE_NULL"));
    popup->accountField()->setString("player1");
    EXPECT_TRUE(popup->warning()->isVisible()) << "typing does not hide it";
    popup->codeField()->setString("abc");
    popup->recodeField()->setString("abd");
    tap(popup, "Button_queding");
    // The same label now shows the second text: a new confirm replaces the warning.
    EXPECT_EQ(popup->warning()->getString(), DZCommonWords::get("GLOBAL_DZ_CODE_ERROR"));
    pressBack();
    advance(0.5);
    EXPECT_FALSE(attached(popup));
    EXPECT_TRUE(raised.empty());
}

// The frame is as high as the design, 640, so the scale is 1 and the visible width grows from 1136
// to 1386. The panel's centre is then 1386 / 2 = 693 by 640 / 2 = 320. The sizes are set before
// the popups open, so they are laid out for the wide screen.
TEST_F(AccountPopupTest, OnAWideScreenThePanelIsCentredOverAFullBackdrop) {
    auto& d = eng::Director::getInstance();
    d.setDesignResolution({1136, 640}, eng::ResolutionPolicy::FIXED_HEIGHT);
    d.setFrameSize(1386, 640);
    // Both popups are open before the first check runs, the register popup added after the login
    // one. The list's type is spelled out because the two pointers differ in type.
    for (eng::Node* popup : std::initializer_list<eng::Node*>{open<LoginGameView>(), open<RegisterGameView>()}) {
        EXPECT_EQ(getNode(popup, "Image_bg")->getPosition(), (eng::Vec2{693, 320}));
        EXPECT_EQ(getNode(popup, "Image_color")->getContentSize(), (eng::Size{1386, 640}));
    }
}

// Has no expectations of its own; it only sets up the two popups for pictures.
TEST_F(AccountPopupTest, Screenshots) {
    dressScene();
    auto* login = open<LoginGameView>();
    login->accountField()->setString("player1");
    login->codeField()->setString("secret");
    shot("ls-account-popup.png");
    // Removed directly, without the closing animation, so that it does not show in the second
    // picture.
    login->removeFromParent();
    advance(0.1);
    auto* reg = open<RegisterGameView>();
    reg->accountField()->setString("player1");
    reg->codeField()->setString("abc");
    reg->recodeField()->setString("abd");
    // The unequal passwords bring up the warning, so the picture includes it.
    tap(reg, "Button_queding");
    shot("ls-register-popup.png");
}

}  // namespace
}  // namespace felt::test
