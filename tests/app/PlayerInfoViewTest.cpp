// The profile popup and the profile editor: what they show for the own player and for another,
// the query and change requests they send, the change reply's effect, the nickname width with
// multi-byte text, and every way of closing them, back key included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameMessage.pb.h"
#include "PopupFixture.h"
#include "ShotPath.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/personal/DZEidtRoleInfoView.h"
#include "app/games/dz/personal/DZPlayerInfoView.h"
#include "app/games/hall/login/G_User.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"
#include "net/Frame.h"
#include "net/NetManager.h"

namespace felt::test {
namespace {

// The own player. The model learns this id through its self-id source, and the popup shows its
// editing buttons and its stored data at once only for this uid.
constexpr int64_t SELF = 1001;
constexpr int64_t OTHER = 2002;

// A captured request. The body is serialized while the send call runs, so a test can parse it
// later without holding on to the message.
struct Sent {
    uint16_t id;
    std::string body;
};

// The player data service on an offline game connection: replies are injected as frames and
// requests captured; the popups run over the back-key scene of PopupTest.
class PlayerInfoTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // G_User is global, so it is reset before and after each test.
        G_User = {};
        G_User.id = SELF;
        NetConfig config;
        config.name = "game";
        net = NetManager::createOffline(config);
        logic = std::make_unique<DZCommonLogic>(net, [this](uint16_t id, const google::protobuf::Message& m) {
            sent.push_back({id, m.SerializeAsString()});
        });
        logic->model().setSelfIdSource([] { return SELF; });
    }
    void TearDown() override {
        // The order matters: the views work with a plain pointer to logic, so they and the scene
        // go first, then logic, then the connection it was built on.
        kept.clear();
        PopupTest::TearDown();
        logic.reset();
        net.reset();
        G_User = {};
    }

    // Feeds the reply in as bytes of a whole frame, so it passes through the same decoding and
    // dispatch as one from the network.
    void push(uint16_t id, const google::protobuf::Message& m) {
        const std::string frame = encodeFrame(id, m);
        net->receive(frame.data(), frame.size());
    }
    // The base record, message 211. The defaults describe a male player with head 4; tests change
    // the fields they look at.
    void pushBase(int64_t uid, const std::string& nick, int64_t sex = 1, int64_t icon = 4, int64_t state = 1) {
        UpdataUserBaseInfoServerMsg m;
        m.set_id(uid);
        m.set_strnickname(nick);
        m.set_sex(sex);
        m.set_icon(icon);
        m.set_tokenmoney(350);
        m.set_level(12);
        m.set_state(state);
        push(211, m);
    }
    // The game record, message 212. With no cards given the repeated field stays empty, which the
    // popup must tell apart from a list of cards.
    void pushGame(int64_t uid, double winRate, const std::vector<int64_t>& cards = {}) {
        UpdataUserGameInfoServerMsg m;
        m.set_id(uid);
        m.set_money(123456789);
        m.set_profitlately(-2500);
        m.set_moneyinhistory(880000);
        m.set_bonusinhistory(45000);
        m.set_gametimes(321);
        m.set_winrate(winRate);
        for (int64_t c : cards) m.add_cards(c);
        push(212, m);
    }
    // The match record, message 213; a best ranking of 0 means that there is none yet.
    void pushMatch(int64_t uid, int64_t best) {
        UpdataUserMatchInfoServerMsg m;
        m.set_id(uid);
        m.set_partaketimes(17);
        m.set_inshortlisttimes(3);
        m.set_bestranking(best);
        push(213, m);
    }
    // The answer to a change request, message 219. The nickname is left unset when empty, as in a
    // refusal.
    void pushResult(int64_t result, const std::string& nick = {}) {
        SetUserInfoResultServerMsg m;
        m.set_result(result);
        if (!nick.empty()) m.set_nick(nick);
        push(219, m);
    }

