#pragma once
// The base of every popup: it owns its layout, stretches the backdrop over the window, centres the
// panel, opens and closes with the popup actions, closes once (a second tap or the back key while
// it shrinks does nothing), and holds a back-key entry while it is on stage. Callers add it to the
// running scene.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "packages/mvc/Require.h"

namespace felt {

struct PopupLayout {
    std::string layout;
    // Centred on the window; the open and close actions run on it.
    std::string panel = "Image_bg";
    // Stretched over the window; empty when the layout has none.
    std::string backdrop = "Image_color";
    bool backdropCloses = true;
    // Each of these closes the popup; the layout must have them.
    std::vector<std::string> closeButtons{"Button_x"};
    bool centre = true;
};

class Popup : public eng::Node, public LayoutParts {
public:
    // Starts the close: the exit action on the panel, then the popup leaves its parent. Once.
    void close();
    bool isClosing() const { return closing_; }

    void onEnter() override;
    void onExit() override;

    // A click that does nothing once the close has begun.
    void onClick(std::string_view name, std::function<void()> fn) const;
    void onClick(eng::ui::Widget& widget, std::function<void()> fn) const;

    eng::Node* root() const { return root_.get(); }
    // Still there after the close action has taken it out of the tree.
    eng::Node* panel() const { return panel_.get(); }

protected:
    // Loads the layout and sets the popup up as `parts` says, then starts the open action. Throws
    // eng::Error when the layout cannot be loaded or lacks a part it names.
    void initPopup(const std::string& viewName, const PopupLayout& parts);

    // Leaves the parent at once, without the exit action; nothing happens once a close has begun.
    void closeAtOnce();

    // Runs once, when the close begins.
    virtual void onClosing() {}
    // The back key; closes unless a popup says otherwise.
    virtual void onBackKey() { close(); }

private:
    eng::NodePtr root_;
    eng::NodePtr panel_;
    bool closing_ = false;
};

}  // namespace felt
