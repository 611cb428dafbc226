#pragma once
// One check box of the pre-action layer: a wide button holding the box and its label. A tap
// toggles the box and raises PREPLAY_CHECK with the position.
#include <cstdint>
#include <memory>
#include <string>

#include "app/games/dz/table/TablePlayRecords.h"
#include "engine/Node.h"

namespace eng {
class Label;
namespace ui {
class Button;
class CheckBox;
}  // namespace ui
}  // namespace eng

namespace felt {

class TablePreButton {
public:
    static constexpr const char* LAYOUT = "dz/dz_pre_button";

    // The label of a pre-action: its text, with the amount (plain below 10000, else two decimals
    // cut and 万 or 亿) in place of %s when it has one. Empty for an unknown id.
    static std::string labelOf(const PreOperateData& op);

    // node: a layout with Button_1 holding CheckBox_2 and Text_1; position 1-3.
    TablePreButton(eng::NodePtr node, int position);

    void setOperate(const PreOperateData& op);
    void setIsCheck(bool on);
    bool isChecked() const;

    eng::Node* getRoot() const { return root_.get(); }
    eng::ui::Button* getButton() const { return button_.get(); }
    eng::Label* getLabel() const { return label_.get(); }

private:
    eng::NodePtr root_;
    std::shared_ptr<eng::ui::Button> button_;
    std::shared_ptr<eng::ui::CheckBox> checkBox_;
    std::shared_ptr<eng::Label> label_;
    int position_;
};

}  // namespace felt
