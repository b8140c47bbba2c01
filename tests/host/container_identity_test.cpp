#include "host/container_identity.hpp"

#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin::host;
using tavrin::testing::TemporaryDirectory;

TEST(ContainerIdentity, every_way_of_naming_one_container_is_one_identity)
{
    TemporaryDirectory work;
    // The temporary directory's own path may pass through a link (/tmp).
    const auto base = std::filesystem::canonical(work.path());
    std::filesystem::create_directories(base / "C");
    std::filesystem::create_directory_symlink(base / "C", base / "link");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(base);

    const std::string expected = (base / "C").string();
    for (const std::filesystem::path& named :
         {base / "C", base / "C/", std::filesystem::path(base.string() + "/C//"), base / "./C",
          base / "link", base / "link/", std::filesystem::path("C"), std::filesystem::path("./C/")})
        EXPECT_EQ(containerIdentity(named), expected) << named;

    // One that does not exist yet is named by its normal absolute path, and two
    // such are still two.
    EXPECT_EQ(containerIdentity(base / "missing/"), (base / "missing").string());
    EXPECT_EQ(containerIdentity("missing/./"), (base / "missing").string());
    EXPECT_NE(containerIdentity(base / "missing"), containerIdentity(base / "other"));
    EXPECT_EQ(containerIdentity(""), "");
    std::filesystem::current_path(previous);
}
