#pragma once
// Image widgets: ImageView (a widget: touches, enabled state) and Scale9Sprite (a plain node),
// both showing one image stretched to their content size or drawn as nine slices.
#include <memory>
#include <string>

#include "engine/ui/ImageRef.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create(const std::string& image = {},
                                             TextureResType type = TextureResType::LOCAL);

    // Without nine slices, and while content adaptation is on (the default), loading an image
    // gives the widget the image's size; otherwise the image is drawn over the content size.
    void loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    const std::string& getImageName() const { return image_.name(); }
    Size getImageSize() const { return image_.size(); }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const CapInsets& insets);
    const CapInsets& getCapInsets() const { return image_.capInsets(); }
    void ignoreContentAdaptWithSize(bool ignore) { adaptSize_ = ignore; }
    bool isIgnoreContentAdaptWithSize() const { return adaptSize_; }

    void draw(Renderer& r, const DrawState& st) override;

private:
    ImageRef image_;
    bool adaptSize_ = true;
};
using ImageViewPtr = std::shared_ptr<ImageView>;

class Scale9Sprite : public Node {
public:
    Scale9Sprite();
    // Takes the image's size until a content size is set.
    static std::shared_ptr<Scale9Sprite> create(const std::string& image = {}, const CapInsets& insets = {});
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& frame,
                                                                  const CapInsets& insets = {});

    void setTexture(const std::string& image);
    void setSpriteFrame(const std::string& frame);
    const std::string& getImageName() const { return image_.name(); }
    Size getOriginalSize() const { return image_.size(); }
    // On by default; off draws the image stretched.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const CapInsets& insets);
    const CapInsets& getCapInsets() const { return image_.capInsets(); }
    void setPreferredSize(Size s) { setContentSize(s); }

    void draw(Renderer& r, const DrawState& st) override;

private:
    ImageRef image_;
    void loaded();
};
using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;

}  // namespace eng::ui
