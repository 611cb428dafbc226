// The model's own bookkeeping that no server message drives: the voice queue, the finished
// players of a tournament and leaving the table.
#include "TableFixture.h"

namespace felt::test {
namespace {

TEST_F(TableTest, VoiceQueueRemovesOnlyAnEntryThatIsThere) {
    auto& queue = model().getChatVoiceInfo();
    model().deletePlayOverVoice(1);  // empty queue: nothing happens
    model().setChatVoiceInsert({"a", 1, false});
    model().setChatVoiceInsert({"b", 2, false});
    model().setChatVoiceInsert({"c", 3, false});
    model().deletePlayOverVoice(0);
    model().deletePlayOverVoice(4);
    ASSERT_EQ(queue.size(), 3u);
    model().deletePlayOverVoice(1);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front().voice_url, "b") << "position 1 is the oldest entry";
    queue.front().isPlayEnd = true;  // callers work on the live queue
    EXPECT_TRUE(model().getChatVoiceInfo().front().isPlayEnd);
}

TEST_F(TableTest, FinishedPlayersAreMarkedByUserIdAndLeavingResetsEverything) {
    feed(221, table(1, {player(1, 1000, 5000), player(3, 2000, 300), player(6, 3000, 900)}, 1));
    model().setUserState(2000, PlayerState::out);
    EXPECT_EQ(model().getRoleInfoByUid(2000)->state, PlayerState::out);
    EXPECT_EQ(model().getRoleInfoByUid(3000)->state, 0);
    model().setChatInfoInsert({2000, 3, "bye"});

    const auto fresh = snapshot(TableModel());
    model().quitTable();
    EXPECT_EQ(snapshot(model()), fresh);
    EXPECT_TRUE(model().getChatInfo().empty());
    EXPECT_FALSE(model().isSitdown());
}

}  // namespace
}  // namespace felt::test
