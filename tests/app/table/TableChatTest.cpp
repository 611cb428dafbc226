// Talk at a table of the local dealer, through the real client: faces, phrases and typed text
// sent from the chat panel and shown over the speaker's seat when the table relays them, the
// history tab, and push-to-talk with the voice service stand-in (what it was asked to do is its
// record; what the client sent is the peer's).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DealerTableFixture.h"
#include "app/ShotPath.h"
#include "app/common/ClientFiles.h"
#include "app/games/dz/common/DZCommonChatWords.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/table/chat/ChatBubble.h"
#include "app/games/dz/table/chat/ChatPanelView.h"
#include "app/games/dz/table/chat/ChatVoiceText.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "platform/FakeYVTool.h"

namespace felt::test {
namespace {

// Seats the real client at a dealer's table and gives the tests their hands and eyes: taps and raw
// touches on one side, the panel, the seat marks, the sent messages and the voice service's record
// of calls on the other.
class TableChatTest : public TableDealerTest {
protected:
    // The base SetUp asks for these options while it builds the client, so a derived fixture has
    // to set botChat and bots before it calls up to that SetUp.
    HarnessOptions options() const override {
        HarnessOptions o = dealerOptions();
        o.scenario.dealer->botChat = botChat;
        o.scenario.dealer->bots = bots;
        // The player talks instead of acting: no time-outs (and their notice) meanwhile.
        o.scenario.dealer->turnTime = 600;
        return o;
    }

    // The cast to a reference throws if the client runs with any other voice tool, so a wrong
    // setup stops the test instead of passing unnoticed.
    platform::FakeYVTool& voice() { return dynamic_cast<platform::FakeYVTool&>(platform::yvTool()); }

    // Seated, between or inside hands, with the chat button on screen.
    void sitDown() {
        logIn();
        quickStart();
        client->advance(1);  // the seats have glided to their places
        ASSERT_TRUE(talkButtonShown());
    }

    // Searched anew at each call and null while the panel is closed. Keep no pointer across a
    // send, since sending closes the panel.
    ChatPanelView* panel() const { return dynamic_cast<ChatPanelView*>(client->find(ChatPanelView::NAME)); }
    bool talkButtonShown() {
        return client->runUntil([&] { return client->find("Button_talk") != nullptr; }, 30);
    }
    // Null either when the chat button did not come up within the 30 s or when the tap opened
    // nothing.
    ChatPanelView* openPanel() {
        if (!talkButtonShown()) return nullptr;
        client->tap("Button_talk");
        return panel();
    }
    // The panel's tab (the face menu has buttons of the same names).
    void tapTab(int i) {
        // The panel must be open, as its pointer is used unchecked. Tapping the tab's own node
        // avoids a search by name, which could find the face menu's button.
        Input::tapCentre(panel()->tab(i).root());
        client->advance(ClientHarness::FRAME);
    }
    // A seat's mark is a child of the table tagged with the client's seat number, not the
    // dealer's. Text, face and voice marks are all found this way.
    ChatBubble* markOver(int clientSeat) const {
        return table() ? dynamic_cast<ChatBubble*>(table()->getChildByTag(clientSeat)) : nullptr;
    }
    // Gives an empty string when there is no table, no mark or no text label in it, so it can be
    // polled in runUntil before the bubble exists.
    std::string bubbleText(int clientSeat) const {
        auto* b = markOver(clientSeat);
        auto* label = b ? dynamic_cast<eng::Label*>(b->textNode()) : nullptr;
        return label ? label->getString() : std::string();
    }
    std::vector<WantTalkClientMsg> talks() const { return sentOf<WantTalkClientMsg>(300); }
    void shot(const char* file) {
        if (auto path = shotPath(file); !path.empty()) {
            EXPECT_TRUE(client->screenshot(path));
        }
    }

