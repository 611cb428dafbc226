/*
 * Keeps the settings store and the writable path in function-local statics, which are made on
 * first use, so either can be asked for before boot has set it.
 */
#include "app/common/ClientFiles.h"

#include "engine/Settings.h"

namespace felt {

namespace {
std::shared_ptr<eng::Settings>& settingsSlot() {
    static std::shared_ptr<eng::Settings> s = std::make_shared<eng::Settings>();
    return s;
}
std::filesystem::path& writableSlot() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

eng::Settings& userSettings() { return *settingsSlot(); }

// The slot lets go of the old store, so don't keep a reference from userSettings across this call.
void setUserSettings(std::shared_ptr<eng::Settings> settings) {
    settingsSlot() = settings ? std::move(settings) : std::make_shared<eng::Settings>();
}

const std::filesystem::path& writablePath() { return writableSlot(); }
void setWritablePath(std::filesystem::path dir) { writableSlot() = std::move(dir); }

}  // namespace felt
