/*
 * Shows a match's top list and rebuilds it whenever the rank event arrives. init asks for the list
 * at once and then on a timer, and each event leads to refreshData, which picks the live or the
 * final layout by the match's state in the model. The final layout also needs the prize places,
 * which this tab does not ask for itself.
 */
#include "app/games/dz/mtt/DZMTTMatchInfoRankView.h"

#include <string>

#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTMatchText.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/ListView.h"

namespace felt {

namespace {

// The prize place that covers place p, or nullptr.
const DZMatchRewardPlace* placeFor(const std::vector<DZMatchRewardPlace>& places, int64_t p) {
    // The first entry that fits wins. With rank 4 and rankRange 3 the last place is 6, so p = 5
    // matches, while 3 and 7 go on to the next entry.
    for (const auto& place : places) {
        if (place.rank > p) continue;
        auto last = lastRewardPlace(place);
        // A range running past the int64 end covers every place after its first.
        if (!last || p <= *last) return &place;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<DZMTTMatchInfoRankView> DZMTTMatchInfoRankView::create(int64_t matchID) {
    auto view = std::make_shared<DZMTTMatchInfoRankView>();
    view->init(matchID);
    return view;
}

void DZMTTMatchInfoRankView::init(int64_t matchID) {
    initTab(matchID, "DZMTTMatchInfoRankView", LAYOUT);
    require<eng::ui::ListView>("ListView_rank");
    require("Text_qzbt");
    // Must be in place before the first query, so that its reply finds a listener.
    listen(EVENT_MTT_UPDATE_MATCH_RANK, this, [this] { refreshData(); });
    query();
    schedule([this](float) { query(); }, QUERY_INTERVAL, "query");
}

void DZMTTMatchInfoRankView::query() {
    if (DZMTTLogic* l = logic()) l->queryMatchRank(matchID());
}

void DZMTTMatchInfoRankView::refreshData() {
    require<eng::ui::ListView>("ListView_rank").removeAllItems();
    const DZMatchInfo* info = match();
    if (!info) return;
    DZMTTModel* m = model();
    if (m && m->isMatchOver(matchID()))
        showResultRank(*info);
    else
        showRealTimeRank(*info);
}

void DZMTTMatchInfoRankView::showRealTimeRank(const DZMatchInfo& info) {
    if (!info.rankList) return;
    auto* list = &require<eng::ui::ListView>("ListView_rank");
    // Counts rows rather than using entry.rank, because the row background must alternate even
    // when ranks repeat or skip.
    size_t position = 0;
    for (const DZMatchTopEntry& entry : *info.rankList) {
        eng::NodePtr row = makeRow(ROW_LAYOUT, ++position);
        setText(row.get(), "Text_mc", std::to_string(entry.rank));
        setText(row.get(), "Text_player", entry.name);
        setText(row.get(), "Text_cm", std::to_string(entry.money));
        list->pushBackItem(row);
    }
}

void DZMTTMatchInfoRankView::showResultRank(const DZMatchInfo& info) {
    // The heading changes even when the top list or the prizes are still absent.
    setText(root(), "Text_qzbt", DZCommonWords::get("GLOBAL_DZ_MTT_REWARD"));
    if (!info.rankList || !info.rewards) return;
    auto* list = &require<eng::ui::ListView>("ListView_rank");
    const auto& top = *info.rankList;
    // Only places 1..n in a row that win something; the search never runs past the top list.
    for (size_t i = 0; i < top.size(); ++i) {
        // The prize goes by position in the list, while the row prints the entry's own rank. With
        // prizes for places 1 to 5 and ten entries, i = 5 asks for place 6, finds none and ends
        // the list after five rows.
        const DZMatchRewardPlace* place = placeFor(*info.rewards, static_cast<int64_t>(i) + 1);
        if (!place) break;
        eng::NodePtr row = makeRow(ROW_LAYOUT, i + 1);
        setText(row.get(), "Text_mc", std::to_string(top[i].rank));
        setText(row.get(), "Text_player", top[i].name);
        setText(row.get(), "Text_cm", getMatchRewardText(*place));
        list->pushBackItem(row);
    }
}

}  // namespace felt
