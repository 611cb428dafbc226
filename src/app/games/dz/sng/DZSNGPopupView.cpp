/*
 * Shows what joining a match costs and pays, and sends the sign-up on request. init works from its
 * own copy of the match, so later list updates do not alter an open popup. join hands the match id
 * to DZMTTLogic and closes without waiting for the answer.
 */
#include "app/games/dz/sng/DZSNGPopupView.h"

#include <string>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/sng/DZSNGOneItem.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace felt {

std::shared_ptr<DZSNGPopupView> DZSNGPopupView::create(SNGMatchInfo info) {
    auto popup = std::make_shared<DZSNGPopupView>();
    popup->init(std::move(info));
    return popup;
}

void DZSNGPopupView::init(SNGMatchInfo info) {
    info_ = std::move(info);
    initPopup(NAME, PopupLayout{LAYOUT, "Image_panelbg", "Image_color", true, {"Button_close"}});
    onClick("Button_join", [this] { join(); });
    auto text = [this](const char* name, const std::string& value) {
        auto& label = require<eng::Label>(name);
        setDefaultFont(&label);
        label.setString(value);
    };
    // Stays empty, and so blanks the layout's sample text, when the player's record or its money
    // part is not there yet.
    std::string chips;
    if (auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel"))
        if (const DZPlayerInfo* me = common->getPlayerInfo(common->selfUid()); me && me->gameInfo)
            chips = getMoneyString(me->gameInfo->money);
    text("Text_rolemoney", chips);
    text("Text_costmoney", std::to_string(info_.serviceMoney));
    // The fee includes the service part: a money of 1100 with a serviceMoney of 100 shows 1000
    // here and 100 above.
    text("Text_joinmoney", std::to_string(info_.money - info_.serviceMoney));
    text("Text_fristmoney", getMoneyString(DZSNGOneItem::prizeAmount(info_, 0)));
    text("Text_secondmoney", getMoneyString(DZSNGOneItem::prizeAmount(info_, 1)));
}

void DZSNGPopupView::join() {
    // A second tap while the popup closes would otherwise send the sign-up twice.
    if (isClosing()) return;
    if (auto* mtt = Registry::shared().get<DZMTTLogic>("DZMTTLogic"); mtt && info_.matchID)
        mtt->requestSignMatch(*info_.matchID);
    else
        eng::log::warn("DZSNGPopupView: no tournament client or no match id; the sign-up is not sent");
    // Closes even when nothing could be sent.
    close();
}

}  // namespace felt
