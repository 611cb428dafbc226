#pragma once
// The passing notices every screen opens on the running scene: the toast, the marquee bar and the
// banner. Without a running scene (during a scene change) nothing is shown.
#include <optional>
#include <string>
#include <vector>

#include "app/games/dz/common/DZBannerView.h"
#include "app/games/dz/common/DZMarqueeView.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace felt {

struct DZFloatBarFont {
    std::optional<std::string> name;
    std::optional<float> size;
    std::optional<eng::Color4B> color;
    struct Outline {
        eng::Color4B color;
        float size = 0;
    };
    std::optional<Outline> outline;
};

class DZCommonView {
public:
    static constexpr const char* FLOAT_BAR_IMAGE = "dz/image/dz_common/tykj/dz_fuzidi.png";
    static constexpr float FLOAT_BAR_WAIT = 1.0f;
    static constexpr float FLOAT_BAR_RISE = 120;
    static constexpr float FLOAT_BAR_RISE_TIME = 0.5f;
    static constexpr float FLOAT_BAR_FADE_TIME = 1.0f;

    // A toast in the middle of the window: after 1 s it rises by 120 in 0.5 s while fading out
    // over 1 s, then goes. Returns its node (null without a running scene).
    static eng::Node* showFloatBar(const std::string& text, const DZFloatBarFont& font);
    // White text with a purple outline of 2.
    static eng::Node* showDefaultFloatBar(const std::string& text);

    // The queue the marquee bar pulls its notices from; the player data model sets itself here
    // and clears it (nullptr) when it goes.
    static void setMarqueeQueue(DZMarqueeQueue* queue);
    static DZMarqueeQueue* getMarqueeQueue();
    // Opens a marquee bar on the running scene unless one there is open and not closing.
    static DZMarqueeView* showMarquee();

    // A banner under BANNER_TAG with one or two buttons.
    static DZBannerView* showBanner(const std::string& text, std::vector<DZBannerButton> buttons);
};

}  // namespace felt
