/*
 * Reads files with readRegularFile and an open descriptor with readToEnd, and checks the contents
 * or the errno value that comes back. The failing inputs are chosen so that a reader that opened
 * or read them naively would block or never finish.
 */
#include "core/foundation/file_reading.hpp"

#include "support/temporary_directory.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

TEST(FileReading, reads_a_regular_file_whole_including_an_empty_one)
{
    TemporaryDirectory directory;
    std::string large(200000, 'x');
    // A different tail after 200,000 equal bytes shows that the end of a long read arrives, and in
    // its place.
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
    // /dev/zero never reaches an end, so it has to be refused for its type before any attempt to
    // read it whole.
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

TEST(FileReading, more_than_the_size_limit_is_too_large_for_a_file_and_a_stream)
{
    TemporaryDirectory directory;
    auto file = directory.write("ten", "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_EQ(readRegularFile(file, 10), "0123456789");
    EXPECT_EQ(readRegularFile(file, 9), failed(PlatformError{EFBIG, "File too large"}));

    // A stream has no size to check first: reading stops once it passes the
    // limit, without waiting for a writer that has not closed its end.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Ten bytes fit in the pipe's buffer, so writing and reading from the same thread does not
    // block.
    ASSERT_EQ(::write(pipeEnds[1], "0123456789", 10), 10);
    EXPECT_EQ(readToEnd(pipeEnds[0], 9), failed(PlatformError{EFBIG, "File too large"}));
    // The refused read had to take the tenth byte to pass its limit of 9, so the pipe is empty
    // again and the next read sees just these ten.
    ASSERT_EQ(::write(pipeEnds[1], "0123456789", 10), 10);
    ::close(pipeEnds[1]);
    EXPECT_EQ(readToEnd(pipeEnds[0], 10), "0123456789");
    ::close(pipeEnds[0]);
}
