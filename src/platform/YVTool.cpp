/*
 * Holds the process-wide call-backs and voice service, makes names for recordings, and keeps
 * uploaded messages as files in one directory. The service is created on first use, and both slots
 * can be swapped, with the previous content handed back to the caller. For a received message,
 * addressOfVoiceText cuts out the address, idOfAddress turns it into an id and pathOf turns that
 * into a file path. put goes the other way and returns the id of the stored copy.
 */
#include "platform/YVTool.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "platform/DesktopYVTool.h"

namespace felt::platform {

namespace fs = std::filesystem;

namespace {

// Built at the first call, so it is ready even for code that runs during static initialisation.
YVCallbacks& callbackSlot() {
    static YVCallbacks callbacks;
    return callbacks;
}

std::shared_ptr<YVTool>& toolSlot() {
    static std::shared_ptr<YVTool> tool;
    return tool;
}

std::uint32_t randomBits() {
    static std::mutex m;
    static std::mt19937 gen{std::random_device{}()};
    // Each draw changes the generator's state, so threads take turns.
    std::lock_guard lock(m);
    return gen();
}

}  // namespace

const YVCallbacks& yvCallbacks() { return callbackSlot(); }

YVCallbacks setYVCallbacks(YVCallbacks callbacks) {
    YVCallbacks old = std::move(callbackSlot());
    callbackSlot() = std::move(callbacks);
    return old;
}

YVTool& yvTool() {
    auto& tool = toolSlot();
    // Also reached after setYVTool(nullptr): the desktop service is made at the next use, not at
    // the swap.
    if (!tool) tool = std::make_shared<DesktopYVTool>();
    return *tool;
}

std::shared_ptr<YVTool> setYVTool(std::shared_ptr<YVTool> tool) {
    auto old = std::move(toolSlot());
    toolSlot() = std::move(tool);
    return old;
}

std::string newRecordName(double wallSeconds) {
    static std::atomic<unsigned> counter{0};
    const auto seconds = static_cast<long long>(std::floor(wallSeconds));
    // The mask leaves 16 bits, four hex digits: 12.9 seconds, counter 1 and bits 0x2a give
    // "12_1002a".
    return fmt::format("{}_{}{:04x}", seconds, ++counter, randomBits() & 0xffffu);
}

bool VoiceStore::isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> VoiceStore::idOfAddress(std::string_view address) {
    if (!address.starts_with(ADDRESS_PREFIX)) return std::nullopt;
    address.remove_prefix(ADDRESS_PREFIX.size());
    if (!isPlainName(address)) return std::nullopt;
    return std::string(address);
}

std::string_view VoiceStore::addressOfVoiceText(std::string_view voiceText) {
    // Without a "|" find returns npos, and substr then takes the whole text.
    return voiceText.substr(0, voiceText.find('|'));
}

std::optional<fs::path> VoiceStore::pathOf(std::string_view id) const {
    if (!isPlainName(id)) return std::nullopt;
    return dir_ / std::string(id);
}

std::optional<std::string> VoiceStore::put(const fs::path& file, std::string_view stem, std::string* error) const {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        if (error) *error = fmt::format("cannot make {}: {}", dir_.string(), ec.message());
        return std::nullopt;
    }
    // Keep ids short enough to stay plain after the suffix.
    std::string base = isPlainName(stem) ? std::string(stem.substr(0, 40)) : "voice";
    for (int attempt = 0; attempt < 8; ++attempt) {
        // At most 40 + 1 + 8 = 49 characters, within the 64 isPlainName accepts.
        std::string id = fmt::format("{}-{:08x}", base, randomBits());
        // copy_file without overwrite refuses an existing id, so two uploads never share one.
        if (fs::copy_file(file, dir_ / id, fs::copy_options::none, ec)) return id;
        // Only a taken id is worth another draw; other errors would just repeat.
        if (ec != std::errc::file_exists) {
            if (error) *error = fmt::format("cannot copy {}: {}", file.string(), ec.message());
            return std::nullopt;
        }
    }
    if (error) *error = "no free id in the store";
    return std::nullopt;
}

}  // namespace felt::platform
