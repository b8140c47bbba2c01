#pragma once

#include "platform/ui/raster_image.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::ui {

// How a PNG is compressed; what suits widget pictures best is a matter of
// measurement.
struct PngEncoding {
    // zlib's level, 0 (store) to 9 (smallest).
    int compressionLevel = 6;
    // zlib's strategy: 0 default, 1 filtered, 2 Huffman only, 3 run-length.
    int compressionStrategy = 0;
    // libspng's filter choice, a mask of SPNG_FILTER_CHOICE_* (248: all five).
    int filterChoice = 248;

    friend bool operator==(const PngEncoding&, const PngEncoding&) = default;
};

struct PngResult {
    std::vector<std::uint8_t> bytes;
    // Set when encoding failed; `bytes` is then empty.
    std::optional<std::string> error;
};

// Encodes with libspng: 8-bit RGB when every pixel is opaque, RGBA otherwise.
PngResult encodePng(const RasterImage& image, const PngEncoding& encoding = {});

} // namespace tavrin::ui
