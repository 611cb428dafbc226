/*
 * Turns progress from 0 to 1 into changes on a node: position, scale, rotation, colour,
 * visibility, callbacks and sprite frames. startWithTarget() captures the node's current state,
 * update(t) computes the value for that progress from it, and stop() ends the run, so an update
 * relies on a start before it. Compound actions and eases hold other actions and pass these three
 * calls on, converting their own progress into the child's. RepeatForever is the exception: it
 * forwards step() with real time and restarts its child. The clone() methods at the end copy the
 * settings and leave the progress of a run behind.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Guard.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

namespace {

// Negative durations become 0, and so does NaN, because the comparison with it is false.
float nonNegative(float d) { return d > 0 ? d : 0; }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Blends two colour channels, rounding to nearest: 0 to 255 at t = 0.5 gives 127.5, stored as 128.
// The clamp comes before the cast, so progress outside 0..1 saturates instead of wrapping around
// in the byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
}

// Radians per degree, for the cosine calls in OrbitTurn.
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

}  // namespace

// ---------------------------------------------------------------- movement

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::make_shared<MoveBy>(nonNegative(duration), delta);
}

// previous_ must equal the real position here, otherwise the first update() would take the
// difference for an outside move.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// With start 0, delta 100 and t = 0.5 the node is put at 50. If something else then pushes it to
// 60, the next update sees a difference of 10, moves start_ to 10 and ends at 110, so both changes
// survive.
void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step shifts our path with it.
    Vec2 now = target_->getPosition();
    start_ += now - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    return std::make_shared<MoveTo>(nonNegative(duration), position);
}

// The delta is only known once the node's position is, so it is worked out at each start and
// MoveBy::update() does the rest. A restart from another position gets a new delta to the same end
// point.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

// The four weights add up to 1 for any t; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125. At t
// = 0 the result is p0 and at t = 1 it is p3.
Vec2 cubicBezier(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
}

std::shared_ptr<BezierBy> BezierBy::create(float duration, const BezierConfig& c) {
    return std::make_shared<BezierBy>(nonNegative(duration), c);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// The curve is evaluated from the origin, since the config points are offsets, and then added to
// start_. Outside moves shift start_ in the same way as in MoveBy::update().
void BezierBy::update(float t) {
    if (!target_) return;
    Vec2 now = target_->getPosition();
    start_ += now - previous_;
    Vec2 p = start_ + cubicBezier({}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<BezierTo> BezierTo::create(float duration, const BezierConfig& c) {
    return std::make_shared<BezierTo>(nonNegative(duration), c);
}

// Converts the absolute points to offsets from the current position, which is what
// BezierBy::update() expects. absolute_ stays untouched, so a restart or a clone converts from the
// original points again.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 p = target->getPosition();
    config_ = {absolute_.controlPoint1 - p, absolute_.controlPoint2 - p, absolute_.endPosition - p};
}

// ---------------------------------------------------------------- scale and rotation

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float s) { return create(duration, s, s); }

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return std::make_shared<ScaleTo>(nonNegative(duration), sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float s) { return create(duration, s, s); }

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    return std::make_shared<ScaleBy>(nonNegative(duration), sx, sy);
}

// Until this runs, endX_ and endY_ hold the bare factors passed to the ScaleTo constructor. A node
// at scale 2 with factor 1.5 gets the end value 3. Each restart multiplies again, so repeating a
// factor of 2 from scale 1 gives 2, then 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float deltaDegrees) {
    return std::make_shared<RotateBy>(nonNegative(duration), deltaDegrees);
}

// The rotation is read once, so unlike MoveBy, a change made by something else during the run is
// overwritten by the next update.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(nonNegative(duration), degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // fmod keeps the sign of the difference and drops whole turns, leaving a value between -360
    // and 360; the next two lines bring it within 180 either way. From 350 to 10 the difference is
    // -340, which becomes +20; from 10 to 350 it is 340, which becomes -20. Exactly 180 or -180
    // keeps its direction.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // start + diff is the target angle give or take whole turns: land on the exact value.
    target_->setRotation(t >= 1 ? end_ : start_ + diff_ * t);
}

// ---------------------------------------------------------------- colour and visibility

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(nonNegative(duration), opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

// Opacity is computed from the stored start value rather than from the last step, so rounding to
// whole bytes does not build up over the run.
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

std::shared_ptr<TintTo> TintTo::create(float duration, Color3B color) {
    return std::make_shared<TintTo>(nonNegative(duration), color);
}

std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B{r, g, b});
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_)
        target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

// ---------------------------------------------------------------- time and calls

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(nonNegative(duration));
}

// The default argument for loc is evaluated at the call site, so the stored place is that of the
// code calling create().
std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn, std::source_location loc) {
    return std::make_shared<CallFunc>(std::move(fn), placeOf(loc));
}

// The progress value is ignored: each call to update() invokes the callback. An empty function is
// skipped.
void CallFunc::update(float) {
    if (fn_) guard(place_, fn_);
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn, std::source_location loc) {
    return std::make_shared<CallFuncN>(std::move(fn), placeOf(loc));
}

void CallFuncN::update(float) {
    if (fn_) guard(place_, [&] { fn_(target_); });
}

// Removing the node may stop this very action, so nothing is done with members after the call.
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(true);
}

// ---------------------------------------------------------------- composition

namespace {

// Null entries are dropped before anything is measured or started, which lets Sequence and Spawn
// dereference their children without checks.
std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> v) {
    std::erase(v, nullptr);
    return v;
}

}  // namespace

// The base starts with duration 0 because the sum is known only after the nulls are gone. Children
// lasting 1, 0 and 2 seconds get the start times 0, 1 and 1 and a total of 3. starts_ and actions_
// must keep the same length and order, as update() uses one index for both.
Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
    float t = 0;
    for (auto& a : actions_) {
        starts_.push_back(t);
        t += a->getDuration();
    }
    duration_ = t;
}

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

// Only the position in the list is reset. A child is started by update() when its turn comes, so
// it sees the node as the previous children left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// At most the current child can be running: those before it were stopped as they finished, and
// those after it have not been started.
void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes the children whose time has passed, then gives the current one its share. With children
// of 1 and 3 seconds, t = 0.5 means 2 seconds: the first gets update(1) and stop(), and the second
// starts and gets (2 - 1) / 3, about 0.33. A long frame therefore skips no child.
void Sequence::update(float t) {
    // Kept in a local because a child's callback may stop this sequence during the loop; the
    // children still due in this step are started on the same node.
    Node* target = target_;
    if (!target) return;
    const float now = t * duration_;
    while (current_ < actions_.size()) {
        const FiniteTimeActionPtr a = actions_[current_];  // alive even if a callback drops us
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        const float start = starts_[current_], d = a->getDuration();
        // Testing t >= 1 as well makes the last step finish the remaining children even if
        // rounding leaves now just short of an end time. A zero-length child satisfies the second
        // test as soon as it is reached.
        if (t >= 1 || now >= start + d) {
            a->update(1);
            a->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        a->update((now - start) / d);  // d > 0 here: now < start + d and now >= start
        break;
    }
}

// The longest child sets the duration; with no children it stays 0.
Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
    for (auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
}

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

// All children start from the same node state, before any of them is updated.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

// Children already finished were stopped in update(), so only the others are stopped here. The
// size test covers a stop() before the first start, when finished_ is still empty.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

// Progress is turned into seconds and then into each child's own progress. With children of 1 and
// 4 seconds, t = 0.5 means 2 seconds: the first is capped at 1 and stopped, the second gets 0.5.
// Before the first start finished_ does not match a non-empty actions_, and nothing runs.
void Spawn::update(float t) {
    if (!target_ || finished_.size() != actions_.size()) return;
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        const FiniteTimeActionPtr a = actions_[i];
        const float d = a->getDuration();
        // A zero-length child goes straight to 1, which also avoids dividing by zero; at t >= 1
        // all unfinished children end together whatever the rounding.
        const float local = (t >= 1 || d <= 0) ? 1.0f : std::min(1.0f, now / d);
        a->update(local);
        if (local >= 1) {
            finished_[i] = true;
            a->stop();
        }
    }
}

// The base is initialised first, so action can still be read there before it is moved into inner_.
// times_ is declared after inner_ and can test it: a null action gives 0 runs, which makes
// update() return before touching inner_.
Repeat::Repeat(FiniteTimeActionPtr action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0),
      inner_(std::move(action)),
      times_(inner_ ? times : 0) {}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

// With 3 runs and t = 0.5 the count is 1.5: the first run is completed and stopped, the second
// starts and gets 0.5. One large step can complete several runs, and each still has its own start,
// final update and stop. A count of exactly 1 finishes the first run and starts the second at
// progress 0.
void Repeat::update(float t) {
    Node* target = target_;
    if (!target || times_ == 0) return;
    // Progress counted in runs: 2.5 is halfway through the third.
    const float runs = t >= 1 ? static_cast<float>(times_) : t * static_cast<float>(times_);
    while (completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
        }
        // At t >= 1 runs equals times_ exactly, so the last run is completed here and not left at
        // a fraction just under 1.
        if (runs >= static_cast<float>(completed_ + 1)) {
            inner_->update(1);
            inner_->stop();
            innerStarted_ = false;
            ++completed_;
            continue;
        }
        inner_->update(runs - static_cast<float>(completed_));
        break;
    }
}

std::shared_ptr<RepeatForever> RepeatForever::create(ActionIntervalPtr action) {
    return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// Unlike Repeat, which works by progress, this passes real time on and restarts the child when it
// reports that it is done. For a child of 1 second, an elapsed time of 1.25 carries 0.25 into the
// next run, while 3.5 leaves 2.5 over, cut to 0.5.
void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!inner_ || !target) return;
    inner_->step(dt);
    // A callback inside the child's step may have stopped this action or moved it to another node;
    // restarting the child then would revive it on a node it should have left.
    if (!inner_->isDone() || target_ != target) return;
    const float d = inner_->getDuration();
    // Read before stop() and startWithTarget(), while the elapsed time still belongs to the run
    // that ended.
    float over = std::max(0.0f, inner_->getElapsed() - d);
    if (d > 0 && over > d) over = std::fmod(over, d);  // a long stall skips whole runs
    inner_->stop();
    inner_->startWithTarget(target);
    // A zero-length child is restarted but not stepped, so its next run waits for the next frame.
    if (d > 0) {
        inner_->step(0);  // the first tick: the start state of the next run
        if (over > 0) inner_->step(over);
    }
}

// ---------------------------------------------------------------- eases

ActionEase::ActionEase(ActionIntervalPtr inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

// The inner action is driven through update() alone, so its progress follows the curve and not its
// own clock. The end is pinned to 1 because a curve computed in floats may miss it slightly, and
// compound children finish only at 1.
void ActionEase::update(float t) {
    if (inner_) inner_->update(t >= 1 ? 1.0f : ease(t));
}

std::shared_ptr<EaseSineOut> EaseSineOut::create(ActionIntervalPtr inner) {
    return std::make_shared<EaseSineOut>(std::move(inner));
}

// A quarter of a sine wave: fast at first, slowing to the end. Halfway through the time, progress
// is already about 0.71.
float EaseSineOut::ease(float t) const { return std::sin(t * std::numbers::pi_v<float> / 2); }

std::shared_ptr<EaseIn> EaseIn::create(ActionIntervalPtr inner, float rate) {
    return std::make_shared<EaseIn>(std::move(inner), rate);
}

// With rate 2, t = 0.5 gives 0.25; a rate of 1 is linear.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

std::shared_ptr<EaseOut> EaseOut::create(ActionIntervalPtr inner, float rate) {
    return std::make_shared<EaseOut>(std::move(inner), rate);
}

// With rate 2, t = 0.25 gives 0.5. Rate 0 falls back to linear progress, since 1 / rate_ would
// divide by zero.
float EaseOut::ease(float t) const { return rate_ != 0 ? std::pow(t, 1 / rate_) : t; }

std::shared_ptr<EaseInOut> EaseInOut::create(ActionIntervalPtr inner, float rate) {
    return std::make_shared<EaseInOut>(std::move(inner), rate);
}

// Doubling t gives each half its own 0..1 range; the second half is the first one mirrored. With
// rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. Both branches meet at 0.5 in the middle.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

// ---------------------------------------------------------------- card flip

std::shared_ptr<OrbitTurn> OrbitTurn::create(float duration, float startAngle, float deltaAngle) {
    return std::make_shared<OrbitTurn>(nonNegative(duration), startAngle, deltaAngle);
}

void OrbitTurn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const float c = std::cos(startAngle_ * DEG);
    // Undoes the squash already present at the start angle: a card at 60 degrees with scaleX 0.5
    // has an unturned width of 1. Near 90 degrees the cosine is too small to divide by.
    baseScaleX_ = std::fabs(c) > 1e-3f ? target->getScaleX() / c : target->getScaleY();
}

// From 0 degrees with a delta of 90 the factor runs from 1 to 0; a second action from 270 with the
// same delta brings it from 0 back to 1. Past 90 the cosine is negative, which mirrors the node.
void OrbitTurn::update(float t) {
    if (!target_) return;
    float c = std::cos((startAngle_ + deltaAngle_ * t) * DEG);
    if (std::fabs(c) < 1e-6f) c = 0;  // cos(90 degrees) in floats is not quite zero
    target_->setScaleX(baseScaleX_ * c);
}

// ---------------------------------------------------------------- frame animation

std::shared_ptr<Animation> Animation::create(std::vector<std::string> names, float delayPerFrame,
                                             bool restoreOriginalFrame) {
    auto a = std::make_shared<Animation>();
    for (auto& n : names) a->frames.emplace_back(std::move(n));
    a->delayPerFrame = nonNegative(delayPerFrame);
    a->restoreOriginalFrame = restoreOriginalFrame;
    return a;
}

std::shared_ptr<Animation> Animation::createWithTextures(std::vector<TexturePtr> textures, float delayPerFrame,
                                                         bool restoreOriginalFrame) {
    auto a = std::make_shared<Animation>();
    for (auto& t : textures) a->frames.emplace_back(std::move(t));
    a->delayPerFrame = nonNegative(delayPerFrame);
    a->restoreOriginalFrame = restoreOriginalFrame;
    return a;
}

Animate::Animate(AnimationPtr animation)
    : ActionInterval(animation ? animation->getDuration() : 0), animation_(std::move(animation)) {}

std::shared_ptr<Animate> Animate::create(AnimationPtr animation) { return std::make_shared<Animate>(std::move(animation)); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With -1 the first update() differs from any frame index, so frame 0 is set even if the
    // previous run ended on it.
    shown_ = -1;
    if (auto* s = dynamic_cast<Sprite*>(target)) {
        // Captured at each start, so a loop that restarts this action records the image the sprite
        // has at that moment.
        originalName_ = s->getTextureName();
        originalTexture_ = s->getTexture();
        originalSize_ = s->getContentSize();
    }
}

// Restores only if a frame was really shown; otherwise the sprite's image was not changed by this
// run. An image known by name is set by name, any other by its texture.
void Animate::stop() {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (s && animation_ && animation_->restoreOriginalFrame && shown_ >= 0) {
        if (!originalName_.empty())
            s->setTexture(originalName_);
        else
            s->setTexture(originalTexture_);
        // Set after the image, so the saved size is the one that remains.
        s->setContentSize(originalSize_);
    }
    // Releases the reference, so a finished action does not keep the old texture alive.
    originalTexture_.reset();
    ActionInterval::stop();
}

// Four frames at t = 0.5 give index 2. The small addition makes a product such as 2.99999 count as
// 3, so rounding does not delay a frame by one update. At t = 1 the result would be 4, one past
// the end, and is clamped to 3.
void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (!s || !animation_ || animation_->frames.empty()) return;
    const int n = static_cast<int>(animation_->frames.size());
    // Frame k shows from k * delay; the last one stays at the end.
    const int index = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n) + 1e-4f)), 0, n - 1);
    // Most updates fall within the same frame, and the texture is set only on a change.
    if (index == shown_) return;
    shown_ = index;
    // A frame holds either a name or a texture, and visit picks the matching setTexture()
    // overload.
    std::visit([s](const auto& f) { s->setTexture(f); }, animation_->frames[static_cast<size_t>(index)]);
}

// ---------------------------------------------------------------- copies

namespace {

// An action that cannot be copied is shared: it still runs, one node at a time.
template <class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& a) {
    // A null action stays null, so the constructors that accept one treat the copy the same way.
    if (!a) return nullptr;
    // clone() returns the base pointer type, so the result is cast back to the type the caller
    // holds; a null result from either call leads to sharing.
    auto c = std::dynamic_pointer_cast<T>(a->clone());
    return c ? c : a;
}

std::vector<FiniteTimeActionPtr> copiesOf(const std::vector<FiniteTimeActionPtr>& v) {
    std::vector<FiniteTimeActionPtr> out;
    out.reserve(v.size());
    for (auto& a : v) out.push_back(copyOf(a));
    return out;
}

}  // namespace

ActionPtr MoveBy::clone() const { return std::make_shared<MoveBy>(duration_, delta_); }
// Passes the end point and not delta_, which belongs to the node of the last run; BezierTo and
// ScaleBy likewise pass the values they were created with.
ActionPtr MoveTo::clone() const { return std::make_shared<MoveTo>(duration_, end_); }
ActionPtr BezierBy::clone() const { return std::make_shared<BezierBy>(duration_, config_); }
ActionPtr BezierTo::clone() const { return std::make_shared<BezierTo>(duration_, absolute_); }
ActionPtr ScaleTo::clone() const { return std::make_shared<ScaleTo>(duration_, endX_, endY_); }
ActionPtr ScaleBy::clone() const { return std::make_shared<ScaleBy>(duration_, byX_, byY_); }
ActionPtr RotateBy::clone() const { return std::make_shared<RotateBy>(duration_, delta_); }
ActionPtr RotateTo::clone() const { return std::make_shared<RotateTo>(duration_, end_); }
ActionPtr FadeTo::clone() const { return std::make_shared<FadeTo>(duration_, end_); }
ActionPtr TintTo::clone() const { return std::make_shared<TintTo>(duration_, end_); }
ActionPtr Show::clone() const { return std::make_shared<Show>(); }
ActionPtr Hide::clone() const { return std::make_shared<Hide>(); }
ActionPtr DelayTime::clone() const { return std::make_shared<DelayTime>(duration_); }
// The copy keeps the original place, so an error is still reported against the code that created
// the first action.
ActionPtr CallFunc::clone() const { return std::make_shared<CallFunc>(fn_, place_); }
ActionPtr CallFuncN::clone() const { return std::make_shared<CallFuncN>(fn_, place_); }
ActionPtr RemoveSelf::clone() const { return std::make_shared<RemoveSelf>(); }
// Children are copied too, because each holds the state of its own run; the constructor works out
// start times and duration again.
ActionPtr Sequence::clone() const { return std::make_shared<Sequence>(copiesOf(actions_)); }
ActionPtr Spawn::clone() const { return std::make_shared<Spawn>(copiesOf(actions_)); }
ActionPtr Repeat::clone() const { return std::make_shared<Repeat>(copyOf(inner_), times_); }
ActionPtr RepeatForever::clone() const { return std::make_shared<RepeatForever>(copyOf(inner_)); }
ActionPtr EaseSineOut::clone() const { return std::make_shared<EaseSineOut>(copyOf(inner_)); }
ActionPtr EaseIn::clone() const { return std::make_shared<EaseIn>(copyOf(inner_), rate_); }
ActionPtr EaseOut::clone() const { return std::make_shared<EaseOut>(copyOf(inner_), rate_); }
ActionPtr EaseInOut::clone() const { return std::make_shared<EaseInOut>(copyOf(inner_), rate_); }
ActionPtr OrbitTurn::clone() const { return std::make_shared<OrbitTurn>(duration_, startAngle_, deltaAngle_); }
// The copy shares the Animation itself, so a later change to its frames affects both, while the
// duration stays as computed when each Animate was built.
ActionPtr Animate::clone() const { return std::make_shared<Animate>(animation_); }

}  // namespace eng
