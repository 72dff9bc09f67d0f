/*
 * Encodes small synthetic RGB images as one-bit BMP files and compares headers, pixel bits and row
 * order with values worked out by hand. Image supplies padded pixel rows, and U32, U16 and Bit
 * read the encoded bytes back without using the encoder's own code. The last test passes encoded
 * bytes to the file writer and reads them back from a temporary folder.
 */
#include "ramulo/chart/bitmap_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace velmora::ramulo::chart {
namespace {

// Reads a little-endian value. The top byte is cast before its shift because a byte promotes to
// int, where a shift by 24 could reach the sign bit.
std::uint32_t U32(const std::vector<std::uint8_t> &bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t> &bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// An RGB image filled with one colour, rows padded to a multiple of 4 bytes as windows hand them.
struct Image {
    // A width of 33 needs 99 bytes, so (99 + 3) / 4 * 4 gives rows of 100. The size of data is
    // computed from bytesPerRow, which must therefore stay declared before data. Padding keeps the
    // value 0xAB, unlike the pixels, which are all overwritten.
    Image(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
        : width(width), height(height), bytesPerRow((width * 3 + 3) / 4 * 4),
          data(static_cast<std::size_t>(bytesPerRow * height), 0xAB) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, r, g, b);
    }
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t *pixel = &data[static_cast<std::size_t>(y * bytesPerRow + x * 3)];
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
    }
    // The result points into data, so the image must outlive its use; a temporary Image lasts
    // until the end of the full expression that encodes it.
    RgbPixels Pixels() const { return {width, height, bytesPerRow, data.data()}; }
    int width, height, bytesPerRow;
    std::vector<std::uint8_t> data;
};

// Pixel data starts at byte 62, and fileRow 0 is the bottom row of the image. For x = 10 the pixel
// is in byte 1 of the row, shifted right by 5.
bool Bit(const std::vector<std::uint8_t> &file, std::uint32_t stride, int fileRow, int x) {
    return (file[62 + fileRow * stride + static_cast<std::uint32_t>(x / 8)] >> (7 - x % 8)) & 1;
}

TEST(BitmapExport, HeadersOfAHundredByFiftyWindow) {
    const std::vector<std::uint8_t> file = EncodeMonochromeBitmap(Image(100, 50, 0, 0, 0).Pixels());
    // 100 bits need 13 bytes, rounded up to a stride of 16; 50 rows make 800 bytes, and 62 bytes
    // precede them.
    ASSERT_EQ(file.size(), 862u);
    EXPECT_EQ(BitmapStride(100), 16u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    struct Field {
        std::size_t offset;
        std::uint32_t value;
    };
    for (const Field &f : {Field{2, 862}, Field{6, 0}, Field{10, 62}, Field{14, 40}, Field{18, 100},
                           Field{22, 50}, Field{30, 0}, Field{34, 800}, Field{38, 3780}, Field{42, 3780},
                           Field{46, 2}, Field{50, 2}, Field{54, 0x00000000}, Field{58, 0x00FFFFFF}})
        EXPECT_EQ(U32(file, f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(U16(file, 26), 1);
    EXPECT_EQ(U16(file, 28), 1);
    // All black: the first 100 bits of each row clear, the 28 padding bits set.
    for (int row = 0; row < 50; ++row) {
        for (int x = 0; x < 100; ++x)
            ASSERT_FALSE(Bit(file, 16, row, x)) << row << "," << x;
        for (int x = 100; x < 128; ++x)
            ASSERT_TRUE(Bit(file, 16, row, x)) << row << "," << x;
    }
}

TEST(BitmapExport, OnlyPixelsSummingTo739OrMoreStayWhite) {
    struct Case {
        std::uint8_t r, g, b;
        bool white;
    };
    // The sum decides, not the single channels: 246 * 3 = 738 is black, one more is white, and 255
    // + 255 + 100 = 610 is black despite two full channels.
    for (const Case &c : {Case{246, 246, 246, false}, Case{247, 246, 246, true}, Case{255, 255, 100, false},
                          Case{255, 255, 255, true}, Case{0, 0, 0, false}}) {
        const std::vector<std::uint8_t> file = EncodeMonochromeBitmap(Image(1, 1, c.r, c.g, c.b).Pixels());
        EXPECT_EQ(Bit(file, 4, 0, 0), c.white) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(BitmapExport, RowsAreStoredBottomUpWithTheLeftmostPixelInTheHighBit) {
    // A width of 33 is one past a 32-bit boundary, so the last pixel is alone in the second group
    // of four bytes. Clearing it turns that group's first byte into 0x7F, and the 31 padding bits
    // stay set.
    Image image(33, 3, 255, 255, 255);
    image.Set(0, 0, 0, 0, 0);  // top row, leftmost
    image.Set(32, 2, 0, 0, 0); // bottom row, rightmost
    const std::vector<std::uint8_t> file = EncodeMonochromeBitmap(image.Pixels());
    ASSERT_EQ(BitmapStride(33), 8u);
    ASSERT_EQ(file.size(), 62u + 24u);
    const std::vector<std::uint8_t> pixels(file.begin() + 62, file.end());
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, // bottom row
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, //
                                                 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})); // top row
}

TEST(BitmapExport, WritesTheFileAndReportsAFolderItCannotWriteTo) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ramulo_chart_bitmap_test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "App.bmp").string();
    const std::vector<std::uint8_t> file = EncodeMonochromeBitmap(Image(8, 2, 0, 0, 0).Pixels());
    const std::string_view bytes(reinterpret_cast<const char *>(file.data()), file.size());
    EXPECT_EQ(WriteExportFile(path, bytes), "");
    // Binary mode keeps the bytes unchanged on platforms that translate line ends in text mode.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // The folder "missing" is not created, so the file cannot be opened. The check covers just the
    // start of the message.
    const std::string error = WriteExportFile((folder / "missing" / "App.bmp").string(), bytes);
    EXPECT_EQ(error.rfind("write error", 0), 0u) << error;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace velmora::ramulo::chart