    // The view may get its uid before or after it joins the scene; addFirst picks the order, so
    // that both can be tested.
    std::shared_ptr<DZPlayerInfoView> open(int64_t uid, bool addFirst = false) {
        auto view = DZPlayerInfoView::create(logic.get());
        if (addFirst) running()->addChild(view, 10);
        view->setUid(uid);
        if (!addFirst) running()->addChild(view, 10);
        kept.push_back(view);
        advance(0.25);  // the body has scaled in and takes taps
        return view;
    }
    // Looks for the editor among the scene's direct children after giving it time to scale in.
    // Null when none is open, which one test expects. A found editor is kept alive so that it can
    // be asked about after closing.
    std::shared_ptr<DZEidtRoleInfoView> editorOnStage() {
        advance(0.25);
        for (const auto& child : running()->getChildren())
            if (auto e = std::dynamic_pointer_cast<DZEidtRoleInfoView>(child)) {
                kept.push_back(e);
                return e;
            }
        return nullptr;
    }

    // Reads a text whichever widget the layout uses for it, plain label or glyph label. A node of
    // another kind fails the test but lets it go on with an empty string.
    static std::string text(eng::Node* root, const std::string& name) {
        eng::Node* n = getNode(root, name);
        if (auto* l = dynamic_cast<eng::Label*>(n)) return l->getString();
        if (auto* g = dynamic_cast<eng::ui::GlyphLabel*>(n)) return g->getString();
        ADD_FAILURE() << name << " shows no text";
        return {};
    }
    // The same for pictures: an image view gives its image name, a sprite its texture name.
    static std::string image(eng::Node* root, const std::string& name) {
        eng::Node* n = getNode(root, name);
        if (auto* i = dynamic_cast<eng::ui::ImageView*>(n)) return i->getImageName();
        if (auto* s = dynamic_cast<eng::Sprite*>(n)) return s->getTextureName();
        ADD_FAILURE() << name << " shows no image";
        return {};
    }
    static bool shown(eng::Node* root, const std::string& name) {
        eng::Node* n = getNode(root, name);
        EXPECT_NE(n, nullptr) << name;
        // A missing node counts as not shown, but the check above has already failed the test, so
        // a misspelt name cannot pass for a hidden node.
        return n && n->isVisible();
    }
    // A label with this text anywhere on the running scene (the toasts).
    bool onScreen(const std::string& s) const {
        // Walks the whole tree with a stack of its own. Hidden labels are found as well, and the
        // text must match exactly.
        std::vector<eng::Node*> todo{running()};
        while (!todo.empty()) {
            eng::Node* n = todo.back();
            todo.pop_back();
            if (auto* l = dynamic_cast<eng::Label*>(n); l && l->getString() == s) return true;
            for (const auto& c : n->getChildren()) todo.push_back(c.get());
        }
        return false;
    }
    std::vector<uint16_t> sentIds() const {
        std::vector<uint16_t> ids;
        for (const auto& s : sent) ids.push_back(s.id);
        return ids;
    }
    SetUserInfoClientMsg lastChange() const {
        SetUserInfoClientMsg m;
        // Searched from the end, so after several changes the newest request is the one returned.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->id == 218) {
                EXPECT_TRUE(m.ParseFromString(it->body));
                return m;
            }
        ADD_FAILURE() << "no 218 sent";
        return m;
    }
    // Goes through the field's keyboard entry points and not a setter, so that the field's own
    // limit on the input is at work.
    void type(eng::ui::TextField* field, const std::string& utf8) {
        field->attachWithIME();
        // One insertion per character, as the keyboard delivers them.
        for (size_t i = 0; i < utf8.size();) {
            size_t len = 1;
            // The first byte of a UTF-8 character tells its length. For 飞 it is 0xE9, so three
            // bytes go in together; cutting a character apart would hand the field invalid text.
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            field->onTextInput(utf8.substr(i, len));
            i += len;
        }
        field->detachWithIME();
    }
    bool onStage(const std::shared_ptr<eng::Node>& n) const { return n->getParent() != nullptr; }

    std::shared_ptr<NetManager> net;
    // Declared after net and therefore destroyed before it, matching the order in TearDown().
    std::unique_ptr<DZCommonLogic> logic;
    std::vector<Sent> sent;
    std::vector<std::shared_ptr<eng::Node>> kept;
};

