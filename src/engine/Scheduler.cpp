/*
 * Keeps two lists of timers, per-frame updates and interval timers, and runs them from update, the
 * updates first. Removing a timer only marks it dead; sweep erases the marked ones once no update
 * is running, so callbacks may unschedule anything, themselves included. Timers added during an
 * update are marked fresh and wait for the next one. Pausing is kept per target, outside the
 * timers.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Guard.h"

namespace eng {

struct Scheduler::Timer {
    TimerFn fn;
    const void* target = nullptr;
    std::string key;
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0;       // runs left after the next one
    unsigned runs = 0;
    double elapsed = 0;
    int priority = 0;
    bool isUpdate = false;
    bool dead = false;
    bool fresh = true;         // scheduled during the current update: starts with the next one
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(TimerFn fn, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // Removes the old timer with this key and target, so there is at most one live one.
    unschedule(key, target);
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->target = target;
    t->key = key;
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->fresh = updating_ > 0;
    timers_.push_back(std::move(t));
    // This pauses the target as a whole, including timers it already had. Passing false does not
    // resume a paused target.
    if (paused) pauseTarget(target);
}

void Scheduler::scheduleUpdate(TimerFn fn, const void* target, int priority, bool paused) {
    unscheduleUpdate(target);
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->target = target;
    t->priority = priority;
    t->isUpdate = true;
    t->repeat = REPEAT_FOREVER;
    t->fresh = updating_ > 0;
    // Finds the place after equal priorities, so they run in order of scheduling: a new 0 among 0,
    // 0, 5 goes third.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::shared_ptr<Timer>& o) { return p < o->priority; });
    updates_.insert(pos, std::move(t));
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) {
            t->dead = true;
            dirty_ = true;
        }
    sweep();
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& t : updates_)
        if (!t->dead && t->target == target) {
            t->dead = true;
            dirty_ = true;
        }
    sweep();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* list : {&timers_, &updates_})
        for (auto& t : *list)
            if (t->target == target) {
                t->dead = true;
                dirty_ = true;
            }
    // Forgets the pause as well, so a later object at the same address does not start out paused.
    pausedTargets_.erase(target);
    sweep();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &updates_})
        for (auto& t : *list) t->dead = true;
    dirty_ = true;
    pausedTargets_.clear();
    sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->target == target && t->key == key; });
}

void Scheduler::pauseTarget(const void* target) { pausedTargets_.insert(target); }

void Scheduler::resumeTarget(const void* target) { pausedTargets_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return pausedNow(target); }

bool Scheduler::pausedNow(const void* target) const {
    return !pausedTargets_.empty() && pausedTargets_.count(target) > 0;
}

// Erasing during an update would shift the entries under its index loops, so it waits until
// updating_ is back to 0.
void Scheduler::sweep() {
    if (updating_ > 0 || !dirty_) return;
    auto dead = [](const std::shared_ptr<Timer>& t) { return t->dead; };
    std::erase_if(timers_, dead);
    std::erase_if(updates_, dead);
    dirty_ = false;
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    elapsed_ += dt;
    ++updating_;
    for (auto& t : updates_) t->fresh = false;
    for (auto& t : timers_) t->fresh = false;

    // Index loops: callbacks may schedule new timers, which append to the vectors.
    for (size_t i = 0; i < updates_.size(); ++i) {
        // This copy of the pointer keeps the timer alive even if the callback makes the vector
        // reallocate.
        auto t = updates_[i];
        if (t->dead || t->fresh || pausedNow(t->target)) continue;
        guard("Scheduler:update", [&] { t->fn(dt); });
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        auto t = timers_[i];
        if (t->dead || t->fresh || pausedNow(t->target)) continue;
        // Paused timers never get here, so paused time does not count towards the next run.
        t->elapsed += dt;
        // A positive delay replaces the interval for the first run only; without one the first run
        // waits a full interval.
        const bool first = t->runs == 0 && t->delay > 0;
        const double due = first ? t->delay : t->interval;
        // The tolerance absorbs rounding of summed frame times (ten 0.1 s polls make 1 s).
        if (t->elapsed + 1e-6 < due) continue;
        // Taken before the subtraction, so the callback receives the time accumulated, carried
        // remainder included. With an interval of 0.1 and 0.25 elapsed it gets 0.25; the remaining
        // 0.15 is clamped to 0.1, which makes the next run due in the following frame.
        const float ran = static_cast<float>(t->elapsed);
        // At most one run per frame; the remainder keeps the long-run rate when frames are short.
        t->elapsed = t->interval > 0 ? std::clamp(t->elapsed - due, 0.0, double(t->interval)) : 0;
        ++t->runs;
        // With repeat 2 the third run is the last, as 3 > 2. Marking it dead before the callback
        // lets that callback schedule the same key again.
        if (t->repeat != REPEAT_FOREVER && t->runs > t->repeat) {
            t->dead = true;
            dirty_ = true;
        }
        guard(t->key.empty() ? std::string_view("Scheduler:timer") : std::string_view(t->key),
              [&] { t->fn(ran); });
    }
    --updating_;
    sweep();
}

}  // namespace eng
