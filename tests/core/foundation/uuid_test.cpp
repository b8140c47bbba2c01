/*
 * Checks that UUID parsing and writing agree on a single text form, and that random values have
 * the version 4 layout. Input may use either letter case, but output is upper case.
 */
#include "core/foundation/uuid.hpp"

#include <gtest/gtest.h>
#include <set>

using namespace tavrin;

TEST(UUID, reads_either_case_and_writes_upper_case)
{
    // The bytes follow the text from left to right: 6F9619FF gives 6F, 96, 19, FF, with no group
    // reversed.
    const std::array<std::uint8_t, 16> expected{0x6F, 0x96, 0x19, 0xFF, 0x8B, 0x86, 0xD0, 0x11,
                                                0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF};
    for (const char* text :
         {"6F9619FF-8B86-D011-B42D-00C04FC964FF", "6f9619ff-8b86-d011-b42d-00c04fc964ff",
          "6f9619FF-8b86-D011-b42D-00c04FC964ff"}) {
        auto uuid = UUID::parse(text);
        ASSERT_TRUE(uuid) << text;
        EXPECT_EQ(uuid->bytes(), expected) << text;
        EXPECT_EQ(uuid->uuidString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    }
}

TEST(UUID, rejects_anything_but_the_36_character_form)
{
    using namespace std::string_view_literals;
    // Several of these are exactly 36 characters long, so a length check alone would accept them.
    // The sv suffix keeps the zero byte as the 36th character of its entry.
    for (std::string_view text : {
             ""sv,
             "6F9619FF-8B86-D011-B42D-00C04FC964F"sv,     // short
             "6F9619FF-8B86-D011-B42D-00C04FC964FF0"sv,   // long
             "6F9619FF8B86-D011-B42D-00C04FC964FF0"sv,    // hyphen missing
             "6F9619F-F8B86-D011-B42D-00C04FC964FF"sv,    // hyphen moved
             "6F9619FG-8B86-D011-B42D-00C04FC964FF"sv,    // not hexadecimal
             "6F9619FF-8B86-D011-B42D-00C04FC964Fg"sv,    // in the last digit
             "6F9619FF-8B86-D011-B42D-00C04FC964F\xC6"sv, // a byte beyond ASCII
             "+F9619FF-8B86-D011-B42D-00C04FC964FF"sv,    // a sign a number reader takes
             " F9619FF-8B86-D011-B42D-00C04FC964FF"sv,
             "6F9619FF-8B86-D011-B42D-00C04FC964F\0"sv,
             "{6F9619FF-8B86-D011-B42D-00C04FC964F}"sv,
         })
        EXPECT_FALSE(UUID::parse(text)) << text;
}

TEST(UUID, random_identities_are_version_4_and_distinct)
{
    std::set<UUID> seen;
    for (int index = 0; index < 1000; ++index) {
        UUID uuid = UUID::random();
        // The high half of byte 6 holds the version, and the top two bits of byte 8 must be binary
        // 10, which is 2.
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] >> 6, 2);
        EXPECT_EQ(UUID::parse(uuid.uuidString()), uuid);
        seen.insert(uuid);
    }
    // The set drops duplicates, so a full count means that no value came twice.
    EXPECT_EQ(seen.size(), 1000u);
}
