#pragma once
// The client's switches and the values chosen per install: the server-picker switch, the
// development device id, the voice service's application id and the version text.
#include <string>
#include <string_view>

namespace eng {
class Settings;
}

namespace felt {

// True adds the "Change SVR" button to the login scene, which opens the server picker.
inline constexpr bool QM_DEBUG_TEST = false;
// Kept for the update screen of the phone builds; this client has no update step.
inline constexpr bool QM_ENABLE_UPDATE = true;

// --- development device id: the quick login's device identifier off Android
inline constexpr const char* USER_DEVICE_KEY = "user_device";
// Set at boot; empty before.
extern std::string user_device;
// The id is the player's only credential off the phone, so it is also kept in a small file of its
// own beside the settings (DEVICE_ID_FILE), where one bad byte in the settings cannot take it.
// Looked for in the settings (a value put there by hand wins), then that file, then the raw text
// of a settings file that did not parse; when found nowhere, a new random one. Stored in both.
inline constexpr const char* DEVICE_ID_FILE = "device_id";
std::string loadUserDevice(eng::Settings& settings);
// Seven digits, "_", three lower-case letters.
bool isUserDeviceForm(std::string_view id);

// --- voice service
inline constexpr const char* VOICE_APP_ID_KEY = "yv_app_id";
inline constexpr const char* VOICE_APP_ID_DEFAULT = "1001588";
// The setting (text or number), else the built-in id.
std::string voiceAppId(const eng::Settings& settings);

// --- version text
inline constexpr const char* VERSION_KEY = "VERSION";
inline constexpr const char* VERSION_DEFAULT = "1.0.0";
// Read once when the login area is loaded; empty before.
extern std::string QM_HALL_VERSION;
// The stored version text, "1.0.0" when unset.
std::string readHallVersion(const eng::Settings& settings);

}  // namespace felt
