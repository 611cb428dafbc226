#pragma once
// The nine set phrases of the table chat, in the order the chat lists them.
#include <array>
#include <string_view>

namespace felt {

inline constexpr std::array<std::string_view, 9> DZCommonChatWords = {
    "你好啊",
    "你打的太好了",
    "快点吧，荷官都要睡着了……",
    "土豪，我们做个朋友吧！",
    "不要抓鸡，小心被抓哦~",
    "ALL IN 他！",
    "辛辛苦苦几十年，一把回到解放前。",
    "你真是个演员",
    "玩小的没啥意思，来把大的！",
};

}  // namespace felt
