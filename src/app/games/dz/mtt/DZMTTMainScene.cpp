/*
 * Shows the tournaments as rows and passes the player's taps on to the client. The list is sorted
 * in place inside the model, so a row's position is also its index in the model's list; filling
 * rows relies on that. Data comes in by events: a new list sorts and lays out all rows, while a
 * sign-up or cancel result refreshes only the row concerned. Two timers ask for player counts and
 * move the clock.
 */
#include "app/games/dz/mtt/DZMTTMainScene.h"

#include <algorithm>
#include <utility>

#include "app/MyApp.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "app/games/dz/mtt/DZMTTOneItem.h"
#include "app/games/dz/mtt/DZMatchTableView.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {

void registerDZMTTViews(ViewRegistry& views) {
    views.add<DZMTTMainScene>(VIEW_ROOT_DZ_MTT, DZMTTMainScene::NAME, DZMTTMainScene::RESOURCE_FILENAME);
    views.add<DZMatchTableView>(VIEW_ROOT_DZ_MTT, DZMatchTableView::NAME, DZMatchTableView::RESOURCE_FILENAME);
}

namespace {

// Both lookups run at each use and can return null, so callers check before using the result.
DZMTTLogic* logic() { return Registry::shared().get<DZMTTLogic>("DZMTTLogic"); }
DZMTTModel* model() { return Registry::shared().get<DZMTTModel>("DZMTTModel"); }

// 0 is open for sign-up, 1 not yet open, 2 started. With sign-up from 100 and start at 200, a time
// of 50 gives 1, 100 gives 0 and 200 gives 2. The start is tested first, so it wins if the two
// times are out of order.
int phaseOf(const DZMatchInfo& m, int64_t now) {
    if (now >= m.startTime) return 2;
    return now >= m.startSignTime ? 0 : 1;
}

void addDialog(DZPopupParams p) {
    // Without a running scene the dialog is dropped.
    if (auto* scene = eng::Director::getInstance().getRunningScene()) scene->addChild(DZPopupLayer::create(std::move(p)), 20);
}

}  // namespace

void DZMTTMainScene::sortList(std::vector<DZMatchInfo>& list, int64_t now) {
    // now is fixed for the whole sort, so no tournament changes phase between two comparisons.
    // Being stable, the sort keeps full ties in their previous order and their rows do not swap
    // places on a refresh.
    std::stable_sort(list.begin(), list.end(), [now](const DZMatchInfo& a, const DZMatchInfo& b) {
        if (a.level != b.level) return a.level > b.level;
        const int pa = phaseOf(a, now), pb = phaseOf(b, now);
        if (pa != pb) return pa < pb;
        return a.startTime < b.startTime;
    });
}

void DZMTTMainScene::onCreate() {
    initLobby("Sprite_mttbg", "ListView_1");
    // Listeners come before the query below, so its answer finds the scene listening.
    initListener();
    DZMTTModel* m = model();
    if (!m || m->isNeedQueryMatchList()) {
        if (auto* l = logic()) l->queryMatchInfoList();
    } else {
        // The model already has a list. Showing it waits for onViewEnter, which clears the flag so
        // that this happens once.
        showOnStage_ = true;
    }
    schedule([](float) {
        if (auto* l = logic()) l->queryAllPlayerCnt();
    }, COUNT_QUERY, "DZMTTMainScene:counts");
    schedule([this](float) {
        if (DZMTTModel* mm = model()) freshClock(mm->serverNow());
    }, 1.0f, "DZMTTMainScene:clock");
}

