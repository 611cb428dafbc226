/*
 * Fills the brief tab of a tournament's details and runs its one button, which signs up or
 * cancels. Everything shown is reread from the model once a second and after each sign-up or
 * cancel response, so the button appears and disappears with the clock even when no message
 * arrives. Drawing the button also sets mode_, and a tap sends the request that belongs to that
 * mode.
 */
#include "app/games/dz/mtt/DZMTTMatchInfoBriefView.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/mtt/DZMTTLogic.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "app/games/dz/popup/DZPopupLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Guard.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace felt {

namespace {

// Converts to the device's time zone. localtime_r fills the caller's struct, so two results can be
// held side by side, as refreshData does.
std::tm localTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string clockText(const std::tm& tm) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
    return buf;
}

}  // namespace

std::shared_ptr<DZMTTMatchInfoBriefView> DZMTTMatchInfoBriefView::create(int64_t matchID) {
    // The object is complete and at its final address before init runs, which matters because the
    // callbacks set there capture this.
    auto view = std::make_shared<DZMTTMatchInfoBriefView>();
    view->init(matchID);
    return view;
}

void DZMTTMatchInfoBriefView::init(int64_t matchID) {
    initTab(matchID, "DZMTTMatchInfoBriefView", LAYOUT);
    for (const char* name : {"Text_bt", "Text_bmfy2", "Text_bssj2", "Text_jcsj2", "Text_csrs2", "Text_cscm2",
                             "Text_ewsm1", "Text_addition"})
        setDefaultFont(&require(name));
    // The qualifier is needed: inside the class, plain onClick would find the member function and
    // hide the free one.
    felt::onClick(require<eng::ui::Button>("Button_bm"), [this] { onClick(); });

    listen(EVENT_MTT_SIGN_IN_RESPONSE, this, [this](const DZMTTResultData& r) { signUpResult(r.result); });
    // The result does not matter here: success or not, the tab is redrawn from the model.
    listen(EVENT_MTT_SIGN_OUT_RESPONSE, this, [this](const DZMTTResultData&) { signOutResult(); });
    // Draws at once, since the timer's first tick only comes a second later.
    refreshData();
    schedule([this](float) { refreshData(); }, 1.0f, "refresh");
}

void DZMTTMatchInfoBriefView::refreshData() {
    const DZMatchInfo* info = match();
    // If the tournament is not found, the texts stay as they were and the next tick tries again.
    if (!info) return;
    setText(root(), "Text_bt", info->name);
    freshMatchFee(*info);

    const std::tm start = localTime(info->startTime);
    char buf[96];
    // tm_mon counts from 0, so March is 2 and needs the + 1 to print as 3.
    std::snprintf(buf, sizeof buf, "%d%s%02d%s\t%02d:%02d", start.tm_mon + 1, DZCommonWords::get("GLOBAL_DZ_MONTH").c_str(),
                  start.tm_mday, DZCommonWords::get("GLOBAL_DZ_DAY").c_str(), start.tm_hour, start.tm_min);
    setText(root(), "Text_bssj2", buf);
    // The window is subtracted in seconds before the conversion, so an entry time before the hour
    // or before midnight still comes out right.
    setText(root(), "Text_jcsj2", clockText(localTime(info->startTime - ENTRY_WINDOW)) + " - " + clockText(start));
    setText(root(), "Text_csrs2", std::to_string(info->curPlayerCnt) + "/" + std::to_string(info->maxPlayerCnt));
    setText(root(), "Text_cscm2", std::to_string(info->defaultChip));
    setText(root(), "Text_addition", info->notice);
    require("Text_ewsm1").setVisible(!info->notice.empty());

    DZMTTModel* m = model();
    // Without a model the time is 0, which lies before any positive sign-up time, so the button is
    // hidden.
    freshSignState(*info, m ? m->serverNow() : 0);
}

