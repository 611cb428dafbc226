/*
 * Runs the marquee feed against an offline service and a manual clock: notices go into the
 * service's model, the feed hands out the one that is due, and reporting it shown moves it on in
 * the model.
 */
#include <gtest/gtest.h>

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZMarqueeFeed.h"
#include "engine/Director.h"
#include "net/NetManager.h"

#include <google/protobuf/message.h>

namespace felt {
namespace {

class DZMarqueeFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock goes in before the service is built, so notices and due times share one time.
        eng::Director::reset();
        clock = std::make_shared<eng::ManualClock>();
        eng::Director::getInstance().setClock(clock);
        logic = std::make_shared<DZCommonLogic>(NetManager::createOffline({}), [](uint16_t, const google::protobuf::Message&) {});
    }
    void TearDown() override {
        logic.reset();
        eng::Director::reset();
    }
    DZMarqueeRecord notice(const char* text, int64_t loops) {
        DZMarqueeRecord r;
        r.strNotice = text;
        r.loopTimes = loops;
        r.loopInterval = 60;
        // Due at once, since the play time is the present moment.
        r.playTime = clock->wallTime();
        return r;
    }
    std::shared_ptr<eng::ManualClock> clock;
    std::shared_ptr<DZCommonLogic> logic;
};

TEST_F(DZMarqueeFeedTest, ShowingANoticeAdvancesItInTheModelAndStaleIdsAreIgnored) {
    DZMarqueeFeed feed(logic);
    logic->model().addMarqueeData({notice("第一条", 2), notice("第二条", 1)});
    auto first = feed.getOneMarquee();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->strNotice, "第一条");
    feed.updateOneMarquee(*first);
    feed.updateOneMarquee(*first);  // the same showing reported twice counts once
    // Its second showing is due in 60 s; the other notice is due now.
    auto second = feed.getOneMarquee();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->strNotice, "第二条");
    feed.updateOneMarquee(*second);
    EXPECT_FALSE(feed.getOneMarquee());
    // The notice with one loop is used up and dropped; the other waits for its second showing.
    EXPECT_EQ(logic->model().marqueeData().size(), 1u);
}

TEST_F(DZMarqueeFeedTest, AFeedWhoseServiceHasGoneShowsNothing) {
    DZMarqueeFeed feed(logic);
    logic->model().addMarqueeData({notice("公告", 1)});
    auto shown = feed.getOneMarquee();
    ASSERT_TRUE(shown);
    // This was the fixture's owning pointer. Both feed calls must then cope with a service that
    // has gone.
    logic.reset();
    feed.updateOneMarquee(*shown);
    EXPECT_FALSE(feed.getOneMarquee());
}

}  // namespace
}  // namespace felt