    // The chat button pressed, held for that long (the finger still down), at its centre.
    eng::Vec2 talkButtonCentre() const {
        // World coordinates, as the touch is dispatched to the whole scene. The button is not
        // checked for null; sitDown has already seen it.
        auto* b = client->find("Button_talk");
        const eng::Size s = b->getContentSize();
        return b->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Sends one phase of a touch, always as finger 0, so that game time can pass between press and
    // release. A tap helper could not hold the button down.
    void touch(eng::TouchPhase phase, eng::Vec2 at) {
        eng::Director::getInstance().getEventDispatcher().dispatchTouch(phase, 0, at);
        client->advance(ClientHarness::FRAME);
    }
    // Lets the voice service answer (record, upload) and the relay come back.
    void settleVoice() {
        // The upload follows the recording, so its answer may only be waiting in a later round
        // than the recording's. The time between the rounds carries the message to the dealer and
        // back.
        for (int i = 0; i < 3; ++i) {
            voice().deliverPending();
            client->advance(0.2);
        }
    }
    // The voice texts the service was asked to play, in order.
    std::vector<std::string> playedVoices() {
        std::vector<std::string> out;
        for (const auto& call : voice().calls())
            if (call.method == "playRecord") out.push_back(call.args.at(1));
        return out;
    }
    // Repeats the cast because voice() is not const and this method is.
    int callsOf(const std::string& method) const {
        int n = 0;
        for (const auto& c : dynamic_cast<platform::FakeYVTool&>(platform::yvTool()).calls()) n += c.method == method;
        return n;
    }

    double botChat = 0;  // the bots keep quiet unless a test wants them
    int bots = 3;  // kept at each table with bots
};

// Alone at a table: no hand is dealt, so no turn hides the chat button while it is held.
class TableAloneTest : public TableChatTest {
protected:
    // The count has to be set before the call: the base reads it through options() as it starts
    // the dealer.
    void SetUp() override {
        bots = 0;
        TableChatTest::SetUp();
    }
};

TEST_F(TableAloneTest, AFacePhraseAndTypedTextShowOverTheOwnSeatAndTheHistoryListsWhatWasSaid) {
    sitDown();
    constexpr int OWN = 5;

    ASSERT_NE(openPanel(), nullptr) << "a short tap opens the panel";
    ASSERT_TRUE(client->tap("Button_face5"));
    // The face is awaited, not expected at once: what shows over the seat is the dealer's relay
    // and not the tap itself.
    ASSERT_TRUE(client->runUntil([&] { return markOver(OWN) != nullptr; }, 2)) << "no face after the relay";
    EXPECT_EQ(panel(), nullptr) << "sending closes the panel";
    EXPECT_NE(eng::findNode(markOver(OWN), "Sprite_face"), nullptr);
    shot("chat_face_over_seat.png");

    ASSERT_NE(openPanel(), nullptr);
    tapTab(2);
    client->advance(1.5);
    auto* rows = panel()->listView();
    ASSERT_GE(rows->getItems().size(), 2u);
    // Item 1 is the second row, matching index 1 in the phrase list.
    Input::tapCentre(*rows->getItem(1));
    client->advance(ClientHarness::FRAME);
    const std::string phrase(DZCommonChatWords[1]);
    // The wait is for the text and not just for a mark, because the face's mark from the step
    // before may still be on the seat.
    ASSERT_TRUE(client->runUntil([&] { return bubbleText(OWN) == phrase; }, 2)) << bubbleText(OWN);

    ASSERT_NE(openPanel(), nullptr);
    const std::string typed = "今天的牌真不错，大家一起来玩一把大的吧，谁怕谁呀！ALL IN 走起";
    ASSERT_TRUE(client->type("TextField_1", typed));
    ASSERT_TRUE(client->tap("Button_fasong"));
    ASSERT_TRUE(client->runUntil([&] { return bubbleText(OWN) == typed; }, 2)) << bubbleText(OWN);
    client->advance(3);  // the long text has begun to scroll
    shot("chat_long_bubble.png");

    // Three messages went out, in the order of the taps: a face, the phrase and the typed text.
    // The history below holds only the last two.
    const auto sent = talks();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].nfaceid(), 5);
    EXPECT_EQ(sent[1].strtalk(), phrase);
    EXPECT_EQ(sent[2].strtalk(), typed);

