// The table's chat panel on a plain scene over the table client on an offline connection: what it
// sends (the frames kept), when it closes, and what its tabs list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TableWidgetFixture.h"
#include "app/ShotPath.h"
#include "app/games/dz/common/DZCommonChatWords.h"
#include "app/games/dz/table/TableEvents.h"
#include "app/games/dz/table/chat/ChatEvents.h"
#include "app/games/dz/table/chat/ChatPanelView.h"
#include "app/games/dz/table/chat/ChatVo.h"
#include "engine/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"

namespace felt {
namespace {

// Puts the chat panel into a running scene, drives it with taps, typed text and the back key, and
// reads the outcome from three places: the id 300 messages kept as sent, whether the panel still
// has a parent, and the rows of its list. Each test first sets the player's state with
// sitWithState and then calls open. History rows come from the model when they were inserted
// before the tab is shown, and from raised talk events while it is shown. The tests run the frames
// themselves, which lets them stop halfway through the timed arrival of the phrases.
class ChatPanelTest : public test::TableWidgetTest {
protected:
    // The returned shared pointer keeps the panel alive after it closes and leaves the scene, so a
    // test can still ask it for its parent.
    std::shared_ptr<ChatPanelView> open() {
        auto panel = ChatPanelView::create(logic->getTableModel().get(), logic.get());
        running()->addChild(panel, 5);
        frame(0);
        return panel;
    }
    TableModel& model() { return *logic->getTableModel(); }
    // Runs frames of 1/60 second until the time is reached, rounding up to a whole frame: 0.12
    // takes eight frames, about 0.133 seconds. Small steps matter for rows that arrive one by one.
    void step(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) frame(1.0f / 60);
    }
    eng::ui::ListView& list(const ChatPanelView& p) { return *p.listView(); }
};

struct SendCase {
    const char* what;
    bool seated;
    std::function<void(ChatPanelView&, test::Input&)> act;
    int sent;          // 300s sent
    bool stays;        // the panel is still open
};
// GoogleTest prints the parameter of a failing case through this operator, so the report names the
// case.
std::ostream& operator<<(std::ostream& os, const SendCase& c) { return os << c.what; }

class ChatPanelSendTest : public ChatPanelTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(ChatPanelSendTest, OnlyASeatedPlayerSendsAndEverySendClosesThePanel) {
    const auto& c = GetParam();
    // The look state stands for a spectator; no_action is a player with a seat who is not asked to
    // act.
    sitWithState(c.seated ? PlayerState::no_action : PlayerState::look);
    auto panel = open();
    c.act(*panel, *this);
    frame(0);
    EXPECT_EQ(static_cast<int>(sentOf<WantTalkClientMsg>(300).size()), c.sent);
    // A closed panel is recognised by having no parent; the pointer itself stays valid because the
    // test still owns it.
    EXPECT_EQ(panel->getParent() != nullptr, c.stays);
}

// The face buttons are looked up from the list view, whereas the send button is looked up from the
// panel.
void tapFace(ChatPanelView& p, test::Input& in) { in.tap(p.listView(), "Button_face3"); }

// A spectator's attempts send nothing and leave the panel open, while each seated case closes it,
// even when the input is empty and nothing goes out. The backdrop case depends on the point (900,
// 320) lying outside the panel's content, so a layout change may require another point.
INSTANTIATE_TEST_SUITE_P(
    Sends, ChatPanelSendTest,
    ::testing::Values(
        SendCase{"a spectator's face", false, tapFace, 0, true},
        SendCase{"a seated player's face", true, tapFace, 1, false},
        SendCase{"a spectator's text", false,
                 [](ChatPanelView& p, test::Input& in) {
                     felt::require<eng::ui::TextField>(&p, "TextField_1", "").setString("你好");
                     in.tap(&p, "Button_fasong");
                 },
                 0, true},
        SendCase{"an empty input", true, [](ChatPanelView& p, test::Input& in) { in.tap(&p, "Button_fasong"); }, 0,
                 false},
        SendCase{"a typed text", true,
                 [](ChatPanelView& p, test::Input& in) {
                     felt::require<eng::ui::TextField>(&p, "TextField_1", "").setString("你好");
                     in.tap(&p, "Button_fasong");
                 },
                 1, false},
        SendCase{"the backdrop", true, [](ChatPanelView&, test::Input& in) { in.tapAt({900, 320}); }, 0, false},
        SendCase{"the back key", true, [](ChatPanelView&, test::Input& in) { in.pressBack(); }, 0, false}));

TEST_F(ChatPanelTest, AFaceAndATypedTextGoOutAsTheirOwnFieldsOnly) {
    sitWithState(PlayerState::no_action);
    auto panel = open();
    tap(panel->listView(), "Button_face7");
    frame(0);
    // The face already closed the first panel, so the text needs a new one; both messages are then
    // collected together, in the order they were sent.
    panel = open();
    felt::require<eng::ui::TextField>(panel.get(), "TextField_1", "").setString("好牌");
    tap(panel.get(), "Button_fasong");
    frame(0);
    const auto sent = sentOf<WantTalkClientMsg>(300);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].nfaceid(), 7);
    // The has_ checks tell a field that was left out from one sent with an empty or zero value,
    // which the plain getters cannot do.
    EXPECT_FALSE(sent[0].has_strtalk());
    EXPECT_FALSE(sent[0].has_voice());
    EXPECT_EQ(sent[1].strtalk(), "好牌");
    EXPECT_FALSE(sent[1].has_nfaceid());
}

