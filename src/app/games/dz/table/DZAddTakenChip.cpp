#include "app/games/dz/table/DZAddTakenChip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "app/games/hall/login/G_User.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/Slider.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

namespace {

constexpr int64_t SEAT_COUNT = 9;

template <class T>
T* need(eng::Node* root, const char* name) {
    auto* n = dynamic_cast<T*>(getNode(root, name));
    if (!n) throw eng::Error(std::string("DZAddTakenChip: layout has no fitting node ") + name);
    return n;
}

// The player's own chips as the player data service holds them; 0 until the record has come.
int64_t ownChips() {
    auto common = Registry::shared().getShared<DZCommonModel>("DZCommonModel");
    const DZPlayerInfo* info = common ? common->getPlayerInfo(G_User.id) : nullptr;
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
    r.usable = table.seat >= 0 && table.seat < SEAT_COUNT && r.minimum >= 0 && r.maximum >= r.minimum && r.maximum > 0;
    if (r.usable) r.deflt = std::clamp(r.deflt, r.minimum, r.maximum);
    return r;
}

int TakeInRange::startPercent() const {
    if (!usable) return 0;
    if (maximum == minimum) return 100;
    // Long double keeps the quotient of two large amounts exact enough for a whole percent.
    long double share = static_cast<long double>(deflt - minimum) / static_cast<long double>(maximum - minimum);
    return static_cast<int>(std::lround(share * 100.0L));
}

int64_t TakeInRange::amountAt(int percent) const {
    percent = std::clamp(percent, 0, 100);
    if (!usable) return minimum;
    // Split so that diff * percent cannot overflow for any amount the server may send.
    const int64_t diff = maximum - minimum;
    return minimum + diff / 100 * percent + diff % 100 * percent / 100;
}

std::shared_ptr<DZAddTakenChip> DZAddTakenChip::create(const DZAddTakenChipData& data) {
    auto dialog = std::make_shared<DZAddTakenChip>();
    dialog->init(data);
    return dialog;
}

void DZAddTakenChip::init(const DZAddTakenChipData& data) {
    setName(NAME);
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);
    // A screen of another shape than the design area still gets a full backdrop and a centred panel.
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    auto* backdrop = need<eng::ui::Widget>(root_.get(), "Image_1");
    backdrop->setContentSize(win);
    addbg_ = need<eng::Node>(root_.get(), "Image_addbg");
    addbg_->setPosition({win.width / 2, win.height / 2});

    eng::Node* texts = need<eng::Node>(addbg_, "Image_bg2");
    money_ = need<eng::Label>(texts, "Text_money");
    takeMoneyLabel_ = need<eng::ui::GlyphLabel>(texts, "BitmapFontLabel_1");
    minTakeMoney_ = need<eng::Label>(texts, "Text_zxmr_sz");
    maxTakeMoney_ = need<eng::Label>(texts, "Text_zdmr_sz");
    checkBox_ = need<eng::ui::CheckBox>(addbg_, "CheckBox_zd");
    slider_ = need<eng::ui::Slider>(addbg_, "Slider_4");
    okButton_ = need<eng::ui::Button>(addbg_, "Button_qd");

    auto click = [this](eng::ui::Widget* w, void (DZAddTakenChip::*fn)()) {
        // A tap that lands while the panel shrinks must not act a second time.
        w->addClickEventListener([this, fn](eng::ui::Widget*) {
            if (!closing_) (this->*fn)();
        });
    };
    click(backdrop, &DZAddTakenChip::onClose);
    click(need<eng::ui::Button>(addbg_, "Button_close"), &DZAddTakenChip::onClose);
    click(okButton_, &DZAddTakenChip::onOK);
    slider_->addEventListener([this](eng::ui::Slider* s, eng::ui::Slider::EventType e) { freshTakeMoney(s, e); });
    runPopupEnterAction(addbg_);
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

void DZAddTakenChip::onClose() {
    closePopupOnce(*this, addbg_, closing_);
}

void DZAddTakenChip::onOK() {
    if (closing_) return;
    if (!range_.usable) {
        eng::log::warn("DZAddTakenChip:onOK no take-in possible; nothing sent");
        return;
    }
    auto logic = Registry::shared().getShared<DZGameLogic>("DZGameLogic");
    if (!logic) {
        eng::log::error("DZAddTakenChip:onOK no table client");
        return;
    }
    closing_ = true;
    logic->requestEnterPlay({data_.seat, takeMoney_, checkBox_->isSelected() ? 1 : 0});
    removeFromParent();
}

void DZAddTakenChip::onEnter() {
    Node::onEnter();
    addBackKeyEntry({NAME, this, [this] { onClose(); }});
}

void DZAddTakenChip::onExit() {
    removeBackKeyEntry();
    Node::onExit();
}

}  // namespace felt
