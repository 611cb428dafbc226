/*
 * Binds one menu entry to its layout node, reading the count out of the label text once, at
 * construction. The badge shows only for a count above 1, and taps are passed on as an event
 * carrying the index.
 */
#include "app/games/dz/hall/HallSceneMainMenu.h"

#include <fmt/format.h>

#include <limits>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

HallSceneMainMenu::HallSceneMainMenu(int64_t index, eng::Node& node, std::string_view layout) : index_(index) {
    auto& button = require<eng::ui::Button>(&node, "Button_gn", layout);
    auto& label = require<eng::Label>(&node, "Text_ts", layout);
    auto& badge = require(&node, "Sprite_ts0", layout);
    button.loadTextureNormal(fmt::format(ICON_FORMAT, index));
    count_ = countOf(label.getString());
    badge.setVisible(count_ > 1);
    // Held weakly, so hasBadge answers false once the node has gone.
    badge_ = badge.weak_from_this();
    // The index is captured by value and not through this, so the entry object may be moved
    // without upsetting the handler.
    onClick(button, [index] { raise(EVENT_HALL_MAIN_MENU_CALL, index); });
}

bool HallSceneMainMenu::hasBadge() const {
    auto badge = badge_.lock();
    return badge && badge->isVisible();
}

// Reading stops at the first character that is not a digit: "12 new" gives 12 and "x3" gives 0.
int64_t HallSceneMainMenu::countOf(std::string_view text) {
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // A count too long to hold is as good as a large one.
        if (n > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::numeric_limits<int64_t>::max();
        // The check above leaves room for any last digit, so this step cannot overflow.
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace felt
