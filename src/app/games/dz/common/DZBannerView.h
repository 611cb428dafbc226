#pragma once
// The notice strip that slides down from the top edge with a text and one or two buttons; a
// button with a countdown presses itself when the count has run out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Button.h"

namespace felt {

struct DZBannerButton {
    std::string name;
    std::function<void()> func;
    int time = 0;  // seconds to count down; 0: no countdown
};

class DZBannerView : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_banner";
    static constexpr float SLIDE = 90;
    static constexpr float SLIDE_TIME = 0.3f;

    // Throws eng::Error when the layout cannot be loaded or buttons holds neither one nor two.
    static std::shared_ptr<DZBannerView> create(const std::string& text, std::vector<DZBannerButton> buttons);

    // Slides away and removes itself; only the first call does anything.
    void onClose();
    bool isClosing() const { return closing_; }

    eng::ui::Button* getButton(const std::string& name) const;

private:
    eng::NodePtr root_;
    bool closing_ = false;

    void init(const std::string& text, std::vector<DZBannerButton> buttons);
    void press(eng::ui::Button* button, const std::function<void()>& func);
};

}  // namespace felt