    ASSERT_NE(openPanel(), nullptr);
    tapTab(3);
    ASSERT_EQ(panel()->listView()->getItems().size(), 2u) << "faces are not kept";
    ASSERT_EQ(model().getChatInfo().size(), 2u);
    EXPECT_EQ(model().getChatInfo()[0]._data, phrase);
    EXPECT_EQ(model().getChatInfo()[1]._data, typed);
    EXPECT_TRUE(client->errors().empty());
}

class TableChatBotsTest : public TableChatTest {
protected:
    void SetUp() override {
        botChat = 1.5;
        TableChatTest::SetUp();
    }
};

// The pointer reaches into the model's history, so it is used straight after the wait, before more
// game time can change the list. The mark is looked up by the seat the model gives for the
// speaker's id.
TEST_F(TableChatBotsTest, ABotsPhraseShowsOverItsSeatInTheOtherPlayersStyle) {
    sitDown();
    const ChatEntry* said = nullptr;
    ASSERT_TRUE(client->runUntil(
        [&] {
            for (const auto& e : model().getChatInfo())
                if (e._userID != ME && e._dataType == 3) said = &e;
            return said != nullptr;
        },
        30))
        << "no bot spoke";
    const auto rec = model().getRoleInfoByUid(said->_userID);
    ASSERT_TRUE(rec);
    EXPECT_EQ(bubbleText(rec->client_seat), said->_data);
    shot("chat_bot_bubble.png");
    EXPECT_TRUE(client->errors().empty());
}

// What the finger does around one recording, and how many voice messages should come of it. Only
// leaving the button decides the count; the extra tap must change nothing.
struct PressCase {
    const char* what;
    bool moveOut;         // the finger leaves the button while recording
    bool pressAgain;      // a new tap before the voice service answers
    int voices;           // 300s with a voice
};
// The cases have no name generator, so gtest numbers them; this text is what tells them apart in
// the output.
std::ostream& operator<<(std::ostream& os, const PressCase& c) { return os << c.what; }

class PushToTalkTest : public TableAloneTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PushToTalkTest, AHoldRecordsAndOnlyARecordingReleasedOnTheButtonIsSent) {
    const auto& c = GetParam();
    sitDown();
    const eng::Vec2 at = talkButtonCentre();
    touch(eng::TouchPhase::Began, at);
    // The two steps of 0.3 s close in on the long press: at a little over 0.3 s nothing records
    // yet, at a little over 0.6 s it does.
    client->advance(0.3);
    EXPECT_FALSE(voice().isRecording()) << "recording before the long press";
    client->advance(0.3);
    ASSERT_TRUE(voice().isRecording());
    EXPECT_NE(table()->getChildByTag(ChatBubble::RECORD_TIP_TAG), nullptr) << "no recording tip";
    EXPECT_TRUE(GLOBALE_IS_VOICE_IN_USE);
    // While the voice flag is up, playEffect must start nothing and return NO_EFFECT, so that the
    // table's sounds do not get into the recording.
    EXPECT_EQ(DZSound::playEffect(DZSound::effectFile("CHIPS_MOVE")), eng::NO_EFFECT) << "an effect while recording";
    client->advance(1.5);
    // The finger is lifted where it was moved to, so the release also falls outside the button.
    if (c.moveOut) touch(eng::TouchPhase::Moved, {at.x + 400, at.y + 300});
    touch(eng::TouchPhase::Ended, c.moveOut ? eng::Vec2{at.x + 400, at.y + 300} : at);
    EXPECT_FALSE(voice().isRecording());
    EXPECT_EQ(table()->getChildByTag(ChatBubble::RECORD_TIP_TAG), nullptr);
    EXPECT_FALSE(GLOBALE_IS_VOICE_IN_USE);
    // The voice service has not answered for the recording yet. The new tap must neither bring a
    // cancelled recording back to life nor lose or double one that was released properly. The
    // panel it opens is closed again.
    if (c.pressAgain) {
        client->tap("Button_talk");
        if (auto* p = panel()) p->closePanel();
        client->advance(ClientHarness::FRAME);
    }
    settleVoice();

