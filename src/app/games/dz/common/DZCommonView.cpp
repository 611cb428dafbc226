/*
 * Puts toasts, the marquee bar and banners on the running scene and holds the pointer to the
 * marquee's notice queue. The show methods first ask the director for the scene and return null
 * without one. What they return belongs to the scene, so callers must not keep the pointer beyond
 * the node's life on screen.
 */
#include "app/games/dz/common/DZCommonView.h"

#include "app/common/QmConstant.h"
#include "app/common/QmGlobalConfig.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace felt {

namespace {
// Not owned here. Whoever sets the queue has to clear it before the queue is destroyed.
DZMarqueeQueue* g_marqueeQueue = nullptr;
}

eng::Node* DZCommonView::showFloatBar(const std::string& text, const DZFloatBarFont& font) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;

    auto bar = eng::Node::create();
    bar->setName("DZFloatBar");
    // One picture serves both halves: the left sprite ends at the bar's centre and a mirrored copy
    // begins there.
    auto left = eng::Sprite::create(FLOAT_BAR_IMAGE);
    left->setAnchorPoint({1, 0.5f});
    bar->addChild(left);
    auto right = eng::Sprite::create(FLOAT_BAR_IMAGE);
    right->setFlippedX(true);
    right->setAnchorPoint({0, 0.5f});
    bar->addChild(right);

    auto label = eng::Label::create(text, 20);
    label->setName("Text_floatbar");
    // The configured font goes on first, so that a field set in the caller's font overrides it and
    // an unset one leaves it.
    label->setFontFamily(getQmConfig("DEFAULT_FONT_NAME", "Arial"));
    label->setAnchorPoint({0.5f, 0.5f});
    if (font.name) label->setFontFamily(*font.name);
    if (font.size) label->setFontSize(*font.size);
    if (font.color) label->setTextColor(*font.color);
    if (font.outline) label->enableOutline(font.outline->color, font.outline->size);
    bar->addChild(label);

    // Spawn lasts as long as its longer part: the rise ends after 0.5 s, the fade after 1 s. The
    // bar thus removes itself 2 s after it starts, and the returned pointer is dead from then on.
    bar->runAction(eng::Sequence::create(
        eng::DelayTime::create(FLOAT_BAR_WAIT),
        eng::Spawn::create(eng::MoveBy::create(FLOAT_BAR_RISE_TIME, {0, FLOAT_BAR_RISE}),
                           eng::FadeOut::create(FLOAT_BAR_FADE_TIME)),
        eng::RemoveSelf::create()));
    eng::Size win = eng::Director::getInstance().getWinSize();
    bar->setPosition({win.width / 2, win.height / 2});
    scene->addChild(bar);
    return bar.get();
}

eng::Node* DZCommonView::showDefaultFloatBar(const std::string& text) {
    DZFloatBarFont font;
    font.color = eng::Color4B{255, 255, 255, 255};
    font.outline = DZFloatBarFont::Outline{{155, 35, 222, 255}, 2};
    return showFloatBar(text, font);
}

void DZCommonView::setMarqueeQueue(DZMarqueeQueue* queue) { g_marqueeQueue = queue; }

DZMarqueeQueue* DZCommonView::getMarqueeQueue() { return g_marqueeQueue; }

DZMarqueeView* DZCommonView::showMarquee() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren()) {
        // The tag narrows the search and the cast confirms the type. A bar that is already closing
        // does not count, so a new one may open beside it.
        if (child->getTag() != QmConstant::MARQUEE_TAG) continue;
        auto* bar = dynamic_cast<DZMarqueeView*>(child.get());
        if (bar && !bar->isClose()) return nullptr;
    }
    // Takes the getter instead of the queue itself, so the bar can ask for the current queue and
    // need not hold on to one that has since been cleared.
    auto bar = DZMarqueeView::create(&DZCommonView::getMarqueeQueue);
    eng::Size win = eng::Director::getInstance().getWinSize();
    bar->setPosition({win.width / 2, win.height - 20});
    scene->addChild(bar, 0, QmConstant::MARQUEE_TAG);
    return bar.get();
}

// Unlike the marquee, this does not look for a banner already showing, so two can be on the scene
// together. A wrong number of buttons throws from create(), but not when there is no scene, as the
// method has returned by then.
DZBannerView* DZCommonView::showBanner(const std::string& text, std::vector<DZBannerButton> buttons) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    auto banner = DZBannerView::create(text, std::move(buttons));
    scene->addChild(banner, 0, QmConstant::BANNER_TAG);
    return banner.get();
}

}  // namespace felt
