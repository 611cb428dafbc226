/*
 * Builds the tournament chooser from its layout and opens it with a staggered animation: one
 * button grows first, then the other. A tap on either button only raises an event, and a tap on
 * the backdrop removes the popup.
 */
#include "app/games/dz/hall/DZCompatitiveRace.h"

#include "engine/Actions.h"
#include "engine/ui/Widget.h"

namespace felt {

std::shared_ptr<DZCompatitiveRace> DZCompatitiveRace::create() {
    auto race = std::make_shared<DZCompatitiveRace>();
    race->init();
    return race;
}

void DZCompatitiveRace::init() {
    initPopup(NAME, PopupLayout{LAYOUT, "Panel_race", "Image_color", false, {}});
    // The buttons open by themselves; the panel stays as laid out.
    panel()->stopAllActions();
    // Whatever scale the stopped actions left is put back to full size.
    panel()->setScale(1);

    mtt_ = &require<eng::ui::Widget>("Button_mtt");
    sng_ = &require<eng::ui::Widget>("Button_sng");
    color_ = &require<eng::ui::Widget>("Image_color");
    onClick("Button_mtt", [] { raise(EVENT_BAG_ITEM_GOTO_MTT); });
    onClick("Button_sng", [] { raise(EVENT_DZ_COMMON_GOTO_SNG); });
    onClick("Image_color", [this] { removeFromParent(); });

    sng_->setScale(START_SCALE);
    sng_->runAction(eng::ScaleTo::create(GROW_TIME, 1));
    // Shrunk and hidden at once, so that nothing of this button shows while the first one grows.
    mtt_->setScale(START_SCALE);
    mtt_->setVisible(false);
    // Waits out the first button's 0.3 seconds, then grows for another 0.3, so the opening takes
    // about 0.6 seconds in all.
    mtt_->runAction(eng::Sequence::create(eng::DelayTime::create(GROW_TIME), eng::Show::create(),
                                          eng::ScaleTo::create(GROW_TIME, 1)));
}

}  // namespace felt
