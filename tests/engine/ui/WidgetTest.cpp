/*
 * Checks when a widget turns touches into a click and when it must not. Touches go through the
 * shared dispatcher, and the listeners of widgets built by the fixture add to one click counter
 * and one string of phase letters. Tests with several touches therefore compare running totals, or
 * clear the string between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "../EngineFixture.h"
#include "engine/ui/Widget.h"

namespace eng::test {
namespace {

class WidgetTest : public EngineTest {
protected:
    ui::WidgetPtr make(Vec2 pos) {
        auto w = ui::Widget::create();
        w->setContentSize({100, 50});
        w->setPosition(pos);
        w->setTouchEnabled(true);
        w->addClickEventListener([this](ui::Widget*) { ++clicks; });
        // The phase's number picks the letter, so the literal has to follow the order of the enum.
        w->addTouchEventListener([this](ui::Widget*, ui::TouchEventType t) { phases += "BMEC"[int(t)]; });
        scene->addChild(w);
        return w;
    }
    // Give at least two points. The last one is sent only as Ended, so {a, b, c} sends Began a,
    // Moved b, Ended c.
    void touch(std::initializer_list<Vec2> path) {
        auto& ev = Director::getInstance().getEventDispatcher();
        auto it = path.begin();
        ev.dispatchTouch(TouchPhase::Began, 0, *it);
        for (++it; it + 1 < path.end(); ++it) ev.dispatchTouch(TouchPhase::Moved, 0, *it);
        ev.dispatchTouch(TouchPhase::Ended, 0, *(path.end() - 1));
    }
    int clicks = 0;
    std::string phases;
};

TEST_F(WidgetTest, TapInsideClicksOnceAndEndingOutsideCancels) {
    auto w = make({200, 200});
    touch({{200, 200}, {210, 205}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(phases, "BE");
    phases.clear();
    // The end point is repeated so that a Moved is sent there before the Ended.
    touch({{200, 200}, {400, 400}, {400, 400}});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(phases, "BMC");
    // Sliding back inside before lifting still counts as a tap.
    touch({{200, 200}, {400, 400}, {200, 200}, {200, 200}});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, DisabledHiddenOrOffStageWidgetsTakeNoTouch) {
    auto w = make({200, 200});
    w->setEnabled(false);
    touch({{200, 200}, {200, 200}});
    w->setEnabled(true);
    w->setVisible(false);
    touch({{200, 200}, {200, 200}});
    w->setVisible(true);
    // The local pointer keeps the widget alive, so only its absence from the scene can stop the
    // touch.
    w->removeFromParent(false);
    touch({{200, 200}, {200, 200}});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, TopWidgetSwallowsAndCancelTouchStopsTheClick) {
    auto below = make({200, 200});
    int topClicks = 0;
    auto top = ui::Widget::create();
    top->setContentSize({100, 50});
    top->setPosition({200, 200});
    top->setTouchEnabled(true);
    top->addClickEventListener([&](ui::Widget*) { ++topClicks; });
    scene->addChild(top, 1);
    touch({{200, 200}, {200, 200}});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);
    top->addTouchEventListener([&](ui::Widget* w, ui::TouchEventType t) {
        if (t == ui::TouchEventType::MOVED) w->cancelTouch();
    });
    // The listener cancels on the Moved, so the Ended that follows inside the widget adds no
    // click.
    touch({{200, 200}, {201, 200}, {201, 200}});
    EXPECT_EQ(topClicks, 1);
}

TEST_F(WidgetTest, AClickThatRemovesItsWidgetIsSafe) {
    auto w = make({200, 200});
    // This takes the place of the listener set by make; if both ran, the count below would be 2.
    w->addClickEventListener([&](ui::Widget* self) {
        ++clicks;
        self->removeFromParent();
    });
    std::weak_ptr<ui::Widget> weak = w;
    // Drops the test's own reference, so the removal inside the callback takes away the scene's
    // hold while the widget is still handling the touch.
    w.reset();
    touch({{200, 200}, {200, 200}});
    // A frame passes before the check, so the widget may outlive its callback but not the frame.
    frame(0.016f);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace eng::test
