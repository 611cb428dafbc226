// The table's player card: the profile without its edit and friend buttons, the prop strip in
// the model's order, what a tap on a prop sends, when the strip is missing, scrolling, the back
// key, and a screenshot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ShotPath.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/table/DZTablePlayerInfoView.h"
#include "app/games/dz/table/DZTablePropView.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "app/table/TableWidgetFixture.h"

namespace felt::test {
namespace {

// The other player in these tests: table() puts this uid in seat 5, and the props are thrown at
// it.
constexpr int64_t OTHER = 8002;
// TableWidgetTest::SELF_UID, for the case table outside the fixture.
constexpr int64_t SELF = 7001;

// Tests fill the table model with table(), then call openCard(), which finds the new view on the
// running scene and keeps it in card. From then on they read or tap that view, and sentOf() shows
// what reached the wire.
class PlayerCardTest : public TableWidgetTest {
protected:
    void SetUp() override {
        TableWidgetTest::SetUp();
        // The callback is an empty lambda, so whatever this logic hands to it is dropped.
        commonLogic = std::make_shared<DZCommonLogic>(net, [](uint16_t, const google::protobuf::Message&) {});
        Registry::shared().set("DZCommonLogic", commonLogic);
    }
    void TearDown() override {
        // The fixture lets go of the card before the base tears down, while commonLogic is
        // released last and so outlives the base teardown.
        card.reset();
        TableWidgetTest::TearDown();
        commonLogic.reset();
    }

    // A table with these props (id, index, price) where the player sits in seat 3 or looks on.
    void table(const std::vector<PropEntry>& props, bool seated) {
        EnterTableData d;
        SeatRecord other;
        other.seat = 5;
        other.uid = OTHER;
        other.money = 800;
        other.isEmpty = false;
        other.state = 1;
        d.players.push_back(other);
        if (seated) {
            // The copy shares money and state with the other player; only seat and uid differ. For
            // a spectator this block is skipped, so d.seat keeps its default.
            SeatRecord me = other;
            me.seat = 3;
            me.uid = SELF_UID;
            d.players.push_back(me);
            d.seat = 3;
        }
        d.interactiveProp = props;
        // On failure ASSERT_TRUE returns from the enclosing function, so this helper has to return
        // void; it leaves only the helper, not the test body.
        ASSERT_TRUE(logic->getTableModel()->updateTableData(d));
    }
    // The five props, listed by index in the reverse order of their ids (5 first).
    static std::vector<PropEntry> fiveProps() {
        std::vector<PropEntry> out;
        // Id 1 gets index 5 and price 100, id 5 gets index 1 and price 500. Id and index disagree
        // except for id 3, so a strip ordered by id would be noticed.
        for (int64_t id = 1; id <= 5; ++id) out.push_back({id, 6 - id, 0, id * 100, "p", "r"});
        return out;
    }
    void openCard(int64_t uid) {
        openTablePlayerCard(uid);
        frame(0);
        // The loop doesn't stop at a match, so with several cards on the scene the last child
        // wins.
        for (const auto& c : eng::Director::getInstance().getRunningScene()->getChildren())
            if (auto v = std::dynamic_pointer_cast<DZTablePlayerInfoView>(c)) card = v;
        ASSERT_NE(card, nullptr);
    }
    DZTablePropView* strip() const { return card->getPropLayer(); }
    // Returns the labels in list order, so one vector comparison checks the count, the order and
    // the price format together.
    std::vector<std::string> prices() const {
        std::vector<std::string> out;
        for (const auto& item : strip()->getListView()->getItems())
            out.push_back(dynamic_cast<eng::Label*>(getNode(item.get(), "Text_1"))->getString());
        return out;
    }
    // Searches the scene instead of testing the card member, because that shared pointer keeps the
    // view alive after it has left the scene.
    bool cardOnStage() const {
        for (const auto& c : eng::Director::getInstance().getRunningScene()->getChildren())
            if (std::dynamic_pointer_cast<DZTablePlayerInfoView>(c)) return true;
        return false;
    }

