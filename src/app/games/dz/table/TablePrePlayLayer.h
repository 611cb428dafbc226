#pragma once
// While others act: three check boxes with which the player picks an action in advance. The
// choice is kept in the table model, which the action layer fires from on the player's turn.
#include <array>
#include <cstdint>
#include <memory>

#include "app/games/dz/table/TablePlayRecords.h"
#include "app/games/dz/table/TablePreButton.h"
#include "app/games/dz/table/model/TableRecords.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace felt {

class TablePrePlayLayer {
public:
    // The three pre-actions, left to right, for whether the acting seat may check and the amount
    // to call against the own stack.
    static std::array<PreOperateData, 3> preActionsOf(bool canPass, int64_t follow, int64_t stack);

    // node: the layer (Panel_preplay) with PreOp_1-3. Hears PREPLAY_CHECK while on stage.
    explicit TablePrePlayLayer(eng::NodePtr node);
    ~TablePrePlayLayer();
    TablePrePlayLayer(const TablePrePlayLayer&) = delete;
    TablePrePlayLayer& operator=(const TablePrePlayLayer&) = delete;

    void setVisible(bool shown);
    void freshPanel();
    void freshData();
    void onCheck(const PrePlayCheckData& event);
    void reset();

    TablePreButton& getButton(int position) { return *t_button_.at(static_cast<size_t>(position - 1)); }
    const std::array<PreOperateData, 3>& getButtonData() const { return buttonData_; }
    const PreSelectData& getSelectData() const { return selectData_; }
    eng::Node* getRoot() const { return root_.get(); }

private:
    eng::NodePtr root_;
    std::array<std::unique_ptr<TablePreButton>, 3> t_button_;
    std::array<PreOperateData, 3> buttonData_;
    PreSelectData selectData_;
    eng::ListenerId listener_ = 0;

    void store();
};

}  // namespace felt
