// The rank panel on the real client and the test peer: the boards of the default scenario behind
// the three tabs, rows filled one by one, the minute of cache, an empty board, the own entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/ShotPath.h"
#include "app/common/QmConstant.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "app/games/dz/rank/DZRankLogic.h"
#include "app/games/dz/rank/DZRankModel.h"
#include "app/games/dz/rank/DZRankView.h"
#include "app/games/hall/login/GuideStateView.h"
#include "app/harness/ClientHarness.h"
#include "proto/Commands.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "packages/mvc/PopupRegistry.h"
#include "packages/mvc/Require.h"
#include "packages/mvc/ViewBase.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {
namespace {

constexpr int64_t SELF_UID = 10001;

// The lobby is another screen: here a scene that shows the room and nothing else.
class LobbyStandIn : public ViewBase, public GuideStateView {
public:
    // Static because boot() registers only the type and holds no instance. boot() zeroes it before
    // login, so a value above zero means the lobby was entered in this boot.
    static inline int entered = 0;
    void onCreate() override { ++entered; }
    void setGuideState(int64_t) override {}
};

// The default type serves visibility checks, which need nothing beyond a plain node; text() and
// image() name the widget class whose content they read.
template <class T = eng::Node>
T& part(eng::Node& root, const char* name) {
    return require<T>(&root, name, "rank entry");
}
std::string text(eng::Node& root, const char* name) { return part<eng::Label>(root, name).getString(); }
bool shown(eng::Node& root, const char* name) { return part(root, name).isVisible(); }
std::string image(eng::Node& root, const char* name) {
    return part<eng::ui::ImageView>(root, name).getImageName();
}

// As the lobby's menu does: the popup by its registered name, over the running scene.
std::shared_ptr<DZRankView> openRankView() {
    // The registry hands out a factory, so each call makes a new panel. The result is null when
    // the name is not registered or its factory makes another type. The returned pointer keeps the
    // panel alive after it leaves the scene, which lets a test inspect a closed one.
    const auto* make = PopupRegistry::shared().find(DZRankView::NAME);
    if (!make) return nullptr;
    auto view = std::dynamic_pointer_cast<DZRankView>((*make)());
    if (view) eng::Director::getInstance().getRunningScene()->addChild(view);
    return view;
}

// What a row or the own entry shows in the columns every board shares.
struct Shown {
    std::string rank;  // the number or the not-ranked text; empty when a medal stands instead
    std::string medal;
    std::string name;
    std::string level;
    std::string trend;
    // Compares all five texts at once, so one EXPECT_EQ covers a whole row; PrintTo below makes a
    // mismatch readable.
    bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{rank \"" << s.rank << "\", medal \"" << s.medal << "\", " << s.name << ", level " << s.level << ", "
        << s.trend << "}";
}
// A hidden node leaves its field empty, so visibility is checked along with content: a row that
// shows both medal and number, or neither, cannot equal what expected() builds. Place 2 gives an
// empty rank and the medal rank_ph2.png.
Shown shownOf(eng::Node& n) {
    Shown s;
    if (shown(n, "Text_rank")) s.rank = text(n, "Text_rank");
    if (shown(n, "Image_rank_top3")) s.medal = image(n, "Image_rank_top3");
    if (shown(n, "Text_user_name")) s.name = text(n, "Text_user_name");
    if (shown(n, "BitmapFontLabel_level")) s.level = part<eng::ui::GlyphLabel>(n, "BitmapFontLabel_level").getString();
    if (shown(n, "Image_trend")) s.trend = image(n, "Image_trend");
    return s;
}

// The default branch serves TREND_EQUAL. It must not be used to predict the arrow for an unknown
// trend, since a reused row then keeps its earlier picture.
const char* trendImage(int64_t trend) {
    switch (trend) {
    case QmConstant::TREND_UP: return "dz/image/dz_common/tykj/dz_db1.png";
    case QmConstant::TREND_DOWN: return "dz/image/dz_common/tykj/dz_db2.png";
    default: return "dz/image/dz_common/tykj/dz_db3.png";
    }
}

// What an entry should show, from the record the model holds.
Shown expected(const DZRankEntry& e, bool self) {
    // The not-ranked value is tested first and only for the own entry; in a list row it would be
    // printed as a number. So an own rank of 2 fills medal and leaves rank empty, while 40 gives
    // the text "40".
    Shown s;
    if (self && e.rank == RANK_NOT_IN_RANK)
        s.rank = DZCommonWords::get("GLOBAL_DZ_RANK_NOT_IN_RANK");
    else if (e.rank >= 1 && e.rank <= 3)
        s.medal = "dz/image/dz_rank/rank_ph" + std::to_string(e.rank) + ".png";
    else
        s.rank = std::to_string(e.rank);
    s.name = e.name;
    s.level = ":" + std::to_string(e.level);
    s.trend = trendImage(e.trend);
    return s;
}

// The value column a board shows, as its text (the bar's per cent for the level board).
using ColumnOf = std::string (*)(eng::Node&);
std::string chipColumn(eng::Node& n) { return text(n, "Text_chipnum"); }
std::string expColumn(eng::Node& n) {
    // The cast drops the fraction, as the level board's want function in TABS does, so a bar at
    // 66.7 compares as "66" on both sides.
    return std::to_string(static_cast<int>(part<eng::ui::LoadingBar>(n, "LoadingBar_exp").getPercent()));
}
std::string profitColumn(eng::Node& n) { return text(n, "Text_profit_chipnum"); }

// One tab's expectations. value reads a column from the screen and want computes the same text
// from the model's record, so the two must format alike.
struct TabCase {
    const char* name;
    int tab;
    const char* button;
    int64_t nType;
    const char* column;  // the one of the three that shows
    // Pointer to the model's getter, called as (model().*c.board)(), so that one test body can
    // serve the three boards.
    const DZRankData& (DZRankModel::*board)() const;
    ColumnOf value;
    std::string (*want)(const DZRankEntry&);
    // Written out rather than taken from the model: expectBoard() compares the view with the model
    // only, and would pass if both held too few rows.
    size_t rows;     // the default scenario's board
    int64_t selfRank;
};
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

// Tests pick entries by position: 0 is chip, 1 is level, 2 is profit. Keep that order, and keep
// the names to letters, digits and underscores, because they become part of the test names.
const TabCase TABS[] = {
    {"Chip", DZRankView::TAB_CHIP, "Button_chip_rank", rank_type::Chip, "Image_chipbg", &DZRankModel::getChipRankData,
     chipColumn, [](const DZRankEntry& e) { return std::to_string(e.chip); }, 12, RANK_NOT_IN_RANK},
    {"Level", DZRankView::TAB_LEVEL, "Button_level_rank", rank_type::Level, "Image_expbg",
     &DZRankModel::getLevelRankData, expColumn,
     [](const DZRankEntry& e) { return std::to_string(static_cast<int>(rankExpPercent(e))); }, 12, RANK_NOT_IN_RANK},
    {"Profit", DZRankView::TAB_PROFIT, "Button_profit_rank", rank_type::Profit, "Image_profitbg",
     &DZRankModel::getGainRankData, profitColumn, [](const DZRankEntry& e) { return std::to_string(e.profit); }, 11,
     8},
};
const char* const COLUMNS[] = {"Image_chipbg", "Image_expbg", "Image_profitbg"};

testserver::Scenario scenario() {
    auto s = testserver::Scenario::fromFile(testserver::Scenario::defaultPath());
    // The peer's heartbeat reply carries the wall clock, which would pull the client's server
    // clock back from the manual one; without it the boards age with the test's time.
    std::erase_if(s.game.replies, [](const auto& r) { return r.first == 200; });
    return s;
}

// Starts a client against the test peer for each test and logs it in as far as the lobby. Tests
// then open the panel, drive it by taps or by messages sent from the peer, and compare the view
// with the model through expectBoard().
class RankViewTest : public ::testing::Test {
protected:
    void SetUp() override { boot({}); }
    // The panel is let go before the client, so the test's own reference does not outlive the
    // client it was running in.
    void TearDown() override {
        view.reset();
        client.reset();
    }

