/*
 * Turns a filled GalleryPage into text, as HTML for a browser and as JSON for programs, without
 * touching the disk. The HTML side passes texts through escaped and file names through
 * escapedFileName, then joins one figure per preview. The JSON side leaves quoting to the library.
 * Both walk the previews in the order given, and a page without previews still yields a complete
 * document.
 */
#include "cli/drawing_commands/gallery_page.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>

namespace tavrin::cli {

namespace {

// Works in one pass over the input, so the ampersands it adds are not escaped again: "a<b" becomes
// "a&lt;b". Both quote marks are covered because the result also goes into attributes. Bytes of
// multi-byte UTF-8 characters match no case and pass through unchanged.
std::string escaped(std::string_view text)
{
    std::string result;
    // A lower bound only; the string grows when something is escaped.
    result.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&#39;";
            break;
        default:
            result += character;
        }
    }
    return result;
}

// File names are ours, but a page should not trust even those in a URL.
std::string escapedFileName(std::string_view name)
{
    std::string result;
    for (const unsigned char character : name) {
        // The loop takes bytes as unsigned because isalnum is undefined for negative values; a
        // space becomes %20.
        if (std::isalnum(character) || character == '-' || character == '_' || character == '.')
            result += char(character);
        else
            result += fmt::format("%{:02X}", character);
    }
    return result;
}

// Width and height are in points, not in the file's pixels: at scale 2 a 170x170 preview has
// 340x340 pixels, shown at 170x170.
std::string picture(const std::string& file, const ui::Size& size, std::string_view alternative)
{
    return fmt::format("<img src=\"{}\" width=\"{}\" height=\"{}\" alt=\"{}\">",
                       escapedFileName(file), size.width, size.height, escaped(alternative));
}

} // namespace

std::string galleryHtml(const GalleryPage& page)
{
    // Braces in the style rules are doubled because fmt reads single ones as placeholders. The
    // display name is passed twice, for the title and for the heading.
    std::string html = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"{}\">\n<head>\n<meta "
        "charset=\"utf-8\">\n<title>{}</title>\n<style>\n"
        "body {{ font-family: Inter, system-ui, sans-serif; background: #8E8E93; color: #FFFFFF; "
        "margin: 32px; }}\n"
        "figure {{ display: inline-block; margin: 0 32px 32px 0; vertical-align: top; }}\n"
        "img {{ border-radius: 22px; margin-right: 16px; }}\n"
        "</style>\n</head>\n<body>\n<h1>{}</h1>\n<p>{}</p>\n",
        escaped(page.language), escaped(page.displayName), escaped(page.displayName),
        escaped(page.description));
    for (const auto& preview : page.previews) {
        html += fmt::format("<figure>\n{}\n{}\n<figcaption>{}</figcaption>\n</figure>\n",
                            picture(preview.lightFile, preview.size, preview.family + ", light"),
                            picture(preview.darkFile, preview.size, preview.family + ", dark"),
                            escaped(preview.family));
    }
    html += "</body>\n</html>\n";
    return html;
}

std::string galleryJson(const GalleryPage& page)
{
    // Made an array explicitly, so that no previews gives [] and not null.
    nlohmann::json previews = nlohmann::json::array();
    // A braced list whose items are all pairs starting with a string becomes an object; the size
    // starts with a number and so stays an array.
    for (const auto& preview : page.previews)
        previews.push_back({{"family", preview.family},
                            {"size", {preview.size.width, preview.size.height}},
                            {"light", preview.lightFile},
                            {"dark", preview.darkFile}});
    // The library sorts an object's keys, so the output does not follow the order written here.
    const nlohmann::json document = {{"language", page.language},
                                     {"displayName", page.displayName},
                                     {"description", page.description},
                                     {"previews", std::move(previews)}};
    // Replacing rather than throwing on a translation that is not UTF-8.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace tavrin::cli
