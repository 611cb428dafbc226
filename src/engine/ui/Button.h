#pragma once
// A push button: normal, pressed and disabled images (nine slices optional), a title, and press
// feedback: the pressed image, or the normal image and title zoomed while no pressed image is set.
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/ui/ImageRef.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Button : public Widget {
public:
    enum class Look { NORMAL, PRESSED, DISABLED };

    // Touch is on from the start.
    Button();
    static std::shared_ptr<Button> create(const std::string& normal = {}, const std::string& pressed = {},
                                          const std::string& disabled = {},
                                          TextureResType type = TextureResType::LOCAL);

    // --- images. While content adaptation is on (the default) and nine slices are off, the normal
    // image gives the button its size (the title does when there is no image).
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& image, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalImage() const { return normal_.name(); }
    const std::string& getPressedImage() const { return pressed_.name(); }
    const std::string& getDisabledImage() const { return disabled_.name(); }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // The same insets for the three images.
    void setCapInsets(const CapInsets& insets);
    const CapInsets& getCapInsets() const { return insets_; }
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adaptSize_; }
    Size getNormalImageSize() const { return normal_.size(); }

    // --- title, centred on the button
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& family);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(Color3B c);
    Color3B getTitleColor() const;
    void setTitleOutline(Color4B color, float width);
    void disableTitleOutline();
    void setTitleShadow(Color4B color, Vec2 offset);
    // Moves the title from the centre (design units).
    void setTitleOffset(Vec2 offset);
    Label* getTitleRenderer();

    // --- press feedback
    // Also zoom the pressed image and title (without a pressed image the zoom is always on).
    void setPressedActionEnabled(bool on) { pressedAction_ = on; requestRedraw(); }
    bool isPressedActionEnabled() const { return pressedAction_; }
    // Extra scale while pressed: 0.1 draws at 110 %.
    void setZoomScale(float s) { zoomScale_ = s; requestRedraw(); }
    float getZoomScale() const { return zoomScale_; }

    // Dim look without changing whether touches are taken; setEnabled(false) takes the dim look too.
    void setBright(bool on);
    bool isBright() const { return bright_; }

    // What the next draw shows, and at which zoom.
    Look getLook() const;
    float getLookZoom() const;

    void draw(Renderer& r, const DrawState& st) override;

private:
    ImageRef normal_, pressed_, disabled_;
    bool scale9_ = false;
    CapInsets insets_;
    bool adaptSize_ = true;
    LabelPtr title_;
    Vec2 titleOffset_;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
    bool bright_ = true;

    Label& title();
    void adaptSize();
};
using ButtonPtr = std::shared_ptr<Button>;

}  // namespace eng::ui
