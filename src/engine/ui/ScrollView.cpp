/*
 * Slides an inner container behind a fixed view window, by finger or by itself, and reports it
 * through one scroll callback. Touches on the view, and touches on children passed to
 * interceptTouchEvent, feed the same began/moved/ended steps. A release then becomes a glide, a
 * spring back or rest, and update() advances these frame by frame under mode_. Changes of position
 * go through moveInnerTo, which raises the events, except for resizing, which repositions the
 * content silently. The container's position is its bottom-left corner, so scrolling towards the
 * bottom of the content raises y towards 0.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng::ui {

namespace {
// Slack in design units for counting as at an edge, so rounding left by a glide or a spring does
// not hide an arrival.
constexpr float EDGE_EPS = 0.5f;
// Glide: speed falls by e^-DECEL per second; below STOP_SPEED the content is at rest.
constexpr float DECEL = 3.5f;
// With both values a glide released at 1000 units a second is down to about 30 after one second
// and stops after about 1.1 seconds.
constexpr float STOP_SPEED = 20;
// Used twice: a slower release does not glide at all, and a glide past an edge that has slowed
// below this is handed to the spring.
constexpr float MIN_FLING_SPEED = 60;
// Past an edge the glide brakes hard, then springs back.
constexpr float OVERSHOOT_BRAKE = 22;
// Seconds the spring takes, however far out the content is.
constexpr float BOUNCE_TIME = 0.3f;
// Only the last moments of a drag tell how fast the finger left.
constexpr double VELOCITY_WINDOW = 0.1;

double now() { return Director::getInstance().getClock().now(); }
}  // namespace

// Both anchors are zero so that positions are bottom-left corners; the sums here, such as y plus
// height giving the content's top, rely on it. Node::addChild is named outright to attach the
// container to the view itself. The update callback holds a plain pointer, so it does not keep the
// view alive.
ScrollView::ScrollView() {
    setAnchorPoint({0, 0});
    inner_ = Widget::create();
    inner_->setAnchorPoint({0, 0});
    Node::addChild(inner_);
    setTouchEnabled(true);
    scheduleUpdate([this](float dt) { update(dt); });
}

ScrollView::~ScrollView() = default;

// Which edges count depends on the direction, so the flags are worked out again, silently: a
// change of direction is not an arrival at an edge.
void ScrollView::setDirection(ScrollDirection d) {
    direction_ = d;
    updateEdges(false);
}

// Passing the container's own size back in widens it to the new view where it has become too
// small, and clamps its position to the new limits.
void ScrollView::setContentSize(Size s) {
    Widget::setContentSize(s);
    if (!inner_) return;
    setInnerContainerSize(inner_->getContentSize());
}

// The container is never smaller than the view, so the scroll range cannot turn negative. Raises
// no scroll events, though onInnerMoved still runs.
void ScrollView::setInnerContainerSize(Size s) {
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    s.width = std::max(s.width, view.width);
    s.height = std::max(s.height, view.height);
    // Keep the content's top where it was: lists grow downwards.
    const Vec2 p = inner_->getPosition();
    // In a view 300 high, content 500 high at y -200 has its top at 300; grown to 800 it moves to
    // y -500, and the same rows stay in sight.
    const float top = p.y + old.height;
    inner_->setContentSize(s);
    inner_->setPosition(clampPosition({p.x, top - s.height}));
    updateEdges(false);
    onInnerMoved();
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// The position is used as given, without clamping, and raises the same events as a drag.
void ScrollView::setInnerContainerPosition(Vec2 p) { moveInnerTo(p); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setScrollBarAutoHideEnabled(bool on) {
    barAutoHide_ = on;
    if (!on) barOpacity_ = 1;
    requestRedraw();
}

// The lowest position, where the content's top and right edges meet the view's. A view 400 high
// over content 1000 high gives y -600; an axis whose content fits gives 0 and cannot scroll.
Vec2 ScrollView::minPosition() const {
    const Size view = getContentSize(), in = inner_->getContentSize();
    return {std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height)};
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Vec2 lo = minPosition(), hi = maxPosition();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

// Drops the part of a movement the view does not scroll along; with direction NONE nothing is
// left.
Vec2 ScrollView::axisMask(Vec2 v) const {
    switch (direction_) {
        case ScrollDirection::VERTICAL: return {0, v.y};
        case ScrollDirection::HORIZONTAL: return {v.x, 0};
        case ScrollDirection::BOTH: return v;
        case ScrollDirection::NONE: break;
    }
    return {};
}

bool ScrollView::outOfBounds(Vec2 p) const {
    const Vec2 c = clampPosition(p);
    return std::fabs(c.x - p.x) > 0.01f || std::fabs(c.y - p.y) > 0.01f;
}

// Holds the view only for the length of the handler. With a callback set, the view must be owned
// by a shared_ptr, since shared_from_this throws otherwise.
void ScrollView::fire(ScrollEventType e) {
    if (!scrollCb_) return;
    auto self = shared_from_this();  // a handler may remove the view
    scrollCb_(this, e);
}

// A move to the present position does nothing, so handlers hear only real changes. SCROLLING comes
// before the edge events, and the scroll bar is brought back to full strength.
void ScrollView::moveInnerTo(Vec2 p) {
    if (p == inner_->getPosition()) return;
    inner_->setPosition(p);
    barIdle_ = 0;
    if (scrollBar_) barOpacity_ = 1;
    onInnerMoved();
    fire(ScrollEventType::SCROLLING);
    updateEdges(true);
}

// An edge event is raised on arrival only, not while the content stays there, by comparing with
// the flags of the previous call. The flags are stored before any event goes out, so a handler
// that moves the content again compares against current ones. Without fireEvents the new state is
// just recorded.
void ScrollView::updateEdges(bool fireEvents) {
    const Vec2 p = inner_->getPosition(), lo = minPosition();
    const bool v = direction_ == ScrollDirection::VERTICAL || direction_ == ScrollDirection::BOTH;
    const bool h = direction_ == ScrollDirection::HORIZONTAL || direction_ == ScrollDirection::BOTH;
    const bool top = v && p.y <= lo.y + EDGE_EPS, bottom = v && p.y >= -EDGE_EPS;
    const bool left = h && p.x >= -EDGE_EPS, right = h && p.x <= lo.x + EDGE_EPS;
    const bool newTop = top && !atTop_, newBottom = bottom && !atBottom_;
    const bool newLeft = left && !atLeft_, newRight = right && !atRight_;
    atTop_ = top;
    atBottom_ = bottom;
    atLeft_ = left;
    atRight_ = right;
    if (!fireEvents) return;
    if (newTop) fire(ScrollEventType::SCROLL_TO_TOP);
    if (newBottom) fire(ScrollEventType::SCROLL_TO_BOTTOM);
    if (newLeft) fire(ScrollEventType::SCROLL_TO_LEFT);
    if (newRight) fire(ScrollEventType::SCROLL_TO_RIGHT);
}

void ScrollView::dragBy(Vec2 delta) {
    delta = axisMask(delta);
    const Vec2 p = inner_->getPosition(), lo = minPosition(), hi = maxPosition();
    Vec2 to = p + delta;
    // Without bounce the drag stops dead at the limits.
    if (!bounce_) return moveInnerTo(clampPosition(to));
    // Past an edge the content follows the finger at half speed, like stretched rubber.
    auto stretch = [](float from, float want, float min, float max) {
        // Only outward movement is damped; coming back follows the finger fully. `before` is the
        // overshoot already there, which must not be halved again: with min 0, going from -10 to a
        // wanted -20 gives 0 - (10 + 10 * 0.5) = -15.
        if (want < min && want < from) {
            const float before = std::max(0.0f, min - from);
            return min - (before + (min - want - before) * 0.5f);
        }
        if (want > max && want > from) {
            const float before = std::max(0.0f, from - max);
            return max + before + (want - max - before) * 0.5f;
        }
        return want;
    };
    to.x = stretch(p.x, to.x, lo.x, hi.x);
    to.y = stretch(p.y, to.y, lo.y, hi.y);
    moveInnerTo(to);
}

// --- touches

bool ScrollView::onTouchBegan(Touch& t) {
    // If Widget refuses the touch no gesture is begun here.
    if (!Widget::onTouchBegan(t)) return false;
    handleBegan(t.location);
    return true;
}

void ScrollView::onTouchMoved(Touch& t) {
    Widget::onTouchMoved(t);
    handleMoved(t.location, this);
}

void ScrollView::onTouchEnded(Touch& t) {
    Widget::onTouchEnded(t);
    handleEnded(t.location);
}

// A cancelled touch ends the drag just as a lift does; otherwise content pulled past an edge would
// stay there.
void ScrollView::onTouchCancelled(Touch& t) {
    Widget::onTouchCancelled(t);
    handleEnded(t.location);
}

// Lets a drag that starts on a child scroll the view. A press outside the view's visible area
// begins nothing.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch& t) {
    if (!isEnabled() || !isTouchEnabled() || !isVisibleInTree()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            if (!hitTestVisible(t.location)) break;
            handleBegan(t.location);
            // A touch that stops gliding content only stops it: the button under it does not click.
            if (caughtMotion_ && sender != this) sender->cancelTouch();
            break;
        case TouchEventType::MOVED: handleMoved(t.location, sender); break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: handleEnded(t.location); break;
    }
}

void ScrollView::handleBegan(Vec2 loc) {
    dragging_ = true;
    moved_ = false;
    // A touch catches gliding content where it is.
    caughtMotion_ = mode_ != Mode::IDLE;
    // Must follow the line above, which reads the old mode to learn whether something was moving.
    mode_ = Mode::IDLE;
    touchStart_ = lastTouch_ = loc;
    samples_.clear();
    samples_.push_back({now(), loc});
}

// Looks at the views between the touched widget and this one, then at those around this one, so
// nested views do not scroll together for one touch.
bool ScrollView::otherViewDragging(Widget* sender) const {
    for (const Node* n = sender; n && n != this; n = n->getParent())
        if (auto* v = dynamic_cast<const ScrollView*>(n); v && v->isDragging()) return true;
    for (const Node* n = getParent(); n; n = n->getParent())
        if (auto* v = dynamic_cast<const ScrollView*>(n); v && v->isDragging()) return true;
    return false;
}

void ScrollView::handleMoved(Vec2 loc, Widget* sender) {
    if (!dragging_ || direction_ == ScrollDirection::NONE) return;
    if (!moved_) {
        const Vec2 d = loc - touchStart_;
        // The distance is measured along the scroll axis alone: for a vertical view a move of (30,
        // 4) counts as 4. A move turned down here or below leaves the gesture open, and the next
        // one is judged again from the point of the press.
        if (axisMask(d).length() < dragThreshold_) return;
        // A drag mostly across the view's direction is not this view's.
        if (direction_ == ScrollDirection::VERTICAL && std::fabs(d.y) < std::fabs(d.x)) return;
        if (direction_ == ScrollDirection::HORIZONTAL && std::fabs(d.x) < std::fabs(d.y)) return;
        // Nested views: the first to see a drag along its own direction takes the touch.
        if (otherViewDragging(sender)) return;
        moved_ = true;
        fire(ScrollEventType::SCROLLING_BEGAN);
    }
    // The press on a child becomes this view's drag: no click when it lifts.
    if (sender && sender != this) sender->cancelTouch();
    // lastTouch_ is still the press point on the first accepted move, so the content catches up
    // with the whole distance covered while the gesture was undecided.
    dragBy(loc - lastTouch_);
    lastTouch_ = loc;
    const double t = now();
    samples_.push_back({t, loc});
    while (samples_.size() > 2 && samples_.front().time < t - VELOCITY_WINDOW) samples_.pop_front();
}

// Average speed from the oldest sample inside the window to the newest. 30 units in 0.05 seconds
// give 600 a second. A finger held still for longer than the window before lifting leaves no
// usable pair and gives zero, so the content does not fly off.
Vec2 ScrollView::releaseVelocity() const {
    const double t = now();
    const Sample* first = nullptr;
    for (const Sample& s : samples_)
        if (s.time >= t - VELOCITY_WINDOW) {
            first = &s;
            break;
        }
    if (!first || first == &samples_.back()) return {};
    const Sample& last = samples_.back();
    // Moves delivered within one frame still took about a frame.
    const double dt = std::max(last.time - first->time, 1.0 / 60);
    return (last.pos - first->pos) * static_cast<float>(1.0 / dt);
}

void ScrollView::handleEnded(Vec2 loc) {
    // A repeated end for the same touch stops here.
    if (!dragging_) return;
    dragging_ = false;
    if (moved_) {
        moved_ = false;
        // The lift may come at a new place; that last step is applied and sampled before the speed
        // is taken.
        if (loc != lastTouch_) {
            dragBy(loc - lastTouch_);
            samples_.push_back({now(), loc});
        }
        onDragEnded(releaseVelocity());
    } else if (caughtMotion_) {
        // A touch that caught moving content without dragging it may have left it past an edge, so
        // it must still be sprung back or declared at rest.
        startBounceBackIfNeeded();
    }
    caughtMotion_ = false;
}

// PageView overrides this step to choose a page instead of gliding.
void ScrollView::onDragEnded(Vec2 velocity) {
    velocity = axisMask(velocity);
    if (inertia_ && velocity.length() > MIN_FLING_SPEED) startInertia(velocity);
    else startBounceBackIfNeeded();
}

// --- automatic motion

void ScrollView::startInertia(Vec2 velocity) {
    mode_ = Mode::INERTIA;
    velocity_ = velocity;
}

// `automatic` matters only when the content is already within its limits: it decides whether
// AUTOSCROLL_ENDED is raised too. A spring back raises it at its end in either case.
void ScrollView::startBounceBackIfNeeded(bool automatic) {
    const Vec2 p = inner_->getPosition();
    if (outOfBounds(p)) startAuto(clampPosition(p), BOUNCE_TIME, true, true);
    else finishAtRest(automatic);
}

void ScrollView::startAuto(Vec2 to, float time, bool attenuated, bool bounce) {
    autoIsBounce_ = bounce;
    // Written as a negation so that NaN counts as no time as well; the move is then made at once,
    // with the same closing events as a timed one.
    if (!(time > 0)) {
        mode_ = Mode::IDLE;
        const Vec2 from = inner_->getPosition();
        moveInnerTo(to);
        if (bounce) fireBounceEvents(from);
        finishAtRest(true);
        return;
    }
    mode_ = Mode::AUTO;
    autoFrom_ = inner_->getPosition();
    autoTo_ = to;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

// `from` is where the spring started. The events come once it has finished, and only for the sides
// on which the content had been out.
void ScrollView::fireBounceEvents(Vec2 from) {
    const Vec2 lo = minPosition();
    if (from.y < lo.y) fire(ScrollEventType::BOUNCE_TOP);
    if (from.y > 0) fire(ScrollEventType::BOUNCE_BOTTOM);
    if (from.x > 0) fire(ScrollEventType::BOUNCE_LEFT);
    if (from.x < lo.x) fire(ScrollEventType::BOUNCE_RIGHT);
}

void ScrollView::finishAtRest(bool automatic) {
    // Set before the events, so that a scroll started by a handler is not switched off afterwards.
    mode_ = Mode::IDLE;
    if (automatic) fire(ScrollEventType::AUTOSCROLL_ENDED);
    fire(ScrollEventType::SCROLLING_ENDED);
}

// Silent: no ending events, and content past an edge is left there.
void ScrollView::stopAutoScroll() { mode_ = Mode::IDLE; }

void ScrollView::update(float dt) {
    if (mode_ == Mode::INERTIA) {
        Vec2 p = inner_->getPosition() + velocity_ * dt;
        const float decay = std::exp(-DECEL * dt);
        velocity_ = velocity_ * decay;
        const Vec2 c = clampPosition(p);
        bool springBack = false;
        // Each axis is checked by itself, so hitting one edge does not end the glide along the
        // other.
        for (int axis = 0; axis < 2; ++axis) {
            float& pos = axis ? p.y : p.x;
            float& vel = axis ? velocity_.y : velocity_.x;
            const float edge = axis ? c.y : c.x;
            if (std::fabs(pos - edge) < 0.01f) continue;
            if (!bounce_) {
                pos = edge;
                vel = 0;
                continue;
            }
            // Moving out: brake hard; the spring takes over once the push is spent.
            if ((pos - edge) * vel > 0) vel *= std::exp(-OVERSHOOT_BRAKE * dt);
            // A quarter of the view is the furthest a glide pushes out before the spring takes
            // over: 100 units in a view 400 high.
            const float limit = (axis ? getContentSize().height : getContentSize().width) * 0.25f;
            if (std::fabs(vel) < MIN_FLING_SPEED || std::fabs(pos - edge) > limit) springBack = true;
        }
        moveInnerTo(p);
        if (mode_ != Mode::INERTIA) return;  // a handler stopped or redirected the glide
        if (springBack || velocity_.length() < STOP_SPEED) startBounceBackIfNeeded(true);
    } else if (mode_ == Mode::AUTO) {
        autoElapsed_ += dt;
        const float t = std::min(1.0f, autoElapsed_ / autoTime_);
        // The attenuated curve starts fast and eases in to the target: halfway through the time, 1
        // - 0.5³ = 87.5% of the way is done.
        const float k = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
        const Vec2 from = autoFrom_;
        moveInnerTo(autoFrom_ + (autoTo_ - autoFrom_) * k);
        if (mode_ == Mode::AUTO && t >= 1) {
            mode_ = Mode::IDLE;
            if (autoIsBounce_) fireBounceEvents(from);
            finishAtRest(true);
        }
    }
    // The bar shows while the content moves and fades out after.
    if (!scrollBar_) return;
    if (!barAutoHide_) {
        barOpacity_ = 1;
        return;
    }
    if (mode_ != Mode::IDLE || isDragging()) {
        barIdle_ = 0;
        return;
    }
    barIdle_ += dt;
    // After 0.6 seconds at rest the bar fades from full to nothing in about a third of a second.
    if (barIdle_ > 0.6f && barOpacity_ > 0) {
        barOpacity_ = std::max(0.0f, barOpacity_ - dt * 3);
        requestRedraw();
    }
}

// --- positions

float ScrollView::getScrolledPercentVertical() const {
    const float lo = minPosition().y;
    return lo < 0 ? (inner_->getPositionY() - lo) / -lo * 100 : 0;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float lo = minPosition().x;
    return lo < 0 ? inner_->getPositionX() / lo * 100 : 0;
}

// Turns a percentage into 0..1. NaN and infinity both count as 0, so a bad value cannot reach a
// position.
static float pct(float p) { return std::clamp(std::isfinite(p) ? p : 0.0f, 0.0f, 100.0f) / 100; }

// Vertical positions run from the lowest y at 0% up to 0 at 100%, hence the 1 - pct: with a lowest
// y of -600, 25% gives -450. The running motion is stopped first, or its next step would carry the
// content away again.
void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    moveInnerTo({inner_->getPositionX(), minPosition().y * (1 - pct(percent))});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    moveInnerTo({minPosition().x * pct(percent), inner_->getPositionY()});
}

void ScrollView::jumpToPercentBothDirection(Vec2 percent) {
    stopAutoScroll();
    moveInnerTo({minPosition().x * pct(percent.x), minPosition().y * (1 - pct(percent.y))});
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

// The target is clamped, so a requested scroll ends inside the limits and raises no bounce events.
void ScrollView::scrollToPosition(Vec2 innerPos, float time, bool attenuated) {
    stopAutoScroll();
    startAuto(clampPosition(innerPos), time, attenuated, false);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    scrollToPosition({inner_->getPositionX(), minPosition().y * (1 - pct(percent))}, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    scrollToPosition({minPosition().x * pct(percent), inner_->getPositionY()}, time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(Vec2 percent, float time, bool attenuated) {
    scrollToPosition({minPosition().x * pct(percent.x), minPosition().y * (1 - pct(percent.y))}, time, attenuated);
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100, time, attenuated); }

// --- drawing

void ScrollView::draw(Renderer& r, const DrawState& st) {
    if (background_.a == 0) return;
    const Size s = getContentSize();
    Color4B c = background_;
    // Widened before multiplying because the product does not fit in 8 bits: 128 * 128 / 255 = 64.
    c.a = static_cast<uint8_t>(unsigned(c.a) * st.opacity / 255);
    r.fillRect(Rect(0, 0, s.width, s.height), st.world, c);
}

// The bar is drawn after the children so that it lies over them, but before the clip is popped.
// Every pushClip here needs its popClip, so no early return belongs between the two.
void ScrollView::visit(Renderer& r, const DrawState& parent) {
    if (!isVisible()) return;
    const AffineTransform world = parent.world * getNodeToParentTransform();
    const Size view = getContentSize();
    if (clipping_) r.pushClip(Rect(0, 0, view.width, view.height), world);
    Widget::visit(r, parent);
    if (scrollBar_ && barOpacity_ > 0) {
        Color4B c = barColor_;
        c.a = static_cast<uint8_t>(static_cast<float>(c.a) * barOpacity_ * static_cast<float>(getDisplayedOpacity()) / 255);
        const Size in = inner_->getContentSize();
        const Vec2 p = inner_->getPosition();
        const bool v = direction_ == ScrollDirection::VERTICAL || direction_ == ScrollDirection::BOTH;
        const bool h = direction_ == ScrollDirection::HORIZONTAL || direction_ == ScrollDirection::BOTH;
        // Being taller than the view also guarantees that minPosition().y is not zero in the
        // division below.
        if (v && in.height > view.height + EDGE_EPS) {
            const float track = view.height - 2 * barMargin_;
            // The thumb takes the share of the track that the view takes of the content, but at
            // least 16 units so it stays visible. With a track of 380, a view of 400 and content
            // of 1000 it is 152 long.
            const float len = std::max(track * view.height / in.height, 16.0f);
            // k is 0 at the content's top and 1 at its bottom; clamping keeps the thumb on its
            // track while the content is pulled past an edge.
            const float k = std::clamp((p.y - minPosition().y) / -minPosition().y, 0.0f, 1.0f);
            const float top = view.height - barMargin_ - k * (track - len);
            r.fillRect(Rect(view.width - barMargin_ - barWidth_, top - len, barWidth_, len), world, c);
        }
        if (h && in.width > view.width + EDGE_EPS) {
            const float track = view.width - 2 * barMargin_;
            const float len = std::max(track * view.width / in.width, 16.0f);
            const float k = std::clamp(p.x / minPosition().x, 0.0f, 1.0f);
            r.fillRect(Rect(barMargin_ + k * (track - len), barMargin_, len, barWidth_), world, c);
        }
    }
    if (clipping_) r.popClip();
}

}  // namespace eng::ui
