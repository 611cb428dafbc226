#include "app/games/dz/popup/DZPopupLayer.h"

#include "app/common/GlobalFunctions.h"
#include "app/common/QmGlobalConfig.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "packages/mvc/ViewBase.h"

namespace felt {

namespace {

eng::ui::Widget* widget(eng::Node* root, std::string_view name) {
    auto* w = dynamic_cast<eng::ui::Widget*>(getNode(root, name));
    if (!w) throw eng::Error(std::string("DZPopupLayer: layout has no widget ") + std::string(name));
    return w;
}

eng::ui::Button* button(eng::Node* row, std::string_view name) {
    auto* b = dynamic_cast<eng::ui::Button*>(getNode(row, name));
    if (!b) throw eng::Error(std::string("DZPopupLayer: layout has no button ") + std::string(name));
    return b;
}

}  // namespace

std::shared_ptr<DZPopupLayer> DZPopupLayer::create(DZPopupParams params) {
    auto layer = std::make_shared<DZPopupLayer>();
    layer->init(std::move(params));
    return layer;
}

void DZPopupLayer::init(DZPopupParams params) {
    if (params.btnData.empty() || params.btnData.size() > 2)
        throw eng::Error("DZPopupLayer: btnData must hold one or two entries");
    setName("DZPopupLayer");
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);

    // A screen wider or taller than the design area still gets a full backdrop and a centred body.
    eng::Size win = eng::Director::getInstance().getWinSize();
    setContentSize(win);
    root_->setContentSize(win);
    getNode(root_.get(), "Image_color")->setContentSize(win);
    bg_ = getNode(root_.get(), "Image_bg");
    bg_->setPosition({win.width / 2, win.height / 2});
    runPopupEnterAction(bg_);

    if (!params.title.empty()) {
        if (auto* t = dynamic_cast<eng::Sprite*>(getNode(root_.get(), "Sprite_tishi_bt"))) t->setTexture(params.title);
        // A caller's title picture carries its own words; the ribbon's default text would cover them.
        if (auto* words = getNode(root_.get(), "Text_biaoti")) words->setVisible(false);
    }
    auto* text = getNode(root_.get(), "Text_tishi");
    if (params.content) {
        if (auto* label = dynamic_cast<eng::Label*>(text)) label->setString(*params.content);
        setDefaultFont(text);
    }
    if (params.rich && !params.t_RichText.empty()) buildRichText(params);

    bool two = params.btnData.size() == 2;
    eng::Node* rowOne = getNode(root_.get(), "Panel_one");
    eng::Node* rowTwo = getNode(root_.get(), "Panel_two");
    rowOne->setVisible(!two);
    rowTwo->setVisible(two);
    std::vector<eng::ui::Button*> buttons;
    if (two) buttons = {button(rowTwo, "Button_quxiao"), button(rowTwo, "Button_queding")};
    else buttons = {button(rowOne, "Button_queding")};

    for (size_t i = 0; i < buttons.size(); ++i) {
        DZPopupButton& entry = params.btnData[i];
        eng::ui::Button* b = buttons[i];
        if (entry.name) b->setTitleText(*entry.name);
        if (!entry.img.normal.empty()) b->loadTextureNormal(entry.img.normal);
        if (!entry.img.press.empty()) b->loadTexturePressed(entry.img.press);
        if (!entry.img.disable.empty()) b->loadTextureDisabled(entry.img.disable);
        b->addClickEventListener([this, func = std::move(entry.func)](eng::ui::Widget*) {
            // A tap that lands while the dialog shrinks must not run the action a second time.
            if (closing_) return;
            onClose();
            if (func) func();
        });
    }
    widget(root_.get(), "Image_color")->addClickEventListener([this](eng::ui::Widget*) { onClose(); });
    widget(root_.get(), "Button_x")->addClickEventListener([this](eng::ui::Widget*) { onClose(); });
}

void DZPopupLayer::buildRichText(const DZPopupParams& params) {
    auto* text = dynamic_cast<eng::Label*>(getNode(root_.get(), "Text_tishi"));
    if (!text) return;
    const std::string defaultFont = getQmConfig("DEFAULT_FONT_NAME", "Arial");
    rich_ = eng::ui::RichText::create();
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
    text->getParent()->addChild(rich_);
}

void DZPopupLayer::onClose() {
    closePopupOnce(*this, bg_, closing_);
}

void DZPopupLayer::onEnter() {
    Node::onEnter();
    addBackKeyEntry({"DZPopupLayer", this, [this] { onClose(); }});
}

void DZPopupLayer::onExit() {
    removeBackKeyEntry();
    Node::onExit();
}

}  // namespace felt
