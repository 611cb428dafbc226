/*
 * Runs actions on nodes with time stepped by hand, and checks the node's values, the callbacks
 * that ran and how many actions are left. The fixture supplies the scene and the clock: a test
 * adds a node to the scene, calls runAction, and then steps with frame or advance. The first frame
 * after runAction only starts an action and its time is not counted, which is why many tests begin
 * with frame(0). Larger groups are tables of cases whose functions build a fresh node or action
 * for one shared test body. The rest cover callbacks that remove, stop or throw, clones, nodes
 * outside the scene, and frame animation.
 */
#include "engine/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Guard.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/EngineFixture.h"

namespace eng {
namespace {

// Makes a label usable as a gtest parameter name, which may hold only letters, digits and
// underscores: "two MoveBy add up" becomes "two_MoveBy_add_up". Names in one suite must differ, so
// two labels may not differ in punctuation alone.
std::string testName(std::string n) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // have.
    for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// ------------------------------------------------------------------ timing and end state
//
// Every action here lasts 1 s. The first frame after runAction shows the start state; then two
// frames of 0.5 s reach the middle and the end, and one more frame checks nothing moves after.

struct TimedCase {
    const char* label;
    // Functions rather than finished objects: the cases are listed before any test runs, while the
    // node and action are built inside the test, after the fixture is set up.
    std::function<NodePtr()> makeNode;
    std::function<ActionPtr()> makeAction;
    // Picks the values to compare. It must return as many numbers as start, mid and end hold.
    std::function<std::vector<float>(Node&)> probe;
    std::vector<float> start, mid, end;
};
// gtest calls this to print the parameter. Without it a failure would show the bytes of the
// struct.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.label; }

NodePtr plainNode() { return Node::create(); }

NodePtr nodeAt(float x, float y) {
    auto n = Node::create();
    n->setPosition(x, y);
    return n;
}

// The setup runs before the node is returned, so an action started later takes these values as its
// starting point.
NodePtr nodeWith(std::function<void(Node&)> setup) {
    auto n = Node::create();
    setup(*n);
    return n;
}

std::vector<float> position(Node& n) { return {n.getPositionX(), n.getPositionY()}; }
std::vector<float> scale(Node& n) { return {n.getScaleX(), n.getScaleY()}; }
std::vector<float> rotation(Node& n) { return {n.getRotation()}; }
// Opacity is compared in whole steps: FadeIn is at 127.5 halfway from 0 to 255, and the case
// expects 128.
std::vector<float> opacity(Node& n) { return {static_cast<float>(n.getOpacity())}; }
// Rounded like opacity: TintTo takes green from 255 to 100, which is 177.5 halfway and expected as
// 178.
std::vector<float> color(Node& n) {
    return {static_cast<float>(n.getColor().r), static_cast<float>(n.getColor().g), static_cast<float>(n.getColor().b)};
}
// The cast is unchecked, so this probe may only be paired with progressNode.
std::vector<float> percentage(Node& n) { return {static_cast<ProgressTimer&>(n).getPercentage()}; }

// WithParamInterface adds the parameter alone. EngineTest already brings gtest's Test base, and
// TestWithParam would bring a second one.
class TimedAction : public test::EngineTest, public ::testing::WithParamInterface<TimedCase> {};

void expectValues(const std::vector<float>& got, const std::vector<float>& want, const char* when) {
    // Fatal, so that a case with the wrong number of values does not index past the end below.
    ASSERT_EQ(got.size(), want.size()) << when;
    // The tolerance leaves room for expected values written with two decimals, such as 70.71 for
    // 70.7107.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.02f) << when << " [" << i << "]";
}

TEST_P(TimedAction, StartMiddleEndAndAfter) {
    const TimedCase& c = GetParam();
    NodePtr node = c.makeNode();
    scene->addChild(node);
    node->runAction(c.makeAction());

    // These 0.5 s do not move the action: it starts in this frame and still shows its first state.
    // The next two frames make up its whole second.
    frame(0.5f);
    expectValues(c.probe(*node), c.start, "start");
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.5f);
    expectValues(c.probe(*node), c.mid, "middle");
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame(0.5f);
    expectValues(c.probe(*node), c.end, "end");
    // The action is taken off the node in the same frame that reaches its end, not one frame
    // later.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frame(1.0f);
    expectValues(c.probe(*node), c.end, "after the end");
}

// The timer starts at 10 so that the two progress actions differ: ProgressTo goes from the current
// 10 to 90 and passes 50, while ProgressFromTo ignores the 10 and starts at 20.
NodePtr progressNode() {
    auto p = ProgressTimer::create(Sprite::create());
    p->setPercentage(10);
    return p;
}

// Worked values: the Bezier middle weighs its points 1/8, 3/8, 3/8 and 1/8, giving (50, 75), and
// BezierBy adds its start (10, 10) to reach (60, 85). RotateTo from 750 counts as 30, so it turns
// 10 degrees through 755 and finishes at exactly 40. ScaleBy multiplies, 2 times 3 being 6.
// OrbitTurn scales the width by the cosine of its angle: 0.7071 at 45 degrees, 0 at 90, -1 at 180.
// The flip's second half runs from 270 to 360, so the width returns to its own 1.5 rather than to
// 1.
INSTANTIATE_TEST_SUITE_P(
    Actions, TimedAction,
    ::testing::Values(
        TimedCase{"MoveTo", [] { return nodeAt(10, 20); }, [] { return MoveTo::create(1, {110, 220}); }, position,
                  {10, 20}, {60, 120}, {110, 220}},
        TimedCase{"MoveBy", [] { return nodeAt(10, 20); }, [] { return MoveBy::create(1, {100, -20}); }, position,
                  {10, 20}, {60, 10}, {110, 0}},
        TimedCase{"two MoveBy add up", [] { return nodeAt(0, 0); },
                  [] { return Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 50})); }, position,
                  {0, 0}, {50, 25}, {100, 50}},
        TimedCase{"BezierTo", [] { return nodeAt(0, 0); },
                  [] { return BezierTo::create(1, {{0, 100}, {100, 100}, {100, 0}}); }, position, {0, 0}, {50, 75},
                  {100, 0}},
        TimedCase{"BezierBy", [] { return nodeAt(10, 10); },
                  [] { return BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}}); }, position, {10, 10},
                  {60, 85}, {110, 10}},
        TimedCase{"ScaleTo uniform", plainNode, [] { return ScaleTo::create(1, 3); }, scale, {1, 1}, {2, 2}, {3, 3}},
        TimedCase{"ScaleTo x y", plainNode, [] { return ScaleTo::create(1, 2, 0); }, scale, {1, 1}, {1.5f, 0.5f},
                  {2, 0}},
        TimedCase{"ScaleBy uniform", [] { return nodeWith([](Node& n) { n.setScale(2); }); },
                  [] { return ScaleBy::create(1, 3); }, scale, {2, 2}, {4, 4}, {6, 6}},
        TimedCase{"ScaleBy x y", [] { return nodeWith([](Node& n) { n.setScale(2, 1); }); },
                  [] { return ScaleBy::create(1, 0.5f, 4); }, scale, {2, 1}, {1.5f, 2.5f}, {1, 4}},
        TimedCase{"RotateBy anticlockwise", [] { return nodeWith([](Node& n) { n.setRotation(30); }); },
                  [] { return RotateBy::create(1, -90); }, rotation, {30}, {-15}, {-60}},
        TimedCase{"RotateTo short way across 0", [] { return nodeWith([](Node& n) { n.setRotation(350); }); },
                  [] { return RotateTo::create(1, 10); }, rotation, {350}, {360}, {10}},
        TimedCase{"RotateTo short way back across 0", [] { return nodeWith([](Node& n) { n.setRotation(10); }); },
                  [] { return RotateTo::create(1, 350); }, rotation, {10}, {0}, {350}},
        TimedCase{"RotateTo from whole turns", [] { return nodeWith([](Node& n) { n.setRotation(750); }); },
                  [] { return RotateTo::create(1, 40); }, rotation, {750}, {755}, {40}},
        TimedCase{"RotateTo half turn goes clockwise", plainNode, [] { return RotateTo::create(1, 180); }, rotation,
                  {0}, {90}, {180}},
        TimedCase{"FadeTo", plainNode, [] { return FadeTo::create(1, 55); }, opacity, {255}, {155}, {55}},
        TimedCase{"FadeIn from transparent", [] { return nodeWith([](Node& n) { n.setOpacity(0); }); },
                  [] { return FadeIn::create(1); }, opacity, {0}, {128}, {255}},
        TimedCase{"FadeOut", [] { return nodeWith([](Node& n) { n.setOpacity(200); }); },
                  [] { return FadeOut::create(1); }, opacity, {200}, {100}, {0}},
        TimedCase{"TintTo", plainNode, [] { return TintTo::create(1, 0, 100, 255); }, color, {255, 255, 255},
                  {128, 178, 255}, {0, 100, 255}},
        TimedCase{"DelayTime changes nothing", [] { return nodeAt(5, 5); }, [] { return DelayTime::create(1); },
                  position, {5, 5}, {5, 5}, {5, 5}},
        TimedCase{"Sequence of moves", [] { return nodeAt(0, 0); },
                  [] { return Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})); },
                  position, {0, 0}, {100, 0}, {100, 100}},
        TimedCase{"Spawn lasts as long as the longest", plainNode,
                  [] { return Spawn::create(RotateBy::create(0.5f, 90), MoveBy::create(1, {100, 0})); },
                  [](Node& n) { return std::vector<float>{n.getRotation(), n.getPositionX()}; }, {0, 0}, {90, 50},
                  {90, 100}},
        TimedCase{"Repeat of a move", plainNode, [] { return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4); },
                  position, {0, 0}, {20, 0}, {40, 0}},
        TimedCase{"EaseIn rate 2", plainNode, [] { return EaseIn::create(MoveBy::create(1, {100, 0}), 2); },
                  position, {0, 0}, {25, 0}, {100, 0}},
        TimedCase{"EaseOut rate 2", plainNode, [] { return EaseOut::create(MoveBy::create(1, {100, 0}), 2); },
                  position, {0, 0}, {70.71f, 0}, {100, 0}},
        TimedCase{"EaseSineOut", plainNode, [] { return EaseSineOut::create(MoveBy::create(1, {100, 0})); },
                  position, {0, 0}, {70.71f, 0}, {100, 0}},
        TimedCase{"card turn to edge-on", plainNode, [] { return OrbitTurn::create(1, 0, 90); }, scale, {1, 1},
                  {0.7071f, 1}, {0, 1}},
        TimedCase{"card turn past 90 mirrors", plainNode, [] { return OrbitTurn::create(1, 0, 180); }, scale, {1, 1},
                  {0, 1}, {-1, 1}},
        TimedCase{"card flip there and back keeps the width",
                  [] { return nodeWith([](Node& n) { n.setScale(1.5f); }); },
                  [] { return Sequence::create(OrbitTurn::create(0.5f, 0, 90), OrbitTurn::create(0.5f, 270, 90)); },
                  scale, {1.5f, 1.5f}, {0, 1.5f}, {1.5f, 1.5f}},
        TimedCase{"ProgressFromTo", progressNode, [] { return ProgressFromTo::create(1, 20, 80); }, percentage,
                  {20}, {50}, {80}},
        TimedCase{"ProgressTo", progressNode, [] { return ProgressTo::create(1, 90); }, percentage, {10}, {50},
                  {90}}),
    [](const auto& tp) { return testName(tp.param.label); });

