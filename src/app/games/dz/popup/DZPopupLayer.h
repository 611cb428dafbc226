#pragma once
// The one modal dialog of the client: a message (plain or in coloured segments) and one or two
// buttons; every button, the backdrop, the close button and the back key close it. Callers
// create it and add it to the running scene themselves.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "packages/mvc/Popup.h"

namespace felt {

struct DZPopupButton {
    std::optional<std::string> name;  // without it the layout's title stays
    struct Images {
        std::string normal, press, disable;  // empty: keep the layout's
    } img;
    std::function<void()> func;
};

struct DZPopupParams {
    std::optional<std::string> content;
    bool rich = false;
    // Used when rich is set; an empty fontName takes the configured default font.
    std::vector<eng::ui::RichSegment> t_RichText;
    std::string title;  // image for Sprite_tishi_bt
    // One entry: the confirm button. Two: cancel (first) and confirm (second).
    std::vector<DZPopupButton> btnData;
};

class DZPopupLayer : public Popup {
public:
    static constexpr const char* LAYOUT = "dz/dz_popup_layer";

    // Throws eng::Error when the layout cannot be loaded or btnData holds neither one nor two.
    static std::shared_ptr<DZPopupLayer> create(DZPopupParams params);

    // Starts the close; nothing happens once a close has begun, so a button acts once.
    void onClose() { close(); }

    // The message built from segments, when there is one.
    eng::ui::RichText* getRichText() const { return rich_.get(); }

private:
    eng::ui::RichTextPtr rich_;

    void init(DZPopupParams params);
    void buildRichText(const DZPopupParams& params);
};

}  // namespace felt
