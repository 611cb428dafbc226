#pragma once
// The shop panel: the player's diamonds and chips, the add-diamond button, and three tabs over
// the page area (chips, items, vip). Each tab switch builds a new page from the model as it is.
// Button_fanhui and the back key remove the panel at once.
#include <array>
#include <memory>

#include "app/games/dz/rank/RankTabItem.h"
#include "packages/mvc/Event.h"
#include "packages/mvc/Popup.h"

namespace felt {

// The shop's tabs work as the rank panel's: a button with its highlight and selected caption.
using ShopTabItem = RankTabItem;

inline constexpr Event<> EVENT_SHOP_FRESH_TAB{"Shop_FreshTab"};

class DZShopView : public Popup {
public:
    static constexpr const char* NAME = "DZShopView";
    static constexpr const char* LAYOUT = "dz/dz_shop";
    enum Tab { TAB_MONEY = 1, TAB_ITEM = 2, TAB_VIP = 3 };

    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZShopView> create();

    // As a tap on the tab: nothing when it is the selected one.
    void selectTab(int index);
    const ShopTabItem& tab(int index) const { return *tabs_.at(static_cast<size_t>(index - 1)); }
    // The page area; its only child is the page of the selected tab.
    eng::Node& childPanel() const { return *childPanel_; }
    void refreshHeader();

    void onEnter() override;

protected:
    void onBackKey() override { closeAtOnce(); }

private:
    void init();
    void onFreshTab();
    void showPage(eng::NodePtr page);

    std::array<std::unique_ptr<ShopTabItem>, 3> tabs_;
    eng::Node* childPanel_ = nullptr;
    eng::Size childSize_;
    bool opened_ = false;
};

}  // namespace felt
