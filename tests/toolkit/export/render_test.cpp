#include "toolkit/export/render.hpp"

#include "toolkit/views/medium_scene.hpp"

#include <gtest/gtest.h>
#include <spng.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::ui;

namespace {

class TemporaryDirectory {
public:
    TemporaryDirectory()
        : m_path(std::filesystem::temp_directory_path() /
                 ("tavrin-render-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryDirectory() { std::filesystem::remove_all(m_path); }

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint32_t rgb(std::uint32_t x, std::uint32_t y) const
    {
        const auto* p = &rgba[(std::size_t(y) * width + x) * 4];
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
};

Decoded decodePng(const std::vector<std::uint8_t>& bytes)
{
    Decoded decoded;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    if (spng_get_ihdr(context.get(), &header) != 0)
        return decoded;
    std::size_t size = 0;
    spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size);
    decoded.rgba.resize(size);
    if (spng_decode_image(context.get(), decoded.rgba.data(), size, SPNG_FMT_RGBA8, 0) != 0)
        return {};
    decoded.width = header.width;
    decoded.height = header.height;
    return decoded;
}

const View mediumScene = scene::Medium{scene::sampleRows()};

} // namespace

TEST(Render, writes_the_medium_scene_as_png_and_svg_in_both_appearances)
{
    TemporaryDirectory directory;
    struct Case {
        Appearance appearance;
        std::uint32_t background;
        std::uint32_t doneControl;
    };
    for (const auto& c : {Case{Appearance::light, 0xFFFFFF, 0x0F7F73},
                          Case{Appearance::dark, 0x18181B, 0x3FD1BE}}) {
        SCOPED_TRACE(c.appearance == Appearance::dark ? "dark" : "light");
        const auto png = directory.path() / "medium.png";
        ASSERT_EQ(render(mediumScene, WidgetFamily::systemMedium, scene::mediumSize,
                         {c.appearance, 2, ImageFormat::png, {}}, png),
                  std::nullopt);
        const auto decoded = decodePng(readFile(png));
        ASSERT_EQ(decoded.width, 728u);
        ASSERT_EQ(decoded.height, 340u);
        EXPECT_EQ(decoded.rgb(4, 4), c.background);
        EXPECT_EQ(decoded.rgb(727, 339), c.background);
        // The first row's done control, 3 points into its 22-point circle.
        EXPECT_EQ(decoded.rgb(2 * 331, 2 * 25), c.doneControl);

        const auto svg = directory.path() / "medium.svg";
        ASSERT_EQ(render(mediumScene, WidgetFamily::systemMedium, scene::mediumSize,
                         {c.appearance, 1, ImageFormat::svg, {}}, svg),
                  std::nullopt);
        const auto bytes = readFile(svg);
        const std::string document(bytes.begin(), bytes.end());
        EXPECT_NE(document.find("<svg"), std::string::npos);
        EXPECT_NE(document.find("width=\"364\""), std::string::npos);
        EXPECT_NE(document.find("height=\"170\""), std::string::npos);
        EXPECT_NE(document.find("</svg>"), std::string::npos);
    }
}

TEST(Render, a_path_that_cannot_be_written_is_an_error_not_a_crash)
{
    const auto error = render(mediumScene, WidgetFamily::systemMedium, scene::mediumSize, {},
                              "/nonexistent-directory-for-tavrin/picture.png");
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("/nonexistent-directory-for-tavrin/picture.png"),
              std::string::npos);
}
