#include "core/foundation/file_reading.hpp"

#include "core/foundation/temporary_directory.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

TEST(FileReading, reads_a_regular_file_whole_including_an_empty_one)
{
    TemporaryDirectory directory;
    std::string large(200000, 'x');
    large += "end";
    EXPECT_EQ(readRegularFile(directory.write("large", large)), large);
    EXPECT_EQ(readRegularFile(directory.write("empty", "")), std::string());
}

TEST(FileReading, anything_but_a_regular_file_is_unreadable_at_once)
{
    TemporaryDirectory directory;
    // A FIFO with no writer would block a plain open for ever.
    ASSERT_EQ(::mkfifo((directory / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(directory / "folder");
    std::filesystem::create_symlink(directory / "nowhere", directory / "dangling");

    struct Case {
        std::filesystem::path path;
        int code;
    };
    const Case cases[] = {{directory / "fifo", EINVAL},
                          {directory / "folder", EISDIR},
                          {directory / "dangling", ENOENT},
                          {directory / "missing", ENOENT},
                          {"/dev/zero", EINVAL}};
    for (auto& c : cases) {
        auto result = readRegularFile(c.path);
        ASSERT_FALSE(result) << c.path;
        EXPECT_EQ(result.error().code, c.code) << c.path;
        EXPECT_FALSE(result.error().description.empty());
    }
    EXPECT_EQ(readRegularFile(directory / "missing").error().description,
              "No such file or directory");
}
