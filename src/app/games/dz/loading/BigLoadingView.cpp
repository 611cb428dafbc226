/*
 * Builds a loading overlay in one of two kinds from a single shared layout. Both factories go
 * through init, which loads the layout, centres it in the window, sizes the backdrop and text, and
 * then shows one of the two spinners. The big spinner is driven by the layout's timeline, the
 * small one by a per-frame update that turns its shine.
 */
#include "app/games/dz/loading/BigLoadingView.h"

#include <cmath>

#include "app/common/GlobalFunctions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Widget.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<BigLoadingView> BigLoadingView::createBig(const std::string& text, bool useBg) {
    auto view = std::make_shared<BigLoadingView>();
    view->init(Kind::Big, text, useBg);
    return view;
}

std::shared_ptr<BigLoadingView> BigLoadingView::createSmall(const std::string& text) {
    auto view = std::make_shared<BigLoadingView>();
    view->init(Kind::Small, text, false);
    return view;
}

const std::string& BigLoadingView::text() const {
    // The function returns a reference, so the fallback for a missing label has to outlive the
    // call.
    static const std::string none;
    auto* label = find<eng::Label>(layout_.root.get(), "Text_tips");
    return label ? label->getString() : none;
}

void BigLoadingView::init(Kind kind, const std::string& text, bool useBg) {
    kind_ = kind;
    setName("BigLoadingView");
    layout_ = eng::LayoutLoader::getInstance().load(LAYOUT);
    eng::Node* root = layout_.root.get();
    addChild(layout_.root);

    // Centred on screens wider or taller than the design area, with a backdrop that covers them.
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const eng::Size design = root->getContentSize();
    setContentSize(win);
    root->setPosition({(win.width - design.width) / 2, (win.height - design.height) / 2});
    eng::Node* backdrop = &require(root, "Image_1", LAYOUT);
    backdrop->setContentSize(win);
    // This undoes the root's offset, so the backdrop starts at the window's corner. With a
    // 1280x720 window and a 960x640 design, the root sits at (160, 40) and the backdrop at (-160,
    // -40).
    backdrop->setPosition({-root->getPosition().x, -root->getPosition().y});
    backdrop->setVisible(kind == Kind::Big && useBg);
    // Only the backdrop holds the player back; without it the screen below stays usable.
    if (auto* w = dynamic_cast<eng::ui::Widget*>(backdrop)) w->setTouchEnabled(backdrop->isVisible());

    auto* tips = &require<eng::Label>(root, "Text_tips", LAYOUT);
    tips->setString(text);
    setDefaultFont(tips);

    eng::Node* big = &require(root, "Sprite_bigLoading", LAYOUT);
    eng::Node* small = &require(root, "Sprite_smallLoading", LAYOUT);
    big->setVisible(kind == Kind::Big);
    small->setVisible(kind == Kind::Small);
    if (kind == Kind::Big) {
        if (layout_.timeline) layout_.timeline->gotoFrameAndPlay(0, true);
    } else {
        if (layout_.timeline) layout_.timeline->stop();
        shine_ = &require(small, "loading_shine_2", LAYOUT);
        // shine_ must be set before this, as the update uses it unchecked. The remainder keeps the
        // angle below a full turn: 345 + 15 wraps to 0.
        scheduleUpdate([this](float) {
            shine_->setRotation(std::fmod(shine_->getRotation() + SMALL_STEP_DEGREES, 360.0f));
        });
    }
}

}  // namespace felt
