/*
 * Plays the animation of a loaded layout in a headless scene and checks the node values, events
 * and end state that result. SetUp loads the layout, adds it to the scene and hooks both timeline
 * callbacks; a test then starts playback and moves time on with advance or frame. Events collect
 * in one list as name@frame, in the order raised, so a single comparison covers which came, when
 * and in what order.
 */
#include "engine/layout/Timeline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/HeadlessFixture.h"
#include "engine/TempDir.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"

namespace eng::test {
namespace {

// tests/data/layout/anim.json: Node_move goes from (0, 0) to (300, 60) over frames 0-30 at 60 fps
// while it scales 1 -> (2, 3), turns 0 -> 90, fades 255 -> 0 and tints white -> blue; it is hidden
// from frame 10 to 20. Sprite_eye switches image at frame 15. Events at 0, 15 and 30.
class TimelineTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        loader.addSearchPath(FELT_TEST_DATA);
        layout = loader.load("layout/anim");
        ASSERT_TRUE(layout.timeline);
        scene->addChild(layout.root);
        move = findNode(layout.root.get(), "Node_move");
        eye = findNode<Sprite>(layout.root.get(), "Sprite_eye");
        layout.timeline->setFrameEventCallback([this](const std::string& e, int frame) {
            events.push_back(e + "@" + std::to_string(frame));
        });
        layout.timeline->setLastFrameCallback([this] { ++lastFrames; });
    }
    LayoutLoader loader;
    LoadedLayout layout;
    // Plain pointers into the tree that layout.root holds; they own nothing and are valid only
    // while that tree lives.
    Node* move = nullptr;
    Sprite* eye = nullptr;
    std::vector<std::string> events;
    int lastFrames = 0;
};

struct FrameCase {
    double seconds;
    Vec2 position, scale;
    float rotation;
    int opacity;
    uint8_t blue, red;
    bool visible;
    const char* image;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.seconds << " s"; }

class TimelineFrames : public TimelineTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TimelineFrames, ValuesAtATimeAreInterpolatedBetweenKeys) {
    const auto& c = GetParam();
    layout.timeline->play("twoEye", false);
    advance(c.seconds);
    EXPECT_NEAR(move->getPositionX(), c.position.x, 0.01);
    EXPECT_NEAR(move->getPositionY(), c.position.y, 0.01);
    EXPECT_NEAR(move->getScaleX(), c.scale.x, 1e-4);
    EXPECT_NEAR(move->getScaleY(), c.scale.y, 1e-4);
    EXPECT_NEAR(move->getRotation(), c.rotation, 1e-3);
    EXPECT_EQ(move->getOpacity(), c.opacity);
    EXPECT_EQ(move->getColor().b, 255);
    EXPECT_EQ(move->getColor().r, c.red);
    EXPECT_EQ(move->isVisible(), c.visible);
    EXPECT_EQ(eye->getTextureName(), c.image);
}

// At 5/60 s the timeline is at frame 5 of 30, one sixth of the way: x is 300 / 6 = 50, scale x is
// 1 + 1/6, and opacity is 255 * 5/6 = 212.5, which must round to 213. Frames 10, 15 and 20 show
// that a key counts from its own frame on: hidden at 10, new image at 15, visible again at 20.
INSTANTIATE_TEST_SUITE_P(
    Timeline, TimelineFrames,
    ::testing::Values(FrameCase{0, {0, 0}, {1, 1}, 0, 255, 255, 255, true, "img/chip.svg"},
                      FrameCase{5.0 / 60, {50, 10}, {7.0f / 6, 8.0f / 6}, 15, 213, 255, 213, true, "img/chip.svg"},
                      FrameCase{10.0 / 60, {100, 20}, {4.0f / 3, 5.0f / 3}, 30, 170, 255, 170, false, "img/chip.svg"},
                      FrameCase{15.0 / 60, {150, 30}, {1.5f, 2}, 45, 128, 255, 128, false, "img/width_only.svg"},
                      FrameCase{20.0 / 60, {200, 40}, {5.0f / 3, 7.0f / 3}, 60, 85, 255, 85, true, "img/width_only.svg"},
                      // Past the end a range played once holds its last frame.
                      FrameCase{2.0, {300, 60}, {2, 3}, 90, 0, 255, 0, true, "img/width_only.svg"}));

// 14 frames stop just short of the event at 15 and one more lands on it, so an event is due on
// reaching its frame, not on passing it. The last advance is 120 frames long with only 15 left to
// play, yet the last-frame callback may run just once.
TEST_F(TimelineTest, PlayedOnceRaisesEachEventOnceAndStops) {
    layout.timeline->play("twoEye", false);
    EXPECT_TRUE(layout.timeline->isPlaying());
    advance(14.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"start@0"}));
    advance(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "mid@15"}));
    advance(2.0);
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "mid@15", "animation_end@30"}));
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FALSE(layout.timeline->isPlaying());
    EXPECT_EQ(layout.timeline->getCurrentFrame(), 30);
    EXPECT_EQ(eye->getContentSize(), Size(60, 20)) << "the switched image brings its size";
}

