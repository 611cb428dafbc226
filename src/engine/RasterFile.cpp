/*
 * Stores a picture as a 16-byte header followed by one zstd frame of ARGB pixels, and loads it
 * back. Before compression each pixel is replaced by its difference from the left neighbour, which
 * turns flat areas into zeros; the reader undoes this with a running sum along each row. Both
 * sides must agree on the header layout and the differencing, so a change to either belongs in
 * both functions.
 */
#include "engine/RasterFile.h"

#include <SDL.h>
#include <zstd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {

namespace {

// "FELTPX", then the version as two bytes.
constexpr std::array<unsigned char, 8> MAGIC = {'F', 'E', 'L', 'T', 'P', 'X', 0, RASTER_FILE_VERSION};
constexpr size_t HEADER = MAGIC.size() + 8;
// Worth a slow compression: it runs at build time, or once per picture and size at run time.
constexpr int LEVEL = 9;

// Lowest byte first whatever the host's order: 300 becomes 2C 01 00 00.
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t get32(const unsigned char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// Bytewise addition and subtraction of four channels at once, without carries between them.
uint32_t addBytes(uint32_t a, uint32_t b) { return ((a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu)) ^ ((a ^ b) & 0x80808080u); }
// Setting each top bit of a first gives every byte its own borrow, and the XOR then restores the
// true top bit. For one byte, 01 - 02: 81 - 02 = 7F, XOR 80 = FF, which addBytes turns back into
// 01 by adding 02.
uint32_t subBytes(uint32_t a, uint32_t b) { return ((a | 0x80808080u) - (b & 0x7F7F7F7Fu)) ^ ((a ^ ~b) & 0x80808080u); }

// unique_ptr calls this only for a non-null handle, so a failed fopen needs no test here.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool writeRasterFile(SDL_Surface* s, const std::string& path) {
    if (!s) return false;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    const auto w = static_cast<size_t>(argb->w), h = static_cast<size_t>(argb->h);
    // Rows are packed without the surface's padding, so the file doesn't depend on the pitch.
    std::vector<uint32_t> rows(w * h);
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    for (size_t y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(argb->pixels) + y * static_cast<size_t>(argb->pitch));
        uint32_t* out = rows.data() + y * w;
        // Restarts at zero on each row, so the first pixel is stored whole. Blue values 10, 12, 12
        // become 10, 2, 0.
        uint32_t left = 0;
        for (size_t x = 0; x < w; ++x) {
            out[x] = subBytes(in[x], left);
            left = in[x];
        }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    // Only the converted copy is freed; the caller keeps its own surface.
    if (argb != s) SDL_FreeSurface(argb);
    const size_t raw = rows.size() * sizeof(uint32_t);
    std::vector<unsigned char> out(HEADER + ZSTD_compressBound(raw));
    std::memcpy(out.data(), MAGIC.data(), MAGIC.size());
    put32(out.data() + MAGIC.size(), static_cast<uint32_t>(w));
    put32(out.data() + MAGIC.size() + 4, static_cast<uint32_t>(h));
    const size_t packed = ZSTD_compress(out.data() + HEADER, out.size() - HEADER, rows.data(), raw, LEVEL);
    if (ZSTD_isError(packed)) return false;
    // Opened after compression has succeeded, so a failure there leaves an existing file
    // untouched.
    File f(std::fopen(path.c_str(), "wb"));
    // Buffered data may fail to reach the disk only at close, so that result counts too. release()
    // keeps the deleter from closing the file again.
    return f && std::fwrite(out.data(), 1, HEADER + packed, f.get()) == HEADER + packed && std::fclose(f.release()) == 0;
}

// Returns a new surface that the caller must free, or null when the file can't be read or doesn't
// hold exactly pw x ph pixels.
SDL_Surface* readRasterFile(const std::string& path, int pw, int ph) {
    if (pw <= 0 || ph <= 0) return nullptr;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return nullptr;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return nullptr;
    const long size = std::ftell(f.get());
    // Compared as signed so that ftell's -1 on failure is also rejected.
    if (size < static_cast<long>(HEADER) || std::fseek(f.get(), 0, SEEK_SET) != 0) return nullptr;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return nullptr;
    if (bytes.size() < HEADER || std::memcmp(bytes.data(), MAGIC.data(), MAGIC.size()) != 0) return nullptr;
    if (get32(bytes.data() + MAGIC.size()) != static_cast<uint32_t>(pw) || get32(bytes.data() + MAGIC.size() + 4) != static_cast<uint32_t>(ph))
        return nullptr;
    const size_t w = static_cast<size_t>(pw), h = static_cast<size_t>(ph), raw = w * h * sizeof(uint32_t);
    // zstd's codes for an unknown size or a bad frame differ from raw as well, so such files stop
    // here, before a surface is allocated.
    if (ZSTD_getFrameContentSize(bytes.data() + HEADER, bytes.size() - HEADER) != raw) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<unsigned char*>(s->pixels);
    const auto pitch = static_cast<size_t>(s->pitch);
    // Unpacked in place when the rows lie end to end (they do for 32-bit pixels), else via a copy.
    std::vector<uint32_t> spare(pitch == w * 4 ? 0 : w * h);
    void* dst = spare.empty() ? static_cast<void*>(px) : static_cast<void*>(spare.data());
    const size_t got = ZSTD_decompress(dst, raw, bytes.data() + HEADER, bytes.size() - HEADER);
    // The surface is a plain pointer, so this exit has to free it by hand.
    if (ZSTD_isError(got) || got != raw) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    for (size_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(px + y * pitch);
        if (!spare.empty()) std::memcpy(row, spare.data() + y * w, w * 4);
        uint32_t left = 0;
        // Each sum is the finished pixel and the base for the next: 10, 2, 0 gives 10, 12, 12.
        for (size_t x = 0; x < w; ++x) left = row[x] = addBytes(row[x], left);
    }
    return s;
}

}  // namespace eng
