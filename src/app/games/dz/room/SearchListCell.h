#pragma once
// One table row of the room list, made from "dz/dz_list_buttonlist": the row button, taken out of
// its layout and used as the list item.
#include <cstdint>
#include <functional>
#include <memory>

namespace eng::ui {
class Button;
}

namespace felt {

struct DZRoomTableInfo;

class SearchListCell {
public:
    static constexpr const char* LAYOUT = "dz/dz_list_buttonlist";

    // The filled row; a tap calls onTap. Throws eng::Error when the layout lacks a node.
    static std::shared_ptr<eng::ui::Button> create(const DZRoomTableInfo& table, std::function<void()> onTap);

    // The bar's fill in per cent: 0 for a table reported without seats, never above 100.
    static float fillPercent(int64_t players, int64_t seats);
};

}  // namespace felt
