/*
 * Shows a tab's pictures by its state; choosing it first clears the whole tab group through an
 * event, then lets the listener fill the panel.
 */
#include "app/games/dz/table/chat/ChatMenuItem.h"

#include "app/games/dz/table/chat/ChatEvents.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/Require.h"

namespace felt {

namespace {
constexpr const char* LAYOUT = "dz/dz_table_communication";
}

ChatMenuItem::ChatMenuItem(eng::Node& node)
    : root_(&node),
      select_(&felt::require(&node, "Sprite_bg_selected", LAYOUT)),
      words_select_(&felt::require(&node, "Sprite_words_selected", LAYOUT)),
      words_(&felt::require(&node, "Sprite_words", LAYOUT)) {
    if (auto* w = dynamic_cast<eng::ui::Widget*>(root_))
        felt::onClick(*w, [this] {
            if (state_ == 0) setState(1);
        });
    refuseData(0);
}

void ChatMenuItem::setState(int state) {
    // The state is written last because the event makes the panel call setState(0) on this tab
    // too; written earlier, the 1 would be lost.
    if (state == 1) {
        raise(EVENT_CHAT_FRESH_TAB);
        if (listener_) listener_();
    }
    state_ = state;
    refuseData(state);
}

void ChatMenuItem::refuseData(int state) {
    select_->setVisible(state == 1);
    words_select_->setVisible(state == 1);
    words_->setVisible(state != 1);
}

}  // namespace felt
