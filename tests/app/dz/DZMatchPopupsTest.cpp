/*
 * Drives the tournament popups through a real widget tree: a record is put into the tournament
 * model, a popup is shown on the scene, taps and timers are run, and the label texts, list rows
 * and sent command ids are read back. The fixture shares its tournament and bag clients with the
 * popups through the Registry, so these must be registered before a popup is created. Server
 * answers come in either as encoded frames through the connection or as a model update followed by
 * its event, with the model changed first because the tabs fill from it. Server time is a plain
 * field that the tests move by hand, apart from the scene clock that advance() runs. Two suites
 * need no scene and check the prize text and contact field functions directly.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/ShotPath.h"
#include "app/common/Registry.h"
#include "app/games/dz/bag/DZBagLogic.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/mtt/DZMTTContactUserView.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTMatchInfoBriefView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoRaiseBlindView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoRankView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoRewardView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoView.h"
#include "app/games/dz/mtt/DZMTTMatchText.h"
#include "app/games/dz/mtt/DZMatchResultPopup.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/table/TableWidgetFixture.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"

namespace felt {
namespace {

// The id addMatch gives to a record that has none, and the one open() asks for. A record listed
// under another id would leave open() showing an unknown match.
constexpr int64_t MATCH = 42;

// A start time at 20:05 local time on a day in March, whatever the machine's zone.
int64_t localStart() {
    // Zeroed first, so the seconds and the fields not set below do not hold stray values when
    // mktime reads them.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so 2027 is stored as 127 and month 2 is March.
    tm.tm_year = 2027 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 20;
    tm.tm_min = 5;
    // A negative value lets mktime work out whether daylight saving applies on that day; a fixed 0
    // or 1 could move the result by an hour in some zones.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// The tournament popups on a plain scene, over the tournament, table and bag clients of an
// offline "game" connection.
class MatchPopupTest : public test::TableWidgetTest {
protected:
    void SetUp() override {
        // The base goes first because the clients below are built on its center.
        TableWidgetTest::SetUp();
        // The clock is a lambda over the fixture, so it reads svrNow at each call. A test can
        // therefore change svrNow after the popup is open and the logic sees the new time.
        mtt = std::make_shared<DZMTTLogic>(center, [this] { return svrNow; });
        bag = std::make_shared<DZBagLogic>(center);
        Registry::shared().set("DZMTTLogic", mtt);
        Registry::shared().set("DZBagLogic", bag);
        Registry::shared().set("DZItemModel", std::make_shared<DZItemModel>());
    }
    void TearDown() override {
        // The registry shares ownership of the clients, so it is emptied before the fixture drops
        // its own pointers. Both go before the base tears down the center they were built on.
        Registry::shared().clear();
        mtt.reset();
        bag.reset();
        TableWidgetTest::TearDown();
    }

    DZMTTModel& model() { return *mtt->model(); }
    // One listed tournament, signed up for in the sign-up window unless changed.
    DZMatchInfo& addMatch(DZMatchInfo info = {}) {
        // Zero and the empty name count as "not set" and get defaults, so a test fills in just the
        // fields it is about.
        if (info.matchID == 0) info.matchID = MATCH;
        if (info.name.empty()) info.name = "周末锦标赛";
        // Replaces the list with this one record, which is why front() below is the record just
        // added. The returned reference is the model's own entry: writing to it changes what the
        // popups read.
        model().updateMatchInfoList({info});
        return model().getMatchList().front();
    }
    std::shared_ptr<DZMTTMatchInfoView> open() {
        auto view = DZMTTMatchInfoView::create(MATCH);
        show(view);
        return view;
    }
    // On the scene, with the opening action done, so taps land where the buttons are drawn.
    void show(const eng::NodePtr& popup) {
        // Drawn at order 10 under the fixture's node, which is also where the tests look to see
        // whether a popup is still attached.
        under->addChild(popup, 10);
        advance(0.3);
    }
    // The backdrop is tapped in a corner, outside the window over its centre.
    void tapOn(eng::Node* root, const std::string& name) {
        // A tap aimed at the backdrop's own centre would land on the window lying over it, hence
        // the fixed corner point.
        if (name == "Image_color")
            tapAt({12, 12});
        else
            tap(root, name);
    }
    template <class T>
    T* tabOf(const DZMTTMatchInfoView& view) {
        auto* t = dynamic_cast<T*>(view.tabView());
        EXPECT_NE(t, nullptr);
        return t;
    }
    static std::string textOf(eng::Node* root, const std::string& name) {
        // A missing node or one of another type records a failure under its name and yields an
        // empty string, so the test runs on and reports its other mismatches too.
        auto* l = dynamic_cast<eng::Label*>(getNode(root, name));
        EXPECT_NE(l, nullptr) << name;
        return l ? l->getString() : std::string();
    }
    // Reads a list into plain strings, one inner vector per row with the cells in the order they
    // are asked for, so a whole table can be compared in one expectation.
    static std::vector<std::vector<std::string>> rowsOf(eng::Node* tab, const std::string& list,
                                                       std::initializer_list<const char*> cells) {
        auto* lv = dynamic_cast<eng::ui::ListView*>(getNode(tab, list));
        EXPECT_NE(lv, nullptr);
        std::vector<std::vector<std::string>> out;
        // An empty result normally means an empty list. When the list itself is missing, the
        // failure recorded above tells the two apart.
        if (!lv) return out;
        for (const auto& item : lv->getItems()) {
            std::vector<std::string> row;
            for (const char* c : cells) row.push_back(textOf(item.get(), c));
            out.push_back(row);
        }
        return out;
    }
    // Counts over everything sent since the fixture was set up, opening requests included. Tests
    // that repeat an action in a loop take the count before and compare the difference.
    size_t countSent(uint16_t id) const {
        size_t n = 0;
        for (auto s : sentIds()) n += s == id;
        return n;
    }
    // Looks under the fixture's node first and then directly under the running scene, and returns
    // the first dialog found, or null when neither holds one.
    DZPopupLayer* dialog() const {
        for (const auto& c : under->getChildren())
            if (auto* d = dynamic_cast<DZPopupLayer*>(c.get())) return d;
        for (const auto& c : running()->getChildren())
            if (auto* d = dynamic_cast<DZPopupLayer*>(c.get())) return d;
        return nullptr;
    }
    // Saves a picture when shotPath returns a path for the name and does nothing otherwise, so the
    // expectations around it must not depend on a file being written.
    void shot(const char* file) {
        if (auto path = test::shotPath(file); !path.empty()) {
            dressScene();
            saveShot(path);
        }
    }

    // Server time in seconds, read by the clock lambda. advance() does not touch it: a test that
    // needs both clocks to move has to change both.
    int64_t svrNow = 1'800'000'000;
    std::shared_ptr<DZMTTLogic> mtt;
    std::shared_ptr<DZBagLogic> bag;
};

// ---- the popup frame

TEST_F(MatchPopupTest, OpensOnDetailsAsksForPrizesEveryTimeAndSwitchesTabsAfresh) {
    DZMatchInfo& m = addMatch();
    // A place is its first rank, the number of ranks it covers and its prizes; a prize is its
    // type, its amount and a name. Here rank 1 alone wins 500 of type 0.
    m.rewards = std::vector<DZMatchRewardPlace>{{1, 1, {{0, 500, ""}}}};
    auto view = open();
    EXPECT_EQ(countSent(commandId<QueryMatchPriceClientMsg>()), 1u);  // even with prizes stored
    EXPECT_NE(dynamic_cast<DZMTTMatchInfoBriefView*>(view->tabView()), nullptr);

    struct Step {
        const char* button;
        DZMTTMatchInfoView::TabKind kind;
    };
    // Details comes last although it is the tab already open, so the final step returns to it and
    // can show that a new tab object was made.
    const Step steps[] = {{"Button_reward", DZMTTMatchInfoView::TabKind::REWARD},
                          {"Button_smb", DZMTTMatchInfoView::TabKind::RAISE_BLIND},
                          {"Button_rank", DZMTTMatchInfoView::TabKind::RANK},
                          {"Button_matchsm", DZMTTMatchInfoView::TabKind::BRIEF}};
    // Holding the first tab by shared pointer keeps its memory in use. Without that, the new
    // details tab could be allocated at the same address and the pointer comparison at the end
    // would fail by chance.
    eng::NodePtr first = view->tabView()->shared_from_this();
    for (const auto& s : steps) {
        tap(view.get(), s.button);
        frame(0);
        EXPECT_EQ(view->currentTab(), s.kind) << s.button;
        ASSERT_NE(view->tabView(), nullptr);
        // The old tab must have left the container, not merely be covered by the new one.
        EXPECT_EQ(view->tabView()->getParent()->getChildrenCount(), 1u) << "one tab at a time";
        // Brightness marks the selected tab, so the tapped button must be bright and the others
        // must not, checked after each switch.
        for (const char* b : DZMTTMatchInfoView::TAB_BUTTONS)
            EXPECT_EQ(static_cast<eng::ui::Button*>(getNode(view.get(), b))->isBright(), std::string(b) == s.button)
                << s.button << " / " << b;
    }
    EXPECT_NE(view->tabView(), first.get()) << "the details tab is made again";
}

TEST_F(MatchPopupTest, BackKeyBackdropAndCloseButtonCloseThePopup) {
    addMatch();
    // A fresh popup is opened for each way of closing, over the same listed match.
    for (const char* how : {"back", "Image_color", "Button_x"}) {
        auto view = open();
        if (std::string(how) == "back")
            pressBack();
        else
            tapOn(view.get(), how);
        // Closing is not checked at once: the popup gets half a second to run its closing and
        // detach.
        advance(0.5);
        EXPECT_EQ(view->getParent(), nullptr) << how;
    }
    // Nothing is left on the back-key stack: the next press does not reach a gone popup.
    pressBack();
    frame(0);
}

// ---- details tab

TEST_F(MatchPopupTest, DetailsShowTheRecordInTheirFormats) {
    DZMatchInfo info;
    info.startTime = localStart();
    // Sign-up opens an hour before the start, at 19:05. The expected time range further down
    // begins at 19:55 instead, ten minutes before the start, so the two must not be mixed up.
    info.startSignTime = info.startTime - 3600;
    info.curPlayerCnt = 37;
    info.maxPlayerCnt = 300;
    info.defaultChip = 20000;
    addMatch(info);
    svrNow = info.startTime - 600;
    auto view = open();
    eng::Node* tab = view->tabView();
    EXPECT_EQ(textOf(tab, "Text_bt"), "周末锦标赛");
    // The month is written without a leading zero and the day with two digits, with a tab
    // character before the time.
    EXPECT_EQ(textOf(tab, "Text_bssj2"), "3月07日\t20:05");
    EXPECT_EQ(textOf(tab, "Text_jcsj2"), "19:55 - 20:05");
    EXPECT_EQ(textOf(tab, "Text_csrs2"), "37/300");
    EXPECT_EQ(textOf(tab, "Text_cscm2"), "20000");
    EXPECT_FALSE(getNode(tab, "Text_ewsm1")->isVisible()) << "no notice, no note line";

    // The notice is written straight into the stored record and no event is raised, so the open
    // tab has to notice it by itself within the next second.
    model().getMatchList().front().notice = "前三名另有实物奖励";
    advance(1.0);
    EXPECT_TRUE(getNode(tab, "Text_ewsm1")->isVisible());
    EXPECT_EQ(textOf(tab, "Text_addition"), "前三名另有实物奖励");
}

TEST_F(MatchPopupTest, AnUnknownMatchKeepsTheLayoutTexts) {
    // No record is added first, so the model knows nothing about the match the popup is opened
    // for.
    auto view = open();
    EXPECT_EQ(textOf(view->tabView(), "Text_csrs2"), "0/0");
    // Without a record there is no sign-up or cancel mode for the button to act on.
    EXPECT_FALSE(static_cast<DZMTTMatchInfoBriefView*>(view->tabView())->buttonMode());
}

struct FeeCase {
    const char* name;
    int64_t moneyType, money;
    const char* text;  // nullptr: the catalogue's first item, "X" and the count
};
// Makes gtest print a case by its name in failure output instead of dumping the bytes of the
// struct. The other case types below do the same.
std::ostream& operator<<(std::ostream& o, const FeeCase& c) { return o << c.name; }
class FeeTest : public MatchPopupTest, public ::testing::WithParamInterface<FeeCase> {};

TEST_P(FeeTest, ShowsTheFeeByMoneyType) {
    const auto& c = GetParam();
    DZMatchInfo info;
    info.moneyType = c.moneyType;
    info.money = c.money;
    // The null test comes first because building a std::string from a null pointer is undefined.
    std::string expected = c.text ? c.text : "";
    if (!c.text) {
        const auto& items = Registry::shared().get<DZItemModel>("DZItemModel")->getItems();
        ASSERT_FALSE(items.empty());
        // The type is taken from the catalogue at run time, so the case keeps working when item
        // ids change. The money of 3 from the case gives the "X3" ending.
        info.moneyType = items.front().id;
        expected = items.front().name + "X3";
    }
    addMatch(info);
    auto view = open();
    EXPECT_EQ(textOf(view->tabView(), "Text_bmfy2"), expected);
}

// A zero fee reads as free for type 0 but still as "钻石X0" for type 1. 12345 chips are shortened to
// 1.2万, and a type that is not in the catalogue gives an empty text rather than a bare count.
INSTANTIATE_TEST_SUITE_P(Fees, FeeTest,
                         ::testing::Values(FeeCase{"Free", 0, 0, "免费"}, FeeCase{"Chips", 0, 12345, "筹码X1.2万"},
                                           FeeCase{"ZeroDiamonds", 1, 0, "钻石X0"},
                                           FeeCase{"Diamonds", 1, 50, "钻石X50"},
                                           FeeCase{"Item", 0, 3, nullptr},
                                           FeeCase{"UnknownItem", 987654, 3, ""}),
                         [](const auto& i) { return std::string(i.param.name); });

struct SignCase {
    const char* name;
    int64_t state;
    int64_t beforeStart;  // server seconds left until the start
    bool shown;
    const char* title;  // when shown
    // Names the expected request by its number: 260 is matched with the sign-up message and 272
    // with the cancel message in the test body.
    int sentOnTap;      // 0: nothing
};
std::ostream& operator<<(std::ostream& o, const SignCase& c) { return o << c.name; }
class SignButtonTest : public MatchPopupTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignButtonTest, ShowsAndSendsByStateAndTime) {
    const auto& c = GetParam();
    DZMatchInfo info;
    info.state = c.state;
    // The start is set relative to server time and sign-up opens 1800 seconds before it. With 1801
    // seconds left the window is still one second away; with 600 left it is open.
    info.startTime = svrNow + c.beforeStart;
    info.startSignTime = info.startTime - 1800;
    addMatch(info);
    auto view = open();
    auto* button = static_cast<eng::ui::Button*>(getNode(view->tabView(), "Button_bm"));
    EXPECT_EQ(button->isVisible(), c.shown);
    if (c.shown) { EXPECT_EQ(button->getTitleText(), c.title); }
    // Called directly instead of tapping, since several cases hide the button. It shows that the
    // handler itself sends nothing when there is no mode, not just that the button cannot be
    // reached.
    static_cast<DZMTTMatchInfoBriefView*>(view->tabView())->onClick();
    // Both counts are checked in each case, so a cancel sent in place of a sign-up, or both at
    // once, fails.
    EXPECT_EQ(countSent(commandId<EnrollMatchClientMsg>()), c.sentOnTap == 260 ? 1u : 0u);
    EXPECT_EQ(countSent(commandId<CancelEnrollMatchClientMsg>()), c.sentOnTap == 272 ? 1u : 0u);
    EXPECT_FALSE(dialog()) << "no confirmation";
}

// The pairs around the limits matter most: 1801 seconds is just outside the sign-up window, while
// a signed-up player can cancel with 11 seconds left but no longer with 10. States 0 and 1 both
// count as not signed up.
INSTANTIATE_TEST_SUITE_P(
    States, SignButtonTest,
    ::testing::Values(SignCase{"BeforeTheSignUpWindow", 1, 1801, false, "", 0},
                      SignCase{"OpenNotSigned0", 0, 600, true, "报名", 260},
                      SignCase{"OpenNotSigned1", 1, 600, true, "报名", 260},
                      SignCase{"SignedElevenSecondsBefore", 2, 11, true, "退赛", 272},
                      SignCase{"SignedTenSecondsBefore", 2, 10, false, "", 0},
                      // Another state keeps the button as the layout has it, with no mode to act on.
                      SignCase{"OtherStateKeepsTheButton", 5, 600, true, "报名", 0},
                      SignCase{"Started", 1, 0, false, "", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MatchPopupTest, CancelButtonGoesTenSecondsBeforeTheStartOnTheSecondTimer) {
    DZMatchInfo info;
    info.state = DZMTTModel::SIGN;
    // Twelve seconds left is above the ten second limit, so the cancel button starts out visible.
    info.startTime = svrNow + 12;
    info.startSignTime = svrNow - 100;
    addMatch(info);
    auto view = open();
    eng::Node* button = getNode(view->tabView(), "Button_bm");
    EXPECT_TRUE(button->isVisible());
    // Server time drops to ten seconds before the start, which is the limit itself. Scene time
    // must then run as well, because the button is re-evaluated by the tab's timer and not by the
    // change of svrNow.
    svrNow += 2;
    advance(1.0);
    EXPECT_FALSE(button->isVisible());
}

struct AnswerCase {
    int64_t result;
    const char* key;
};
class SignAnswerTest : public MatchPopupTest, public ::testing::WithParamInterface<AnswerCase> {};

// Sends the answer in as an encoded frame, so decoding, the change to the model, the event and the
// dialog are tested as one path rather than by calling a handler.
TEST_P(SignAnswerTest, ASignUpAnswerOpensItsDialogAndRefreshes) {
    DZMatchInfo info;
    info.startTime = svrNow + 600;
    info.startSignTime = svrNow - 600;
    addMatch(info);
    auto view = open();
    EnrollMatchResultServerMsg msg;
    msg.set_result(GetParam().result);
    msg.set_nmatchid(MATCH);
    const std::string frameBytes = encodeFrame(commandId<EnrollMatchResultServerMsg>(), msg);
    net->receive(frameBytes.data(), frameBytes.size());
    frame(0);
    DZPopupLayer* d = dialog();
    // Stops here when no dialog opened, because the lines below search inside it.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(textOf(d, "Text_tishi"), DZCommonWords::get(GetParam().key));
    EXPECT_EQ(static_cast<eng::ui::Button*>(getNode(d, "Button_queding"))->getTitleText(), "确定");
    if (GetParam().result == 1) {
        // The logic marked the record signed up first; the tab now offers the cancel.
        EXPECT_EQ(static_cast<eng::ui::Button*>(getNode(view->tabView(), "Button_bm"))->getTitleText(), "退赛");
    }
}

// Results 1 to 4 have texts of their own. 0 and the unknown 9 share the general failure text, so
// an unexpected code still gives the player an answer.
INSTANTIATE_TEST_SUITE_P(Results, SignAnswerTest,
                         ::testing::Values(AnswerCase{1, "GLOBAL_DZ_MTT_SIGN_UP_SUCCESS"},
                                           AnswerCase{2, "GLOBAL_DZ_MTT_SIGN_UP_FAILED_NOT_ENOUGH_MONEY"},
                                           AnswerCase{3, "GLOBAL_DZ_MTT_SIGN_UP_FAILED_MAXPLAYER"},
                                           AnswerCase{4, "GLOBAL_DZ_MTT_SIGN_UP_FAILED_WRONG_TIME"},
                                           AnswerCase{0, "GLOBAL_DZ_MTT_SIGN_UP_FAILED"},
                                           AnswerCase{9, "GLOBAL_DZ_MTT_SIGN_UP_FAILED"}));

// ---- prize texts

struct PrizeCase {
    const char* name;
    DZMatchRewardPlace place;
    const char* text;
};
std::ostream& operator<<(std::ostream& o, const PrizeCase& c) { return o << c.name; }
// Needs no scene or clients: the text is worked out from the place alone.
class PrizeTextTest : public ::testing::TestWithParam<PrizeCase> {};

TEST_P(PrizeTextTest, JoinsLabelAndAmountPerPrize) {
    EXPECT_EQ(getMatchRewardText(GetParam().place), GetParam().text);
}

// 万 is 10,000 and 亿 is 100,000,000: 12,345 becomes 1.2万 and 150,000,000 becomes 1.5亿, while a
// whole multiple such as 20,000 drops the decimal. Exactly 10,000 is still written in full, so
// shortening starts above it. Types 0 and 1 have fixed labels, type 2 uses the prize's own name,
// and several prizes are joined with a plus sign.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PrizeTextTest,
    ::testing::Values(PrizeCase{"YiCutPlusNamed", {1, 1, {{0, 150'000'000, ""}, {2, 2, "门票"}}}, "筹码X1.5亿+门票X2"},
                      PrizeCase{"WanIsCutNotRounded", {1, 1, {{0, 12'345, ""}}}, "筹码X1.2万"},
                      PrizeCase{"WanExact", {1, 1, {{0, 20'000, ""}}}, "筹码X2万"},
                      PrizeCase{"TenThousandStaysPlain", {1, 1, {{1, 10'000, ""}}}, "钻石X10000"},
                      PrizeCase{"YiExact", {1, 1, {{1, 300'000'000, ""}}}, "钻石X3亿"},
                      PrizeCase{"Small", {1, 1, {{0, 999, ""}}}, "筹码X999"},
                      PrizeCase{"NoPrizes", {1, 1, {}}, ""}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- prizes, blind levels and ranks tabs

TEST_F(MatchPopupTest, PrizesTabListsStoredPlacesOneRowEvery30ms) {
    DZMatchInfo& m = addMatch();
    // The last place starts at rank 4 and covers 3 ranks, so it ends at 4 + 3 - 1 = 6 and is
    // labelled "4~6". A place covering one rank shows just its number.
    m.rewards = std::vector<DZMatchRewardPlace>{
        {1, 1, {{0, 20'000, ""}}}, {2, 1, {{1, 50, ""}}}, {4, 3, {{2, 1, "保温杯"}}}};
    auto view = open();
    view->onMatchReward();
    frame(0);
    // The single request is the one the popup sent when it opened.
    EXPECT_EQ(countSent(commandId<QueryMatchPriceClientMsg>()), 1u) << "stored: the tab asks nothing";
    eng::Node* tab = view->tabView();
    // Just the first row is there after the opening frame; the other two are expected within the
    // next 0.1 seconds.
    EXPECT_EQ(rowsOf(tab, "ListView_reward", {"Text_rank"}).size(), 1u);
    advance(0.1, 0.01);
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rowsOf(tab, "ListView_reward", {"Text_rank", "Text_reward"}),
              (Rows{{"1", "筹码X2万"}, {"2", "钻石X50"}, {"4~6", "保温杯X1"}}));
    auto* list = static_cast<eng::ui::ListView*>(getNode(tab, "ListView_reward"));
    // Rows are counted from 1 for the striping, so index 1, the second row, carries the even-row
    // image and indexes 0 and 2 do not.
    auto bgOf = [&](size_t i) {
        return static_cast<eng::ui::ImageView*>(getNode(list->getItem(i), "Image_bg"))->getImageName();
    };
    EXPECT_NE(bgOf(0), DZMTTMatchInfoTab::EVEN_ROW_IMAGE);
    EXPECT_EQ(bgOf(1), DZMTTMatchInfoTab::EVEN_ROW_IMAGE);
    EXPECT_NE(bgOf(2), DZMTTMatchInfoTab::EVEN_ROW_IMAGE);
    shot("mtt_match_reward.png");
}

TEST_F(MatchPopupTest, TabsWithoutStoredDataAskAndFillOnTheirEvent) {
    addMatch();
    auto view = open();
    view->onMatchReward();
    frame(0);
    // One request came from opening the popup and the second from the tab, which found no stored
    // prizes.
    EXPECT_EQ(countSent(commandId<QueryMatchPriceClientMsg>()), 2u);
    // The model is filled before the event is raised, because the event carries the match id alone
    // and the tab reads the rows from the model.
    model().updateMatchReward({MATCH, {{1, 3, {{0, 100, ""}}}}});
    raise(EVENT_MTT_UPDATE_MATCH_REWARD, int64_t{MATCH});
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(rowsOf(view->tabView(), "ListView_reward", {"Text_rank", "Text_reward"}), (Rows{{"1~3", "筹码X100"}}));

    view->onRaiseBlind();
    frame(0);
    EXPECT_EQ(countSent(commandId<QueryMatchUpBlindClientMsg>()), 1u);
    // The tab is open but its answer has not come, so the list must be empty rather than hold
    // sample rows from the layout.
    EXPECT_TRUE(rowsOf(view->tabView(), "ListView_raiseblind", {"Text_rank"}).empty());
    // The second and third numbers of a level share one cell, so {1, 10, 20, 0, 5} is shown as
    // "1", "10/20", "0" and "5".
    model().updateMatchUpBlind({MATCH, {{1, 10, 20, 0, 5}, {2, 20, 40, 5, 5}}});
    raise(EVENT_MTT_UPDATE_MATCH_UP_BLIND, int64_t{MATCH});
    advance(0.1, 0.01);
    EXPECT_EQ(rowsOf(view->tabView(), "ListView_raiseblind", {"Text_rank", "Text_mz", "Text_qz", "Text_time"}),
              (Rows{{"1", "10/20", "0", "5"}, {"2", "20/40", "5", "5"}}));
    shot("mtt_match_blinds.png");
}

TEST_F(MatchPopupTest, RanksTabAsksAtOnceAndEveryMinuteAndListsTheLiveTop) {
    addMatch();
    auto view = open();
    view->onMatchRank();
    frame(0);
    EXPECT_EQ(countSent(commandId<QueryRealTimeTopClientMsg>()), 1u);
    // Half a second past the minute lets the repeat fire once and stays well short of a second
    // one.
    advance(60.5, 0.1);
    EXPECT_EQ(countSent(commandId<QueryRealTimeTopClientMsg>()), 2u);
    view->onMatchRank();  // opened again: asks at once again
    frame(0);
    EXPECT_EQ(countSent(commandId<QueryRealTimeTopClientMsg>()), 3u);

    model().updateMatchRank({MATCH, {{1, "阿飞", 123'456}, {2, "小李", 800}}});
    // Unlike the prize and blind events, this one is sent by name with no match id.
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_MTT_UPDATE_MATCH_RANK.name);
    using Rows = std::vector<std::vector<std::string>>;
    // Chip counts in this list are written in full: 123,456 is not shortened to 万 as a prize would
    // be.
    EXPECT_EQ(rowsOf(view->tabView(), "ListView_rank", {"Text_mc", "Text_player", "Text_cm"}),
              (Rows{{"1", "阿飞", "123456"}, {"2", "小李", "800"}}));
    // The last column is headed chips while the match runs. The same label reads prizes once the
    // match is over, as the final rank tests check.
    EXPECT_EQ(textOf(view->tabView(), "Text_qzbt"), "筹码");
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_MTT_UPDATE_MATCH_RANK.name);
    EXPECT_EQ(rowsOf(view->tabView(), "ListView_rank", {"Text_mc"}).size(), 2u) << "emptied before each fill";
}

// A finished match: how many places the top list holds, whether the prizes are known, and how many
// rows should then be listed.
struct FinalCase {
    const char* name;
    int topLength;
    bool withPrizes;
    size_t rows;
};
std::ostream& operator<<(std::ostream& o, const FinalCase& c) { return o << c.name; }
class FinalRanksTest : public MatchPopupTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(FinalRanksTest, ListsThePrizedPlacesOfTheTopList) {
    const auto& c = GetParam();
    DZMatchInfo& m = addMatch();
    if (c.withPrizes)
        m.rewards = std::vector<DZMatchRewardPlace>{
            {1, 1, {{0, 50'000, ""}}}, {2, 1, {{0, 20'000, ""}}}, {3, 3, {{1, 10, ""}}}};
    // Marks the match as finished, which switches the ranks tab from live chips to prizes won.
    model().matchOver(MATCH);
    std::vector<DZMatchTopEntry> top;
    for (int i = 1; i <= c.topLength; ++i) top.push_back({i, "玩家" + std::to_string(i), 0});
    model().updateMatchRank({MATCH, top});
    auto view = open();
    view->onMatchRank();
    // The top list was stored before the popup opened, so the event is sent by hand to have the
    // tab fill from it.
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_MTT_UPDATE_MATCH_RANK.name);
    auto rows = rowsOf(view->tabView(), "ListView_rank", {"Text_mc", "Text_player", "Text_cm"});
    EXPECT_EQ(textOf(view->tabView(), "Text_qzbt"), "奖励");
    // Stops on a wrong count, which also keeps the loop below inside the five entries of the
    // prizes array. A case expecting more than five rows needs that array extended.
    ASSERT_EQ(rows.size(), c.rows);
    // One entry per rank. The third place covers three ranks from 3, so ranks 3, 4 and 5 share the
    // same prize.
    const char* prizes[] = {"筹码X5万", "筹码X2万", "钻石X10", "钻石X10", "钻石X10"};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], (std::vector<std::string>{std::to_string(i + 1), "玩家" + std::to_string(i + 1), prizes[i]}));
    // Limited to the case with the full five rows, so the shorter lists do not overwrite the
    // picture.
    if (c.rows == 5) shot("mtt_match_final_ranks.png");
}

// The prizes end at rank 5, so a top list of ten is cut to 5 rows and one of four is listed whole.
// Without prizes no rank can be shown as a winner and the list stays empty.
INSTANTIATE_TEST_SUITE_P(Places, FinalRanksTest,
                         ::testing::Values(FinalCase{"TopOfTenStopsAtTheLastPrize", 10, true, 5},
                                           FinalCase{"TopOfFourListsAll", 4, true, 4},
                                           FinalCase{"PrizesNotYetArrived", 10, false, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MatchPopupTest, FinalRanksWithAGapBeforePlaceOneOrAHugeRangeStaySafe) {
    DZMatchInfo& m = addMatch();
    // The prizes begin at rank 2. Listing ends at the first rank without a prize, so rank 2 is not
    // shown either although it would win something.
    m.rewards = std::vector<DZMatchRewardPlace>{{2, 1, {{0, 1, ""}}}};
    model().matchOver(MATCH);
    model().updateMatchRank({MATCH, {{1, "甲", 0}, {2, "乙", 0}}});
    auto view = open();
    view->onMatchRank();
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_MTT_UPDATE_MATCH_RANK.name);
    EXPECT_TRUE(rowsOf(view->tabView(), "ListView_rank", {"Text_mc"}).empty()) << "place 1 wins nothing";

    // A range that runs past the end of int64 covers every place after its first.
    model().getMatchList().front().rewards = std::vector<DZMatchRewardPlace>{{1, 1, {{0, 1, ""}}}, {2, INT64_MAX, {{0, 2, ""}}}};
    eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_MTT_UPDATE_MATCH_RANK.name);
    // Working out the last rank as 2 + INT64_MAX - 1 would overflow, so the range has to be tested
    // in a way that avoids the sum. Rank 2 is then covered and both players are listed.
    EXPECT_EQ(rowsOf(view->tabView(), "ListView_rank", {"Text_mc"}).size(), 2u);

    view->onMatchReward();  // the same place in the prizes tab cannot name its last place
    advance(0.1, 0.01);
    EXPECT_EQ(rowsOf(view->tabView(), "ListView_reward", {"Text_rank"}),
              (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_F(MatchPopupTest, DetailsScreenshot) {
    DZMatchInfo info;
    info.startTime = localStart();
    // Sign-up opens two hours before the start and server time is set to 15 minutes before it, so
    // the sign-up button is visible in the picture.
    info.startSignTime = info.startTime - 7200;
    info.curPlayerCnt = 37;
    info.maxPlayerCnt = 300;
    info.defaultChip = 20000;
    info.money = 5000;
    info.notice = "前三名另有实物奖励";
    addMatch(info);
    svrNow = info.startTime - 900;
    auto view = open();
    advance(0.3);
    EXPECT_TRUE(getNode(view->tabView(), "Button_bm")->isVisible());
    shot("mtt_match_details.png");
}

// ---- result popup

struct ResultCase {
    const char* name;
    // No list and an empty list are separate inputs, and both must lead to the lose text.
    std::optional<std::vector<DZMatchResultPrize>> prizes;
    std::string orange;  // the prize lines; empty: the lose text
};
std::ostream& operator<<(std::ostream& o, const ResultCase& c) { return o << c.name; }
class ResultTextTest : public MatchPopupTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTextTest, WritesThePlaceInRedAndThePrizesInOrange) {
    const auto& c = GetParam();
    auto popup = DZMatchResultPopup::create({7, c.prizes, false});
    show(popup);
    EXPECT_EQ(static_cast<eng::ui::GlyphLabel*>(getNode(popup.get(), "BmFont_rank"))->getString(), "7");
    // The rich text is taken apart by colour: red collects the place, orange the prize lines, and
    // all the whole sentence. This checks the colouring and the wording separately.
    std::string all, red, orange;
    for (const auto& s : popup->resultText()->getSegments()) {
        all += s.text;
        EXPECT_EQ(s.fontName, "Droid Sans Fallback");
        EXPECT_EQ(s.fontSize, 22);
        if (s.color == DZMatchResultPopup::RANK_COLOR) red += s.text;
        if (s.color == DZMatchResultPopup::PRIZE_COLOR) orange += s.text;
    }
    // The place must be the only red text, so any other segment in that colour would show up here.
    EXPECT_EQ(red, "7");
    EXPECT_EQ(orange, c.orange);
    const auto* cup = static_cast<eng::Sprite*>(getNode(popup.get(), "Sprite_cup"));
    if (c.orange.empty()) {
        EXPECT_EQ(all, DZCommonWords::format("GLOBAL_DZ_MTT_LOSE_RESULT", {"7"}));
        EXPECT_NE(cup->getTextureName(), DZMatchResultPopup::WIN_CUP);
        // Taken for the missing list alone; the empty list gives the same popup and would write
        // the same file again.
        if (!c.prizes) shot("mtt_result_lose.png");
    } else {
        // The same sentence built from the word table must equal the joined segments, so cutting
        // it up for colours may not lose or reorder any text.
        EXPECT_EQ(all, DZCommonWords::format("GLOBAL_DZ_MTT_WIN_RESULT", {"7", c.orange}));
        EXPECT_EQ(cup->getTextureName(), DZMatchResultPopup::WIN_CUP);
        shot("mtt_result_win.png");
    }
}

// Prizes keep the order they were given in, one per line. Amounts are written in full here: 50000
// stays "筹码X50000", while the prizes tab would shorten it to 5万.
INSTANTIATE_TEST_SUITE_P(
    Places, ResultTextTest,
    ::testing::Values(ResultCase{"NoPrizeList", std::nullopt, ""},
                      ResultCase{"EmptyPrizeList", std::vector<DZMatchResultPrize>{}, ""},
                      ResultCase{"ThreePrizesInServerOrder",
                                 std::vector<DZMatchResultPrize>{{"筹码", 50000}, {"钻石", 20}, {"保温杯", 1}},
                                 "筹码X50000\n钻石X20\n保温杯X1"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MatchPopupTest, ResultMainButtonLeavesTheTableOtherWaysOnlyClose) {
    struct Way {
        const char* how;
        size_t quits;
    };
    for (const Way w : {Way{"Button_queding", 1}, Way{"Button_x", 0}, Way{"Image_color", 0}, Way{"back", 0}}) {
        // Sent messages pile up over the four rounds, so each round is measured against its own
        // starting count. 236 is the id under which QuitGameClientMsg is read back below.
        const size_t before = countSent(236);
        auto popup = DZMatchResultPopup::create({12, std::nullopt, false});
        show(popup);
        // The third value given to create is false here, and that goes with the first panel being
        // shown and the second hidden.
        EXPECT_TRUE(getNode(popup.get(), "Panel_one")->isVisible());
        EXPECT_FALSE(getNode(popup.get(), "Panel_two")->isVisible());
        EXPECT_EQ(static_cast<eng::ui::Button*>(getNode(getNode(popup.get(), "Panel_one"), "Button_queding"))->getTitleText(),
                  "返回大厅");
        if (std::string(w.how) == "back")
            pressBack();
        else if (std::string(w.how) == "Button_queding")
            tap(getNode(popup.get(), "Panel_one"), w.how);
        else
            tapOn(popup.get(), w.how);
        advance(0.5);
        EXPECT_EQ(popup->getParent(), nullptr) << w.how;
        EXPECT_EQ(countSent(236) - before, w.quits) << w.how;
        // The request to leave goes out with its type field unset, not set to a default, which
        // has_type tells apart.
        if (w.quits) { EXPECT_FALSE(sentOf<QuitGameClientMsg>(236).back().has_type()); }
    }
}

// ---- contact form

struct FieldCase {
    // One text and the answer expected from each of the three checks, since the same text can pass
    // more than one: 13800138000 is good as a phone number and as a qq number.
    const char* text;
    bool qq, mail, phone;
};
// The quotes make an empty text and leading or trailing spaces visible in failure output.
std::ostream& operator<<(std::ostream& o, const FieldCase& c) { return o << '"' << c.text << '"'; }
class ContactFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ContactFieldTest, ChecksEachFieldOnItsText) {
    const auto& c = GetParam();
    EXPECT_EQ(DZMTTContactUserView::isValidQQ(c.text), c.qq);
    EXPECT_EQ(DZMTTContactUserView::isValidMail(c.text), c.mail);
    EXPECT_EQ(DZMTTContactUserView::isValidPhoneNum(c.text), c.phone);
}

INSTANTIATE_TEST_SUITE_P(Texts, ContactFieldTest,
                         ::testing::Values(FieldCase{"", false, false, false},
                                           FieldCase{"123456789", true, false, false},
                                           FieldCase{"12345a789", false, false, false},
                                           FieldCase{"1380013800", true, false, false},      // 10 digits
                                           FieldCase{"13800138000", true, false, true},      // 11
                                           FieldCase{"008613800138000", true, false, true},  // more
                                           FieldCase{"+8613800138000", false, false, false},
                                           FieldCase{"player@mail.com", false, true, false},
                                           FieldCase{"first.last@mail.com", false, true, false},
                                           FieldCase{"me@mail163.com", false, true, false},  // digits in the host
                                           FieldCase{"10001@qq.com", false, true, false},
                                           FieldCase{"user@126.com", false, true, false},
                                           FieldCase{"a@1b.com", false, true, false},
                                           FieldCase{"u+tag@sub.my-host.org", false, true, false},
                                           FieldCase{"a@bcd", false, false, false},  // no host with a domain
                                           FieldCase{"a@b", false, false, false},
                                           FieldCase{"ab@c.", false, false, false},
                                           FieldCase{"ab@c.d", false, false, false},
                                           FieldCase{"ab@c.c0m", false, false, false},
                                           FieldCase{"ab@-c.com", false, false, false},
                                           FieldCase{"ab@c..com", false, false, false},
                                           FieldCase{"a..b@c.com", false, false, false},
                                           FieldCase{".ab@c.com", false, false, false},
                                           FieldCase{"a@b@c.com", false, false, false},
                                           FieldCase{"@mail.com", false, false, false},
                                           FieldCase{"x @mail.com", false, false, false},
                                           FieldCase{"联系 q1@xy.z 谢谢", false, false, false}));

struct AcceptCase {
    const char* name;
    const char *qq, *mail, *phone;
    // The item to use up together with the form, set when it is opened from the bag and empty when
    // it is opened at the table.
    std::optional<int64_t> item;
    bool accepted;
};
std::ostream& operator<<(std::ostream& o, const AcceptCase& c) { return o << c.name; }
class ContactAcceptTest : public MatchPopupTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(ContactAcceptTest, SendsAndClosesOnlyWithOneValidField) {
    const auto& c = GetParam();
    auto form = DZMTTContactUserView::create({"保温杯", "耳机"}, c.item);
    show(form);
    // The texts are set directly on the fields, so no typing or input filter comes between the
    // case and the check on confirm.
    static_cast<eng::ui::TextField*>(getNode(form.get(), "TextField_qq"))->setString(c.qq);
    static_cast<eng::ui::TextField*>(getNode(form.get(), "TextField_mail"))->setString(c.mail);
    static_cast<eng::ui::TextField*>(getNode(form.get(), "TextField_phonenum"))->setString(c.phone);
    tap(form.get(), "Button_queding");
    advance(0.5);
    // Compares both directions: an accepted form must be gone, and a refused one must still be on
    // the scene for the player to correct.
    EXPECT_EQ(form->getParent() == nullptr, c.accepted);
    auto posts = sentOf<PlayerAdditionalInfoClientMsg>(commandId<PlayerAdditionalInfoClientMsg>());
    // Must stop on a wrong count, because posts[0] is read below.
    ASSERT_EQ(posts.size(), c.accepted ? 1u : 0u);
    if (c.accepted) {
        // All three go, the empty ones too, and the log shows none of them.
        EXPECT_TRUE(posts[0].has_qq() && posts[0].has_email() && posts[0].has_phonenum());
        // Empty fields are skipped, as searching for an empty string matches any line. The other
        // typed values must not turn up in a captured line by accident, so a new accepted case
        // should use texts that ordinary log lines do not contain.
        for (const auto& line : capture->lines())
            for (const char* secret : {c.qq, c.mail, c.phone})
                if (*secret) { EXPECT_EQ(line.find(secret), std::string::npos) << line; }
    }
    auto uses = sentOf<UseItemClientMsg>(commandId<UseItemClientMsg>());
    // The item is used up only when the form was accepted and came with one. A refused form must
    // leave it in the bag, which the AllInvalid case checks with item 77.
    ASSERT_EQ(uses.size(), c.accepted && c.item ? 1u : 0u);
    if (!uses.empty()) { EXPECT_EQ(uses[0].nitemid(), *c.item); }
}

// One valid field is enough, whichever it is, and invalid texts in the other two do not hold the
// form back.
INSTANTIATE_TEST_SUITE_P(Forms, ContactAcceptTest,
                         ::testing::Values(AcceptCase{"AllEmpty", "", "", "", std::nullopt, false},
                                           AcceptCase{"AllInvalid", "12a", "a@b", "1380013800", 77, false},
                                           AcceptCase{"PhoneOnlyFromTheTable", "", "", "13800138000", std::nullopt, true},
                                           AcceptCase{"MailOnlyFromTheBag", "", "winner@mail.com", "", 77, true},
                                           AcceptCase{"QQWithInvalidOthers", "10001", "x", "12", std::nullopt, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MatchPopupTest, ContactFormAlwaysClosesAndSendsOnlyAValidEntry) {
    {
        // Created without an item, as from the table, so no item use is tied to this form.
        auto form = DZMTTContactUserView::create({"保温杯"});
        show(form);
        // The goods name is picked out of the title by its colour, which checks that it is
        // inserted and highlighted.
        std::string goods;
        for (const auto& s : form->titleText()->getSegments())
            if (s.color == DZMTTContactUserView::TITLE_GOODS_COLOR) goods += s.text;
        EXPECT_EQ(goods, "保温杯");
        shot("mtt_contact_form.png");
        // The confirm button with nothing valid only answers with the toast.
        tap(form.get(), "Button_queding");
        advance(0.5);
        // The refused form stays attached for the rest of the test, so the forms in the loop below
        // are opened over it.
        EXPECT_EQ(form->getParent(), under.get());
    }
    struct Way {
        const char* how;
        const char* qq;
        size_t posts;
    };
    // Closing without the confirm button still sends a valid entry: with "10001" typed, both the
    // close button and the back key post once, and with an empty field nothing goes out.
    for (const Way w : {Way{"Button_x", "", 0}, Way{"Image_color", "", 0}, Way{"back", "", 0}, Way{"Button_x", "10001", 1},
                        Way{"back", "10001", 1}}) {
        SCOPED_TRACE(std::string(w.how) + " qq=" + w.qq);
        // Posts from earlier rounds remain in the record, so the count is taken before each form
        // and the difference compared.
        const size_t before = countSent(commandId<PlayerAdditionalInfoClientMsg>());
        auto form = DZMTTContactUserView::create({"保温杯"});
        show(form);
        static_cast<eng::ui::TextField*>(getNode(form.get(), "TextField_qq"))->setString(w.qq);
        if (std::string(w.how) == "back")
            pressBack();
        else
            tapOn(form.get(), w.how);
        advance(0.5);
        EXPECT_EQ(form->getParent(), nullptr);
        EXPECT_EQ(countSent(commandId<PlayerAdditionalInfoClientMsg>()) - before, w.posts);
    }
}

}  // namespace
}  // namespace felt
