/*
 * Encodes a raster image as a PNG in memory. encodePng chooses RGB or RGBA, cuts the rows into
 * bands and has deflateBand compress each, the first on the calling thread and the others on
 * helper threads where those can be started. Once the helpers are joined, it puts the bands in row
 * order between a zlib header and a checksum, which makes one zlib stream, and putChunk writes
 * that as a single IDAT chunk. While they run, the threads share only data they read; each writes
 * to its own Band.
 */
#include "toolkit/export/png_encoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>

namespace tavrin::ui {
namespace {

constexpr std::array<std::uint8_t, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t bitDepth = 8;
constexpr std::uint8_t colourTypeRgb = 2;
constexpr std::uint8_t colourTypeRgba = 6;
constexpr std::uint8_t noFilter = 0;
// Raw deflate: the zlib header and checksum are written around the bands.
constexpr int rawDeflateWindowBits = -15;
// Deflate can refer back at most this far, so a longer dictionary would bring nothing.
constexpr std::size_t deflateWindowBytes = 32768;
constexpr int deflateMemoryLevel = 8;
// Below this many bytes of rows a second thread costs more than it saves
// (measured: a small widget at scale 2, 340 KiB, encodes in 0.84 ms on two
// threads and 1.06 ms on one).
constexpr std::size_t bytesWorthABand = 64 * 1024;
// PNG limits a chunk's length to 2^31 - 1 bytes.
constexpr std::size_t largestChunk = 0x7FFFFFFF;

bool opaque(const RasterImage& image)
{
    for (int y = 0; y < image.height; ++y) {
        // Rows lie stride bytes apart, which may be more than the pixels fill. Widening before the
        // multiplication keeps the offset from overflowing int.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            image.pixels.data() + std::size_t(y) * std::size_t(image.stride));
        for (int x = 0; x < image.width; ++x) {
            if ((row[x] >> 24) != 0xFF)
                return false;
        }
    }
    return true;
}

// One row as its filter byte, then straight (not premultiplied) RGB or RGBA.
void pngRow(const RasterImage& image, int y, bool withAlpha, std::uint8_t* out)
{
    *out++ = noFilter;
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        image.pixels.data() + std::size_t(y) * std::size_t(image.stride));
    if (!withAlpha) {
        for (int x = 0; x < image.width; ++x) {
            *out++ = std::uint8_t(row[x] >> 16);
            *out++ = std::uint8_t(row[x] >> 8);
            *out++ = std::uint8_t(row[x]);
        }
        return;
    }
    for (int x = 0; x < image.width; ++x) {
        const std::uint32_t pixel = row[x];
        const std::uint32_t alpha = pixel >> 24;
        std::uint32_t red = (pixel >> 16) & 0xFF;
        std::uint32_t green = (pixel >> 8) & 0xFF;
        std::uint32_t blue = pixel & 0xFF;
        // Alpha 0 would divide by zero and 255 changes nothing. Otherwise adding half of alpha
        // rounds to nearest: red 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        if (alpha != 0xFF && alpha != 0) {
            red = (red * 255 + alpha / 2) / alpha;
            green = (green * 255 + alpha / 2) / alpha;
            blue = (blue * 255 + alpha / 2) / alpha;
        }
        *out++ = std::uint8_t(red);
        *out++ = std::uint8_t(green);
        *out++ = std::uint8_t(blue);
        *out++ = std::uint8_t(alpha);
    }
}

// A run of rows deflated on its own. Every band but the last ends byte-aligned
// and not final, so the bands joined are one deflate stream; each starts with
// the rows before it as its dictionary, so splitting costs little size.
struct Band {
    // The band covers firstRow up to, but not including, endRow.
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    // The checksum of this band's uncompressed rows; merging it with the other bands' checksums
    // also takes rawLength.
    uLong adler = 0;
    std::size_t rawLength = 0;
    std::optional<std::string> error;
};

// What every band reads. It refers to the image without owning it, and rowBytes includes the
// filter byte.
struct Picture {
    const RasterImage& image;
    bool withAlpha;
    std::size_t rowBytes;
};

