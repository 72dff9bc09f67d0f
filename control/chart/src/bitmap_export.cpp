// The monochrome bitmap export. The bitmap and text writers return their bytes; WriteExportFile
// reports a failed open, write or close (the view shows "write error").
#include "ramulo/chart/bitmap_export.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora::ramulo::chart {
namespace {

// Builds a 1-bit BMP in memory from top-down RGB pixels, and separately writes finished bytes to
// disk. The encoder appends the headers through the little-endian writers, grows the buffer to its
// final size with every pixel white, then clears one bit for each dark pixel. The file writer
// shares no state with it and takes whatever bytes it is given.
constexpr std::uint32_t kHeadersSize = 62; // file header, information header, two colours
constexpr std::uint32_t kPixelsPerMetre = 3780;

// Low byte first whatever the host's byte order, so 0x0102 goes out as 02 01; bits above 16 are
// dropped.
void PutU16(std::vector<std::uint8_t> &out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t> &out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// The calls are the file layout, so their order and widths are fixed: 14 + 40 + 8 bytes must add
// up to kHeadersSize, which is also written as the offset of the pixels.
void PutHeaders(std::vector<std::uint8_t> &out, std::uint32_t width, std::uint32_t height,
                std::uint32_t imageSize) {
    out.push_back('B');
    out.push_back('M');
    PutU32(out, kHeadersSize + imageSize);
    PutU32(out, 0);
    PutU32(out, kHeadersSize);
    PutU32(out, 40);
    PutU32(out, width);
    // A positive height declares bottom-up rows, which the encoder's row loop must match.
    PutU32(out, height);
    PutU16(out, 1); // planes
    PutU16(out, 1); // bits per pixel
    PutU32(out, 0); // no compression
    PutU32(out, imageSize);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, 2);          // colours used
    PutU32(out, 2);          // important colours
    PutU32(out, 0x00000000); // colour 0: black
    PutU32(out, 0x00FFFFFF); // colour 1: white (blue, green, red, reserved)
}

} // namespace

std::uint32_t BitmapStride(int width) {
    // The division truncates before the multiplication: width 32 gives 63 / 32 * 4 = 4, width 33
    // gives 64 / 32 * 4 = 8.
    return (static_cast<std::uint32_t>(std::max(width, 0)) + 31) / 32 * 4;
}

std::vector<std::uint8_t> EncodeMonochromeBitmap(const RgbPixels &pixels) {
    const int width = std::max(pixels.width, 0);
    const int height = std::max(pixels.height, 0);
    const std::uint32_t stride = BitmapStride(width);
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out;
    out.reserve(kHeadersSize + imageSize);
    PutHeaders(out, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), imageSize);
    out.resize(kHeadersSize + imageSize, 0xFF); // every bit white, the padding included
    if (pixels.data == nullptr) return out;
    std::uint8_t *row = out.data() + kHeadersSize;
    for (int y = height - 1; y >= 0; --y, row += stride) {
        const std::uint8_t *rgb = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.bytesPerRow;
        // The leftmost pixel is the highest bit: x = 10 clears 0x20 in byte 1.
        for (int x = 0; x < width; ++x, rgb += 3)
            if (rgb[0] + rgb[1] + rgb[2] < kWhiteThreshold)
                row[x / 8] &= static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
    }
    return out;
}

std::string WriteExportFile(const std::string &path, std::string_view bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::string(kBitmapWriteError) + ": " + path + ": " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved because fclose may overwrite errno; a failed write is reported ahead of a failed
    // close.
    const int writeErrno = errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
        return std::string(kBitmapWriteError) + ": " + path + ": " +
               std::strerror(written ? errno : writeErrno);
    return {};
}

} // namespace velmora::ramulo::chart
