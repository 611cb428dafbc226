#pragma once
// The concrete actions. Every one is made through create() and run with Node::runAction; an
// action instance runs on one node at a time (clone() it for another node).
//
// Compound actions (Sequence, Spawn, Repeat, eases) drive their children by progress, so a child
// starts when it is reached: a MoveBy second in a sequence moves from where the first left off.
// Instant actions due at the same moment all run in that step, even when one of them removes the
// node (it stays alive until the frame ends); anything due later is cancelled with the node's
// actions.
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <variant>
#include <vector>

#include "engine/Action.h"
#include "engine/Texture.h"
#include "engine/Types.h"

namespace eng {

using ActionIntervalPtr = std::shared_ptr<ActionInterval>;
using ActionInstantPtr = std::shared_ptr<ActionInstant>;

// ---------------------------------------------------------------- movement

// Moves by a delta. Several moves on one node add up: each applies its own change on top of
// whatever else moved the node meanwhile.
class MoveBy : public ActionInterval {
public:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_, previous_;
};

class MoveTo : public MoveBy {
public:
    MoveTo(float duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}
    static std::shared_ptr<MoveTo> create(float duration, Vec2 position);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

// Cubic Bezier from the node's position: two control points and an end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// The point at t of the cubic Bezier p0, c1, c2, p3.
Vec2 cubicBezier(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t);

// Points relative to the start position; adds up with other moves like MoveBy.
class BezierBy : public ActionInterval {
public:
    BezierBy(float duration, const BezierConfig& c) : ActionInterval(duration), config_(c) {}
    static std::shared_ptr<BezierBy> create(float duration, const BezierConfig& c);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    Vec2 start_, previous_;
};

// Absolute points (in the parent's space).
class BezierTo : public BezierBy {
public:
    BezierTo(float duration, const BezierConfig& c) : BezierBy(duration, c), absolute_(c) {}
    static std::shared_ptr<BezierTo> create(float duration, const BezierConfig& c);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;

private:
    BezierConfig absolute_;
};

// ---------------------------------------------------------------- scale and rotation

class ScaleTo : public ActionInterval {
public:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    static std::shared_ptr<ScaleTo> create(float duration, float s);
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    static std::shared_ptr<ScaleBy> create(float duration, float s);
    static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;

private:
    float byX_, byY_;
};

// Degrees, clockwise.
class RotateBy : public ActionInterval {
public:
    RotateBy(float duration, float delta) : ActionInterval(duration), delta_(delta) {}
    static std::shared_ptr<RotateBy> create(float duration, float deltaDegrees);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_, start_ = 0;
};

// Turns the short way round (at most 180 degrees) and ends exactly on the angle asked for.
class RotateTo : public ActionInterval {
public:
    RotateTo(float duration, float angle) : ActionInterval(duration), end_(angle) {}
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_, start_ = 0, diff_ = 0;
};

// ---------------------------------------------------------------- colour and visibility

class FadeTo : public ActionInterval {
public:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t end_, start_ = 255;
};

// From the current opacity to fully opaque / fully transparent.
struct FadeIn {
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public ActionInterval {
public:
    TintTo(float duration, Color3B color) : ActionInterval(duration), end_(color) {}
    static std::shared_ptr<TintTo> create(float duration, Color3B color);
    static std::shared_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B end_, start_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    ActionPtr clone() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    ActionPtr clone() const override;
    void update(float t) override;
};

// ---------------------------------------------------------------- time and calls

class DelayTime : public ActionInterval {
public:
    using ActionInterval::ActionInterval;
    static std::shared_ptr<DelayTime> create(float duration);
    ActionPtr clone() const override;
};

// Calls a function once, under guard(): a throwing callback is reported, with the place that
// created the action, and the frame goes on.
class CallFunc : public ActionInstant {
public:
    CallFunc(std::function<void()> fn, std::string place) : fn_(std::move(fn)), place_(std::move(place)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn,
                                            std::source_location loc = std::source_location::current());
    ActionPtr clone() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
    std::string place_;
};

// Same, handing the callback the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    CallFuncN(std::function<void(Node*)> fn, std::string place) : fn_(std::move(fn)), place_(std::move(place)) {}
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn,
                                             std::source_location loc = std::source_location::current());
    ActionPtr clone() const override;
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
    std::string place_;
};

// Removes the node from its parent and stops its actions, timers and listeners.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    ActionPtr clone() const override;
    void update(float t) override;
};

// ---------------------------------------------------------------- composition

