/*
 * Owns the current activity bridge, a desktop one until another is set.
 */
#include "platform/ActivityBridge.h"

#include "platform/DesktopActivityBridge.h"

namespace felt::platform {

namespace {
std::shared_ptr<ActivityBridge>& slot() {
    static std::shared_ptr<ActivityBridge> bridge = std::make_shared<DesktopActivityBridge>();
    return bridge;
}
}  // namespace

ActivityBridge& activityBridge() { return *slot(); }

std::shared_ptr<ActivityBridge> setActivityBridge(std::shared_ptr<ActivityBridge> bridge) {
    // Moving out empties the slot, so the next line must refill it: activityBridge() dereferences
    // it unchecked.
    auto old = std::move(slot());
    slot() = bridge ? std::move(bridge) : std::make_shared<DesktopActivityBridge>();
    return old;
}

}  // namespace felt::platform
