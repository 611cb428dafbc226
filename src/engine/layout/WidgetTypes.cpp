// The eng::ui widgets as layout files see them.
#include "engine/layout/LayoutTypes.h"

namespace eng {

void registerWidgetTypes(LayoutTypes& /*types*/) {}

}  // namespace eng
