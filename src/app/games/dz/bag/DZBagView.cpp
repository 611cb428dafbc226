/*
 * Shows the bag model as a grid of rows and keeps the two in step. create() sends the query,
 * init() binds widgets and events, and the rows themselves appear when a bag event calls
 * updataAll() or relayout(). Both sort the model's own vector, so an index in that vector gives an
 * item's place on screen, which updataOneItem() relies on. list_ and lineList_ hold the same rows
 * in the same order and have to be changed together. Rows may still be waiting in a running
 * action, so lineList_ can be shorter than the model demands.
 */
#include "app/games/dz/bag/DZBagView.h"

#include <algorithm>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonView.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZCommonLogic.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "app/games/dz/shop/DZShopPurchase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"

namespace felt {

namespace {

const DZItemModel* catalogue() { return Registry::shared().get<DZItemModel>("DZItemModel"); }

// Opens a message box with the cancel button as its one button. Without a running scene the text
// is dropped.
void dialog(std::string text) {
    DZPopupParams p;
    p.content = std::move(text);
    p.btnData = {{DZCommonWords::get("GLOBAL_DZ_CANCEL_BTN"), {}, {}}};
    if (auto* scene = eng::Director::getInstance().getRunningScene()) scene->addChild(DZPopupLayer::create(std::move(p)));
}

void toast(const char* key) { DZCommonView::showDefaultFloatBar(DZCommonWords::get(key)); }

}  // namespace

// Rounds up for the row and takes the remainder for the column. With four cells to a row, position
// 5 gives row (5 + 3) / 4 = 2 and column 4 % 4 + 1 = 1. Position 0 is no item and gives row 0,
// column 0.
DZBagView::GridPos DZBagView::gridPosition(size_t p) {
    if (p == 0) return {};
    return {(p + DZBagItemLine::CELLS - 1) / DZBagItemLine::CELLS, (p - 1) % DZBagItemLine::CELLS + 1};
}

void DZBagView::sortItems(std::vector<DZBagItem>& items, const DZItemModel* catalogue) {
    auto level = [catalogue](const DZBagItem& i) {
        const DZItemInfo* info = catalogue ? catalogue->getItemInfo(i.configID) : nullptr;
        return info ? info->level : 0;
    };
    // The comparison must stay a strict ">": with ">=" two items of equal level would each come
    // before the other, which the sort does not allow. Stability keeps equal items from swapping
    // places between refreshes.
    std::stable_sort(items.begin(), items.end(), [&](const DZBagItem& a, const DZBagItem& b) { return level(a) > level(b); });
}

// Entries without a catalogue name are left out, so the text may be the bare opening phrase. The
// comma after the last entry stays.
std::string DZBagView::itemsReceivedText(const std::vector<DZUseItemGot>& items, const DZItemModel* catalogue) {
    std::string text = DZCommonWords::get("GLOBAL_DZ_ITEMUSE_HAVESE");
    for (const DZUseItemGot& got : items) {
        const DZItemInfo* info = catalogue ? catalogue->getItemInfo(got.id) : nullptr;
        if (info) text += "【" + info->name + "】x" + std::to_string(got.num) + ",";
    }
    return text;
}

std::shared_ptr<DZBagView> DZBagView::create(DZBagLogic* logic) {
    if (!logic) logic = Registry::shared().get<DZBagLogic>("DZBagLogic");
    if (logic) logic->queryBagInfo();
    else eng::log::warn("DZBagView: no DZBagLogic registered; the bag stays empty");
    auto view = std::make_shared<DZBagView>();
    view->init(logic);
    return view;
}

void DZBagView::init(DZBagLogic* logic) {
    logic_ = logic;
    initPopup(NAME, PopupLayout{LAYOUT, "Image_bg", "Image_color", false, {}});
    list_ = &require<eng::ui::ListView>("ListView_items");
    // The results of these two look-ups are dropped on purpose: a layout without the labels fails
    // here, while the view is being built, and not later inside refreshMoney().
    require<eng::Label>("Text_goldnum");
    require<eng::Label>("Text_diamondnum");
    onClick("Button_fanhui", [this] { closeAtOnce(); });
    onClick("Button_diamondadd", [] { DZShopPurchase::openDiamondPopup(); });
    listen(EVENT_DZ_COMMON_UPDATE_MONEY, this, &DZBagView::refreshMoney);
    listen(EVENT_DZ_COMMON_UPDATE_TOKEN_MONEY, this, &DZBagView::refreshMoney);
    listen(EVENT_BAG_UPDATA_ALL, this, &DZBagView::updataAll);
    // The event's value is ignored. The sort may put the new item into any row and push the ones
    // behind it along, so the whole grid is laid out again.
    listen(EVENT_BAG_ADD_ITEM, this, [this](const int64_t&) { relayout(); });
    listen(EVENT_BAG_UPDATA_ONE_ITEM, this, &DZBagView::updataOneItem);
    listen(EVENT_BAG_USE_RESULT, this, &DZBagView::showUseResult);
    refreshMoney();
}

// Hands out the model's live vector, not a copy, so sorting through it reorders the model itself.
// Null when the view has no logic.
std::vector<DZBagItem>* DZBagView::items() const { return logic_ ? &logic_->model()->getItemInfos() : nullptr; }

// The row counts from 1: row 2 starts at index 4. The last row may be short, and a row past the
// end is empty. The pointers lead into the model's vector and hold until that vector is changed.
std::vector<const DZBagItem*> DZBagView::group(size_t row) const {
    std::vector<const DZBagItem*> g;
    const auto* all = items();
    for (size_t p = (row - 1) * DZBagItemLine::CELLS; all && p < all->size() && g.size() < DZBagItemLine::CELLS; ++p)
        g.push_back(&(*all)[p]);
    return g;
}

// Rows have to be appended in rising order, since lineList_[row - 1] is later taken to be this
// row.
void DZBagView::appendLine(size_t row) {
    auto line = DZBagItemLine::create(list_->getContentSize().width);
    line->setName("DZBagItemLine_" + std::to_string(row));
    line->fill(group(row));
    list_->pushBackItem(line);
    lineList_.push_back(std::move(line));
}

// May be called repeatedly with the same value: a label already showing is kept, and hiding an
// absent one does nothing.
void DZBagView::setNoItems(bool shown) {
    if (!shown) {
        if (noItems_) noItems_->removeFromParent();
        noItems_.reset();
        return;
    }
    if (noItems_) return;
    noItems_ = eng::Label::create(DZCommonWords::get("GLOBAL_DZ_NOITEMS"), NO_ITEMS_FONT_SIZE);
    setDefaultFont(noItems_.get());
    noItems_->setName(NO_ITEMS_LABEL);
    noItems_->setAnchorPoint({0.5f, 0.5f});
    const eng::Size win = eng::Director::getInstance().getWinSize();
    noItems_->setPosition({win.width / 2, win.height / 2});
    addChild(noItems_, 5);
}

void DZBagView::updataAll() {
    // Rows still waiting from an earlier refresh would come on top of these.
    stopAllActions();
    list_->removeAllItems();
    lineList_.clear();
    auto* all = items();
    if (all) sortItems(*all, catalogue());
    if (!all || all->empty()) {
        setNoItems(true);
        return;
    }
    setNoItems(false);
    // Rounds up, so 9 items make (9 + 3) / 4 = 3 rows.
    const size_t rows = (all->size() + DZBagItemLine::CELLS - 1) / DZBagItemLine::CELLS;
    std::vector<eng::FiniteTimeActionPtr> steps;
    for (size_t r = 1; r <= rows; ++r) {
        // The delays add up in the sequence: row 1 comes after 0.05 s, row 3 after 0.15 s.
        steps.push_back(eng::DelayTime::create(ROW_DELAY));
        // Filled from the model when the row comes, so a count changed meanwhile shows.
        steps.push_back(eng::CallFunc::create([this, r] { appendLine(r); }));
    }
    runAction(eng::Sequence::create(std::move(steps)));
}

// Refills the rows that exist, appends those that lack and drops the surplus from the end, without
// the row by row entrance of updataAll(). Going from 9 items to 8, rows 1 and 2 are refilled and
// row 3 goes.
void DZBagView::relayout() {
    // Every row is made here at once; rows still waiting would come twice.
    stopAllActions();
    auto* all = items();
    if (all) sortItems(*all, catalogue());
    const size_t n = all ? all->size() : 0;
    const size_t rows = (n + DZBagItemLine::CELLS - 1) / DZBagItemLine::CELLS;
    for (size_t r = 1; r <= rows; ++r) {
        if (r <= lineList_.size()) lineList_[r - 1]->fill(group(r));
        else appendLine(r);
    }
    while (lineList_.size() > rows) {
        lineList_.pop_back();
        list_->removeLastItem();
    }
    setNoItems(n == 0);
}

// A changed count does not affect the sort, so redrawing one cell is enough. A count of 0 takes
// the full layout, because the items behind a vanished one move up.
void DZBagView::updataOneItem(const BagOneItemData& change) {
    if (change.num == 0) {
        relayout();
        return;
    }
    auto* all = items();
    if (!all) return;
    auto it = std::find_if(all->begin(), all->end(), [&](const DZBagItem& i) { return i.itemID == change.itemID; });
    if (it == all->end()) return;
    // gridPosition() counts from 1, hence the + 1: index 5 is position 6, which is row 2, column
    // 2.
    const GridPos at = gridPosition(static_cast<size_t>(it - all->begin()) + 1);
    // A row that is still waiting to appear is skipped; it reads the new count from the model when
    // it comes.
    if (at.row <= lineList_.size()) lineList_[at.row - 1]->refreshCell(at.column, *it);
}

// Only a result of 1 counts as success. Real goods, pieces and gifts answer with a dialog the
// player has to dismiss, everything else with a passing toast.
void DZBagView::showUseResult(const DZUseItemResult& result) {
    if (result.result != 1) {
        toast(result.type == item_type::Pieces ? "GLOBAL_DZ_COMPE_PIECES" : "GLOBAL_DZ_USEITEM_FAIL");
        return;
    }
    if (result.type == item_type::RealGoods) dialog(DZCommonWords::get("GLOBAL_DZ_USEREALGOODS_SUCCESS"));
    else if (result.type == item_type::Pieces || result.type == item_type::Gift)
        dialog(itemsReceivedText(result.items, catalogue()));
    else toast("GLOBAL_DZ_USEITEM_SUCCESS");
}

void DZBagView::refreshMoney() {
    auto* players = Registry::shared().get<DZCommonModel>("DZCommonModel");
    const DZPlayerInfo* own = players ? players->getPlayerInfo(players->selfUid()) : nullptr;
    // Until the player's own data is there, the labels keep what they show. The two halves of the
    // data are checked separately, so one can be shown without the other.
    if (!own) return;
    if (own->gameInfo) require<eng::Label>("Text_goldnum").setString(getMoneyString(own->gameInfo->money));
    if (own->baseInfo) require<eng::Label>("Text_diamondnum").setString(getMoneyString(own->baseInfo->tokenmoney));
}

}  // namespace felt