// ---- what the popup shows ----

TEST_F(PlayerInfoTest, OwnProfileShowsWhatTheModelHoldsAtOnceAndAsksAgain) {
    // The records are in the model before the popup opens, so what it shows at once cannot come
    // from a reply to its own request.
    pushBase(SELF, "小明", 1, 4, 2);
    pushGame(SELF, 0.3333, {12, 25, 38, 51, 0});
    pushMatch(SELF, 0);
    for (bool addFirst : {false, true}) {
        SCOPED_TRACE(addFirst ? "added before setUid" : "added after setUid");
        sent.clear();
        auto view = open(SELF, addFirst);
        eng::Node* r = view->root();
        // One request even though the data is there already: the popup shows what it has and asks
        // for newer values.
        ASSERT_EQ(sentIds(), std::vector<uint16_t>{210});
        QueryUserInfoServerMsg q;
        ASSERT_TRUE(q.ParseFromString(sent[0].body));
        // The fields are checked with the uid, since the popup could otherwise ask for the wrong
        // player and still look right from stored data.
        EXPECT_EQ(q.type(), 0);
        EXPECT_EQ(q.id(), SELF);

        EXPECT_EQ(text(r, "Text_name"), "小明");
        EXPECT_EQ(text(r, "Text_id"), "ID:1001");
        EXPECT_EQ(text(r, "Text_sz"), "350");
        EXPECT_EQ(text(r, "Text_zt"), "游戏中");
        EXPECT_EQ(text(r, "BmFont_lv"), ":12");
        EXPECT_EQ(image(r, "Sprite_m"), "dz/image/dz_personal/tu_man.png");
        // The picture name is built from sex and head number: b4.png for sex 1 and head 4. Sex 0
        // takes g in place of b.
        EXPECT_EQ(image(r, "Image_head_icon"), "dz/image/dz_common/tykj/b4.png");
        // Plain digits, no units.
        EXPECT_EQ(text(r, "Text_zc"), "123456789");
        EXPECT_EQ(text(r, "Text_yl"), "-2500");
        EXPECT_EQ(text(r, "Text_cm_sz"), "880000");
        EXPECT_EQ(text(r, "Text_yq_sz"), "45000");
        EXPECT_EQ(text(r, "Text_pj_sz"), "321");
        // The rate arrives as a fraction: 0.3333 times 100 gives 33.33.
        EXPECT_EQ(text(r, "Text_sl_sz"), "33.33%");
        EXPECT_EQ(text(r, "Text_cscs_sz"), "17");
        EXPECT_EQ(text(r, "Text_rwcs_sz"), "3");
        // A best ranking of 0 is shown as "none yet" and not as a number.
        EXPECT_EQ(text(r, "Text_zjmc_sz"), "暂无");
        // The fifth value sent is 0, and its card shows too: 0 is a card and not an empty place.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(view->card(i)->isVisible()) << i;
        EXPECT_EQ(view->card(0)->realValue(), 12);
        EXPECT_EQ(view->card(3)->realValue(), 51);
        for (const char* b : {"Button_bjxx", "Button_jhy", "Button_shy"}) EXPECT_TRUE(shown(r, b)) << b;
        // With a best ranking of 0 none of the three cups is shown.
        for (const char* cup : {"Sprite_jb", "Sprite_yb", "Sprite_tb"}) EXPECT_FALSE(shown(r, cup)) << cup;
        // Taken out before the next round, so that its popup is alone on the scene.
        view->removeFromParent();
        frame(0);
    }
}