// ------------------------------------------------------------------ eases and Bezier at chosen t

struct EaseCase {
    const char* label;
    // Returns the ease type itself, because the test calls ease() directly and never runs the
    // action on a node.
    std::function<std::shared_ptr<ActionEase>()> make;
    float t, expected;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.label; }

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

// Besides the chosen point, each curve must map 0 to 0 and 1 to 1. Otherwise an eased action would
// start or finish away from the values of the action inside it.
TEST_P(EaseCurve, ValueAtT) {
    const EaseCase& c = GetParam();
    auto e = c.make();
    EXPECT_NEAR(e->ease(c.t), c.expected, 1e-4f) << c.label;
    EXPECT_NEAR(e->ease(0), 0, 1e-6f);
    EXPECT_NEAR(e->ease(1), 1, 1e-6f);
}

// An ease has to wrap some action. This one is never run, so its kind and length do not affect the
// curve.
ActionIntervalPtr inner() { return DelayTime::create(1); }

// By hand: sine out at a quarter is sin(22.5 degrees) = 0.382683. Rate 3 in gives 0.5 cubed =
// 0.125, and rate 3 out is the cube root, turning 0.125 into 0.5. In-out at rate 2 squares each
// half separately: at 0.25 it is half of 0.5 squared = 0.125, and at 0.75 it is 1 - 0.125 = 0.875.
INSTANTIATE_TEST_SUITE_P(
    Actions, EaseCurve,
    ::testing::Values(EaseCase{"sine out quarter", [] { return EaseSineOut::create(inner()); }, 0.25f, 0.382683f},
                      EaseCase{"in rate 3", [] { return EaseIn::create(inner(), 3); }, 0.5f, 0.125f},
                      EaseCase{"out rate 3", [] { return EaseOut::create(inner(), 3); }, 0.125f, 0.5f},
                      EaseCase{"in out rate 2 first half", [] { return EaseInOut::create(inner(), 2); }, 0.25f, 0.125f},
                      EaseCase{"in out rate 2 middle", [] { return EaseInOut::create(inner(), 2); }, 0.5f, 0.5f},
                      EaseCase{"in out rate 2 second half", [] { return EaseInOut::create(inner(), 2); }, 0.75f,
                               0.875f}),
    [](const auto& tp) { return testName(tp.param.label); });

