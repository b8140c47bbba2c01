/*
 * Checks one PNG encoder against another by decoding what both write and comparing pixels, not
 * files, since compressed bytes may differ. Generated pictures go through encodePng for the
 * reference and through encodePngDeflating at several levels, and decode turns each result into
 * the same RGBA layout.
 */
#include "platform/ui/deflate_png_encoder.hpp"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstring>
#include <memory>

using namespace tavrin::ui;

namespace {

// A picture whose pixels all differ, with a stride wider than its rows.
RasterImage mottled(int width, int height, std::uint32_t alpha)
{
    // The 8 spare bytes end each row, so an encoder that took rows as packed would shift the
    // picture: at width 37 a row has 148 bytes of pixels but a stride of 156.
    const int stride = width * 4 + 8;
    RasterImage result{width, height, stride,
                       std::vector<std::uint8_t>(std::size_t(stride * height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The remainder keeps colour at or below alpha, as premultiplied pixels require: with
            // alpha 0x80, pixel 1 gives 7919 % 129 = 50.
            const std::uint32_t colour = std::uint32_t((y * width + x) * 7919) % (alpha + 1);
            const std::uint32_t pixel = alpha << 24 | colour << 16 | (colour / 2) << 8 | colour / 3;
            std::memcpy(result.pixels.data() + y * stride + x * 4, &pixel, 4);
        }
    return result;
}

struct Decoded {
    spng_ihdr header{};
    std::vector<std::uint8_t> rgba;
};

Decoded decode(const std::vector<std::uint8_t>& bytes)
{
    Decoded decoded;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), spng_ctx_free);
    // Checked, so that a wrong chunk checksum fails rather than passes unseen.
    spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    // The context reads from the caller's bytes, which must outlive it.
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    EXPECT_EQ(spng_get_ihdr(context.get(), &decoded.header), 0);
    std::size_t size = 0;
    spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size);
    decoded.rgba.resize(size);
    EXPECT_EQ(spng_decode_image(context.get(), decoded.rgba.data(), size, SPNG_FMT_RGBA8, 0), 0);
    return decoded;
}

} // namespace

TEST(DeflatePngEncoder, writes_the_pixels_libspng_writes_whether_opaque_or_not)
{
    for (const std::uint32_t alpha : {0xFFu, 0x80u}) {
        SCOPED_TRACE(alpha);
        const RasterImage picture = mottled(37, 23, alpha);
        const auto reference = decode(encodePng(picture).bytes);
        for (int level : {1, 6, 12}) {
            const auto copied = encodePngDeflating(picture, level);
            ASSERT_FALSE(copied.error);
            const auto decoded = decode(copied.bytes);
            EXPECT_EQ(decoded.header.color_type, reference.header.color_type);
            EXPECT_EQ(decoded.rgba, reference.rgba) << level;
        }
        // Turned into rows where the pixels lie, the picture reads back the same.
        RasterImage consumed = picture;
        // Moves a copy, because the reference picture must stay whole.
        EXPECT_EQ(decode(encodePngDeflating(std::move(consumed)).bytes).rgba, reference.rgba);
    }
}

TEST(DeflatePngEncoder, an_empty_picture_or_an_unknown_level_is_an_error)
{
    EXPECT_TRUE(encodePngDeflating(RasterImage{}).error);
    // One above 12, the highest level used above.
    EXPECT_TRUE(encodePngDeflating(mottled(2, 2, 0xFF), 13).error);
}
