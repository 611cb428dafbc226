#pragma once
// The scenes under the view root "app.games.dz.hall".
namespace felt {

class ViewRegistry;

void registerDZHallViews(ViewRegistry& views);

}  // namespace felt