// Runs actions one after another; a zero-length action runs exactly once when it is reached.
class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(std::shared_ptr<A>... actions) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::move(actions))...});
    }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<float> starts_;  // start time of each action
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Spawn> create(std::shared_ptr<A>... actions) {
        return create(std::vector<FiniteTimeActionPtr>{FiniteTimeActionPtr(std::move(actions))...});
    }
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times back to back.
class Repeat : public ActionInterval {
public:
    Repeat(FiniteTimeActionPtr action, unsigned times);
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    FiniteTimeActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

// Restarts an action each time it ends, until stopped. Time left over from one run carries
// into the next, so a loop keeps its rate whatever the frame length; a frame longer than a run
// skips the whole runs it covers. A zero-length action runs once a frame.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionIntervalPtr action) : inner_(std::move(action)) {}
    static std::shared_ptr<RepeatForever> create(ActionIntervalPtr action);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    const ActionIntervalPtr& getInnerAction() const { return inner_; }

private:
    ActionIntervalPtr inner_;
};

// ---------------------------------------------------------------- eases

// Maps the progress of an inner action through a curve; same duration as the inner action.
class ActionEase : public ActionInterval {
public:
    explicit ActionEase(ActionIntervalPtr inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The curve: 0 -> 0, 1 -> 1.
    virtual float ease(float t) const = 0;
    const ActionIntervalPtr& getInnerAction() const { return inner_; }

protected:
    ActionIntervalPtr inner_;
};

class EaseSineOut : public ActionEase {
public:
    using ActionEase::ActionEase;
    static std::shared_ptr<EaseSineOut> create(ActionIntervalPtr inner);
    ActionPtr clone() const override;
    float ease(float t) const override;
};

// t^rate: starts slow.
class EaseIn : public ActionEase {
public:
    EaseIn(ActionIntervalPtr inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
    static std::shared_ptr<EaseIn> create(ActionIntervalPtr inner, float rate);
    ActionPtr clone() const override;
    float ease(float t) const override;

private:
    float rate_;
};

// t^(1/rate): ends slow.
class EaseOut : public ActionEase {
public:
    EaseOut(ActionIntervalPtr inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
    static std::shared_ptr<EaseOut> create(ActionIntervalPtr inner, float rate);
    ActionPtr clone() const override;
    float ease(float t) const override;

private:
    float rate_;
};

// Slow at both ends, symmetric about the middle.
class EaseInOut : public ActionEase {
public:
    EaseInOut(ActionIntervalPtr inner, float rate) : ActionEase(std::move(inner)), rate_(rate) {}
    static std::shared_ptr<EaseInOut> create(ActionIntervalPtr inner, float rate);
    ActionPtr clone() const override;
    float ease(float t) const override;

private:
    float rate_;
};

// ---------------------------------------------------------------- card flip

// The orbit-camera turn about the vertical axis, drawn as a horizontal squash: the node's scaleX
// follows cos(angle), so it narrows to nothing at 90 degrees and widens again, mirrored, towards
// 180. Angles in degrees. The unturned width is scaleX / cos(startAngle); when the card starts
// edge-on (cos = 0) it is taken from scaleY, as cards scale uniformly.
class OrbitTurn : public ActionInterval {
public:
    OrbitTurn(float duration, float startAngle, float deltaAngle)
        : ActionInterval(duration), startAngle_(startAngle), deltaAngle_(deltaAngle) {}
    static std::shared_ptr<OrbitTurn> create(float duration, float startAngle, float deltaAngle);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startAngle_, deltaAngle_;
    float baseScaleX_ = 1;
};

// ---------------------------------------------------------------- frame animation

// An image by name (resolved through the texture cache when shown) or a texture.
using AnimationFrame = std::variant<std::string, TexturePtr>;

struct Animation {
    std::vector<AnimationFrame> frames;
    float delayPerFrame = 0.1f;
    // Put back the sprite's image from before the animation when it ends.
    bool restoreOriginalFrame = false;

    static std::shared_ptr<Animation> create(std::vector<std::string> names, float delayPerFrame,
                                             bool restoreOriginalFrame = false);
    static std::shared_ptr<Animation> createWithTextures(std::vector<TexturePtr> textures, float delayPerFrame,
                                                         bool restoreOriginalFrame = false);
    float getDuration() const { return delayPerFrame * static_cast<float>(frames.size()); }
};
using AnimationPtr = std::shared_ptr<Animation>;

// Shows the frames of an animation on a Sprite, each for delayPerFrame seconds. Loop it with
// Repeat or RepeatForever. On a node that is not a Sprite it only takes its time.
class Animate : public ActionInterval {
public:
    explicit Animate(AnimationPtr animation);
    static std::shared_ptr<Animate> create(AnimationPtr animation);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const AnimationPtr& getAnimation() const { return animation_; }
    // The frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return shown_; }

private:
    AnimationPtr animation_;
    int shown_ = -1;
    std::string originalName_;
    TexturePtr originalTexture_;
    Size originalSize_;
};

}  // namespace eng
