/*
 * Adds the lobby scene to the given registry under its view root, together with its name and
 * layout resource.
 */
#include "app/games/dz/hall/DZHallViews.h"

#include "app/games/dz/hall/HallSceneView.h"
#include "app/games/hall/login/GuideStateView.h"
#include "packages/mvc/ViewRegistry.h"

namespace felt {

void registerDZHallViews(ViewRegistry& views) {
    views.add<HallSceneView>(VIEW_ROOT_DZ_HALL, HallSceneView::NAME, HallSceneView::RESOURCE_FILENAME);
}

}  // namespace felt
