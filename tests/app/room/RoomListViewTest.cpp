// The room list as the player meets it: the real client on the test peer, entered from a stand-in
// lobby, driven by taps, drags, typing and the clock; checked on the frames the peer received.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/MyApp.h"
#include "app/ShotPath.h"
#include "app/common/GlobalFunctions.h"
#include "app/common/QmConstant.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/room/DZRoomViews.h"
#include "app/games/dz/room/LowRoomList.h"
#include "app/games/dz/room/QuickSearchList.h"
#include "app/games/dz/room/RoomListView.h"
#include "app/games/hall/login/GuideStateView.h"
#include "app/games/hall/login/LoginLogic.h"
#include "app/harness/ClientHarness.h"
#include "app/harness/PeerFrames.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextField.h"
#include "net/NetManager.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt::test {
namespace {

// What the lobby will be: it only keeps the application, which enters the room list.
class HallStandIn : public ViewBase, public GuideStateView {
public:
    // Static because the client builds the view itself through the registry, so the test never
    // gets hold of the instance. Both values outlive a client and are reset in boot().
    static inline MyApp* app = nullptr;
    // Counts arrivals in the lobby; tests compare it before and after to see that a way out led
    // there.
    static inline int entered = 0;
    void onCreate() override {
        app = getApp();
        ++entered;
    }
    // The interface demands it; the tests have no use for the guide state.
    void setGuideState(int64_t) override {}
};

// One table list request, cut down to what the tests compare. The id holds either a level or a
// searched table number: {2, 0} is the first page of level 2, {200015, 0} a search for that table.
struct Ask {
    int64_t id, page;
    bool operator==(const Ask&) const = default;
};
// Lets a failed comparison print the requests in readable form.
std::ostream& operator<<(std::ostream& os, const Ask& a) { return os << "{" << a.id << ", " << a.page << "}"; }

class RoomListTest : public ::testing::Test {
protected:
    void SetUp() override { boot({}); }
    void TearDown() override { client.reset(); }

    void boot(HarnessOptions options) {
        // The old client is destroyed before the next one is built, because both work on the same
        // process-wide director and registries.
        client.reset();
        client = std::make_unique<ClientHarness>(std::move(options));
        ASSERT_TRUE(client->booted());
        // Cleared before the login, so that the wait for entered below can only be met by this
        // client's lobby.
        HallStandIn::app = nullptr;
        HallStandIn::entered = 0;
        ViewRegistry::shared().add<HallStandIn>(VIEW_ROOT_DZ_HALL, "HallSceneView");
        ASSERT_NE(client->waitFor("Button_login", 10), nullptr);
        ASSERT_TRUE(client->runUntil([&] {
            // The logic may not be registered yet on the first frames, hence the null check inside
            // the wait.
            auto login = client->registered<LoginLogic>("LoginLogic");
            return login && login->net()->isNetConnecting();
        }));
        ASSERT_TRUE(client->tap("Button_login"));
        ASSERT_TRUE(client->runUntil([&] { return HallStandIn::entered > 0; }, 10));
        // What the lobby's query of the player's record brings.
        UpdataUserGameInfoServerMsg info;
        info.set_id(10001);
        // A known sum, which the first test compares with the text on the screen.
        info.set_money(MONEY);
        client->peer().send(Conversation::Game, 212, info);
        client->advance(0.5);
    }
    static constexpr int64_t MONEY = 235000;

    // As the lobby's rooms button does it.
    RoomListView* openRoomList() {
        // Drops what was recorded so far, so the request lists in the tests begin with this
        // opening, also when the room list is opened a second time.
        client->peer().clearRecord();
        HallStandIn::app->addViewRootPath(VIEW_ROOT_DZ_ROOM);
        view = std::dynamic_pointer_cast<RoomListView>(HallStandIn::app->enterScene(RoomListView::NAME));
        // EXPECT and not ASSERT, as a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_NE(view, nullptr);
        client->advance(0.5);
        return view.get();
    }

