#pragma once
// The bag: the items the player owns, four to a row, the highest item level first, with the
// player's chips and diamonds and the add-diamond button. It keeps in step with the bag model
// through the bag events; a tap on an item opens its detail. Button_fanhui and the back key
// remove it at once.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/games/dz/bag/DZBagItemLine.h"
#include "app/games/dz/bag/DZBagLogic.h"
#include "packages/mvc/Popup.h"

namespace eng {
class Label;
}
namespace eng::ui {
class ListView;
}

namespace felt {

class DZItemModel;

class DZBagView : public Popup {
public:
    static constexpr const char* NAME = "DZBagView";
    static constexpr const char* LAYOUT = "dz/dz_bag";
    static constexpr float ROW_DELAY = 0.05f;
    static constexpr float NO_ITEMS_FONT_SIZE = 30;
    static constexpr const char* NO_ITEMS_LABEL = "Text_noitems";

    struct GridPos {
        size_t row = 0, column = 0;  // from 1
        bool operator==(const GridPos&) const = default;
    };
    // Where the item at position p (from 1) of the sorted list sits.
    static GridPos gridPosition(size_t p);
    // Highest catalogue level first; equal levels keep their order; an item the catalogue lacks
    // counts as level 0.
    static void sortItems(std::vector<DZBagItem>& items, const DZItemModel* catalogue);
    // "恭喜您获得：" then "【name】x<amount>," for each entry the catalogue knows.
    static std::string itemsReceivedText(const std::vector<DZUseItemGot>& items, const DZItemModel* catalogue);

    // Sends 319 first, then builds the screen; the grid stays empty until 321. Uses the given
    // logic or the registry's "DZBagLogic". Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZBagView> create(DZBagLogic* logic = nullptr);

    const std::vector<std::shared_ptr<DZBagItemLine>>& lineList() const { return lineList_; }
    eng::ui::ListView& list() const { return *list_; }
    // The empty-bag label, while it shows.
    eng::Label* noItemsLabel() const { return noItems_.get(); }

    void updataAll();
    void relayout();
    void updataOneItem(const BagOneItemData& change);
    void showUseResult(const DZUseItemResult& result);
    void refreshMoney();

protected:
    void onBackKey() override { closeAtOnce(); }

private:
    void init(DZBagLogic* logic);
    std::vector<DZBagItem>* items() const;
    std::vector<const DZBagItem*> group(size_t row) const;
    void appendLine(size_t row);
    void setNoItems(bool shown);

    DZBagLogic* logic_ = nullptr;
    eng::ui::ListView* list_ = nullptr;
    std::vector<std::shared_ptr<DZBagItemLine>> lineList_;
    std::shared_ptr<eng::Label> noItems_;
};

}  // namespace felt
