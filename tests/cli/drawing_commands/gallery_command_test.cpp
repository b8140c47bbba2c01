/*
 * Runs the widget program's gallery command as a process and checks the files it leaves behind.
 * The first test reads gallery.json for the names of the pictures, opens these in the output
 * directory and looks for the same names in index.html, so the three outputs have to agree.
 * Picture sizes are read straight from the PNG header by a small helper instead of decoding the
 * image. Further tests compare the texts of two languages and the exit statuses of refused calls.
 * Each test works in a temporary directory of its own.
 */
#include "support/files.hpp"
#include "support/process_result.hpp"
#include "support/temporary_directory.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>

using namespace tavrin;
using tavrin::testing::contentsOf;
using tavrin::testing::runProcess;
using tavrin::testing::TemporaryDirectory;
using tavrin::testing::widgetProgram;

namespace {

// The width and height a PNG's header gives.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes)
{
    // Joins four bytes, highest first, as PNG stores its integers. The cast to an unsigned byte
    // comes first because a plain char may be signed and would spread its sign over the higher
    // bits. The bytes 00 00 01 54 give 256 + 84 = 340.
    auto number = [&](std::size_t offset) {
        return std::uint32_t(std::uint8_t(bytes[offset])) << 24 |
               std::uint32_t(std::uint8_t(bytes[offset + 1])) << 16 |
               std::uint32_t(std::uint8_t(bytes[offset + 2])) << 8 |
               std::uint32_t(std::uint8_t(bytes[offset + 3]));
    };
    // The height ends at byte 23, so 24 bytes are the least that can be read. The length has to be
    // tested first, since the signature comparison and the reads below rely on it. The result {0,
    // 0} equals none of the expected sizes, so a file that is no PNG fails the comparison.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    return {number(16), number(20)};
}

} // namespace

TEST(GalleryCommand, writes_each_family_in_order_in_light_and_dark_with_a_page)
{
    TemporaryDirectory directory;
    const auto out = directory / "gallery";
    const auto result =
        runProcess(widgetProgram(), {"gallery", "--out", out.string()}, {"LANGUAGE=en"});
    // Stops here on failure, because the files read below would not exist.
    ASSERT_EQ(result.exitStatus, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, (out / "index.html").string() + "\n");

    const auto gallery = nlohmann::json::parse(contentsOf(out / "gallery.json"));
    ASSERT_EQ(gallery["previews"].size(), 3u);
    // The sizes are twice those of the widget families, as no --scale is given: the medium one is
    // 364 by 170, which gives 728 by 340.
    const struct {
        const char* family;
        std::uint32_t width;
        std::uint32_t height;
    } expected[] = {{"small", 340, 340}, {"medium", 728, 340}, {"large", 728, 764}};
    const std::string html = contentsOf(out / "index.html");
    for (std::size_t index = 0; index < 3; ++index) {
        const auto& preview = gallery["previews"][index];
        SCOPED_TRACE(expected[index].family);
        EXPECT_EQ(preview["family"], expected[index].family);
        const std::string light = contentsOf(out / preview["light"].get<std::string>());
        const std::string dark = contentsOf(out / preview["dark"].get<std::string>());
        EXPECT_EQ(pngSize(light), std::pair(expected[index].width, expected[index].height));
        EXPECT_EQ(pngSize(dark), pngSize(light));
        // Equal sizes with different bytes show that the appearance reached the drawing and that
        // one picture was not written twice.
        EXPECT_NE(light, dark);
        EXPECT_NE(html.find("src=\"" + preview["light"].get<std::string>() + "\""),
                  std::string::npos);
        EXPECT_NE(html.find("src=\"" + preview["dark"].get<std::string>() + "\""),
                  std::string::npos);
    }
    // The gallery texts are the localised ones, never the keys.
    const std::string name = gallery["displayName"];
    const std::string description = gallery["description"];
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "widget.display_name");
    EXPECT_NE(description, "widget.description");
    EXPECT_NE(html.find(name), std::string::npos);
}

TEST(GalleryCommand, texts_follow_the_language)
{
    TemporaryDirectory directory;
    // Each language gets its own output directory, so the second run cannot pass on files of the
    // first. The small scale keeps the pictures, which do not matter here, cheap to draw.
    auto descriptionIn = [&](const char* language) {
        const auto out = directory / language;
        const auto result =
            runProcess(widgetProgram(), {"gallery", "--out", out.string(), "--scale", "0.25"},
                       {std::string("LANGUAGE=") + language});
        // An ASSERT would not compile here, since it returns without a value and this lambda
        // returns a string.
        EXPECT_EQ(result.exitStatus, 0) << result.standardError;
        return nlohmann::json::parse(contentsOf(out / "gallery.json"))["description"]
            .get<std::string>();
    };
    EXPECT_NE(descriptionIn("en"), descriptionIn("de"));
}

TEST(GalleryCommand, refuses_what_it_cannot_do)
{
    TemporaryDirectory directory;
    const auto blocker = directory.write("file", "not a directory");
    // Status 2 stands for arguments that are wrong in themselves, status 1 for a valid call whose
    // output cannot be written. The last case asks for a directory beneath a regular file, which
    // the file system cannot create.
    const struct {
        std::vector<std::string> arguments;
        int exitStatus;
    } cases[] = {
        {{"gallery"}, 2},
        {{"gallery", "--out", (directory / "x").string(), "--scale", "0"}, 2},
        {{"gallery", "--out", (directory / "x").string(), "extra"}, 2},
        {{"gallery", "--out", (blocker / "inside").string()}, 1},
    };
    for (const auto& [arguments, exitStatus] : cases) {
        const auto result = runProcess(widgetProgram(), arguments);
        EXPECT_EQ(result.exitStatus, exitStatus)
            << arguments.back() << ": " << result.standardError;
        EXPECT_FALSE(result.standardError.empty());
    }
}
