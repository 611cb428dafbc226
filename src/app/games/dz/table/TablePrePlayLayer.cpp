/*
 * Offers three pre-actions and keeps the player's choice in step with the table model. freshPanel
 * reads the stored choice and the amounts from the model, rebuilds buttonData_ and ends in
 * freshData, which drops a choice for the middle box once its offer has changed. Taps arrive as
 * events in onCheck, which makes the boxes exclusive and writes the choice back through store.
 */
#include "app/games/dz/table/TablePrePlayLayer.h"
#include "app/games/dz/table/TableEvents.h"

#include <algorithm>
#include <any>

#include "app/common/Registry.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace felt {

// Only the middle slot varies. With a stack of 300, an amount to call of 200 offers callAmount
// 200, while 300 or 500 offers allin, since the call would take the whole stack.
std::array<PreOperateData, 3> TablePrePlayLayer::preActionsOf(bool canPass, int64_t follow, int64_t stack) {
    const PreOperateData callAny{PreOperateId::callAny, {}}, checkOrFold{PreOperateId::checkOrFold, {}};
    if (canPass) return {callAny, PreOperateData{PreOperateId::autoCheck, {}}, checkOrFold};
    if (follow >= stack) return {callAny, PreOperateData{PreOperateId::allin, {}}, checkOrFold};
    return {callAny, PreOperateData{PreOperateId::callAmount, follow}, checkOrFold};
}

TablePrePlayLayer::TablePrePlayLayer(eng::NodePtr node) : root_(std::move(node)) {
    for (int i = 1; i <= 3; ++i)
        t_button_[static_cast<size_t>(i - 1)] = std::make_unique<TablePreButton>(
            requireTableNode<eng::Node>(root_.get(), "PreOp_" + std::to_string(i), "TablePrePlayLayer"), i);
    // The handler captures this, so the destructor has to remove the listener.
    listener_ = listen(EVENT_PRE_PLAY_CHECK, root_.get(), [this](const PrePlayCheckData& data) { onCheck(data); });
}

TablePrePlayLayer::~TablePrePlayLayer() { eng::Director::getInstance().getEventDispatcher().removeListener(listener_); }

void TablePrePlayLayer::setVisible(bool shown) { root_->setVisible(shown); }

void TablePrePlayLayer::freshPanel() {
    auto model = Registry::shared().getShared<TableModel>("DZTableModel");
    if (!model) {
        eng::log::warn("TablePrePlayLayer:freshPanel: no table model");
        return;
    }
    auto self = model->getSelfInfo();
    // Without a seated, active own record the panel keeps its last content.
    if (!self || self->seat < 0 || self->state == 0) return;
    int64_t follow = model->getCurNeedBet();
    int64_t stack = self->money;
    if (follow < 0 || stack < 0) {
        eng::log::warn("TablePrePlayLayer:freshPanel: amount to call {} or stack {} below 0, taken as 0", follow, stack);
        follow = std::max<int64_t>(follow, 0);
        stack = std::max<int64_t>(stack, 0);
    }
    // The model clears the choice at hand start and at each round's end: the boxes follow it.
    selectData_ = model->getPreSelectData();
    for (int i = 1; i <= 3; ++i) getButton(i).setIsCheck(selectData_.index == i);
    // Must be rebuilt before freshData, which compares the stored choice with the new middle
    // offer.
    buttonData_ = preActionsOf(model->getCanCheck() == 1, follow, stack);
    for (size_t i = 0; i < 3; ++i) t_button_[i]->setOperate(buttonData_[i]);
    freshData();
}

// Boxes 1 and 3 offer the same action every time, so only a choice of box 2 can go stale. If the
// player ticked a call of 200 and the amount is now 400, the box is cleared and the empty choice
// stored; the player does not agree to 400 unasked.
void TablePrePlayLayer::freshData() {
    if (selectData_.index != 2) return;
    const PreOperateData& now = buttonData_[1];
    const bool same = selectData_.type == now.id &&
                      (selectData_.type != PreOperateId::callAmount || selectData_.value == now.value.value_or(0));
    if (same) {
        getButton(2).setIsCheck(true);
        return;
    }
    getButton(2).setIsCheck(false);
    selectData_ = {};
    store();
}

void TablePrePlayLayer::onCheck(const PrePlayCheckData& event) {
    if (event.index < 1 || event.index > 3) {
        eng::log::warn("TablePrePlayLayer:onCheck: position {} is none of 1-3", event.index);
        return;
    }
    // The tapped box has already flipped itself in its own handler; only the other two are cleared
    // here.
    for (int i = 1; i <= 3; ++i)
        if (i != event.index) getButton(i).setIsCheck(false);
    if (event.selected) {
        const PreOperateData& op = buttonData_[static_cast<size_t>(event.index - 1)];
        // The amount is kept for callAmount alone, the one action for which freshData compares it.
        selectData_ = {event.index, op.id, op.id == PreOperateId::callAmount ? op.value.value_or(0) : 0};
    } else {
        selectData_ = {};
    }
    store();
}

void TablePrePlayLayer::reset() {
    selectData_ = {};
    store();
    for (auto& b : t_button_) b->setIsCheck(false);
}

void TablePrePlayLayer::store() {
    if (auto model = Registry::shared().getShared<TableModel>("DZTableModel")) model->setPreSelectData(selectData_);
}

}  // namespace felt
