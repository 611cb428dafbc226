#pragma once
// What the login and the game session put on screen: the loading overlays, the retry dialog and
// the tips that tell the player why a login stopped. The views implement it; until they are
// installed, a stand-in only logs, so the logic runs headless and in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/games/hall/login/LoginEvents.h"

namespace felt {

struct RetryPopupData {
    std::string content;
    std::string reconnectTitle;  // left
    std::string quitTitle;       // right
    std::function<void()> onReconnect;
    std::function<void()> onQuit;
};

class SessionScreens {
public:
    virtual ~SessionScreens() = default;
    // The big overlay under LOADING_TAG, replacing one already shown.
    virtual void showLoading(const ShowLoadingData& data) = 0;
    virtual void removeLoading() = 0;
    // The small reconnect overlay under OFFLINE_TAG.
    virtual void showOfflineLoading(const std::string& txt) = 0;
    virtual void removeOfflineLoading() = 0;
    // The retry dialog under OFFLINE_POPUP_TAG.
    virtual bool hasRetryPopup() const = 0;
    virtual void showRetryPopup(RetryPopupData data) = 0;
    virtual void removeRetryPopup() = 0;
    // A failure told to the player (a toast or a dialog).
    virtual void showTip(const std::string& text) = 0;
    virtual void quitGame() = 0;
};

// The screens of this run (the logging stand-in unless replaced).
SessionScreens& sessionScreens();
// Replaces them; nullptr restores the stand-in. Returns the previous ones.
std::shared_ptr<SessionScreens> setSessionScreens(std::shared_ptr<SessionScreens> screens);

}  // namespace felt