    // Can replace a running client, since it drops the old one first. The scenario in options is
    // always overwritten; other settings, such as the screen size, pass through. A failed ASSERT
    // here leaves only boot(), but when it was called from SetUp() the test body is then skipped.
    void boot(HarnessOptions options) {
        view.reset();
        client.reset();
        options.scenario = scenario();
        client = std::make_unique<ClientHarness>(std::move(options));
        ASSERT_TRUE(client->booted());
        LobbyStandIn::entered = 0;
        ViewRegistry::shared().add<LobbyStandIn>(VIEW_ROOT_DZ_HALL, "HallSceneView", "MainScene");
        ASSERT_TRUE(client->tapGuestLogin());
        ASSERT_TRUE(client->runUntil([&] { return LobbyStandIn::entered > 0; }, 10));
        UpdataUserBaseInfoServerMsg own;
        own.set_id(SELF_UID);
        own.set_strnickname("本地玩家");
        own.set_icon(1);
        own.set_sex(1);
        own.set_tokenmoney(20);
        own.set_level(3);
        // Gives the player a known record; the 20 set as token money is the diamond count that
        // later tests read on the panel.
        client->peer().send(Conversation::Game, 211, own);
        client->advance(0.3);
        // Forgets the login traffic, so that queries() starts from nothing in each test.
        client->peer().clearRecord();
    }