    const auto sent = talks();
    ASSERT_EQ(static_cast<int>(sent.size()), c.voices);
    EXPECT_EQ(callsOf("startRecord"), 1);
    // Without an upload there is no address, name or playback to compare, so the cancelled cases
    // end here.
    if (c.voices == 0) {
        EXPECT_EQ(callsOf("upLoadFile"), 0) << "a cancelled recording is not even uploaded";
        return;
    }
    // "address|name#seconds" with the name the recording was started under, in one file name.
    platform::FakeYVTool::Call start;
    // Keeps the last match, and the count above expects exactly one. Its arguments hold the file
    // path first and the bare name third.
    for (const auto& call : voice().calls())
        if (call.method == "startRecord") start = call;
    const std::string name = start.args.at(2);
    EXPECT_EQ(start.args.at(0), (writablePath() / (name + ".amr")).string());
    // The seconds after the # are whole: 2300 ms gives 3, not 2.
    EXPECT_EQ(sent[0].voice(), "felt-voice:fake|" + name + "#3");  // the fake records 2300 ms
    // The relay comes back to the sender, whose client plays it from the same file name.
    ASSERT_TRUE(client->runUntil([&] { return callsOf("playRecord") == 1; }, 2));
    // The file played must be the very one recorded, and the text the one that was sent, since the
    // name inside the text is what leads back to the file.
    for (const auto& call : voice().calls())
        if (call.method == "playRecord") {
            EXPECT_EQ(call.args.at(0), start.args.at(0));
            EXPECT_EQ(call.args.at(1), sent[0].voice());
        }
    EXPECT_TRUE(client->errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Presses, PushToTalkTest,
                         ::testing::Values(PressCase{"released on the button", false, false, 1},
                                           PressCase{"moved out", true, false, 0},
                                           PressCase{"moved out, then a new tap before the answers", true, true, 0},
                                           PressCase{"released, then a new tap before the answers", false, true, 1}));

TEST_F(TableAloneTest, AShortTapOpensThePanelAndRecordsNothing) {
    sitDown();
    ASSERT_NE(openPanel(), nullptr);
    // Longer than a hold needs to start recording, so a long-press timer left running after the
    // tap would show up here.
    client->advance(1);
    EXPECT_EQ(callsOf("startRecord"), 0);
    EXPECT_EQ(table()->getChildByTag(ChatBubble::RECORD_TIP_TAG), nullptr);
}

TEST_F(TableAloneTest, AFailedUploadSendsNothingAndTellsThePlayer) {
    sitDown();
    voice().setUploadAddress("");
    const eng::Vec2 at = talkButtonCentre();
    touch(eng::TouchPhase::Began, at);
    // One second is past the long press, so a recording is under way when the finger lifts. The
    // upload is then asked for once, but no 300 may follow it, and the player gets a floating
    // notice.
    client->advance(1);
    touch(eng::TouchPhase::Ended, at);
    settleVoice();
    EXPECT_EQ(callsOf("upLoadFile"), 1);
    EXPECT_TRUE(talks().empty());
    EXPECT_NE(client->find("Text_floatbar"), nullptr) << "no word to the player";
}

TEST_F(TableAloneTest, TwoRecordingsInARowGetTheirOwnNamesAndEachIsSentOnce) {
    sitDown();
    const eng::Vec2 at = talkButtonCentre();
    // No answers are delivered between the two, so the first recording is still unsettled when the
    // second begins. Each must keep its own name until its upload is answered.
    for (int i = 0; i < 2; ++i) {
        touch(eng::TouchPhase::Began, at);
        client->advance(0.8);
        touch(eng::TouchPhase::Ended, at);
    }
    settleVoice();
    std::vector<std::string> names;
    for (const auto& call : voice().calls())
        if (call.method == "startRecord") names.push_back(call.args.at(2));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]) << "two recordings in the same second share a file";
    const auto sent = talks();
    // The order counts too: the first message carries the first recording's name. A name kept in
    // one shared place would put the second in both.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].voice(), "felt-voice:fake|" + names[0] + "#3");
    EXPECT_EQ(sent[1].voice(), "felt-voice:fake|" + names[1] + "#3");
}

