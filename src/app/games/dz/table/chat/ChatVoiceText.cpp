/*
 * Splits a received voice text into address, name and seconds, and joins an address and an
 * upload's file id into one text. parse stops at the first part that does not fit. A caller gets
 * all three fields or nothing.
 */
#include "app/games/dz/table/chat/ChatVoiceText.h"

#include "platform/YVTool.h"

namespace felt {

std::optional<ChatVoiceText> ChatVoiceText::parse(std::string_view text) {
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    const size_t hash = text.find('#', bar + 1);
    if (hash == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(bar + 1, hash - bar - 1);
    const std::string_view digits = text.substr(hash + 1);
    // At most four digits keep the sum far from overflow: "0600" passes as 600, "601" fails the
    // limit below.
    if (!platform::VoiceStore::isPlainName(name) || digits.empty() || digits.size() > 4) return std::nullopt;
    int64_t seconds = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        seconds = seconds * 10 + (c - '0');
    }
    if (seconds > MAX_SECONDS) return std::nullopt;
    return ChatVoiceText{std::string(text.substr(0, bar)), std::string(name), seconds};
}

std::string ChatVoiceText::join(std::string_view address, std::string_view fileId) {
    std::string out(address);
    out += '|';
    out += fileId;
    return out;
}

std::string_view ChatVoiceText::nameOfFileId(std::string_view fileId) {
    const size_t hash = fileId.find('#');
    return hash == std::string_view::npos ? std::string_view{} : fileId.substr(0, hash);
}

std::string ChatVoiceText::secondsLabel(int64_t seconds) { return std::to_string(seconds) + "''"; }

}  // namespace felt
