#pragma once
// Build-time configuration of the client: debug level, design area and fitting policy.
#include "engine/Director.h"
#include "engine/Types.h"

namespace felt {

// Debug level. Above 1 the application object logs its configuration when it is created.
inline constexpr int DEBUG = 2;

// The space every layout is made for; the client runs in landscape.
inline constexpr eng::Size DESIGN_RESOLUTION{1136, 640};

// The engine's frame-rate and statistics display.
inline constexpr bool SHOW_FPS = false;

// The fitting policy for a frame of w x h pixels, decided once at start: SHOW_ALL when the device
// shows on-screen navigation keys (asked through the activity, on Android only), otherwise by the
// frame's aspect ratio.
eng::ResolutionPolicy chooseFittingPolicy(int frameWidth, int frameHeight);

}  // namespace felt