// At t = 0.25 the weights are 27/64, 27/64, 9/64 and 1/64, so x = 14.0625 + 1.5625 = 15.625 and y
// = 42.1875 + 14.0625 = 56.25. The control points are symmetric about x = 50, which makes the
// point at 0.75 its mirror image, 84.375.
TEST(Bezier, CubicAtChosenT) {
    const Vec2 p0{0, 0}, c1{0, 100}, c2{100, 100}, p3{100, 0};
    struct {
        float t;
        Vec2 want;
    } cases[] = {{0, {0, 0}}, {0.25f, {15.625f, 56.25f}}, {0.5f, {50, 75}}, {0.75f, {84.375f, 56.25f}}, {1, {100, 0}}};
    for (auto& c : cases) {
        Vec2 p = cubicBezier(p0, c1, c2, p3, c.t);
        EXPECT_NEAR(p.x, c.want.x, 1e-3f) << "t=" << c.t;
        EXPECT_NEAR(p.y, c.want.y, 1e-3f) << "t=" << c.t;
    }
}

TEST(Bezier, EasedBezierFollowsTheEasedProgress) {
    // EaseIn rate 2 at half time is progress 0.25 along the curve.
    auto node = Node::create();
    auto a = EaseIn::create(BezierTo::create(1, {{0, 100}, {100, 100}, {100, 0}}), 2);
    // Driven by hand without the scene. The start must come before the update because the curve
    // begins at the node's position.
    a->startWithTarget(node.get());
    // The argument is a share of the whole duration, not seconds.
    a->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 15.625f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 56.25f, 1e-3f);
}

