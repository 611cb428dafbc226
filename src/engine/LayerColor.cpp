/*
 * Fills the content rectangle, in local coordinates, with the tint and opacity that Node::visit
 * cascaded.
 */
#include "engine/LayerColor.h"

#include "engine/Renderer.h"

namespace eng {

void LayerColor::draw(Renderer& r, const DrawState& st) {
    const Size& s = getContentSize();
    r.fillRect({0, 0, s.width, s.height}, st.world, {st.color.r, st.color.g, st.color.b, st.opacity});
}

}  // namespace eng
