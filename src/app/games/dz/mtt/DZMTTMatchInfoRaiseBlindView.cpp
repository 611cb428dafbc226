/*
 * Fills a list with a match's blind levels and asks the server only when the model does not hold
 * them yet. The reply event, or onEnter when nothing was asked, leads to refreshData, which copies
 * the levels and leaves a timer to add the remaining rows through addRow.
 */
#include "app/games/dz/mtt/DZMTTMatchInfoRaiseBlindView.h"

#include <string>

#include "app/games/dz/mtt/DZMTTLogic.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/ListView.h"

namespace felt {

std::shared_ptr<DZMTTMatchInfoRaiseBlindView> DZMTTMatchInfoRaiseBlindView::create(int64_t matchID) {
    auto view = std::make_shared<DZMTTMatchInfoRaiseBlindView>();
    view->init(matchID);
    return view;
}

void DZMTTMatchInfoRaiseBlindView::init(int64_t matchID) {
    initTab(matchID, "DZMTTMatchInfoRaiseBlindView", LAYOUT);
    require<eng::ui::ListView>("ListView_raiseblind");
    listen(EVENT_MTT_UPDATE_MATCH_UP_BLIND, this, [this](int64_t) { refreshData(); });
    DZMTTModel* m = model();
    if (m && m->isNeedQueryRaiseBlind(matchID)) {
        waiting_ = true;
        if (DZMTTLogic* l = logic()) l->queryUpBlindInfo(matchID);
    }
}

void DZMTTMatchInfoRaiseBlindView::onEnter() {
    DZMTTMatchInfoTab::onEnter();
    // Levels already in the model bring no reply event, so they are drawn here; entering again
    // keeps the rows already added.
    if (!waiting_ && added_ == 0 && pending_.empty()) refreshData();
}

void DZMTTMatchInfoRaiseBlindView::refreshData() {
    unschedule("rows");
    require<eng::ui::ListView>("ListView_raiseblind").removeAllItems();
    pending_.clear();
    added_ = 0;
    const DZMatchInfo* info = match();
    if (!info || !info->raiseBlind || info->raiseBlind->empty()) return;
    waiting_ = false;
    // A copy, because the model may replace the record between two timer ticks.
    pending_ = *info->raiseBlind;
    addRow();
    // The guard keeps size() - 2 from wrapping for a single level. Five levels give one row now
    // and a repeat count of 3, that is four timed runs.
    if (pending_.size() > 1)
        schedule([this](float) { addRow(); }, ROW_INTERVAL, static_cast<unsigned>(pending_.size() - 2), ROW_INTERVAL,
                 "rows");
}

void DZMTTMatchInfoRaiseBlindView::addRow() {
    if (added_ >= pending_.size()) return;
    const DZMatchBlindLevel& level = pending_[added_++];
    eng::NodePtr row = makeRow(ROW_LAYOUT, added_);
    setText(row.get(), "Text_rank", std::to_string(level.level));
    setText(row.get(), "Text_mz", std::to_string(level.smallBlind) + "/" + std::to_string(level.bigBlind));
    setText(row.get(), "Text_qz", std::to_string(level.frontBet));
    setText(row.get(), "Text_time", std::to_string(level.duration));
    require<eng::ui::ListView>("ListView_raiseblind").pushBackItem(row);
}

}  // namespace felt