// ------------------------------------------------------------------ sequences and callbacks

using ActionsTest = test::EngineTest;

struct SequenceSteps {
    const char* label;
    std::vector<float> frames;
};
void PrintTo(const SequenceSteps& c, std::ostream* os) { *os << c.label; }

class ZeroLengthInSequence : public test::EngineTest, public ::testing::WithParamInterface<SequenceSteps> {};

// The sequence lasts 1 s, with zero-length steps at the start, in the middle and at the end.
// However time is cut into frames, none of them may be skipped, run twice or change order.
TEST_P(ZeroLengthInSequence, EachRunsExactlyOnceInOrder) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<std::string> log;
    // The text is captured by value because the callback runs long after note() has returned. The
    // log is captured by reference and outlives the frames below.
    auto note = [&](std::string s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    node->runAction(Sequence::create(note("a"), DelayTime::create(0.5f), note("b"), note("c"),
                                     MoveTo::create(0, {7, 7}), note("d"), DelayTime::create(0.5f), note("e")));
    for (float dt : GetParam().frames) frame(dt);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The move of length 0 still has to put the node at its target.
    EXPECT_EQ(node->getPosition(), Vec2(7, 7));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The long frame passes the whole sequence in one step, and the second 10 s would reveal a repeat.
// The boundary case ends both delays exactly on a frame. After the starting frame, sixty hertz
// gives 89 steps, about 1.48 s, and the uneven frames add up to 1.06 s, so each case gets past the
// end.
INSTANTIATE_TEST_SUITE_P(Actions, ZeroLengthInSequence,
                         ::testing::Values(SequenceSteps{"one long frame", {0, 10, 10}},
                                           SequenceSteps{"frames on the boundaries", {0, 0.5f, 0.5f, 0.5f}},
                                           SequenceSteps{"sixty hertz", std::vector<float>(90, 1.0f / 60)},
                                           SequenceSteps{"uneven frames", {0.3f, 0.2f, 0.45f, 0.1f, 0.01f, 0.3f}}),
                         [](const auto& tp) { return testName(tp.param.label); });

// Four instant steps need no time at all: the starting frame runs them in order, and with Show
// after Hide the node ends up visible.
TEST_F(ActionsTest, SequenceOfOnlyInstantActionsRunsInTheFirstFrame) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(Sequence::create(Hide::create(), CallFunc::create([&] { ++calls; }), Show::create(),
                                     CallFunc::create([&] { ++calls; })));
    frame(0);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(node->isVisible());
    frame(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, HideThenShowAfterADelay) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.5f), Show::create()));
    frame(0);
    EXPECT_FALSE(node->isVisible());
    frame(0.4f);
    EXPECT_FALSE(node->isVisible());
    // Completes the 0.5 s delay, and Show runs in this same frame rather than in the next.
    frame(0.1f);
    EXPECT_TRUE(node->isVisible());
}

