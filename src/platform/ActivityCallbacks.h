#pragma once
// The client's functions that the host activity calls back when a login, registration or payment
// it started has an outcome. The client installs them at start; the activity (or its stand-in)
// calls them on the main loop, never from inside the request.
#include <functional>
#include <string>

namespace felt::platform {

struct ActivityCallbacks {
    // The account service's login result (JSON text); answers 1.
    std::function<int(const std::string& json)> loginGamePlatform;
    std::function<void(const std::string& any)> loginGameFail;
    // The payment result (JSON text with orderId and cpUserInfo).
    std::function<void(const std::string& json)> payCallSuccess;
    std::function<void(const std::string& text)> payCallFail;
};

const ActivityCallbacks& activityCallbacks();
// Replaces the call-backs; returns the previous ones.
ActivityCallbacks setActivityCallbacks(ActivityCallbacks callbacks);

}  // namespace felt::platform