TEST_F(PlayerInfoTest, AnotherPlayerFillsInOnlyAsHisRecordsArrive) {
    pushBase(3003, "早先的");  // already in the model from an earlier look
    auto earlier = open(3003);
    EXPECT_NE(text(earlier->root(), "Text_name"), "早先的") << "not filled before the reply";
    earlier->removeFromParent();

    auto view = open(OTHER);
    eng::Node* r = view->root();
    // The text that the layout brings along, remembered to tell "not filled yet" from "filled".
    const std::string placeholder = text(r, "Text_name");
    for (const char* b : {"Button_bjxx", "Button_jhy", "Button_shy"}) EXPECT_FALSE(shown(r, b)) << b;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(view->card(i)->isVisible()) << i;

    // Someone else's records change nothing visible: the popup re-reads its own uid.
    pushBase(3003, "路人", 0, 2, 0);
    EXPECT_EQ(text(r, "Text_name"), placeholder);
    pushBase(OTHER, "小红", 0, 7, 0);
    EXPECT_EQ(text(r, "Text_name"), "小红");
    EXPECT_EQ(text(r, "Text_id"), "ID:2002");
    EXPECT_EQ(text(r, "Text_zt"), "离线");
    EXPECT_EQ(image(r, "Sprite_m"), "dz/image/dz_personal/tu_women.png");
    EXPECT_EQ(image(r, "Image_head_icon"), "dz/image/dz_common/tykj/g7.png");
    // The three records arrive one by one and fill their own parts; the match record must leave
    // the chips as they were.
    const std::string chipsBefore = text(r, "Text_zc");
    pushMatch(OTHER, 4);
    EXPECT_EQ(text(r, "Text_zjmc_sz"), "4");
    EXPECT_EQ(text(r, "Text_zc"), chipsBefore);  // the game part has not come yet
    // Sent without cards, so this record also serves the check on hidden cards below.
    pushGame(OTHER, 0.5);
    EXPECT_EQ(text(r, "Text_sl_sz"), "50.00%");
    EXPECT_EQ(text(r, "Text_zc"), "123456789");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(view->card(i)->isVisible()) << "no cards sent";
}

// A rate as sent and the text expected for it.
struct RateCase {
    double winRate;
    const char* shows;
};

// The fixture already is a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WinRateTest : public PlayerInfoTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(WinRateTest, ReadsAsPercentWithTwoDecimals) {
    auto view = open(OTHER);
    pushGame(OTHER, GetParam().winRate);
    EXPECT_EQ(text(view->root(), "Text_sl_sz"), GetParam().shows);
}

// 0.66666 gives 66.666, which is rounded up to 66.67 and not cut off. 0 and 1 are the ends of the
// range and keep both decimals.
INSTANTIATE_TEST_SUITE_P(Rates, WinRateTest,
                         ::testing::Values(RateCase{0.5, "50.00%"}, RateCase{0.3333, "33.33%"}, RateCase{0, "0.00%"},
                                           RateCase{1, "100.00%"}, RateCase{0.66666, "66.67%"}));

TEST_F(PlayerInfoTest, BestHandShowsUpToFiveCardsAndAShorterListLeavesTheRest) {
    auto view = open(OTHER);
    // Seven cards for five places: the last two are ignored. The values equal their places, so
    // card(i) must read i, beginning with the valid card 0.
    pushGame(OTHER, 0, {0, 1, 2, 3, 4, 5, 6});  // more than five: the first five
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(view->card(i)->isVisible()) << i;
        EXPECT_EQ(view->card(i)->realValue(), i);
    }
    // A shorter list overwrites only as many places as it has cards. Card 2 keeps the value 2 from
    // the record before, and card 4 stays visible.
    pushGame(OTHER, 0, {40, 41});
    EXPECT_EQ(view->card(0)->realValue(), 40);
    EXPECT_EQ(view->card(1)->realValue(), 41);
    EXPECT_EQ(view->card(2)->realValue(), 2);
    EXPECT_TRUE(view->card(4)->isVisible());
}