TEST_F(TableAloneTest, RecordingCutsThePlayingMessageAndOneThatArrivesMeanwhilePlaysAfterTheRelease) {
    sitDown();
    // Sends the relay straight from the peer, past the dealer, which lets the speaker be someone
    // who is not at the table.
    auto say = [&](int64_t who, const std::string& text) {
        PlayerTalkServerMsg m;
        m.set_naccountid(who);
        m.set_voice(text);
        client->peer().send(Conversation::Game, 301, m);
        client->advance(0.3);
    };
    auto played = [&] { return playedVoices(); };
    // From somebody without a seat: it plays, with no seat to put its mark on.
    say(424242, "felt-voice:a|1766_1aa#5");
    ASSERT_EQ(played().size(), 1u);
    const eng::Vec2 at = talkButtonCentre();
    touch(eng::TouchPhase::Began, at);
    // Long enough for the recording to start, and that start is what cuts the message.
    client->advance(0.6);
    EXPECT_EQ(callsOf("stopPlay"), 1) << "recording over a message stops it at once";
    say(424242, "felt-voice:b|1766_2bb#2");
    EXPECT_EQ(played().size(), 1u) << "a message played over the recording";
    touch(eng::TouchPhase::Ended, at);
    // The voice service is given no chance to answer for the recording here, so the release alone
    // must start the waiting message.
    client->advance(0.2);
    ASSERT_EQ(played().size(), 2u);
    EXPECT_EQ(played()[1], "felt-voice:b|1766_2bb#2") << "the cut message is not played again";
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(TableAloneTest, WithTheVoiceSettingOffNoMessagePlaysButFacesAndTextsStillShow) {
    sitDown();
    // Only the third setting is given a value, the one for voice messages; the two before it are
    // passed as nullopt.
    client->registered<DZCommonModel>("DZCommonModel")->updateSetttingInfo(std::nullopt, std::nullopt, 1);
    PlayerTalkServerMsg m;
    // Spoken in the player's own name, so the face has a seat to appear over, client seat 5.
    m.set_naccountid(ME);
    m.set_voice("felt-voice:a|1766_1aa#2");
    client->peer().send(Conversation::Game, 301, m);
    PlayerTalkServerMsg face;
    face.set_naccountid(ME);
    face.set_nfaceid(9);
    client->peer().send(Conversation::Game, 301, face);
    client->advance(0.5);
    EXPECT_TRUE(playedVoices().empty());
    EXPECT_FALSE(GLOBALE_IS_VOICE_IN_USE);
    EXPECT_NE(markOver(5), nullptr) << "the face is shown all the same";
    EXPECT_EQ(model().getChatInfo().size(), 1u) << "the voice message is in the history";
}

TEST_F(TableChatTest, QueuedVoiceMessagesPlayOneAfterTheOtherWithEffectsAndMusicSilentUntilTheLastEnds) {
    sitDown();
    auto* t = myTable();
    ASSERT_NE(t, nullptr);
    // The dealer's seats are searched for the ids because the bots' places are not fixed. At least
    // two are needed, so that the queue holds messages from different speakers.
    std::vector<int64_t> botIds;
    for (int s = 0; s < 9; ++s)
        if (t->core().seat(s).occupied && t->core().seat(s).player != ME) botIds.push_back(t->core().seat(s).player);
    ASSERT_GE(botIds.size(), 2u);
    const std::vector<std::string> said = {"felt-voice:a|1766_1aa#2", "not a voice text", "felt-voice:b|1766_2bb#3"};
    // The speakers alternate: the first bot says both readable messages and the second the
    // unreadable one between them. That one must be dropped without holding up the message behind
    // it.
    for (size_t i = 0; i < said.size(); ++i) {
        WantTalkClientMsg m;
        m.set_voice(said[i]);
        t->talk(botIds[i % 2], m);
    }
    client->advance(0.5);
    auto played = [&] { return playedVoices(); };
    ASSERT_EQ(played(), (std::vector<std::string>{said[0]}));
    EXPECT_EQ(model().getChatInfo().size(), 2u) << "the unreadable text is dropped";
    EXPECT_TRUE(GLOBALE_IS_VOICE_IN_USE);
    EXPECT_EQ(DZSound::playEffect(DZSound::effectFile("CHIPS_MOVE")), eng::NO_EFFECT);
    const auto seat = model().getRoleInfoByUid(botIds[0])->client_seat;
    EXPECT_NE(markOver(seat), nullptr) << "no voice mark over the speaker";

    // A playback ends only when the test says so. The next message may start only after that, so
    // the list of played texts grows by one for each finish.
    voice().finishPlay();
    settleVoice();
    ASSERT_EQ(played(), (std::vector<std::string>{said[0], said[2]}));
    EXPECT_TRUE(GLOBALE_IS_VOICE_IN_USE) << "silence kept between the two";
    voice().finishPlay();
    settleVoice();
    EXPECT_EQ(played().size(), 2u) << "each message plays once";
    EXPECT_FALSE(GLOBALE_IS_VOICE_IN_USE);
    EXPECT_TRUE(model().getChatVoiceInfo().empty());
    EXPECT_TRUE(client->errors().empty());
}

TEST_F(TableChatTest, LeavingDuringAPlaybackStopsItAndGivesTheSoundBack) {
    sitDown();
    auto* t = myTable();
    ASSERT_NE(t, nullptr);
    WantTalkClientMsg m;
    m.set_voice("felt-voice:a|1766_1aa#9");
    t->talk(ME, m);
    ASSERT_TRUE(client->runUntil([&] { return GLOBALE_IS_VOICE_IN_USE; }, 2));
    // Counted before leaving and compared with greater-than below, as the client may have called
    // stopPlay earlier for other reasons.
    const int stops = callsOf("stopPlay");
    // Leaves between hands. finishPlay is not called in this test, so the message is still playing
    // however long the hand takes.
    ASSERT_TRUE(client->runUntil([&] { return !t->core().inHand(); }, 30));
    client->advance(0.2);
    client->pressBack();
    // The confirmation is tapped only if it came up, so the test holds with or without one.
    if (client->find("Button_queding")) client->tap("Button_queding");
    ASSERT_TRUE(client->runUntil([&] { return client->scene()->getName() == "RoomListView"; }, 5));
    EXPECT_GT(callsOf("stopPlay"), stops);
    EXPECT_FALSE(GLOBALE_IS_VOICE_IN_USE);
    // Leaving empties both the queue of voices and the history, so the next table starts with
    // neither.
    EXPECT_TRUE(model().getChatVoiceInfo().empty());
    EXPECT_TRUE(model().getChatInfo().empty());
}

}  // namespace
}  // namespace felt::test
