/*
 * Checks counting, dropping and prefix matching of UTF-8 text by user-perceived characters, where
 * one character may span several code points. Tables cover emoji sequences, flags, combining
 * marks, line ends and ill-formed bytes. The last test compares the boundary found after an ASCII
 * character with ICU's own iterator.
 */
#include "toolkit/intl/grapheme.hpp"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace tavrin;

namespace {

// Four emoji joined by three zero-width joiners: 7 code points and 4 * 4 + 3 * 3 = 25 bytes that
// count as one character.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string thumbsUpMediumSkin = "\U0001F44D\U0001F3FD";
// A flag is a pair of regional indicators. Pairs are formed from the start of a run, so two flags
// side by side are two characters.
const std::string germanFlag = "\U0001F1E9\U0001F1EA";
const std::string frenchFlag = "\U0001F1EB\U0001F1F7";
const std::string combiningAcute = "\u0301";

} // namespace

TEST(Grapheme, counts_user_perceived_characters)
{
    struct Case {
        std::string text;
        std::size_t count;
    };
    // The text with an embedded NUL is built with an explicit length, since a plain literal would
    // end at the NUL. Bytes that are not UTF-8 count one by one in the last case.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {germanFlag + frenchFlag, 2},
        {germanFlag + "\U0001F1EB", 2}, // a lone regional indicator is a character of its own
        {family, 1},
        {family + thumbsUpMediumSkin, 2},
        {thumbsUpMediumSkin, 1},
        {"e" + combiningAcute, 1},
        {"e" + combiningAcute + "\u0323x", 2},
        {"\r\n", 1},
        {"a\r\nb", 3},
        {"\r" + combiningAcute, 2},
        {"\t" + combiningAcute, 2}, // nothing extends a control
        {"a\u200D", 1},             // a joiner extends a letter
        {"k\u0903x", 2},            // so does a spacing mark
        {"a" + thumbsUpMediumSkin, 2},
        {std::string("a\0b", 3), 3},
        {"\xFF\xFE", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.count) << c.text;
    }
}

