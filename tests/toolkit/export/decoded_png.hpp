#pragma once

#include "support/files.hpp"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tavrin::testing {

struct DecodedPng {
    spng_ihdr header{};
    std::vector<std::uint8_t> rgba;

    // 0xRRGGBB of the pixel at `x`, `y`.
    std::uint32_t rgb(std::uint32_t x, std::uint32_t y) const
    {
        const auto* pixel = &rgba.at((std::size_t(y) * header.width + x) * 4);
        return std::uint32_t(pixel[0]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[2];
    }
};

// The picture as RGBA; bytes that are no PNG fail the test.
inline DecodedPng decodePng(std::span<const std::uint8_t> bytes)
{
    DecodedPng decoded;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    EXPECT_EQ(spng_get_ihdr(context.get(), &decoded.header), 0);
    std::size_t size = 0;
    spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size);
    decoded.rgba.resize(size);
    EXPECT_EQ(spng_decode_image(context.get(), decoded.rgba.data(), size, SPNG_FMT_RGBA8, 0), 0);
    return decoded;
}

// The PNG file at `path`, decoded as by `decodePng`.
inline DecodedPng decodePngFile(const std::filesystem::path& path)
{
    const std::string bytes = contentsOf(path);
    return decodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

} // namespace tavrin::testing
