/*
 * Unfolds the bar, then pulls notices from the queue and scrolls them one at a time until the
 * queue has none, when the bar folds and removes itself. There is no timer: the end of one action
 * sequence calls showNext(), which starts the next, so stopping those actions ends the loop.
 */
#include "app/games/dz/common/DZMarqueeView.h"

#include "app/common/QmGlobalConfig.h"
#include "engine/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

namespace felt {

std::shared_ptr<DZMarqueeView> DZMarqueeView::create(std::function<DZMarqueeQueue*()> queue) {
    auto view = std::make_shared<DZMarqueeView>();
    view->queue_ = std::move(queue);
    view->init();
    return view;
}

void DZMarqueeView::init() {
    setName("DZMarqueeView");
    setContentSize({CLIP_WIDTH + 40, CLIP_HEIGHT});
    setAnchorPoint({0.5f, 0.5f});

    auto bar = eng::ui::Scale9Sprite::create("dz/image/dz_common/tykj/dtdi.png", {3, 11, 3, 11});
    bar->setContentSize({CLIP_WIDTH + 40, CLIP_HEIGHT});
    bar->setAnchorPoint({0, 0});
    addChild(bar);

    auto clip = eng::ui::Layout::create();
    clip->setName("Panel_clip");
    clip->setContentSize({CLIP_WIDTH, CLIP_HEIGHT});
    clip->setPosition({20, 0});
    clip->setClippingEnabled(true);
    addChild(clip);

    label_ = eng::Label::create({}, 24);
    label_->setName("Text_marquee");
    label_->setFontFamily(getQmConfig("DEFAULT_FONT_NAME", "Arial"));
    label_->setAnchorPoint({0, 0.5f});
    label_->setPosition({CLIP_WIDTH, CLIP_HEIGHT / 2});
    clip->addChild(label_);

    // The bar starts folded flat, and the first pull waits until it has unfolded.
    setScaleY(0);
    runAction(eng::Sequence::create(eng::ScaleTo::create(FOLD_TIME, 1, 1),
                                    eng::CallFunc::create([this] { showNext(); })));
}

void DZMarqueeView::showNext() {
    if (isClose_) return;
    DZMarqueeQueue* queue = queue_ ? queue_() : nullptr;
    std::optional<DZMarqueeNotice> next = queue ? queue->getOneMarquee() : std::nullopt;
    if (!next) {
        close();
        return;
    }
    curMarquee_ = std::move(next);
    label_->setString(curMarquee_->strNotice);
    queue->updateOneMarquee(*curMarquee_);
    // The text starts at the clip's right edge and must cross the clip plus its own width to
    // disappear: a 300-wide text moves 1200 units in 12 seconds. The width is read after setString
    // because it depends on the new text.
    float distance = label_->getContentSize().width + CLIP_WIDTH;
    label_->setPosition({CLIP_WIDTH, CLIP_HEIGHT / 2});
    label_->runAction(eng::Sequence::create(eng::MoveBy::create(distance / SPEED, {-distance, 0}),
                                            eng::CallFunc::create([this] { showNext(); })));
}

void DZMarqueeView::close() {
    if (isClose_) return;
    isClose_ = true;
    // Drops the pending showNext() call and any unfinished unfolding, which would otherwise
    // compete with the fold.
    label_->stopAllActions();
    stopAllActions();
    runAction(eng::Sequence::create(eng::ScaleTo::create(FOLD_TIME, 1, 0), eng::RemoveSelf::create()));
}

}  // namespace felt
