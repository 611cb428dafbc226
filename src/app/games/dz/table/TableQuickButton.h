#pragma once
// One quick-raise button: a small button with its label.
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"

namespace eng {
class Label;
namespace ui {
class Button;
}
}  // namespace eng

namespace felt {

class TableQuickButton {
public:
    // node: a layout with Button_quick and Text_name.
    explicit TableQuickButton(eng::NodePtr node);

    void setLabel(const std::string& text);
    void setVisible(bool shown);
    void setTouchEnabled(bool on);
    // Replaces the tap handler.
    void addClickEventListener(std::function<void()> handler);

    eng::Node* getRoot() const { return root_.get(); }
    eng::ui::Button* getButton() const { return btnQuick_.get(); }
    eng::Label* getLabel() const { return txtQuick_.get(); }

private:
    eng::NodePtr root_;
    std::shared_ptr<eng::ui::Button> btnQuick_;
    std::shared_ptr<eng::Label> txtQuick_;
};

}  // namespace felt
