/*
 * Turns a DZPopupParams into a message popup with one or two buttons. init loads the layout, sets
 * the title picture and text, swaps in rich text when asked to, then shows the matching button row
 * and wires each button to its entry. Parameters left empty keep what the layout has.
 */
#include "app/games/dz/popup/DZPopupLayer.h"

#include "app/common/GlobalFunctions.h"
#include "app/common/QmGlobalConfig.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Guard.h"
#include "engine/ui/Button.h"

namespace felt {

std::shared_ptr<DZPopupLayer> DZPopupLayer::create(DZPopupParams params) {
    auto layer = std::make_shared<DZPopupLayer>();
    layer->init(std::move(params));
    return layer;
}

void DZPopupLayer::init(DZPopupParams params) {
    // Checked before the layout loads, as there are just two rows to choose from and the button
    // loop indexes btnData by position.
    if (params.btnData.empty() || params.btnData.size() > 2)
        throw eng::Error("DZPopupLayer: btnData must hold one or two entries");
    initPopup("DZPopupLayer", {LAYOUT});

    if (!params.title.empty()) {
        if (auto* t = find<eng::Sprite>("Sprite_tishi_bt")) t->setTexture(params.title);
        // A caller's title picture carries its own words; the ribbon's default text would cover them.
        if (auto* words = find("Text_biaoti")) words->setVisible(false);
    }
    auto* text = find("Text_tishi");
    if (params.content) {
        if (auto* label = dynamic_cast<eng::Label*>(text)) label->setString(*params.content);
        setDefaultFont(text);
    }
    if (params.rich && !params.t_RichText.empty()) buildRichText(params);

    bool two = params.btnData.size() == 2;
    eng::Node& rowOne = require("Panel_one");
    eng::Node& rowTwo = require("Panel_two");
    rowOne.setVisible(!two);
    rowTwo.setVisible(two);
    // Both rows have a Button_queding: each is looked up in its own row.
    std::vector<eng::ui::Button*> buttons;
    if (two)
        buttons = {&require<eng::ui::Button>(rowTwo, "Button_quxiao"), &require<eng::ui::Button>(rowTwo, "Button_queding")};
    else
        buttons = {&require<eng::ui::Button>(rowOne, "Button_queding")};

    // With two entries, btnData[0] drives Button_quxiao and btnData[1] Button_queding; a single
    // entry drives the Button_queding of the other row.
    for (size_t i = 0; i < buttons.size(); ++i) {
        DZPopupButton& entry = params.btnData[i];
        eng::ui::Button* b = buttons[i];
        if (entry.name) b->setTitleText(*entry.name);
        if (!entry.img.normal.empty()) b->loadTextureNormal(entry.img.normal);
        if (!entry.img.press.empty()) b->loadTexturePressed(entry.img.press);
        if (!entry.img.disable.empty()) b->loadTextureDisabled(entry.img.disable);
        // The callback is moved into the handler because params ends with init. close() runs
        // first, so func starts with the popup already closing.
        onClick(*b, [this, func = std::move(entry.func)] {
            close();
            if (func) func();
        });
    }
}

void DZPopupLayer::buildRichText(const DZPopupParams& params) {
    auto* text = find<eng::Label>("Text_tishi");
    if (!text) return;
    const std::string defaultFont = getQmConfig("DEFAULT_FONT_NAME", "Arial");
    rich_ = eng::ui::RichText::create();
    // Each segment is copied because params is const; the copy gets the default font if it names
    // none.
    for (eng::ui::RichSegment s : params.t_RichText) {
        if (s.fontName.empty()) s.fontName = defaultFont;
        rich_->pushBackSegment(std::move(s));
    }
    // As wide as the message box; the height grows with the wrapped lines.
    rich_->setWrapWidth(text->getContentSize().width);
    rich_->setAnchorPoint(text->getAnchorPoint());
    rich_->setPosition(text->getPosition());
    rich_->setName("RichText_tishi");
    text->setVisible(false);
    // Sharing the label's parent makes the copied anchor and position put the rich text where the
    // hidden label was.
    text->getParent()->addChild(rich_);
}

}  // namespace felt
