#pragma once
// One action button of the panel: its background by position (1 red, 2 green, 3 gold), and the
// face of its operation: a word picture, or for a call the amount in the gold glyph font.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/games/dz/table/TablePlayRecords.h"
#include "engine/Node.h"

namespace eng {
class Sprite;
namespace ui {
class Button;
class GlyphLabel;
}  // namespace ui
}  // namespace eng

namespace felt {

class TablePlayButton {
public:
    static constexpr const char* LAYOUT = "dz/dz_play_button";
    static constexpr const char* IMAGE_DIR = "dz/image/dz_desk/";

    // The label picture of an operation id; empty for none (hidden, call, unknown ids).
    static std::string operatePicture(int64_t id);
    // The call amount in the glyph font: "/" then the plain number below 10000, else two
    // decimals (cut) and ":" (万) or ";" (亿). A negative amount is written as 0.
    static std::string followText(int64_t amount);

    // node: a layout with Button_play, Sprite_operate and BmFont_number; position 1-3.
    TablePlayButton(eng::NodePtr node, int position);

    void setOperate(const OperateData& op);
    const OperateData& getOperate() const { return operate_; }
    void setTouchEnabled(bool on);
    // Replaces the tap handler.
    void addClickEventListener(std::function<void()> handler);

    eng::Node* getRoot() const { return root_.get(); }
    eng::ui::Button* getButton() const { return btnPlay_.get(); }
    eng::Sprite* getPicture() const { return imgPlay_.get(); }
    eng::ui::GlyphLabel* getFollowLabel() const { return followLabel_.get(); }

private:
    eng::NodePtr root_;
    std::shared_ptr<eng::ui::Button> btnPlay_;
    std::shared_ptr<eng::Sprite> imgPlay_;
    std::shared_ptr<eng::ui::GlyphLabel> followLabel_;
    int position_;
    OperateData operate_;
};

}  // namespace felt
