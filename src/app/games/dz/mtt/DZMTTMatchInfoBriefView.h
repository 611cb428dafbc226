#pragma once
// The details tab: name, fee, start and entry window, entrants, starting chips, the note and the
// sign-up or cancel button, refreshed every second from the model.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/games/dz/mtt/DZMTTMatchInfoTab.h"

namespace felt {

class DZMTTMatchInfoBriefView : public DZMTTMatchInfoTab {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_matchmsg";
    static constexpr int NOT_SIGN = 1;  // the button signs up
    static constexpr int SIGN = 2;      // the button cancels
    // The cancel button goes this long before the start.
    static constexpr int64_t SIGN_OUT_CLOSE = 10;
    // The entry window opens this long before the start.
    static constexpr int64_t ENTRY_WINDOW = 600;

    static std::shared_ptr<DZMTTMatchInfoBriefView> create(int64_t matchID);

    void refreshData() override;
    void onClick();
    void signUpResult(int64_t result);
    void signOutResult();
    void freshMatchFee(const DZMatchInfo& info);
    void freshSignState(const DZMatchInfo& info, int64_t now);

    std::optional<int> buttonMode() const { return mode_; }

private:
    std::optional<int> mode_;
    void init(int64_t matchID);
};

}  // namespace felt
