/*
 * Loads one catalogue from the built bundle and parses others made in memory by compiledCatalog,
 * then looks up translations by key. A damaged layout must fail the whole parse, whereas a text
 * that cannot be shown only makes its own key answer nothing.
 */
#include "core/foundation/message_catalog.hpp"

#include "core/foundation/message_catalog_fixture.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::testing::compiledCatalog;
using namespace std::string_literals;

TEST(MessageCatalog, reads_a_catalogue_compiled_by_msgfmt)
{
    // TAVRIN_BUNDLE_DIR has to be a string literal, as it is joined to the path at compile time,
    // and the German catalogue must be there.
    auto catalog =
        MessageCatalog::load(TAVRIN_BUNDLE_DIR "/share/locale/de/LC_MESSAGES/tavrin-widget.mo");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->translation("widget.today"), "Heute");
    EXPECT_EQ(catalog->translation("widget.progress %lld %lld"), "%lld von %lld erledigt");
    EXPECT_EQ(catalog->translation("widget.unknown"), std::nullopt);
    EXPECT_EQ(catalog->translation(""), std::nullopt); // the header is no message
}

TEST(MessageCatalog, reads_both_byte_orders)
{
    // The entries may be given unsorted because compiledCatalog sorts them before laying out the
    // tables.
    for (bool bigEndian : {false, true}) {
        auto catalog = MessageCatalog::parse(
            compiledCatalog({{"b", "Bee"}, {"a", "Ay"}, {"c", "Sea"}}, bigEndian));
        ASSERT_TRUE(catalog) << bigEndian;
        EXPECT_EQ(catalog->translation("a"), "Ay");
        EXPECT_EQ(catalog->translation("c"), "Sea");
    }
}

TEST(MessageCatalog, uses_only_translations_that_can_be_shown)
{
    auto catalog = MessageCatalog::parse(compiledCatalog({
        {"empty", ""},
        {"broken", "caf\xC3"},
        {"overlong", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"plural", "one day\0%lld days"s},
        {"menu\x04open", "Öffnen"},
        {"open", "Öffnen ✓"},
    }));
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->translation("empty"), std::nullopt);
    EXPECT_EQ(catalog->translation("broken"), std::nullopt);
    EXPECT_EQ(catalog->translation("overlong"), std::nullopt);
    EXPECT_EQ(catalog->translation("surrogate"), std::nullopt);
    // Plural forms are stored in one string with zero bytes between them; the lookup gives the
    // first.
    EXPECT_EQ(catalog->translation("plural"), "one day");
    // The key with a context, menu\\x04open, is a separate message and must not answer for plain
    // open.
    EXPECT_EQ(catalog->translation("open"), "Öffnen ✓");
    EXPECT_EQ(catalog->translation("menu"), std::nullopt);
}

TEST(MessageCatalog, rejects_every_truncation_and_corruption_of_a_catalogue)
{
    std::string valid = compiledCatalog({{"widget.today", "Heute"}, {"widget.more %lld", "+%lld"}});
    ASSERT_TRUE(MessageCatalog::parse(valid));
    // Even the longest cut, which removes just the zero byte after the last string, has to fail.
    for (std::size_t length = 0; length < valid.size(); ++length)
        EXPECT_FALSE(MessageCatalog::parse(valid.substr(0, length))) << length;

    // Overwrites one 32-bit word in a fresh copy, low byte first to match the order in which valid
    // was built.
    auto corrupted = [&](std::size_t offset, std::uint32_t value) {
        std::string bytes = valid;
        for (int shift = 0; shift < 32; shift += 8)
            bytes[offset + std::size_t(shift / 8)] = char(value >> shift);
        return bytes;
    };
    EXPECT_FALSE(MessageCatalog::parse(corrupted(0, 0x12345678)));  // magic
    EXPECT_FALSE(MessageCatalog::parse(corrupted(4, 2u << 16)));    // major revision
    EXPECT_FALSE(MessageCatalog::parse(corrupted(8, 0xFFFFFFFF)));  // entry count
    // With two entries the table takes 16 bytes, and 0xFFFFFFF0 + 16 wraps to 0 in 32 bits, so a
    // bounds check done in that width would let it pass.
    EXPECT_FALSE(MessageCatalog::parse(corrupted(12, 0xFFFFFFF0))); // originals table
    // The header is seven words, 28 bytes, so the first table entry has its length at 28 and its
    // offset at 32.
    EXPECT_FALSE(MessageCatalog::parse(corrupted(28, 0xFFFFFFFF))); // a string's length
    EXPECT_FALSE(MessageCatalog::parse(corrupted(32, 0xFFFFFFFF))); // a string's offset
    std::string unterminated = valid;
    // Replaces the zero byte that ends the last translation, leaving the size unchanged.
    unterminated.back() = 'x';
    EXPECT_FALSE(MessageCatalog::parse(unterminated));
    EXPECT_FALSE(MessageCatalog::load("/nonexistent/tavrin-widget.mo"));
}