// How a node takes itself off the stage from inside its own sequence.
struct RemovalCase {
    const char* label;
    bool useRemoveSelf;
};
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.label; }

class SelfRemovingSequence : public test::EngineTest, public ::testing::WithParamInterface<RemovalCase> {};

// Removal drops the scene's hold on the node while its own sequence is still being stepped.
// Instant steps that follow directly still run on a live node, while a delay after them never gets
// to finish.
TEST_P(SelfRemovingSequence, LaterCallbackIsSafeAndNothingAfterADelayRuns) {
    // Shows when the node is released without keeping it alive.
    std::weak_ptr<Node> watch;
    int later = 0, delayed = 0;
    bool laterSawNoParent = false;
    {
        // The pointer lives only in this inner block, so that during the frames the test holds no
        // reference of its own.
        auto node = Node::create();
        watch = node;
        scene->addChild(node);
        // A raw pointer on purpose: a shared one captured in the callback would let the node hold
        // itself through its action, and the watch could never expire.
        Node* raw = node.get();
        // Both branches are converted by hand because a conditional expression needs one common
        // type, and the two pointers differ.
        FiniteTimeActionPtr remove = GetParam().useRemoveSelf
                                         ? FiniteTimeActionPtr(RemoveSelf::create())
                                         : FiniteTimeActionPtr(CallFunc::create([raw] { raw->removeFromParent(); }));
        node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), remove, CallFuncN::create([&](Node* n) {
                                             ++later;
                                             // Proves the order: by the time this callback runs,
                                             // the removal before it has already taken effect.
                                             laterSawNoParent = n->getParent() == nullptr;
                                             n->setPosition(n->getPosition() + Vec2(1, 0));  // still a live node
                                         }),
                                         DelayTime::create(0.5f), CallFunc::create([&] { ++delayed; })));
    }
    frame(0);
    frame(0.25f);
    EXPECT_FALSE(watch.expired());
    frame(0.25f);  // the move ends, the node removes itself, the next callback runs in the same step
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(laterSawNoParent);
    EXPECT_TRUE(watch.expired()) << "released when the frame ended";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Two more seconds, well past the remaining 0.5 s delay, to show that the rest of the sequence
    // went with the node.
    frame(1);
    frame(1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(later, 1);
}

INSTANTIATE_TEST_SUITE_P(Actions, SelfRemovingSequence,
                         ::testing::Values(RemovalCase{"RemoveSelf", true}, RemovalCase{"CallFunc removes", false}),
                         [](const auto& tp) { return testName(tp.param.label); });

// The node has no parent when the second step runs. The test keeps its own pointer here, so the
// parent can still be read afterwards.
TEST_F(ActionsTest, SecondRemoveSelfOnTheRemovedNodeDoesNothing) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create(RemoveSelf::create(), RemoveSelf::create()));
    frame(0);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// ------------------------------------------------------------------ counts

struct CountCase {
    const char* label;
    // Receives the counting callback and builds the action around it, so that one test body can
    // count for every shape.
    std::function<FiniteTimeActionPtr(std::function<void()>)> make;
    // How long to run before counting, not the length of the action: some cases stop part way.
    float seconds;
    int expected;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.label; }

