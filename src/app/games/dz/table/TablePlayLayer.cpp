/*
 * Turns the table model's figures into the choices of a turn and sends the one picked. A refresh
 * reads the model, sorts the turn into one of five situations, fills the three buttons and the
 * quick raises from it, and finally applies any pre-action. Taps and pre-actions share the same
 * path through onOperate, which works on the records stored by the refresh, so a refresh must come
 * first. Raising takes two presses, one to open the slider and one to confirm, while a quick raise
 * goes out in one.
 */
#include "app/games/dz/table/TablePlayLayer.h"

#include <limits>

#include "app/common/Registry.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Log.h"
#include "engine/ui/Layout.h"

namespace felt {

namespace {

constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
// The quick-raise backdrop: room at its two ends together, and the room of one more button.
constexpr float QUICK_EDGE = 12;
constexpr float QUICK_PITCH = 106;

// A model amount the panel can work with: a negative one is logged and taken as 0, so it can
// neither show nor go out.
int64_t amountFromModel(int64_t v, const char* what) {
    if (v >= 0) return v;
    eng::log::warn("TablePlayLayer:freshPanel: {} {} below 0, taken as 0", what, v);
    return 0;
}

}  // namespace

// Tests run from the tightest stack upwards. With 200 to call and a big blind of 100, a stack of
// 200 gives 2, 300 gives 3 and 301 gives 4. When checking is allowed, a stack of 100 gives 0 and
// 101 gives 1. Situations 1 and 4 therefore leave the slider a minimum below the stack.
int TablePlayLayer::situationOf(bool canPass, int64_t follow, int64_t stack, int64_t bigBlind) {
    if (canPass) return stack <= bigBlind ? 0 : 1;
    if (follow >= stack) return 2;
    // A wrapped sum would turn negative and wrongly choose 4.
    if (stack <= saturatingAdd(follow, bigBlind)) return 3;
    return 4;
}

std::array<OperateData, 3> TablePlayLayer::buttonsOf(int situation, int64_t follow) {
    const OperateData fold{OperateId::fold, {}}, check{OperateId::check, {}}, allin{OperateId::allin, {}},
        raise{OperateId::raise, {}}, none{OperateId::none, {}}, call{OperateId::call, follow};
    // checkPreSelect depends on these places: fold is always on the left, check or call in the
    // middle, and all-in in the middle for 2 but on the right for 3.
    switch (situation) {
        case 0: return {fold, check, allin};
        case 1: return {fold, check, raise};
        case 2: return {fold, allin, none};
        case 3: return {fold, call, allin};
        default: return {fold, call, raise};
    }
}

int64_t TablePlayLayer::potOf(const std::vector<int64_t>& ponds) {
    int64_t pot = 0;
    for (int64_t p : ponds) {
        if (p < 0) {
            eng::log::warn("TablePlayLayer:freshQuickAdd: pot {} below 0 left out", p);
            continue;
        }
        pot = saturatingAdd(pot, p);
    }
    return pot;
}

// Pot shares have the call added on top, while the triple raise does not. With 100 to call, a pot
// of 500 and a stack of 1000, the candidates are 300, 350, 433 and 600, and dropping the third
// leaves 300, 350 and 600.
std::vector<QuickAddData> TablePlayLayer::quickRaisesOf(int64_t call, int64_t pot, int64_t stack) {
    std::vector<QuickAddData> out;
    auto add = [&](const char* txt, int64_t amount) {
        const int64_t bet = saturatingAdd(amount, call);
        // A sum that stopped at the limit looks the same as one that reached it exactly, so both
        // are left out.
        if (bet == MAX64) {
            eng::log::warn("TablePlayLayer:freshQuickAdd: {} passes the largest amount, left out", txt);
            return;
        }
        out.push_back({txt, bet});
    };
    // 3 * call < stack, without the product.
    if (call > 0 && call <= MAX64 / 3 && 3 * call < stack) {
        // The bound of MAX64 / 3 is tested before multiplying, so the product cannot overflow.
        out.push_back({"3倍反加", 3 * call});
    }
    if (pot > 0) {
        const int64_t half = pot / 2;                            // cut to whole chips
        // Dividing first avoids overflow from doubling a huge pot; the second term restores what
        // the division cut. A pot of 500 gives 332 + 1 = 333.
        const int64_t twoThirds = pot / 3 * 2 + pot % 3 * 2 / 3;  // floor(pot * 2 / 3)
        // stack > pot / 2 exactly when stack > its whole part, the same for two thirds.
        if (stack > half) add("1/2底池", half);
        if (stack > twoThirds) add("2/3底池", twoThirds);
        if (stack > pot) add("1倍底池", pot);
    }
    // There are only three quick buttons. Index 2 is the two-thirds raise only when all four are
    // present, hence the exact size test.
    if (out.size() == 4) out.erase(out.begin() + 2);
    return out;
}

TablePlayLayer::TablePlayLayer(std::shared_ptr<eng::ui::Layout> node) : root_(std::move(node)) {
    for (int i = 1; i <= 3; ++i) {
        auto& button = t_button_[static_cast<size_t>(i - 1)];
        button = std::make_unique<TablePlayButton>(
            requireTableNode<eng::Node>(root_.get(), "FileNode_" + std::to_string(i), "TablePlayLayer"), i);
        // The handlers keep a bare this, so the layer must stay alive at the same address while
        // its node can be tapped.
        button->addClickEventListener([this, i] { onOperate(i); });
        auto& quick = t_quickBtn_[static_cast<size_t>(i - 1)];
        quick = std::make_unique<TableQuickButton>(
            requireTableNode<eng::Node>(root_.get(), "FileNode_jiazhu" + std::to_string(i), "TablePlayLayer"));
        quick->addClickEventListener([this, i] { onQuickAdd(i); });
    }
    quickPanel_ = requireTableNode<eng::Node>(root_.get(), "Image_quick", "TablePlayLayer");
    addPanel_.setPosition(ADD_PANEL_POSITION);
    addPanel_.setVisible(false);
    root_->addChild(addPanel_.getRoot()->shared_from_this(), 10);
    root_->addClickEventListener([this](eng::ui::Widget*) {
        // A tap beside the open slider closes it and brings the buttons back.
        setLayerTap(false);
        freshPanel();
    });
    setLayerTap(false);
}

// Touch on the whole panel is on only while the slider is open, as its tap handler exists to close
// the slider.
void TablePlayLayer::setLayerTap(bool on) { root_->setTouchEnabled(on); }

void TablePlayLayer::setVisible(bool shown) {
    if (shown) {
        // The root is not shown here: freshPanel does that once it has found a seated player with
        // a nonzero state.
        freshPanel();
        return;
    }
    root_->setVisible(false);
    addPanel_.setVisible(false);
}

void TablePlayLayer::freshPanel() {
    addPanel_.setVisible(false);
    setLayerTap(false);
    auto model = Registry::shared().getShared<TableModel>("DZTableModel");
    if (!model) {
        eng::log::warn("TablePlayLayer:freshPanel: no table model");
        return;
    }
    canPass_ = model->getCanCheck();
    follow_ = model->getCurNeedBet();
    bigBlind_ = model->getTableInfo() ? model->getTableInfo()->bigBlind : 0;
    auto self = model->getSelfInfo();
    // Leaving here keeps the previous buttons, situation and quick raises as they were.
    if (!self || self->seat < 0 || self->state == 0) return;

    follow_ = amountFromModel(follow_, "amount to call");
    bigBlind_ = amountFromModel(bigBlind_, "big blind");
    stack_ = amountFromModel(self->money, "stack");
    quickPanel_->setVisible(false);
    const bool canPass = canPass_ == 1;
    state_ = situationOf(canPass, follow_, stack_, bigBlind_);
    // With nothing to call, the slider's minimum becomes the big blind alone and the triple raise
    // drops out.
    if (canPass) follow_ = 0;

    root_->setVisible(true);
    buttonData_ = buttonsOf(state_, follow_);
    for (size_t i = 0; i < 3; ++i) t_button_[i]->setOperate(buttonData_[i]);
    if (state_ == 0 || state_ == 1 || state_ == 4) freshQuickAdd();
    else quickData_.clear();
    // Has to come last: it may press a button at once, and that press reads the records filled
    // above.
    checkPreSelect();
}

// Uses the call and stack that freshPanel stored. Without a model the pot counts as 0, so only the
// triple raise can appear.
void TablePlayLayer::freshQuickAdd() {
    auto model = Registry::shared().getShared<TableModel>("DZTableModel");
    const int64_t pot = model ? potOf(model->getPonds()) : 0;
    quickData_ = quickRaisesOf(follow_, pot, stack_);
    quickPanel_->setVisible(!quickData_.empty());
    // The backdrop keeps its centre and hugs the buttons shown (laid out from its left edge).
    if (!quickData_.empty()) {
        const eng::Size size = quickPanel_->getContentSize();
        // The width grows with the count: one button gives 118, two give 224 and three give 330.
        quickPanel_->setContentSize({QUICK_EDGE + QUICK_PITCH * static_cast<float>(quickData_.size()), size.height});
    }
    for (size_t i = 0; i < t_quickBtn_.size(); ++i) {
        const bool shown = i < quickData_.size();
        if (shown) t_quickBtn_[i]->setLabel(quickData_[i].txt);
        t_quickBtn_[i]->setVisible(shown);
    }
}

void TablePlayLayer::onOperate(int position) {
    if (position < 1 || position > 3) {
        eng::log::warn("TablePlayLayer:onOperate: position {} is none of 1-3", position);
        return;
    }
    // A reference, so that changing it to confirm below alters the stored record and the next
    // press takes the confirm branch.
    OperateData& op = buttonData_[static_cast<size_t>(position - 1)];
    switch (op.id) {
        case OperateId::raise:
            op = OperateData{OperateId::confirm, {}};
            t_button_[static_cast<size_t>(position - 1)]->setOperate(op);
            addPanel_.setVisible(true);
            // With 200 to call, a big blind of 100 and a stack of 1000, the slider runs from 300
            // to 1000.
            addPanel_.setData({saturatingAdd(follow_, bigBlind_), stack_});
            setLayerTap(true);
            break;
        case OperateId::confirm: {
            const int64_t bet = addPanel_.getMoney();
            const AddData& range = addPanel_.getData();
            if (bet < 1 || bet < range.minBet || bet > range.maxBet)
                eng::log::warn("TablePlayLayer:onOperate: raise of {} outside {}-{} not sent", bet, range.minBet,
                               range.maxBet);
            else
                send(OperateId::raise, bet);
            addPanel_.setVisible(false);
            break;
        }
        case OperateId::check:
        case OperateId::call:
        case OperateId::fold:
        // These go out without an amount, a call included.
        case OperateId::allin: send(op.id); break;
        default: eng::log::warn("TablePlayLayer:onOperate: nothing to do for id {}", op.id); break;
    }
}

void TablePlayLayer::onQuickAdd(int position) {
    // Checked against the raises on offer, not the three buttons, because the list may be shorter.
    if (position < 1 || static_cast<size_t>(position) > quickData_.size()) {
        eng::log::warn("TablePlayLayer:onQuickAdd: no quick raise at {}", position);
        return;
    }
    const int64_t bet = quickData_[static_cast<size_t>(position - 1)].money;
    // A bet of 0 can occur: a pot of 1 with nothing to call has a half of 0. In send, 0 would mean
    // no amount.
    if (bet < 1) {
        eng::log::warn("TablePlayLayer:onQuickAdd: bet {} not sent", bet);
        return;
    }
    send(OperateId::raise, bet);
}

void TablePlayLayer::checkPreSelect() {
    auto model = Registry::shared().getShared<TableModel>("DZTableModel");
    if (!model) return;
    const PreSelectData choice = model->getPreSelectData();
    // In these two situations the middle button is check.
    const bool checkable = state_ == 0 || state_ == 1;
    switch (choice.index) {
        case 0: return;
        // Presses whatever stands in the middle: check, call or, in situation 2, all-in.
        case 1: onOperate(2); return;
        case 2:
            if (choice.type == PreOperateId::autoCheck) {
                // If checking is no longer possible, nothing is pressed and the player decides.
                if (checkable) onOperate(2);
            } else if (choice.type == PreOperateId::allin) {
                if (state_ == 2) onOperate(2);
                else if (state_ == 3) onOperate(3);
            } else if (choice.type == PreOperateId::callAmount) {
                // Only the amount the player agreed to: a call of another amount waits for the player.
                const OperateData& middle = buttonData_[1];
                if (middle.id == OperateId::call && middle.value == choice.value) onOperate(2);
                else eng::log::info("TablePlayLayer:checkPreSelect: call of {} no longer offered", choice.value);
            } else {
                eng::log::warn("TablePlayLayer:checkPreSelect: pre-action {} at 2 ignored", choice.type);
            }
            return;
        // Checks when that is free, otherwise folds with the left button.
        case 3: onOperate(checkable ? 2 : 1); return;
        default: eng::log::warn("TablePlayLayer:checkPreSelect: position {} ignored", choice.index); return;
    }
}

void TablePlayLayer::send(int64_t id, int64_t bet) {
    auto logic = Registry::shared().getShared<DZGameLogic>("DZGameLogic");
    if (!logic) {
        eng::log::warn("TablePlayLayer: no table client, operation {} not sent", id);
        return;
    }
    OperationRequest op;
    op.id = id;
    // A bet of 0 stands for no amount and leaves the request's field untouched.
    if (bet != 0) op.bet = bet;
    logic->requestOperation(op);
}

}  // namespace felt
