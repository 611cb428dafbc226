/*
 * Turns the dispatcher's touch phases into highlight changes, touch callbacks and clicks. A touch
 * accepted in onTouchBegan sets two flags: pressing_ lasts while a click is still possible,
 * tracking_ until the touch ends or is cancelled. Each phase of a tracked touch also climbs to the
 * ancestor widgets, which may end the press through cancelTouch() and still follow the touch.
 */
#include "engine/ui/Widget.h"

#include "engine/Director.h"
#include "engine/Guard.h"

namespace eng::ui {

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

Widget::~Widget() = default;  // the node's destructor drops its listeners

void Widget::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!on && pressing_) cancelTouch();
    onPressStateChanged();
    requestRedraw();
}

void Widget::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    auto& ev = Director::getInstance().getEventDispatcher();
    if (on) {
        registerListener();
    } else if (listener_) {
        ev.removeListener(listener_);
        listener_ = 0;
        // The press is dropped by hand and this code sends no CANCELED for it; with tracking_
        // false, a late phase would return at once.
        pressing_ = tracking_ = false;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool on) {
    if (swallow_ == on) return;
    swallow_ = on;
    // The listener holds its own copy of swallow_, so a change needs a new registration. Without a
    // listener, the next registerListener() picks the flag up.
    if (listener_) {
        Director::getInstance().getEventDispatcher().removeListener(listener_);
        registerListener();
    }
}

void Widget::registerListener() {
    TouchListener l;
    l.swallow = swallow_;
    l.onBegan = [this](Touch& t) { return onTouchBegan(t); };
    l.onMoved = [this](Touch& t) { onTouchMoved(t); };
    l.onEnded = [this](Touch& t) { onTouchEnded(t); };
    l.onCancelled = [this](Touch& t) { onTouchCancelled(t); };
    listener_ = Director::getInstance().getEventDispatcher().addTouchListener(std::move(l), this);
}

bool Widget::hitTestVisible(Vec2 world) const {
    if (!hitTest(world)) return false;
    // Ancestors that are not widgets are passed over; one clipping ancestor that misses the point
    // is enough to fail.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        auto* w = dynamic_cast<const Widget*>(p);
        if (w && w->isClippingEnabled() && !w->hitTest(world)) return false;
    }
    return true;
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
    requestRedraw();
}

void Widget::fireTouch(TouchEventType type) {
    if (touchCb_) touchCb_(this, type);
}

void Widget::propagateToParents(TouchEventType type, Touch& t) {
    if (!propagate_) return;
    // Nearest ancestor first. Only the sender's propagate_ counts here; an ancestor's own flag
    // does not stop the climb.
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) w->interceptTouchEvent(type, this, t);
}

bool Widget::onTouchBegan(Touch& t) {
    if (!enabled_ || !touchEnabled_ || !isRunning() || !isVisibleInTree() || !hitTestVisible(t.location)) return false;
    pressing_ = true;
    tracking_ = true;
    beganPos_ = movePos_ = t.location;
    setHighlighted(true);
    // Keep this widget alive through its own callbacks (one may remove it).
    auto self = shared_from_this();
    fireTouch(TouchEventType::BEGAN);
    propagateToParents(TouchEventType::BEGAN, t);
    return true;
}

// After cancelTouch() the touch is still ours: moves keep reaching the scrolling parent that
// took it over, but the press no longer ends in a click.
void Widget::onTouchMoved(Touch& t) {
    if (!tracking_) return;
    movePos_ = t.location;
    auto self = shared_from_this();
    if (pressing_) {
        setHighlighted(hitTestVisible(t.location));
        fireTouch(TouchEventType::MOVED);
    }
    propagateToParents(TouchEventType::MOVED, t);
}

void Widget::onTouchEnded(Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    endPos_ = t.location;
    auto self = shared_from_this();
    const bool wasPressing = pressing_;
    // Taken before the flags are reset below. Press, drag off, release: highlighted_ is false by
    // then, so the callback gets CANCELED and there is no click.
    const bool inside = pressing_ && highlighted_ && enabled_;
    pressing_ = false;
    setHighlighted(false);
    // pressing_ is already false, so a cancelTouch() made by an ancestor during this call does
    // nothing and the click still follows.
    propagateToParents(TouchEventType::ENDED, t);
    if (inside) {
        fireTouch(TouchEventType::ENDED);
        if (clickCb_) clickCb_(this);
    } else if (wasPressing) {
        fireTouch(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch& t) {
    if (!tracking_) return;
    tracking_ = false;
    endPos_ = t.location;
    auto self = shared_from_this();
    // False if cancelTouch() ended the press earlier; CANCELED was fired then and must not come
    // twice.
    const bool wasPressing = pressing_;
    pressing_ = false;
    setHighlighted(false);
    propagateToParents(TouchEventType::CANCELED, t);
    if (wasPressing) fireTouch(TouchEventType::CANCELED);
}

void Widget::cancelTouch() {
    if (!pressing_) return;
    pressing_ = false;
    setHighlighted(false);
    fireTouch(TouchEventType::CANCELED);
}

}  // namespace eng::ui