// Type 0 is game money, where an amount of 0 reads as free; type 1 is the taken money; any other
// value is looked up as an item id. An item that is not found leaves the fee text empty. Item
// amounts are printed as plain numbers, without getMoneyString.
void DZMTTMatchInfoBriefView::freshMatchFee(const DZMatchInfo& info) {
    std::string fee;
    if (info.moneyType == 0) {
        fee = info.money == 0 ? DZCommonWords::get("GLOBAL_DZ_FREE")
                              : DZCommonWords::get("GLOBAL_DZ_COMMON_GAME_MONEY") + "X" + getMoneyString(info.money);
    } else if (info.moneyType == 1) {
        fee = DZCommonWords::get("GLOBAL_DZ_COMMON_TAKEN_MONEY") + "X" + getMoneyString(info.money);
    } else {
        auto* items = Registry::shared().get<DZItemModel>("DZItemModel");
        const DZItemInfo* item = items ? items->getItemInfo(info.moneyType) : nullptr;
        if (item) fee = item->name + "X" + std::to_string(info.money);
    }
    setText(root(), "Text_bmfy2", fee);
}

void DZMTTMatchInfoBriefView::freshSignState(const DZMatchInfo& info, int64_t now) {
    auto* button = &require<eng::ui::Button>("Button_bm");
    // The sign-up time is included and the start is not: with 100 and 200, the button is hidden at
    // 99, can show from 100 to 199 and is hidden again at 200.
    if (now < info.startSignTime || now >= info.startTime) {
        button->setVisible(false);
        return;
    }
    if (info.state == 0 || info.state == 1) {
        button->setVisible(true);
        button->setTitleText(DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_IN_BTN"));
        // Title and mode_ change together, so a tap does what the button says.
        mode_ = NOT_SIGN;
    } else if (info.state == DZMTTModel::SIGN) {
        // No enter button here: in the last seconds the lobby takes over.
        if (now < info.startTime - SIGN_OUT_CLOSE) {
            button->setVisible(true);
            button->setTitleText(DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_OUT_BTN"));
            mode_ = SIGN;
        } else {
            button->setVisible(false);
        }
    }
}

void DZMTTMatchInfoBriefView::onClick() {
    DZMTTLogic* l = logic();
    // mode_ is empty until the button has been shown once, and until then there is nothing to
    // send. A tap does not change the mode itself; the redraw after the response does.
    if (!l || !mode_) return;
    if (*mode_ == NOT_SIGN)
        l->requestSignMatch(matchID());
    else
        l->requestSignOutMatch(matchID());
}

void DZMTTMatchInfoBriefView::signUpResult(int64_t result) {
    // Stays the general failure text for any result without a case of its own below.
    const char* key = "GLOBAL_DZ_MTT_SIGN_UP_FAILED";
    switch (result) {
        case 1: key = "GLOBAL_DZ_MTT_SIGN_UP_SUCCESS"; break;
        case 2: key = "GLOBAL_DZ_MTT_SIGN_UP_FAILED_NOT_ENOUGH_MONEY"; break;
        case 3: key = "GLOBAL_DZ_MTT_SIGN_UP_FAILED_MAXPLAYER"; break;
        case 4: key = "GLOBAL_DZ_MTT_SIGN_UP_FAILED_WRONG_TIME"; break;
        default: break;
    }
    if (auto* scene = eng::Director::getInstance().getRunningScene()) {
        DZPopupParams params;
        params.content = DZCommonWords::get(key);
        params.btnData.push_back(DZPopupButton{DZCommonWords::get("GLOBAL_DZ_OK_BUTTON"), {}, {}});
        scene->addChild(DZPopupLayer::create(std::move(params)));
    }
    // Outside the block above, so the button follows the new state even when there was no scene to
    // show the popup on.
    refreshData();
}

// No popup here: the redrawn button is the only sign of the outcome.
void DZMTTMatchInfoBriefView::signOutResult() { refreshData(); }

}  // namespace felt
