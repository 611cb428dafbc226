#pragma once
// One beginner room button of the room list, bound to a cell node of "dz/dz_list_chuji".
#include <cstdint>
#include <optional>
#include <string>

#include "packages/mvc/Event.h"

namespace eng {
class Label;
class Node;
namespace ui {
class Button;
class GlyphLabel;
}  // namespace ui
}  // namespace eng

namespace felt {

struct DZRoomInfo;

// The tapped cell's room; empty while the cell has none.
inline constexpr Event<std::optional<int64_t>> EVENT_LOWROOM_CELL_CLICK{"LowRoom_CellClick"};

class LowRoomListCell {
public:
    // index 1-6; eng::Error naming the layout when the cell lacks one of its nodes.
    LowRoomListCell(eng::Node& cell, int index, const char* layout);

    // Shows the room and makes the cell visible; nullptr hides it.
    void fill(const DZRoomInfo* room);
    const std::optional<int64_t>& roomId() const { return roomId_; }
    int index() const { return index_; }
    eng::Node& node() const { return cell_; }

    // The take-in as the glyph set writes it: whole 亿 then ";", whole 万 then ":", or the number.
    static std::string takeInText(int64_t amount);

private:
    eng::Node& cell_;
    int index_;
    eng::ui::Button& button_;
    eng::ui::GlyphLabel& number_;
    eng::Label& players_;
    eng::Label& blinds_;
    std::optional<int64_t> roomId_;
};

}  // namespace felt
