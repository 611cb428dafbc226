#pragma once
// One level tab of the room list: its button, its highlight and the page it builds when chosen.
#include <functional>

namespace eng {
class Node;
namespace ui {
class Button;
}
}  // namespace eng

namespace felt {

class RoomTab {
public:
    // Binds Sprite_selectedbg under the button (eng::Error naming the layout when it is missing).
    RoomTab(eng::ui::Button& button, const char* layout, std::function<void()> listener);

    int state() const { return state_; }
    void setState(int state);
    // The action that builds the tab's page.
    void build() const { listener_(); }
    eng::ui::Button& button() const { return button_; }

private:
    eng::ui::Button& button_;
    eng::Node& selectedbg_;
    std::function<void()> listener_;
    int state_ = 0;
};

}  // namespace felt
