/*
 * Works out how many chips a player may bring to a seat, lets a slider choose the amount and sends
 * the choice to the table client. setData combines the table's limits with the player's own chips
 * into a TakeInRange, which then decides whether the controls are enabled and maps slider percents
 * to amounts. takeMoney_ follows the amount on display, and onOK sends that value. init has to
 * bind the layout nodes before setData, which writes to them unchecked.
 */
#include "app/games/dz/table/DZAddTakenChip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/hall/login/G_User.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/Slider.h"

namespace felt {

namespace {

constexpr int64_t SEAT_COUNT = 9;

// The player's own chips as the player data service holds them; 0 until the record has come.
int64_t ownChips() {
    auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    const DZPlayerInfo* info = common ? common->getPlayerInfo(G_User.id) : nullptr;
    // A missing record counts as no chips, which lowers the maximum to 0 at best and so makes the
    // range unusable.
    if (!info || !info->gameInfo) {
        eng::log::warn("DZAddTakenChip: no game record of player {}; no chips to take", G_User.id);
        return 0;
    }
    return info->gameInfo->money;
}

}  // namespace

TakeInRange TakeInRange::of(const DZAddTakenChipData& table, int64_t chips) {
    TakeInRange r;
    r.chips = chips;
    r.minimum = table.minTakeMoney;
    r.maximum = std::min(chips, table.maxTakeMoney);
    r.deflt = std::min(chips, table.defTakeMoney);
    // With limits 200 to 1000, a player holding 500 gets 200 to 500, while one holding 100 gets a
    // maximum below the minimum and cannot sit down. The last test rules out a range of 0 to 0.
    r.usable = table.seat >= 0 && table.seat < SEAT_COUNT && r.minimum >= 0 && r.maximum >= r.minimum && r.maximum > 0;
    // std::clamp is undefined when the low bound exceeds the high one, so it runs only on a usable
    // range.
    if (r.usable) r.deflt = std::clamp(r.deflt, r.minimum, r.maximum);
    return r;
}

int TakeInRange::startPercent() const {
    if (!usable) return 0;
    // A single-amount range would divide by zero below.
    if (maximum == minimum) return 100;
    // Long double keeps the quotient of two large amounts exact enough for a whole percent.
    long double share = static_cast<long double>(deflt - minimum) / static_cast<long double>(maximum - minimum);
    // A default of 500 in 200 to 1050 gives 300 / 850, about 0.353, so 35.
    return static_cast<int>(std::lround(share * 100.0L));
}

int64_t TakeInRange::amountAt(int percent) const {
    percent = std::clamp(percent, 0, 100);
    if (!usable) return minimum;
    // Split so that diff * percent cannot overflow for any amount the server may send.
    const int64_t diff = maximum - minimum;
    // For 200 to 1050 at 35 percent, diff is 850: 8 * 35 = 280 plus 50 * 35 / 100 = 17 gives 497.
    return minimum + diff / 100 * percent + diff % 100 * percent / 100;
}

std::shared_ptr<DZAddTakenChip> DZAddTakenChip::create(const DZAddTakenChipData& data) {
    auto dialog = std::make_shared<DZAddTakenChip>();
    dialog->init(data);
    return dialog;
}

void DZAddTakenChip::init(const DZAddTakenChipData& data) {
    initPopup(NAME, {LAYOUT, "Image_addbg", "Image_1", true, {"Button_close"}});
    eng::Node& panel = *this->panel();
    eng::Node& texts = require(panel, "Image_bg2");
    money_ = &require<eng::Label>(texts, "Text_money");
    takeMoneyLabel_ = &require<eng::ui::GlyphLabel>(texts, "BitmapFontLabel_1");
    minTakeMoney_ = &require<eng::Label>(texts, "Text_zxmr_sz");
    maxTakeMoney_ = &require<eng::Label>(texts, "Text_zdmr_sz");
    checkBox_ = &require<eng::ui::CheckBox>(panel, "CheckBox_zd");
    slider_ = &require<eng::ui::Slider>(panel, "Slider_4");
    okButton_ = &require<eng::ui::Button>(panel, "Button_qd");
    onClick(*okButton_, [this] { onOK(); });
    slider_->addEventListener([this](eng::ui::Slider* s, eng::ui::Slider::EventType e) { freshTakeMoney(s, e); });
    setData(data);
}

void DZAddTakenChip::setData(const DZAddTakenChipData& data) {
    range_ = TakeInRange::of(data, ownChips());
    data_ = data;
    data_.maxTakeMoney = range_.maximum;
    data_.defTakeMoney = range_.deflt;
    diff_ = range_.maximum - range_.minimum;
    if (!range_.usable)
        eng::log::warn("DZAddTakenChip: no take-in possible (seat {}, take-in {}-{}, default {}, chips {})", data.seat,
                       data.minTakeMoney, data.maxTakeMoney, data.defTakeMoney, range_.chips);

    money_->setString(std::to_string(range_.chips));
    minTakeMoney_->setString(std::to_string(range_.minimum));
    maxTakeMoney_->setString(std::to_string(range_.maximum));
    slider_->setPercent(range_.startPercent());
    slider_->setEnabled(range_.usable);
    okButton_->setEnabled(range_.usable);
    takeMoneyLabel_->setOpacity(range_.usable ? 255 : 110);
    // Set last and from the exact default, not from the slider: a default of 500 in 200 to 1050
    // sits at 35 percent, which would read back as 497. The rounded amount appears only once the
    // slider moves.
    setTakeMoney(range_.usable ? range_.deflt : 0);
}

void DZAddTakenChip::freshTakeMoney(eng::ui::Slider*, eng::ui::Slider::EventType type) {
    if (type == eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) showTakeMoney();
}

void DZAddTakenChip::showTakeMoney() {
    if (!range_.usable) return;
    setTakeMoney(range_.amountAt(slider_->getPercent()));
}

void DZAddTakenChip::setTakeMoney(int64_t amount) {
    takeMoney_ = amount;
    takeMoneyLabel_->setString(std::to_string(amount));
}

void DZAddTakenChip::onOK() {
    // A second click during the closing animation must not send another request.
    if (isClosing()) return;
    if (!range_.usable) {
        eng::log::warn("DZAddTakenChip:onOK no take-in possible; nothing sent");
        return;
    }
    auto logic = Registry::shared().getShared<DZGameLogic>("DZGameLogic");
    if (!logic) {
        eng::log::error("DZAddTakenChip:onOK no table client");
        return;
    }
    // Money and the top-up flag are both filled in, so the server gets the player's choice instead
    // of applying its own take-in.
    logic->requestEnterPlay({data_.seat, takeMoney_, checkBox_->isSelected() ? 1 : 0});
    closeAtOnce();
}

}  // namespace felt
