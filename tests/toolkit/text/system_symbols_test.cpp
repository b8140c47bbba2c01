/*
 * Checks the table of symbol names against the icon font installed on the machine. Fontconfig
 * finds the font file, HarfBuzz opens it, and each symbol's code point must lead to the same glyph
 * that the font's ligature gives for the symbol's Material name. The remaining tests need no font:
 * they check that names are distinct, that lookup returns the right UTF-8 text, and that near
 * misses find nothing.
 */
#include "core/symbols/system_symbols.hpp"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <hb.h>

#include <memory>
#include <set>
#include <string>

using namespace tavrin;

namespace {

// Turns UTF-8 into code points without validating it. The lead byte gives the length, and each
// following byte adds six bits. For EE 9E 98 the length is 3 and the mask 0x3F >> 2 keeps 0xE;
// adding 0x1E and then 0x18 gives U+E798.
std::u32string decodeUtf8(const std::string& text)
{
    std::u32string decoded;
    for (std::size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t codepoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The second condition keeps a sequence cut off by the end of the text from being read
        // past it; the index then lands beyond the end and stops the outer loop.
        for (int continuation = 1; continuation < length && index + continuation < text.size();
             ++continuation) {
            codepoint =
                (codepoint << 6) | (static_cast<unsigned char>(text[index + continuation]) & 0x3F);
        }
        decoded += codepoint;
        index += length;
    }
    return decoded;
}

struct MatchedFont {
    std::string family;
    std::string file;
};

// Fontconfig answers with the nearest font it has, even when the family asked for is not
// installed, so the caller must compare the returned family before using the file. Both strings
// stay empty if there is no match at all.
MatchedFont matchMaterialIcons()
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Material Icons"));
    // Both substitutions have to be applied to the pattern before FcFontMatch, which expects them
    // done.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    MatchedFont font;
    if (match) {
        FcChar8* value = nullptr;
        // The string belongs to the match, so it is copied into the result before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) {
            font.family = reinterpret_cast<const char*>(value);
        }
        if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
            font.file = reinterpret_cast<const char*>(value);
        }
        FcPatternDestroy(match);
    }
    return font;
}

using FontPointer = std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)>;

// HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face, so
// dropping the local references here leaves all three alive until the returned pointer goes. A
// file that cannot be read yields an empty face, which shows up later as a missing glyph.
FontPointer openFont(const std::string& file)
{
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    FontPointer font(hb_font_create(face), &hb_font_destroy);
    hb_face_destroy(face);
    return font;
}

// The glyphs the font's own ligatures give for a name such as "water_drop".
std::vector<hb_codepoint_t> shapeLigature(hb_font_t* font, std::string_view name)
{
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, name.data(), static_cast<int>(name.size()), 0,
                       static_cast<int>(name.size()));
    // Shaping needs a direction and a script, which are guessed here from the letters of the name.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<hb_codepoint_t> glyphs;
    for (unsigned int index = 0; index < count; ++index) {
        // After shaping, the codepoint field holds a glyph index, no longer a character. A name
        // with no ligature leaves several glyphs, which cannot equal the single one expected.
        glyphs.push_back(infos[index].codepoint);
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

} // namespace

TEST(SystemSymbols, every_symbol_is_the_installed_fonts_glyph_for_its_material_name)
{
    const MatchedFont matched = matchMaterialIcons();
    ASSERT_EQ(matched.family, materialIconFontFamily)
        << "fonts-material-design-icons-iconfont missing";
    const FontPointer font = openFont(matched.file);

    for (const SystemSymbol& symbol : systemSymbols()) {
        hb_codepoint_t glyph = 0;
        // This assertion ends the test at the first failure, since the comparison below would mean
        // nothing without a glyph.
        ASSERT_TRUE(hb_font_get_nominal_glyph(font.get(), symbol.codepoint, &glyph))
            << symbol.name << ": U+" << std::hex << static_cast<unsigned>(symbol.codepoint)
            << " is not in the font";
        EXPECT_EQ(shapeLigature(font.get(), symbol.materialName),
                  std::vector<hb_codepoint_t>{glyph})
            << symbol.name << ": the code point is not the glyph named " << symbol.materialName;
    }
}

TEST(SystemSymbols, table_holds_at_least_129_distinct_names)
{
    std::set<std::string_view> names;
    for (const SystemSymbol& symbol : systemSymbols()) {
        EXPECT_TRUE(names.insert(symbol.name).second) << "duplicate " << symbol.name;
    }
    EXPECT_GE(names.size(), 129u);
}

TEST(SystemSymbols, every_name_looks_up_to_its_own_glyph)
{
    for (const SystemSymbol& symbol : systemSymbols()) {
        const auto text = materialIconText(symbol.name);
        ASSERT_TRUE(text) << symbol.name;
        EXPECT_EQ(decodeUtf8(*text), std::u32string(1, symbol.codepoint)) << symbol.name;
    }
    // The loop compares the table with itself, so this fixed pair ties the lookup to bytes written
    // out by hand.
    EXPECT_EQ(materialIconText("drop.fill"), "\xEE\x9E\x98"); // U+E798 water_drop
}

TEST(SystemSymbols, widget_sample_and_common_habit_symbols_are_present)
{
    const char* const required[] = {
        "checklist",
        "checkmark",
        "moon.zzz",
        "xmark.circle.fill",
        "checkmark.shield.fill",
        "drop.fill",
        "brain.head.profile",
        "book.fill",
        "figure.flexibility",
        "figure.run",
        "bicycle",
        "leaf.fill",
        "pills.fill",
        "heart.fill",
        "bed.double.fill",
        "cup.and.saucer.fill",
        "figure.walk",
        "figure.pool.swim",
        "figure.yoga",
        "figure.mind.and.body",
        "fork.knife",
        "smoke.fill",
        "dollarsign.circle.fill",
        "graduationcap.fill",
        "globe",
        "music.note",
        "pencil",
        "bubbles.and.sparkles.fill",
        "pawprint.fill",
        "shoeprints.fill",
    };
    for (const char* name : required) {
        EXPECT_TRUE(materialIconText(name)) << name;
    }
}

TEST(SystemSymbols, names_outside_the_table_give_nothing)
{
    // Lookup is by exact name: a prefix, a missing letter, a trailing space, a capital, a doubled
    // suffix and even the Material name behind drop.fill all have to miss.
    const char* const unknown[] = {"",  "sf:drop.fill", "drop.fil",       "drop.fill ", "Drop.fill",
                                   "a", "zzzz",         "drop.fill.fill", "water_drop"};
    for (const char* name : unknown) {
        EXPECT_EQ(materialIconText(name), std::nullopt) << '"' << name << '"';
    }
}