TEST_F(PlayerInfoTest, AchievementsButtonOnlyToastsAndFriendButtonsDoNothing) {
    pushBase(SELF, "小明");
    auto view = open(SELF);
    tap(view->root(), "Button_jhy");
    tap(view->root(), "Button_shy");
    // Only the request from opening is there: the friend buttons sent nothing.
    EXPECT_EQ(sentIds(), std::vector<uint16_t>{210});
    EXPECT_FALSE(onScreen("敬请期待"));
    tap(view->root(), "Button_xq");
    EXPECT_TRUE(onScreen("敬请期待"));
    EXPECT_TRUE(onStage(view));
}

// ---- closing ----

enum class CloseBy { Backdrop, Button, BackKey, Event };

// Runs the same closing checks for each way of closing, so that a new way needs just a CloseBy
// value and a case in the switch.
class PlayerInfoCloseTest : public PlayerInfoTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(PlayerInfoCloseTest, ClosesAnimatedAndTakesItsListenersAndBackEntryAlong) {
    auto view = open(OTHER);
    // Held, as the body leaves the tree when it has scaled out.
    auto name = std::dynamic_pointer_cast<eng::Label>(getNode(view->root(), "Text_name")->shared_from_this());
    ASSERT_TRUE(name);
    switch (GetParam()) {
    // A point near the corner, outside the popup's body.
    case CloseBy::Backdrop: tapAt({20, 20}); break;
    case CloseBy::Button: tap(view->root(), "Button_guanbi"); break;
    case CloseBy::BackKey: pressBack(); break;
    // Other code can close the popup with this event, without knowing the view.
    case CloseBy::Event: eng::Director::getInstance().getEventDispatcher().dispatchCustom(EVENT_DZ_PLAYER_INFO_CLOSE.name); break;
    }
    EXPECT_TRUE(view->isClosing());
    advance(0.2);
    EXPECT_TRUE(onStage(view)) << "still animating";
    advance(0.3);
    EXPECT_FALSE(onStage(view));
    // A record for the shown player arrives after closing. The label must keep its text, which
    // shows that the popup no longer listens.
    const std::string before = name->getString();
    pushBase(OTHER, "关后");
    EXPECT_EQ(name->getString(), before);
    // The view is closed but still alive through kept; a late refresh must cope with the body
    // having left the tree.
    EXPECT_NO_THROW(view->refPanel());
    // A second popup's back entry is the newest: the first one's went with it.
    auto next = open(OTHER);
    pressBack();
    EXPECT_TRUE(next->isClosing());
}

INSTANTIATE_TEST_SUITE_P(Ways, PlayerInfoCloseTest,
                         ::testing::Values(CloseBy::Backdrop, CloseBy::Button, CloseBy::BackKey, CloseBy::Event));

TEST_F(PlayerInfoTest, ClickOnTheBodyDoesNotClose) {
    auto view = open(OTHER);
    // The body must take the touch itself, or it would go through to the backdrop and close the
    // popup.
    tap(view->root(), "Image_yxdi");
    advance(0.5);
    EXPECT_TRUE(onStage(view));
    EXPECT_FALSE(view->isClosing());
}

// ---- the editor ----

TEST_F(PlayerInfoTest, EditButtonOpensTheEditorOnlyOnceTheOwnRecordHasItsBase) {
    // Nothing has been pushed for the own player yet, so the editor would have no name or sex to
    // start from.
    auto view = open(SELF);
    tap(view->root(), "Button_bjxx");
    frame(0);
    EXPECT_EQ(editorOnStage(), nullptr);

    pushBase(SELF, "小红", 0, 5);
    tap(view->root(), "Button_bjxx");
    frame(0);
    auto editor = editorOnStage();
    ASSERT_NE(editor, nullptr);
    eng::Node* r = editor->root();
    EXPECT_EQ(editor->sex(), 0);
    // 0 means no head chosen, even though the record holds head 5. The editor does not preselect
    // it, so confirming sends a head only after a choice.
    EXPECT_EQ(editor->iconid(), 0);
    EXPECT_FALSE(dynamic_cast<eng::ui::CheckBox*>(getNode(r, "CheckBox_nan"))->isSelected());
    EXPECT_TRUE(dynamic_cast<eng::ui::CheckBox*>(getNode(r, "CheckBox_nv"))->isSelected());
    // The old nickname is not filled in either: an empty field means leaving the name as it is.
    EXPECT_EQ(dynamic_cast<eng::ui::TextField*>(getNode(r, "TextField_xgmz"))->getString(), "");
    for (int i = 1; i <= 10; ++i) {
        eng::Node* head = getNode(r, "Image_head" + std::to_string(i));
        // The ten heads are offered in the set for the player's sex, here g1.png to g10.png.
        EXPECT_EQ(image(head, "Image_headicon"), "dz/image/dz_common/tykj/g" + std::to_string(i) + ".png");
        EXPECT_FALSE(shown(head, "Sprite_shiy")) << i;
    }
}

