#pragma once
// The player's own control strip at the bottom of the table: the action layer on the player's
// turn, the pre-action layer while others act, never both.
#include <memory>

#include "app/games/dz/table/TablePlayLayer.h"
#include "app/games/dz/table/TablePrePlayLayer.h"
#include "engine/Node.h"

namespace felt {

class TablePlayPanel {
public:
    static constexpr const char* LAYOUT = "dz/dz_table_play";

    // node: Panel_play with Panel_playbutton and Panel_preplay; without one it loads its own.
    explicit TablePlayPanel(eng::NodePtr node = nullptr);

    // The drawn seat of the player now acting, or -1.
    void setOperateSeat(int seat);
    void setVisible(bool shown);
    // Clears the pre-action choice.
    void reset();

    TablePlayLayer& getPlayLayer() { return *playLayer_; }
    TablePrePlayLayer& getPrePlayLayer() { return *prePlayLayer_; }
    eng::Node* getRoot() const { return root_.get(); }

private:
    eng::NodePtr root_;
    std::unique_ptr<TablePlayLayer> playLayer_;
    std::unique_ptr<TablePrePlayLayer> prePlayLayer_;
};

}  // namespace felt
