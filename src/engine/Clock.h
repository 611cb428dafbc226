#pragma once
// The engine reads time only through a Clock, so tests can run minutes of game time in microseconds.
#include <chrono>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary start.
    virtual double now() const = 0;
    // Wall-clock seconds since the Unix epoch (for server-time offsets and file names).
    virtual double wallTime() const = 0;
};

class RealClock final : public Clock {
public:
    double now() const override;
    double wallTime() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double wallStart = 1.7e9) : wall_(wallStart) {}
    double now() const override { return now_; }
    double wallTime() const override { return wall_ + now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
    double wall_;
};

}  // namespace eng