    DZRankModel& model() { return *client->registered<DZRankModel>("DZRankModel"); }
    // A timestamp of 0 means that no answer has been stored yet. It stays non-zero once a board
    // has come, so this cannot tell a fresh board from a stale one.
    bool loaded(const TabCase& c) { return (model().*c.board)().timestamp != 0; }

    // Opens the panel the way the lobby's menu does and waits for the chip board.
    void open() {
        view = openRankView();
        ASSERT_NE(view, nullptr);
        // Both halves matter: on a first opening the board is stored before its rows are filled,
        // and on a second one the timestamp is already set, so only the row count shows that this
        // panel is ready.
        ASSERT_TRUE(client->runUntil([&] { return loaded(TABS[0]) && view->list().size() == TABS[0].rows; }, 5));
        client->advance(0.3);  // the open action ends
    }
    // The panel must be gone straight after the tap, without any time passing. Dropping view
    // afterwards releases the test's hold on the closed panel.
    void closeByButton() {
        ASSERT_TRUE(client->tap("Button_back"));
        ASSERT_EQ(client->find(DZRankView::NAME), nullptr);
        view.reset();
    }

    // The nType of each 330 the peer received.
    std::vector<int64_t> queries() {
        // Kept in order of arrival and counted since boot(), so the result runs across several
        // openings of the panel.
        std::vector<int64_t> out;
        for (const auto& f : client->peer().frames(Conversation::Game))
            if (f.id == commandId<QueryRankListClientMsg>()) {
                QueryRankListClientMsg m;
                EXPECT_TRUE(m.ParseFromString(f.body()));
                out.push_back(m.ntype());
            }
        return out;
    }

