#pragma once
// The file format of kept rasters (the build's pre-rasterised art and the run-time raster cache):
// a short header, then the ARGB8888 rows, each pixel stored as its difference from the pixel on
// its left, compressed with zstd. It reads several times faster than PNG and is no larger, and
// the pixels arrive in the format textures are made of.
#include <string>

struct SDL_Surface;

namespace eng {

// Bumped whenever the layout changes; it is in the file names too, so older files are never read.
inline constexpr int RASTER_FILE_VERSION = 1;

// False when the file cannot be written (the caller decides whether that matters).
bool writeRasterFile(SDL_Surface* s, const std::string& path);
// An ARGB8888 surface the caller frees; null when the file is missing, of another version or
// size, or damaged.
SDL_Surface* readRasterFile(const std::string& path, int pw, int ph);

}  // namespace eng
