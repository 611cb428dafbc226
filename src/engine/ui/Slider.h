#pragma once
// A horizontal slider (rotate the node for a vertical one): a bar, the filled part of the bar up to
// the thumb, and the thumb. A touch on the bar or the thumb, and every move of it, puts the thumb
// at the touch: the percent is the nearest whole step of 0..maxPercent. The change event fires
// only for changes the player makes; setPercent by code fires nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ImageRef.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using EventCallback = std::function<void(Slider*, EventType)>;

    // Touch is on from the start.
    Slider();
    static std::shared_ptr<Slider> create(const std::string& bar = {}, const std::string& ball = {},
                                          TextureResType type = TextureResType::LOCAL);

    // The bar gives the widget its size while content adaptation is on (the default) and nine
    // slices are off.
    void loadBarTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = {},
                              const std::string& disabled = {}, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& image, TextureResType type = TextureResType::LOCAL);
    // Nine slices for the bar and the filled part.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const CapInsets& insets);  // both
    void setCapInsetsBarRenderer(const CapInsets& insets);
    void setCapInsetProgressBarRenderer(const CapInsets& insets);
    void ignoreContentAdaptWithSize(bool ignore) { adaptSize_ = ignore; }

    // Clamped to 0..maxPercent.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    // The number of steps of the full bar (100 by default); the percent is clamped to it.
    void setMaxPercent(int max);
    int getMaxPercent() const { return maxPercent_; }
    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    // The percent a touch at this design-space point gives.
    int percentAt(Vec2 world) const;
    // The thumb's rectangle in node space.
    Rect getBallRect() const;
    bool isBallPressed() const { return dragging_ && isPressing(); }

    // On the bar or on the thumb (which may stick out of it).
    bool hitTest(Vec2 world) const override;
    void draw(Renderer& r, const DrawState& st) override;

protected:
    bool onTouchBegan(Touch& t) override;
    void onTouchMoved(Touch& t) override;
    void onTouchEnded(Touch& t) override;
    void onTouchCancelled(Touch& t) override;

private:
    ImageRef bar_, progress_, ballNormal_, ballPressed_, ballDisabled_;
    bool scale9_ = false;
    bool adaptSize_ = true;
    int percent_ = 0;
    int maxPercent_ = 100;
    bool dragging_ = false;
    EventCallback eventCb_;

    void fire(EventType e);
    void moveTo(Vec2 world);
    Size ballSize() const;
};
using SliderPtr = std::shared_ptr<Slider>;

}  // namespace eng::ui