    // An empty path means that no screenshot is wanted, and the test goes on without one.
    void shoot(const std::string& file) {
        if (const auto path = shotPath(file); !path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }

    // The row's and own entry's columns for the board of c, checked against the model.
    void expectBoard(const TabCase& c) {
        // Expects the tab of c to be selected and its fill to be finished. After a switch to a
        // longer list the caller has to let time pass first, or the size check below fails.
        const DZRankData& data = (model().*c.board)();
        // Fatal on purpose: the loop indexes the view's rows by the model's count.
        ASSERT_EQ(view->list().size(), data.list.size());
        EXPECT_EQ(view->listView().getItems().size(), data.list.size());
        EXPECT_TRUE(view->listView().isVisible());
        for (size_t i = 0; i < data.list.size(); ++i) {
            eng::Node& row = *view->list()[i];
            SCOPED_TRACE("row " + std::to_string(i + 1));
            // The view's own list and the list widget must hold the very same nodes in the same
            // order, not merely equal content.
            EXPECT_EQ(view->listView().getItem(i), &row);
            EXPECT_EQ(shownOf(row), expected(data.list[i], false));
            EXPECT_EQ(view->list()[i]->uid(), data.list[i].Uid);
            // Sex 0 picks the "g" pictures and any other value the "b" ones; sex 0 with icon 2
            // gives g2.png.
            EXPECT_EQ(image(row, "Image_head"), std::string("dz/image/dz_common/tykj/") +
                                                     (data.list[i].sex == 0 ? "g" : "b") +
                                                     std::to_string(data.list[i].icon) + ".png");
            // Checks the three columns, not just the wanted one, so a column left visible by the
            // previous tab on a reused row is noticed.
            for (const char* col : COLUMNS) EXPECT_EQ(shown(row, col), std::string(col) == c.column) << col;
            EXPECT_EQ(c.value(row), c.want(data.list[i]));
        }
        eng::Node& self = require("Image_self_rankbg");
        EXPECT_EQ(shownOf(self), expected(data.self, true));
        for (const char* col : COLUMNS) EXPECT_EQ(shown(self, col), std::string(col) == c.column) << col;
        EXPECT_EQ(c.value(self), c.want(data.self));
        // State 1 marks the selected tab and 0 the others, so exactly one may be lit.
        for (const TabCase& t : TABS) EXPECT_EQ(view->tab(t.tab).state(), t.tab == c.tab ? 1 : 0) << t.name;
    }
    // This member hides the free function of the same name inside the fixture, so the call must be
    // qualified. It searches from the panel's root.
    eng::Node& require(const char* name) { return felt::require(view.get(), name, DZRankView::LAYOUT); }

    // Declared before view, hence destroyed after it, which matches the order in TearDown().
    std::unique_ptr<ClientHarness> client;
    std::shared_ptr<DZRankView> view;
};

class RankTabTest : public RankViewTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(RankTabTest, ShowsItsBoardWithMedalsArrowsAndTheOwnEntry) {
    const TabCase& c = GetParam();
    open();
    // open() already ends on the chip board, so only the other two tabs need a tap. Twelve rows at
    // 0.03 s take 0.36 s, which the half second covers.
    if (c.tab != DZRankView::TAB_CHIP) {
        ASSERT_TRUE(client->tap(c.button));
        client->advance(0.5);  // a growing list fills one row per 0.03 s
    }
    EXPECT_EQ(view->selectIdx(), c.tab);
    // Pins the model to the written-out numbers before the view is compared with it; the check is
    // fatal because the rest would have little meaning on another board.
    ASSERT_EQ((model().*c.board)().list.size(), c.rows) << "the default scenario's board";
    EXPECT_EQ((model().*c.board)().self.rank, c.selfRank);
    expectBoard(c);
    // The three boards came with the first answer, so no tab asks again.
    EXPECT_EQ(queries(), (std::vector<int64_t>{rank_type::Chip}));
    EXPECT_EQ(text(require("Image_rankbg"), "Text_diamondnum"), "20");
    EXPECT_TRUE(client->errors().empty());
    shoot(std::string("felt-rank-") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Tabs, RankTabTest, ::testing::ValuesIn(TABS),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RankViewTest, AGrowingListFillsOneRowEveryThirtiethOfASecondAShorterOneAtOnce) {
    // Right after the chip board's event: the list shows, no row yet.
    size_t rowsAtEvent = 99;
    // Starts false, as rowsAtEvent starts at 99, a count no board here has. Both must change,
    // which proves that the listener ran with a panel in place.
    bool visibleAtEvent = false;
    eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
        EVENT_RANK_UPDATE_CHIP_LIST.name,
        [&](eng::EventCustom&) {
            // view is assigned only when openRankView() returns, so an event during that call
            // would find it null.
            if (!view) return;
            rowsAtEvent = view->list().size();
            visibleAtEvent = view->listView().isVisible();
        },
        1);
    view = openRankView();
    ASSERT_NE(view, nullptr);
    client->advance(ClientHarness::FRAME);
    EXPECT_FALSE(view->listView().isVisible()) << "hidden until the asked board comes";
    ASSERT_TRUE(client->runUntil([&] { return loaded(TABS[0]); }, 5));
    EXPECT_EQ(rowsAtEvent, 0u);
    EXPECT_TRUE(visibleAtEvent);

