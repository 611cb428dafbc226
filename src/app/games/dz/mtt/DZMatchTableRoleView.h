#pragma once
// A seat at a match table: the player card is the plain profile, without the prop strip, the
// edit button or the friend buttons.
#include "app/games/dz/table/TableRoleView.h"

namespace felt {

class DZMatchTableRoleView : public TableRoleView {
public:
    using TableRoleView::TableRoleView;
    void showPlayerInfoPanel() override;
};

}  // namespace felt
