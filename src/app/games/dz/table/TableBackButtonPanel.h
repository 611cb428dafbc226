#pragma once
// The menu that drops from the top-left corner of a cash table: leave, stand up, change table and
// hand review. The table scene makes a new one on every tap of its menu button and places it; the
// menu closes itself after any of its buttons and on "TablebackButtonView_recycling". It never
// waits for the server: standing up comes back as 233, a new table as 221.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/games/dz/table/TableEvents.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "packages/mvc/Require.h"

namespace felt {

class TableBackButtonPanel : public eng::Node, public LayoutParts {
public:
    static constexpr const char* NAME = "TableBackButtonPanel";
    static constexpr const char* LAYOUT = "dz/dz_table_backbutton";

    // Throws eng::Error when the layout lacks one of the four buttons.
    static std::shared_ptr<TableBackButtonPanel> create();

    void quitTable();
    void standUp();
    void changeDesk();
    void review();
    void recycleButtonView();

    // The layout's root, whose size is the menu's.
    eng::Node* getRoot() const { return root_.get(); }

    void onEnter() override;
    void onExit() override;

private:
    eng::NodePtr root_;
    eng::ListenerId recycling_ = 0;

    void init();
    // Runs send at once when the player takes no part in the hand (own state one of the given),
    // otherwise only after the player confirms in a dialog.
    static void askUnlessOutOfHand(std::initializer_list<int64_t> outOfHand, std::function<void()> send);
};

}  // namespace felt
