#pragma once
// The lobby's chooser between the two kinds of tournament. Each button only raises its event:
// the lobby changes the scene, which takes the chooser away with it. The backdrop and the back
// key remove it at once, without a closing animation.
#include <memory>

#include "packages/mvc/Event.h"
#include "packages/mvc/Popup.h"

namespace felt {

inline constexpr Event<> EVENT_BAG_ITEM_GOTO_MTT{"BagItem_Goto_MTT"};
inline constexpr Event<> EVENT_DZ_COMMON_GOTO_SNG{"DZCommon_Goto_SNG"};

class DZCompatitiveRace : public Popup {
public:
    static constexpr const char* NAME = "DZCompatitiveRace";
    static constexpr const char* LAYOUT = "dz/dz_compatitive_race";
    static constexpr float GROW_TIME = 0.3f;
    static constexpr float START_SCALE = 0.1f;

    // Throws eng::Error when the layout cannot be loaded or lacks a button or the backdrop.
    static std::shared_ptr<DZCompatitiveRace> create();

    eng::Node* mtt() const { return mtt_; }
    eng::Node* sng() const { return sng_; }
    eng::Node* color() const { return color_; }

protected:
    void onBackKey() override { removeFromParent(); }

private:
    void init();

    eng::Node* mtt_ = nullptr;
    eng::Node* sng_ = nullptr;
    eng::Node* color_ = nullptr;
};

}  // namespace felt
