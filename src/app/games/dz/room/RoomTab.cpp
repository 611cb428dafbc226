/*
 * Ties a tab's state number to its highlight, which shows for state 1 alone; a new tab starts at 0
 * with the highlight hidden.
 */
#include "app/games/dz/room/RoomTab.h"

#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

RoomTab::RoomTab(eng::ui::Button& button, const char* layout, std::function<void()> listener)
    : button_(button), selectedbg_(require(&button, "Sprite_selectedbg", layout)), listener_(std::move(listener)) {
    setState(0);
}

void RoomTab::setState(int state) {
    state_ = state;
    selectedbg_.setVisible(state == 1);
}

}  // namespace felt
