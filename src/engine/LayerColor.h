#pragma once
#include "engine/Node.h"

namespace eng {

// A rectangle of one colour over the node's content size.
class LayerColor : public Node {
public:
    LayerColor() = default;
    LayerColor(Color4B c, Size s) : fill_(c) {
        setContentSize(s);
        setColor({c.r, c.g, c.b});
        setOpacity(c.a);
    }
    static std::shared_ptr<LayerColor> create(Color4B c, Size s) { return std::make_shared<LayerColor>(c, s); }
    void draw(Renderer& r, const DrawState& st) override;

private:
    Color4B fill_{0, 0, 0, 0};
};

}  // namespace eng
