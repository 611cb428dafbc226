/*
 * Keeps one tournament row current by polling: init takes the row node out of its layout and
 * schedules freshData, which finds the match by matchID_ and repaints texts, fee and button from
 * that record and the server clock. The static functions hold the date, fee and button rules and
 * get the time as an argument. freshSignState stores the button's action in btnState_, and onClick
 * later acts on that stored value. Sign-up, cancel and entry leave as events carrying the match
 * ID, while match info opens here as a popup.
 */
#include "app/games/dz/mtt/DZMTTOneItem.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <tuple>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/mtt/DZMatchLobby.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/hall/DZItemModel.h"
#include "app/games/dz/mtt/DZMTTMatchInfoView.h"
#include "app/games/dz/mtt/DZMTTModel.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "packages/mvc/Require.h"

namespace felt {

namespace {

constexpr int64_t DAY = 86400;

// localtime_r fills the caller's own struct, where localtime would hand out a shared static one.
std::tm localTime(int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Pads both numbers to two digits: 9 and 5 give "09:05". It serves hours and minutes as well as
// the minutes and seconds of the countdown.
std::string twoByTwo(int a, int b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", a, b);
    return buf;
}

DZMTTModel* mttModel() { return Registry::shared().get<DZMTTModel>("DZMTTModel"); }

// Without a running scene nothing opens. With ranks set, the popup is switched to the ranking
// before it joins the scene.
void openMatchInfo(int64_t matchID, bool ranks) {
    auto* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    auto popup = DZMTTMatchInfoView::create(matchID);
    if (ranks) popup->onMatchRank();
    scene->addChild(popup, 10);
}

}  // namespace

// init calls weak_from_this, which yields a usable pointer only once a shared_ptr owns the item,
// so this work cannot move into the constructor.
std::shared_ptr<DZMTTOneItem> DZMTTOneItem::create() {
    auto item = std::make_shared<DZMTTOneItem>();
    item->init();
    return item;
}

// The checks run from nearest to farthest and the first match wins. A start equal to now is still
// TEN_MINUTE, and the countdown beats the calendar: at 23:55 a start at 00:03 is TEN_MINUTE, not
// TOMORROW.
DZMTTOneItem::DateKind DZMTTOneItem::dateKind(int64_t startTime, int64_t now) {
    if (startTime < now) return INVALID;
    if (startTime - now <= ENTRY_WINDOW) return TEN_MINUTE;
    std::tm day = localTime(now);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    // Lets mktime decide whether daylight saving applies at midnight; the flag copied from now
    // could differ.
    day.tm_isdst = -1;
    const int64_t midnight = static_cast<int64_t>(std::mktime(&day));
    // Counted from today's local midnight, not from now: at 22:00 a start at 01:00 lies 90000 s
    // after that midnight, so it is TOMORROW although only three hours away.
    if (startTime - midnight < DAY) return TODAY;
    if (startTime - midnight < 2 * DAY) return TOMORROW;
    return MORE_THAN_ONE_DAY;
}

std::pair<std::string, std::string> DZMTTOneItem::dateTexts(int64_t startTime, int64_t now) {
    const std::tm start = localTime(startTime);
    switch (dateKind(startTime, now)) {
        case TEN_MINUTE: {
            // Between 0 and 600 here, so 600 gives "10:00" and 125 gives "02:05".
            const int64_t left = startTime - now;
            return {DZCommonWords::get("GLOBAL_DZ_MTT_DISTANCE_START"),
                    twoByTwo(static_cast<int>(left / 60), static_cast<int>(left % 60))};
        }
        case TODAY: return {DZCommonWords::get("GLOBAL_DZ_TODAY"), twoByTwo(start.tm_hour, start.tm_min)};
        case TOMORROW: return {DZCommonWords::get("GLOBAL_DZ_TOMORROW"), twoByTwo(start.tm_hour, start.tm_min)};
        // Takes INVALID as well as MORE_THAN_ONE_DAY, so a start already past also shows its month
        // and day. tm_mon counts from 0, hence the + 1.
        default:
            return {DZCommonWords::format("GLOBAL_DZ_MONTH_DAY",
                                          {std::to_string(start.tm_mon + 1), std::to_string(start.tm_mday)}),
                    twoByTwo(start.tm_hour, start.tm_min)};
    }
}

std::string DZMTTOneItem::feeAmountText(int64_t amount) {
    if (amount == 0) return DZCommonWords::get("GLOBAL_DZ_FREE");
    // The larger unit is tested first because its amounts also pass the 10000 test below.
    if (amount >= 100000000) return scaledText(amount, 100000000, 2) + DZCommonWords::get("GLOBAL_DZ_COMMON_YI");
    if (amount > 10000) return scaledText(amount, 10000, 2) + DZCommonWords::get("GLOBAL_DZ_COMMON_WAN");
    return std::to_string(amount);
}

// Walks the phases in time order. With a start at 10000 and state SIGN, 9399 still gives SIGN_OUT,
// and 9400 gives ENTER_MATCH because exactly ENTRY_WINDOW remains.
DZMTTOneItem::BtnState DZMTTOneItem::buttonState(const DZMatchInfo& info, int64_t now) {
    if (now < info.startSignTime) return DEFULT;
    if (now < info.startTime) {
        if (info.state == 0 || info.state == 1) return SIGN_IN;
        if (info.state == DZMTTModel::SIGN) return now < info.startTime - ENTRY_WINDOW ? SIGN_OUT : ENTER_MATCH;
        return DEFULT;
    }
    return info.state == DZMTTModel::OVER ? SHOW_RESULT : DEFULT;
}

// 5400 gives one hour and 30 minutes, 7200 only the hours; leftover seconds are dropped, so
// anything below 60 gives an empty string.
std::string DZMTTOneItem::signWindowText(int64_t seconds) {
    std::string out;
    const int64_t hours = seconds / 3600, minutes = seconds % 3600 / 60;
    if (hours > 0) out += std::to_string(hours) + DZCommonWords::get("GLOBAL_DZ_HOUR_1");
    if (minutes > 0) out += std::to_string(minutes) + DZCommonWords::get("GLOBAL_DZ_MINUTE_1");
    return out;
}

void DZMTTOneItem::init() {
    // holder_ owns the row as its child, so the raw pointers row_ and button_ are valid only while
    // the row stays in it.
    std::tie(holder_, row_) = DZMatchLobby::takeRow(LAYOUT, "Image_matchlist");
    for (const char* name : {"Text_matchname", "Text_matchnum", "Text_goldnum", "Text_date", "Text_time", "Text_wkf",
                             "Text_bmsj"})
        setDefaultFont(&felt::require(row_, name, LAYOUT));
    // Nothing here changes the icon; the lookup makes creation fail when the layout lacks it.
    felt::require(row_, "Image_matchicon", LAYOUT);
    button_ = &felt::require<eng::ui::Button>(row_, "Button_bmicon", LAYOUT);
    // The item owns these nodes through holder_, so a strong capture in their callbacks would form
    // a cycle. With a weak one, a node that outlives the item does nothing.
    std::weak_ptr<DZMTTOneItem> weak = weak_from_this();
    felt::onClick(*button_, [weak] {
        if (auto self = weak.lock()) self->onClick();
    });
    if (auto* image = dynamic_cast<eng::ui::Widget*>(row_)) {
        image->setTouchEnabled(true);
        felt::onClick(*image, [weak] {
            if (auto self = weak.lock()) self->onRowClick();
        });
    }
    row_->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->freshData();
        },
        REFRESH, "DZMTTOneItem:fresh");
}

