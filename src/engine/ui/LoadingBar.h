#pragma once
// A progress bar: the image shown up to `percent` of the width, from the left or from the right.
// The image is cut (its source rectangle shortened), or drawn as nine slices over the filled part.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ImageRef.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };  // the end the bar grows from

    static std::shared_ptr<LoadingBar> create(const std::string& image = {}, float percent = 0,
                                              TextureResType type = TextureResType::LOCAL);

    // The image gives the widget its size while content adaptation is on (the default) and nine
    // slices are off.
    void loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    const std::string& getImageName() const { return image_.name(); }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d);
    Direction getDirection() const { return direction_; }
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const CapInsets& insets);
    const CapInsets& getCapInsets() const { return image_.capInsets(); }
    void ignoreContentAdaptWithSize(bool ignore) { adaptSize_ = ignore; }

    // What a draw puts on screen.
    std::vector<ImagePiece> pieces();
    void draw(Renderer& r, const DrawState& st) override;

private:
    ImageRef image_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
    bool adaptSize_ = true;
};
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

}  // namespace eng::ui
