/*
 * Decides what the player's control strip shows each time the seat to act changes. It compares the
 * player's drawn seat with the acting one, then looks at the player's state, and shows the action
 * layer, the pre-action layer or nothing. Each outcome also raises an event that hides the chat
 * button on the player's own turn and shows it otherwise.
 */
#include "app/games/dz/table/TablePlayPanel.h"
#include "app/games/dz/table/TableEvents.h"

#include "app/common/Registry.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Layout.h"

namespace felt {

TablePlayPanel::TablePlayPanel(eng::NodePtr node) : root_(std::move(node)) {
    if (!root_) root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    playLayer_ = std::make_unique<TablePlayLayer>(
        requireTableNode<eng::ui::Layout>(root_.get(), "Panel_playbutton", "TablePlayPanel"));
    prePlayLayer_ =
        std::make_unique<TablePrePlayLayer>(requireTableNode<eng::Node>(root_.get(), "Panel_preplay", "TablePlayPanel"));
}

void TablePlayPanel::setOperateSeat(int seat) {
    auto chatButton = [](bool shown) { raise(EVENT_TABLE_HIDE_OR_SHOW_CHAT_BTN, shown); };
    auto model = Registry::shared().getShared<TableModel>("DZTableModel");
    auto self = model ? model->getSelfInfo() : nullptr;
    // Merely looking on is normal and stays silent; only a missing model is logged.
    if (!self || self->seat < 0) {
        if (!model) eng::log::warn("TablePlayPanel:setOperateSeat: no table model");
        setVisible(false);
        chatButton(true);
        return;
    }
    if (self->client_seat == seat) {
        setVisible(true);
        // Comes before the action layer is shown, because that step reads the pre-action choice
        // from the model and may act on it immediately.
        prePlayLayer_->freshPanel();
        playLayer_->setVisible(true);
        prePlayLayer_->setVisible(false);
        chatButton(false);
        return;
    }
    // A player who has folded or is all-in has nothing left to choose in advance, so the strip is
    // hidden below.
    if (self->state > 0 && self->state != PlayerState::fold && self->state != PlayerState::allin) {
        setVisible(true);
        playLayer_->setVisible(false);
        prePlayLayer_->setVisible(true);
        prePlayLayer_->freshPanel();
        chatButton(true);
        return;
    }
    setVisible(false);
    chatButton(true);
}

void TablePlayPanel::setVisible(bool shown) { root_->setVisible(shown); }

void TablePlayPanel::reset() { prePlayLayer_->reset(); }

}  // namespace felt