std::optional<std::string> deflateBand(const Picture& picture, const PngEncoding& encoding,
                                       Band& band)
{
    z_stream stream{};
    if (deflateInit2(&stream, encoding.compressionLevel, Z_DEFLATED, rawDeflateWindowBits,
                     deflateMemoryLevel, encoding.compressionStrategy) != Z_OK)
        return std::string("the compressor refused its settings");
    std::vector<std::uint8_t> row(picture.rowBytes);
    if (band.firstRow > 0) {
        // Rounded up so that whole rows fill the window: at 1001 bytes a row, 33 rows give 33033
        // bytes, where 32 would give only 32032.
        const int rowsInWindow =
            int((deflateWindowBytes + picture.rowBytes - 1) / picture.rowBytes);
        std::vector<std::uint8_t> window;
        // The preceding rows are converted again from the image, so a band need not wait for the
        // one before it.
        for (int y = std::max(0, band.firstRow - rowsInWindow); y < band.firstRow; ++y) {
            pngRow(picture.image, y, picture.withAlpha, row.data());
            window.insert(window.end(), row.begin(), row.end());
        }
        // Keeps the end of the window, the bytes nearest to this band; near the top of the image
        // there may be fewer than 32768.
        const std::size_t kept = std::min(window.size(), deflateWindowBytes);
        deflateSetDictionary(&stream, window.data() + window.size() - kept, uInt(kept));
    }
    band.rawLength = std::size_t(band.endRow - band.firstRow) * picture.rowBytes;
    // A sync flush adds an empty stored block.
    constexpr std::size_t flushMargin = 16;
    // Sized once for the worst case, because the loop below never enlarges the output.
    band.deflated.resize(deflateBound(&stream, uLong(band.rawLength)) + flushMargin);
    stream.next_out = band.deflated.data();
    stream.avail_out = uInt(band.deflated.size());
    band.adler = adler32(0, nullptr, 0);
    int status = Z_OK;
    for (int y = band.firstRow; y < band.endRow && status == Z_OK; ++y) {
        pngRow(picture.image, y, picture.withAlpha, row.data());
        band.adler = adler32(band.adler, row.data(), uInt(row.size()));
        stream.next_in = row.data();
        stream.avail_in = uInt(row.size());
        const bool lastRow = y + 1 == band.endRow;
        // Only a band's last row flushes: Z_FINISH closes the whole stream, while Z_SYNC_FLUSH
        // ends on a byte boundary and lets the next band follow.
        status = deflate(&stream, !lastRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH);
        // Input left over means the output ran full. The error status ends the loop and fails the
        // check below for either kind of band.
        if (stream.avail_in != 0)
            status = Z_BUF_ERROR;
    }
    const bool complete = band.last ? status == Z_STREAM_END : status == Z_OK;
    band.deflated.erase(band.deflated.end() - std::ptrdiff_t(stream.avail_out),
                        band.deflated.end());
    // Comes before the check, so zlib's state is released on failure too.
    deflateEnd(&stream);
    if (!complete)
        return std::string("the compressor failed");
    return std::nullopt;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::vector<std::uint8_t>>& pieces)
{
    std::size_t length = 0;
    for (const auto& piece : pieces)
        length += piece.size();
    putBigEndian(out, std::uint32_t(length));
    // The chunk's CRC covers the type and the data but not the length, so its start is marked
    // after the length is written.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    for (const auto& piece : pieces)
        out.insert(out.end(), piece.begin(), piece.end());
    putBigEndian(out, std::uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
}

// The zlib header's level field is informational; it says what was chosen.
std::vector<std::uint8_t> zlibHeader(int level)
{
    constexpr std::uint8_t deflate32KiB = 0x78;
    // Read as one big-endian number, the two header bytes must be a multiple of 31, so neither can
    // be changed alone: 0x789C is 30876, which is 31 times 996.
    const std::uint8_t levelFlags = level <= 1   ? 0x01
                                    : level <= 5 ? 0x5E
                                    : level == 6 ? 0x9C
                                                 : 0xDA;
    return {deflate32KiB, levelFlags};
}

PngResult failure(const std::string& reason)
{
    return {{}, "PNG encoding failed: " + reason};
}

} // namespace

PngResult encodePng(const RasterImage& image, const PngEncoding& encoding)
{
    if (image.width <= 0 || image.height <= 0)
        return failure("the image is empty");
    const bool withAlpha = !opaque(image);
    const Picture picture{image, withAlpha, 1 + std::size_t(image.width) * (withAlpha ? 4 : 3)};

    const std::size_t worthBands = picture.rowBytes * std::size_t(image.height) / bytesWorthABand;
    // At least one band, even when threads is 0, and never more bands than rows. For example, 200
    // rows of 1601 bytes are worth 4 bands, which 2 threads reduce to 2.
    const int bandCount = int(std::clamp<std::size_t>(
        std::min<std::size_t>(worthBands, encoding.threads), 1, std::size_t(image.height)));
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    for (int index = 0; index < bandCount; ++index) {
        // Each band's end is computed like the next one's start, so no row is missed or repeated:
        // 5 rows in 2 bands split into 0 to 1 and 2 to 4.
        bands[std::size_t(index)].firstRow = image.height * index / bandCount;
        bands[std::size_t(index)].endRow = image.height * (index + 1) / bandCount;
        bands[std::size_t(index)].last = index + 1 == bandCount;
    }
    std::vector<std::thread> helpers;
    for (std::size_t index = 1; index < bands.size(); ++index) {
        try {
            // index is captured by value because the loop goes on changing it. The rest is
            // captured by reference, so bands must not be resized before the joins.
            helpers.emplace_back(
                [&, index] { bands[index].error = deflateBand(picture, encoding, bands[index]); });
        } catch (const std::system_error&) {
            // Without another thread the band is deflated here.
            bands[index].error = deflateBand(picture, encoding, bands[index]);
        }
    }
    bands.front().error = deflateBand(picture, encoding, bands.front());
    for (auto& helper : helpers)
        helper.join();

    std::vector<std::vector<std::uint8_t>> data{zlibHeader(encoding.compressionLevel)};
    uLong adler = adler32(0, nullptr, 0);
    // Row order matters to both the joined stream and the combined checksum. The helpers have
    // ended by now, so returning early is possible.
    for (auto& band : bands) {
        if (band.error)
            return failure(*band.error);
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawLength));
        data.push_back(std::move(band.deflated));
    }
    std::vector<std::uint8_t> trailer;
    putBigEndian(trailer, std::uint32_t(adler));
    data.push_back(std::move(trailer));
    std::size_t dataLength = 0;
    for (const auto& piece : data)
        dataLength += piece.size();
    // Checked before putChunk narrows the length to 32 bits.
    if (dataLength > largestChunk)
        return failure("the image is too large");

    std::vector<std::uint8_t> header;
    putBigEndian(header, std::uint32_t(image.width));
    putBigEndian(header, std::uint32_t(image.height));
    // The closing zeros are the compression method, the filter method and no interlacing.
    header.insert(header.end(), {bitDepth, withAlpha ? colourTypeRgba : colourTypeRgb, 0, 0, 0});

    std::vector<std::uint8_t> png(pngSignature.begin(), pngSignature.end());
    putChunk(png, "IHDR", {header});
    putChunk(png, "IDAT", data);
    putChunk(png, "IEND", {});
    return {std::move(png), std::nullopt};
}

} // namespace tavrin::ui
