#include "toolkit/export/png_encoder.hpp"

#include "toolkit/export/decoded_png.hpp"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstring>

using namespace tavrin;
using namespace tavrin::ui;
using tavrin::testing::decodePng;

namespace {

RasterImage image(int width, int height, std::uint32_t pixel)
{
    RasterImage result{width, height, width * 4,
                       std::vector<std::uint8_t>(std::size_t(width * height * 4))};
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
    EXPECT_EQ(decoded.rgba[0], 0xFF);
    EXPECT_EQ(decoded.rgba[1], 0x00);
    EXPECT_EQ(decoded.rgba[3], 0x80);
}

TEST(PngEncoder, every_level_gives_the_same_pixels)
{
    RasterImage gradient = image(64, 64, 0);
    for (int index = 0; index < 64 * 64; ++index) {
        const std::uint32_t pixel = 0xFF000000u | std::uint32_t(index * 7919 % 0xFFFFFF);
        std::memcpy(gradient.pixels.data() + index * 4, &pixel, 4);
    }
    const auto reference = decodePng(encodePng(gradient, {0, 0, 8}).bytes).rgba;
    for (int level : {1, 6, 9}) {
        const auto encoded = encodePng(gradient, {level, 0, 248});
        ASSERT_FALSE(encoded.error);
        EXPECT_EQ(decodePng(encoded.bytes).rgba, reference) << level;
    }
}

TEST(PngEncoder, an_empty_picture_is_an_error)
{
    const auto encoded = encodePng(RasterImage{});
    EXPECT_TRUE(encoded.error);
    EXPECT_TRUE(encoded.bytes.empty());
}
