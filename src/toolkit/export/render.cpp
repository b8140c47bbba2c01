/*
 * Turns a laid-out widget into SVG text or PNG bytes and writes them to a file. The overload
 * taking a view lays it out and passes the result to the overload taking a layout, which picks the
 * encoder by format. Both formats are encoded in memory before the file is opened, so a PNG
 * encoding error leaves an existing file as it was. An empty optional means success.
 */
#include "toolkit/export/render.hpp"

#include "toolkit/paint/painter.hpp"
#include "toolkit/paint/rasterize.hpp"

#include <cairo-svg.h>
#include <cairo.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

namespace tavrin::ui {
namespace {

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::optional<RenderError> writeFile(const std::filesystem::path& path, const void* data,
                                     std::size_t length)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(static_cast<const char*>(data), std::streamsize(length));
    // Closing flushes the stream's buffer, so a write that fails only then still sets the state
    // tested below.
    if (file)
        file.close();
    if (!file)
        return RenderError{path.string() + ": " + std::strerror(errno)};
    return std::nullopt;
}

} // namespace

std::string renderSvg(const LayoutResult& layout, Appearance appearance)
{
    std::string document;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
        appendToString, &document, layout.size.width, layout.size.height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* context = cairo_create(surface);
    paint(layout, appearance, context);
    cairo_destroy(context);
    // Finishing makes cairo send the rest of the document to appendToString, so it must happen
    // before `document` is returned.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return document;
}

std::optional<RenderError> render(const LayoutResult& layout, const RenderOptions& options,
                                  const std::filesystem::path& path)
{
    if (options.format == ImageFormat::svg) {
        const auto document = renderSvg(layout, options.appearance);
        return writeFile(path, document.data(), document.size());
    }
    const auto encoded =
        encodePng(rasterize(layout, options.appearance, options.scale), options.png);
    if (encoded.error)
        return RenderError{*encoded.error};
    return writeFile(path, encoded.bytes.data(), encoded.bytes.size());
}

std::optional<RenderError> render(const View& view, WidgetFamily family, Size size,
                                  const RenderOptions& options, const std::filesystem::path& path)
{
    // A PNG with scale 2 is laid out for 2; an SVG is laid out for 1, whatever options.scale
    // holds.
    const double drawingScale = options.format == ImageFormat::png ? options.scale : 1;
    return render(layout(view, family, size, drawingScale), options, path);
}

} // namespace tavrin::ui
