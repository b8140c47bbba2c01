/*
 * Sets XDG_DATA_HOME and HOME to temporary directories and checks which path a FileManager gives
 * for a group identifier. containerURL answers only for a directory that exists, while
 * containerLocation gives the path beforehand; both refuse an identifier such as \"..\".
 */
#include "core/foundation/file_manager.hpp"

#include "support/scoped_environment_variable.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

using ScopedVariable = tavrin::testing::ScopedEnvironmentVariable;

TEST(FileManager, the_container_is_the_group_directory_under_the_data_home_when_it_exists)
{
    TemporaryDirectory data;
    std::filesystem::create_directory(data / "TEAM.app.group");
    // A plain file with an acceptable name shows that existing is not enough: the path must be a
    // directory.
    data.write("plain.file", "");
    ScopedVariable dataHome("XDG_DATA_HOME", data.path().c_str());
    auto manager = FileManager::defaultManager();
    EXPECT_EQ(manager.containerURL("TEAM.app.group"), data / "TEAM.app.group");
    EXPECT_EQ(manager.containerURL("other.group"), std::nullopt);
    EXPECT_EQ(manager.containerURL("plain.file"), std::nullopt);
}

TEST(FileManager, falls_back_to_home_when_the_data_home_is_unset_or_relative)
{
    TemporaryDirectory home;
    std::filesystem::create_directories(home / ".local/share/group");
    ScopedVariable homeVariable("HOME", home.path().c_str());
    // The cast gives the braced list one element type, which the range-for needs to deduce it from
    // null and string literals together.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "relative/data", ""}) {
        ScopedVariable dataHomeVariable("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(FileManager::defaultManager().containerURL("group"), home / ".local/share/group");
    }
}

TEST(FileManager, an_identifier_names_exactly_one_path_component_or_no_container)
{
    TemporaryDirectory data;
    // The data home will be data/inner, so \"../inner\" and \"x/\" lead to directories that exist.
    // They are refused for their form, not because nothing is there.
    std::filesystem::create_directories(data / "inner/x");
    std::filesystem::create_directory(data / "   ");
    ScopedVariable dataHome("XDG_DATA_HOME", (data / "inner").c_str());
    auto manager = FileManager::defaultManager();
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero byte inside \"x\\0y\"; read as a C string it would end after x,
    // which does exist.
    for (auto identifier : {""sv, "."sv, ".."sv, "../inner"sv, "x/"sv, "/tmp"sv, "x\0y"sv})
        EXPECT_EQ(manager.containerURL(identifier), std::nullopt) << identifier;
    EXPECT_EQ(manager.containerURL("x"), data / "inner/x");

    // Takes over from dataHome until the test ends. A name of three spaces is one ordinary path
    // component and must not be trimmed away.
    ScopedVariable outer("XDG_DATA_HOME", data.path().c_str());
    EXPECT_EQ(FileManager::defaultManager().containerURL("   "), data / "   ");
}

TEST(FileManager, a_given_container_serves_every_group_while_it_is_a_directory)
{
    TemporaryDirectory directory;
    auto manager = FileManager::withContainer(directory.path());
    // A manager with a given container returns that directory whatever the group is called.
    EXPECT_EQ(manager.containerURL("any.group"), directory.path());
    EXPECT_EQ(FileManager::withContainer(directory / "missing").containerURL("any.group"),
              std::nullopt);
}

TEST(FileManager, the_container_location_is_known_before_the_directory_exists)
{
    TemporaryDirectory data;
    ScopedVariable dataHome("XDG_DATA_HOME", data.path().c_str());
    auto manager = FileManager::defaultManager();
    EXPECT_EQ(manager.containerLocation("TEAM.app.group"), data / "TEAM.app.group");
    EXPECT_EQ(manager.containerURL("TEAM.app.group"), std::nullopt);
    EXPECT_EQ(manager.containerLocation(".."), std::nullopt);
    EXPECT_EQ(FileManager::withContainer(data / "absent").containerLocation("any"),
              data / "absent");
}
