#pragma once
// The signed-in player, filled by the login reply 101 and refreshed by every accepted game login
// 202. Other screens only read it.
#include <cstdint>
#include <string>

namespace felt {

struct GUserRecord {
    int64_t id = 0;
    std::string strNickName;
    int64_t icon = 0;
    int64_t sex = 0;
    int64_t money = 0;
    int64_t exp = 0;
    int64_t level = 0;
    int64_t guideState = 0;  // 0: the lobby offers the tutorial
};

extern GUserRecord G_User;

}  // namespace felt