// Starts each test with the editor open over the own profile, the way a player gets there. The
// record is a male player with head 4, so sex is 1 unless a test switches it.
class EditorTest : public PlayerInfoTest {
protected:
    void SetUp() override {
        PlayerInfoTest::SetUp();
        pushBase(SELF, "小明", 1, 4);
        profile = open(SELF);
        tap(profile->root(), "Button_bjxx");
        frame(0);
        editor = editorOnStage();
        // A fatal failure in SetUp() makes gtest skip the test body, so the tests can use editor
        // unchecked.
        ASSERT_NE(editor, nullptr);
        // Drops the query that the profile sent on opening: from here on the list has only what
        // the editor causes.
        sent.clear();
    }
    eng::ui::TextField* field() const {
        return dynamic_cast<eng::ui::TextField*>(getNode(editor->root(), "TextField_xgmz"));
    }
    eng::Node* head(int i) const { return getNode(editor->root(), "Image_head" + std::to_string(i)); }
    // True when head i has its chosen mark; the heads count from 1 to 10.
    bool lit(int i) const { return getNode(head(i), "Sprite_shiy")->isVisible(); }

    std::shared_ptr<DZPlayerInfoView> profile;
    std::shared_ptr<DZEidtRoleInfoView> editor;
};

// What is typed, character by character, and what the field holds afterwards.
struct NickCase {
    const char* typed;
    const char* kept;
};

class NicknameTest : public EditorTest, public ::testing::WithParamInterface<NickCase> {};

TEST_P(NicknameTest, IsCutToTenColumnsAsItIsTyped) {
    type(field(), GetParam().typed);
    EXPECT_EQ(field()->getString(), GetParam().kept);
}

// A Chinese character takes two columns and a Latin letter one. "ab一二三四五" would need 12, so the
// last character goes and 10 are left. "a一二三四五" would need 11; without its last character it fills
// 9, as half a character cannot be kept.
INSTANTIATE_TEST_SUITE_P(Widths, NicknameTest,
                         ::testing::Values(NickCase{"abcdefghijkl", "abcdefghij"}, NickCase{"一二三四五六", "一二三四五"},
                                           NickCase{"ab一二三四五", "ab一二三四"}, NickCase{"a一二三四五", "a一二三四"},
                                           NickCase{"Tom", "Tom"}));

