/*
 * Extends the base profile popup with a prop strip laid over its body. create has to run the base
 * init before it adds the strip to bg(), and the strip has to exist before setUid, which passes
 * the player to both parts. The opener follows the same order: build, attach to the scene, then
 * set the uid.
 */
#include "app/games/dz/table/DZTablePlayerInfoView.h"

#include "app/common/Registry.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/dz/table/DZTablePropView.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/ui/Widget.h"

namespace felt {

namespace {
// The strip's place on the popup body: the free foot of the profile column.
constexpr eng::Vec2 STRIP_POSITION{160, 88};
}  // namespace

std::shared_ptr<DZTablePlayerInfoView> DZTablePlayerInfoView::create(DZCommonLogic* common, DZGameLogic* table) {
    auto view = std::make_shared<DZTablePlayerInfoView>();
    // May still be null when nothing is registered; setUid then can't tell the own card from
    // others.
    view->table_ = table ? table : Registry::shared().get<DZGameLogic>("DZGameLogic");
    view->init(common);
    view->propLayer = DZTablePropView::create(view->table_);
    view->propLayer->setAnchorPoint({0.5f, 0.5f});
    view->propLayer->setPosition(STRIP_POSITION);
    view->bg()->addChild(view->propLayer, 10);
    return view;
}

void DZTablePlayerInfoView::initUI() {
    DZPlayerInfoView::initUI();
    editBtn()->setVisible(false);
    addFriendBtn()->setVisible(false);
    delFriendBtn()->setVisible(false);
}

void DZTablePlayerInfoView::setUid(int64_t uid) {
    DZPlayerInfoView::setUid(uid);
    propLayer->setUid(uid);
    // The strip is filled first and then hidden on the own card. Without a table or own seat
    // record it stays shown.
    SeatRecordPtr self = table_ ? table_->getTableModel()->getSelfInfo() : nullptr;
    if (self && self->uid == uid) propLayer->setVisible(false);
}

void openTablePlayerCard(int64_t uid) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) {
        eng::log::info("openTablePlayerCard: no running scene for {}", uid);
        return;
    }
    auto card = DZTablePlayerInfoView::create();
    scene->addChild(card, DZTablePlayerInfoView::Z_ORDER);
    card->setUid(uid);
}

}  // namespace felt
