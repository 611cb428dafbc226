/*
 * Wraps one layout whose root carries visibility, whose button takes the taps and whose label
 * shows the text.
 */
#include "app/games/dz/table/TableQuickButton.h"

#include "app/games/dz/table/TablePlayRecords.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"

namespace felt {

TableQuickButton::TableQuickButton(eng::NodePtr node) : root_(std::move(node)) {
    btnQuick_ = requireTableNode<eng::ui::Button>(root_.get(), "Button_quick", "TableQuickButton");
    txtQuick_ = requireTableNode<eng::Label>(root_.get(), "Text_name", "TableQuickButton");
}

void TableQuickButton::setLabel(const std::string& text) { txtQuick_->setString(text); }
void TableQuickButton::setVisible(bool shown) { root_->setVisible(shown); }
void TableQuickButton::setTouchEnabled(bool on) { btnQuick_->setTouchEnabled(on); }

void TableQuickButton::addClickEventListener(std::function<void()> handler) {
    // Calling an empty std::function throws, so an empty handler is tested for at each tap and the
    // tap then does nothing.
    btnQuick_->addClickEventListener([handler = std::move(handler)](eng::ui::Widget*) {
        if (handler) handler();
    });
}

}  // namespace felt