    // Picks the frames of one command out of the game conversation, in the order they are
    // recorded; asks() and entries() decode them.
    std::vector<testserver::FrameRecord> sent(uint16_t id) const {
        std::vector<testserver::FrameRecord> out;
        for (const auto& f : client->peer().frames(Conversation::Game))
            if (f.id == id) out.push_back(f);
        return out;
    }
    std::vector<Ask> asks() const {
        std::vector<Ask> out;
        for (const auto& f : sent(207)) {
            auto m = bodyOf<QureyTableListClientMsg>(f);
            // Checked on each request read, so every test that looks at the requests also watches
            // that this field stays unset.
            EXPECT_FALSE(m.has_roomid());
            out.push_back({m.id(), m.pageindex()});
        }
        return out;
    }
    // Entry requests as pairs of table id and room id. {0, 13} enters beginner room 13, {200015,
    // 2} a table of level 2, and {0, 0} is the quick start, which leaves both open.
    std::vector<std::pair<int64_t, int64_t>> entries() const {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const auto& f : sent(205)) {
            auto m = bodyOf<WantEnterTableClientMsg>(f);
            out.emplace_back(m.id(), m.roomid());
        }
        return out;
    }

    // Null while the other kind of page is shown, which is how the tests tell the pages apart. It
    // is looked up on each call, so it follows a change of tab.
    QuickSearchList* tablePage() const { return dynamic_cast<QuickSearchList*>(view->page()); }
    LowRoomList* beginnerPage() const { return dynamic_cast<LowRoomList*>(view->page()); }
    // The overlay is a direct child of the scene and is known by its tag.
    bool loading() const { return client->scene()->getChildByTag(QmConstant::LOADING_TAG) != nullptr; }
    // A toast of that text is on screen.
    bool toast(const std::string& text) const {
        bool found = false;
        // A std::function because the lambda has to call itself for the children. The text must
        // match as a whole, so part of a longer label does not count.
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            if (auto* l = dynamic_cast<eng::Label*>(&n); l && l->getString() == text) found = true;
            for (const auto& c : n.getChildren()) walk(*c);
        };
        walk(*client->scene());
        return found;
    }

    // For nodes that several rows or cells have under the same name, where a tap by name could not
    // say which one is meant.
    void tapNode(eng::Node& n) {
        const auto s = n.getContentSize();
        client->tapAt(n.convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // A finger drag in design points, at 60 frames a second.
    void drag(eng::Vec2 from, eng::Vec2 to, int frames = 12) {
        // Game time moves before each step, so the list sees a finger with a speed and not a jump.
        // The last step has k = 1 and already lies on the end point, so the release adds no
        // movement. Twelve frames make 0.2 seconds.
        auto& events = eng::Director::getInstance().getEventDispatcher();
        events.dispatchTouch(eng::TouchPhase::Began, 0, from);
        for (int i = 1; i <= frames; ++i) {
            client->advance(ClientHarness::FRAME);
            const float k = float(i) / float(frames);
            events.dispatchTouch(eng::TouchPhase::Moved, 0, from + (to - from) * k);
        }
        events.dispatchTouch(eng::TouchPhase::Ended, 0, to);
        client->advance(ClientHarness::FRAME);
    }
    eng::Vec2 listCentre() const {
        auto& list = tablePage()->list();
        const auto s = list.getContentSize();
        return list.convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Drags the table list up until it rests at its end (or a drag on the way asked for a page).
    void scrollToBottom() {
        // The number of requests at the start is what shows that a drag on the way has asked for a
        // page.
        const size_t asked = asks().size();
        for (int i = 0; i < 10; ++i) {
            const auto c = listCentre();
            // Design points count upwards, so this moves the finger up by 350 and brings later
            // rows into view.
            drag(c + eng::Vec2{0, -150}, c + eng::Vec2{0, 200});
            // The list may glide on after the release; measuring before it rests would give a
            // position on the way.
            client->runUntil([&] { return !tablePage()->list().isAutoScrolling(); }, 3);
            client->advance(0.1);
            // The inner container starts below zero and rises to 0 at the end of the list; half a
            // point is allowed for rounding. After ten drags the helper returns wherever it got
            // to, and the callers' checks decide.
            if (asks().size() != asked || tablePage()->list().getInnerContainerPosition().y >= -0.5f) return;
        }
    }
    // Pulls the list down at its top: the search bar opens.
    void openSearchBar() {
        // The finger moves down by 160 with the list at its top. Whether the bar really opened is
        // checked by search().
        const auto c = listCentre();
        drag(c + eng::Vec2{0, 100}, c + eng::Vec2{0, -60});
        client->runUntil([&] { return !tablePage()->list().isAutoScrolling(); }, 3);
        client->advance(0.1);
    }
    // Types into the search field, then closes its keyboard with a tap outside.
    void search(const std::string& text) {
        // The field can be reached only with the bar open, so openSearchBar() has to come first.
        ASSERT_TRUE(tablePage()->bShowSearch());
        ASSERT_TRUE(client->type("TextField_sousuo", text));
        client->tapAt({568, 40});  // on the bottom bar, away from its buttons
        client->advance(0.3);
    }
    // The room list on a table tab, its first page in.
    void openTables(const char* tab) {
        openRoomList();
        tapTab(tab);
        // The wait ends with the first rows, so a test starts with the level's first request
        // already answered.
        ASSERT_TRUE(client->runUntil([&] { return rows() > 0; }, 2));
    }
    void tapTab(const char* button) {
        ASSERT_TRUE(client->tap(button)) << button;
        client->advance(0.3);
    }
    // Item 0 is not a table, so the tables start at item 1. The list must hold that first item,
    // since a size_t below zero would wrap round.
    size_t rows() const { return tablePage()->list().getItems().size() - 1; }

    struct Table {
        int64_t id, players, seats, bigBlind;
    };
    // A 208 of intermediate tables, as the peer would send it.
    static UpdataTableListServerMsg pageOf(int64_t cur, int64_t amount, const std::vector<Table>& tables) {
        UpdataTableListServerMsg m;
        // Page indices count from 0: with an amount of 3 the last page is 2.
        m.set_curpageindex(cur);
        m.set_pageamount(amount);
        for (const auto& t : tables) {
            auto* info = m.add_tables();
            info->set_id(t.id);
            info->set_playernum(t.players);
            info->set_seatnum(t.seats);
            info->set_bigblind(t.bigBlind);
            // The rows show this name with the id behind it, which is how the tests find a table
            // in the list.
            info->set_roomname("中级场");
        }
        return m;
    }

    void shoot(const std::string& file) {
        // Without a path no shot is asked for, and the test goes on without drawing one.
        if (const auto path = shotPath(file); !path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }

    std::unique_ptr<ClientHarness> client;
    std::shared_ptr<RoomListView> view;
};

TEST_F(RoomListTest, OpensOnTheBeginnerRoomsAndSeatsThePlayerInTheTappedRoom) {
    openRoomList();
    EXPECT_EQ(sent(203).size(), 1u);
    // The beginner tab needs no table list, so opening the screen sends the one 203 and no 207.
    EXPECT_TRUE(asks().empty());
    EXPECT_EQ(view->selectedTab(), 1);
    auto* page = beginnerPage();
    ASSERT_NE(page, nullptr);
    for (const auto& cell : page->cells()) EXPECT_TRUE(cell.node().isVisible()) << cell.index();
    // Fixes which room the third cell stands for, so that the 13 in the entry request below can be
    // traced to the tap.
    EXPECT_EQ(page->cells()[2].roomId(), 13);
    // The expected text comes from the client's own money formatter, so the test does not tie down
    // how money is written.
    EXPECT_EQ(require<eng::Label>(view->getResourceNode(), "Text_hb", "list").getString(), getMoneyString(MONEY));
    shoot("felt-roomlist-beginner.png");

    tapNode(require(&page->cells()[2].node(), "Button_1", "cell"));
    client->advance(0.2);
    EXPECT_EQ(entries(), (std::vector<std::pair<int64_t, int64_t>>{{0, 13}}));
    ASSERT_TRUE(client->tap("Button_quick"));
    // The record grows within a test, so the first entry is still there; the quick start adds its
    // own without naming a table or a room.
    EXPECT_EQ(entries(), (std::vector<std::pair<int64_t, int64_t>>{{0, 13}, {0, 0}}));
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, TabsBuildTheirPageOnceAndAskForTheirLevel) {
    openRoomList();
    tapTab("Button_zhongji");
    EXPECT_EQ(view->selectedTab(), 2);
    // The highlight has to leave the old tab as well as appear on the new one.
    EXPECT_FALSE(view->tab(1).button().getChildByName("Sprite_selectedbg")->isVisible());
    EXPECT_TRUE(view->tab(2).button().getChildByName("Sprite_selectedbg")->isVisible());
    ASSERT_NE(tablePage(), nullptr);
    EXPECT_EQ(tablePage()->type(), 2);
    // Level 2, page 0: the tab's number is also the level that is asked for.
    EXPECT_EQ(asks(), (std::vector<Ask>{{2, 0}}));
    ASSERT_TRUE(client->runUntil([&] { return rows() > 0; }, 2));
    EXPECT_FALSE(loading());
    EXPECT_EQ(tablePage()->pageAmount(), 3);

    // The selected tab again: nothing rebuilt, nothing sent.
    eng::Node* before = view->page();
    tapTab("Button_zhongji");
    EXPECT_EQ(view->page(), before);
    EXPECT_EQ(asks().size(), 1u);

    tapTab("Button_gaoji");
    EXPECT_EQ(view->selectedTab(), 3);
    EXPECT_EQ(asks(), (std::vector<Ask>{{2, 0}, {3, 0}}));
    // The page is looked up anew here, so this waits for the rows of the advanced level and not
    // for those left from the tab before.
    ASSERT_TRUE(client->runUntil([&] { return rows() > 0; }, 2));
    // Players first by big blind: the first row has players, the last rows are empty tables.
    auto* first = tablePage()->list().getItem(1);
    // The text reads players/seats, so a row starting with 0/ would be an empty table at the top.
    EXPECT_NE(require<eng::Label>(first, "Text_jd", "row").getString().substr(0, 2), "0/");
    shoot("felt-roomlist-advanced.png");

    tapTab("Button_chuji");
    EXPECT_NE(beginnerPage(), nullptr);
    // Going back to the beginner tab sends nothing: the count is still that of the two table tabs.
    EXPECT_EQ(asks().size(), 2u);
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, SearchFindsAnIntermediateTableAndItsRowSeatsThePlayer) {
    openTables("Button_zhongji");
    openSearchBar();
    shoot("felt-roomlist-search-bar.png");
    // Letters and dashes fall out while typing, which leaves 200015.
    search("20a0-015");
    EXPECT_EQ(tablePage()->field().getString(), "200015");
    // The search goes out as a table list request of its own, with the number where the level
    // otherwise stands.
    EXPECT_EQ(asks(), (std::vector<Ask>{{2, 0}, {200015, 0}}));
    ASSERT_TRUE(client->runUntil([&] { return rows() == 1; }, 2));
    auto* row = tablePage()->list().getItem(1);
    EXPECT_EQ(require<eng::Label>(row, "Text_fm", "row").getString(), "中级场（200015）");
    shoot("felt-roomlist-search.png");

    tapNode(*row);
    // The row sends its own id together with the level of the tab, here 2, although it was found
    // by a search.
    EXPECT_EQ(entries(), (std::vector<std::pair<int64_t, int64_t>>{{200015, 2}}));

    // Clearing shows the level's tables again at once, without a request.
    ASSERT_TRUE(client->tap("Button_4"));
    EXPECT_EQ(tablePage()->matchText(), "");
    // Checked without waiting: together with the unchanged number of requests it shows that the
    // rows come from tables the page had kept.
    EXPECT_GT(rows(), 1u);
    EXPECT_EQ(asks().size(), 2u);
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, ScrollingToTheEndLoadsTheNextPageOnceUntilTheLast) {
    openTables("Button_zhongji");
    const size_t firstPage = rows();
    shoot("felt-roomlist-intermediate.png");

    // The peer holds the page back: a second rest at the end must not ask again.
    client->peer().setSilent(Conversation::Game, true);
    scrollToBottom();
    EXPECT_EQ(asks(), (std::vector<Ask>{{2, 0}, {2, 1}}));
    scrollToBottom();
    EXPECT_EQ(asks(), (std::vector<Ask>{{2, 0}, {2, 1}}));
    // The pending query is what keeps the second rest from asking for page 1 again.
    EXPECT_TRUE(tablePage()->isQuery());

    // Given up after the time-out; the next rest asks again and is answered.
    client->advance(QuickSearchList::REPLY_TIMEOUT + 0.5);
    // Giving up ends the query but does not move the page index on, which is why the next request
    // is for page 1 once more.
    EXPECT_FALSE(tablePage()->isQuery());
    client->peer().setSilent(Conversation::Game, false);
    scrollToBottom();
    EXPECT_EQ(asks(), (std::vector<Ask>{{2, 0}, {2, 1}, {2, 1}}));
    ASSERT_TRUE(client->runUntil([&] { return tablePage()->curPageIndex() == 1; }, 2));
    // More rows than before: the second page is added to the first and does not replace it.
    EXPECT_GT(rows(), firstPage);

    client->advance(0.5);
    scrollToBottom();
    ASSERT_TRUE(client->runUntil([&] { return tablePage()->curPageIndex() == 2; }, 2));
    // Page 2 is the last one, as the level has three pages counted from 0.
    EXPECT_EQ(asks().back(), (Ask{2, 2}));
    // The last page: the end asks for nothing more.
    client->advance(0.5);
    const size_t before = asks().size();
    // Two rests at the end, as one alone could miss a request that needs the list to settle first.
    scrollToBottom();
    scrollToBottom();
    EXPECT_EQ(asks().size(), before);
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, ComingBackOpensOnTheBeginnerTabAndBackGoesToTheLobby) {
    openTables("Button_gaoji");
    // Leaving a table enters the room list again by name.
    openRoomList();
    // The advanced tab was open before; the new screen does not take over that choice.
    EXPECT_EQ(view->selectedTab(), 1);
    EXPECT_NE(beginnerPage(), nullptr);

    // Taken after the login's own arrival, so the two ways back must bring it to one more and then
    // two more.
    const int lobbies = HallStandIn::entered;
    client->pressBack();
    client->advance(0.2);
    EXPECT_EQ(HallStandIn::entered, lobbies + 1);
    // The back key has left the room list, so it is opened again before the button on the screen
    // is tried.
    openRoomList();
    ASSERT_TRUE(client->tap("Button_fanhui"));
    client->advance(0.2);
    EXPECT_EQ(HallStandIn::entered, lobbies + 2);
    EXPECT_TRUE(client->errors().empty());
}

// --- faults

TEST_F(RoomListTest, ALostReplyDoesNotKeepThePlayerUnderTheOverlay) {
    openRoomList();
    // Silenced after the opening and before the tab is tapped, so the level's request is the one
    // that goes unanswered.
    client->peer().setSilent(Conversation::Game, true);
    tapTab("Button_zhongji");
    EXPECT_TRUE(loading());
    // With the 0.3 seconds already spent in tapTab this stops about 0.7 short of the time-out, and
    // the 1.5 below ends about 0.8 past it. The overlay is thus checked on both sides of the
    // limit.
    client->advance(QuickSearchList::REPLY_TIMEOUT - 1);
    EXPECT_TRUE(loading());
    client->advance(1.5);
    EXPECT_FALSE(loading());
    EXPECT_TRUE(toast(DZCommonWords::get("GLOBAL_DZ_ROOM_LIST_TIMEOUT")));
    shoot("felt-roomlist-timeout.png");

    // A reply that still comes is taken in; the overlay does not come back.
    client->peer().setSilent(Conversation::Game, false);
    // Sent by hand, as nothing has been asked since the time-out: one page with one table.
    client->peer().send(Conversation::Game, 208, pageOf(0, 1, {{200001, 2, 9, 100}}));
    ASSERT_TRUE(client->runUntil([&] { return rows() == 1; }, 2));
    EXPECT_FALSE(loading());
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, TheSearchIsSentApartFromTheLevelAndRefusesNumbersTooLarge) {
    openTables("Button_zhongji");
    openSearchBar();
    struct Case {
        const char* typed;
        std::optional<Ask> ask;  // none: refused with a tip
    };
    // The two middle cases lie on either side of the largest int64: ...807 is sent as it is, while
    // ...808 must be refused and not wrap to a negative id. The last one has a digit more.
    const std::vector<Case> cases{{"2500", Ask{2500, 0}},
                                  {"9223372036854775807", Ask{INT64_MAX, 0}},
                                  {"9223372036854775808", std::nullopt},
                                  {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied first, so that the field ends up with this case's digits alone.
        tablePage()->field().setString("");
        const size_t before = asks().size();
        search(c.typed);
        if (c.ask) {
            ASSERT_EQ(asks().size(), before + 1);
            EXPECT_EQ(asks().back(), *c.ask);
            EXPECT_EQ(tablePage()->matchText(), c.typed);
        } else {
            // A refused number sends nothing; the tip is all that the player gets.
            EXPECT_EQ(asks().size(), before);
            EXPECT_TRUE(toast(DZCommonWords::get("GLOBAL_DZ_ROOM_SEARCH_INVALID")));
        }
        // Lets the answer come in, so that the next case starts with no query pending.
        client->runUntil([&] { return !tablePage()->isQuery(); }, 2);
    }
    // An empty field asks for the level's first page.
    tablePage()->field().setString("");
    search("");
    // No digits fall back to the level, so the request is {2, 0} and not one for table 0.
    EXPECT_EQ(asks().back(), (Ask{2, 0}));
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, ASearchReplyLeavesThePagingOfTheFullList) {
    openTables("Button_zhongji");
    openSearchBar();
    search("2500");  // the peer answers with one page of one
    ASSERT_TRUE(client->runUntil([&] { return !tablePage()->isQuery(); }, 2));
    // The reply spoke of one page, yet the index and the amount still belong to the full list.
    // Taking them over would make page 0 the last one, and scrolling would load nothing more.
    EXPECT_EQ(tablePage()->curPageIndex(), 0);
    EXPECT_EQ(tablePage()->pageAmount(), 3);
    // Starts at 1 to pass over the item that is not a table. A result of 0 from find means that
    // the title begins with the text, so the digits stand at the start of the id.
    for (size_t i = 1; i < tablePage()->list().getItems().size(); ++i)
        EXPECT_EQ(require<eng::Label>(tablePage()->list().getItem(i), "Text_fm", "row").getString().find("中级场二（2500"),
                  0u);

    ASSERT_TRUE(client->tap("Button_4"));
    scrollToBottom();
    // After the search is cleared the list goes on where it was, with page 1 of level 2.
    EXPECT_EQ(asks().back(), (Ask{2, 1}));
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, ARefusedEntryTellsThePlayer) {
    openRoomList();
    ASSERT_TRUE(client->tap("Button_quick"));
    EnterTableErrorServerMsg refused;
    // Result 3 is the one the client answers with the text about too little money.
    refused.set_result(3);
    client->peer().send(Conversation::Game, 206, refused);
    ASSERT_TRUE(client->runUntil([&] { return toast(DZCommonWords::get("GLOBAL_DZ_TV_NOT_ENOUGH_MONEY")); }, 2));
    client->advance(0.6);
    shoot("felt-roomlist-refused.png");
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(RoomListTest, RowsShowSeatsAndFillWithoutDividingByNoSeats) {
    openTables("Button_zhongji");
    struct Case {
        Table table;
        const char* seatsText;
        const char* blindsText;
        float percent;
    };
    // The small blind is half the big one in whole numbers, so 25 gives 12/25. Six of nine seats
    // fill 66.67 percent of the bar. The rows with 0 seats show 3/0 and 0/0 as they are, and their
    // bars stay at 0.
    const std::vector<Case> cases{{{200901, 6, 9, 25}, "6/9", "12/25", 200.0f / 3},
                                  {{200902, 3, 0, 50}, "3/0", "25/50", 0},
                                  {{200903, 0, 0, 60}, "0/0", "30/60", 0}};
    std::vector<Table> tables;
    for (const auto& c : cases) tables.push_back(c.table);
    // Pushed without a request, as page 0 of 3, so the rows checked below are exactly known
    // tables.
    client->peer().send(Conversation::Game, 208, pageOf(0, 3, tables));
    client->advance(0.3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.id);
        eng::Node* row = nullptr;
        const std::string name = "中级场（" + std::to_string(c.table.id) + "）";
        // Searched by title, since the list sorts its tables and their places do not follow the
        // order sent. An item without the label gives null from find and is passed over.
        for (const auto& item : tablePage()->list().getItems())
            if (auto* l = find<eng::Label>(item.get(), "Text_fm"); l && l->getString() == name) row = item.get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(require<eng::Label>(row, "Text_jd", "row").getString(), c.seatsText);
        EXPECT_EQ(require<eng::Label>(row, "Text_sl", "row").getString(), c.blindsText);
        EXPECT_NEAR(require<eng::ui::LoadingBar>(row, "LoadingBar_1", "row").getPercent(), c.percent, 1e-3);
    }
    EXPECT_TRUE(client->errors().empty());
}

// --- the screen at the sizes it is finished for

class RoomListShots : public RoomListTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Takes the place of the base SetUp, so the client is booted once, at the size of the case,
    // and not first at the default.
    void SetUp() override {
        HarnessOptions options;
        options.width = GetParam().first;
        options.height = GetParam().second;
        boot(std::move(options));
    }
};

TEST_P(RoomListShots, BeginnerAndTableTabs) {
    // Part of the file names, so the shots of one size do not overwrite those of another.
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    openRoomList();
    client->advance(0.5);
    shoot("felt-roomlist-beginner-" + size + ".png");
    tapTab("Button_zhongji");
    ASSERT_TRUE(client->runUntil([&] { return rows() > 0; }, 2));
    // The bar is opened for the shot, which so shows the search field together with the rows.
    openSearchBar();
    client->advance(0.5);
    shoot("felt-roomlist-intermediate-" + size + ".png");
    EXPECT_TRUE(client->errors().empty());
}

// The second size is the first one doubled, so it has the same shape with more pixels; the third
// keeps the height of 640 and is wider.
INSTANTIATE_TEST_SUITE_P(Sizes, RoomListShots,
                         ::testing::Values(std::pair{1136, 640}, std::pair{2272, 1280}, std::pair{1422, 640}),
                         [](const auto& size) {
                             // Joined with an x because a test name may hold only letters, digits
                             // and underscores.
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

}  // namespace
}  // namespace felt::test
