/*
 * Keeps one set of client call-backs and swaps it whole.
 */
#include "platform/ActivityCallbacks.h"

namespace felt::platform {

namespace {
ActivityCallbacks& slot() {
    static ActivityCallbacks callbacks;
    return callbacks;
}
}  // namespace

// Refers to the live slot, so call-backs set later show through it.
const ActivityCallbacks& activityCallbacks() { return slot(); }

ActivityCallbacks setActivityCallbacks(ActivityCallbacks callbacks) {
    ActivityCallbacks old = std::move(slot());
    slot() = std::move(callbacks);
    return old;
}

}  // namespace felt::platform
