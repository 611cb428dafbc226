/*
 * Turns slider positions into raise amounts and shows the chosen one as a number or as the all-in
 * mark. setData stores the range and big blind, checks them and resets the slider; later slides go
 * through onSlide and amountAt to showAmount, which sets what getMoney returns. While the range is
 * invalid, slides are ignored.
 */
#include "app/games/dz/table/TableAddPanel.h"
#include "app/games/dz/table/TableEvents.h"

#include <algorithm>

#include "app/common/Registry.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/table/model/TableModel.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/GlyphLabel.h"
#include "engine/ui/Slider.h"

namespace felt {

// With minBet 200, maxBet 1155 and big blind 100, position 3 gives 95 * 3 + 5 * 3 / 10 = 286, cut
// to 200, so the amount is 400. Position 10 returns 1155 uncut, so the whole stack can be bet even
// when it is no whole number of blinds.
int64_t TableAddPanel::amountAt(const AddData& data, int64_t bigBlind, int position) {
    position = std::clamp(position, 0, GRADE);
    const int64_t diff = data.maxBet - data.minBet;
    if (position == GRADE) return data.maxBet;
    // diff * p / GRADE without the product, which can pass the int64 range.
    int64_t step = diff / GRADE * position + diff % GRADE * position / GRADE;
    // Cuts the step, not the sum: a minBet of 250 stays 250 and grows by whole blinds from there.
    if (bigBlind >= 1) step -= step % bigBlind;
    return data.minBet + step;
}

TableAddPanel::TableAddPanel() {
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    value_ = requireTableNode<eng::ui::GlyphLabel>(root_.get(), "BmFont_number", "TableAddPanel");
    allin_ = requireTableNode<eng::Sprite>(root_.get(), "Sprite_allin", "TableAddPanel");
    addSlider_ = requireTableNode<eng::ui::Slider>(root_.get(), "Slider_add", "TableAddPanel");
    // Makes the slider's percent the position itself, 0 to GRADE, as amountAt expects.
    addSlider_->setMaxPercent(GRADE);
    addSlider_->addEventListener([this](eng::ui::Slider* s, eng::ui::Slider::EventType e) {
        if (e == eng::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) onSlide(s->getPercent());
    });
    allin_->setVisible(false);
}

void TableAddPanel::setData(const AddData& data) {
    data_ = data;
    // Cleared first, so a missing model or table info doesn't leave the previous table's blind in
    // use.
    bigBlind_ = 0;
    auto model = Registry::shared().getShared<TableModel>("DZTableModel");
    if (model && model->getTableInfo()) bigBlind_ = model->getTableInfo()->bigBlind;
    if (bigBlind_ < 1) eng::log::warn("TableAddPanel:setData: big blind {}, raising in single chips", bigBlind_);
    valid_ = validData(data);
    diff_ = valid_ ? data.maxBet - data.minBet : 0;
    addSlider_->setMaxPercent(GRADE);
    addSlider_->setPercent(0);
    if (!valid_) {
        eng::log::warn("TableAddPanel:setData: no raise between {} and {}", data.minBet, data.maxBet);
        number_ = 0;
        value_->setString("");
        value_->setVisible(false);
        allin_->setVisible(false);
        return;
    }
    // Shows the smallest raise without waiting for a slide. When minBet equals maxBet this is
    // already the all-in mark, with its sound.
    showAmount(data.minBet);
}

void TableAddPanel::onSlide(int position) {
    if (!valid_) return;
    const int64_t amount = amountAt(data_, bigBlind_, position);
    // With a guide value of 500, a slide to 400 shows 400, while one to 600 shows 500 and raises
    // the event. The amount is held back, not the slider's own position.
    if (guideValue_ > 0 && guideValue_ <= amount) {
        showAmount(guideValue_);
        raise(EVENT_DZ_GUIDE_SLIDE_GET_GUIDE_VALUE);
    } else {
        showAmount(amount);
    }
}

void TableAddPanel::showAmount(int64_t amount) {
    number_ = amount;
    value_->setString(std::to_string(amount));
    // Compares amounts, not positions, so a lower position that reaches maxBet also counts as
    // all-in.
    const bool allin = amount == data_.maxBet;
    value_->setVisible(!allin);
    allin_->setVisible(allin);
    if (allin) DZSound::playEffect(DZSound::effectFile("MY_ALLIN"));
}

bool TableAddPanel::isVisible() const { return root_->isVisible(); }
void TableAddPanel::setVisible(bool shown) { root_->setVisible(shown); }
void TableAddPanel::setPosition(eng::Vec2 p) { root_->setPosition(p); }

}  // namespace felt
