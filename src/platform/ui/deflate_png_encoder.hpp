#pragma once

#include "platform/ui/png_encoder.hpp"
#include "platform/ui/raster_image.hpp"

namespace tavrin::ui {

// libdeflate's level, 1 (fastest) to 12 (smallest). Chosen by measuring widget
// pictures (bench/frame_bench.cpp, "pngDeflateLevel"): level 1 with unfiltered
// rows compresses the large flat areas of a widget about as small as Cairo's
// own writer, in a fraction of zlib's time.
constexpr int defaultDeflateLevel = 1;

struct PngDeflating {
    int level = defaultDeflateLevel;

    friend bool operator==(const PngDeflating&, const PngDeflating&) = default;
};

// Encodes with libdeflate, which compresses a whole buffer at once, writing
// the PNG chunks itself: 8-bit RGB when every pixel is opaque, RGBA otherwise,
// each row unfiltered.
PngResult encodePngDeflating(const RasterImage& image, int level = defaultDeflateLevel);
// The same, turning an opaque picture's pixels into the PNG's rows where they
// lie instead of into a copy as large again.
PngResult encodePngDeflating(RasterImage&& image, int level = defaultDeflateLevel);

} // namespace tavrin::ui