TEST_F(EditorTest, HeadChoiceKeepsOneHighlightAndSexSwitchKeepsTheChoiceUnlit) {
    // Two heads in a row, so that the mark of the first has to go out again.
    tap(editor->root(), "Image_head2");
    tap(editor->root(), "Image_head3");
    EXPECT_EQ(editor->iconid(), 3);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(lit(i), i == 3) << i;

    // Switching the sex swaps all ten pictures and puts the marks out, but the chosen number stays
    // at 3.
    tap(editor->root(), "CheckBox_nv");
    EXPECT_EQ(editor->sex(), 0);
    EXPECT_EQ(editor->iconid(), 3);
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(lit(i)) << i;
    EXPECT_EQ(image(head(3), "Image_headicon"), "dz/image/dz_common/tykj/g3.png");
    auto* nan = dynamic_cast<eng::ui::CheckBox*>(getNode(editor->root(), "CheckBox_nan"));
    auto* nv = dynamic_cast<eng::ui::CheckBox*>(getNode(editor->root(), "CheckBox_nv"));
    EXPECT_FALSE(nan->isSelected());
    EXPECT_TRUE(nv->isSelected());
    // A second click on the checked box keeps it checked.
    tap(editor->root(), "CheckBox_nv");
    EXPECT_TRUE(nv->isSelected());
    EXPECT_FALSE(nan->isSelected());

    tap(editor->root(), "Button_qd");
    ASSERT_EQ(sentIds(), std::vector<uint16_t>{218});
    const SetUserInfoClientMsg m = lastChange();
    // Head 3 is sent although no mark was lit when confirming: the request follows iconid() and
    // not the marks.
    EXPECT_TRUE(m.has_icon());
    EXPECT_EQ(m.icon(), 3);
    EXPECT_EQ(m.sex(), 0);
    EXPECT_FALSE(m.has_nick());
}

// Inputs for one confirmation and the fields that the request must carry as a result.
struct ConfirmCase {
    const char* name;
    const char* typed;  // empty: nothing typed
    int head;           // 0: none chosen
    bool female;        // switch to the female box first
    bool sendsNick, sendsIcon;
    int64_t sex;
};

class ConfirmTest : public EditorTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmTest, SendsSexAlwaysAndNameAndHeadOnlyWhenGiven) {
    const ConfirmCase& c = GetParam();
    // Skipped when the text is empty, so the field is not even touched in that case.
    if (*c.typed) type(field(), c.typed);
    if (c.head) tap(editor->root(), "Image_head" + std::to_string(c.head));
    if (c.female) tap(editor->root(), "CheckBox_nv");
    tap(editor->root(), "Button_qd");
    const SetUserInfoClientMsg m = lastChange();
    // Presence is checked, not just the value: an unset field leaves the name alone, while an
    // empty one could be read as a new name.
    EXPECT_EQ(m.has_nick(), c.sendsNick);
    if (c.sendsNick) {
        EXPECT_EQ(m.nick(), c.typed);
    }
    EXPECT_EQ(m.has_icon(), c.sendsIcon);
    if (c.sendsIcon) {
        EXPECT_EQ(m.icon(), c.head);
    }
    // Female is 0, which an unset field would also read as, so its presence has to be checked
    // before its value.
    ASSERT_TRUE(m.has_sex());
    EXPECT_EQ(m.sex(), c.sex);
    EXPECT_TRUE(onStage(editor)) << "stays open until the reply";
}

