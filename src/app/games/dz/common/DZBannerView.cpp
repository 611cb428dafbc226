/*
 * Builds the notice strip, slides it in and takes it away again. init() loads the layout, adds the
 * text and wires the buttons; a tap and an expired countdown both end in press(), which closes the
 * strip and then runs the button's function. closing_ is the shared latch: once it is set, further
 * presses and closes do nothing, so at most one button function runs per banner.
 */
#include "app/games/dz/common/DZBannerView.h"

#include <memory>

#include "app/common/GlobalFunctions.h"
#include "app/games/dz/common/DZRichMarkup.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/RichText.h"
#include "packages/mvc/Require.h"

namespace felt {

std::shared_ptr<DZBannerView> DZBannerView::create(const std::string& text, std::vector<DZBannerButton> buttons) {
    auto view = std::make_shared<DZBannerView>();
    view->init(text, std::move(buttons));
    return view;
}

eng::ui::Button* DZBannerView::getButton(const std::string& name) const {
    return dynamic_cast<eng::ui::Button*>(getNode(root_.get(), name));
}

void DZBannerView::init(const std::string& text, std::vector<DZBannerButton> buttons) {
    if (buttons.empty() || buttons.size() > 2) throw eng::Error("DZBannerView: one or two buttons");
    setName("DZBannerView");
    root_ = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root_);

    auto rich = eng::ui::RichText::create();
    rich->setName("RichText_banner");
    // The text sits inside <font face="Droid Sans Fallback" size="20" color="#ffffff">, so its own
    // markup (a tournament's name in red) takes the rest from there.
    for (auto& seg : parseRichMarkup(text, eng::ui::RichSegment::makeText({}, {255, 255, 255}, 255, "Droid Sans Fallback", 20)))
        rich->pushBackSegment(std::move(seg));
    rich->setAnchorPoint({0, 0.5f});
    rich->setPosition({-500, 0});
    root_->addChild(rich);

    // A single button uses the right-hand widget; the left one is then left as the layout has it.
    std::vector<std::string> names =
        buttons.size() == 2 ? std::vector<std::string>{"Button_Left", "Button_Right"} : std::vector<std::string>{"Button_Right"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* b = &require<eng::ui::Button>(root_.get(), names[i], LAYOUT);
        DZBannerButton entry = std::move(buttons[i]);
        b->setVisible(true);
        b->setTitleText(entry.name);
        onClick(*b, [this, b, func = entry.func] { press(b, func); });
        if (entry.time > 0) {
            // The count sits behind a shared pointer because schedule() gets its own copy of the
            // step: the direct call below and the timer must count down the same number. With a
            // time of 3 the title ends in 3 at once, in 2, 1 and 0 after one, two and three
            // seconds, and the press follows at the fourth.
            auto left = std::make_shared<int>(entry.time);
            auto step = [this, b, left, name = entry.name, func = entry.func](float) {
                if (*left >= 0) {
                    b->setTitleText(name + std::to_string(*left));
                    --*left;
                    return;
                }
                b->unschedule("countdown");
                press(b, func);
            };
            step(0);
            b->schedule(step, 1.0f, "countdown");
        }
    }

    eng::Size win = eng::Director::getInstance().getWinSize();
    // Starts 45 above the top edge and moves down by 90, so it comes to rest 45 below it.
    setPosition({win.width / 2, win.height + SLIDE / 2});
    runAction(eng::MoveBy::create(SLIDE_TIME, {0, -SLIDE}));
}

void DZBannerView::press(eng::ui::Button* button, const std::function<void()>& func) {
    if (closing_) return;
    button->unschedule("countdown");
    // Closing comes first, so closing_ is already set if the function leads back to this banner.
    onClose();
    if (func) func();
}

void DZBannerView::onClose() {
    if (closing_) return;
    closing_ = true;
    for (const char* name : {"Button_Left", "Button_Right"})
        if (auto* b = getButton(name)) b->unschedule("countdown");
    // Ends a slide-in that is still running; otherwise both moves would act on the strip at once.
    stopAllActions();
    runAction(eng::Sequence::create(eng::MoveBy::create(SLIDE_TIME, {0, SLIDE}), eng::RemoveSelf::create()));
}

}  // namespace felt
