#pragma once
// The scenes under the view root "app.games.dz.room".
namespace felt {

class ViewRegistry;

inline constexpr const char* VIEW_ROOT_DZ_ROOM = "app.games.dz.room";

void registerDZRoomViews(ViewRegistry& views);

}  // namespace felt
