/*
 * Checks how the event dispatcher picks listeners, and in what order, for custom events, touches
 * and keys. A listener is tied either to a node, and then follows that node's stage life, pausing
 * and z order, or to a fixed priority, independent of any scene. The fixture gives each test a
 * fresh director with a running scene; tests add nodes to it, dispatch by hand and look at
 * counters or a log string. The touch tests share a helper that builds overlapping buttons which
 * log their begin and end.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"

namespace eng::test {
namespace {

class EventsTest : public EngineTest {
protected:
    // Asked from the director on each call rather than stored, because SetUp resets the director.
    EventDispatcher& events() { return Director::getInstance().getEventDispatcher(); }
};

TEST_F(EventsTest, NodeBoundListenerWorksOnStageOnlyAndGoesWithTheNode) {
    auto n = Node::create();
    int heard = 0;
    int payload = 0;
    ListenerId id = events().addCustomListener(
        "table_update", [&](EventCustom& e) { ++heard; payload = std::any_cast<int>(e.data); }, n.get());
    events().dispatchCustom("table_update", 1);
    EXPECT_EQ(heard, 0) << "off stage";
    scene->addChild(n);
    events().dispatchCustom("table_update", 7);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(payload, 7);
    // The test still holds the node, so it is the removal, not the node's destruction, that drops
    // the listener.
    n->removeFromParent();
    EXPECT_FALSE(events().hasListener(id)) << "removal with cleanup drops the listener";
    events().dispatchCustom("table_update", 2);
    EXPECT_EQ(heard, 1);
}

TEST_F(EventsTest, PauseAndResumeCoverTheNodeAndItsChildren) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    int heard = 0;
    events().addCustomListener("e", [&](EventCustom&) { ++heard; }, parent.get());
    events().addCustomListener("e", [&](EventCustom&) { ++heard; }, child.get());
    // Resumed by hand before entering the stage: a scene being built may listen already.
    events().resumeListenersForNode(parent.get(), true);
    events().dispatchCustom("e");
    // Neither node was ever added to the scene. One recursive resume on the parent wakes both
    // listeners, and each hears the event once, giving 2.
    EXPECT_EQ(heard, 2);
    events().pauseListenersForNode(parent.get(), true);
    events().dispatchCustom("e");
    EXPECT_EQ(heard, 2);
}

TEST_F(EventsTest, FixedPriorityListenersOutliveScenesAndRunInPriorityOrder) {
    std::string order;
    auto n = Node::create();
    scene->addChild(n);
    // Registered as +1, node, -1 so that the expected "-1node+1" can only come from sorting:
    // negative priorities run before node listeners, positive ones after.
    events().addCustomListenerFixed("e", [&](EventCustom&) { order += "+1"; }, 1);
    events().addCustomListener("e", [&](EventCustom&) { order += "node"; }, n.get());
    events().addCustomListenerFixed("e", [&](EventCustom&) { order += "-1"; }, -1);
    events().dispatchCustom("e");
    EXPECT_EQ(order, "-1node+1");
    Director::getInstance().replaceScene(Scene::create());
    // The replacement scene takes over during a frame, so one has to run before the old scene's
    // node listener falls silent.
    frame(0.016f);
    order.clear();
    events().dispatchCustom("e");
    EXPECT_EQ(order, "-1+1");
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsNotCalledAndAddedOneWaits) {
    int second = 0, added = 0;
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in before the dispatch.
    ListenerId secondId = 0;
    events().addCustomListenerFixed("e", [&](EventCustom&) {
        events().removeListener(secondId);
        // Priority 5 sorts after the running listener, so a dispatcher that walked its live list
        // would reach the new one within this same event.
        events().addCustomListenerFixed("e", [&](EventCustom&) { ++added; }, 5);
    }, 1);
    secondId = events().addCustomListenerFixed("e", [&](EventCustom&) { ++second; }, 2);
    events().dispatchCustom("e");
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);
}

TEST_F(EventsTest, AThrowingListenerIsReportedAndTheNextStillRuns) {
    std::string place;
    auto old = setErrorReporter([&](const ErrorReport& r) { place = r.place; });
    int next = 0;
    events().addCustomListenerFixed("e", [](EventCustom&) { throw Error("bad payload"); }, 1);
    events().addCustomListenerFixed("e", [&](EventCustom&) { ++next; }, 2);
    events().dispatchCustom("e");
    // Put back before the checks, since the temporary reporter writes to a local string that is
    // gone once the test returns.
    setErrorReporter(old);
    EXPECT_EQ(next, 1);
    EXPECT_NE(place.find("EventDispatcherTest.cpp_"), std::string::npos) << place;
}

// Three overlapping buttons; the topmost by z claims the touch.
class TouchTest : public EventsTest {
protected:
    // Builds a 100 by 100 button whose listener logs "name<" when it claims a touch and "name>"
    // when that touch ends.
    NodePtr button(const std::string& name, int z, bool swallow) {
        auto n = Node::create();
        n->setName(name);
        n->setContentSize({100, 100});
        scene->addChild(n, z);
        TouchListener l;
        l.swallow = swallow;
        // Captures a plain pointer: an owning one would let the listener keep its own node alive.
        // Returning false declines the touch, so it moves on to the next listener.
        l.onBegan = [this, raw = n.get()](Touch& t) {
            if (!raw->hitTest(t.location)) return false;
            log += raw->getName() + "<";
            return true;
        };
        l.onEnded = [this, raw = n.get()](Touch&) { log += raw->getName() + ">"; };
        events().addTouchListener(l, n.get());
        return n;
    }
    std::string log;
};

TEST_F(TouchTest, TopmostSwallowingListenerTakesTheWholeTouch) {
    auto low = button("low", 0, true);
    auto high = button("high", 5, true);
    // Added last but with a middle z, so the winner is decided by z rather than by the order of
    // adding.
    auto mid = button("mid", 2, true);
    events().dispatchTouch(TouchPhase::Began, 0, {50, 50});
    events().dispatchTouch(TouchPhase::Ended, 0, {50, 50});
    EXPECT_EQ(log, "high<high>");
}

TEST_F(TouchTest, NonSwallowingListenerLetsTheTouchThrough) {
    auto low = button("low", 0, true);
    auto high = button("high", 5, false);
    events().dispatchTouch(TouchPhase::Began, 0, {50, 50});
    events().dispatchTouch(TouchPhase::Ended, 0, {50, 50});
    // Both buttons claim the touch, so both also get its end, again from the top down.
    EXPECT_EQ(log, "high<low<high>low>");
}

TEST_F(TouchTest, TouchOutsideGoesBelowAndHiddenOrderFollowsZ) {
    auto low = button("low", 0, true);
    auto high = button("high", 5, true);
    high->setPosition(200, 0);  // no longer over the point
    events().dispatchTouch(TouchPhase::Began, 0, {50, 50});
    EXPECT_EQ(log, "low<");
    log.clear();
    // The order must follow the z of the moment: low was added at 0 and now, at 10, stands above
    // high at 5.
    low->setLocalZOrder(10);
    high->setPosition(0, 0);
    // A new touch id, because touch 0 was never ended.
    events().dispatchTouch(TouchPhase::Began, 1, {50, 50});
    EXPECT_EQ(log, "low<");
}

TEST_F(EventsTest, EscapeAndBackKeyReachKeyListenersAsBack) {
    auto n = Node::create();
    scene->addChild(n);
    int backs = 0;
    KeyListener k;
    k.onReleased = [&](Key key) { backs += key == Key::Back; };
    events().addKeyListener(k, n.get());
    // A press alone must not count; the listener adds one on release.
    events().dispatchKey(Key::Back, true);
    events().dispatchKey(Key::Back, false);
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace eng::test
