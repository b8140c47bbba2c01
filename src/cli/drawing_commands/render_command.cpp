/*
 * Turns a command line into a picture of the widget on disk, in one pass: the options become a
 * selection and render settings, the widget's provider answers with an entry, the entry is laid
 * out, and the result is drawn to the output file. Other code sees just the `Command` object; the
 * framework parses against its option table and calls back through its function pointer. Option
 * and container checks come first, so a refused command line asks the provider for nothing and
 * writes no picture.
 */
#include "cli/drawing_commands/render_command.hpp"

#include "cli/drawing_commands/picture_options.hpp"
#include "cli/drawing_commands/widget_selection.hpp"
#include "cli/framework/container_policy.hpp"
#include "cli/framework/reporting.hpp"
#include "face/widget/tavrin_widget_bundle.hpp"
#include "toolkit/export/render.hpp"

#include <fmt/format.h>

namespace tavrin::cli {

namespace {

constexpr OptionSpec formatOption{"--format", true};
// An option that runRender reads but that is not listed here would be refused by parseArguments as
// unknown. `Command` holds a span over this array, so the array must live as long as the command
// does.
constexpr OptionSpec renderCommandOptions[] = {
    familyOption.syntax, appearanceOption.syntax, sizeOption.syntax,
    containerOption,     nowOption.syntax,        requestOption.syntax,
    previewOption,       scaleOption.syntax,      formatOption,
    outOption,
};

// An explicit --format wins over the file name: `--format png --out a.svg` writes a PNG. Without
// it a lower-case ".svg" ending chooses SVG, so "a.SVG" becomes a PNG. None is returned only for
// an unknown --format text, which lets the caller quote that option's value without testing it
// again.
std::optional<ui::ImageFormat> formatFor(const ParsedArguments& arguments, std::string_view out)
{
    auto name = arguments.value(formatOption.name);
    if (!name)
        return out.ends_with(".svg") ? ui::ImageFormat::svg : ui::ImageFormat::png;
    if (*name == "png")
        return ui::ImageFormat::png;
    if (*name == "svg")
        return ui::ImageFormat::svg;
    return std::nullopt;
}

int runRender(const ParsedArguments& arguments)
{
    auto read = readSelection(arguments);
    if (!read)
        return reportUsageError(renderCommand(), read.error().message);
    const WidgetSelection& selection = *read;
    if (auto refused = refuseUntrustedContainer(renderCommand(), selection.fileManager))
        return *refused;

    // `--out=` parses as an empty value, so it is refused just like a missing option.
    auto out = arguments.value(outOption.name);
    if (!out || out->empty())
        return reportUsageError(renderCommand(), "--out FILE is required");
    ui::RenderOptions renderOptions;
    renderOptions.appearance = selection.appearance;
    // Without --scale the default of RenderOptions stays. The layout below gets the same number,
    // so text is set for the scale it is drawn at.
    if (auto scale = readOption(arguments, scaleOption, renderOptions.scale); !scale)
        return reportUsageError(renderCommand(), scale.error().message);
    auto format = formatFor(arguments, *out);
    if (!format)
        return reportUsageError(renderCommand(), fmt::format("--format \"{}\" is not png or svg",
                                                             *arguments.value(formatOption.name)));
    renderOptions.format = *format;

    const auto configuration = bundledConfiguration();
    auto entry = requestEntry(configuration, selection);
    if (!entry) {
        reportError(renderCommand(), "the provider did not answer");
        return exitFailure;
    }
    // A value in `error` means that drawing failed; an empty result is the success case.
    if (auto error = ui::render(layoutWidget(configuration, *entry, selection, renderOptions.scale),
                                renderOptions, *out)) {
        reportError(renderCommand(),
                    fmt::format("cannot write the picture: {}", error->description));
        return exitFailure;
    }
    return exitSuccess;
}

} // namespace

const Command& renderCommand()
{
    static const Command command{
        "render",
        "render --family small|medium|large [--appearance light|dark] [--scale N] [--format "
        "png|svg] --out FILE\n"
        "                     [--size WxH] [--container DIR] [--now DATE] [--request "
        "timeline|snapshot|placeholder] [--preview]",
        "Asks the widget's timeline provider for an entry as the host would, lays out the widget's "
        "view\n"
        "for it in the family's size and draws it to FILE: what the desktop would show.\n\n"
        "Options:\n"
        "  --family F         small (170x170 points), medium (364x170) or large (364x382)\n"
        "  --appearance A     light (the default) or dark\n"
        "  --scale N          pixels per point of a PNG, from 0.25 to 8 (default 1)\n"
        "  --format F         png or svg (default: svg when FILE ends in .svg, else png)\n"
        "  --out FILE         where to write the picture; an existing file is replaced\n"
        "  --size WxH         lay the widget out in W by H points instead of the family's size\n"
        "  --container DIR    use DIR as the shared container instead of the app group's\n"
        "  --now DATE         take DATE (RFC 3339) as the current time\n"
        "  --request KIND     timeline (the default: the entry of a timeline request), snapshot "
        "or\n"
        "                     placeholder\n"
        "  --preview          ask as the widget gallery does (read by a snapshot request only)\n"
        "  --help             show this help\n\n"
        "Exit status: 0 when the picture is written, 1 when it cannot be, 2 for a usage error.\n",
        renderCommandOptions,
        0,
        &runRender,
    };
    return command;
}

} // namespace tavrin::cli
