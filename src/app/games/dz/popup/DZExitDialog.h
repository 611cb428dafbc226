#pragma once
// The question before the back key leaves the game, asked from the login and the lobby.
namespace felt {

inline constexpr int EXIT_DIALOG_TAG = 100;
inline constexpr int EXIT_DIALOG_Z = 10;

// Adds the dialog to the running scene under EXIT_DIALOG_TAG, unless that scene already has a
// child with that tag (a second press while it is up, or while it closes, adds nothing).
// Returns whether a dialog was added.
bool showExitDialog();

}  // namespace felt
