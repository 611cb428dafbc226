/*
 * Drives the common service from both ends: push() brings in server messages that update the model
 * and raise events, while run() moves the clock and the director together, which sets off
 * heartbeats and the marquee check. Tests then compare three records, the captured messages, the
 * events and the marquee count, with the state of the model. The director, the user settings and
 * the sound switches are shared by the whole process, so each test sets up its own and the order
 * of setup and teardown matters.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "app/common/ClientFiles.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Settings.h"
#include "net/Frame.h"
#include "net/NetManager.h"
#include "net/NetNotifyCenter.h"

namespace felt {
namespace {

constexpr int64_t SELF = 10001;
constexpr double WALL0 = 1.7e9 + 0.25;  // a fraction, so whole device seconds are a floor

struct Sent {
    uint16_t id;
    std::string type;
    // The serialized bytes, kept so that a test can parse them again and tell an absent field from
    // one set to 0.
    std::string body;
};

// The service on an offline "game" connection and a manual clock: packets are injected as frames,
// sent messages are captured, and the named events are recorded with their payloads.
class DZCommonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh director comes first, because the clock and the event listeners below are
        // attached to it and would be lost in a later reset.
        eng::Director::reset();
        clock = std::make_shared<eng::ManualClock>(WALL0);
        eng::Director::getInstance().setClock(clock);
        // Must come before the service is built: its model reads the stored sound switches from
        // these settings when it is constructed.
        setUserSettings(settingsStore());
        NetConfig config;
        config.name = "game";
        net = NetManager::createOffline(config);
        logic = std::make_unique<DZCommonLogic>(net, [this](uint16_t id, const google::protobuf::Message& m) {
            sent.push_back({id, m.GetTypeName(), m.SerializeAsString()});
        });
        logic->setShowMarquee([this] { ++marqueeAsks; });
        // Tells the model which record is the user's own. The experience, money and token updates
        // are pushed without a user id and rely on it.
        model().setSelfIdSource([] { return SELF; });
        // Just these names are recorded. A test that compares the whole event list does not notice
        // an event whose name is missing here.
        for (const char* name : {"DZCommon_UpdateTime", "DZCommon_RecvPlayerBaseInfo", "DZCommon_RecvPlayerGameInfo",
                                 "DZCommon_RecvPlayerMatchInfo", "DZCommon_updateExp", "DZCommon_updateMoney",
                                 "DZCommon_updateTokenMoney", "DZCommon_updateUserInfo",
                                 EVENT_DZ_COMMON_SHOW_NOTICE_DIALOG.name, EVENT_DZ_COMMON_OPEN_SHOP_VIEW.name})
            eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
                name, [this](eng::EventCustom& e) { events.push_back({e.name, e.data}); }, 1);
    }
    void TearDown() override {
        // The service is destroyed while its connection, the director and the settings still
        // exist; what it was built on goes afterwards.
        logic.reset();
        net.reset();
        eng::Director::reset();
        setUserSettings(nullptr);
    }
    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual std::shared_ptr<eng::Settings> settingsStore() { return std::make_shared<eng::Settings>(); }

    DZCommonModel& model() { return logic->model(); }

    void push(uint16_t id, const google::protobuf::Message& m) {
        const std::string frame = encodeFrame(id, m);
        net->receive(frame.data(), frame.size());
    }
    // Frames of `step` seconds on the manual clock.
    void run(double seconds, double step = 0.05) {
        // Rounded, because a quotient such as 59.95 / 0.05 can fall just under 1199 and truncation
        // would lose a frame. The time that passes is therefore a whole number of steps: 300 s in
        // steps of 0.7 gives 429 frames, or 300.3 s.
        const int frames = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the update, so code run in the frame already sees the frame's
            // new time.
            clock->advance(step);
            eng::Director::getInstance().update(static_cast<float>(step));
        }
    }
    double wall() const { return clock->wallTime(); }
    int64_t deviceSeconds() const { return static_cast<int64_t>(std::floor(wall())); }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> v;
        for (const auto& e : events) v.push_back(e.first);
        return v;
    }
    const std::any* lastPayload(const std::string& name) const {
        // Searches from the end, so the newest event of that name is found; null means it was not
        // raised. The pointer leads into events and holds only until the next event is recorded.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }

    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<NetManager> net;
    std::unique_ptr<DZCommonLogic> logic;
    std::vector<Sent> sent;
    std::vector<std::pair<std::string, std::any>> events;
    int marqueeAsks = 0;
};

// ---- start ----

TEST_F(DZCommonTest, CreateRegistersServiceAndModelAndListensOnTheRegistryGameConnection) {
    // The fixture's own service goes first, so the one made by create() is alone during the
    // checks.
    logic.reset();
    Registry registry;
    auto center = std::make_shared<NetNotifyCenter>();
    registry.set("NetNotifyCenter", center);
    NetConfig config;
    config.name = "game";
    auto game = NetManager::createOffline(config);
    center->addObserver("game", game);

    auto created = DZCommonLogic::create(registry);
    EXPECT_EQ(registry.get<DZCommonLogic>("DZCommonLogic"), created.get());
    EXPECT_EQ(registry.get<DZCommonModel>("DZCommonModel"), &created->model());

    // The frame goes into the registry's connection and not the fixture's net, so the event shows
    // that create() found the connection called "game" through the center.
    UpdataUserMoneyServerMsg money;
    money.set_money(1);
    const std::string frame = encodeFrame(216, money);
    game->receive(frame.data(), frame.size());
    EXPECT_EQ(eventNames(), std::vector<std::string>{"DZCommon_updateMoney"});
    registry.clear();
    created.reset();
    logic = std::make_unique<DZCommonLogic>(net, [](uint16_t, const google::protobuf::Message&) {});
}

// ---- heartbeat and server clock ----

TEST_F(DZCommonTest, HeartbeatEverySixtySecondsOverTenMinutesIsAnEmpty200) {
    // 1199 frames of 0.05 s, one frame short of the first heartbeat. The second run adds the other
    // 10801, which ends on the 600 s boundary and so includes the tenth.
    run(59.95);
    EXPECT_TRUE(sent.empty()) << "the first timed heartbeat goes 60 s after creation";
    run(600 - 59.95);
    ASSERT_EQ(sent.size(), 10u);
    for (const auto& s : sent) {
        EXPECT_EQ(s.id, 200);
        EXPECT_EQ(s.type, "HeartServerClientMsg");
        EXPECT_EQ(s.body, "") << "no field set";
    }
}

TEST_F(DZCommonTest, HeartbeatKeepsItsPaceOnUnevenFrames) {
    // A timer that started again from zero after each heartbeat would need 86 frames (60.2 s) for
    // every one, or 430 for five, and would send only four in the 429 frames run here.
    run(300, 0.7);  // long frames: one heartbeat per 60 s boundary crossed, none lost or doubled
    EXPECT_EQ(sent.size(), 5u);
}

TEST_F(DZCommonTest, ServerClockFollowsTheHeartbeatReply) {
    EXPECT_EQ(model().getCurSvrTime(), deviceSeconds()) << "before any reply";
    EXPECT_EQ(model().getCurClientSecond(), deviceSeconds());
    EXPECT_DOUBLE_EQ(model().getCurClientMS(), wall());

    HeartServerClientMsg reply;
    // The offset is the server's second minus the device's whole second, so this reply gives 30.
    reply.set_utctime(deviceSeconds() + 30);
    push(200, reply);
    EXPECT_EQ(model().timeDiff(), 30);
    EXPECT_EQ(model().getCurSvrTime(), deviceSeconds() + 30);
    EXPECT_EQ(eventNames(), std::vector<std::string>{"DZCommon_UpdateTime"});

    run(100);
    EXPECT_EQ(model().getCurSvrTime(), deviceSeconds() + 30) << "the offset holds until the next reply";

    // A later reply replaces the offset and does not add to it: 30 becomes -5, not 25. A server
    // clock behind the device is accepted.
    reply.set_utctime(deviceSeconds() - 5);
    push(200, reply);
    EXPECT_EQ(model().getCurSvrTime(), deviceSeconds() - 5);
}

TEST_F(DZCommonTest, ReplyWithoutClockOrOutOfRangeKeepsTheOffset) {
    HeartServerClientMsg reply;
    reply.set_utctime(deviceSeconds() + 30);
    push(200, reply);
    push(200, HeartServerClientMsg());  // no utcTime
    EXPECT_EQ(model().timeDiff(), 30);
    // Subtracting the device time from the smallest int64 would overflow, so such a reply has to
    // leave the offset of 30 alone.
    reply.set_utctime(std::numeric_limits<int64_t>::min());
    push(200, reply);
    EXPECT_EQ(model().timeDiff(), 30);
    EXPECT_EQ(events.size(), 3u) << "the event is still raised";
}

// ---- player records ----

TEST_F(DZCommonTest, RecordsAreFilledPerUserAndReplacedWholeByEachCommand) {
    // A user with no record yet gives null, so callers have to check before they reach for a part.
    EXPECT_EQ(model().getPlayerInfo(77), nullptr);

    UpdataUserBaseInfoServerMsg base;
    base.set_id(77);
    base.set_strnickname("牌手");
    base.set_icon(3);
    base.set_sex(0);
    base.set_tokenmoney(12);
    base.set_exp(400);
    base.set_level(5);
    base.set_state(2);
    push(211, base);

    UpdataUserGameInfoServerMsg game;
    game.set_id(77);
    game.set_money(11500);
    game.set_profitlately(-300);
    game.set_moneyinhistory(90000);
    game.set_bonusinhistory(45000);
    game.set_gametimes(321);
    game.set_winrate(0.375);
    for (int c : {51, 47, 43, 39, 35}) game.add_cards(c);
    push(212, game);

    UpdataUserMatchInfoServerMsg match;
    match.set_id(77);
    match.set_partaketimes(9);
    match.set_inshortlisttimes(4);
    match.set_bestranking(2);
    match.set_firsttimes(0);
    match.set_secondtimes(1);
    match.set_thirdtimes(3);
    push(213, match);

    const DZPlayerInfo* p = model().getPlayerInfo(77);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p->baseInfo, (DZPlayerBaseInfo{77, "牌手", 3, 0, 12, 400, 5, 2}));
    EXPECT_EQ(*p->gameInfo, (DZPlayerGameInfo{77, 11500, -300, 90000, 45000, 321, 0.375, {51, 47, 43, 39, 35}}));
    EXPECT_EQ(*p->matchInfo, (DZPlayerMatchInfo{77, 9, 4, 2, 0, 1, 3}));
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"DZCommon_RecvPlayerBaseInfo", "DZCommon_RecvPlayerGameInfo",
                                                      "DZCommon_RecvPlayerMatchInfo"}));
    EXPECT_EQ(model().getPlayerInfo(SELF), nullptr) << "another user's record is not the own one";

    // Only the id and the money are set. The other fields read as their protobuf defaults, so the
    // profit goes from -300 to 0 and the five cards disappear; merging field by field would have
    // kept them.
    UpdataUserGameInfoServerMsg later;
    later.set_id(77);
    later.set_money(5);
    push(212, later);
    EXPECT_EQ(*model().getPlayerInfo(77)->gameInfo, (DZPlayerGameInfo{77, 5, 0, 0, 0, 0, 0, {}}))
        << "the whole part is replaced, the best hand included";
    EXPECT_TRUE(model().getPlayerInfo(77)->baseInfo) << "other parts stay";
}

TEST_F(DZCommonTest, WinRateThatIsNotANumberIsReadAsZero) {
    UpdataUserGameInfoServerMsg game;
    game.set_id(77);
    // NaN is unequal even to itself, so a stored one would make a record differ from its own copy.
    game.set_winrate(std::nan(""));
    push(212, game);
    EXPECT_EQ(model().getPlayerInfo(77)->gameInfo->winRate, 0.0);
}

TEST_F(DZCommonTest, SingleValueUpdatesNeedTheOwnPartAndTouchOnlyTheOwnRecord) {
    UpdataUserExpAndLevelServerMsg exp;
    exp.set_exp(900);
    exp.set_level(7);
    UpdataUserMoneyServerMsg money;
    money.set_money(2500);
    UpdataUserTokenMoneyServerMsg token;
    token.set_tokenmoney(40);

    push(215, exp);
    push(216, money);
    push(217, token);
    EXPECT_EQ(model().getPlayerInfo(SELF), nullptr) << "dropped before the own parts exist";
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"DZCommon_updateExp", "DZCommon_updateMoney",
                                                      "DZCommon_updateTokenMoney"}))
        << "the events are still raised";

    // Both users start with the same values of 1, so an update written to the wrong record shows
    // up. Command 211 creates the part that 215 and 217 change, and 212 the part that 216 changes.
    for (int64_t uid : {SELF, int64_t{77}}) {
        UpdataUserBaseInfoServerMsg base;
        base.set_id(uid);
        base.set_exp(1);
        base.set_level(1);
        base.set_tokenmoney(1);
        push(211, base);
        UpdataUserGameInfoServerMsg game;
        game.set_id(uid);
        game.set_money(1);
        push(212, game);
    }
    push(215, exp);
    push(216, money);
    push(217, token);
    const auto& self = *model().getPlayerInfo(SELF);
    EXPECT_EQ(self.baseInfo->exp, 900);
    EXPECT_EQ(self.baseInfo->level, 7);
    EXPECT_EQ(self.baseInfo->tokenmoney, 40);
    EXPECT_EQ(self.gameInfo->money, 2500);
    const auto& other = *model().getPlayerInfo(77);
    EXPECT_EQ(other.baseInfo->exp, 1);
    EXPECT_EQ(other.baseInfo->tokenmoney, 1);
    EXPECT_EQ(other.gameInfo->money, 1);
    const auto* payload = lastPayload("DZCommon_updateExp");
    ASSERT_NE(payload, nullptr);
    // any_cast throws if the payload has another type, so this pins the payload's type as well as
    // its values.
    EXPECT_EQ(std::any_cast<DZExpLevel>(*payload), (DZExpLevel{900, 7}));
}

TEST_F(DZCommonTest, ProfileChangeReplyUpdatesOnlyOnSuccessAndOnlyWhatItCarries) {
    UpdataUserBaseInfoServerMsg base;
    base.set_id(SELF);
    base.set_strnickname("old");
    base.set_icon(2);
    // Sex is 1 here, not the protobuf default of 0, so that a later reply without the field would
    // be caught if it overwrote the value.
    base.set_sex(1);
    push(211, base);

    SetUserInfoResultServerMsg refused;
    // Result 1 is success. With 3 the nickname and icon in the reply are ignored, but the event is
    // still raised and carries the 3 for the listener.
    refused.set_result(3);
    refused.set_nick("new");
    refused.set_icon(9);
    push(219, refused);
    EXPECT_EQ(model().getPlayerInfo(SELF)->baseInfo->strNickName, "old");
    EXPECT_EQ(std::any_cast<int64_t>(*lastPayload("DZCommon_updateUserInfo")), 3);

    SetUserInfoResultServerMsg saved;
    saved.set_result(1);
    saved.set_nick("new");
    saved.set_icon(9);  // sex absent: stays as it was
    push(219, saved);
    const auto& b = *model().getPlayerInfo(SELF)->baseInfo;
    EXPECT_EQ(b.strNickName, "new");
    EXPECT_EQ(b.icon, 9);
    EXPECT_EQ(b.sex, 1);
    EXPECT_EQ(std::any_cast<int64_t>(*lastPayload("DZCommon_updateUserInfo")), 1);
}

TEST_F(DZCommonTest, RequestsCarryExactlyTheirFields) {
    logic->queryPlayerInfo(0, 77);
    DZCommonLogic::ModifyInfo change;
    change.name = "新名字";
    logic->requestModifyInfo(change);
    // Clears the name, so that the second request does not carry the one from the first.
    change = {};
    change.icon = 4;
    change.sex = 0;
    logic->requestModifyInfo(change);

    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].id, 210);
    QueryUserInfoServerMsg q;
    ASSERT_TRUE(q.ParseFromString(sent[0].body));
    // Type 0 equals the protobuf default, so type() alone could not tell whether the field was
    // sent.
    EXPECT_TRUE(q.has_type());
    EXPECT_EQ(q.type(), 0);
    EXPECT_EQ(q.id(), 77);

    SetUserInfoClientMsg nameOnly, iconSex;
    EXPECT_EQ(sent[1].id, 218);
    ASSERT_TRUE(nameOnly.ParseFromString(sent[1].body));
    EXPECT_EQ(nameOnly.nick(), "新名字");
    EXPECT_FALSE(nameOnly.has_icon());
    EXPECT_FALSE(nameOnly.has_sex());
    ASSERT_TRUE(iconSex.ParseFromString(sent[2].body));
    EXPECT_FALSE(iconSex.has_nick());
    EXPECT_TRUE(iconSex.has_sex()) << "0 is a value, not an absent field";
    EXPECT_EQ(iconSex.icon(), 4);
}

// ---- notices (220) ----

struct NoticeCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* label;
    int64_t noticeId;
    int64_t money;
    std::string content;                             // "" for a rich-text dialog
    std::vector<std::string> rich;                   // segment texts
    // Empty means that no dialog is expected at all.
    std::vector<std::string> buttons;
};

class DZCommonNoticeTest : public DZCommonTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(DZCommonNoticeTest, RaisesTheDialogOfItsNotice) {
    const NoticeCase& c = GetParam();
    SendNoticeServerMsg m;
    m.set_noticeid(c.noticeId);
    m.set_money(c.money);
    push(220, m);
    const std::any* payload = lastPayload(EVENT_DZ_COMMON_SHOW_NOTICE_DIALOG.name);
    // For notices without a dialog the check ends here, as there is no payload to look into.
    if (c.buttons.empty()) {
        EXPECT_EQ(payload, nullptr);
        return;
    }
    ASSERT_NE(payload, nullptr);
    const auto& req = std::any_cast<const DZNoticeDialogRequest&>(*payload);
    EXPECT_EQ(req.noticeId, c.noticeId);
    EXPECT_EQ(req.content, c.content);
    std::vector<std::string> rich, buttons;
    for (const auto& s : req.rich) rich.push_back(s.text);
    for (const auto& b : req.btnData) buttons.push_back(b.name);
    EXPECT_EQ(rich, c.rich);
    EXPECT_EQ(buttons, c.buttons);
    // The relief text comes in three segments. The middle one is the amount, in red; those around
    // it carry no colour of their own.
    if (!req.rich.empty()) {
        EXPECT_FALSE(req.rich[0].color);
        EXPECT_EQ(req.rich[1].color, (eng::Color3B{255, 0, 0}));
        EXPECT_FALSE(req.rich[2].color);
    }
    // Only the shop button does anything beyond closing.
    for (size_t i = 0; i < req.btnData.size(); ++i) {
        const bool shop = req.btnData[i].name == "去商城";
        EXPECT_EQ(bool(req.btnData[i].func), shop) << i;
        if (shop) {
            req.btnData[i].func();
            EXPECT_EQ(eventNames().back(), EVENT_DZ_COMMON_OPEN_SHOP_VIEW.name);
        }
    }
}

// Notice 2 depends on the money: 20000 gives the rich text with the amount, while 0 and -5 both
// give the offer to visit the shop. Ids 4 and 0 belong to no notice and raise nothing.
INSTANTIATE_TEST_SUITE_P(
    Notices, DZCommonNoticeTest,
    ::testing::Values(
        NoticeCase{"timeout", 1, 0, "您已连续两轮操作超时，请注意及时操作哦。", {}, {"确定"}},
        NoticeCase{"relief", 2, 20000, "",
                   {"哎呀，一不小心你破产了，我们为你准备了 ", "20000", " 筹码救济金，相信你一定可以卷土重来。"},
                   {"确定"}},
        NoticeCase{"noRelief", 2, 0, "您破产了，我们准备了超值的优惠在商城里，去看看吧！", {}, {"取消", "去商城"}},
        NoticeCase{"negativeRelief", 2, -5, "您破产了，我们准备了超值的优惠在商城里，去看看吧！", {}, {"取消", "去商城"}},
        NoticeCase{"standUp", 3, 0, "您的筹码已经输光，已自动站起。", {}, {"确定"}},
        NoticeCase{"unknown", 4, 0, "", {}, {}}, NoticeCase{"zero", 0, 0, "", {}, {}}),
    [](const auto& p) { return std::string(p.param.label); });

// ---- marquee queue (306) ----

AllBigboardNoticeServerMsg notices(std::initializer_list<std::tuple<int64_t, const char*, int64_t, int64_t>> list) {
    // Each tuple holds the channel, the text, the number of showings and the seconds between them.
    AllBigboardNoticeServerMsg m;
    for (const auto& [channel, text, loops, interval] : list) {
        auto* n = m.add_allnotices();
        n->set_channel(channel);
        n->set_strnotice(text);
        n->set_looptimes(loops);
        n->set_loopinterval(interval);
    }
    return m;
}

TEST_F(DZCommonTest, MarqueeQueueIsOrderedByChannelAndLaterLowChannelsGoFirst) {
    // Lower channels go first, and notices of the same channel keep their order of arrival, so
    // "five" stays ahead of "five-b".
    push(306, notices({{5, "five", 1, 0}, {2, "two", 1, 0}, {5, "five-b", 1, 0}}));
    EXPECT_EQ(marqueeAsks, 1) << "306 asks the marquee to show";
    std::vector<std::string> order;
    for (const auto& r : model().marqueeData()) order.push_back(r.strNotice);
    EXPECT_EQ(order, (std::vector<std::string>{"two", "five", "five-b"}));
    EXPECT_EQ(model().getOneMarquee()->strNotice, "two");

    // "one" arrives a second after the others and is due later, yet it comes first: among notices
    // that are due, the channel counts before the time.
    run(1);
    push(306, notices({{1, "one", 1, 0}}));
    EXPECT_EQ(model().getOneMarquee()->strNotice, "one");

    // Showing each in turn empties the queue in channel order.
    order.clear();
    // getOneMarquee() leaves the notice in the queue; updateOneMarquee() counts the showing and
    // drops a notice that has had its last. Without the second call this loop would not end.
    while (auto r = model().getOneMarquee()) {
        order.push_back(r->strNotice);
        model().updateOneMarquee(*r);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "five", "five-b"}));
    EXPECT_TRUE(model().marqueeData().empty());
}

TEST_F(DZCommonTest, MarqueeRepeatsAreDueFromThePreviousDueTime) {
    const double t = wall();
    // Three showings 60 s apart are due at t, t + 60 and t + 120, whenever they really start.
    push(306, notices({{3, "loop", 3, 60}}));
    auto r = model().getOneMarquee();
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->playTime, t);
    EXPECT_EQ(r->curPlayCnt, 0);

    run(10);  // the first showing starts late; the next is still due at t + 60
    model().updateOneMarquee(*r);
    EXPECT_FALSE(model().getOneMarquee());
    // Brings the clock to t + 59.95, one frame early. Counting from the late first showing would
    // put the next at t + 70, and the check after the following frame would fail.
    run(49.95);
    EXPECT_FALSE(model().getOneMarquee());
    run(0.05);
    r = model().getOneMarquee();
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->playTime, t + 60);
    EXPECT_EQ(r->curPlayCnt, 1);
    model().updateOneMarquee(*r);

    // The clock is now at t + 180, but the due time stays at t + 120: lateness does not move the
    // schedule.
    run(120);  // long past t + 120: due as soon as asked
    r = model().getOneMarquee();
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->playTime, t + 120);
    model().updateOneMarquee(*r);
    EXPECT_TRUE(model().marqueeData().empty()) << "gone when its third showing starts";
}

TEST_F(DZCommonTest, MarqueeLoopCountsAtOrBelowOneShowOnce) {
    // The smallest int64 is among the counts because subtracting one from it would overflow.
    push(306, notices({{1, "zero", 0, 5}, {1, "negative", -3, 5}, {1, "one", 1, 5},
                       {1, "maxed", std::numeric_limits<int64_t>::min(), -9}}));
    int shown = 0;
    while (auto r = model().getOneMarquee()) {
        model().updateOneMarquee(*r);
        ++shown;
    }
    EXPECT_EQ(shown, 4);
    // getOneMarquee() also returns nothing while a notice waits for its next showing, so the empty
    // queue is what proves that no repeat is left.
    EXPECT_TRUE(model().marqueeData().empty());
}

TEST_F(DZCommonTest, MarqueeNegativeIntervalIsReadAsZero) {
    // Taken as it stands, -60 would put the second showing a minute before the first.
    push(306, notices({{1, "back", 2, -60}}));
    auto r = model().getOneMarquee();
    model().updateOneMarquee(*r);
    r = model().getOneMarquee();
    ASSERT_TRUE(r) << "due again at once, not in the past by a minute";
    EXPECT_DOUBLE_EQ(r->playTime, wall());
}

TEST_F(DZCommonTest, FrameCheckAsksForTheMarqueeOnlyWhileANoticeIsDue) {
    push(306, AllBigboardNoticeServerMsg());
    EXPECT_EQ(marqueeAsks, 1) << "an empty 306 still asks";
    EXPECT_TRUE(model().marqueeData().empty());
    run(1);
    EXPECT_EQ(marqueeAsks, 1);

    push(306, notices({{1, "n", 2, 30}}));
    // Clears the count because the push has already asked once itself; the 10 below are the frames
    // in 0.5 s.
    marqueeAsks = 0;
    run(0.5);
    EXPECT_EQ(marqueeAsks, 10) << "every frame while due";
    model().updateOneMarquee(*model().getOneMarquee());
    marqueeAsks = 0;
    // After the showing the next one is due 30 s after arrival. This run ends at 29.5 s, still too
    // early, and the next one at 31 s, past the due time.
    run(29);
    EXPECT_EQ(marqueeAsks, 0);
    run(1.5);
    EXPECT_GT(marqueeAsks, 0);
}

// ---- sound switches ----

class DZCommonSoundTest : public DZCommonTest {
protected:
    std::shared_ptr<eng::Settings> settingsStore() override {
        // The test's name is part of the path, so the tests of this fixture do not share a
        // settings file. Anything left there by a run that was cut short is removed before the
        // file is opened.
        dir = std::filesystem::temp_directory_path() /
              ("felt-dzcommon-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        return std::make_shared<eng::Settings>(dir / "settings.json");
    }
    void TearDown() override {
        // The base class lets go of the service and the settings first, and the directory that
        // holds their file is deleted after that.
        DZCommonTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(DZCommonSoundTest, SwitchesDefaultOnAndAreStoredOneAtATime) {
    // A stored 0 means on and 1 means off, so the values here run opposite to the
    // GLOBAL_..._ENABLE() results.
    EXPECT_EQ(model().getSettingInfo().music, 0);
    EXPECT_EQ(model().getSettingInfo().musiceffect, 0);
    EXPECT_EQ(model().getSettingInfo().voice, 0);
    EXPECT_TRUE(GLOBAL_MUSIC_ENABLE() && GLOBAL_EFFECT_ENABLE() && GLOBAL_VOICE_ENABLE());

    // The arguments are music, effect and voice; nullopt leaves a switch as it is.
    model().updateSetttingInfo(1, std::nullopt, std::nullopt);
    EXPECT_FALSE(GLOBAL_MUSIC_ENABLE()) << "the sound player reads the live switches";
    EXPECT_TRUE(GLOBAL_EFFECT_ENABLE());
    model().updateSetttingInfo(std::nullopt, std::nullopt, 1);
    EXPECT_FALSE(GLOBAL_VOICE_ENABLE());
    EXPECT_EQ(model().getSettingInfo().music, 1) << "kept when absent";

    // The next run reads them back from the file.
    eng::Settings reread(dir / "settings.json");
    // The fallback of -1 tells a missing key from a stored 0. The effect switch was not given a
    // value above, yet it has to be in the file as 0.
    EXPECT_EQ(reread.getInt("music", -1), 1);
    EXPECT_EQ(reread.getInt("effect", -1), 0);
    EXPECT_EQ(reread.getInt("voice", -1), 1);
    // A new Settings object over the same file, so the values in the next model come from disk and
    // not from the object used so far.
    setUserSettings(std::make_shared<eng::Settings>(dir / "settings.json"));
    DZCommonModel next;
    EXPECT_EQ(next.getSettingInfo().music, 1);
    EXPECT_EQ(next.getSettingInfo().musiceffect, 0);
    EXPECT_EQ(next.getSettingInfo().voice, 1);
}

TEST_F(DZCommonSoundTest, OnlyOneMeansOff) {
    // 2 and -1 are neither on nor off by definition; both have to count as on, so that an odd
    // stored value does not silence the player.
    model().updateSetttingInfo(2, -1, 0);
    EXPECT_TRUE(GLOBAL_MUSIC_ENABLE() && GLOBAL_EFFECT_ENABLE() && GLOBAL_VOICE_ENABLE());
    logic.reset();
    EXPECT_TRUE(GLOBAL_MUSIC_ENABLE()) << "without the service the sound player falls back to on";
    logic = std::make_unique<DZCommonLogic>(net, [](uint16_t, const google::protobuf::Message&) {});
}

}  // namespace
}  // namespace felt