// "nothing" and "name" expect sex 1 from the stored record; only "all" switches it. The lambda
// turns the name field into gtest's test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Requests, ConfirmTest,
                         ::testing::Values(ConfirmCase{"nothing", "", 0, false, false, false, 1},
                                           ConfirmCase{"name", "阿飞", 0, false, true, false, 1},
                                           ConfirmCase{"head", "", 10, false, false, true, 1},
                                           ConfirmCase{"all", "Ace", 1, true, true, true, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EditorTest, AcceptedChangeToastsClosesAndRefreshesTheProfile) {
    type(field(), "阿飞");
    tap(editor->root(), "Button_qd");
    // The reply itself brings the new name. No base record is pushed afterwards, yet the profile
    // must show it.
    pushResult(1, "阿飞");
    EXPECT_TRUE(onScreen("修改成功"));
    EXPECT_TRUE(editor->isClosing());
    EXPECT_EQ(text(profile->root(), "Text_name"), "阿飞");
    advance(0.5);
    EXPECT_FALSE(onStage(editor));
    // Only the editor closes; the profile under it stays open with the new data.
    EXPECT_TRUE(onStage(profile));
}

TEST_F(EditorTest, RefusedChangeToastsAndKeepsTheEditorWithItsInputs) {
    type(field(), "阿飞");
    tap(editor->root(), "Image_head6");
    tap(editor->root(), "Button_qd");
    // A refusal: result 0 and no nickname.
    pushResult(0);
    EXPECT_TRUE(onScreen("修改失败"));
    EXPECT_FALSE(onScreen("修改成功"));
    advance(0.5);
    EXPECT_TRUE(onStage(editor));
    EXPECT_FALSE(editor->isClosing());
    // Text, head and mark survive the refusal, so the player can correct the input and confirm
    // again.
    EXPECT_EQ(field()->getString(), "阿飞");
    EXPECT_EQ(editor->iconid(), 6);
    EXPECT_TRUE(lit(6));
    EXPECT_EQ(text(profile->root(), "Text_name"), "小明");
}

TEST_F(EditorTest, BackKeyClosesTheEditorFirstThenTheProfileAndNothingIsSent) {
    type(field(), "阿飞");
    // The newest back-key entry gets the key, so the first press closes the editor alone. Once its
    // entry is gone, the second press reaches the profile.
    pressBack();
    EXPECT_TRUE(editor->isClosing());
    EXPECT_FALSE(profile->isClosing());
    advance(0.5);
    EXPECT_FALSE(onStage(editor));
    pressBack();
    EXPECT_TRUE(profile->isClosing());
    advance(0.5);
    EXPECT_FALSE(onStage(profile));
    // Typed text is dropped on closing: nothing goes out without the confirm button.
    EXPECT_TRUE(sent.empty());
}

TEST_F(EditorTest, BackdropAndCloseButtonCloseWithoutSending) {
    for (const char* way : {"Panel_self", "Button_x"}) {
        SCOPED_TRACE(way);
        // The backdrop is tapped near the corner, clear of the editor's body.
        if (std::string(way) == "Panel_self") tapAt({10, 10});
        else tap(editor->root(), way);
        EXPECT_TRUE(editor->isClosing());
        advance(0.5);
        EXPECT_FALSE(onStage(editor));
        EXPECT_TRUE(onStage(profile)) << "the editor's backdrop is over the profile";
        EXPECT_TRUE(sent.empty());
        // Opens the editor again for the next round. This works only because the profile is still
        // there and the closed editor no longer covers it.
        tap(profile->root(), "Button_bjxx");
        frame(0);
        editor = editorOnStage();
        ASSERT_NE(editor, nullptr);
    }
}

// ---- screenshots ----

TEST_F(PlayerInfoTest, Screenshots) {
    const std::string profileShot = shotPath("playerinfo_own.png");
    const std::string otherShot = shotPath("playerinfo_other.png");
    const std::string editorShot = shotPath("playerinfo_editor.png");
    // The three paths depend on the same setting, so looking at one of them is enough.
    if (profileShot.empty()) GTEST_SKIP() << "FELT_SHOT_DIR not set";
    dressScene();
    pushBase(SELF, "德州小王子", 1, 4, 1);
    pushGame(SELF, 0.5634, {12, 25, 38, 51, 11});
    pushMatch(SELF, 3);
    auto view = open(SELF);
    advance(0.5);
    saveShot(profileShot);

    tap(view->root(), "Button_bjxx");
    frame(0);
    auto editor = editorOnStage();
    ASSERT_NE(editor, nullptr);
    type(dynamic_cast<eng::ui::TextField*>(getNode(editor->root(), "TextField_xgmz")), "新名字");
    tap(editor->root(), "Image_head3");
    advance(0.5);
    saveShot(editorShot);
    // Both are closed by direct calls and given time to leave, so that the next picture shows the
    // other player's popup alone.
    editor->onClose();
    view->onClose();
    advance(0.5);

    auto other = open(OTHER);
    // Pushed after opening, as another player's popup fills from the records that arrive while it
    // is open.
    pushBase(OTHER, "Lucky_Anna", 0, 7, 2);
    pushGame(OTHER, 0.3333, {});
    pushMatch(OTHER, 0);
    advance(0.5);
    saveShot(otherShot);
}

}  // namespace
}  // namespace felt::test