class CallCount : public test::EngineTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CallCount, CallbackRunsTheExpectedNumberOfTimes) {
    const CountCase& c = GetParam();
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    auto action = c.make([&] { ++calls; });
    node->runAction(action);
    frame(0);
    // Steps of 1/64 s add up without rounding, so a delay of 0.25 s ends exactly on step 16. The
    // small margin prevents an extra step when the sum lands on the target. A target of 0.8 s
    // takes 52 steps, 0.8125 s, still short of the fourth call at 1 s.
    for (float t = 0; t < c.seconds - 1e-6f; t += 1.0f / 64) frame(1.0f / 64);  // exact in binary
    EXPECT_EQ(calls, c.expected);
    // The count is already checked. This long frame only lets part-way cases finish, to show that
    // each action ends and leaves the node.
    frame(100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Part way, the calls at 0.25, 0.5 and 0.75 s have been made, so 3 of 5 are expected. A Repeat of
// an instant needs no time: its three calls come in the starting frame.
INSTANTIATE_TEST_SUITE_P(
    Actions, CallCount,
    ::testing::Values(
        CountCase{"Repeat of an instant runs n times at once",
                  [](auto fn) { return Repeat::create(CallFunc::create(fn), 3); }, 0, 3},
        CountCase{"Repeat zero times never runs", [](auto fn) { return Repeat::create(CallFunc::create(fn), 0); },
                  1, 0},
        CountCase{"Repeat of delay then call, part way",
                  [](auto fn) { return Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create(fn)), 5); },
                  0.8f, 3},
        CountCase{"Repeat of delay then call, to the end",
                  [](auto fn) { return Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create(fn)), 5); },
                  1.25f, 5},
        CountCase{"nested Repeat multiplies",
                  [](auto fn) {
                      // The inner pair takes 0.25 s, and three rounds end exactly at 0.75 s with 3
                      // times 2 = 6 calls.
                      return Repeat::create(Repeat::create(Sequence::create(DelayTime::create(0.125f), CallFunc::create(fn)), 2), 3);
                  },
                  0.75f, 6},
        CountCase{"Spawn runs its instant once",
                  [](auto fn) { return Spawn::create(CallFunc::create(fn), DelayTime::create(1), MoveBy::create(0.5f, {1, 1})); },
                  1, 1},
        CountCase{"Spawn of sequences",
                  [](auto fn) {
                      // Both branches start together and keep their own time. At 0.75 s the first
                      // has made its call and the second, due at 1 s, has not.
                      return Spawn::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create(fn)),
                                           Sequence::create(DelayTime::create(1), CallFunc::create(fn)));
                  },
                  0.75f, 1}),
    [](const auto& tp) { return testName(tp.param.label); });

TEST_F(ActionsTest, RepeatForeverKeepsTimeAcrossRunsAndStopsWithStopAllActions) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    frame(0);
    for (int i = 0; i < 4; ++i) frame(0.3f);
    // 1.2 s: one whole turn and a fifth, the left-over 0.2 s carried into the second run.
    EXPECT_NEAR(node->getRotation(), 432, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A RepeatForever has no end of its own, so stopping it is what brings the count of running
    // actions to 0.
    node->stopAllActions();
    frame(0.5f);
    EXPECT_NEAR(node->getRotation(), 432, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverOfASequenceCallsOncePerRun) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    // 2.1 / 0.25 is 8.4, so eight runs are complete. The spare 0.1 s keeps the last call away from
    // the edge of the time span.
    advance(2.1);
    EXPECT_EQ(calls, 8);
    node->stopAllActions();
    advance(2);
    EXPECT_EQ(calls, 8);
}

// ------------------------------------------------------------------ stopping and tags

TEST_F(ActionsTest, StopAllActionsCancelsADelayedCallback) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++calls; })));
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    // Both sequences have started and neither callback is due yet, the earlier one coming at 0.5
    // s.
    advance(0.25);
    node->stopAllActions();
    advance(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionsTest, CallbackStoppingItsNodeCancelsWhatIsStillPending) {
    auto node = Node::create();
    scene->addChild(node);
    int later = 0;
    Node* raw = node.get();
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++later; })));
    // Stops everything from inside a callback, while the node's actions are being stepped. That
    // includes the sequence the callback belongs to and the other one, due at 0.5 s.
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([raw] { raw->stopAllActions(); })));
    advance(2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TagsFindAndStopOneAction) {
    auto node = Node::create();
    scene->addChild(node);
    int tagged = 0;
    auto delayed = Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++tagged; }));
    delayed->setTag(7);
    auto move = MoveBy::create(1, {100, 0});
    move->setTag(8);
    node->runAction(delayed);
    node->runAction(move);
    // Compared by pointer: the node runs the very object it was given, so the caller's pointer can
    // still be used to recognise it.
    EXPECT_EQ(node->getActionByTag(7), delayed.get());
    EXPECT_EQ(node->getActionByTag(8), move.get());
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    // Only the tagged sequence goes. The move with tag 8 runs on and reaches its 100.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    advance(2);
    EXPECT_EQ(tagged, 0);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
}

