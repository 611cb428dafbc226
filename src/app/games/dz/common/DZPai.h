#pragma once
// The card widget: a card node (its own "dz/dz_pai" layout, or a card placed in a bigger layout)
// that shows one card code face up. Only codes 0-51 have a face; any other code is logged and the
// card keeps the face it had. Face-down cards are drawn as backs by the seat view, never here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "packages/mvc/Event.h"

namespace felt {

struct DZPaiFlipData {
    eng::Vec2 pos;                   // world position of the card node's origin (its lower-left corner)
    int cardValue = 0;               // the code turned to
    eng::Vec2 rotation;              // {x, y} rotation skews of the card node
    float scale = 1;                 // the card node's scale
    std::optional<float> duration;   // none when the caller gave none
    eng::FiniteTimeActionPtr callback;  // shows the card with the new code, then calls the caller's done
};

// Raised by an animated turn; the table scene plays the flip and runs `callback` when the new face
// has turned in. Nothing else listens, so elsewhere the card keeps its face.
inline constexpr Event<DZPaiFlipData> EVENT_PLAY_FLIP_CARD_ANIMATION{"table_playFlipCardAnimation"};

class DZPai : public std::enable_shared_from_this<DZPai> {
public:
    static constexpr const char* LAYOUT = "dz/dz_pai";
    // Tints the table uses: a losing card is greyed, a winning one white.
    static constexpr eng::Color3B WHITE{255, 255, 255};
    static constexpr eng::Color3B GREY{128, 128, 128};

    // A new card node from the layout, for the caller to add where it wants (root()).
    static std::shared_ptr<DZPai> create();
    // Binds to a card node of a loaded layout. A part the node lacks is logged and left undrawn.
    static std::shared_ptr<DZPai> create(eng::Node& node);

    // Shows a code 0-51; visibility is left as it is.
    void setData(int64_t code);
    void setVisible(bool shown);
    bool isVisible() const;
    // Tints the whole card.
    void setColor(eng::Color3B colour);
    // Without animation: shows the code and the card at once (done is not called). With it: the
    // card stays as it is and asks the table for the flip; the flip's end shows the card with the
    // code and then calls done.
    void turnToValue(int64_t code, bool animated, std::optional<float> duration = std::nullopt,
                     std::function<void()> done = {});

    const eng::NodePtr& root() const { return root_; }
    eng::Sprite* number() const { return number_.get(); }
    eng::Sprite* smallHua() const { return smallHua_.get(); }
    eng::Sprite* bigHua() const { return bigHua_.get(); }
    eng::Sprite* JQKHua() const { return JQKHua_.get(); }
    // The card face: other screens take the card's size, position and opacity from it.
    eng::Node* bg() const { return bg_.get(); }
    // Of the code last shown; -1 while the card still shows its layout's pictures.
    int value() const { return value_; }
    int type() const { return type_; }
    int realValue() const { return realValue_; }

    // Use create(): the widget must be shared for the flip's callback to keep it.
    explicit DZPai(eng::NodePtr root);

private:
    // The widget keeps its node and parts alive, so a card removed from the screen is still safe
    // to set, and a flip ending after its table went touches nothing freed.
    eng::NodePtr root_;
    eng::SpritePtr number_, smallHua_, bigHua_, JQKHua_;
    eng::NodePtr bg_;
    int value_ = -1, type_ = -1, realValue_ = -1;
};
using DZPaiPtr = std::shared_ptr<DZPai>;

}  // namespace felt
