#pragma once
// The player's turn: three action buttons chosen from what the table model says the player may
// do, up to three quick raises and the raise slider. Every action goes out as 226 through the
// table client; the layer does not wait for the answer.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/games/dz/table/TableAddPanel.h"
#include "app/games/dz/table/TablePlayButton.h"
#include "app/games/dz/table/TablePlayRecords.h"
#include "app/games/dz/table/TableQuickButton.h"
#include "engine/Node.h"

namespace eng::ui {
class Layout;
}

namespace felt {

class TablePlayLayer {
public:
    static constexpr eng::Vec2 ADD_PANEL_POSITION{930, 70};

    // The situation of a turn, 0-4: whether the player may check, and the stack against the
    // amount to call and the big blind. Amounts are taken as they are (no negatives).
    static int situationOf(bool canPass, int64_t follow, int64_t stack, int64_t bigBlind);
    // The three buttons of a situation, left to right; follow is the call's amount.
    static std::array<OperateData, 3> buttonsOf(int situation, int64_t follow);
    // The quick raises for a call, the pots' sum and the stack, at most three; fractional bets are
    // cut to whole chips, and a raise whose bet would pass the int64 range is left out.
    static std::vector<QuickAddData> quickRaisesOf(int64_t call, int64_t pot, int64_t stack);
    // The pots' sum; a negative pot is left out and the sum stops at the int64 maximum.
    static int64_t potOf(const std::vector<int64_t>& ponds);

    // node: the layer's panel (Panel_playbutton) with FileNode_1-3, FileNode_jiazhu1-3 and
    // Image_quick; the slider is added to it.
    explicit TablePlayLayer(std::shared_ptr<eng::ui::Layout> node);

    // true refreshes from the model; false hides the layer and the slider.
    void setVisible(bool shown);
    void freshPanel();
    void freshQuickAdd();
    void onOperate(int position);
    void onQuickAdd(int position);
    void checkPreSelect();

    // Position 1-3 (left to right).
    TablePlayButton& getButton(int position) { return *t_button_.at(static_cast<size_t>(position - 1)); }
    TableQuickButton& getQuickButton(int position) { return *t_quickBtn_.at(static_cast<size_t>(position - 1)); }
    TableAddPanel& getAddPanel() { return addPanel_; }
    // The tutorial may replace records here and show them with the button's setOperate.
    std::array<OperateData, 3>& getButtonData() { return buttonData_; }
    const std::vector<QuickAddData>& getQuickData() const { return quickData_; }
    int getState() const { return state_; }
    eng::ui::Layout* getRoot() const { return root_.get(); }
    eng::Node* getQuickPanel() const { return quickPanel_.get(); }

private:
    std::shared_ptr<eng::ui::Layout> root_;
    std::array<std::unique_ptr<TablePlayButton>, 3> t_button_;
    std::array<std::unique_ptr<TableQuickButton>, 3> t_quickBtn_;
    eng::NodePtr quickPanel_;
    TableAddPanel addPanel_;
    std::array<OperateData, 3> buttonData_;
    std::vector<QuickAddData> quickData_;
    int state_ = 0;
    int64_t canPass_ = 0;
    int64_t follow_ = 0;
    int64_t bigBlind_ = 0;
    int64_t stack_ = 0;

    void setLayerTap(bool on);
    void send(int64_t id, int64_t bet = 0);
};

}  // namespace felt
