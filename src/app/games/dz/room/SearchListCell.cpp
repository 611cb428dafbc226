/*
 * Turns one table's data into a list row: it loads the layout, takes the row button out of it,
 * fills the labels, the bar and the two icons, and hooks up the tap. The values are written once,
 * so a changed table needs a new row.
 */
#include "app/games/dz/room/SearchListCell.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/room/DZRoomModel.h"
#include "engine/Label.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<eng::ui::Button> SearchListCell::create(const DZRoomTableInfo& table, std::function<void()> onTap) {
    eng::LoadedLayout layout = eng::LayoutLoader::getInstance().load(LAYOUT);
    auto& button = require<eng::ui::Button>(layout.root.get(), "Button_list", LAYOUT);
    // This shared pointer must be taken before the button leaves its parent; it keeps the row
    // alive when the rest of the layout goes at the end of the method.
    auto row = std::static_pointer_cast<eng::ui::Button>(button.shared_from_this());
    row->removeFromParent(false);  // keeps its touch listener

    auto text = [&](const char* name, const std::string& s) {
        auto& label = require<eng::Label>(row.get(), name, LAYOUT);
        setDefaultFont(&label);
        label.setString(s);
    };
    text("Text_fm", fmt::format("{}（{}）", table.roomName, table.id));
    // Small blind over big blind, the small one being half: a big blind of 200 reads 100/200.
    text("Text_sl", fmt::format("{}/{}", table.bigBlind / 2, table.bigBlind));
    text("Text_xd", fmt::format("{}/{}", table.minTakeMoney, table.maxTakeMoney));
    text("Text_jd", fmt::format("{}/{}", table.playerNum, table.seatNum));
    require<eng::ui::LoadingBar>(row.get(), "LoadingBar_1", LAYOUT)
        .setPercent(fillPercent(table.playerNum, table.seatNum));
    require(row.get(), "Sprite_icon", LAYOUT).setVisible(table.flag != 0);
    require(row.get(), "Sprite_hb", LAYOUT).setVisible(table.actionFlag != 0);
    felt::onClick(*row, std::move(onTap));
    return row;
}

float SearchListCell::fillPercent(int64_t players, int64_t seats) {
    // Also keeps the division below from a zero seat count. 3 players on 9 seats give about 33.3;
    // 12 on 9 would give 133.3 and are held at 100.
    if (seats <= 0 || players <= 0) return 0;
    return static_cast<float>(std::min<double>(100.0, static_cast<double>(players) * 100.0 / static_cast<double>(seats)));
}

}  // namespace felt
