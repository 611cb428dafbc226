#pragma once
// The card code: one integer per card, by which the protocol, the table model and the tutorial
// name a card. code = 4 x rank index + suit; rank index 0 is the two and 12 the ace, suit 0 spade,
// 1 heart, 2 club, 3 diamond. 52 and 53 are the jokers (never dealt), 54 a card whose face the
// player may not see. Codes come from the server, so every look-up here takes any integer and
// answers "none" outside the range instead of indexing past a table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace felt {

struct DZCard {
    // The tutorial's names for the 55 codes.
    enum Code : int {
        spade2, heart2, club2, diamond2,
        spade3, heart3, club3, diamond3,
        spade4, heart4, club4, diamond4,
        spade5, heart5, club5, diamond5,
        spade6, heart6, club6, diamond6,
        spade7, heart7, club7, diamond7,
        spade8, heart8, club8, diamond8,
        spade9, heart9, club9, diamond9,
        spade10, heart10, club10, diamond10,
        spadeJ, heartJ, clubJ, diamondJ,
        spadeQ, heartQ, clubQ, diamondQ,
        spadeK, heartK, clubK, diamondK,
        spadeA, heartA, clubA, diamondA,
        smallJoker, bigJoker, illegal,
    };
    static constexpr int FACE_COUNT = 52;  // codes 0-51 have a face to draw
    static constexpr int CODE_COUNT = 55;

    // The card pictures are frames of this sheet, named by the folder and a file name.
    static constexpr const char* PAI_PLIST = "dz/image/dz_common/dz_pai/dz_pai.plist";
    static constexpr const char* PAI_FOLDER = "dz/image/dz_common/dz_pai/";
    // The back of a card, shown while it turns over.
    static constexpr const char* PAI_BACK = "dz/image/dz_common/dz_pai/dz_paidi2.png";

    static bool isFace(int64_t code) { return code >= 0 && code < FACE_COUNT; }
    static bool isCode(int64_t code) { return code >= 0 && code < CODE_COUNT; }

    // "spade2" ... "diamondA", "smallJoker", "bigJoker", "illegal"; empty outside 0-54.
    static std::string_view name(int64_t code);
    // The code of a tutorial name; none for any other text.
    static std::optional<int> fromName(std::string_view name);

    // The frames that draw a face, as full frame names of the sheet.
    struct Pictures {
        std::string number;    // rank, in the suit's colour
        std::string bigHua;    // big suit
        std::string smallHua;  // small suit
        std::string JQKHua;    // court figure; empty for number cards
    };
    // None outside 0-51: jokers and the hidden card have no face here.
    static std::optional<Pictures> pictures(int64_t code);
};

}  // namespace felt
