/*
 * Writes a PNG from 32-bit premultiplied pixels, with libdeflate for the compression and the
 * checksums. An alpha scan picks RGB or RGBA, `putScanlines` lays out the rows, and `compressed`
 * deflates them and wraps the result in chunks. The two public overloads differ in where the rows
 * go: a buffer of their own, or the picture's own pixels when it is opaque and its stride allows
 * it. Chunks are built one after the other, since closing one takes everything up to the end of
 * the output as its content.
 */
#include "platform/ui/deflate_png_encoder.hpp"

#include <libdeflate.h>

#include <array>
#include <cstring>
#include <memory>
#include <string_view>

namespace tavrin::ui {
namespace {

constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t bitDepth = 8;
constexpr std::uint8_t colorTypeRgb = 2;
constexpr std::uint8_t colorTypeRgba = 6;
constexpr std::uint8_t filterNone = 0;

struct CompressorFree {
    void operator()(libdeflate_compressor* compressor) const
    {
        libdeflate_free_compressor(compressor);
    }
};

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// A chunk whose data the caller has already placed after its length and type.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t chunkStart)
{
    // The length field counts the data alone, while the checksum covers type and data. For IHDR,
    // 21 bytes follow `chunkStart` before closing: 4 of length, 4 of type and 13 of data, so 13 is
    // written.
    const std::size_t typeStart = chunkStart + 4;
    const auto dataLength = std::uint32_t(out.size() - typeStart - 4);
    for (int index = 0; index < 4; ++index)
        out[chunkStart + std::size_t(index)] = std::uint8_t(dataLength >> (24 - 8 * index));
    appendBigEndian(out, libdeflate_crc32(0, out.data() + typeStart, out.size() - typeStart));
}

// Writes a zero length for `closeChunk` to fill in. The start is returned as an offset because the
// vector may move its bytes as it grows.
std::size_t openChunk(std::vector<std::uint8_t>& out, std::string_view type)
{
    const std::size_t start = out.size();
    appendBigEndian(out, 0);
    out.insert(out.end(), type.begin(), type.end());
    return start;
}

// Alpha is the top byte of a pixel. The scan ends at the first pixel that is not fully opaque, so
// an opaque picture costs a full pass.
bool opaque(const RasterImage& image)
{
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            image.pixels.data() + std::size_t(y) * std::size_t(image.stride));
        for (int x = 0; x < image.width; ++x)
            if ((row[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

std::uint32_t pixelOf(const RasterImage& image, int x, int y)
{
    std::uint32_t pixel;
    std::memcpy(&pixel,
                image.pixels.data() + std::size_t(y) * std::size_t(image.stride) +
                    std::size_t(x) * sizeof pixel,
                sizeof pixel);
    return pixel;
}

// One pixel as straight (not premultiplied) RGB or RGBA bytes.
std::uint8_t* putStraight(std::uint32_t pixel, bool withAlpha, std::uint8_t* out)
{
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t red = (pixel >> 16) & 0xFF;
    std::uint32_t green = (pixel >> 8) & 0xFF;
    std::uint32_t blue = pixel & 0xFF;
    // Undoes the premultiplication, with half of alpha added to round to nearest: red 64 at alpha
    // 128 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and 255 changes nothing, so
    // both are left out. Components must not exceed alpha, or the result passes 255 and is cut to
    // its low byte.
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
    return out;
}

// The rows as the PNG stores them before compression, each a filter byte and
// the row's straight pixels, written to `out` from its start. `out` may be the
// picture's own pixels when they are opaque: a row of RGB takes no more room
// than a row of pixels, so each pixel is read before its bytes are written
// over, and the filter byte of a row goes in last, where the row before ended.
void putScanlines(const RasterImage& image, bool withAlpha, std::uint8_t* out)
{
    // Rows are packed without regard to the stride: at width 2 in RGB a row takes 7 bytes, so row
    // 1 starts at byte 7 while its pixels are read from byte 8 or later.
    const std::size_t rowLength = 1 + std::size_t(image.width) * (withAlpha ? 4 : 3);
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* rowStart = out + std::size_t(y) * rowLength;
        std::uint8_t* cursor = rowStart + 1;
        for (int x = 0; x < image.width; ++x)
            cursor = putStraight(pixelOf(image, x, y), withAlpha, cursor);
        *rowStart = filterNone;
    }
}

PngResult compressed(const RasterImage& image, bool withAlpha, const std::uint8_t* lines,
                     std::size_t length, int level)
{
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(level));
    // libdeflate returns null for a level it does not support as well as for lack of memory.
    if (!compressor)
        return {{},
                std::string("PNG encoding failed: no compressor at level ") +
                    std::to_string(level)};
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), length);
    // Left uninitialised: only the pages the compressor writes are touched.
    const std::unique_ptr<std::uint8_t[]> deflated(new std::uint8_t[bound]);
    const std::size_t deflatedLength =
        libdeflate_zlib_compress(compressor.get(), lines, length, deflated.get(), bound);
    if (deflatedLength == 0)
        return {{}, std::string("PNG encoding failed: the compressed picture overflowed")};

    std::vector<std::uint8_t> out(pngSignature.begin(), pngSignature.end());
    // The PNG adds 57 bytes to the deflated data: 8 of signature, 25 for IHDR and 12 each for the
    // frames of IDAT and IEND. With 64 spare, the vector does not grow again.
    out.reserve(deflatedLength + 64);
    const std::size_t header = openChunk(out, "IHDR");
    appendBigEndian(out, std::uint32_t(image.width));
    appendBigEndian(out, std::uint32_t(image.height));
    out.insert(out.end(), {bitDepth, withAlpha ? colorTypeRgba : colorTypeRgb, 0, 0, 0});
    closeChunk(out, header);
    const std::size_t data = openChunk(out, "IDAT");
    out.insert(out.end(), deflated.get(), deflated.get() + deflatedLength);
    closeChunk(out, data);
    closeChunk(out, openChunk(out, "IEND"));
    return {std::move(out), std::nullopt};
}

std::size_t scanlinesLength(const RasterImage& image, bool withAlpha)
{
    // An opaque 170 by 170 picture needs (1 + 510) * 170 = 86870 bytes.
    return (1 + std::size_t(image.width) * (withAlpha ? 4 : 3)) * std::size_t(image.height);
}

PngResult emptyImage()
{
    return {{}, std::string("PNG encoding failed: the image is empty")};
}

} // namespace

PngResult encodePngDeflating(const RasterImage& image, int level)
{
    if (image.width <= 0 || image.height <= 0)
        return emptyImage();
    const bool withAlpha = !opaque(image);
    std::vector<std::uint8_t> lines(scanlinesLength(image, withAlpha));
    putScanlines(image, withAlpha, lines.data());
    return compressed(image, withAlpha, lines.data(), lines.size(), level);
}

PngResult encodePngDeflating(RasterImage&& image, int level)
{
    if (image.width <= 0 || image.height <= 0)
        return emptyImage();
    // An RGB row takes 1 + 3w bytes, no more than the 4w of its pixels once w is 1, so with such a
    // stride writing cannot overtake reading. RGBA rows take 1 + 4w and could. The cast selects
    // the copying overload; without it this one would call itself.
    if (!opaque(image) || image.stride < image.width * 4)
        return encodePngDeflating(static_cast<const RasterImage&>(image), level);
    // From here on the image holds PNG rows, not pixels.
    putScanlines(image, false, image.pixels.data());
    return compressed(image, false, image.pixels.data(), scanlinesLength(image, false), level);
}

} // namespace tavrin::ui
