#pragma once
// Wrapping a chat text to a width by inserting line breaks between characters. Each character is
// measured once (its advance, kept per font and size), and a line's width is the sum of its
// characters, so a long message costs one pass instead of a measure of the line for every character.
// Text from the server may be invalid UTF-8: each bad sequence becomes one U+FFFD.
#include <functional>
#include <string>
#include <string_view>

namespace felt {

class ChatTextWrap {
public:
    // The width of one character in design units.
    using Advance = std::function<float(char32_t)>;

    // The lines closed with "\n"; a character that alone is wider than the width still gets a line
    // of its own, and a "\n" in the text ends its line.
    static std::string wrap(std::string_view utf8, float width, const Advance& advance);
    // Advances measured on a label of that font and size; kept for the whole run.
    static Advance labelAdvance(const std::string& fontFamily, float fontSize);
};

}  // namespace felt
