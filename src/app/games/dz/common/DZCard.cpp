/*
 * Translates card codes into names and picture frames, and names back into codes. A code splits
 * into rank (code / 4) and suit (code % 4), and these two index the small tables below; the joint
 * name table is put together from them on first use. The order of the table entries is therefore
 * part of the card code.
 */
#include "app/games/dz/common/DZCard.h"

#include <array>

namespace felt {

namespace {

constexpr std::array<std::string_view, 4> SUIT_NAME = {"spade", "heart", "club", "diamond"};
constexpr std::array<std::string_view, 13> RANK_NAME = {"2", "3", "4", "5", "6", "7", "8",
                                                        "9", "10", "J", "Q", "K", "A"};
constexpr std::array<std::string_view, 3> EXTRA_NAME = {"smallJoker", "bigJoker", "illegal"};

// Picture name parts by suit and by rank index.
constexpr std::array<std::string_view, 4> SUIT_WORD = {"hei", "hong", "mei", "fang"};
// Spade and club share one letter, heart and diamond the other, so two sets of rank pictures serve
// four suits.
constexpr std::array<std::string_view, 4> COLOUR_LETTER = {"a", "b", "a", "b"};
constexpr std::array<std::string_view, 13> RANK_TEXT = {"2", "3", "4", "5", "6", "7", "8",
                                                        "9", "10", "j", "q", "k", "a"};
// Rank indices into RANK_TEXT, not card values.
constexpr int JACK = 9, KING = 11;

// The names are built once: a code's name is its suit word and rank, so no table of 55 literals
// can drift from the codes.
const std::array<std::string, DZCard::CODE_COUNT>& names() {
    static const auto table = [] {
        std::array<std::string, DZCard::CODE_COUNT> t;
        // Code 50, for example, has suit 50 % 4 = 2 and rank 50 / 4 = 12, which gives "clubA".
        for (int code = 0; code < DZCard::FACE_COUNT; ++code)
            t[code] = std::string(SUIT_NAME[code % 4]) + std::string(RANK_NAME[code / 4]);
        for (size_t i = 0; i < EXTRA_NAME.size(); ++i) t[DZCard::FACE_COUNT + i] = EXTRA_NAME[i];
        return t;
    }();
    return table;
}

std::string frame(std::string_view file) { return std::string(DZCard::PAI_FOLDER) + std::string(file); }

}  // namespace

std::string_view DZCard::name(int64_t code) {
    // Checked before the cast, which would turn a negative code into a huge index. The returned
    // view points into the static table and so outlives the call.
    if (!isCode(code)) return {};
    return names()[static_cast<size_t>(code)];
}

// Compares with the 55 names one by one; the match is exact, including upper and lower case.
std::optional<int> DZCard::fromName(std::string_view text) {
    const auto& t = names();
    for (int code = 0; code < CODE_COUNT; ++code)
        if (t[code] == text) return code;
    return std::nullopt;
}

std::optional<DZCard::Pictures> DZCard::pictures(int64_t code) {
    if (!isFace(code)) return std::nullopt;
    const int value = static_cast<int>(code) / 4;
    const int type = static_cast<int>(code) % 4;
    const std::string word(SUIT_WORD[type]);
    Pictures p;
    p.number = frame("dz_" + std::string(COLOUR_LETTER[type]) + "_" + std::string(RANK_TEXT[value]) + ".png");
    p.bigHua = frame("dz_" + word + ".png");
    p.smallHua = frame("dz_" + word + "_x.png");
    // The court figures are numbered 1 to 3 from the jack. Code 41 is rank 10, suit 1, the queen
    // of hearts: its figure is dz_hong2.png and its rank picture dz_b_q.png.
    if (value >= JACK && value <= KING) p.JQKHua = frame("dz_" + word + std::to_string(value - 8) + ".png");
    return p;
}

}  // namespace felt
