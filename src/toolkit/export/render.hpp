#pragma once

#include "core/foundation/color.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "toolkit/export/png_encoder.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/views/view.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::ui {

enum class ImageFormat { png, svg };

struct RenderOptions {
    Appearance appearance = Appearance::light;
    // Device pixels per point of a PNG; an SVG is always in points.
    double scale = 1;
    ImageFormat format = ImageFormat::png;
    PngEncoding png = {};
};

struct RenderError {
    std::string description;

    friend bool operator==(const RenderError&, const RenderError&) = default;
};

// The widget as an SVG document, one unit per point.
std::string renderSvg(const LayoutResult& layout, Appearance appearance);

// Writes the picture to `path`, replacing any file there.
std::optional<RenderError> render(const LayoutResult& layout, const RenderOptions& options,
                                  const std::filesystem::path& path);

// Lays the view out for the family in `size` with the real fonts, then writes it.
std::optional<RenderError> render(const View& view, WidgetFamily family, Size size,
                                  const RenderOptions& options, const std::filesystem::path& path);

} // namespace tavrin::ui
