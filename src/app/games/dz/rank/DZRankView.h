#pragma once
// The rank panel: three tabs over the cached boards of DZRankModel (chips, level, profit), the
// rows filled one by one when the list grows, the own entry below them and the player's diamonds.
// A board is asked for only when the model says it is stale; the list stays hidden until it comes.
// Button_back and the back key remove the panel at once.
#include <array>
#include <memory>
#include <vector>

#include "app/games/dz/rank/DZRankListItemView.h"
#include "app/games/dz/rank/RankTabItem.h"
#include "packages/mvc/Popup.h"

namespace eng::ui {
class ListView;
}

namespace felt {

class DZCommonModel;
class DZRankLogic;
class DZRankModel;

class DZRankView : public Popup {
public:
    static constexpr const char* NAME = "DZRankView";
    static constexpr const char* LAYOUT = "dz/dz_rank";
    // Between one row and the next while the list grows.
    static constexpr float ROW_DELAY = 0.03f;
    enum Tab { TAB_CHIP = 1, TAB_LEVEL = 2, TAB_PROFIT = 3 };

    // Registered as "DZRankView" in the popup registry; the lobby's menu adds one to the running
    // scene, on the chip board. Uses the given logic or, without one, the registry's "DZRankLogic" (and "DZCommonModel"
    // for the diamonds). A tab outside 1-3 opens the chip board. Throws eng::Error when the
    // layout cannot be loaded or lacks a part.
    static std::shared_ptr<DZRankView> create(int selectIdx = TAB_CHIP, DZRankLogic* logic = nullptr);

    int selectIdx() const { return selectIdx_; }
    // The rows, in list order.
    const std::vector<std::shared_ptr<DZRankListItemView>>& list() const { return list_; }
    const RankTabItem& tab(int index) const { return *tabs_.at(static_cast<size_t>(index - 1)); }
    const DZRankListItemView& selfRank() const { return *self_; }
    eng::ui::ListView& listView() const { return *listView_; }

    // As a tap on the tab: nothing when it is the selected one.
    void selectTab(int index);
    // Shows the board of that tab from the model, if it is the selected one.
    void showBoard(int index);
    void updateDiamonds();

    void onEnter() override;

protected:
    void onBackKey() override { removeNow(); }

private:
    void init(int selectIdx, DZRankLogic* logic);
    void onFreshTab();
    void tabAction(int index);
    void fillRows(const std::vector<DZRankEntry>& entries, void (DZRankListItemView::*set)(const DZRankEntry&));
    void removeNow();
    DZRankModel* model() const;

    DZRankLogic* logic_ = nullptr;
    int selectIdx_ = TAB_CHIP;
    std::array<std::unique_ptr<RankTabItem>, 3> tabs_;
    std::vector<std::shared_ptr<DZRankListItemView>> list_;
    std::shared_ptr<DZRankListItemView> self_;
    eng::ui::ListView* listView_ = nullptr;
    bool removed_ = false;
};

}  // namespace felt
