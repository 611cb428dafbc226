/*
 * Runs the tournament popup: four buttons choose which tab fills the holder panel. Button taps and
 * the public onMatch methods all end in showTab, which drops the old tab, creates the chosen one
 * for the same match id and repaints the buttons. init opens the details tab first and then asks
 * for the prizes, whichever tab is viewed later.
 */
#include "app/games/dz/mtt/DZMTTMatchInfoView.h"

#include <string>

#include "app/common/Registry.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTMatchInfoBriefView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoRaiseBlindView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoRankView.h"
#include "app/games/dz/mtt/DZMTTMatchInfoRewardView.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

namespace felt {

std::shared_ptr<DZMTTMatchInfoView> DZMTTMatchInfoView::create(int64_t matchID) {
    auto view = std::make_shared<DZMTTMatchInfoView>();
    view->init(matchID);
    return view;
}

void DZMTTMatchInfoView::init(int64_t matchID) {
    matchID_ = matchID;
    initPopup("DZMTTMatchInfoView", {LAYOUT, "Image_matchmsg"});
    // Owned by the layout tree, so only a plain pointer is kept; showTab needs it set.
    holder_ = &require("Panel_childPanel");
    for (size_t i = 0; i < TAB_BUTTONS.size(); ++i) {
        // The index is the tab kind, so TAB_BUTTONS must keep the order of TabKind. Index 2,
        // "Button_smb", opens RAISE_BLIND.
        const auto kind = static_cast<TabKind>(i);
        require<eng::ui::Button>(TAB_BUTTONS[i]);
        onClick(TAB_BUTTONS[i], [this, kind] { showTab(kind); });
    }
    showTab(TabKind::BRIEF);
    // Always asked again: the final ranks need the prize places.
    if (auto* logic = Registry::shared().get<DZMTTLogic>("DZMTTLogic"))
        logic->queryMatchRewardInfo(matchID);
    else
        eng::log::warn("DZMTTMatchInfoView: no \"DZMTTLogic\"; nothing is asked");
}

void DZMTTMatchInfoView::showTab(TabKind kind) {
    tab_ = kind;
    // Emptying the holder first keeps it at one child, which tabView relies on. Choosing the
    // current tab again also rebuilds it.
    holder_->removeAllChildren();
    eng::NodePtr tab;
    switch (kind) {
        case TabKind::BRIEF: tab = DZMTTMatchInfoBriefView::create(matchID_); break;
        case TabKind::REWARD: tab = DZMTTMatchInfoRewardView::create(matchID_); break;
        case TabKind::RAISE_BLIND: tab = DZMTTMatchInfoRaiseBlindView::create(matchID_); break;
        case TabKind::RANK: tab = DZMTTMatchInfoRankView::create(matchID_); break;
    }
    holder_->addChild(tab);
    // All buttons are repainted, because the one lit before has to go dark as well.
    for (size_t i = 0; i < TAB_BUTTONS.size(); ++i) {
        auto* button = &require<eng::ui::Button>(TAB_BUTTONS[i]);
        const bool on = static_cast<size_t>(kind) == i;
        button->setBright(on);
        button->loadTextureNormal(on ? TAB_LIGHT_IMAGE : TAB_IMAGE);
        button->setTitleColor(on ? eng::Color3B{255, 255, 255} : eng::Color3B{159, 176, 194});
        if (on)
            button->setTitleOutline({126, 74, 6, 255}, 2);
        else
            button->setTitleOutline({54, 61, 69, 255}, 2);
    }
}

DZMTTMatchInfoTab* DZMTTMatchInfoView::tabView() const {
    // Null only matters before init has shown the first tab.
    if (!holder_ || holder_->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<DZMTTMatchInfoTab*>(holder_->getChildren().back().get());
}

void DZMTTMatchInfoView::onMatchBrief() { showTab(TabKind::BRIEF); }
void DZMTTMatchInfoView::onMatchReward() { showTab(TabKind::REWARD); }
void DZMTTMatchInfoView::onRaiseBlind() { showTab(TabKind::RAISE_BLIND); }
void DZMTTMatchInfoView::onMatchRank() { showTab(TabKind::RANK); }

}  // namespace felt
