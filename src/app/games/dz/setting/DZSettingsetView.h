#pragma once
// The settings page: the version text and the switches for music, sound effects and voice
// messages. Each switch starts as stored and takes effect at once when flipped.
#include <array>
#include <memory>

#include "engine/Node.h"

namespace eng::ui {
class Button;
}

namespace felt {

class DZCommonModel;

class DZSettingsetView : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_set_setting";
    static constexpr const char* IMAGE_ON = "dz/image/dz_more/more_on.png";
    static constexpr const char* IMAGE_OFF = "dz/image/dz_more/more_off.png";

    enum Switch { MUSIC = 0, EFFECT = 1, VOICE = 2 };
    // The switches' node names, in Switch order.
    static constexpr std::array<const char*, 3> SWITCH_NAMES = {"Button_music", "Button_effect", "Button_voice"};

    // Reads and writes the switches through model. Throws eng::Error when the layout cannot be
    // loaded.
    static std::shared_ptr<DZSettingsetView> create(std::shared_ptr<DZCommonModel> model);

    // 0 on, 1 off.
    int state(Switch s) const { return state_[s]; }
    eng::ui::Button* toggle(Switch s) const { return toggles_[s]; }
    // What a tap on the switch does.
    void flip(Switch s);

private:
    std::shared_ptr<DZCommonModel> model_;
    std::array<int, 3> state_{};
    std::array<eng::ui::Button*, 3> toggles_{};

    void init();
    void show(Switch s);
};

}  // namespace felt