TEST_F(ActionsTest, ThrowingCallbackDoesNotStopOtherActions) {
    std::vector<std::string> reports, places;
    // The reporter captures local vectors by reference, so the previous one has to be put back
    // before this test returns.
    auto previous = setErrorReporter([&](const ErrorReport& r) {
        reports.push_back(r.message);
        places.push_back(r.place);
    });
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int after = 0, loops = 0;
    // The throwing callback counts as done: the next callback and the move behind it in the same
    // sequence still run.
    a->runAction(Sequence::create(CallFunc::create([] { throw std::runtime_error("boom"); }),
                                  CallFunc::create([&] { ++after; }), MoveBy::create(0.5f, {10, 0})));
    // Throws in every run, which must not end the loop. Within 1.1 s it is called at 0.25, 0.5,
    // 0.75 and 1 s.
    a->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
        ++loops;
        throw std::runtime_error("again");
    }))));
    b->runAction(MoveBy::create(0.5f, {0, 10}));
    advance(1.1);
    setErrorReporter(previous);
    EXPECT_EQ(after, 1);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-3f);
    EXPECT_NEAR(b->getPositionY(), 10, 1e-3f);
    EXPECT_EQ(loops, 4);
    // One report for "boom" and four for the loop. "boom" comes first because its callback runs in
    // the starting frame.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_NE(reports[0].find("boom"), std::string::npos);
    // rfind with position 0 tests only for a prefix, so whatever follows the file name is left
    // open.
    EXPECT_EQ(places[0].rfind("ActionsTest.cpp_", 0), 0u) << "the place that made the callback: " << places[0];
}

TEST_F(ActionsTest, CloneRunsIndependentlyOnAnotherNode) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // A different starting point, to show that the copy moves from its own node's position and not
    // from where the original started.
    b->setPosition(0, 100);
    int calls = 0;
    auto original = Sequence::create(EaseIn::create(MoveBy::create(1, {100, 0}), 2),
                                     Repeat::create(Sequence::create(DelayTime::create(0.25f),
                                                                     CallFunc::create([&] { ++calls; })), 2));
    // clone() returns a more general pointer. The cast checks that the copy is really a Sequence.
    auto copy = std::dynamic_pointer_cast<Sequence>(original->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    a->runAction(original);
    frame(0);
    frame(0.5f);
    b->runAction(copy);  // half a second behind
    frame(0);
    // Rate 2 at half time gives 0.5 squared, a quarter of the 100. The copy has only just started
    // and has not moved.
    EXPECT_NEAR(a->getPositionX(), 25, 1e-3f);
    EXPECT_EQ(b->getPosition(), Vec2(0, 100));
    frame(0.5f);
    EXPECT_NEAR(a->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(b->getPositionX(), 25, 1e-3f);
    frame(5);
    EXPECT_NEAR(b->getPositionX(), 100, 1e-3f);
    // Two calls from each sequence. The copied callback still refers to the same counter.
    EXPECT_EQ(calls, 4);
}

// ------------------------------------------------------------------ off stage

TEST_F(ActionsTest, ActionsOnAnOffStageNodeWaitUntilItEnters) {
    auto node = Node::create();
    int calls = 0;
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    // Three seconds are more than either action needs, yet none of it counts while the node is
    // outside the scene.
    advance(3);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(calls, 0);

    scene->addChild(node);
    // The actions start only now, so the next 0.5 s takes the move to its middle and the delayed
    // call to its time.
    frame(0);
    frame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    EXPECT_EQ(calls, 1);

    // The argument false keeps the actions. The half-finished move is paused, not stopped.
    node->removeFromParent(false);  // off stage again, actions kept
    advance(3);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3f);
    scene->addChild(node);
    // The move goes on from its middle without a new starting frame: this 0.5 s completes the
    // second and reaches 100.
    frame(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
}

// Having a parent is not enough: the child's actions wait until the parent itself is in the scene.
TEST_F(ActionsTest, ChildOfAnOffStageParentWaitsToo) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    child->runAction(MoveBy::create(1, {10, 0}));
    advance(2);
    EXPECT_EQ(child->getPositionX(), 0);
    scene->addChild(parent);
    advance(2);
    EXPECT_NEAR(child->getPositionX(), 10, 1e-3f);
}

