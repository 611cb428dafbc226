#pragma once
// A panel: a background of one colour, a vertical two-colour gradient or an image (nine slices
// optional), children cut to its rectangle when clipping is on (in drawing and in their hit
// tests), and a "touch anywhere" mode for modal backdrops that takes every touch on the screen.
#include <memory>
#include <string>

#include "engine/Texture.h"
#include "engine/ui/ImageRef.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    Layout();
    static std::shared_ptr<Layout> create();

    void setBackGroundColorType(BackGroundColorType t);
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(Color3B c);
    // The gradient runs from `top` down to `bottom`.
    void setBackGroundColor(Color3B top, Color3B bottom);
    Color3B getBackGroundColor() const { return color_; }
    Color3B getBackGroundStartColor() const { return gradTop_; }
    Color3B getBackGroundEndColor() const { return gradBottom_; }
    void setBackGroundColorOpacity(uint8_t o);
    uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }

    // Drawn over the whole panel, above the colour.
    void setBackGroundImage(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage() { setBackGroundImage({}); }
    const std::string& getBackGroundImage() const { return image_.name(); }
    void setBackGroundImageScale9Enabled(bool on);
    bool isBackGroundImageScale9Enabled() const { return image_.isScale9Enabled(); }
    void setBackGroundImageCapInsets(const CapInsets& insets);
    const CapInsets& getBackGroundImageCapInsets() const { return image_.capInsets(); }
    Size getBackGroundImageTextureSize() const { return image_.size(); }

    void setClippingEnabled(bool on);
    bool isClippingEnabled() const override { return clipping_; }

    // Takes every touch wherever it lands (nothing below it reacts) and reports each tap as a
    // click on itself; switches touch on.
    void setTouchAnywhere(bool on);
    bool isTouchAnywhere() const { return touchAnywhere_; }

    bool hitTest(Vec2 world) const override;
    void visit(Renderer& r, const DrawState& parent) override;
    void draw(Renderer& r, const DrawState& st) override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B color_{150, 200, 255};
    Color3B gradTop_{255, 255, 255}, gradBottom_{0, 0, 0};
    uint8_t colorOpacity_ = 255;
    ImageRef image_;
    bool clipping_ = false;
    bool touchAnywhere_ = false;
    TexturePtr gradient_;  // a one-pixel-wide strip, stretched
    uint64_t gradientGeneration_ = 0;

    const TexturePtr& gradientTexture();
};
using LayoutPtr = std::shared_ptr<Layout>;

}  // namespace eng::ui
