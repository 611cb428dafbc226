#pragma once
// The client's popups, one line each, for the popup registry.
namespace felt {

class PopupRegistry;

void registerAppPopups(PopupRegistry& popups);

}  // namespace felt
