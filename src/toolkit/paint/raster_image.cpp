/*
 * Reads single pixels back out of a painted image, giving 0 for a position outside it.
 */
#include "toolkit/paint/raster_image.hpp"

#include <cstring>

namespace tavrin::ui {

std::uint32_t pixelAt(const RasterImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return 0;
    std::uint32_t pixel = 0;
    std::memcpy(
        &pixel,
        image.pixels.data() + std::size_t(y) * std::size_t(image.stride) + std::size_t(x) * 4, 4);
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 0 || alpha == 0xFF)
        return pixel;
    auto channel = [&](int shift) {
        // Adding half of alpha rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64)
        // / 128 = 128.
        return ((((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha) << shift;
    };
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace tavrin::ui
