/*
 * Shows one of three boards at a time and moves between them on tab taps and model updates. A
 * selected tab either draws the cached board at once or hides the list and sends a query; the
 * update event later leads to the same drawing routine. A table pairs each tab with its button,
 * board type and the member functions that read, check and display it, so the flow is written
 * once. selectIdx_ decides which board may draw, and removed_ stops drawing after the panel has
 * gone.
 */
#include "app/games/dz/rank/DZRankView.h"

#include <string>

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/rank/DZRankLogic.h"
#include "app/games/dz/rank/DZRankModel.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/PopupRegistry.h"

namespace felt {

namespace {

constexpr const char* DIAMOND_VIEW = "DZShopDiamonView";

struct Board {
    const char* button;
    int64_t type;
    const DZRankData& (DZRankModel::*get)() const;
    bool (DZRankModel::*stale)() const;
    void (DZRankListItemView::*set)(const DZRankEntry&);
};

// By tab, left to right.
const std::array<Board, 3> BOARDS = {{
    {"Button_chip_rank", rank_type::Chip, &DZRankModel::getChipRankData, &DZRankModel::isNeedQueryChip,
     &DZRankListItemView::setChipRankData},
    {"Button_level_rank", rank_type::Level, &DZRankModel::getLevelRankData, &DZRankModel::isNeedQueryLevel,
     &DZRankListItemView::setLevelRankData},
    {"Button_profit_rank", rank_type::Profit, &DZRankModel::getGainRankData, &DZRankModel::isNeedQueryGain,
     &DZRankListItemView::setProfitRankData},
}};

// Tabs count from 1 and the array from 0: tab 2 gives BOARDS[1], the level board. at() throws for
// an index outside 1 to 3.
const Board& board(int index) { return BOARDS.at(static_cast<size_t>(index - 1)); }

}  // namespace

std::shared_ptr<DZRankView> DZRankView::create(int selectIdx, DZRankLogic* logic) {
    auto view = std::make_shared<DZRankView>();
    view->init(selectIdx, logic);
    return view;
}

void DZRankView::init(int selectIdx, DZRankLogic* logic) {
    selectIdx_ = selectIdx >= TAB_CHIP && selectIdx <= TAB_PROFIT ? selectIdx : TAB_CHIP;
    logic_ = logic ? logic : Registry::shared().get<DZRankLogic>("DZRankLogic");
    if (!logic_) eng::log::warn("DZRankView: no DZRankLogic registered; the boards stay empty");
    initPopup(NAME, PopupLayout{LAYOUT, "Image_rankbg", "Image_color", false, {}});
    listView_ = &require<eng::ui::ListView>("ListView_1");
    self_ = DZRankListItemView::createSelf(require("Image_self_rankbg"), LAYOUT);
    require("Image_tabdi");
    for (int i = TAB_CHIP; i <= TAB_PROFIT; ++i)
        tabs_[static_cast<size_t>(i - 1)] = std::make_unique<RankTabItem>(
            require<eng::ui::Widget>(board(i).button), LAYOUT, [this, i] { selectTab(i); });
    onClick("Button_back", [this] { removeNow(); });
    onClick("Button_diamondadd", [] {
        auto* scene = eng::Director::getInstance().getRunningScene();
        if (auto shop = scene ? PopupRegistry::shared().create(DIAMOND_VIEW) : nullptr) scene->addChild(shop);
    });
    require<eng::Label>("Text_diamondnum");

    listen(EVENT_RANK_FRESH_TAB, this, &DZRankView::onFreshTab);
    listen(EVENT_RANK_UPDATE_CHIP_LIST, this, [this] { showBoard(TAB_CHIP); });
    listen(EVENT_RANK_UPDATE_EXP_LIST, this, [this] { showBoard(TAB_LEVEL); });
    listen(EVENT_RANK_UPDATE_PROFIT_LIST, this, [this] { showBoard(TAB_PROFIT); });
    listen(EVENT_DZ_COMMON_UPDATE_TOKEN_MONEY, this, &DZRankView::updateDiamonds);
}

DZRankModel* DZRankView::model() const { return logic_ ? logic_->model().get() : nullptr; }

void DZRankView::onEnter() {
    Popup::onEnter();
    const int first = selectIdx_;
    selectIdx_ = 0;  // so that the first tab counts as a change
    selectTab(first);
    updateDiamonds();
}

void DZRankView::selectTab(int index) {
    if (index < TAB_CHIP || index > TAB_PROFIT || index == selectIdx_) return;
    // The event clears the highlight of all three tabs, so the new tab is marked only after it;
    // the other way round would clear the new mark too.
    raise(EVENT_RANK_FRESH_TAB);
    tabAction(index);
    tabs_[static_cast<size_t>(index - 1)]->setSelected(true);
}

void DZRankView::onFreshTab() {
    for (auto& tab : tabs_) tab->setSelected(false);
}

void DZRankView::tabAction(int index) {
    selectIdx_ = index;
    DZRankModel* m = model();
    if (!m) return;
    const Board& b = board(index);
    if ((m->*b.stale)()) {
        listView_->setVisible(false);
        logic_->queryRankList(b.type);
        return;
    }
    showBoard(index);
}

void DZRankView::showBoard(int index) {
    // A reply may arrive after the player has changed tabs; its board then stays in the model and
    // is not drawn over the selected one.
    if (index != selectIdx_ || removed_) return;
    DZRankModel* m = model();
    if (!m) return;
    const Board& b = board(index);
    const DZRankData& data = (m->*b.get)();
    // An empty board empties the list too, so no rows of another board stay under its tab.
    fillRows(data.list, b.set);
    ((*self_).*b.set)(data.self);
}

void DZRankView::fillRows(const std::vector<DZRankEntry>& entries,
                          void (DZRankListItemView::*set)(const DZRankEntry&)) {
    // Ends a fill still in progress. Left running, its steps would write the former board's
    // entries over the new rows.
    stopAllActions();
    // Surplus rows leave both containers together, so list_[i] stays item i of the list view. With
    // 10 rows and 7 entries, the last 3 go.
    while (list_.size() > entries.size()) {
        list_.pop_back();
        listView_->removeLastItem();
    }
    listView_->setVisible(true);
    const bool grows = list_.size() < entries.size();
    // Each step sets row i from a copy: the model may replace the board while the rows fill.
    auto step = [this, set](size_t i, DZRankEntry entry) {
        // Existing rows are reused. Steps run in index order, so a missing row is always the next
        // one and can simply be appended.
        if (i >= list_.size()) {
            auto row = DZRankListItemView::create();
            row->setName("DZRankListItemView_" + std::to_string(i + 1));
            list_.push_back(row);
            listView_->pushBackItem(row);
        }
        ((*list_[i]).*set)(entry);
    };
    if (!grows) {
        for (size_t i = 0; i < entries.size(); ++i) step(i, entries[i]);
        listView_->jumpToTop();
        return;
    }
    // Going from 5 rows to 20 entries, all 20 steps are delayed, the 5 reused rows too, and the
    // fill takes about 0.6 seconds (20 times 0.03).
    std::vector<eng::FiniteTimeActionPtr> steps;
    for (size_t i = 0; i < entries.size(); ++i) {
        steps.push_back(eng::DelayTime::create(ROW_DELAY));
        steps.push_back(eng::CallFunc::create([step, i, entry = entries[i]] { step(i, entry); }));
    }
    steps.push_back(eng::CallFunc::create([this] { listView_->jumpToTop(); }));
    runAction(eng::Sequence::create(std::move(steps)));
}

// Leaves the label as it is while the common model, the own player's record or its base info is
// missing.
void DZRankView::updateDiamonds() {
    auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    if (!common) return;
    const DZPlayerInfo* own = common->getPlayerInfo(common->selfUid());
    if (!own || !own->baseInfo) return;
    require<eng::Label>("Text_diamondnum").setString(std::to_string(own->baseInfo->tokenmoney));
}

// The flag makes a second call do nothing. The fill is stopped before the rows are dropped,
// because a later step would start making rows again.
void DZRankView::removeNow() {
    if (removed_) return;
    removed_ = true;
    stopAllActions();
    list_.clear();
    removeFromParent();
}

}  // namespace felt
