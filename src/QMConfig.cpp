/*
 * Settles the device id of an install and reads the voice app id and hall version from the
 * settings. The id is kept twice, in the settings and in a file beside them, so either copy can
 * restore the other. loadUserDevice tries the settings, the file, then a recovery from unreadable
 * settings, and makes a new id only when all three fail.
 */
#include "QMConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace felt {

std::string user_device;
std::string QM_HALL_VERSION;

namespace {

std::string newUserDevice() {
    std::random_device entropy;
    std::mt19937_64 rng((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
    // The lower bound keeps this at seven digits, so the id has 7 + 1 + 3 = 11 characters, as
    // isUserDeviceForm demands.
    std::uniform_int_distribution<int> number(1000000, 9999999);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string id = std::to_string(number(rng)) + "_";
    for (int i = 0; i < 3; ++i) id += static_cast<char>(letter(rng));
    return id;
}

}  // namespace

bool isUserDeviceForm(std::string_view id) {
    // The length is checked first, so the fixed indexes below stay in range.
    if (id.size() != 11 || id[7] != '_') return false;
    for (size_t i = 0; i < 7; ++i)
        if (id[i] < '0' || id[i] > '9') return false;
    for (size_t i = 8; i < 11; ++i)
        if (id[i] < 'a' || id[i] > 'z') return false;
    return true;
}

namespace {

std::filesystem::path deviceIdFile(const eng::Settings& settings) {
    // An empty path means there is no file copy: reading gives no id and writing is skipped.
    if (settings.file().empty()) return {};
    return settings.file().parent_path() / DEVICE_ID_FILE;
}

// A plausible id: short, printable, one line.
bool usableId(std::string_view id) {
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

std::string readDeviceIdFile(const std::filesystem::path& file) {
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::string text;
    std::getline(in, text);
    // getline drops the newline that loadUserDevice writes; a leftover carriage return would make
    // the id unusable.
    return usableId(text) ? text : std::string();
}

}  // namespace

std::string loadUserDevice(eng::Settings& settings) {
    const std::filesystem::path file = deviceIdFile(settings);
    const std::string inFile = readDeviceIdFile(file);
    std::string id = settings.getString(USER_DEVICE_KEY);
    if (id.empty()) id = inFile;
    if (id.empty()) {
        id = settings.recoverString(USER_DEVICE_KEY);
        if (!usableId(id)) id.clear();
        // The id is the quick login's credential: it stays out of the log.
        if (!id.empty()) eng::log::info("QMConfig: the device id was recovered from the unreadable settings");
    }
    if (id.empty()) {
        id = newUserDevice();
        eng::log::info("QMConfig: made a new device id for this install");
    }
    bool kept = false;
    // inFile is still what was read at the start, so an id taken from the file is not written
    // again.
    if (!file.empty() && inFile != id) {
        std::string error;
        kept = eng::writeFileAtomically(file, id + "\n", error);
        if (!kept) eng::log::warn("QMConfig: cannot keep the device id in {}: {}", file.string(), error);
    }
    // Warns only if neither place holds the id: the settings refused it, the file write did not
    // succeed and the file lacked it before.
    if (settings.getString(USER_DEVICE_KEY) != id && !settings.setString(USER_DEVICE_KEY, id) && !kept &&
        inFile != id)
        eng::log::warn("QMConfig: could not store the device id; a new one comes next run");
    return id;
}

std::string voiceAppId(const eng::Settings& settings) {
    if (settings.has(VOICE_APP_ID_KEY)) {
        std::string text = settings.getString(VOICE_APP_ID_KEY);
        if (!text.empty()) return text;
        // -1 marks a missing number, so 0 is accepted and a negative value gives the default.
        const auto number = settings.getInt(VOICE_APP_ID_KEY, -1);
        if (number >= 0) return std::to_string(number);
    }
    return VOICE_APP_ID_DEFAULT;
}

std::string readHallVersion(const eng::Settings& settings) { return settings.getString(VERSION_KEY, VERSION_DEFAULT); }

}  // namespace felt
