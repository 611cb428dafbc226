/*
 * Drives scroll, list and page views with dispatched touches and a clock stepped by hand, then
 * checks positions, events and clicks without drawing anything. A test sends a touch, advances
 * time so that glides and timed scrolls can run, and reads the inner container's position. That y
 * is the view height minus the content height while the top is shown and rises to 0 at the bottom;
 * x falls from 0 as the view moves right. Time between moves matters as much as distance, because
 * the speed at the lift decides whether content glides on. Holding still before the lift is what
 * separates a drag from a fling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

namespace eng::test {
namespace {

using ui::ScrollEventType;

// A 300 x 200 list at (100, 100) whose rows are 50 high buttons counting their clicks.
class ListFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        list = ui::ListView::create();
        list->setContentSize({300, 200});
        list->setPosition({100, 100});
        // Events are kept in arrival order, so tests can check both that one occurred and which
        // came last.
        list->addEventListener([this](ui::ScrollView*, ScrollEventType e) { events.push_back(e); });
        scene->addChild(list);
    }
    // The rows take touches themselves and so compete with the list for them. Each captures its
    // index by value; a second call would count from 0 again.
    void addRows(int n) {
        for (int i = 0; i < n; ++i) {
            auto row = ui::Widget::create();
            row->setContentSize({300, 50});
            row->setTouchEnabled(true);
            row->addClickEventListener([this, i](ui::Widget*) { clicked.push_back(i); });
            list->pushBackItem(row);
        }
    }
    // A touch moving by `step` every frame for `frames` frames, then lifted at once.
    void fling(Vec2 from, Vec2 step, int frames) {
        auto& ev = Director::getInstance().getEventDispatcher();
        ev.dispatchTouch(TouchPhase::Began, 0, from);
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            // Time has to pass before each move, or the movement has no speed. A step of 30 per
            // frame is 1800 units per second. There is no pause before the lift, which would take
            // that speed away.
            advance(1.0 / 60);
            p += step;
            ev.dispatchTouch(TouchPhase::Moved, 0, p);
        }
        ev.dispatchTouch(TouchPhase::Ended, 0, p);
    }
    // A drag that holds still before lifting, so nothing glides afterwards.
    void dragAndHold(Vec2 from, Vec2 to) {
        auto& ev = Director::getInstance().getEventDispatcher();
        ev.dispatchTouch(TouchPhase::Began, 0, from);
        // Ten equal moves that end exactly on `to`, so a drag of 40 units goes in steps of 4.
        for (int i = 1; i <= 10; ++i) {
            advance(1.0 / 60);
            ev.dispatchTouch(TouchPhase::Moved, 0, from + (to - from) * (static_cast<float>(i) / 10));
        }
        advance(0.3);
        ev.dispatchTouch(TouchPhase::Ended, 0, to);
    }
    // Tells only that the event occurred since the last clear, not when or how often.
    bool saw(ScrollEventType e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    float y() const { return list->getInnerContainerPosition().y; }

    ui::ListViewPtr list;
    std::vector<ScrollEventType> events;
    std::vector<int> clicked;
};

TEST_F(ListFixture, AFlingGlidesToTheBottomAndReportsRestThenATimedScrollReachesTheTop) {
    addRows(10);  // 500 high in a 200 high view: y runs from -300 (top shown) to 0
    ASSERT_FLOAT_EQ(y(), -300);
    // The finger covers 5 * 30 = 150 units, which takes y to about -150; the glide has to do the
    // rest.
    fling({250, 150}, {0, 30}, 5);
    EXPECT_TRUE(list->isAutoScrolling());
    advance(4);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_TRUE(saw(ScrollEventType::SCROLLING_BEGAN));
    // Reaching the edge is reported once, not for each frame spent there.
    EXPECT_EQ(std::count(events.begin(), events.end(), ScrollEventType::SCROLL_TO_BOTTOM), 1);
    EXPECT_FALSE(saw(ScrollEventType::SCROLL_TO_TOP));
    // Guards the index size() - 2 below. The end of the automatic scroll has to come before the
    // end of scrolling as a whole.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], ScrollEventType::AUTOSCROLL_ENDED);
    EXPECT_EQ(events.back(), ScrollEventType::SCROLLING_ENDED);
    EXPECT_EQ(list->getBottommostItemInCurrentView(), list->getItems().back().get());

    // Drops the fling's events, so the checks below see only the timed scroll.
    events.clear();
    list->scrollToTop(0.3f);
    // Half of the 0.3 s, when the top may not be reported yet; the next step passes the end at
    // 0.35 s.
    advance(0.15);
    EXPECT_FALSE(saw(ScrollEventType::SCROLL_TO_TOP));
    advance(0.2);
    EXPECT_FLOAT_EQ(y(), -300);
    EXPECT_TRUE(saw(ScrollEventType::SCROLL_TO_TOP));
    EXPECT_EQ(events.back(), ScrollEventType::SCROLLING_ENDED);
    EXPECT_EQ(list->getTopmostItemInCurrentView(), list->getItems().front().get());
}

TEST_F(ListFixture, TheGlideSlowsDownEveryFrameAndStops) {
    // 3000 units of rows leave 2800 to travel, which keeps the bottom edge far off, so the glide
    // has to end by slowing down.
    addRows(60);
    const float start = y();
    fling({250, 150}, {0, 25}, 4);
    const float released = y();
    std::vector<float> steps;
    // The limit of 300 frames, five seconds, keeps a glide that does not stop from hanging the
    // test; the check after the loop then fails.
    for (int i = 0; i < 300 && list->isAutoScrolling(); ++i) {
        const float before = y();
        advance(1.0 / 60);
        steps.push_back(y() - before);
    }
    EXPECT_FALSE(list->isAutoScrolling());
    ASSERT_GT(steps.size(), 10u);
    // The finger moved 25 per frame, so 10 is a loose lower bound.
    EXPECT_GT(steps.front(), 10);  // about the finger's speed at release
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f) << "frame " << i;
    EXPECT_LT(steps.back(), 1);
    EXPECT_GT(y(), released + 100);
    EXPECT_GT(released, start);
    // Another second must not move the content, which shows that the glide has really ended.
    const float rest = y();
    advance(1);
    EXPECT_FLOAT_EQ(y(), rest);
    EXPECT_EQ(events.back(), ScrollEventType::SCROLLING_ENDED);
}

TEST_F(ListFixture, PulledPastTheTopItStretchesWithBounceAndReturns) {
    addRows(10);
    list->setBounceEnabled(true);
    auto& ev = Director::getInstance().getEventDispatcher();
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 250});
    advance(1.0 / 60);
    // A single pull of 100 units downwards. Content following the finger fully would be at -400,
    // so a position between the two limits shows the resistance.
    ev.dispatchTouch(TouchPhase::Moved, 0, {250, 150});
    EXPECT_LT(y(), -300);   // past the top edge
    EXPECT_GT(y(), -400);   // but by less than the finger moved
    // Waiting takes away the finger's speed, so the way back comes from the bounce and not from a
    // fling.
    advance(0.3);
    ev.dispatchTouch(TouchPhase::Ended, 0, {250, 150});
    advance(1);
    EXPECT_FLOAT_EQ(y(), -300);
    EXPECT_TRUE(saw(ScrollEventType::BOUNCE_TOP));
    EXPECT_EQ(events.back(), ScrollEventType::SCROLLING_ENDED);
}

TEST_F(ListFixture, WithoutBounceTheContentStopsAtTheEdge) {
    addRows(10);
    dragAndHold({250, 250}, {250, 150});
    EXPECT_FLOAT_EQ(y(), -300);
    // Both the slow drag and this fling push against an edge already reached, so the position has
    // to stay exactly at -300.
    fling({250, 250}, {0, -40}, 4);  // a fling towards the top it already shows
    advance(2);
    EXPECT_FLOAT_EQ(y(), -300);
    EXPECT_FALSE(list->isAutoScrolling());
}

TEST_F(ListFixture, ADragStartingOnARowScrollsAndCancelsItsClickWhileATapClicks) {
    addRows(10);
    // The rows from the top: row 0 spans y 250..300 on screen, row 1 200..250.
    auto& ev = Director::getInstance().getEventDispatcher();
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 225});
    ev.dispatchTouch(TouchPhase::Ended, 0, {252, 227});
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_FLOAT_EQ(y(), -300);

    clicked.clear();
    // Starts on row 1, where the tap above clicked. The 40 units go into the scroll, from -300 to
    // -260, and the row loses its click.
    dragAndHold({250, 225}, {250, 265});
    EXPECT_TRUE(clicked.empty());
    EXPECT_FLOAT_EQ(y(), -260);
    EXPECT_TRUE(saw(ScrollEventType::SCROLLING_ENDED));

    // A wobble under the threshold, or across the list's direction, is still a tap (on row 3,
    // now at 140..190).
    clicked.clear();
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 185});
    // This move is 5 units long. The next leaves the finger 20 to the side but only 1 above its
    // start, and a vertical list counts just the latter.
    ev.dispatchTouch(TouchPhase::Moved, 0, {253, 189});
    ev.dispatchTouch(TouchPhase::Moved, 0, {270, 186});
    ev.dispatchTouch(TouchPhase::Ended, 0, {270, 186});
    EXPECT_EQ(clicked, std::vector<int>{3});
    EXPECT_FLOAT_EQ(y(), -260);
}

TEST_F(ListFixture, ATouchThatCatchesTheGlideStopsItWithoutAClick) {
    addRows(60);
    fling({250, 150}, {0, 25}, 4);
    advance(0.1);
    // Fatal, because without a running glide the touch below would be an ordinary tap.
    ASSERT_TRUE(list->isAutoScrolling());
    auto& ev = Director::getInstance().getEventDispatcher();
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 225});
    // Putting the finger down is enough to stop the glide; no move or lift is needed.
    EXPECT_FALSE(list->isAutoScrolling());
    const float caught = y();
    // Lifted where it began, this would click a row at rest. The touch was used to stop the glide,
    // so the row gets nothing.
    ev.dispatchTouch(TouchPhase::Ended, 0, {250, 225});
    advance(0.5);
    EXPECT_FLOAT_EQ(y(), caught);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(events.back(), ScrollEventType::SCROLLING_ENDED);
    // The next tap, on content at rest, clicks.
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 225});
    ev.dispatchTouch(TouchPhase::Ended, 0, {250, 225});
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ListFixture, RowsScrolledOutOfTheViewTakeNoTouches) {
    addRows(10);
    // Row 5 lies below the view (screen y 0..50 at the top position) and is clipped away.
    auto& ev = Director::getInstance().getEventDispatcher();
    // At y 75 the touch falls where row 4 lies, 50..100, just below the view's bottom edge at 100.
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 75});
    ev.dispatchTouch(TouchPhase::Ended, 0, {250, 75});
    EXPECT_TRUE(clicked.empty());
    list->jumpToBottom();
    // At the bottom row 9 covers screen y 100..150.
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 125});
    ev.dispatchTouch(TouchPhase::Ended, 0, {250, 125});
    EXPECT_EQ(clicked, std::vector<int>{9});
}

// `expected` is the result of a jump from the starting position, so the axis that `dir` does not
// name keeps its start: x 0 or y -300.
struct PercentCase {
    ui::ScrollDirection dir;
    float percent;
    Vec2 expected;  // inner container position
};

// Adds a parameter to the existing fixture. The view under test is created in the test itself,
// next to the fixture's list.
class PercentTest : public ListFixture, public ::testing::WithParamInterface<PercentCase> {};

// The inner container is 500 x 500 in a 300 x 200 view: x from 0 to -200, y from -300 to 0.
TEST_P(PercentTest, JumpAndTimedScrollLandOnThePercent) {
    const PercentCase c = GetParam();
    auto view = ui::ScrollView::create();
    view->setContentSize({300, 200});
    view->setInnerContainerSize({500, 500});
    view->setDirection(c.dir);
    scene->addChild(view);
    // Zero percent is the top or the left end. 25 percent gives y = -300 + 0.25 * 300 = -225, and
    // 75 percent gives x = -0.75 * 200 = -150.
    if (c.dir == ui::ScrollDirection::VERTICAL) view->jumpToPercentVertical(c.percent);
    else view->jumpToPercentHorizontal(c.percent);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, c.expected.x);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.expected.y);

    // Starts the timed scroll from the middle of both axes, so a scroll that also moved the other
    // axis would show. The listener comes after this jump and counts only what follows.
    view->jumpToPercentBothDirection({50, 50});
    int ended = 0;
    view->addEventListener([&](ui::ScrollView*, ScrollEventType e) { ended += e == ScrollEventType::AUTOSCROLL_ENDED; });
    // With false as the last argument the movement is even, so half the time gives half the way.
    // Towards 25 percent that is from -150 to -225, with -187.5 at 0.25 s.
    if (c.dir == ui::ScrollDirection::VERTICAL) view->scrollToPercentVertical(c.percent, 0.5f, false);
    else view->scrollToPercentHorizontal(c.percent, 0.5f, false);
    advance(0.25);
    const Vec2 half = view->getInnerContainerPosition();
    const Vec2 mid{-100, -150};
    EXPECT_NEAR(half.x, c.dir == ui::ScrollDirection::HORIZONTAL ? (mid.x + c.expected.x) / 2 : mid.x, 1);
    EXPECT_NEAR(half.y, c.dir == ui::ScrollDirection::VERTICAL ? (mid.y + c.expected.y) / 2 : mid.y, 1);
    EXPECT_EQ(ended, 0);
    // Passes the end at 0.55 s in total; the end may be reported just once.
    advance(0.3);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, c.dir == ui::ScrollDirection::HORIZONTAL ? c.expected.x : mid.x);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.dir == ui::ScrollDirection::VERTICAL ? c.expected.y : mid.y);
    EXPECT_EQ(ended, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PercentTest,
    ::testing::Values(PercentCase{ui::ScrollDirection::VERTICAL, 0, {0, -300}},
                      PercentCase{ui::ScrollDirection::VERTICAL, 25, {0, -225}},
                      PercentCase{ui::ScrollDirection::VERTICAL, 100, {0, 0}},
                      PercentCase{ui::ScrollDirection::VERTICAL, 250, {0, 0}},  // past the end is the end
                      PercentCase{ui::ScrollDirection::HORIZONTAL, 0, {0, -300}},
                      PercentCase{ui::ScrollDirection::HORIZONTAL, 75, {-150, -300}},
                      PercentCase{ui::ScrollDirection::HORIZONTAL, 100, {-200, -300}}));

TEST_F(ListFixture, ItemsAreStackedWithMarginGravityAndKeptInOrder) {
    list->setItemsMargin(10);
    list->setGravity(ui::ListViewGravity::LEFT);
    auto make = [](float w, float h) {
        auto n = ui::Widget::create();
        n->setContentSize({w, h});
        return n;
    };
    auto a = make(100, 60), b = make(200, 80), c = make(50, 40);
    list->pushBackItem(a);
    list->pushBackItem(c);
    // Inserting b between the two rows already there makes the order a, b, c, although c was added
    // before it.
    list->insertItem(b, 1);
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getIndex(b.get()), 1);
    // 60 + 80 + 40 + 2 margins = 200: exactly the view, a at the top.
    EXPECT_FLOAT_EQ(a->getBoundingBox().maxY(), 200);
    EXPECT_FLOAT_EQ(a->getBoundingBox().minX(), 0);
    // a fills 140..200, the margin of 10 leaves 50..130 for b and 0..40 for c.
    EXPECT_FLOAT_EQ(b->getBoundingBox().maxY(), 130);
    EXPECT_FLOAT_EQ(c->getBoundingBox().minY(), 0);

    list->setGravity(ui::ListViewGravity::RIGHT);
    EXPECT_FLOAT_EQ(b->getBoundingBox().maxX(), 300);
    // b moves up to the top without a call to doLayout. The removed row loses its parent, but the
    // test's own pointer keeps it alive.
    list->removeItem(0);
    EXPECT_FLOAT_EQ(b->getBoundingBox().maxY(), 200);
    EXPECT_EQ(a->getParent(), nullptr);
    b->setContentSize({200, 300});
    // Called after a row changed its own size. The rows are measured again: 300 + 10 + 40 = 350,
    // and 200 - 350 = -150 keeps the top shown.
    list->doLayout();
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 350);
    EXPECT_FLOAT_EQ(y(), -150);  // the top stays in view
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getTopmostItemInCurrentView(), nullptr);
}

TEST_F(ListFixture, AKeptRowPutBackStillClicks) {
    addRows(3);
    // The pointer is copied before the list is emptied, so the row outlives its removal. Put back
    // alone, it takes the top place at screen y 250..300 and keeps its listener.
    NodePtr kept = list->getItems()[0];
    list->removeAllItems();
    list->pushBackItem(kept);
    auto& ev = Director::getInstance().getEventDispatcher();
    ev.dispatchTouch(TouchPhase::Began, 0, {250, 275});
    ev.dispatchTouch(TouchPhase::Ended, 0, {250, 275});
    EXPECT_EQ(clicked, std::vector<int>{0});
}

TEST_F(ListFixture, ScrollToItemCentresTheRowsBottom) {
    addRows(20);
    // The first pair is the point in the view, the second the point of the row to bring there. The
    // result, -450, lies within -800..0, so no edge limits it.
    list->scrollToItem(8, {0.5f, 0.5f}, {0.5f, 0});
    advance(0.5);
    // Row 8's bottom is 450 below the inner top (1000): at y 550, brought to the view's middle (100).
    EXPECT_FLOAT_EQ(y(), 100 - 550);
}

struct PageCase {
    float dragBy;   // of the finger, design units (negative: towards the next page)
    bool hold;      // still before lifting, so no fling
    int expected;
};

// Each case starts on the middle one of three pages 400 wide, so a turn is possible either way.
class PageTurnTest : public EngineTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTurnTest, TurnsPastTheThresholdOrOnAFling) {
    const PageCase c = GetParam();
    auto pages = ui::PageView::create();
    pages->setContentSize({400, 300});
    for (int i = 0; i < 3; ++i) pages->addPage(ui::Widget::create());
    scene->addChild(pages);
    // Done before the listener is added, so choosing the start page is not counted as a turn.
    pages->setCurrentPageIndex(1);
    std::vector<int> turns;
    pages->addPageTurnListener([&](ui::PageView*, int i) { turns.push_back(i); });

    auto& ev = Director::getInstance().getEventDispatcher();
    ev.dispatchTouch(TouchPhase::Began, 0, {200, 150});
    const int steps = 4;
    // The drag is spread over four frames, so a short one is still fast: 60 units make 15 per
    // frame, or 900 per second.
    for (int i = 1; i <= steps; ++i) {
        advance(1.0 / 60);
        ev.dispatchTouch(TouchPhase::Moved, 0, {200 + c.dragBy * static_cast<float>(i) / steps, 150});
    }
    // Takes the speed away, so only the distance counts: 150 of 400 is under half a page, 250 is
    // over it.
    if (c.hold) advance(0.3);
    ev.dispatchTouch(TouchPhase::Ended, 0, {200 + c.dragBy, 150});
    advance(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), c.expected);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400.0f * static_cast<float>(c.expected));
    // Springing back to the page it started on reports no turn.
    EXPECT_EQ(turns.size(), c.expected == 1 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Drags, PageTurnTest,
                         ::testing::Values(PageCase{-150, true, 1},   // under half the page: springs back
                                           PageCase{-250, true, 2},   // past half: next page
                                           PageCase{250, true, 0},    // past half the other way
                                           PageCase{-60, false, 2},   // short but fast
                                           PageCase{60, false, 0}));

// Pages holding vertical lists: a drag along one direction moves only the view of that direction.
TEST_F(EngineTest, NestedViewsEachTakeTheirOwnDirection) {
    auto pages = ui::PageView::create();
    pages->setContentSize({400, 300});
    std::vector<ui::ListViewPtr> lists;
    int clicks = 0;
    for (int p = 0; p < 2; ++p) {
        auto list = ui::ListView::create();
        for (int i = 0; i < 10; ++i) {
            auto row = ui::Widget::create();
            row->setContentSize({400, 60});
            row->setTouchEnabled(true);
            row->addClickEventListener([&](ui::Widget*) { ++clicks; });
            list->pushBackItem(row);
        }
        pages->addPage(list);
        lists.push_back(list);
    }
    scene->addChild(pages);
    // 300 - 10 * 60 = -300. The list was given no size here, so this also confirms that it takes
    // the page's height.
    ASSERT_FLOAT_EQ(lists[0]->getInnerContainerPosition().y, -300);
    auto drag = [&](Vec2 from, Vec2 by) {
        auto& ev = Director::getInstance().getEventDispatcher();
        ev.dispatchTouch(TouchPhase::Began, 0, from);
        for (int i = 1; i <= 5; ++i) {
            advance(1.0 / 60);
            ev.dispatchTouch(TouchPhase::Moved, 0, from + by * (static_cast<float>(i) / 5));
        }
        // Holds before the lift so that only distance counts, then gives the views a second to
        // settle.
        advance(0.3);
        ev.dispatchTouch(TouchPhase::Ended, 0, from + by);
        advance(1);
    };
    drag({200, 150}, {30, 100});  // mostly up: the list scrolls, the page stays
    EXPECT_FLOAT_EQ(lists[0]->getInnerContainerPosition().y, -200);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
    // 250 of 400 is past half a page, so it turns without a fling.
    drag({300, 150}, {-250, 40});  // mostly left: the page turns, the list stays
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(lists[0]->getInnerContainerPosition().y, -200);
    // Both drags began on a row that takes clicks, and neither may count as one.
    EXPECT_EQ(clicks, 0);
}

TEST_F(EngineTest, PageViewStopsAtItsEndsAndJumpsByIndex) {
    auto pages = ui::PageView::create();
    pages->setContentSize({400, 300});
    for (int i = 0; i < 3; ++i) pages->addPage(ui::Widget::create());
    scene->addChild(pages);
    pages->setCurrentPageIndex(5);
    // An index past the end is limited to the last page, whose x is -2 * 400 = -800. This takes
    // effect at once, without advancing time.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -800);
    pages->scrollToPage(0, 0.2f);
    advance(0.3);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
    // The pages were added without a size of their own and take the view's.
    EXPECT_EQ(pages->getPages()[1]->getContentSize(), Size(400, 300));
}

}  // namespace
}  // namespace eng::test
