#pragma once
// A tab button of the chat panel over its layout node: state 0 shows only its words, state 1 the
// selected ground and the selected words. Only a tab in state 0 reacts to a tap: it raises
// "Chat_FreshTab" (the panel puts every tab back to 0), runs its function, then takes state 1.
#include <functional>

#include "engine/Node.h"

namespace felt {

class ChatMenuItem {
public:
    explicit ChatMenuItem(eng::Node& node);

    void setState(int state);
    int getState() const { return state_; }
    void setClickListener(std::function<void()> fn) { listener_ = std::move(fn); }
    // Shows the pictures of a state without running anything.
    void refuseData(int state);
    eng::Node& root() const { return *root_; }

private:
    eng::Node* root_;
    eng::Node* select_;
    eng::Node* words_select_;
    eng::Node* words_;
    int state_ = 0;
    std::function<void()> listener_;
};

}  // namespace felt