void DZMTTMainScene::initListener() {
    listen(EVENT_MTT_LIST_SIGN_IN, this, [this](int64_t id) { signIn(id); });
    listen(EVENT_MTT_LIST_SIGN_OUT, this, [this](int64_t id) { signOut(id); });
    listen(EVENT_MTT_LIST_ENTER_MATCH, this, [this](int64_t id) { enterMatch(id); });
    listen(EVENT_MTT_UPDATE_MATCH_INFO_LIST, this, &DZMTTMainScene::freshList);
    listen(EVENT_MTT_SIGN_IN_RESPONSE, this, [this](const DZMTTResultData& r) {
        // The row is redrawn before the result is shown, and only for a sign-up that succeeded;
        // showSignInResult runs for each result.
        if (r.result == 1) freshMatch(r.matchID);
        showSignInResult(r);
    });
    listen(EVENT_MTT_SIGN_OUT_RESPONSE, this, &DZMTTMainScene::signOutResult);
    listen(EVENT_MTT_ENTER_MATCH_RESPONSE, this, [this](const DZMTTResultData&) {
        // The table view is registered under this root, so the root is added before the scene is
        // entered by name. The result needs no check, as the client raises this event for
        // admission only.
        getApp()->addViewRootPath(VIEW_ROOT_DZ_MTT);
        getApp()->enterScene(DZMatchTableView::NAME);
    });
    listen(EVENT_DZ_COMMON_UPDATE_MONEY, this, &DZMTTMainScene::freshMoney);
    // Resumes the listeners added above, so it stays after the last of them.
    eng::Director::getInstance().getEventDispatcher().resumeListenersForNode(this, true);
}

void DZMTTMainScene::onViewEnter() {
    DZMatchLobby::onViewEnter();
    // Sets the clock at once instead of leaving it until the first tick of the one-second timer.
    if (DZMTTModel* m = model()) freshClock(m->serverNow());
    if (showOnStage_) {
        showOnStage_ = false;
        freshList();
    }
}

void DZMTTMainScene::freshList() {
    DZMTTModel* m = model();
    if (!m) return;
    // Sorts the model's own vector, not a copy, and must run before the rows are laid out from it
    // by index.
    sortList(m->getMatchList(), m->serverNow());
    showWholeList();
}

size_t DZMTTMainScene::matchCount() const {
    DZMTTModel* m = model();
    // No model counts as an empty list. fillRow uses the model unchecked and so may only be called
    // for positions below this count.
    return m ? m->getMatchList().size() : 0;
}

// Reuses the row at this position by giving it another match id, or appends one new row. Positions
// must therefore be filled in ascending order: with three rows, 3 appends the fourth, but 4 would
// index past the end.
void DZMTTMainScene::fillRow(size_t position) {
    if (position >= list_.size()) {
        auto row = DZMTTOneItem::create();
        listView()->pushBackItem(row->getItem());
        list_.push_back(std::move(row));
    }
    list_[position]->setMatchID(model()->getMatchList()[position].matchID);
}

// The widget and list_ shrink together, so that equal positions keep meaning the same row. There
// must be at least one row.
void DZMTTMainScene::removeLastRow() {
    listView()->removeLastItem();
    list_.pop_back();
}

eng::Node* DZMTTMainScene::rowNode(size_t position) const { return list_[position]->getItem().get(); }

// Does nothing for a tournament that has no row yet.
void DZMTTMainScene::freshMatch(int64_t matchID) {
    for (auto& row : list_)
        if (row->getMatchID() == matchID) row->freshData();
}

// Nothing is sent until the player confirms. The dialog captures only the id and looks the client
// up when tapped, so it does not depend on this scene.
void DZMTTMainScene::signIn(int64_t matchID) {
    DZPopupParams p;
    p.content = DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_UP_TIPS");
    p.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN"), {}, {}},
                 {DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"), {}, [matchID] {
                      if (auto* l = logic()) l->requestSignMatch(matchID);
                  }}};
    addDialog(std::move(p));
}

void DZMTTMainScene::signOut(int64_t matchID) {
    DZPopupParams p;
    p.content = DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_OUT_TIPS");
    // Here the confirming button comes first, the reverse of the sign-up dialog.
    p.btnData = {{DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_OUT_OK_BTN"), {}, [matchID] {
                      if (auto* l = logic()) l->requestSignOutMatch(matchID);
                  }},
                 {DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN_THINK"), {}, {}}};
    addDialog(std::move(p));
}

void DZMTTMainScene::signOutResult(const DZMTTResultData& r) {
    if (r.result == 1)
        freshMatch(r.matchID);
    else
        DZCommonView::showDefaultFloatBar(DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_OUT_FAILED"));
}

void DZMTTMainScene::enterMatch(int64_t matchID) {
    // The scene does not change here; that waits for the enter response event.
    if (auto* l = logic()) l->requestEnterMatch(matchID);
}

}  // namespace felt
