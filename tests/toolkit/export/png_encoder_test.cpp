/*
 * Checks `encodePng` by encoding small made-up pictures and reading them back with `decodePng`, so
 * the tests compare pixels and header fields and not the compressed bytes. Source pixels are
 * premultiplied 0xAARRGGBB words, while the decoded ones are RGBA bytes with straight alpha.
 */
#include "toolkit/export/png_encoder.hpp"

#include "toolkit/export/decoded_png.hpp"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstring>

using namespace tavrin;
using namespace tavrin::ui;
using tavrin::testing::decodePng;

namespace {

// Fills the whole picture with one pixel value. Rows are packed without gaps, so the stride is
// `width * 4` and one running index reaches every pixel.
RasterImage image(int width, int height, std::uint32_t pixel)
{
    RasterImage result{width, height, width * 4,
                       std::vector<std::uint8_t>(std::size_t(width * height * 4))};
    // The pixels are stored as bytes, so each 32-bit word is copied in with `memcpy`, in the
    // machine's own byte order.
    for (int index = 0; index < width * height; ++index)
        std::memcpy(result.pixels.data() + index * 4, &pixel, 4);
    return result;
}

} // namespace

TEST(PngEncoder, an_opaque_picture_is_written_without_alpha)
{
    const auto encoded = encodePng(image(3, 2, 0xFF102030));
    ASSERT_FALSE(encoded.error);
    const auto decoded = decodePng(encoded.bytes);
    EXPECT_EQ(decoded.header.color_type, SPNG_COLOR_TYPE_TRUECOLOR);
    EXPECT_EQ(decoded.header.width, 3u);
    EXPECT_EQ(decoded.header.height, 2u);
    EXPECT_EQ(decoded.rgba[0], 0x10);
    EXPECT_EQ(decoded.rgba[1], 0x20);
    EXPECT_EQ(decoded.rgba[2], 0x30);
    EXPECT_EQ(decoded.rgba[3], 0xFF);
}

TEST(PngEncoder, translucent_pixels_are_written_with_straight_alpha)
{
    // Half-transparent pure red, premultiplied: 0x80 alpha and 0x80 red.
    const auto encoded = encodePng(image(2, 2, 0x80800000));
    ASSERT_FALSE(encoded.error);
    const auto decoded = decodePng(encoded.bytes);
    EXPECT_EQ(decoded.header.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    // Straight red is 0x80 * 255 / 0x80 = 0xFF: dividing by the alpha restores the full colour.
    EXPECT_EQ(decoded.rgba[0], 0xFF);
    EXPECT_EQ(decoded.rgba[1], 0x00);
    EXPECT_EQ(decoded.rgba[3], 0x80);
}

// Large enough to be split into bands; a gradient with noise, so that rows
// refer back across a band's edge.
RasterImage noisyGradient(int width, int height, std::uint32_t alpha)
{
    RasterImage picture = image(width, height, 0);
    std::uint32_t noise = 1;
    for (int index = 0; index < width * height; ++index) {
        // The generator starts from a fixed seed and wraps as unsigned arithmetic, so each run
        // gives the same picture. The first step gives noise bits 6, and row 0 makes the first
        // grey 0 ^ 6 = 6.
        noise = noise * 1103515245u + 12345u;
        const std::uint32_t grey = std::uint32_t(index / width % 256) ^ ((noise >> 16) & 7);
        const std::uint32_t pixel = alpha << 24 | grey << 16 | grey << 8 | grey;
        std::memcpy(picture.pixels.data() + index * 4, &pixel, 4);
    }
    return picture;
}

TEST(PngEncoder, every_level_strategy_and_band_count_gives_the_same_pixels)
{
    for (const std::uint32_t alpha : {0xFFu, 0x80u}) {
        const RasterImage picture = noisyGradient(700, 400, alpha);
        const auto reference = decodePng(encodePng(picture, {0, 0, 1}).bytes).rgba;
        // Stops here if the reference has the wrong size; otherwise two empty decodes could
        // compare as equal.
        ASSERT_EQ(reference.size(), std::size_t(700 * 400 * 4));
        for (const PngEncoding encoding :
             {PngEncoding{1, 0, 2}, PngEncoding{2, 0, 2}, PngEncoding{2, 3, 2},
              PngEncoding{6, 1, 4}, PngEncoding{9, 0, 3}}) {
            const auto encoded = encodePng(picture, encoding);
            ASSERT_FALSE(encoded.error);
            EXPECT_EQ(decodePng(encoded.bytes).rgba, reference)
                << encoding.compressionLevel << " " << encoding.threads << " " << alpha;
        }
    }
}

// A default `RasterImage` must give an error and no bytes at all, not a partial file.
TEST(PngEncoder, an_empty_picture_is_an_error)
{
    const auto encoded = encodePng(RasterImage{});
    EXPECT_TRUE(encoded.error);
    EXPECT_TRUE(encoded.bytes.empty());
}
