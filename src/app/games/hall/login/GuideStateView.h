#pragma once
// What the login hands to the lobby it enters: the tutorial state of the game login. The lobby
// scene implements it; the login scene finds it on the view it entered.
#include <cstdint>

namespace felt {

inline constexpr const char* VIEW_ROOT_DZ_HALL = "app.games.dz.hall";

class GuideStateView {
public:
    virtual ~GuideStateView() = default;
    virtual void setGuideState(int64_t guideState) = 0;
};

}  // namespace felt