// ------------------------------------------------------------------ frame animation

class AnimateTest : public test::EngineTest {
protected:
    void SetUp() override {
        // Must come first, because the sprite is added to the scene that the base fixture
        // provides.
        test::EngineTest::SetUp();
        // The frames are 10, 11 and 12 wide, so the sprite's content size also tells which of them
        // is showing.
        for (int i = 0; i < 3; ++i)
            frames.push_back(std::make_shared<Texture>(nullptr, 10 + i, 10, Size(10.0f + static_cast<float>(i), 10)));
        original = std::make_shared<Texture>(nullptr, 50, 50, Size(50, 50));
        sprite = Sprite::create();
        sprite->setTexture(original);
        scene->addChild(sprite);
    }
    // Finds the texture by identity and returns its index, -1 for the original and -2 for anything
    // else, so that a failure shows which of these it was.
    int shownFrame() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getTexture() == frames[i]) return static_cast<int>(i);
        return sprite->getTexture() == original ? -1 : -2;
    }
    std::vector<TexturePtr> frames;
    TexturePtr original;
    SpritePtr sprite;
};

TEST_F(AnimateTest, FramesFollowTheDelayAndTheLastStays) {
    sprite->runAction(Animate::create(Animation::createWithTextures(frames, 0.25f)));
    // Steps of 1/8 s, exact in binary: frame k from k * 0.25 s.
    const int expected[] = {0, 0, 1, 1, 2, 2, 2, 2};
    frame(0);
    EXPECT_EQ(shownFrame(), 0);
    // Each value is checked before the step, so entry k belongs to k / 8 s: entry 2 is at 0.25 s,
    // where the second frame begins. From entry 6, at 0.75 s, the animation is over and its last
    // frame stays.
    for (int want : expected) {
        EXPECT_EQ(shownFrame(), want);
        frame(0.125f);
    }
    EXPECT_EQ(shownFrame(), 2);
    // 12 is the width of the third texture: the sprite takes its size from the frame it shows.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 10));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameAtTheEnd) {
    sprite->runAction(Animate::create(Animation::createWithTextures(frames, 0.25f, true)));
    frame(0);
    frame(0.5f);
    EXPECT_EQ(shownFrame(), 2);
    // Reaches 0.75 s, the end of the third frame. Only then does the original return, and the size
    // with it.
    frame(0.25f);
    EXPECT_EQ(shownFrame(), -1);
    EXPECT_EQ(sprite->getContentSize(), Size(50, 50));
}

TEST_F(AnimateTest, LoopsWithRepeatAndRepeatForever) {
    sprite->runAction(Repeat::create(Animate::create(Animation::createWithTextures(frames, 0.25f)), 2));
    frame(0);
    // Exactly one loop of three frames. The second loop begins in this same step, so the first
    // frame shows again instead of the last one lingering.
    frame(0.75f);
    EXPECT_EQ(shownFrame(), 0) << "second loop begins";
    frame(0.25f);
    EXPECT_EQ(shownFrame(), 1);
    // Far past the second and last loop, after which the final frame stays, as after a single run.
    frame(5);
    EXPECT_EQ(shownFrame(), 2);

    sprite->runAction(RepeatForever::create(Animate::create(Animation::createWithTextures(frames, 0.25f))));
    frame(0);
    // 8 s in a single frame: ten loops take 7.5 s, and the 0.5 s left over must carry into the
    // eleventh, where the third frame begins.
    frame(0.75f * 10 + 0.5f);  // ten loops and two frames
    EXPECT_EQ(shownFrame(), 2);
    // Completes the eleventh loop, so the twelfth opens with the first frame.
    frame(0.25f);
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

// Frames given as image names are compared by the name the sprite reports, with the same timing
// rule: frame k from k times the delay.
TEST_F(AnimateTest, FramesByImageName) {
    sprite->runAction(Animate::create(Animation::create({"anim/missing_a.png", "anim/missing_b.png"}, 0.5f)));
    frame(0);
    EXPECT_EQ(sprite->getTextureName(), "anim/missing_a.png");
    frame(0.5f);
    EXPECT_EQ(sprite->getTextureName(), "anim/missing_b.png");
}

}  // namespace
}  // namespace eng
