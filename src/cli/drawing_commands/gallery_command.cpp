/*
 * Renders each widget family in both appearances into a directory, then writes an HTML page and a
 * JSON file that refer to the pictures. Every family goes through the same steps: a fixed
 * selection, an entry from the provider, one layout, two PNG files and a record in the
 * GalleryPage. That page is handed to galleryHtml and galleryJson only once the loop is done. The
 * first failure ends the run and leaves what was already written in place.
 */
#include "cli/drawing_commands/gallery_command.hpp"

#include "cli/drawing_commands/gallery_page.hpp"
#include "cli/drawing_commands/picture_options.hpp"
#include "cli/drawing_commands/widget_selection.hpp"
#include "cli/framework/reporting.hpp"
#include "core/foundation/file_writing.hpp"
#include "core/strings/widget_strings.hpp"
#include "core/widgetkit/widget_family_names.hpp"
#include "face/visuals/widget_size.hpp"
#include "face/widget/tavrin_widget_bundle.hpp"
#include "toolkit/export/render.hpp"

#include <fmt/format.h>

namespace tavrin::cli {

namespace {

// The same option objects are read in runGallery, so the accepted names and the ones looked up
// cannot drift apart.
constexpr OptionSpec galleryOptions[] = {outOption, scaleOption.syntax};

// Sharp on the high-density screens a gallery is mostly looked at on.
constexpr double defaultScale = 2;

// Usage errors are settled before anything touches the disk; after that, each failure is reported
// and returns exitFailure.
int runGallery(const ParsedArguments& arguments)
{
    auto out = arguments.value(outOption.name);
    // An empty value, as from an unset shell variable, is refused like a missing one.
    if (!out || out->empty())
        return reportUsageError(galleryCommand(), "--out DIR is required");
    // Starts at the default, which holds when --scale is not given.
    double scale = defaultScale;
    if (auto read = readOption(arguments, scaleOption, scale); !read)
        return reportUsageError(galleryCommand(), read.error().message);

    const std::filesystem::path directory(*out);
    // Made before the first picture, as both the renderer and the text files write into it.
    if (auto made = createDirectories(directory); !made) {
        reportError(galleryCommand(), fmt::format("cannot make {}: {}", directory.string(),
                                                  made.error().description));
        return exitFailure;
    }

    const auto configuration = bundledConfiguration();
    const auto localization = WidgetStrings::Localization::current();
    // The previews start empty, and the loop appends them in the order of families(), which the
    // page and the JSON keep.
    GalleryPage page{localization.language,
                     WidgetStrings::localized(configuration.displayName().key, localization),
                     WidgetStrings::localized(configuration.descriptionText().key, localization),
                     {}};
    for (const WidgetFamily family : configuration.families()) {
        // The gallery asks as the platform's does: a snapshot request in a
        // preview, which reads nothing from the container.
        WidgetSelection selection;
        selection.family = family;
        selection.size = widgetSize(family);
        selection.now = currentDate();
        selection.request = ProviderRequest::snapshot;
        selection.preview = true;
        // Asked once per family, so the light and the dark picture show the same entry.
        auto entry = requestEntry(configuration, selection);
        if (!entry) {
            reportError(galleryCommand(), "the provider did not answer");
            return exitFailure;
        }
        // One layout serves both pictures, as the appearance enters only with the render options.
        const auto layout = layoutWidget(configuration, *entry, selection, scale);
        const std::string name(nameOf(family));
        // For the family "small" the files are small-light.png and small-dark.png, plain names
        // that the page can use relative to itself.
        GalleryPage::Preview preview{name, selection.size, name + "-light.png", name + "-dark.png"};
        for (const auto& [appearance, file] : {std::pair{Appearance::light, preview.lightFile},
                                               std::pair{Appearance::dark, preview.darkFile}}) {
            ui::RenderOptions options;
            options.appearance = appearance;
            options.scale = scale;
            // Here a value means failure, the reverse of the results tested with ! elsewhere in
            // this function.
            if (auto failure = ui::render(layout, options, directory / file)) {
                reportError(galleryCommand(),
                            fmt::format("cannot write a preview: {}", failure->description));
                return exitFailure;
            }
        }
        page.previews.push_back(std::move(preview));
    }

    // Written after all the pictures, so a run that fails earlier writes no new page naming
    // pictures it never made. Both texts are built before the first is written.
    for (const auto& [file, contents] : {std::pair{"index.html", galleryHtml(page)},
                                         std::pair{"gallery.json", galleryJson(page)}}) {
        if (auto written = writeFileAtomically(directory, file, contents); !written) {
            reportError(galleryCommand(),
                        fmt::format("cannot write {}: {}", (directory / file).string(),
                                    written.error().description));
            return exitFailure;
        }
    }
    // The page's path is the only thing this function prints to standard output, and only on
    // success, so a script can take it from there.
    fmt::print("{}\n", (directory / "index.html").string());
    return exitSuccess;
}

} // namespace

// The command is built on the first call and lives until the program ends, so command tables can
// keep its address. runGallery calls this too, to name the command in its error reports.
const Command& galleryCommand()
{
    static const Command command{
        "gallery",
        "gallery --out DIR [--scale N]",
        "Writes what the widget gallery shows into DIR: the widget's localised name and "
        "description\n"
        "and a preview of each family it offers, in order, in the light and the dark appearance:\n"
        "small-light.png, small-dark.png, medium-light.png, ..., with index.html to look at them\n"
        "and gallery.json for programs. The previews show the sample snapshot, as the platform's\n"
        "gallery does; nothing is read from the shared container. Prints where the page is.\n\n"
        "Options:\n"
        "  --out DIR    where to write; made when missing, files in it are replaced\n"
        "  --scale N    pixels per point of the pictures, from 0.25 to 8 (default 2)\n"
        "  --help       show this help\n\n"
        "Exit status: 0 when everything is written, 1 when something cannot be, 2 for a usage "
        "error.\n",
        galleryOptions,
        0,
        &runGallery,
    };
    return command;
}

} // namespace tavrin::cli