void DZMTTOneItem::setMatchID(int64_t matchID) {
    // The refresh follows at once, so the row need not wait for the next tick to show its new
    // match.
    matchID_ = matchID;
    freshData();
}

void DZMTTOneItem::setText(const char* name, const std::string& text) {
    if (auto* label = felt::find<eng::Label>(row_, name)) label->setString(text);
}

void DZMTTOneItem::freshData() {
    DZMTTModel* model = mttModel();
    const DZMatchInfo* info = model ? model->getMatchInfoByMatchID(matchID_) : nullptr;
    // An unknown match leaves the row's last texts and button as they are. Below, one reading of
    // the clock serves the date and the button, so both describe the same instant.
    if (!info) return;
    const int64_t now = model->serverNow();
    setText("Text_matchname", info->name);
    // A cancel answered twice, or a list behind the player's own cancel, must not show a debt.
    setText("Text_matchnum", std::to_string(std::max<int64_t>(0, info->curPlayerCnt)));
    felt::require(row_, "Image_r", LAYOUT).setVisible(info->rebuyTimes > 0);
    felt::require(row_, "Image_a", LAYOUT).setVisible(info->addonTimes > 0);
    handleDateDisplay(*info, now);
    freshSignFee(info->money, info->moneyType);
    freshSignState(*info, now);
}

void DZMTTOneItem::handleDateDisplay(const DZMatchInfo& info, int64_t now) {
    const auto [date, time] = dateTexts(info.startTime, now);
    setText("Text_date", date);
    setText("Text_time", time);
}

