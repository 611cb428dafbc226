/*
 * Finds font files by family name through fontconfig, opens them with SDL_ttf at given sizes, and
 * converts text between UTF-8 and code points. A request for a family runs through chain(), which
 * builds the fallback list out of findFace() results, and then through font(), which opens each
 * face from a memory-mapped file. Faces, chains, mappings and open fonts are cached separately,
 * and trim() shrinks just the open fonts. assignFonts() then picks a chain index for each decoded
 * character.
 */
#include "engine/Font.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine/Log.h"

namespace eng {

FontCache& FontCache::getInstance() {
    static FontCache* c = new FontCache();  // never destroyed: fonts stay open until exit
    return *c;
}

namespace {

bool sameFamily(const FcChar8* a, const std::string& b) {
    return FcStrCmpIgnoreCase(a, reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// Generic names are aliases: whatever fontconfig picks for them is the answer.
bool isGeneric(const std::string& family) {
    static const std::array<const char*, 6> generic = {"sans-serif", "sans", "serif", "monospace", "mono", "cursive"};
    return std::any_of(generic.begin(), generic.end(), [&](const char* g) {
        return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(g),
                                  reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    });
}

// Starts SDL_ttf on the first font that has to be opened. A failure is not remembered, so the next
// uncached request tries again.
bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        log::error("Font: TTF_Init failed: {}", TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

// Both outcomes are cached by the exact spelling asked for, in faces_ or missing_, and neither is
// cleared here, so a font installed while the program runs is not noticed for a family already
// looked up. `out` is left untouched on failure.
bool FontCache::findFace(const std::string& family, FontFace& out) {
    if (auto it = faces_.find(family); it != faces_.end()) {
        out = it->second;
        return true;
    }
    if (missing_.count(family)) return false;
    static const bool fcReady = [] {
        if (!FcInit()) return false;
        std::atexit([] { FcFini(); });  // we keep no fontconfig objects, only file names
        return true;
    }();
    if (!fcReady) {
        log::error("Font: fontconfig does not start");
        missing_.insert(family);
        return false;
    }
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // FcFontMatch expects a pattern that has been through both substitutions: the user's
    // configuration rules first, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    bool found = false;
    if (match) {
        bool right = isGeneric(family);
        FcChar8* name = nullptr;
        // A font may carry several family names, for instance one per language, so the loop tries
        // each until one equals the request. Generic names skip the test.
        for (int i = 0; !right && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            right = sameFamily(name, family);
        FcChar8* file = nullptr;
        int index = 0;
        if (right && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The strings behind `file` and `name` belong to `match`, so the path is copied into a
            // std::string before the pattern is destroyed.
            out = FontFace{reinterpret_cast<const char*>(file), index, family};
            faces_[family] = out;
            found = true;
        }
        FcPatternDestroy(match);
    }
    if (!found) {
        log::warn("Font: no font of family '{}' is installed", family);
        missing_.insert(family);
    }
    return found;
}

const std::vector<FontFace>& FontCache::chain(const std::string& family) {
    const std::string first = family.empty() ? DEFAULT_FONT_FAMILY : family;
    if (auto it = chains_.find(first); it != chains_.end()) return it->second;
    std::vector<FontFace> c;
    for (const std::string& f : {first, std::string(DEFAULT_FONT_FAMILY), std::string(SYMBOL_FONT_FAMILY)}) {
        FontFace face;
        if (!findFace(f, face)) continue;
        // Compared by file and index, not by family, because two family names can resolve to the
        // same face. Asking for the default family itself also yields it once, not twice.
        bool dup = std::any_of(c.begin(), c.end(),
                               [&](const FontFace& o) { return o.file == face.file && o.index == face.index; });
        if (!dup) c.push_back(face);
    }
    if (c.empty()) log::error("Font: neither '{}' nor a fallback font is installed; text will not draw", first);
    // The returned reference stays valid as more chains are added, since unordered_map does not
    // move its elements when it rehashes. An empty chain is cached as well, so its error is logged
    // once per family.
    return chains_.emplace(first, std::move(c)).first->second;
}

TTF_Font* FontCache::font(const FontFace& face, int pixelSize, int outlinePx) {
    // Clamped before the key is built, so out-of-range requests share an entry: sizes 1024 and
    // 5000 both end up as the 1024 font.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outlinePx = std::clamp(outlinePx, 0, 256);
    auto key = std::make_tuple(face.file, face.index, pixelSize, outlinePx);
    if (auto it = open_.find(key); it != open_.end()) {
        it->second.lastUse = ++useTick_;
        return it->second.font;
    }
    if (!ensureTtf()) return nullptr;
    auto file = files_.find(face.file);
    if (file == files_.end()) {
        Mapped m;
        const int fd = ::open(face.file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // An empty file cannot be mapped, and the upper limit keeps the size within the int that
        // SDL_RWFromConstMem takes below. The descriptor can be closed afterwards because a
        // mapping outlives it.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < INT32_MAX) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) m = {p, static_cast<size_t>(st.st_size)};
        }
        if (fd >= 0) ::close(fd);
        if (!m.data) {
            if (failed_.insert(face.file).second) log::error("Font: cannot read {}", face.file);
            return nullptr;
        }
        file = files_.emplace(face.file, m).first;
    }
    // SDL reads straight from the mapping without copying, so the mapping must last as long as the
    // font. The 1 passed to TTF_OpenFontIndexRW hands `rw` over, and it is freed even when opening
    // fails.
    SDL_RWops* rw = SDL_RWFromConstMem(file->second.data, static_cast<int>(file->second.size));
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face.index) : nullptr;
    if (!f) {
        if (failed_.insert(face.file).second) log::error("Font: cannot open {}: {}", face.file, TTF_GetError());
        return nullptr;
    }
    ++opened_;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The outline is a setting of the TTF_Font object itself. That is why its width is part of the
    // key: plain and outlined text of one size need separate objects.
    if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
    open_[key] = {f, ++useTick_};
    return f;
}

void FontCache::trim() {
    if (open_.size() <= openBudget_) return;
    std::vector<decltype(open_)::iterator> byUse;
    byUse.reserve(open_.size());
    for (auto it = open_.begin(); it != open_.end(); ++it) byUse.push_back(it);
    std::sort(byUse.begin(), byUse.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    // Closes from the oldest use upwards until the budget is met: with 26 fonts open and a budget
    // of 24, i takes 0 and 1. Erasing from a std::map leaves the other saved iterators valid.
    for (size_t i = 0; i + openBudget_ < byUse.size(); ++i) {
        TTF_CloseFont(byUse[i]->second.font);
        open_.erase(byUse[i]);
    }
}

std::vector<TTF_Font*> FontCache::fonts(const std::string& family, int pixelSize, int outlinePx) {
    std::vector<TTF_Font*> out;
    // Null entries are kept so that position i here is still position i in chain(), and a
    // ShapedChar index fits both.
    for (auto& face : chain(family)) out.push_back(font(face, pixelSize, outlinePx));
    return out;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        // The lead byte gives the length and the top bits; `min` is the smallest value that needs
        // that length. C0 and C1 are left out since they could only start overlong forms, and F5
        // and up since they would exceed U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F, min = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F, min = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07, min = 0x10000;
        if (len == 0) {  // stray continuation byte or a lead byte that never starts a valid form
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        int k = 1;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The loop stops at
        // the first byte that is not a continuation, leaving k as the number of bytes used.
        for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // Skips just the bytes that were consumed, so a good character after a broken one
            // survives: E2 82 41 gives U+FFFD and then 'A'. An overlong E0 80 80 has all three
            // bytes consumed and gives a single U+FFFD.
            i += static_cast<size_t>(k);  // always moves on: k >= 1
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string encodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        // Replaced up front, so the branches below deal with encodable values alone and the output
        // is valid UTF-8.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = U'\uFFFD';
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // Six bits go into each trailing byte and the rest into the lead: U+1F600 becomes F0
            // 9F 98 80.
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::vector<ShapedChar> assignFonts(std::u32string_view text, const std::vector<TTF_Font*>& chain) {
    std::vector<ShapedChar> out;
    out.reserve(text.size());
    // A null entry counts as having no glyph, so a font that did not open is passed over while its
    // index stays taken.
    auto has = [&](int f, char32_t cp) {
        return chain[static_cast<size_t>(f)] && TTF_GlyphIsProvided32(chain[static_cast<size_t>(f)], cp);
    };
    int first = 0;
    while (first < static_cast<int>(chain.size()) && !chain[static_cast<size_t>(first)]) ++first;
    for (char32_t cp : text) {
        if (cp == U' ' && !out.empty() && has(out.back().font, cp)) {
            out.push_back({cp, out.back().font});
            continue;
        }
        int pick = -1;
        for (int f = 0; f < static_cast<int>(chain.size()) && pick < 0; ++f)
            if (has(f, cp)) pick = f;
        out.push_back({cp, pick < 0 ? first : pick});
    }
    return out;
}

}  // namespace eng
