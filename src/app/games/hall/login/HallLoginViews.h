#pragma once
// The scenes under the view root "app.games.hall.login".
namespace felt {

class ViewRegistry;

// Registers the boot and login scenes and reads the version text from the settings.
void registerHallLoginViews(ViewRegistry& views);

}  // namespace felt
