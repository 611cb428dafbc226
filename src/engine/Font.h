#pragma once
// Fonts by family name through fontconfig, opened with SDL_ttf from memory and kept open within a
// budget (see trim). A family comes with a fallback chain (the family, then Droid Sans Fallback for
// CJK, then DejaVu Sans for Latin and symbols) so that a character missing from one font is drawn from the next, never as a box.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

inline constexpr const char* DEFAULT_FONT_FAMILY = "Droid Sans Fallback";
inline constexpr const char* SYMBOL_FONT_FAMILY = "DejaVu Sans";

// One face of a font file.
struct FontFace {
    std::string file;
    int index = 0;        // face within a collection
    std::string family;   // as asked for
    bool operator==(const FontFace&) const = default;
};

// A decoded character with the chain entry that draws it.
struct ShapedChar {
    char32_t cp;
    int font;  // index into the chain
};

class FontCache {
public:
    static FontCache& getInstance();

    // The face fontconfig holds for a family; false when its best match is some other family
    // (fontconfig always answers with something). Logged once per family.
    bool findFace(const std::string& family, FontFace& out);
    // The family (default when empty) followed by the fallbacks that are installed, without repeats.
    const std::vector<FontFace>& chain(const std::string& family);

    // The face opened at a pixel size (and outline width in pixels); opened once, then shared.
    // Null when the file cannot be opened (logged once).
    TTF_Font* font(const FontFace& face, int pixelSize, int outlinePx = 0);
    // The chain of a family opened at one size; entries may be null.
    std::vector<TTF_Font*> fonts(const std::string& family, int pixelSize, int outlinePx = 0);

    // How many TTF_Font objects have been opened so far.
    size_t openCount() const { return opened_; }
    // How many are open now.
    size_t openNow() const { return open_.size(); }

    // Every size of a face holds its own copy of the face's tables: beyond this many open fonts,
    // trim() closes those used least recently. Call it between frames: no font pointer handed out
    // is held beyond the call that asked for it.
    void setOpenBudget(size_t fonts) { openBudget_ = fonts; }
    void trim();

private:
    FontCache() = default;
    std::unordered_map<std::string, FontFace> faces_;
    std::unordered_set<std::string> missing_;
    std::unordered_map<std::string, std::vector<FontFace>> chains_;
    struct Open {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    std::map<std::tuple<std::string, int, int, int>, Open> open_;
    // Each font file mapped once: every size opens from memory, so a glyph load costs no seek or
    // read of the file (a CJK font reads for every glyph). Mapped as long as the fonts are open.
    struct Mapped {
        const void* data = nullptr;
        size_t size = 0;
    };
    std::unordered_map<std::string, Mapped> files_;
    std::unordered_set<std::string> failed_;
    size_t opened_ = 0;
    uint64_t useTick_ = 0;
    size_t openBudget_ = 24;
};

// UTF-8 to code points. Malformed input (bad lead or continuation bytes, overlong forms,
// surrogates, values past U+10FFFF, a truncated tail) becomes U+FFFD, one per bad sequence.
std::u32string decodeUtf8(std::string_view s);
std::string encodeUtf8(std::u32string_view s);

// Gives each character the first font of the chain that has its glyph. A space stays with the
// font before it when that font has one too, so runs do not split at every blank. A character no
// font has goes to the first font.
std::vector<ShapedChar> assignFonts(std::u32string_view text, const std::vector<TTF_Font*>& chain);

}  // namespace eng
