/*
 * Checks where the app group identifier comes from: the bundle's Info.plist when it gives a
 * non-empty string, otherwise the default. The tests write small property lists into temporary
 * bundles and resolve against them. The string is taken exactly as written, so it is the container
 * lookup, not the resolver, that turns down a group which climbs out of the data directory.
 */
#include "core/storage/app_group.hpp"

#include "core/foundation/file_manager.hpp"
#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

namespace {

// groupEntry goes into the dict as raw XML, so it must be a whole key and value pair; an empty one
// leaves the key out.
std::string infoPlist(std::string_view groupEntry)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>CFBundleName</key>
	<string>TavrinWidget</string>
)") + std::string(groupEntry) +
           "\n</dict>\n</plist>\n";
}

} // namespace

TEST(AppGroup, the_info_plist_names_the_group_only_with_a_non_empty_string)
{
    const std::string defaultGroup(defaultAppGroupIdentifier());
    struct Case {
        const char* entry;
        std::string expected;
    };
    // Only a string with no characters counts as empty: three spaces are kept, and outer spaces
    // and capitals come through unchanged. A value of another type is treated like a missing key.
    const Case cases[] = {
        {"<key>QuorletAppGroup</key><string>group.example.shared</string>", "group.example.shared"},
        {"", defaultGroup},
        {"<key>QuorletAppGroup</key><string></string>", defaultGroup},
        {"<key>QuorletAppGroup</key><integer>42</integer>", defaultGroup},
        {"<key>QuorletAppGroup</key><dict><key>a</key><string>b</string></dict>", defaultGroup},
        {"<key>QuorletAppGroup</key><true/>", defaultGroup},
        {"<key>QuorletAppGroup</key><string>   </string>", "   "},
        {"<key>QuorletAppGroup</key><string> Mixed.Case </string>", " Mixed.Case "},
        {"<key>QuorletAppGroup</key><string>../x</string>", "../x"},
    };
    for (auto& c : cases) {
        TemporaryDirectory bundle;
        bundle.write("Info.plist", infoPlist(c.entry));
        EXPECT_EQ(resolveAppGroupIdentifier(Bundle{bundle.path()}), c.expected) << c.entry;
    }
}

TEST(AppGroup, a_missing_or_unreadable_info_plist_gives_the_default)
{
    TemporaryDirectory bundle;
    EXPECT_EQ(resolveAppGroupIdentifier(Bundle{bundle.path()}), defaultAppGroupIdentifier());
    bundle.write("Info.plist", "<plist><dict><key>QuorletAppGroup</key><string>cut off");
    EXPECT_EQ(resolveAppGroupIdentifier(Bundle{bundle.path()}), defaultAppGroupIdentifier());
    // The file has to go first, because create_directory cannot make a directory where a file of
    // that name exists.
    std::filesystem::remove(bundle / "Info.plist");
    std::filesystem::create_directory(bundle / "Info.plist");
    EXPECT_EQ(resolveAppGroupIdentifier(Bundle{bundle.path()}), defaultAppGroupIdentifier());
}

TEST(AppGroup, a_group_read_from_the_plist_cannot_steer_the_container_elsewhere)
{
    TemporaryDirectory root;
    // Both directories exist, so a missing one cannot be the reason for an empty result: from
    // data, "../x" leads to the real root/x, and data/x is what dropping the ".." would reach.
    std::filesystem::create_directories(root / "data/x");
    std::filesystem::create_directories(root / "x");
    root.write("bundle/Info.plist", infoPlist("<key>QuorletAppGroup</key><string>../x</string>"));
    auto group = resolveAppGroupIdentifier(Bundle{root / "bundle"});
    tavrin::testing::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", (root / "data").c_str());
    EXPECT_EQ(FileManager::defaultManager().containerURL(group), std::nullopt);
}

TEST(AppGroup, the_process_identifier_is_resolved_once)
{
    // Comparing addresses rather than text shows that both calls return the same stored string.
    const std::string* first = &appGroupIdentifier();
    EXPECT_EQ(first, &appGroupIdentifier());
    EXPECT_FALSE(first->empty());
}
