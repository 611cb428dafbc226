/*
 * Shows or hides a tab's highlight and caption with its state and passes taps to the listener. A
 * tap does not change the state itself: the tab stays unselected until setSelected(true) is called
 * from outside.
 */
#include "app/games/dz/rank/RankTabItem.h"

#include "engine/ui/Widget.h"
#include "packages/mvc/Require.h"

namespace felt {

RankTabItem::RankTabItem(eng::ui::Widget& button, std::string_view layout, std::function<void()> listener)
    : button_(button),
      bgSelected_(require(&button, SELECTED_BG, layout)),
      wordsSelected_(require(&button, SELECTED_WORDS, layout)),
      listener_(std::move(listener)) {
    setSelected(false);
    onClick(button_, [this] {
        if (state_ == 1) return;
        if (listener_) listener_();
    });
}

void RankTabItem::setSelected(bool selected) {
    state_ = selected ? 1 : 0;
    bgSelected_.setVisible(selected);
    wordsSelected_.setVisible(selected);
}

}  // namespace felt
