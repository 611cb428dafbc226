/*
 * Lists the prize places of a match, with the prizes taken from the model or asked for when it has
 * none. A reply event or onEnter starts refreshData, which resets the list, copies the places and
 * adds the first row; a timer then calls addRow for the others.
 */
#include "app/games/dz/mtt/DZMTTMatchInfoRewardView.h"

#include <string>

#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTMatchText.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ui/ListView.h"

namespace felt {

std::shared_ptr<DZMTTMatchInfoRewardView> DZMTTMatchInfoRewardView::create(int64_t matchID) {
    auto view = std::make_shared<DZMTTMatchInfoRewardView>();
    view->init(matchID);
    return view;
}

void DZMTTMatchInfoRewardView::init(int64_t matchID) {
    initTab(matchID, "DZMTTMatchInfoRewardView", LAYOUT);
    require<eng::ui::ListView>("ListView_reward");
    listen(EVENT_MTT_UPDATE_MATCH_REWARD, this, [this](int64_t) { refreshData(); });
    DZMTTModel* m = model();
    if (m && m->isNeedQueryRewards(matchID)) {
        waiting_ = true;
        if (DZMTTLogic* l = logic()) l->queryMatchRewardInfo(matchID);
    }
}

void DZMTTMatchInfoRewardView::onEnter() {
    DZMTTMatchInfoTab::onEnter();
    // When the prizes were already fetched, init asks nothing and no event is due, so the first
    // entry fills the list.
    if (!waiting_ && added_ == 0 && pending_.empty()) refreshData();
}

void DZMTTMatchInfoRewardView::refreshData() {
    // A fill still under way is stopped first; otherwise its ticks would go on beside those of the
    // new one.
    unschedule("rows");
    require<eng::ui::ListView>("ListView_reward").removeAllItems();
    pending_.clear();
    added_ = 0;
    const DZMatchInfo* info = match();
    if (!info || !info->rewards || info->rewards->empty()) return;
    waiting_ = false;
    pending_ = *info->rewards;
    addRow();
    if (pending_.size() > 1)
        schedule([this](float) { addRow(); }, ROW_INTERVAL, static_cast<unsigned>(pending_.size() - 2), ROW_INTERVAL,
                 "rows");
}

void DZMTTMatchInfoRewardView::addRow() {
    if (added_ >= pending_.size()) return;
    // The cursor moves before any early return, so a place that is skipped is not tried again on
    // the next tick.
    const DZMatchRewardPlace& place = pending_[added_++];
    std::string rank = std::to_string(place.rank);
    // Rank 4 with rankRange 3 reads "4~6"; a range of 1 or less shows the rank alone.
    if (place.rankRange > 1) {
        auto last = lastRewardPlace(place);
        if (!last) {
            eng::log::warn("DZMTTMatchInfoRewardView: prize place {} covers {} places; not listed", place.rank,
                           place.rankRange);
            return;
        }
        rank += "~" + std::to_string(*last);
    }
    eng::NodePtr row = makeRow(ROW_LAYOUT, added_);
    setText(row.get(), "Text_rank", rank);
    setText(row.get(), "Text_reward", getMatchRewardText(place));
    require<eng::ui::ListView>("ListView_reward").pushBackItem(row);
}

}  // namespace felt
