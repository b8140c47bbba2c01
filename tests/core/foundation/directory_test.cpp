#include "core/foundation/directory.hpp"

#include "support/temporary_directory.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace tavrin;
using tavrin::testing::TemporaryDirectory;

// Every entry read through one buffer, as the queue is read: a file listed
// as regular skips fstat, and nothing else may block, carry the buffer's old
// bytes into a later file or pass the size limit.
TEST(Directory, listed_files_read_through_one_buffer_as_readRegularFile_would)
{
    constexpr std::size_t limit = 10000;
    TemporaryDirectory directory;
    const std::string large(limit, 'x'), small = "{\"a\":1}";
    directory.write("a-large", large);
    directory.write("b-small", small);
    directory.write("c-empty", "");
    directory.write("d-too-large", std::string(limit + 1, 'y'));
    ASSERT_EQ(::mkfifo((directory / "e-fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(directory / "f-folder");
    std::filesystem::create_symlink(directory / "b-small", directory / "g-link");
    std::filesystem::create_symlink(directory / "nowhere", directory / "h-dangling");

    auto opened = Directory::open(directory.path());
    ASSERT_TRUE(opened);
    auto names = opened->entryNames();
    ASSERT_TRUE(names);
    std::vector<char> buffer;
    std::map<std::string, Result<std::string>> read;
    // Twice over: every file is read after every other, the large one's
    // bytes still in the buffer.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t index = 0; index < names->size(); ++index) {
            auto bytes = opened->readListedFile(*names, index, buffer, limit);
            read.insert_or_assign(std::string((*names)[index]),
                                  bytes ? Result<std::string>(std::string(*bytes))
                                        : Result<std::string>(failed(bytes.error())));
        }
    }
    EXPECT_EQ(read.size(), 8u);
    EXPECT_EQ(read.at("a-large"), large);
    EXPECT_EQ(read.at("b-small"), small);
    EXPECT_EQ(read.at("c-empty"), std::string());
    EXPECT_EQ(read.at("g-link"), small);
    const std::map<std::string, int> refused{
        {"d-too-large", EFBIG}, {"e-fifo", EINVAL}, {"f-folder", EINVAL}, {"h-dangling", ENOENT}};
    for (const auto& [name, code] : refused) {
        ASSERT_FALSE(read.at(name)) << name;
        EXPECT_EQ(read.at(name).error().code, code) << name;
    }
}
