#pragma once

#include "cli/framework/common_options.hpp"
#include "core/foundation/color.hpp"
#include "core/foundation/date.hpp"
#include "core/foundation/file_manager.hpp"
#include "core/model/tavrin_widget_entry.hpp"
#include "core/widgetkit/widget_family.hpp"
#include "face/widget/tavrin_widget.hpp"
#include "toolkit/layout/layout.hpp"
#include "toolkit/views/geometry.hpp"

#include <optional>

namespace tavrin::cli {

std::optional<ui::Size> sizeNamed(std::string_view text);

inline constexpr ValuedOption<ui::Size> sizeOption{
    {"--size", true}, sizeNamed, "WIDTHxHEIGHT in points, each from 1 to 2048"};

// The options of a selection, in the order `--help` lists them:
// "--family small|medium|large [--appearance light|dark] [--size WxH]
// [--container DIR] [--now DATE] [--request R] [--preview]".
inline constexpr OptionSpec selectionOptions[] = {
    familyOption.syntax, appearanceOption.syntax, sizeOption.syntax, containerOption,
    nowOption.syntax,    requestOption.syntax,    previewOption,
};

// Which widget the drawing commands show, and what the host would ask its
// provider for.
struct WidgetSelection {
    WidgetFamily family = WidgetFamily::systemSmall;
    Appearance appearance = Appearance::light;
    ui::Size size; // the family's desktop size unless --size
    FileManager fileManager = FileManager::defaultManager();
    Date now; // the provider's current time
    ProviderRequest request = ProviderRequest::timeline;
    bool preview = false; // the context's isPreview
};

// Reads the selection; --family is required.
Result<WidgetSelection, UsageError> readSelection(const ParsedArguments& arguments);

// The entry the configuration's provider answers with for the selection, on
// its container and at its time; none when the provider does not answer.
std::optional<TavrinWidgetEntry> requestEntry(const TavrinWidgetConfiguration& configuration,
                                              const WidgetSelection& selection);

// The configuration's content for `entry`, laid out as the host lays it out
// for the selection's family and size, with the real fonts set for drawing at
// `drawingScale` (see ui::layout).
ui::LayoutResult layoutWidget(const TavrinWidgetConfiguration& configuration,
                              const TavrinWidgetEntry& entry, const WidgetSelection& selection,
                              double drawingScale = 1);

} // namespace tavrin::cli
