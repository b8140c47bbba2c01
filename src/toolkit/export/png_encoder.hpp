#pragma once

#include "toolkit/paint/raster_image.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::ui {

// How a PNG is compressed. The defaults were chosen by measuring widget
// pictures (bench/frame_bench.cpp, "pngEncodingChoice"): they are large flat
// areas with a little antialiased detail, which zlib's fast levels compress
// well without filtering, while trying every filter on every row costs more
// than compressing. Level 2 unfiltered encodes a large widget about nine
// times faster than level 6 with all filters, and smaller than Cairo's own
// writer at its defaults. Rows are never filtered.
struct PngEncoding {
    // zlib's level, 0 (store) to 9 (smallest).
    int compressionLevel = 2;
    // zlib's strategy: 0 default, 1 filtered, 2 Huffman only, 3 run-length.
    int compressionStrategy = 0;
    // At most this many threads compress bands of rows side by side; a small
    // picture takes one.
    unsigned threads = 2;

    friend bool operator==(const PngEncoding&, const PngEncoding&) = default;
};

struct PngResult {
    std::vector<std::uint8_t> bytes;
    // Set when encoding failed; `bytes` is then empty.
    std::optional<std::string> error;
};

// 8-bit RGB when every pixel is opaque, RGBA otherwise.
PngResult encodePng(const RasterImage& image, const PngEncoding& encoding = {});

} // namespace tavrin::ui
