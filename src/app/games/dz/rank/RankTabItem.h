#pragma once
// One tab of the rank panel: its button, the highlight and the selected caption, both shown only
// while the tab is selected. A tap on the unselected tab runs the panel's selection of it.
#include <functional>
#include <memory>
#include <string_view>

namespace eng {
class Node;
}
namespace eng::ui {
class Widget;
}

namespace felt {

class RankTabItem {
public:
    static constexpr const char* SELECTED_BG = "Sprite_bg_selected";
    static constexpr const char* SELECTED_WORDS = "Sprite_words_selected";

    // Binds the button and its two selected parts; throws eng::Error naming the layout and the
    // node when one is missing. `listener` runs on a tap while the tab is unselected.
    RankTabItem(eng::ui::Widget& button, std::string_view layout, std::function<void()> listener);

    // 0 unselected, 1 selected.
    int state() const { return state_; }
    void setSelected(bool selected);
    eng::ui::Widget& button() const { return button_; }

private:
    eng::ui::Widget& button_;
    eng::Node& bgSelected_;
    eng::Node& wordsSelected_;
    std::function<void()> listener_;
    int state_ = 0;
};

}  // namespace felt