    std::shared_ptr<DZCommonLogic> commonLogic;
    std::shared_ptr<DZTablePlayerInfoView> card;
};

TEST_F(PlayerCardTest, CardOfAnotherPlayerHidesEditAndFriendsAndListsPropsByIndex) {
    // The input order is 3, 1, 2, so a strip that merely kept it would show $300 first. Id equals
    // index here; fiveProps() is what separates the two.
    table({{3, 3, 0, 300, "", ""}, {1, 1, 0, 100, "", ""}, {2, 2, 0, 250, "", ""}}, true);
    openCard(OTHER);
    EXPECT_FALSE(card->editBtn()->isVisible());
    EXPECT_FALSE(card->addFriendBtn()->isVisible());
    EXPECT_FALSE(card->delFriendBtn()->isVisible());
    EXPECT_TRUE(strip()->isVisible());
    EXPECT_EQ(strip()->getUid(), OTHER);
    EXPECT_EQ(prices(), (std::vector<std::string>{"$100", "$250", "$300"}));
}

// No props still means a visible strip with zero items, unlike the player's own card, where the
// strip itself is hidden.
TEST_F(PlayerCardTest, TableWithoutPropsShowsAnEmptyStrip) {
    table({}, true);
    openCard(OTHER);
    EXPECT_TRUE(strip()->isVisible());
    EXPECT_TRUE(strip()->getListView()->getItems().empty());
}

struct WhoCase {
    const char* name;
    bool seated;
    int64_t target;
    // Whether the strip is expected to be visible.
    bool strip;
};
class PlayerCardWhoTest : public PlayerCardTest, public ::testing::WithParamInterface<WhoCase> {};

TEST_P(PlayerCardWhoTest, OwnSeatHasNoStripOthersHaveItEvenForASpectator) {
    table(fiveProps(), GetParam().seated);
    openCard(GetParam().target);
    EXPECT_EQ(strip()->isVisible(), GetParam().strip);
    EXPECT_FALSE(card->editBtn()->isVisible());
}
// In the spectator case the own uid is in no seat, yet the strip must show. The name becomes the
// test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerCardWhoTest,
                         ::testing::Values(WhoCase{"own", true, SELF, false}, WhoCase{"seatedOther", true, OTHER, true},
                                           WhoCase{"spectator", false, OTHER, true}),
                         [](const auto& p) { return std::string(p.param.name); });

class PlayerCardThrowTest : public PlayerCardTest, public ::testing::WithParamInterface<int64_t> {};

// The card never looks at the chips: a player without any still sends, and the server decides.
TEST_P(PlayerCardThrowTest, EachPropSendsItsIdAtTheTargetAndClosesTheCard) {
    setChips(0);
    table(fiveProps(), false);
    openCard(OTHER);
    advance(0.5);
    // fiveProps() gives id the index 6 - id, counted from 1, so its list position is 5 - id: id 5
    // sits at 0 and id 1 at 4.
    const auto index = static_cast<size_t>(5 - GetParam());
    auto item = std::static_pointer_cast<eng::ui::Button>(strip()->getListView()->getItems().at(index));
    // The image name carries the prop id, which confirms that the computed position holds the prop
    // under test before it is tapped.
    EXPECT_EQ(item->getNormalImage(), "dz/image/dz_common/tykj/dz_dj" + std::to_string(GetParam()) + ".png");
    // Bring the item into the clipped strip before tapping it.
    strip()->getListView()->jumpToItem(index, {0.5f, 0.5f}, {0.5f, 0.5f});
    frame(0);
    const eng::Size size = item->getContentSize();
    // Half the size is the item's centre in its own coordinates. The conversion must follow the
    // jump, since scrolling moves the item on screen.
    tapAt(item->convertToWorldSpace({size.width / 2, size.height / 2}));
    auto sent = sentOf<BuyActionItemClientMsg>(238);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].nid(), GetParam());
    EXPECT_EQ(sent[0].nuserid(), OTHER);
    advance(1.0);
    EXPECT_FALSE(cardOnStage());
}
// The values must be ids from fiveProps(): 6 would turn 5 - id into -1, a huge size_t, and at()
// would throw.
INSTANTIATE_TEST_SUITE_P(Props, PlayerCardThrowTest, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(PlayerCardTest, ArrowsStepByAFifthAndStopAtBothEnds) {
    table(fiveProps(), true);
    openCard(OTHER);
    advance(0.5);
    // Each pair is the arrow (true for right) and the percent expected after it. The first left
    // stays at 0, five rights climb by 20 to 100, a sixth stays there, and the last left returns
    // to 80.
    const std::vector<std::pair<bool, float>> steps = {{false, 0},  {true, 20},  {true, 40}, {true, 60},
                                                       {true, 80},  {true, 100}, {true, 100}, {false, 80}};
    for (auto [right, expected] : steps) {
        tap(card.get(), right ? "Button_right" : "Button_left");
        // getListPercent() must show the new target right after the tap; the list's real position
        // is compared only after 0.35 seconds, with a tolerance of 0.5.
        EXPECT_FLOAT_EQ(strip()->getListPercent(), expected);
        advance(0.35);
        EXPECT_NEAR(strip()->getListView()->getScrolledPercentHorizontal(), expected, 0.5);
    }
    EXPECT_TRUE(sentOf<BuyActionItemClientMsg>(238).empty());
}

TEST_F(PlayerCardTest, BackKeyClosesTheCardWithoutThrowing) {
    table(fiveProps(), true);
    openCard(OTHER);
    advance(0.5);
    pressBack();
    advance(1.0);
    EXPECT_FALSE(cardOnStage());
    // A throw closes the card too, so the missing card alone would not tell the two apart; the
    // empty list of requests does.
    EXPECT_TRUE(sentOf<BuyActionItemClientMsg>(238).empty());
}

TEST_F(PlayerCardTest, Screenshot) {
    const std::string shot = shotPath("playercard_props.png");
    // An empty path skips the test before the scene is built, so a run without a screenshot folder
    // doesn't fail.
    if (shot.empty()) GTEST_SKIP() << "FELT_SHOT_DIR not set";
    dressScene();
    table(fiveProps(), true);
    DZPlayerBaseInfo base;
    base.uid = OTHER;
    base.strNickName = "Lucky_Anna";
    base.icon = 7;
    base.tokenmoney = 350;
    base.level = 12;
    base.state = 2;
    commonLogic->model().updatePlayerBaseInfo(base);
    DZPlayerGameInfo game;
    game.uid = OTHER;
    game.money = 123456;
    game.gameTimes = 812;
    game.winRate = 0.3125;
    commonLogic->model().updatePlayerGameInfo(game);
    openCard(OTHER);
    card->refPanel();
    advance(0.5);
    saveShot(shot);
    // Five steps of 20 percent take the strip from 0 to its right end, and the wait after them
    // lets the scroll finish before the second picture.
    for (int i = 0; i < 5; ++i) tap(card.get(), "Button_right");
    advance(0.5);
    saveShot(shotPath("playercard_props_right.png"));
}

}  // namespace
}  // namespace felt::test
