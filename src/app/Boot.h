#pragma once
// The client's start: from the process's flags to the boot scene.
#include <filesystem>
#include <memory>

namespace eng {
class Audio;
}

namespace felt {

struct BootOptions {
    std::filesystem::path configDir;  // settings.json; empty: $XDG_CONFIG_HOME/felt
    std::filesystem::path dataDir;    // writable files; empty: $XDG_DATA_HOME/felt
    // What the sounds play through; nullptr: silence.
    std::shared_ptr<eng::Audio> audio;
};

// Before the window opens: the design area with the fitting policy for a frame of w x h pixels.
void configureDisplay(int frameWidth, int frameHeight);

// Files and settings, the device id, the error hook and the activity's call-backs, then under the
// hook: the application's module, MyApp registered as "App", and the boot scene. False when that
// last part failed (reported and printed; no scene is shown).
bool boot(const BootOptions& options);

// Lets go of what the boot handed out (the audio first), before the window and SDL go.
void shutdown();

}  // namespace felt
