#pragma once
// Custom events of the login road: the account popups, the loading overlay and the game login.
#include <cstdint>
#include <optional>
#include <string>

#include "packages/mvc/Event.h"

namespace felt {

// The account and password of the two account popups.
struct VarloAccount {
    std::string account;
    std::string code;
};

struct ShowLoadingData {
    std::string txt;
    bool useBg = false;
};

struct LoginGameResponse {
    std::optional<int64_t> tableID;  // the table the player still sits at; absent or 0: none
    int64_t guideState = 0;
};

inline constexpr Event<VarloAccount> EVENT_LOGIN_VARLO{"Login_varlo"};
inline constexpr Event<VarloAccount> EVENT_REGSITER_VARLO{"Regsiter_varlo"};
inline constexpr Event<> EVENT_REGISTER_VIEW{"register_view"};
inline constexpr Event<ShowLoadingData> EVENT_SHOW_LOADING{"show_loading"};
inline constexpr Event<LoginGameResponse> EVENT_LOGIN_GAME_RESPONSE{"login_game_response"};

}  // namespace felt