void DZMTTOneItem::freshSignFee(int64_t amount, int64_t moneyType) {
    auto& icon = felt::require<eng::ui::ImageView>(row_, "Image_goldicon", LAYOUT);
    // Types 0 and 1 are currencies with an icon; any other value is looked up as an item ID and
    // shown by name, such as "TicketX2".
    if (moneyType == 0 || moneyType == 1) {
        setText("Text_goldnum", feeAmountText(amount));
        icon.loadTexture(moneyType == 0 ? GOLD_ICON : JEWEL_ICON);
        icon.setVisible(true);
        return;
    }
    auto* items = Registry::shared().get<DZItemModel>("DZItemModel");
    const DZItemInfo* item = items ? items->getItemInfo(moneyType) : nullptr;
    // Without an item record the text is emptied, so the fee of an earlier match does not linger.
    setText("Text_goldnum", item ? item->name + "X" + std::to_string(amount) : std::string());
    icon.setVisible(false);
}

void DZMTTOneItem::freshSignState(const DZMatchInfo& info, int64_t now) {
    auto& wkf = felt::require(row_, "Text_wkf", LAYOUT);
    auto& bmsj = felt::require(row_, "Text_bmsj", LAYOUT);
    const BtnState next = buttonState(info, now);
    // Reset first, so that each early return below leaves a button without an action. The new
    // state is stored only at the end, once picture and title fit it.
    btnState_ = DEFULT;
    if (now < info.startSignTime) {
        button_->setVisible(false);
        wkf.setVisible(true);
        setText("Text_wkf", DZCommonWords::get("GLOBAL_DZ_MTT_SIGN_UP_NOT_OPEN"));
        bmsj.setVisible(true);
        // This is the length of the sign-up period, not the wait until it opens: sign-up at 1000
        // and a start at 8200 give two hours, whatever now is.
        setText("Text_bmsj", DZCommonWords::format("GLOBAL_DZ_MTT_SIGN_OPEN_TIME",
                                                   {signWindowText(info.startTime - info.startSignTime)}));
        return;
    }
    if (now < info.startTime) {
        // A state the lobby does not know leaves the row as it was, and the button does nothing.
        if (next == DEFULT) return;
        wkf.setVisible(false);
        bmsj.setVisible(false);
        button_->setVisible(true);
    } else if (next != SHOW_RESULT) {
        // From the start on, buttonState gives only SHOW_RESULT or DEFULT, so this branch is a
        // match that is not over.
        button_->setVisible(false);
        wkf.setVisible(true);
        setText("Text_wkf", DZCommonWords::get("GLOBAL_DZ_MTT_MATCH_IS_RUNNING"));
        bmsj.setVisible(false);
        return;
    } else {
        wkf.setVisible(false);
        bmsj.setVisible(false);
        button_->setVisible(true);
    }
    // The images tell the action by colour; the title names it.
    struct Look {
        const char* image;
        const char* title;
    };
    // DEFULT has returned on every path by now, so the last arm can only be SHOW_RESULT.
    const Look look = next == SIGN_IN      ? Look{SIGN_IN_IMAGE, "GLOBAL_DZ_MTT_SIGN_IN_BTN"}
                      : next == SIGN_OUT    ? Look{SIGN_OUT_IMAGE, "GLOBAL_DZ_MTT_SIGN_OUT_BTN"}
                      : next == ENTER_MATCH ? Look{ENTER_IMAGE, "GLOBAL_DZ_MATCH_BTN_IMMEDIATE_ENTER"}
                                            : Look{RESULT_IMAGE, "GLOBAL_DZ_MTT_REWARD"};
    const std::string image = look.image;
    button_->loadTextureNormal(image);
    // Swaps ".png" for "h.png": mtt_anniu1.png becomes mtt_anniu1h.png. Each button image
    // therefore needs a pressed twin of that name and a four-character ending.
    button_->loadTexturePressed(image.substr(0, image.size() - 4) + "h.png");
    button_->setTitleText(DZCommonWords::get(look.title));
    btnState_ = next;
}

// Follows the state painted last, so a tap does what the button shows even if the phase has
// changed since that refresh.
void DZMTTOneItem::onClick() {
    switch (btnState_) {
        case SIGN_IN: raise(EVENT_MTT_LIST_SIGN_IN, matchID_); break;
        case SIGN_OUT: raise(EVENT_MTT_LIST_SIGN_OUT, matchID_); break;
        case ENTER_MATCH: raise(EVENT_MTT_LIST_ENTER_MATCH, matchID_); break;
        case SHOW_RESULT: openMatchInfo(matchID_, true); break;
        case DEFULT: break;
    }
}

void DZMTTOneItem::onRowClick() { openMatchInfo(matchID_, false); }

}  // namespace felt
