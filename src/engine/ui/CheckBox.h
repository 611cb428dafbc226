#pragma once
// A check box: a box image (with pressed and disabled forms) and a mark image drawn over it while
// selected (with a disabled form). A tap toggles it and raises the selected/unselected event;
// setSelected by code raises nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/ImageRef.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(CheckBox*, EventType)>;

    // Touch is on from the start.
    CheckBox();
    static std::shared_ptr<CheckBox> create(const std::string& background = {}, const std::string& cross = {},
                                            TextureResType type = TextureResType::LOCAL);

    // The box gives the widget its size while content adaptation is on (the default); the images
    // are drawn centred at their own sizes, scaled as the content size is to the box's.
    void loadTextures(const std::string& background, const std::string& backgroundPressed,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void ignoreContentAdaptWithSize(bool ignore) { adaptSize_ = ignore; }

    void setSelected(bool on);
    bool isSelected() const { return selected_; }
    void addEventListener(EventCallback cb) { eventCb_ = std::move(cb); }

    // Whether a draw shows the pressed box and the mark, and whether in their disabled forms.
    bool showsPressedBox() const { return isHighlighted() && isEnabled() && !backgroundPressed_.empty(); }
    bool showsCross() const { return selected_; }

    void draw(Renderer& r, const DrawState& st) override;

protected:
    void onTouchEnded(Touch& t) override;

private:
    ImageRef background_, backgroundPressed_, cross_, backgroundDisabled_, crossDisabled_;
    bool selected_ = false;
    bool adaptSize_ = true;
    EventCallback eventCb_;

    void drawCentred(Renderer& r, ImageRef& image, const DrawState& st, Color4B mod);
};
using CheckBoxPtr = std::shared_ptr<CheckBox>;

}  // namespace eng::ui