// At each wrap the event of frame 30 comes before that of frame 0, and the last-frame callback is
// not called for a loop. Three frames into a turn, x is 300 * 3/30 = 30.
TEST_F(TimelineTest, LoopedStartsAgainWithItsFirstFrame) {
    layout.timeline->play("twoEye", true);
    advance(1.05);  // two turns of 30 frames and 3 frames into the third
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "mid@15", "animation_end@30", "start@0", "mid@15",
                                                "animation_end@30", "start@0"}));
    EXPECT_EQ(lastFrames, 0);
    EXPECT_TRUE(layout.timeline->isPlaying());
    EXPECT_NEAR(layout.timeline->getCurrentFrame(), 3, 0.01);
    EXPECT_NEAR(move->getPositionX(), 30, 0.1);

    layout.timeline->stop();
    advance(0.5);
    EXPECT_FALSE(layout.timeline->isPlaying());
    EXPECT_NEAR(move->getPositionX(), 30, 0.1) << "stopped where it was";
    EXPECT_EQ(events.size(), 7u);
}

// 70 frames in one step pass the end at 60 and leave 10 of the next turn; the events at 15 and 30
// lie inside that step and must not be skipped.
TEST_F(TimelineTest, ALongFrameCrossesEveryEventInOrder) {
    layout.timeline->play(0, 60, true);
    frame(0.0f);
    frame(70.0f / 60);  // one step over the end of the loop and into the next turn
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "mid@15", "animation_end@30", "start@0"}));
    EXPECT_NEAR(layout.timeline->getCurrentFrame(), 10, 0.01);
}

// Starting the range applies its first frame at once, so x is 300 before any time has passed. The
// range is 15 frames long, so one second runs past its end and the node rests at frame 45, where x
// is 150. The events at 0 and 15 lie outside it and stay silent.
TEST_F(TimelineTest, ANamedRangePlaysOnlyItsFrames) {
    layout.timeline->addAnimation("back", 30, 45);
    layout.timeline->play("back", false);
    EXPECT_NEAR(move->getPositionX(), 300, 0.01);
    advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"animation_end@30"}));
    EXPECT_NEAR(move->getPositionX(), 150, 0.01);
    EXPECT_THROW(layout.timeline->play("threeEye", false), Error);
}

TEST_F(TimelineTest, AnEventMayRemoveTheLayoutOrRestartTheTimeline) {
    int restarts = 0;
    layout.timeline->setFrameEventCallback([&](const std::string& e, int) {
        // Counts "mid" events, since the increment runs only when the name matches: the first
        // restarts the range from inside the timeline's own callback, the second finds 1 and lets
        // it run on to the end.
        if (e == "mid" && restarts++ == 0) layout.timeline->play("twoEye", false);  // back to frame 0
        if (e == "animation_end") layout.root->removeFromParent();
    });
    layout.timeline->play("twoEye", false);
    advance(2.0);
    EXPECT_EQ(restarts, 2) << "the restart runs the range again from its first frame";
    EXPECT_EQ(layout.root->getParent(), nullptr);
    advance(0.5);  // the removed layout's timer is gone with it
}

TEST_F(TimelineTest, ALoopStopsWhenItsLayoutIsRemoved) {
    layout.timeline->play("twoEye", true);
    advance(0.1);
    layout.root->removeFromParent();
    EXPECT_FALSE(layout.timeline->isPlaying());
    const float at = layout.timeline->getCurrentFrame();
    advance(0.5);
    EXPECT_EQ(layout.timeline->getCurrentFrame(), at);
}

// Frame 15 carries an event, but jumping there raises none; only the node values are applied.
TEST_F(TimelineTest, GotoFrameAndPauseShowsOneFrame) {
    layout.timeline->gotoFrameAndPause(15);
    advance(0.5);
    EXPECT_FALSE(layout.timeline->isPlaying());
    EXPECT_NEAR(move->getPositionX(), 150, 0.01);
    EXPECT_TRUE(events.empty());
}

// Time spent off stage is not made up later: 0.25 s after entering, the timeline is at frame 15,
// not 30.
TEST_F(TimelineTest, OffStageItWaitsForTheLayoutToEnter) {
    layout.root->removeFromParent();
    layout.timeline->play("twoEye", false);
    advance(0.25);
    EXPECT_EQ(layout.timeline->getCurrentFrame(), 0);
    scene->addChild(layout.root);
    advance(0.25);
    EXPECT_NEAR(layout.timeline->getCurrentFrame(), 15, 0.01);
}

TEST_F(TimelineTest, AnEmbeddedFilesTimelineDrivesItsOwnNodes) {
    TempDir dir;
    TempDir::write(dir / "outer.json", R"({"root": {"type": "Node", "name": "Scene_outer", "children": [
        {"type": "FileNode", "name": "FileNode_anim", "file": "layout/anim", "position": [10, 10]}]}})");
    loader.addSearchPath(dir.path().string());
    LoadedLayout outer = loader.load("outer");
    EXPECT_FALSE(outer.timeline);
    Node* embedded = findNode(outer.root.get(), "FileNode_anim");
    TimelinePtr tl = outer.timelineOf(embedded);
    ASSERT_TRUE(tl);
    scene->addChild(outer.root);
    tl->play("twoEye", false);
    advance(0.25);
    // Both copies of the file contain a Node_move, so the search has to start at the embedded
    // node.
    EXPECT_NEAR(findNode(embedded, "Node_move")->getPositionX(), 150, 0.01);
    EXPECT_NEAR(move->getPositionX(), 0, 0.01) << "the other copy of the file does not move";
}

}  // namespace
}  // namespace eng::test