    // Sampled every frame from the event on: never two rows in one step of 0.03 s.
    auto sample = [&](size_t want) {
        // Records the starting count and then one per frame, together with the simulated time
        // spent. The limit of 2 s ends the loop if a fill gets stuck, and the caller's check of
        // the last count then fails.
        std::vector<size_t> counts{view->list().size()};
        double t = 0;
        while (view->list().size() < want && t < 2) {
            client->advance(ClientHarness::FRAME);
            t += ClientHarness::FRAME;
            counts.push_back(view->list().size());
        }
        return std::pair{counts, t};
    };
    auto [counts, took] = sample(TABS[0].rows);
    ASSERT_EQ(counts.back(), TABS[0].rows);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    // The counts are unsigned, so a shrinking list would make the difference wrap to a huge value
    // and fail here as well.
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 1u) << "frame " << i;
    // Twelve rows at 0.03 s give 0.36 s. Two frames of slack on either side allow for steps that
    // can only fall on frame boundaries.
    EXPECT_GE(took, DZRankView::ROW_DELAY * double(TABS[0].rows) - 2 * ClientHarness::FRAME);
    EXPECT_LE(took, DZRankView::ROW_DELAY * double(TABS[0].rows) + 2 * ClientHarness::FRAME);

    // Chips (12) to profit (11): the kept rows are set at once and the last one goes.
    eng::Node* first = view->list()[0].get();
    ASSERT_TRUE(client->tap("Button_profit_rank"));
    // No time is advanced after the tap, so the cut from 12 rows to 11 has to happen while the tap
    // is handled.
    EXPECT_EQ(view->list().size(), TABS[2].rows);
    EXPECT_EQ(view->list()[0].get(), first) << "rows are reused";
    expectBoard(TABS[2]);

