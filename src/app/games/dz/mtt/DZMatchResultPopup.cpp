#include "app/games/dz/mtt/DZMatchResultPopup.h"

#include <string_view>

#include "app/common/GlobalFunctions.h"
#include "app/common/Registry.h"
#include "app/games/dz/common/DZCommonWords.h"
#include "app/games/dz/table/DZGameLogic.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/GlyphLabel.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

namespace {

// fmt with each "%s" replaced by the next filler segment; the text between them stays white.
std::vector<eng::ui::RichSegment> fillFormat(std::string_view fmt, const std::vector<eng::ui::RichSegment>& fillers) {
    std::vector<eng::ui::RichSegment> out;
    auto plain = [&out](std::string_view text) {
        if (!text.empty())
            out.push_back(eng::ui::RichSegment::makeText(std::string(text), {255, 255, 255}, 255,
                                                         DZMatchResultPopup::RESULT_FONT,
                                                         DZMatchResultPopup::RESULT_FONT_SIZE));
    };
    size_t next = 0;
    for (const auto& filler : fillers) {
        size_t at = fmt.find("%s", next);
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
    data_ = std::move(data);
    setName("DZMatchResultPopup");
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    requireNode<eng::ui::Widget>(root_.get(), "Image_color", DZMatchResultPopup::LAYOUT)->setContentSize(win);
    window_ = requireNode(root_.get(), "Image_bg", DZMatchResultPopup::LAYOUT);
    window_->setPosition({win.width / 2, win.height / 2});

    requireNode<eng::ui::GlyphLabel>(root_.get(), "BmFont_rank", DZMatchResultPopup::LAYOUT)->setString(std::to_string(data_.rank));
    buildResultText();

    for (const char* name : {"Image_color", "Button_x"})
        requireNode<eng::ui::Widget>(root_.get(), name, DZMatchResultPopup::LAYOUT)->addClickEventListener([this](eng::ui::Widget*) { onClose(); });
    eng::Node* one = requireNode(root_.get(), "Panel_one", DZMatchResultPopup::LAYOUT);
    eng::Node* two = requireNode(root_.get(), "Panel_two", DZMatchResultPopup::LAYOUT);
    const std::string back = DZCommonWords::get("GLOBAL_DZ_MTT_BACK_HALL");
    one->setVisible(!data_.canView);
    two->setVisible(data_.canView);
    auto* oneOk = requireNode<eng::ui::Button>(one, "Button_queding", DZMatchResultPopup::LAYOUT);
    oneOk->setTitleText(back);
    oneOk->addClickEventListener([this](eng::ui::Widget*) { onBack(); });
    auto* left = requireNode<eng::ui::Button>(two, "Button_quxiao", DZMatchResultPopup::LAYOUT);
    left->setTitleText(back);
    left->addClickEventListener([this](eng::ui::Widget*) { onBack(); });
    auto* right = requireNode<eng::ui::Button>(two, "Button_queding", DZMatchResultPopup::LAYOUT);
    right->setTitleText(DZCommonWords::get("GLOBAL_DZ_MTT_STAY_VIEW"));
    right->addClickEventListener([this](eng::ui::Widget*) { onView(); });
    // A hidden panel's buttons take no touches.
    for (auto* b : {oneOk, left, right}) b->setTouchEnabled(b->getParent()->isVisible());

    runPopupEnterAction(window_);
}

void DZMatchResultPopup::buildResultText() {
    eng::Node* holder = requireNode(root_.get(), "Text_result", DZMatchResultPopup::LAYOUT);
    const std::string place = std::to_string(data_.rank);
    const auto red = eng::ui::RichSegment::makeText(place, RANK_COLOR, 255, RESULT_FONT, RESULT_FONT_SIZE);
    std::vector<eng::ui::RichSegment> segments;
    if (data_.winData && !data_.winData->empty()) {
        std::string lines;
        for (const auto& prize : *data_.winData) {
            if (!lines.empty()) lines += "\n";
            lines += prize.goodName + "X" + std::to_string(prize.goodNum);
        }
        segments = fillFormat(DZCommonWords::get("GLOBAL_DZ_MTT_WIN_RESULT"),
                              {red, eng::ui::RichSegment::makeText(lines, PRIZE_COLOR, 255, RESULT_FONT, RESULT_FONT_SIZE)});
        requireNode<eng::Sprite>(root_.get(), "Sprite_cup", DZMatchResultPopup::LAYOUT)->setTexture(WIN_CUP);
    } else {
        segments = fillFormat(DZCommonWords::get("GLOBAL_DZ_MTT_LOSE_RESULT"), {red});
    }

    // The placeholder gives the box: left-aligned, centred from top to bottom.
    const eng::Size box = holder->getContentSize();
    if (auto* label = dynamic_cast<eng::Label*>(holder)) label->setString("");
    rich_ = eng::ui::RichText::create();
    rich_->setName("RichText_result");
    rich_->setWrapWidth(box.width);
    rich_->setHorizontalAlignment(eng::TextHAlign::Left);
    for (auto& s : segments) rich_->pushBackSegment(std::move(s));
    rich_->setAnchorPoint({0, 0.5f});
    const eng::Vec2 origin = holder->getPosition() - eng::Vec2{holder->getAnchorPoint().x * box.width,
                                                               holder->getAnchorPoint().y * box.height};
    rich_->setPosition({origin.x, origin.y + box.height / 2});
    holder->getParent()->addChild(rich_);
}

void DZMatchResultPopup::onBack() {
    if (closing_) return;
    if (auto* table = Registry::shared().get<DZGameLogic>("DZGameLogic"))
        table->requestQuitTable();
    else
        eng::log::warn("DZMatchResultPopup: no \"DZGameLogic\"; the quit request is lost");
    onClose();
}

void DZMatchResultPopup::onView() { onClose(); }

void DZMatchResultPopup::onClose() {
    closePopupOnce(*this, window_, closing_);
}

void DZMatchResultPopup::onEnter() {
    Node::onEnter();
    addBackKeyEntry({"DZMatchResultPopup", this, [this] { onClose(); }});
}

void DZMatchResultPopup::onExit() {
    removeBackKeyEntry();
    Node::onExit();
}

}  // namespace felt
