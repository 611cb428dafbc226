#include "config.h"

#include "app/common/PlatformCalls.h"
#include "engine/Log.h"

namespace felt {

namespace {
const char* policyName(eng::ResolutionPolicy p) {
    switch (p) {
        case eng::ResolutionPolicy::FIXED_HEIGHT: return "FIXED_HEIGHT";
        case eng::ResolutionPolicy::FIXED_WIDTH: return "FIXED_WIDTH";
        case eng::ResolutionPolicy::SHOW_ALL: return "SHOW_ALL";
    }
    return "?";
}
}  // namespace

eng::ResolutionPolicy chooseFittingPolicy(int frameWidth, int frameHeight) {
    // Absent off Android and when the call fails (logged by the call); the ratio decides then.
    const bool virtualKeys = isShowVirtualKey().value_or(false);
    const auto policy = eng::choosePolicy(frameWidth, frameHeight, virtualKeys);
    eng::log::info("config: frame {}x{}{} -> {}", frameWidth, frameHeight, virtualKeys ? " with navigation keys" : "",
                   policyName(policy));
    return policy;
}

}  // namespace felt
