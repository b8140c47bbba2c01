#include "toolkit/export/png_encoder.hpp"

#include <spng.h>

#include <cstdlib>
#include <memory>

namespace tavrin::ui {
namespace {

bool opaque(const RasterImage& image)
{
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            image.pixels.data() + std::size_t(y) * std::size_t(image.stride));
        for (int x = 0; x < image.width; ++x) {
            if ((row[x] >> 24) != 0xFF)
                return false;
        }
    }
    return true;
}

// One row as straight (not premultiplied) RGB or RGBA bytes.
void straightRow(const RasterImage& image, int y, bool withAlpha, std::uint8_t* out)
{
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        image.pixels.data() + std::size_t(y) * std::size_t(image.stride));
    for (int x = 0; x < image.width; ++x) {
        const std::uint32_t pixel = row[x];
        const std::uint32_t alpha = pixel >> 24;
        std::uint32_t red = (pixel >> 16) & 0xFF;
        std::uint32_t green = (pixel >> 8) & 0xFF;
        std::uint32_t blue = pixel & 0xFF;
        if (withAlpha && alpha != 0xFF && alpha != 0) {
            red = (red * 255 + alpha / 2) / alpha;
            green = (green * 255 + alpha / 2) / alpha;
            blue = (blue * 255 + alpha / 2) / alpha;
        }
        *out++ = std::uint8_t(red);
        *out++ = std::uint8_t(green);
        *out++ = std::uint8_t(blue);
        if (withAlpha)
            *out++ = std::uint8_t(alpha);
    }
}

PngResult failure(int code)
{
    return {{}, std::string("PNG encoding failed: ") + spng_strerror(code)};
}

} // namespace

PngResult encodePng(const RasterImage& image, const PngEncoding& encoding)
{
    if (image.width <= 0 || image.height <= 0)
        return {{}, std::string("PNG encoding failed: the image is empty")};
    const bool withAlpha = !opaque(image);

    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER),
                                                                spng_ctx_free);
    if (!context)
        return {{}, std::string("PNG encoding failed: out of memory")};
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, encoding.compressionLevel);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_STRATEGY, encoding.compressionStrategy);
    spng_set_option(context.get(), SPNG_FILTER_CHOICE, encoding.filterChoice);

    spng_ihdr header{};
    header.width = std::uint32_t(image.width);
    header.height = std::uint32_t(image.height);
    header.bit_depth = 8;
    header.color_type = withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    if (int code = spng_set_ihdr(context.get(), &header))
        return failure(code);
    // Row by row: a whole straight copy of the picture would cost as much
    // memory again as the picture itself.
    if (int code = spng_encode_image(context.get(), nullptr, 0, SPNG_FMT_PNG,
                                     SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE))
        return failure(code);
    std::vector<std::uint8_t> row(std::size_t(image.width) * (withAlpha ? 4 : 3));
    for (int y = 0; y < image.height; ++y) {
        straightRow(image, y, withAlpha, row.data());
        const int code = spng_encode_row(context.get(), row.data(), row.size());
        if (code != 0 && !(code == SPNG_EOI && y == image.height - 1))
            return failure(code);
    }

    std::size_t length = 0;
    int code = 0;
    std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(context.get(), &length, &code), std::free);
    if (!buffer)
        return failure(code);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    return {std::vector<std::uint8_t>(bytes, bytes + length), std::nullopt};
}

} // namespace tavrin::ui
