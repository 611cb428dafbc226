/*
 * Shows the sit-and-go lobby by supplying the row operations that DZMatchLobby works with, on top
 * of the list in DZSNGModel. onCreate sets up the lobby, the listeners and the clock, then asks
 * DZSNGLogic for the whole list. When that arrives, EVENT_SNG_SHOW_ALL leads to showWholeList,
 * while single updates go to refreshOne. list_ and the list view hold the same rows in the same
 * order, so rows are added to and removed from both together.
 */
#include "app/games/dz/sng/DZSNGMainScene.h"

#include <ctime>
#include <utility>

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/sng/DZSNGLogic.h"
#include "app/games/dz/sng/DZSNGModel.h"
#include "app/games/dz/sng/DZSNGOneItem.h"
#include "app/games/dz/sng/DZSNGTableView.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {

void registerDZSNGViews(ViewRegistry& views) {
    views.add<DZSNGMainScene>(VIEW_ROOT_DZ_SNG, DZSNGMainScene::NAME, DZSNGMainScene::RESOURCE_FILENAME);
    views.add<DZSNGTableView>(VIEW_ROOT_DZ_SNG, DZSNGTableView::NAME, DZSNGTableView::RESOURCE_FILENAME);
}

namespace {

DZSNGModel* sngModel() { return Registry::shared().get<DZSNGModel>("DZSNGModel"); }

int64_t serverNow() {
    auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    // Falls back to the device's clock when the common model is not registered.
    return common ? common->getCurSvrTime() : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

void DZSNGMainScene::onCreate() {
    initLobby("Sprite_sngbg", "ListView_matchlist");
    listen(EVENT_SNG_ONE_REFRESH, this, [this](int64_t id) { refreshOne(id); });
    listen(EVENT_SNG_SHOW_ALL, this, &DZSNGMainScene::showWholeList);
    listen(EVENT_MTT_SIGN_IN_RESPONSE, this, [this](const DZMTTResultData& r) {
        // Result 1 redraws the match's row from the model; the answer is reported whatever the
        // result.
        if (r.result == 1) refreshOne(r.matchID);
        showSignInResult(r);
    });
    listen(EVENT_DZ_COMMON_UPDATE_MONEY, this, &DZSNGMainScene::freshMoney);
    eng::Director::getInstance().getEventDispatcher().resumeListenersForNode(this, true);

    schedule([this](float) { freshClock(serverNow()); }, 1.0f, "DZSNGMainScene:clock");
    // Called once by hand, since the schedule works in steps of one second and the clock would
    // start out blank or stale.
    freshClock(serverNow());
    freshMoney();
    // Sent last, when the listeners for the answer are in place.
    if (auto* logic = Registry::shared().get<DZSNGLogic>("DZSNGLogic")) logic->queryAllSNGMatch();
}

size_t DZSNGMainScene::matchCount() const {
    DZSNGModel* m = sngModel();
    return m ? m->getMatchList().size() : 0;
}

// Reuses the row at position or appends a new one. At most one row is added per call, so positions
// must be filled in order, and position must be below matchCount(), because the model is read here
// without a check.
void DZSNGMainScene::fillRow(size_t position) {
    if (position >= list_.size()) {
        auto row = DZSNGOneItem::create();
        listView()->pushBackItem(row->getItem());
        list_.push_back(std::move(row));
    }
    list_[position]->setData(sngModel()->getMatchList()[position]);
}

void DZSNGMainScene::removeLastRow() {
    listView()->removeLastItem();
    list_.pop_back();
}

eng::Node* DZSNGMainScene::rowNode(size_t position) const { return list_[position]->getItem().get(); }

void DZSNGMainScene::refreshOne(int64_t matchID) {
    DZSNGModel* m = sngModel();
    const SNGMatchInfo* info = m ? m->getMatchInfo(matchID) : nullptr;
    // An update may name a match the list does not hold; there is nothing to draw then.
    if (!info) return;
    for (auto& row : list_)
        if (row->getMatchIndex() == matchID) row->setData(*info);
}

}  // namespace felt