TEST(Grapheme, drops_whole_characters_and_gives_empty_when_too_short)
{
    struct Case {
        std::string text;
        std::size_t count;
        std::string rest;
    };
    // "\xFF" and "abc" are separate literals because a hex escape would otherwise take a, b and c
    // as further digits.
    const Case cases[] = {
        {"emoji:" + family, 6, family},
        {"emoji:" + thumbsUpMediumSkin + "!", 6, thumbsUpMediumSkin + "!"},
        {"sf:drop.fill", 3, "drop.fill"},
        {germanFlag + frenchFlag + "x", 2, "x"},
        {"e" + combiningAcute + "f", 1, "f"},
        {"x", 0, "x"},
        {"emoji:", 6, ""},
        {"ab", 3, ""},
        {"", 3, ""},
        {"\xFF"
         "abc",
         1, "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dropLeadingCharacters(c.text, c.count), c.rest) << c.text << " less " << c.count;
    }
}

TEST(Grapheme, prefix_must_end_on_a_character_boundary_of_the_text)
{
    struct Case {
        std::string text;
        std::string prefix;
        bool expected;
    };
    // Equal leading bytes are not enough. In "emoji:" followed by a combining mark, the mark joins
    // the colon, so the prefix would end inside a character; "a\r" would likewise split the line
    // end "\r\n".
    const Case cases[] = {
        {"emoji:" + family, "emoji:", true},
        {"emoji:", "emoji:", true},
        {"emoji:" + combiningAcute + family, "emoji:", false},
        {"emoji:\u200D" + family, "emoji:", false},
        {"emoji:\u0903", "emoji:", false},
        {"a\r\n", "a\r", false},
        {"emoji", "emoji:", false},
        {"sf:emoji:", "emoji:", false},
        {"anything", "", true},
        {"", "", true},
        {germanFlag + frenchFlag, germanFlag, true},
        {germanFlag + frenchFlag, "\U0001F1E9", false},
        {thumbsUpMediumSkin, "\U0001F44D", false},
        {"\u00E9", "\xC3", false},
        {"emoji:\xFF", "emoji:", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasCharacterPrefix(c.text, c.prefix), c.expected) << c.text << " / " << c.prefix;
    }
}

TEST(Grapheme, ill_formed_utf8_is_walked_to_its_end)
{
    // Among them are a sequence cut short after a letter, an overlong NUL, an encoded surrogate, a
    // value above U+10FFFF, and a cut-off emoji directly before a complete one.
    const std::string texts[] = {
        "\xFF",
        "a\xE2\x82",
        "\xC0\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\x80\x80\x80",
        "e\xCC",
        "\xF0\x9F\x91"
        "\xF0\x9F\x91\x8D",
    };
    for (const std::string& text : texts) {
        // Each character must take at least one byte, so the count cannot exceed the size.
        // Dropping `count` characters must use up the text and dropping one fewer must leave
        // something, which ties the two functions together.
        const std::size_t count = characterCount(text);
        EXPECT_GE(count, 1u) << text;
        EXPECT_LE(count, text.size()) << text;
        EXPECT_EQ(dropLeadingCharacters(text, count), "") << text;
        EXPECT_FALSE(dropLeadingCharacters(text, count - 1).empty()) << text;
        EXPECT_TRUE(hasCharacterPrefix(text, text)) << text;
    }
}

// The boundary after an ASCII character is told without ICU's iterator; it
// must agree with the iterator before every code point there is.
TEST(Grapheme, the_boundary_after_ascii_agrees_with_icu_before_every_code_point)
{
    // One long text alternates `previous` with every code point, so a single ICU iterator serves
    // them all. `offsets` holds the byte position between the two. The text is about 5.5 million
    // bytes, well within `std::int32_t`.
    for (char previous : {'a', '\r', '\t'}) {
        std::string text;
        std::vector<std::int32_t> offsets;
        for (UChar32 next = 0; next <= 0x10FFFF; ++next) {
            // Surrogates have no UTF-8 form, and `U8_APPEND_UNSAFE` does not check for them.
            if (U_IS_SURROGATE(next))
                continue;
            text += previous;
            offsets.push_back(std::int32_t(text.size()));
            char bytes[U8_MAX_LENGTH];
            std::int32_t length = 0;
            U8_APPEND_UNSAFE(bytes, length, next);
            text.append(bytes, std::size_t(length));
        }
        UErrorCode status = U_ZERO_ERROR;
        // The `UText` reads the bytes of `text` in place, so the string must stay unchanged from
        // here on. Its positions are byte offsets, which lets `offsets` be used directly.
        icu::LocalUTextPointer utext(
            utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status));
        std::unique_ptr<icu::BreakIterator> iterator(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // ICU calls do nothing once `status` holds a failure, so one check covers both calls
        // above.
        ASSERT_TRUE(U_SUCCESS(status));
        iterator->setText(utext.getAlias(), status);
        ASSERT_TRUE(U_SUCCESS(status));
        int differing = 0;
        for (std::int32_t offset : offsets) {
            // The ASCII character and what follows, up to a code point's length.
            const std::string_view pair(
                text.data() + offset - 1,
                std::min<std::size_t>(1 + U8_MAX_LENGTH, text.size() - std::size_t(offset) + 1));
            // After a short code point the window also takes in the start of what follows, but the
            // question concerns only the boundary after its first byte.
            const bool ours = hasCharacterPrefix(pair, pair.substr(0, 1));
            // All differences are counted, but only the first four are reported one by one.
            if (ours != iterator->isBoundary(offset) && ++differing < 5)
                ADD_FAILURE() << "after " << int(previous) << " at byte " << offset;
        }
        EXPECT_EQ(differing, 0) << int(previous);
    }
}
