#pragma once

#include <cstdint>
#include <vector>

namespace tavrin::ui {

// Pixels as Cairo paints them: rows of 32-bit native-endian words holding
// premultiplied alpha, red, green and blue from the high byte down.
struct RasterImage {
    int width = 0;
    int height = 0;
    // Bytes from one row to the next.
    int stride = 0;
    std::vector<std::uint8_t> pixels;

    friend bool operator==(const RasterImage&, const RasterImage&) = default;
};

// The pixel at (x, y) as 0xAARRGGBB with the colour no longer premultiplied.
std::uint32_t pixelAt(const RasterImage& image, int x, int y);

} // namespace tavrin::ui
