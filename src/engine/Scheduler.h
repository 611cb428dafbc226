#pragma once
// Timers owned by a target (a node or any long-lived object). A target's timers pause and resume
// with it and go when it is unscheduled. Callbacks run under guard().
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

using TimerFn = std::function<void(float dt)>;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn every `interval` seconds (0: every frame), after a first `delay`, for `repeat` + 1
    // runs (REPEAT_FOREVER: until unscheduled). Scheduling an existing (target, key) replaces it.
    void schedule(TimerFn fn, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(TimerFn fn, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void scheduleOnce(TimerFn fn, const void* target, float delay, bool paused, const std::string& key) {
        schedule(std::move(fn), target, 0, 0, delay, paused, key);
    }
    // Per-frame update, ordered by priority (lower first), before interval timers.
    void scheduleUpdate(TimerFn fn, const void* target, int priority, bool paused);

    void unschedule(const std::string& key, const void* target);
    void unscheduleUpdate(const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances all timers by dt seconds (scaled by the time scale).
    void update(float dt);

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    // Total scaled seconds this scheduler has advanced.
    double elapsed() const { return elapsed_; }

private:
    struct Timer;
    std::vector<std::shared_ptr<Timer>> updates_;   // sorted by priority, stable
    std::vector<std::shared_ptr<Timer>> timers_;    // in order of scheduling
    std::unordered_set<const void*> pausedTargets_;
    float timeScale_ = 1.0f;
    double elapsed_ = 0;
    int updating_ = 0;
    bool dirty_ = false;

    bool pausedNow(const void* target) const;
    void sweep();
};

}  // namespace eng
