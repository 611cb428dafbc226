#pragma once
// The one text that carries a voice message: "address|name#seconds". It comes from other players,
// so it is read as data: a text without both separators, a name that is not a plain store name or
// seconds that are not a small whole number is refused, never half-read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace felt {

class ChatVoiceText {
public:
    // Longer than any recording the voice service makes (it stops one after a minute).
    static constexpr int64_t MAX_SECONDS = 600;

    std::string address;
    std::string name;     // the recording's name, also its file stem in the writable folder
    int64_t seconds = 0;  // 0 and more

    static std::optional<ChatVoiceText> parse(std::string_view text);
    // address + "|" + fileId, where fileId is "name#seconds" as the upload reports it.
    static std::string join(std::string_view address, std::string_view fileId);
    // The name part of a file id ("name#seconds"); empty when it has no "#".
    static std::string_view nameOfFileId(std::string_view fileId);
    // The seconds as the chat rows show them: 7 -> "7''".
    static std::string secondsLabel(int64_t seconds);
};

}  // namespace felt
