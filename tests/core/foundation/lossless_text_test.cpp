/*
 * Checks three ways to carry arbitrary bytes as text. escapedForDisplay and base64 keep different
 * inputs apart, while withReplacementCharacters gives valid UTF-8 at the cost of the original
 * bytes.
 */
#include "core/foundation/lossless_text.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tavrin;
using namespace std::string_literals;

TEST(LosslessText, shows_every_name_on_one_line_and_tells_names_apart)
{
    struct Case {
        std::string bytes;
        std::string shown;
        // Describes the input bytes, not the shown text: control characters are valid UTF-8 and
        // are still escaped.
        bool utf8;
    };
    // A backslash is doubled, so a name that spells out \\x0a differs from one holding a real
    // newline. In the Latin-1 case only the stray E9 bytes are escaped and the t between them
    // stays.
    const Case cases[] = {
        {"press.json", "press.json", true},
        {"Lesen \xF0\x9F\x93\x9A.json", "Lesen \xF0\x9F\x93\x9A.json", true},
        {"a\nB C D primary 2026.json", "a\\x0aB C D primary 2026.json",
         true}, // a forged second line
        {"\x1b[2Jcleared", "\\x1b[2Jcleared", true},
        {"del\x7f", "del\\x7f", true},
        {"c1\xC2\x9B"
         "31m",
         "c1\\xc2\\x9b31m", true},          // the one-byte CSI
        {"back\\x0a", "back\\\\x0a", true}, // not the same as a newline
        {"latin1 \xE9t\xE9", "latin1 \\xe9t\\xe9", false},
        {"overlong \xC0\xAF", "overlong \\xc0\\xaf", false},
        {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80", false},
        {"beyond \xF4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80", false},
        {"cut \xE2\x82", "cut \\xe2\\x82", false},
        {"nul \0 inside"s, "nul \\x00 inside", true},
    };
    for (const auto& [bytes, shown, utf8] : cases) {
        EXPECT_EQ(escapedForDisplay(bytes), shown);
        EXPECT_EQ(isUtf8(bytes), utf8) << shown;
        EXPECT_EQ(escapedForDisplay(bytes).find('\n'), std::string::npos);
        EXPECT_TRUE(isUtf8(withReplacementCharacters(bytes))) << shown;
    }
    // Each stray byte becomes one U+FFFD, and valid characters around it are kept.
    EXPECT_EQ(withReplacementCharacters("\xE9t\xE9.json"), "\xEF\xBF\xBDt\xEF\xBF\xBD.json");
    EXPECT_EQ(withReplacementCharacters("ok \xE2\x82\xAC"), "ok \xE2\x82\xAC");
}

TEST(LosslessText, base64_gives_back_the_bytes_and_takes_only_its_canonical_form)
{
    // The lengths cover each amount of padding: three bytes need none, two need one sign and one
    // needs two.
    for (const std::string& bytes : {""s, "f"s, "fo"s, "foo"s, "foob"s, "\xff\x00\xfe\n"s}) {
        const auto text = base64Encoded(bytes);
        EXPECT_EQ(text.size() % 4, 0U);
        EXPECT_EQ(base64Decoded(text), bytes) << text;
    }
    EXPECT_EQ(base64Encoded("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64Encoded("fooba"), "Zm9vYmE=");
    EXPECT_EQ(base64Encoded("foob"), "Zm9vYg==");
    // Zm9vYh== would decode to foob, but its last digit leaves bits set that no byte uses; the
    // canonical form is Zm9vYg==.
    for (const char* text :
         {"Zm9", "Zm9vY===", "Zm=v", "Zm9vYh==", "Zm9vYmF=", "Zm9v\nYmFy", "Zm9v YmFy"})
        EXPECT_FALSE(base64Decoded(text)) << text;
}
