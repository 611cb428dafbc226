#pragma once
// One of the lobby's six menu entries, bound to its node of the lobby layout: the icon button,
// the count the layout gives it and the badge behind that count. A tap raises
// HallSceneMainMenu_call with the entry's index; the lobby decides what it opens.
#include <cstdint>
#include <memory>
#include <string_view>

#include "packages/mvc/Event.h"

namespace eng {
class Node;
}

namespace felt {

inline constexpr Event<int64_t> EVENT_HALL_MAIN_MENU_CALL{"HallSceneMainMenu_call"};  // the entry's index

class HallSceneMainMenu {
public:
    static constexpr const char* ICON_FORMAT = "dz/image/dz_hall/hall_gn{}.png";

    // Binds Button_gn, Text_ts and Sprite_ts0 under node; throws eng::Error naming the layout and
    // the node when one is missing.
    HallSceneMainMenu(int64_t index, eng::Node& node, std::string_view layout);

    int64_t index() const { return index_; }
    // The number the layout wrote in Text_ts; 0 when it holds none.
    int64_t count() const { return count_; }
    // Whether the badge background shows (only for a count above 1).
    bool hasBadge() const;

    // The count of a label's text: its leading digits, 0 without any.
    static int64_t countOf(std::string_view text);

private:
    int64_t index_ = 0;
    int64_t count_ = 0;
    std::weak_ptr<eng::Node> badge_;
};

}  // namespace felt
