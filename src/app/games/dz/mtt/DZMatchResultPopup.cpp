/*
 * Builds the popup once from the data given to create and does not refresh it later. init stores
 * the data, writes the rank, has buildResultText lay a rich text over the placeholder label, and
 * shows the panel that canView picks. fillFormat mixes the translated sentence with the coloured
 * rank and prizes. Leaving sends a quit request through DZGameLogic before closing, while staying
 * only closes.
 */
#include "app/games/dz/mtt/DZMatchResultPopup.h"

#include <string_view>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"

namespace felt {

namespace {

// fmt with each "%s" replaced by the next filler segment; the text between them stays white.
std::vector<eng::ui::RichSegment> fillFormat(std::string_view fmt, const std::vector<eng::ui::RichSegment>& fillers) {
    std::vector<eng::ui::RichSegment> out;
    auto plain = [&out](std::string_view text) {
        // Empty stretches make no segment, as when a format starts with "%s".
        if (!text.empty())
            out.push_back(eng::ui::RichSegment::makeText(std::string(text), {255, 255, 255}, 255,
                                                         DZMatchResultPopup::RESULT_FONT,
                                                         DZMatchResultPopup::RESULT_FONT_SIZE));
    };
    // Marks the end of the format used so far. "Place %s, won %s!" with two fillers gives five
    // segments: "Place ", the rank, ", won ", the prizes and "!".
    size_t next = 0;
    for (const auto& filler : fillers) {
        size_t at = fmt.find("%s", next);
        // Fillers beyond the last "%s" are dropped; a "%s" without a filler stays as text in the
        // tail below.
        if (at == std::string_view::npos) break;
        plain(fmt.substr(next, at - next));
        out.push_back(filler);
        next = at + 2;
    }
    plain(fmt.substr(next));
    return out;
}

}  // namespace

std::shared_ptr<DZMatchResultPopup> DZMatchResultPopup::create(DZMatchResultData data) {
    auto popup = std::make_shared<DZMatchResultPopup>();
    popup->init(std::move(data));
    return popup;
}

void DZMatchResultPopup::init(DZMatchResultData data) {
    // Stored first, because buildResultText and the panel choice read data_.
    data_ = std::move(data);
    initPopup("DZMatchResultPopup", {LAYOUT});

    require<eng::ui::GlyphLabel>("BmFont_rank").setString(std::to_string(data_.rank));
    buildResultText();

    eng::Node& one = require("Panel_one");
    eng::Node& two = require("Panel_two");
    const std::string back = DZCommonWords::get("GLOBAL_DZ_MTT_BACK_HALL");
    // Exactly one of the two panels shows: the second, with the extra button to stay, only when
    // canView is set.
    one.setVisible(!data_.canView);
    two.setVisible(data_.canView);
    // Both panels have a Button_queding: each is looked up in its own panel.
    auto* oneOk = &require<eng::ui::Button>(one, "Button_queding");
    oneOk->setTitleText(back);
    onClick(*oneOk, [this] { onBack(); });
    auto* left = &require<eng::ui::Button>(two, "Button_quxiao");
    left->setTitleText(back);
    onClick(*left, [this] { onBack(); });
    auto* right = &require<eng::ui::Button>(two, "Button_queding");
    right->setTitleText(DZCommonWords::get("GLOBAL_DZ_MTT_STAY_VIEW"));
    onClick(*right, [this] { onView(); });
    // A hidden panel's buttons take no touches.
    for (auto* b : {oneOk, left, right}) b->setTouchEnabled(b->getParent()->isVisible());
}

void DZMatchResultPopup::buildResultText() {
    eng::Node* holder = &require("Text_result");
    const std::string place = std::to_string(data_.rank);
    const auto red = eng::ui::RichSegment::makeText(place, RANK_COLOR, 255, RESULT_FONT, RESULT_FONT_SIZE);
    std::vector<eng::ui::RichSegment> segments;
    // An absent list and an empty one both lead to the losing sentence, and the cup then keeps the
    // layout's picture.
    if (data_.winData && !data_.winData->empty()) {
        std::string lines;
        for (const auto& prize : *data_.winData) {
            // The break goes before every prize but the first, so two prizes read "TicketX1" and
            // "GoldX500" on two lines with no empty one after them.
            if (!lines.empty()) lines += "\n";
            lines += prize.goodName + "X" + std::to_string(prize.goodNum);
        }
        segments = fillFormat(DZCommonWords::get("GLOBAL_DZ_MTT_WIN_RESULT"),
                              {red, eng::ui::RichSegment::makeText(lines, PRIZE_COLOR, 255, RESULT_FONT, RESULT_FONT_SIZE)});
        require<eng::Sprite>("Sprite_cup").setTexture(WIN_CUP);
    } else {
        segments = fillFormat(DZCommonWords::get("GLOBAL_DZ_MTT_LOSE_RESULT"), {red});
    }

    // The placeholder gives the box: left-aligned, centred from top to bottom.
    const eng::Size box = holder->getContentSize();
    // Emptied only after its size was read, since a label's size can follow its text. Its own
    // words would otherwise show together with the rich text.
    if (auto* label = dynamic_cast<eng::Label*>(holder)) label->setString("");
    rich_ = eng::ui::RichText::create();
    rich_->setName("RichText_result");
    rich_->setWrapWidth(box.width);
    rich_->setHorizontalAlignment(eng::TextHAlign::Left);
    for (auto& s : segments) rich_->pushBackSegment(std::move(s));
    rich_->setAnchorPoint({0, 0.5f});
    // Works back from the anchor to the lower left corner: position (300, 200), anchor (0.5, 0.5)
    // and a box of 400 by 100 give (100, 150). The text's left middle then lands at (100, 200).
    const eng::Vec2 origin = holder->getPosition() - eng::Vec2{holder->getAnchorPoint().x * box.width,
                                                               holder->getAnchorPoint().y * box.height};
    rich_->setPosition({origin.x, origin.y + box.height / 2});
    // It joins the placeholder's parent because the position was worked out in that parent's
    // space.
    holder->getParent()->addChild(rich_);
}

void DZMatchResultPopup::onBack() {
    // Keeps a second tap during the closing action from sending another quit request.
    if (isClosing()) return;
    if (auto* table = Registry::shared().get<DZGameLogic>("DZGameLogic"))
        table->requestQuitTable();
    else
        eng::log::warn("DZMatchResultPopup: no \"DZGameLogic\"; the quit request is lost");
    // The popup closes even when no request could be sent.
    onClose();
}

void DZMatchResultPopup::onView() { onClose(); }

}  // namespace felt
