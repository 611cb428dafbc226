#include "engine/Action.h"

#include <algorithm>

namespace eng {

void ActionInterval::step(float dt) {
    if (firstTick_) {
        // The first step only starts the clock, so an action shows its start state for one frame.
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    update(t);
}

}  // namespace eng
