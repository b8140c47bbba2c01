#pragma once

#include "host/command_line.hpp"
#include "model/tavrin_widget_entry.hpp"
#include "platform/foundation/date.hpp"
#include "platform/foundation/file_manager.hpp"
#include "platform/ui/color.hpp"
#include "platform/ui/geometry.hpp"
#include "platform/ui/layout.hpp"
#include "platform/widgetkit/widget_family.hpp"
#include "widget/tavrin_widget.hpp"

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace tavrin::host {

enum class ProviderRequest { timeline, snapshot, placeholder };

// Which widget the drawing commands show, and what the host would ask its
// provider for: "--family small|medium|large [--appearance light|dark]
// [--size WxH] [--container DIR] [--now DATE] [--request R] [--preview]".
struct WidgetSelection {
    WidgetFamily family = WidgetFamily::systemSmall;
    ui::Appearance appearance = ui::Appearance::light;
    ui::Size size; // the family's desktop size unless --size
    FileManager fileManager = FileManager::defaultManager();
    Date now; // the provider's current time
    ProviderRequest request = ProviderRequest::timeline;
    bool preview = false; // the context's isPreview
};

// The options of a selection followed by `extra`, for parseArguments.
std::vector<OptionSpec> selectionOptions(std::span<const OptionSpec> extra = {});

// Reads the selection; --family is required.
std::variant<WidgetSelection, UsageError> readSelection(const ParsedArguments& arguments);

// The entry the configuration's provider answers with for the selection, on
// its container and at its time; none when the provider does not answer.
std::optional<TavrinWidgetEntry> requestEntry(const TavrinWidgetConfiguration& configuration,
                                              const WidgetSelection& selection);

// The configuration's content for `entry`, laid out as the host lays it out
// for the selection's family and size, with the real fonts.
ui::LayoutResult layoutWidget(const TavrinWidgetConfiguration& configuration,
                              const TavrinWidgetEntry& entry, const WidgetSelection& selection);

} // namespace tavrin::host
