#pragma once
// Constants shared by every screen: number and time units, the tags of the overlays that live on
// the running scene, and rank trends.
#include <cstdint>

namespace felt {

struct QmConstant {
    // number units
    static constexpr int64_t NUM_K = 1000;
    static constexpr int64_t NUM_WAN = 10000;
    static constexpr int64_t NUM_YI = 100000000;

    // seconds
    static constexpr int64_t SECOND = 1;
    static constexpr int64_t MINUTE = 60;
    static constexpr int64_t HOUR = 3600;
    static constexpr int64_t DAY = 86400;

    // Children of the running scene are found, replaced and removed by these tags.
    static constexpr int LOADING_TAG = 9527;
    static constexpr int OFFLINE_TAG = 9528;
    static constexpr int OFFLINE_POPUP_TAG = 9529;
    static constexpr int MARQUEE_TAG = 1314;
    static constexpr int BANNER_TAG = 1400;

    // rank trends
    static constexpr int TREND_UP = 0;
    static constexpr int TREND_DOWN = 1;
    static constexpr int TREND_EQUAL = 2;
};

}  // namespace felt
