/*
 * Shows the version and three on/off switches, and carries each flip through to the model and the
 * sound player. init reads the stored settings into state_, and the button pictures are drawn from
 * that; flip changes state_, redraws the button, stores the value and then acts on the sound. In
 * state_ 0 means on and 1 means off.
 */
#include "app/games/dz/setting/DZSettingsetView.h"

#include <string>

#include "QMConfig.h"
#include "app/common/GlobalFunctions.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/dz/hall/DZCommonModel.h"
#include "engine/Guard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

namespace {

// Where each switch stands, as fractions of the page from its lower left corner.
constexpr std::array<eng::Vec2, 3> SWITCH_AT = {{{0.30f, 0.92f}, {0.78f, 0.92f}, {0.30f, 0.70f}}};

// Anything but 1 is on, as the sound player reads it.
int stateOf(int64_t setting) { return setting == 1 ? 1 : 0; }

}  // namespace

std::shared_ptr<DZSettingsetView> DZSettingsetView::create(std::shared_ptr<DZCommonModel> model) {
    auto view = std::make_shared<DZSettingsetView>();
    view->model_ = std::move(model);
    view->init();
    return view;
}

void DZSettingsetView::init() {
    setName("DZSettingsetView");
    eng::NodePtr root = eng::LayoutLoader::getInstance().load(LAYOUT).root;
    addChild(root);
    const eng::Size size = root->getContentSize();
    setContentSize(size);
    if (auto* version = find<eng::Label>(root.get(), "Text_version"))
        version->setString(QM_HALL_VERSION);
    else
        eng::log::warn("DZSettingsetView: layout has no Text_version");

    // The model is used unchecked here and in flip, so create needs a real one; DZSettingView
    // makes one when none is registered.
    const SoundSettings& stored = model_->getSettingInfo();
    state_ = {stateOf(stored.music), stateOf(stored.musiceffect), stateOf(stored.voice)};
    for (int i = 0; i < 3; ++i) {
        const auto s = static_cast<Switch>(i);
        auto button = eng::ui::Button::create(state_[s] == 0 ? IMAGE_ON : IMAGE_OFF);
        button->setName(SWITCH_NAMES[s]);
        // On a page 1000 wide and 500 high the music switch stands at (300, 460).
        button->setPosition({size.width * SWITCH_AT[s].x, size.height * SWITCH_AT[s].y});
        button->setZoomScale(0.04f);
        onClick(*button, [this, s] { flip(s); });
        toggles_[s] = button.get();
        addChild(button);
    }
}

void DZSettingsetView::show(Switch s) { toggles_[s]->loadTextureNormal(state_[s] == 0 ? IMAGE_ON : IMAGE_OFF); }

void DZSettingsetView::flip(Switch s) {
    // Works because state_ holds only 0 or 1, which stateOf ensures: a stored 7 counts as 0, and
    // the first flip stores 1.
    state_[s] = 1 - state_[s];
    show(s);
    const int64_t v = state_[s];
    eng::log::info("DZSettingsetView:flip {} {}", SWITCH_NAMES[s], v);
    // The store first: the sound player reads the switches when asked to play.
    switch (s) {
        case MUSIC:
            model_->updateSetttingInfo(v, std::nullopt, std::nullopt);
            // Turning the music on starts the background track again rather than waiting for the
            // next scene to do it.
            if (v == 0) DZSound::playMusic(DZSound::musicFile("BACK_GROUND_MUSIC"), true);
            else DZSound::stopMusic();
            break;
        case EFFECT:
            model_->updateSetttingInfo(std::nullopt, v, std::nullopt);
            // Only turning effects off acts on the sound at once; turning them on just stores the
            // value.
            if (v == 1) DZSound::pauseAllEffects();
            break;
        case VOICE:
            // The table reads it before it plays a voice message.
            model_->updateSetttingInfo(std::nullopt, std::nullopt, v);
            break;
    }
}

}  // namespace felt
