// "Save as BMP file": what the chart window shows, as a black-and-white bitmap of 1 bit per
// pixel. A pixel stays white only when the sum of its red, green and blue is at least 739 (so
// the pale-yellow selection turns black); rows are stored bottom-up, each padded to 4 bytes
// with white bits; the two colours are black (0) and white (1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ramulo::chart {

inline constexpr int kWhiteThreshold = 739;
inline constexpr std::string_view kBitmapWriteError = "write error";

// Pixels as the window hands them: rows from the top, 3 bytes per pixel (red, green, blue),
// bytesPerRow bytes from one row's start to the next. No data gives a white bitmap.
struct RgbPixels {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    const std::uint8_t *data = nullptr;
};

// Bytes from one row of the bitmap to the next: ((width + 31) / 32) * 4.
std::uint32_t BitmapStride(int width);
// The whole file: 14-byte file header, 40-byte information header, two colours, the pixels.
// Negative sizes count as 0.
std::vector<std::uint8_t> EncodeMonochromeBitmap(const RgbPixels &pixels);

// Writes bytes to path, replacing the file; empty on success, else what went wrong.
std::string WriteExportFile(const std::string &path, std::string_view bytes);

} // namespace velmora::ramulo::chart
