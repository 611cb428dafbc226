/*
 * Draws one action button from an operation record and passes its taps on. The position picks the
 * background once, at construction, while setOperate can change the face at will between a word
 * picture, a call amount and hidden. The owner decides what a tap means, as the button only keeps
 * the record it shows.
 */
#include "app/games/dz/table/TablePlayButton.h"

#include <array>

#include "app/common/QmConstant.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"

namespace felt {

namespace {

struct Background {
    const char* normal;
    const char* pressed;
    const char* disabled;
};
constexpr std::array<Background, 3> BACKGROUNDS = {{
    {"desk_anhong1.png", "desk_anhong1h.png", "desk_anhong1d.png"},
    {"desk_anlv1.png", "desk_anlv1h.png", "desk_anlv1d.png"},
    {"desk_anhuang1.png", "desk_anhuang1h.png", "desk_anhuang1d.png"},
}};

}  // namespace

// An empty result doubles as a signal: setOperate takes it to mean there is no picture, and hides
// the button unless the id is call.
std::string TablePlayButton::operatePicture(int64_t id) {
    const char* file = nullptr;
    switch (id) {
        case OperateId::check: file = "desk_anwz4.png"; break;
        case OperateId::raise: file = "desk_anwz2.png"; break;
        case OperateId::fold: file = "desk_anwz6.png"; break;
        case OperateId::allin: file = "desk_anwz1.png"; break;
        case OperateId::confirm: file = "desk_anwz3.png"; break;
        default: return {};
    }
    return std::string(IMAGE_DIR) + file;
}

std::string TablePlayButton::followText(int64_t amount) {
    // The larger unit must be tested first, or its amounts would match the smaller one. For
    // example, 12345 gives "/1.23:", 9999 gives "/9999" and -5 gives "/0".
    if (amount >= QmConstant::NUM_YI) return "/" + scaledText(amount, QmConstant::NUM_YI, 2) + ";";
    if (amount >= QmConstant::NUM_WAN) return "/" + scaledText(amount, QmConstant::NUM_WAN, 2) + ":";
    return "/" + std::to_string(amount < 0 ? 0 : amount);
}

TablePlayButton::TablePlayButton(eng::NodePtr node, int position) : root_(std::move(node)), position_(position) {
    btnPlay_ = requireTableNode<eng::ui::Button>(root_.get(), "Button_play", "TablePlayButton");
    imgPlay_ = requireTableNode<eng::Sprite>(root_.get(), "Sprite_operate", "TablePlayButton");
    followLabel_ = requireTableNode<eng::ui::GlyphLabel>(root_.get(), "BmFont_number", "TablePlayButton");
    // Must come before the table lookup, which uses position - 1 as its index: a position of 0
    // would otherwise read outside the three entries.
    if (position_ < 1 || position_ > 3) {
        eng::log::warn("TablePlayButton: position {} is none of 1-3, drawn as the right one", position_);
        position_ = 3;
    }
    const Background& bg = BACKGROUNDS[static_cast<size_t>(position_ - 1)];
    btnPlay_->loadTextures(std::string(IMAGE_DIR) + bg.normal, std::string(IMAGE_DIR) + bg.pressed,
                           std::string(IMAGE_DIR) + bg.disabled);
    // The default record has id none, so a new button stays hidden until its owner sets an
    // operation.
    setOperate(OperateData{});
}

void TablePlayButton::setOperate(const OperateData& op) {
    operate_ = op;
    const std::string picture = operatePicture(op.id);
    const bool known = op.id == OperateId::call || !picture.empty();
    if (!known && op.id != OperateId::none) eng::log::warn("TablePlayButton:setOperate: unknown id {}, hidden", op.id);
    root_->setVisible(known);
    if (op.id == OperateId::call) {
        imgPlay_->setVisible(false);
        followLabel_->setString(followText(op.value.value_or(0)));
        followLabel_->setVisible(true);
    } else {
        // For a hidden button the old picture stays loaded, which does not show because the root
        // is invisible.
        if (!picture.empty()) imgPlay_->setTexture(picture);
        imgPlay_->setVisible(true);
        followLabel_->setVisible(false);
    }
}

void TablePlayButton::setTouchEnabled(bool on) { btnPlay_->setTouchEnabled(on); }

void TablePlayButton::addClickEventListener(std::function<void()> handler) {
    btnPlay_->addClickEventListener([handler = std::move(handler)](eng::ui::Widget*) {
        // Calling an empty std::function throws, so a tap with an empty handler is ignored here.
        if (handler) handler();
    });
}

}  // namespace felt
