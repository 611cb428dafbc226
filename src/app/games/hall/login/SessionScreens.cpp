/*
 * Holds the one set of screens that the whole process shares and supplies the default that only
 * logs. The slot is created on first use, and setSessionScreens refills it before returning, so
 * sessionScreens can dereference it without a check.
 */
#include "app/games/hall/login/SessionScreens.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace felt {

namespace {

// Keeps only what the logic asks about: whether the retry dialog is up.
class LoggingScreens final : public SessionScreens {
public:
    void showLoading(const ShowLoadingData& data) override {
        eng::log::info("SessionScreens:showLoading {} useBg={}", data.txt, data.useBg);
    }
    void removeLoading() override { eng::log::info("SessionScreens:removeLoading"); }
    void showOfflineLoading(const std::string& txt) override {
        eng::log::info("SessionScreens:showOfflineLoading {}", txt);
    }
    void removeOfflineLoading() override {}
    bool hasRetryPopup() const override { return popup_; }
    void showRetryPopup(RetryPopupData data) override {
        eng::log::info("SessionScreens:showRetryPopup {}", data.content);
        // The reconnect and quit callbacks are not kept, so neither runs from here; the flag stays
        // set until removeRetryPopup.
        popup_ = true;
    }
    void removeRetryPopup() override { popup_ = false; }
    void showTip(const std::string& text) override { eng::log::info("SessionScreens:showTip {}", text); }
    void quitGame() override { eng::Director::getInstance().end(); }

private:
    bool popup_ = false;
};

std::shared_ptr<SessionScreens>& slot() {
    static std::shared_ptr<SessionScreens> s = std::make_shared<LoggingScreens>();
    return s;
}

}  // namespace

// Fetch this anew for each use: a kept reference dangles once the screens are replaced and the
// previous pointer is let go.
SessionScreens& sessionScreens() { return *slot(); }

std::shared_ptr<SessionScreens> setSessionScreens(std::shared_ptr<SessionScreens> screens) {
    auto old = std::move(slot());
    slot() = screens ? std::move(screens) : std::make_shared<LoggingScreens>();
    return old;
}

}  // namespace felt
