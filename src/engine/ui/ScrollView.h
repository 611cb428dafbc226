#pragma once
// A clipped view onto a larger inner container that the player drags. Released with speed, the
// content glides on and slows down on the scheduler's time; pulled past an edge it stretches
// (bounce) and springs back. Touches that begin on buttons inside reach the view through
// interceptTouchEvent, so a drag over a row of buttons still scrolls and cancels their click.
#include <deque>
#include <functional>
#include <memory>

#include "engine/ui/Widget.h"

namespace eng::ui {

enum class ScrollDirection { NONE, VERTICAL, HORIZONTAL, BOTH };

enum class ScrollEventType {
    SCROLL_TO_TOP,     // the content's top edge reached the view's top (0 % vertically)
    SCROLL_TO_BOTTOM,  // 100 % vertically
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    SCROLLING,         // the content moved
    SCROLLING_BEGAN,   // a drag started moving the content
    BOUNCE_TOP,        // a spring-back to an edge finished
    BOUNCE_BOTTOM,
    BOUNCE_LEFT,
    BOUNCE_RIGHT,
    AUTOSCROLL_ENDED,  // a glide, spring-back or timed scroll came to its end
    SCROLLING_ENDED,   // the content is at rest after a drag, glide or timed scroll
};

class ScrollView : public Widget {
public:
    using ScrollCallback = std::function<void(ScrollView*, ScrollEventType)>;

    ScrollView();
    ~ScrollView() override;
    static std::shared_ptr<ScrollView> create() { return std::make_shared<ScrollView>(); }

    virtual void setDirection(ScrollDirection d);
    ScrollDirection getDirection() const { return direction_; }

    // The view's size; the inner container is kept at least this large.
    void setContentSize(Size s) override;
    // Children of the scrolled content go here (addChild on the view itself adds fixed decorations).
    Widget* getInnerContainer() const { return inner_.get(); }
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    // Bottom-left of the inner container in view space: y from view height - inner height (top shown) to 0.
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setClippingEnabled(bool on) { clipping_ = on; requestRedraw(); }
    bool isClippingEnabled() const override { return clipping_; }
    // A fill behind the content; alpha 0 (the default) draws none.
    void setBackGroundColor(Color4B c) { background_ = c; requestRedraw(); }
    Color4B getBackGroundColor() const { return background_; }

    // The thin bar along the right (vertical) or bottom (horizontal) edge.
    void setScrollBarEnabled(bool on) { scrollBar_ = on; requestRedraw(); }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setScrollBarColor(Color4B c) { barColor_ = c; requestRedraw(); }
    void setScrollBarWidth(float w) { barWidth_ = w; requestRedraw(); }
    // Gap between the bar and the view's edge.
    void setScrollBarMargin(float m) { barMargin_ = m; requestRedraw(); }
    // Fades the bar out a moment after the content stops (on by default).
    void setScrollBarAutoHideEnabled(bool on);
    // How far a press may move before it becomes a drag (design units).
    void setDragThreshold(float d) { dragThreshold_ = d; }

    // Positions: 0 % is the top (vertical) or left (horizontal) end, 100 % the other end.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(Vec2 percent);
    // Timed scrolls; `attenuated` eases out (slowing towards the end) instead of a steady speed.
    void scrollToTop(float time, bool attenuated = true);
    void scrollToBottom(float time, bool attenuated = true);
    void scrollToLeft(float time, bool attenuated = true);
    void scrollToRight(float time, bool attenuated = true);
    void scrollToPercentVertical(float percent, float time, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated = true);
    void scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated = true);
    // Moves the inner container to a position over `time` (0 jumps).
    void scrollToPosition(Vec2 innerPos, float time, bool attenuated = true);
    void stopAutoScroll();
    bool isAutoScrolling() const { return mode_ == Mode::AUTO || mode_ == Mode::INERTIA; }
    bool isDragging() const { return dragging_ && moved_; }
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    void addEventListener(ScrollCallback cb) { scrollCb_ = std::move(cb); }

    void visit(Renderer& r, const DrawState& parent) override;
    void draw(Renderer& r, const DrawState& st) override;

protected:
    bool onTouchBegan(Touch& t) override;
    void onTouchMoved(Touch& t) override;
    void onTouchEnded(Touch& t) override;
    void onTouchCancelled(Touch& t) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& t) override;

    // Hooks for ListView and PageView.
    virtual void onInnerMoved() {}
    virtual void onDragEnded(Vec2 velocity);
    // The inner container's allowed range of positions.
    Vec2 minPosition() const;
    Vec2 maxPosition() const { return {0, 0}; }
    Vec2 clampPosition(Vec2 p) const;
    void fire(ScrollEventType e);
    void startInertia(Vec2 velocity);
    // Springs back when past an edge, else the content is at rest (`automatic`: after a glide).
    void startBounceBackIfNeeded(bool automatic = false);
    // Ends a motion: the content is where it stays.
    void finishAtRest(bool automatic);

    WidgetPtr inner_;

private:
    enum class Mode { IDLE, INERTIA, AUTO };

    ScrollDirection direction_ = ScrollDirection::VERTICAL;
    bool bounce_ = false, inertia_ = true, clipping_ = true;
    Color4B background_{0, 0, 0, 0};
    bool scrollBar_ = true, barAutoHide_ = true;
    Color4B barColor_{244, 239, 227, 150};
    float barWidth_ = 4, barMargin_ = 3;
    float barOpacity_ = 0;  // 0..1, faded while at rest when auto-hiding
    float barIdle_ = 0;     // seconds at rest
    float dragThreshold_ = 8;

    bool dragging_ = false, moved_ = false, caughtMotion_ = false;
    Vec2 touchStart_, lastTouch_;
    struct Sample {
        double time;
        Vec2 pos;
    };
    std::deque<Sample> samples_;

    Mode mode_ = Mode::IDLE;
    Vec2 velocity_;
    bool autoIsBounce_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = true;
    bool atTop_ = false, atBottom_ = false, atLeft_ = false, atRight_ = false;
    ScrollCallback scrollCb_;

    void update(float dt);
    void moveInnerTo(Vec2 p);
    void dragBy(Vec2 delta);
    Vec2 axisMask(Vec2 v) const;
    bool outOfBounds(Vec2 p) const;
    void updateEdges(bool fireEvents);
    void handleBegan(Vec2 loc);
    void handleMoved(Vec2 loc, Widget* sender);
    // Whether a scroll view inside this one (on the touch's way up) or around it already drags.
    bool otherViewDragging(Widget* sender) const;
    void handleEnded(Vec2 loc);
    Vec2 releaseVelocity() const;
    void startAuto(Vec2 to, float time, bool attenuated, bool bounce);
    void fireBounceEvents(Vec2 from);
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;

}  // namespace eng::ui
