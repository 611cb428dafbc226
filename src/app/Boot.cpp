#include "app/Boot.h"

#include "QMConfig.h"
#include "app/MyApp.h"
#include "app/common/ClientFiles.h"
#include "app/common/ErrorHook.h"
#include "app/common/PlatformCalls.h"
#include "app/common/Registry.h"
#include "app/common/VoiceCallBacks.h"
#include "app/games/dz/common/DZSound.h"
#include "app/games/hall/login/RunningSceneScreens.h"
#include "config.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "platform/ActivityCallbacks.h"

namespace felt {

void configureDisplay(int frameWidth, int frameHeight) {
    eng::Director::getInstance().setDesignResolution(DESIGN_RESOLUTION, chooseFittingPolicy(frameWidth, frameHeight));
}

bool boot(const BootOptions& options) {
    DZSound::setAudio(options.audio);
    installActivityCallbacks();
    // The voice service may answer as soon as it is set up, before the login signs in to it.
    installVoiceCallbacks();
    installScriptErrorHook();
    // The login and the session show their overlays and dialogs on the running scene.
    setSessionScreens(std::make_shared<RunningSceneScreens>());

    try {
        // Local files are outside input too: whatever they hold is reported here, not a crash.
        eng::Paths paths(options.configDir, options.dataDir);
        setUserSettings(std::make_shared<eng::Settings>(paths.settingsFile()));
        setWritablePath(paths.dataDir());
        user_device = loadUserDevice(userSettings());
        MyApp::loadModule();
        auto app = std::make_shared<MyApp>();
        Registry::shared().set("App", app);
        app->run();
        return true;
    } catch (...) {
        const auto error = std::current_exception();
        eng::reportException(eng::placeOf(std::source_location::current()), error);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            eng::log::error("boot failed: {}", e.what());
        } catch (...) {
            eng::log::error("boot failed");
        }
        return false;
    }
}

void shutdown() {
    DZSound::setAudio(nullptr);
    setSessionScreens(nullptr);
    platform::setActivityCallbacks({});
    uninstallVoiceCallbacks();
    eng::setErrorReporter(nullptr);
    Registry::shared().clear();
}

}  // namespace felt
