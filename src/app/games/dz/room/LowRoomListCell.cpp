/*
 * Puts one beginner room's take-in, player count and blinds on a button and reports a tap as an
 * event with the room's id.
 */
#include "app/games/dz/room/LowRoomListCell.h"

#include <fmt/format.h>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/room/DZRoomModel.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"
#include "packages/mvc/Require.h"

namespace felt {

LowRoomListCell::LowRoomListCell(eng::Node& cell, int index, const char* layout)
    : cell_(cell),
      index_(index),
      button_(require<eng::ui::Button>(&cell, "Button_1", layout)),
      number_(require<eng::ui::GlyphLabel>(&button_, "BmFont_number", layout)),
      players_(require<eng::Label>(&button_, "Text_rs", layout)),
      blinds_(require<eng::Label>(&cell, "Text_bs", layout)) {
    button_.loadTextureNormal(fmt::format("dz/image/dz_list/list_cjxz{}.png", index));
    button_.loadTexturePressed(fmt::format("dz/image/dz_list/list_cjxz{}a.png", index));
    setDefaultFont(&players_);
    setDefaultFont(&blinds_);
    // The id is read at the tap, so the handler follows every later fill(). It keeps this cell's
    // address, so the cell must stay where it was built.
    felt::onClick(button_, [this] { raise(EVENT_LOWROOM_CELL_CLICK, roomId_); });
}

void LowRoomListCell::fill(const DZRoomInfo* room) {
    cell_.setVisible(room != nullptr);
    if (!room) return;
    roomId_ = room->roomId;
    number_.setString(takeInText(room->defTakeMoney));
    players_.setString(std::to_string(room->playerNum));
    blinds_.setString(fmt::format("盲注：{}/{}", room->smallBlind, room->bigBlind));
}

// The larger unit is tested first, and the division drops the remainder: 250000000 gives "2;",
// 12345 gives "1:" and 9999 stays "9999".
std::string LowRoomListCell::takeInText(int64_t amount) {
    if (amount >= 100000000) return std::to_string(amount / 100000000) + ";";
    if (amount >= 10000) return std::to_string(amount / 10000) + ":";
    return std::to_string(amount);
}

}  // namespace felt