TEST_F(ChatPanelTest, ThePhrasesComeOneByOneAndLeavingTheTabEarlyAddsNoneToTheNextTab) {
    sitWithState(PlayerState::no_action);
    auto panel = open();
    tap(panel.get(), "Button_2");
    EXPECT_EQ(panel->chatType(), 2);
    // Long enough for a first phrase and too short for all of them, so the tab is left while
    // phrases are still due.
    step(0.12f);
    const size_t early = list(*panel).getItems().size();
    EXPECT_GE(early, 1u);
    EXPECT_LT(early, DZCommonChatWords.size());
    tap(panel.get(), "Button_3");
    // A full second gives any phrase still pending time to arrive in the wrong list. No chat was
    // inserted in the model, so a single row here is an error.
    step(1);
    EXPECT_EQ(panel->chatType(), 3);
    EXPECT_TRUE(list(*panel).getItems().empty()) << "a phrase landed in the history";

    tap(panel.get(), "Button_2");
    step(1);
    ASSERT_EQ(list(*panel).getItems().size(), DZCommonChatWords.size());
    // The cast gives null for a row of another type, hence the check before its text is read.
    auto* last = dynamic_cast<ChatVo*>(list(*panel).getItem(DZCommonChatWords.size() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->speekstring(), DZCommonChatWords.back());
    Input::tapCentre(*list(*panel).getItem(0));
    frame(0);
    const auto sent = sentOf<WantTalkClientMsg>(300);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].strtalk(), DZCommonChatWords.front());
}

TEST_F(ChatPanelTest, OnlyATabInStateZeroReactsAndExactlyOneIsSelected) {
    sitWithState(PlayerState::no_action);
    auto panel = open();
    EXPECT_EQ(panel->tab(1).getState(), 1);
    // Kept only to compare addresses: the same list object after the tap means that the selected
    // tab did not react.
    const auto* firstList = panel->listView();
    tap(panel.get(), "Button_1");
    EXPECT_EQ(panel->listView(), firstList) << "the selected tab rebuilt its list";
    tap(panel.get(), "Button_3");
    // With states of 0 and 1, a sum of 1 means one selected tab; the next check says which one.
    EXPECT_EQ(panel->tab(1).getState() + panel->tab(2).getState() + panel->tab(3).getState(), 1);
    EXPECT_EQ(panel->tab(3).getState(), 1);
}

TEST_F(ChatPanelTest, TheHistoryListsTextAndVoiceRowsWithSecondsAndTheHeadOfAPlayerWhoLeft) {
    sitWithState(PlayerState::no_action);
    model().setChatInfoInsert({SELF_UID, 3, "我先说"});
    // The 7 after the '#' is the length that the row shows as 7''. The user id belongs to no
    // player at the table, so the row has to fall back to GONE_HEAD.
    model().setChatInfoInsert({424242, 4, "felt-voice:v|1766_1ab#7"});  // nobody at the table
    auto panel = open();
    tap(panel.get(), "Button_3");
    ASSERT_EQ(list(*panel).getItems().size(), 2u);
    auto* voice = list(*panel).getItem(1);
    EXPECT_EQ(felt::require<eng::Label>(voice, "Text_seconds", "").getString(), "7''");
    EXPECT_EQ(felt::require<eng::ui::ImageView>(voice, "Image_head", "").getImageName(), ChatVo::GONE_HEAD);
    // Its button asks the table to play it.
    std::vector<PlayVoiceData> asked;
    // The listener stores each payload in the vector, so the request can be checked after the tap
    // has returned.
    eng::Director::getInstance().getEventDispatcher().addCustomListenerFixed(
        EVENT_PLAY_VOICE.name, [&](eng::EventCustom& e) { asked.push_back(payloadOf<PlayVoiceData>(e)); }, 1);
    tap(voice, "Button_voice");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].voice, "felt-voice:v|1766_1ab#7");
    EXPECT_EQ(asked[0].userID, 424242);

    // One more while the tab is shown: a row of its own; a face adds none.
    UserTalkData face{SELF_UID, 3, "", ""};
    // With neither text nor voice, this talk must leave the two rows as they are; the text raised
    // next brings the count to three.
    raise(EVENT_TABLE_USER_TALK, face);
    raise(EVENT_TABLE_USER_TALK, UserTalkData{SELF_UID, 0, "又一句", ""});
    EXPECT_EQ(list(*panel).getItems().size(), 3u);
}

TEST_F(ChatPanelTest, ScreenshotsOfTheThreeTabs) {
    sitWithState(PlayerState::no_action);
    dressScene();
    model().setChatInfoInsert({SELF_UID, 3, "大家好，今天手气怎么样？来一把大的吧"});
    model().setChatInfoInsert({SELF_UID, 4, "felt-voice:v|1766_1ab#4"});
    auto panel = open();
    // An empty path means no picture is wanted, and the test then still walks through the tabs and
    // checks the history's two rows.
    if (auto path = test::shotPath("chat_faces.png"); !path.empty()) saveShot(path);
    tap(panel.get(), "Button_2");
    step(0.6f);
    if (auto path = test::shotPath("chat_phrases.png"); !path.empty()) saveShot(path);
    tap(panel.get(), "Button_3");
    frame(0);
    if (auto path = test::shotPath("chat_history.png"); !path.empty()) saveShot(path);
    EXPECT_EQ(list(*panel).getItems().size(), 2u);
}

}  // namespace
}  // namespace felt
