#pragma once
// One tournament row of the MTT lobby: name, entrants, fee, the rebuy and add-on marks, the date
// or the countdown, and one button whose action follows the tournament's phase. The row looks its
// match up in the model every 0.1 s, so every change the model takes shows without an event.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "packages/mvc/Event.h"

namespace eng {
class Node;
namespace ui {
class Button;
}
}  // namespace eng

namespace felt {

struct DZMatchInfo;

inline constexpr Event<int64_t> EVENT_MTT_LIST_SIGN_IN{"DZMTTList_SignIn"};
inline constexpr Event<int64_t> EVENT_MTT_LIST_SIGN_OUT{"DZMTTList_SignOut"};
inline constexpr Event<int64_t> EVENT_MTT_LIST_ENTER_MATCH{"DZMTTList_EnterMatch"};

class DZMTTOneItem : public std::enable_shared_from_this<DZMTTOneItem> {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_list";
    static constexpr float REFRESH = 0.1f;
    static constexpr int64_t ENTRY_WINDOW = 600;  // seconds before the start the enter button shows

    enum BtnState { DEFULT = 0, SIGN_IN = 1, SIGN_OUT = 2, ENTER_MATCH = 3, SHOW_RESULT = 4 };
    enum DateKind { INVALID = -1, TEN_MINUTE = 0, TODAY = 1, TOMORROW = 2, MORE_THAN_ONE_DAY = 3 };

    static constexpr const char* SIGN_IN_IMAGE = "dz/image/dz_mtt/mtt_anniu1.png";
    static constexpr const char* ENTER_IMAGE = "dz/image/dz_mtt/mtt_anniu2.png";
    static constexpr const char* SIGN_OUT_IMAGE = "dz/image/dz_mtt/mtt_anniu3.png";
    static constexpr const char* RESULT_IMAGE = "dz/image/dz_mtt/mtt_anniu5.png";
    static constexpr const char* GOLD_ICON = "dz/image/dz_common/tykj/dz_gold.png";
    static constexpr const char* JEWEL_ICON = "dz/image/dz_common/tykj/dz_jewel.png";

    // Throws eng::Error when the row layout lacks a part.
    static std::shared_ptr<DZMTTOneItem> create();

    // The date category of a start time seen at now (both server seconds, read as local time).
    static DateKind dateKind(int64_t startTime, int64_t now);
    // The date line and the time line of the row.
    static std::pair<std::string, std::string> dateTexts(int64_t startTime, int64_t now);
    // The fee: 0 free, 亿 and 万 with two decimals cut (10000 itself plain), else the number.
    static std::string feeAmountText(int64_t amount);
    // The button's state for the record at now; DEFULT also for a state that keeps the last one.
    static BtnState buttonState(const DZMatchInfo& info, int64_t now);
    // The length of the sign-up window: whole hours and remaining minutes, each only above 0.
    static std::string signWindowText(int64_t seconds);

    void setMatchID(int64_t matchID);
    int64_t getMatchID() const { return matchID_; }
    BtnState btnState() const { return btnState_; }
    // The row's node, for the list.
    const std::shared_ptr<eng::Node>& getItem() const { return holder_; }
    void freshData();

private:
    std::shared_ptr<eng::Node> holder_;
    eng::Node* row_ = nullptr;
    eng::ui::Button* button_ = nullptr;
    int64_t matchID_ = 0;
    BtnState btnState_ = DEFULT;

    void init();
    void freshSignFee(int64_t amount, int64_t moneyType);
    void freshSignState(const DZMatchInfo& info, int64_t now);
    void handleDateDisplay(const DZMatchInfo& info, int64_t now);
    void onClick();
    void onRowClick();
    void setText(const char* name, const std::string& text);
};

}  // namespace felt