    // Profit (11) to level (12): filled one by one again.
    ASSERT_TRUE(client->tap("Button_level_rank"));
    EXPECT_EQ(view->list().size(), TABS[2].rows) << "the first step waits too";
    auto [more, again] = sample(TABS[1].rows);
    EXPECT_EQ(more.back(), TABS[1].rows);
    for (size_t i = 1; i < more.size(); ++i) EXPECT_LE(more[i] - more[i - 1], 1u) << "frame " << i;
    // Only one row is new, yet the time is that of twelve steps: the growing fill walks through
    // the 11 reused rows too.
    EXPECT_NEAR(again, DZRankView::ROW_DELAY * double(TABS[1].rows), 2 * ClientHarness::FRAME);
    expectBoard(TABS[1]);
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RankViewTest, ASwitchCancelsAnUnfinishedFill) {
    view = openRankView();
    // Stops at exactly three rows, so nine steps of the chip board's fill are still due when the
    // tab changes.
    ASSERT_TRUE(client->runUntil([&] { return loaded(TABS[0]) && view->list().size() == 3; }, 5));
    // Mid-fill to the cached profit board: its 11 entries, none of the chip board's steps after.
    ASSERT_TRUE(client->tap("Button_profit_rank"));
    // Longer than the 0.36 s a whole chip fill takes. A step that survived the switch would have
    // run by now and have changed a row or added a twelfth.
    client->advance(0.6);
    expectBoard(TABS[2]);
}

struct CacheCase {
    const char* name;
    double wait;  // seconds from the first answer to the second opening
    // The requests expected over both openings together, the first one included.
    std::vector<int64_t> queries;
};
void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class RankCacheTest : public RankViewTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(RankCacheTest, ASecondOpeningAsksOnlyForAStaleBoard) {
    const CacheCase& c = GetParam();
    open();
    closeByButton();
    // The board's age is slightly more than the wait, because open() has already spent the fill
    // and 0.3 s after the answer came. That is why the case just below a minute uses 58 and not
    // 59.9.
    client->advance(c.wait);
    open();
    EXPECT_EQ(queries(), c.queries);
    expectBoard(TABS[0]);
    // Only the stale case has a second request, and only there is it worth checking that the other
    // tabs stay quiet after it.
    if (c.queries.size() == 2) {
        // The answer brought the other two boards along: their tabs use them.
        ASSERT_TRUE(client->tap("Button_level_rank"));
        ASSERT_TRUE(client->tap("Button_profit_rank"));
        EXPECT_EQ(queries(), c.queries);
    }
}

INSTANTIATE_TEST_SUITE_P(Cache, RankCacheTest,
                         ::testing::Values(CacheCase{"WithinTheMinute", 30, {rank_type::Chip}},
                                           CacheCase{"JustBeforeTheMinute", 58, {rank_type::Chip}},
                                           CacheCase{"AfterTheMinute", 61, {rank_type::Chip, rank_type::Chip}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RankViewTest, EachStaleTabAsksForItsOwnBoard) {
    open();
    client->advance(61);
    // loaded() is already true from the first answer, so the refreshed board can only be
    // recognised by a later timestamp.
    const int64_t stored = model().getLevelRankData().timestamp;
    ASSERT_TRUE(client->tap("Button_level_rank"));
    ASSERT_TRUE(client->runUntil([&] { return model().getLevelRankData().timestamp > stored; }, 5));
    client->advance(0.5);
    ASSERT_TRUE(client->tap("Button_profit_rank"));  // the level answer brought it too
    ASSERT_TRUE(client->tap("Button_level_rank"));
    client->advance(0.5);
    // The second tap on the level tab adds nothing, since its board is fresh again; two requests
    // in total, each for the tab that was up.
    EXPECT_EQ(queries(), (std::vector<int64_t>{rank_type::Chip, rank_type::Level}));
    expectBoard(TABS[1]);
}

// Builds a reply with one row for each pair of rank and trend, in the order given. Ids count up
// from 30001 and chips fall with the rank, so rank 1 holds 99999. The own entry varies only in its
// rank.
UpdataChipRankServerMsg chipBoard(std::vector<std::pair<int64_t, int64_t>> rankTrend, int64_t selfRank) {
    UpdataChipRankServerMsg m;
    int64_t uid = 30000;
    for (auto [rank, trend] : rankTrend) {
        auto* e = m.add_chipranktop();
        e->set_accid(++uid);
        e->set_nick("新人" + std::to_string(rank));
        e->set_icon(2);
        e->set_sex(0);
        e->set_level(5);
        e->set_rank(rank);
        e->set_trend(trend);
        e->set_chip(100000 - rank);
    }
    auto* self = m.mutable_ourchiprank();
    self->set_accid(SELF_UID);
    self->set_nick("本地玩家");
    self->set_icon(1);
    self->set_sex(1);
    self->set_level(3);
    self->set_rank(selfRank);
    self->set_trend(QmConstant::TREND_UP);
    self->set_chip(200000);
    return m;
}

TEST_F(RankViewTest, AnEmptyBoardEmptiesTheList) {
    open();
    ASSERT_EQ(view->list().size(), TABS[0].rows);
    client->peer().send(Conversation::Game, commandId<UpdataChipRankServerMsg>(), chipBoard({}, RANK_NOT_IN_RANK));
    // Waits on the model, as the view has no rows to wait for; the short advance after it gives
    // the panel time to follow.
    ASSERT_TRUE(client->runUntil([&] { return model().getChipRankData().list.empty(); }));
    client->advance(0.1);
    EXPECT_TRUE(view->list().empty());
    EXPECT_TRUE(view->listView().getItems().empty());
    // An empty board still shows its list. A hidden one is the sign of a board that has not
    // arrived.
    EXPECT_TRUE(view->listView().isVisible());
    expectBoard(TABS[0]);
    shoot("felt-rank-empty.png");

    // Stored while another tab is up, it is shown empty when its tab comes back.
    ASSERT_TRUE(client->tap("Button_level_rank"));
    client->advance(0.5);
    ASSERT_EQ(view->list().size(), TABS[1].rows);
    ASSERT_TRUE(client->tap("Button_chip_rank"));
    EXPECT_TRUE(view->list().empty());
    // An empty board counts as stored: what decides about asking again is its age, not its number
    // of rows.
    EXPECT_EQ(queries(), (std::vector<int64_t>{rank_type::Chip}));
}

struct OwnCase {
    const char* name;
    int64_t selfRank;
    // Only rank and medal are compared from here; the other three fields stay empty because they
    // are the same in every case.
    Shown want;  // rank, medal of the own entry
};
void PrintTo(const OwnCase& c, std::ostream* os) { *os << c.name; }

class RankOwnEntryTest : public RankViewTest, public ::testing::WithParamInterface<OwnCase> {};

TEST_P(RankOwnEntryTest, ShowsThePlaceTheMedalOrTheNotRankedText) {
    const OwnCase& c = GetParam();
    open();
    // Read before the reply comes, because the fifth row is reused and its arrow may be
    // overwritten.
    const std::string oldFifthTrend = shownOf(*view->list()[4]).trend;
    client->peer().send(Conversation::Game, commandId<UpdataChipRankServerMsg>(),
                        chipBoard({{1, QmConstant::TREND_UP}, {2, QmConstant::TREND_DOWN}, {3, QmConstant::TREND_EQUAL},
                                   {4, QmConstant::TREND_DOWN}, {5, 7}},
                                  c.selfRank));
    // The list goes from 12 rows to 5, and a shorter list is set at once, so reaching 5 means that
    // the new board is on screen.
    ASSERT_TRUE(client->runUntil([&] { return view->list().size() == 5; }));
    Shown own = shownOf(require("Image_self_rankbg"));
    EXPECT_EQ(own.rank, c.want.rank);
    EXPECT_EQ(own.medal, c.want.medal);
    EXPECT_EQ(own.name, "本地玩家");
    EXPECT_EQ(own.level, ":3");
    EXPECT_EQ(own.trend, trendImage(QmConstant::TREND_UP));

    const std::vector<std::pair<std::string, std::string>> rows = {
        {"", "dz/image/dz_rank/rank_ph1.png"}, {"", "dz/image/dz_rank/rank_ph2.png"},
        {"", "dz/image/dz_rank/rank_ph3.png"}, {"4", ""}, {"5", ""}};
    for (size_t i = 0; i < rows.size(); ++i) {
        Shown s = shownOf(*view->list()[i]);
        EXPECT_EQ(std::pair(s.rank, s.medal), rows[i]) << "row " << i + 1;
    }
    EXPECT_EQ(shownOf(*view->list()[1]).trend, trendImage(QmConstant::TREND_DOWN));
    // A trend the game does not know keeps the arrow the reused row showed before.
    EXPECT_EQ(shownOf(*view->list()[4]).trend, oldFifthTrend);
}

// The not-ranked text is spelled out here, while expected() looks it up, so this case also pins
// the wording itself.
INSTANTIATE_TEST_SUITE_P(
    OwnEntry, RankOwnEntryTest,
    ::testing::Values(OwnCase{"NotRanked", RANK_NOT_IN_RANK, {"未上榜", "", "", "", ""}},
                      OwnCase{"Second", 2, {"", "dz/image/dz_rank/rank_ph2.png", "", "", ""}},
                      OwnCase{"Fortieth", 40, {"40", "", "", "", ""}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RankViewTest, AReplyForAnotherTabIsStoredNotShown) {
    open();
    ASSERT_TRUE(client->tap("Button_level_rank"));
    client->advance(0.5);
    expectBoard(TABS[1]);
    UpdataProfitRankServerMsg profit;
    auto* e = profit.add_profitranktop();
    e->set_accid(40001);
    e->set_nick("后来者");
    e->set_rank(1);
    e->set_profit(777);
    client->peer().send(Conversation::Game, commandId<UpdataProfitRankServerMsg>(), profit);
    // One row tells the pushed board from the scenario's, which has 11.
    ASSERT_TRUE(client->runUntil([&] { return model().getGainRankData().list.size() == 1; }));
    client->advance(0.5);
    expectBoard(TABS[1]);
    ASSERT_TRUE(client->tap("Button_profit_rank"));
    // No wait is needed after the tap: going from 12 rows to 1 is a shrink, which is done at once.
    expectBoard(TABS[2]);
    EXPECT_EQ(view->list().size(), 1u);
}

TEST_F(RankViewTest, BackKeyAndButtonRemoveThePanelAtOnce) {
    open();
    client->pressBack();
    EXPECT_EQ(client->find(DZRankView::NAME), nullptr);
    // The test still holds the panel, so its state after removal can be read.
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_TRUE(view->list().empty()) << "its rows are forgotten";
    open();
    closeByButton();
    // Nothing is left on the back-key stack: the key now reaches the lobby, which has no entry.
    client->pressBack();
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RankViewTest, ARowOpensItsPlayersProfileAndTheDiamondsFollowTheModel) {
    open();
    EXPECT_EQ(text(require("Image_rankbg"), "Text_diamondnum"), "20");
    UpdataUserTokenMoneyServerMsg diamonds;
    diamonds.set_tokenmoney(135);
    client->peer().send(Conversation::Game, 217, diamonds);
    ASSERT_TRUE(client->runUntil([&] { return text(require("Image_rankbg"), "Text_diamondnum") == "135"; }));

    // Taken before the tap, to be compared with the profile's id. Row names count from 1, so
    // DZRankListItemView_1 is the entry at index 0.
    const int64_t uid = model().getChipRankData().list[0].Uid;
    ASSERT_TRUE(client->tap("DZRankListItemView_1"));
    ASSERT_NE(client->waitFor(DZPlayerInfoView::NAME, 1), nullptr);
    auto* info = dynamic_cast<DZPlayerInfoView*>(client->find(DZPlayerInfoView::NAME));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->uid(), uid);
    // The profile must also ask for its player. The search passes over other messages and decides
    // on the first 210 it finds, so the id must match in that one.
    ASSERT_TRUE(client->runUntil([&] {
        for (const auto& f : client->peer().frames(Conversation::Game))
            if (f.id == 210) {
                QueryUserInfoServerMsg m;
                return m.ParseFromString(f.body()) && m.id() == uid;
            }
        return false;
    }));
    // The back key closes the newest popup, the profile, and leaves the panel.
    client->pressBack();
    client->advance(0.5);
    EXPECT_EQ(client->find(DZPlayerInfoView::NAME), nullptr);
    EXPECT_NE(client->find(DZRankView::NAME), nullptr);
}

struct ScreenCase {
    const char* name;
    int width, height;
};

class RankScreenTest : public RankViewTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Does not call the base version, which would boot a client at the default size first.
    void SetUp() override {
        HarnessOptions o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        boot(std::move(o));
    }
};

TEST_P(RankScreenTest, TheFrameSitsInTheMiddleOfAnyScreen) {
    open();
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::Node& frame = require("Image_rankbg");
    // Converts the frame's middle from its own coordinates to the screen's, so the check holds
    // whatever its anchor or parent. One unit of tolerance allows for rounding.
    const eng::Vec2 centre = frame.convertToWorldSpace(
        {frame.getContentSize().width / 2, frame.getContentSize().height / 2});
    EXPECT_NEAR(centre.x, win.width / 2, 1);
    EXPECT_NEAR(centre.y, win.height / 2, 1);
    // A centred frame could still stick out at top and bottom; this makes sure that it fits the
    // height, which is tightest in the 800 high case.
    EXPECT_GE(win.height, frame.getContentSize().height);
    shoot(std::string("felt-rank-") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, RankScreenTest,
                         ::testing::Values(ScreenCase{"2272x1280", 2272, 1280}, ScreenCase{"wide", 1776, 800}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace felt::test
