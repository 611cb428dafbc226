/*
 * Steps one node through the popup open and close animations, advancing the test clock in small
 * amounts and reading the scale after each step. SetUp attaches a fresh node to the scene and the
 * fixture keeps its own pointer, so the node can still be queried after the close has detached it.
 * Opening is checked for its scale curve, closing also for the order of removal and callback.
 */
#include <gtest/gtest.h>

#include "app/common/GlobalFunctions.h"
#include "engine/EngineFixture.h"
#include "engine/Node.h"

namespace felt {
namespace {

class PopupActionTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = eng::Node::create();
        scene->addChild(panel);
    }
    eng::NodePtr panel;
};

TEST_F(PopupActionTest, OpensFromNothingThroughPointEightToFullSize) {
    panel->setScale(0.5f);
    runPopupEnterAction(panel.get());
    EXPECT_FLOAT_EQ(panel->getScale(), 0.0f);
    advance(0.1);
    EXPECT_NEAR(panel->getScale(), 0.8f, 0.02f);
    advance(0.1);
    EXPECT_NEAR(panel->getScale(), 1.0f, 1e-4f);
    advance(0.5);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
}

TEST_F(PopupActionTest, ClosesIn0Point4SecondsThenRemovesThenCallsBack) {
    bool called = false;
    // Starts true, so the final check passes only if the callback ran and found no parent.
    bool attachedWhenCalled = true;
    runPopupExitAction(panel.get(), [&] {
        called = true;
        attachedWhenCalled = panel->getParent() != nullptr;
    });
    advance(0.1);
    EXPECT_NEAR(panel->getScale(), 0.8f, 0.02f);
    advance(0.1);
    EXPECT_NEAR(panel->getScale(), 0.1f, 0.02f);
    advance(0.1);
    EXPECT_NEAR(panel->getScale(), 0.0f, 0.02f);
    // Elapsed time is now 0.38 s and the next step makes it 0.42 s, so the two groups of checks
    // bracket the 0.4 s mark.
    advance(0.08);
    EXPECT_EQ(panel->getParent(), scene.get()) << "still waiting out the last 0.1 s";
    EXPECT_FALSE(called);
    advance(0.04);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(called);
    EXPECT_FALSE(attachedWhenCalled) << "the completion runs after the removal";
}

TEST_F(PopupActionTest, ClosingWithoutCompletionStillRemoves) {
    runPopupExitAction(panel.get());
    advance(0.5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    runPopupEnterAction(nullptr);
    runPopupExitAction(nullptr, [] { FAIL() << "no node, no completion"; });
}

}  // namespace
}  // namespace felt
