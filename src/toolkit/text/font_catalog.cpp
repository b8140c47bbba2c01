#include "toolkit/text/font_catalog.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdio>
#include <memory>
#include <string_view>

namespace tavrin::ui {
namespace {

constexpr std::string_view systemFamily = "Inter";
// Comfortaa (fonts-comfortaa) is the rounded face: of Debian's fonts it is the
// one whose every stroke ends round, in light, regular and bold, with Latin,
// Greek and Cyrillic; a heavier face matches semibold and bold.
constexpr std::string_view roundedFamily = "Comfortaa";
constexpr std::string_view emojiFamily = "Noto Color Emoji";
constexpr std::string_view symbolFamily = "Material Icons";

// The configuration Pango sets text with. Pango loads it on a thread of its
// own; asking fontconfig before that finishes would load and parse every
// configuration file and cache a second time.
FcConfig* pangoConfiguration()
{
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();
    if (!PANGO_IS_FC_FONT_MAP(fontMap))
        return nullptr;
    return pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(fontMap));
}

// Whether fontconfig has a face of exactly this family. Listing matches the
// name alone, without the configuration's substitutions and a match, which
// cost a tenth of a millisecond each at every start.
bool installed(FcConfig* config, std::string_view family)
{
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                    FcPatternDestroy);
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> properties(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> faces(
        FcFontList(config, pattern.get(), properties.get()), FcFontSetDestroy);
    return faces && faces->nfont > 0;
}

bool checked(std::string_view family, std::string_view consequence)
{
    static FcConfig* const config = pangoConfiguration();
    if (installed(config, family))
        return true;
    std::fprintf(stderr, "tavrin: font \"%.*s\" is not installed; %.*s\n", int(family.size()),
                 family.data(), int(consequence.size()), consequence.data());
    return false;
}

FontCatalog lookUp()
{
    FontCatalog catalog;
    // The emoji face is left out of the family lists on purpose: listed, it
    // would also set the digits and "#" and "*", which have emoji forms; fontconfig's
    // fallback reaches it for the characters the text face lacks.
    checked(emojiFamily, "emoji are drawn from another face or not at all");
    const std::string system =
        checked(systemFamily, "text is set in the nearest face fontconfig offers")
            ? std::string(systemFamily)
            : std::string("sans-serif");
    catalog.system = system;
    catalog.rounded = checked(roundedFamily, "rounded text is set in the system face")
                          ? std::string(roundedFamily) + ", " + system
                          : catalog.system;
    if (checked(symbolFamily, "symbols are not drawn"))
        catalog.symbols = std::string(symbolFamily);
    return catalog;
}

} // namespace

const FontCatalog& fontCatalog()
{
    static const FontCatalog catalog = lookUp();
    return catalog;
}

const std::string& familyList(const FontCatalog& catalog, Font::Design design)
{
    return design == Font::Design::rounded ? catalog.rounded : catalog.system;
}

} // namespace tavrin::ui
