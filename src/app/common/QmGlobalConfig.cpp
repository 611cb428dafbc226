/*
 * Keeps text settings in an ordered map that starts with a font name and two resource folders.
 * getQmConfig reads the shared instance, so a set or remove on that instance shows in its later
 * look-ups.
 */
#include "app/common/QmGlobalConfig.h"

namespace felt {

QmGlobalConfig::QmGlobalConfig()
    : values_{{"DEFAULT_FONT_NAME", "Droid Sans Fallback"}, {"RES_DZ", "dz/"}, {"IMG_DZ", "dz/image/"}} {}

std::string QmGlobalConfig::get(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    // Only a missing key gives def; a key stored with empty text gives that empty text.
    return it == values_.end() ? std::string(def) : it->second;
}

bool QmGlobalConfig::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void QmGlobalConfig::set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

void QmGlobalConfig::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

QmGlobalConfig& QmGlobalConfig::shared() {
    static QmGlobalConfig config;
    return config;
}

std::string getQmConfig(std::string_view key, std::string_view def) { return QmGlobalConfig::shared().get(key, def); }

}  // namespace felt
