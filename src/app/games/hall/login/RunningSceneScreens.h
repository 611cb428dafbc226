#pragma once
// The session's screens as the player sees them: the loading overlays, the retry dialog and the
// tips, each on the running scene under its tag, so that they go with the scene they were shown
// on. Installed at boot in place of the logging stand-in.
#include "app/games/hall/login/SessionScreens.h"

namespace eng {
class Node;
}

namespace felt {

class RunningSceneScreens final : public SessionScreens {
public:
    // Above the scene's own popups: an overlay stands for the whole screen waiting.
    static constexpr int OVERLAY_Z = 1000;

    void showLoading(const ShowLoadingData& data) override;
    void removeLoading() override;
    void showOfflineLoading(const std::string& txt) override;
    void removeOfflineLoading() override;
    bool hasRetryPopup() const override;
    void showRetryPopup(RetryPopupData data) override;
    void removeRetryPopup() override;
    void showTip(const std::string& text) override;
    void quitGame() override;
};

}  // namespace felt
