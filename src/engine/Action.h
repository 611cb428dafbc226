#pragma once
// Base classes of actions. An action runs on one node at a time, driven by the ActionManager on
// the scheduler's time. Concrete actions live in Actions.h.
#include <memory>

namespace eng {

class Node;

class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr int INVALID_TAG = -1;
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    // dt: seconds since the last step.
    virtual void step(float dt) = 0;
    // t: progress 0..1 (already eased).
    virtual void update(float /*t*/) {}
    // A fresh copy to run on another node (compound actions copy their children); null for an
    // action that cannot be copied.
    virtual std::shared_ptr<Action> clone() const { return nullptr; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};
using ActionPtr = std::shared_ptr<Action>;

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

// An action over time: step() turns elapsed time into progress and calls update().
class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(float duration) { duration_ = duration; }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        elapsed_ = 0;
        firstTick_ = true;
    }
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

// Done in a single step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    void step(float) override {
        done_ = true;
        update(1);
    }

private:
    bool done_ = false;
};

}  // namespace eng
