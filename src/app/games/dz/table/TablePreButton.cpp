/*
 * Turns a pre-action record into button text, and taps on the button into events. The constructor
 * finds the nodes and installs the tap handler, the one place here that raises an event.
 * setOperate and setIsCheck only push the label and the tick onto the screen, so the owner decides
 * which choice counts.
 */
#include "app/games/dz/table/TablePreButton.h"
#include "app/games/dz/table/TableEvents.h"

#include "app/common/QmConstant.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

namespace felt {

namespace {

// The larger unit is tested first because an amount that reaches it would pass the smaller test
// too. Negative amounts fall to the last line and read as 0.
std::string amountText(int64_t amount) {
    if (amount >= QmConstant::NUM_YI)
        return scaledText(amount, QmConstant::NUM_YI, 2) + DZCommonWords::get("GLOBAL_DZ_COMMON_YI");
    if (amount >= QmConstant::NUM_WAN)
        return scaledText(amount, QmConstant::NUM_WAN, 2) + DZCommonWords::get("GLOBAL_DZ_COMMON_WAN");
    return std::to_string(amount < 0 ? 0 : amount);
}

const char* textKey(int64_t id) {
    switch (id) {
        case PreOperateId::checkOrFold: return "GLOBAL_DZ_CHECKORFOLD";
        case PreOperateId::callAny: return "GLOBAL_DZ_FOLLOWANY";
        case PreOperateId::autoCheck: return "GLOBAL_DZ_AUTOCHECK";
        case PreOperateId::allin: return "GLOBAL_DZ_ALLIN";
        case PreOperateId::callAmount: return "GLOBAL_DZ_FOLLOW";
        default: return nullptr;
    }
}

}  // namespace

std::string TablePreButton::labelOf(const PreOperateData& op) {
    const char* key = textKey(op.id);
    if (!key) return {};
    std::string text = DZCommonWords::get(key);
    // The test is for presence, so an amount of 0 still replaces %s, with "0".
    if (op.value) {
        const auto at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, amountText(*op.value));
    }
    return text;
}

TablePreButton::TablePreButton(eng::NodePtr node, int position) : root_(std::move(node)), position_(position) {
    button_ = requireTableNode<eng::ui::Button>(root_.get(), "Button_1", "TablePreButton");
    checkBox_ = requireTableNode<eng::ui::CheckBox>(button_.get(), "CheckBox_2", "TablePreButton");
    label_ = requireTableNode<eng::Label>(button_.get(), "Text_1", "TablePreButton");
    setDefaultFont(label_.get());
    // The whole button takes the tap; the box only shows the choice.
    checkBox_->setTouchEnabled(false);
    button_->addClickEventListener([this](eng::ui::Widget*) {
        // Flipped before the raise, so that the event carries the new state.
        checkBox_->setSelected(!checkBox_->isSelected());
        raise(EVENT_PRE_PLAY_CHECK, PrePlayCheckData{position_, checkBox_->isSelected()});
    });
}

void TablePreButton::setOperate(const PreOperateData& op) {
    const std::string text = labelOf(op);
    // An unknown id still overwrites the label with empty text, so the previous action's name does
    // not linger.
    if (text.empty()) eng::log::warn("TablePreButton:setOperate: unknown pre-action {}", op.id);
    label_->setString(text);
}

void TablePreButton::setIsCheck(bool on) { checkBox_->setSelected(on); }
bool TablePreButton::isChecked() const { return checkBox_->isSelected(); }

}  // namespace felt
