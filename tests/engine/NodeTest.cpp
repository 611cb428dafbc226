/*
 * Checks the scene graph on small trees built by hand: draw order, transforms, hit tests, enter
 * and exit callbacks, timers, cascading colour and the change of scene. The tests use the
 * fixture's running scene as the stage; a node counts as running only while it hangs below that
 * scene. Time moves when a test calls frame(), so work put off to a later frame can be checked
 * both before and after it happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"

namespace eng::test {
namespace {

using NodeTest = EngineTest;

// Children are named 0 to 4 in order of insertion. With z values 1, 0, 1, -1, 0 the sort gives 3,
// then 1 and 4, then 0 and 2.
TEST_F(NodeTest, EqualZKeepsInsertionOrderAndLowerZDrawsFirst) {
    auto parent = Node::create();
    std::vector<NodePtr> kids;
    for (int z : {1, 0, 1, -1, 0}) {
        auto n = Node::create();
        n->setName(std::to_string(kids.size()));
        parent->addChild(n, z);
        kids.push_back(n);
    }
    // If setting the same z counted as a new insertion, child 0 would move behind child 2 and the
    // order would end in 20.
    kids[0]->setLocalZOrder(1);  // unchanged z keeps its place
    parent->sortChildren();
    std::string order;
    for (auto& c : parent->getChildren()) order += c->getName();
    EXPECT_EQ(order, "31402");
}

TEST_F(NodeTest, WorldTransformComposesPositionAnchorScaleAndRotation) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    // The child's local top-right corner (10, 20) lies 5 right and 10 up of its centre;
    // turned 90 degrees clockwise that is 10 right and 5 down.
    Vec2 w = child->convertToWorldSpace({10, 20});
    EXPECT_NEAR(w.x, 100 + 2 * (10 + 10), 1e-4);
    EXPECT_NEAR(w.y, 50 + 2 * (10 - 5), 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 20, 1e-4);
}

TEST_F(NodeTest, HitTestFollowsTheContentRectangle) {
    auto n = Node::create();
    n->setContentSize({100, 40});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    struct P { Vec2 p; bool hit; };
    // Centred on (200, 100), the node covers x 150 to 250 and y 80 to 120, so the points lie one
    // unit to either side of an edge.
    for (auto [p, hit] : {P{{200, 100}, true}, P{{151, 81}, true}, P{{149, 100}, false}, P{{200, 121}, false}}) {
        EXPECT_EQ(n->hitTest(p), hit) << p.x << "," << p.y;
    }
    // At half scale the rectangle shrinks to 175 to 225 by 90 to 110 and leaves the earlier hit
    // outside.
    n->setScale(0.5f);
    EXPECT_FALSE(n->hitTest({151, 81}));
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    std::string log;
    auto a = Node::create();
    auto b = Node::create();
    a->setOnEnterCallback([&] { log += "A+"; });
    a->setOnExitCallback([&] { log += "A-"; });
    b->setOnEnterCallback([&] { log += "B+"; });
    b->setOnExitCallback([&] { log += "B-"; });
    a->addChild(b);
    EXPECT_FALSE(b->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(b->isRunning());
    a->removeFromParent();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(log, "B+A+A-B-");  // children enter first; a node's exit runs before its children's
}

TEST_F(NodeTest, NodeRemovedInACallbackLivesUntilTheFrameEnds) {
    auto n = Node::create();
    std::weak_ptr<Node> weak = n;
    scene->addChild(n);
    bool aliveInside = false;
    n->scheduleOnce(
        [&](float) {
            // The locked pointer is a temporary that dies with this statement, so the callback
            // itself does not keep the node alive while it removes it.
            Node* self = weak.lock().get();
            self->removeFromParent();
            aliveInside = !weak.expired() && self->getParent() == nullptr;
        },
        0, "remove");
    // Leaves the scene as the owner the test knows of; otherwise the weak pointer could not expire
    // after the frame.
    n.reset();
    frame(0.016f);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, TimersOfAnOffStageNodeWaitAndGoWithTheNode) {
    auto n = Node::create();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, 0, "tick");
    // The node has no parent yet, so this frame must not run its timer.
    frame(0.016f);
    EXPECT_EQ(runs, 0);
    scene->addChild(n);
    frame(0.016f);
    EXPECT_EQ(runs, 1);
    n->removeFromParent();
    n.reset();
    frame(0.016f);
    EXPECT_EQ(runs, 1);
}

TEST_F(NodeTest, OpacityAndTintCascadeUnlessTheChildOptsOut) {
    auto parent = Node::create();
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    auto child = Node::create();
    child->setOpacity(128);
    auto loner = Node::create();
    loner->setCascadeOpacityEnabled(false);
    loner->setCascadeColorEnabled(false);
    parent->addChild(child);
    parent->addChild(loner);
    // 128 * 128 / 255 is about 64. The parent was faded and tinted before the children joined, so
    // they must pick up its values on or after joining.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(loner->getDisplayedOpacity(), 255);
    EXPECT_EQ(loner->getDisplayedColor(), Color3B::white());
}

TEST_F(NodeTest, SceneSwitchHappensWithinTheNextFrame) {
    auto next = Scene::create();
    auto& d = Director::getInstance();
    d.replaceScene(next);
    // The old scene stays current until a frame runs, so code that asks for the switch can finish
    // in the scene it started in.
    EXPECT_EQ(d.getRunningScene(), scene.get());
    frame(0.016f);
    EXPECT_EQ(d.getRunningScene(), next.get());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_TRUE(next->isRunning());
}

}  // namespace
}  // namespace eng::test
