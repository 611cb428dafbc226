/*
 * Answers the four buttons of a table's drop-down menu and takes the menu off the scene after
 * each. Leaving is raised as an event for others to handle, while standing up and changing table
 * become requests to the table client. Those two first pass through a check of the player's own
 * state, which either sends at once or hands the request to a confirmation dialog. The dialog
 * belongs to the running scene, not to the menu, so it stays open once the menu is gone.
 */
#include "app/games/dz/table/TableBackButtonPanel.h"

#include <algorithm>
#include <string>

#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"

namespace felt {

namespace {

// Looked up on each call because a confirmed request may run long after the menu is gone. Callers
// need only test for null, since the miss is logged here.
std::shared_ptr<DZGameLogic> tableClient() {
    auto logic = Registry::shared().getShared<DZGameLogic>("DZGameLogic");
    if (!logic) eng::log::error("TableBackButtonPanel: no table client");
    return logic;
}

// The player's own state at the table; looking on (0) when there is no table model.
int64_t ownState() {
    auto model = Registry::shared().getShared<TableModel>("DZTableModel");
    auto self = model ? model->getSelfInfo() : nullptr;
    // Both state lists used in this file contain look, so a missing model or own record means the
    // request goes out without a dialog.
    return self ? self->state : PlayerState::look;
}

}  // namespace

std::shared_ptr<TableBackButtonPanel> TableBackButtonPanel::create() {
    auto menu = std::make_shared<TableBackButtonPanel>();
    menu->init();
    return menu;
}

void TableBackButtonPanel::init() {
    setName(NAME);
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);
    setContentSize(root_->getContentSize());
    bindParts(root_.get(), LAYOUT);
    const auto bind = [this](const char* name, void (TableBackButtonPanel::*fn)()) {
        felt::onClick(require<eng::ui::Button>(name), [this, fn] { (this->*fn)(); });
    };
    bind("Button_back", &TableBackButtonPanel::quitTable);
    bind("Button_standUp", &TableBackButtonPanel::standUp);
    bind("Button_changeDesk", &TableBackButtonPanel::changeDesk);
    bind("Button_review", &TableBackButtonPanel::review);
}

void TableBackButtonPanel::onEnter() {
    Node::onEnter();
    recycling_ = listen(EVENT_TABLE_BACK_BUTTON_RECYCLING, this, &TableBackButtonPanel::recycleButtonView);
}

void TableBackButtonPanel::onExit() {
    // The listener lives only while the menu is on stage. Setting the id back to 0 afterwards
    // keeps a second exit from removing it again.
    if (recycling_) eng::Director::getInstance().getEventDispatcher().removeListener(recycling_);
    recycling_ = 0;
    Node::onExit();
}

void TableBackButtonPanel::recycleButtonView() { removeFromParent(); }

void TableBackButtonPanel::askUnlessOutOfHand(std::initializer_list<int64_t> outOfHand, std::function<void()> send) {
    const int64_t state = ownState();
    if (std::find(outOfHand.begin(), outOfHand.end(), state) != outOfHand.end()) {
        send();
        return;
    }
    // With no scene to hold the dialog, the request is dropped, not sent unconfirmed.
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) {
        eng::log::error("TableBackButtonPanel: no running scene for the dialog");
        return;
    }
    DZPopupParams p;
    p.content = DZCommonWords::get("GLOBAL_DZ_QUIT_PLAY");
    // The cancel entry has no handler, so only the OK entry carries send.
    p.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN"), {}, {}},
                 {DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"), {}, std::move(send)}};
    scene->addChild(DZPopupLayer::create(std::move(p)));
}

void TableBackButtonPanel::quitTable() {
    eng::log::info("TableBackButtonPanel:quitTable");
    raise(EVENT_TABLE_QUIT);
    recycleButtonView();
}

void TableBackButtonPanel::standUp() {
    eng::log::info("TableBackButtonPanel:standUp");
    // The lambda captures nothing, so it can still run from the dialog after the menu is removed
    // below.
    askUnlessOutOfHand({PlayerState::look, PlayerState::fold, PlayerState::out}, [] {
        if (auto logic = tableClient()) logic->requestEnterStandBy();
    });
    recycleButtonView();
}

void TableBackButtonPanel::changeDesk() {
    eng::log::info("TableBackButtonPanel:changeDesk");
    askUnlessOutOfHand({PlayerState::look, PlayerState::fold}, [] {
        if (auto logic = tableClient()) logic->requestChangeTable(0);
    });
    recycleButtonView();
}

void TableBackButtonPanel::review() {
    eng::log::info("TableBackButtonPanel:review");
    recycleButtonView();
    DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_FUNCTION_NOT_READY_YET"));
}

}  // namespace felt
