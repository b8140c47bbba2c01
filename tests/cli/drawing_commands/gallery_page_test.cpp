/*
 * Builds gallery pages in memory and checks the two texts made from them, without running the
 * program or drawing pictures. The HTML is searched for escaped fragments, while the JSON is
 * parsed again and compared by value.
 */
#include "cli/drawing_commands/gallery_page.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tavrin;
using namespace tavrin::cli;

TEST(GalleryPage, texts_from_a_translation_cannot_break_out_of_the_page)
{
    // Every kind of text carries characters with a meaning in HTML: the language and the dark
    // picture's name hold a quote that would end their attribute, the title a whole element.
    const GalleryPage page{"en\" onload=\"x",
                           "<script>alert(1)</script>",
                           "Tom & \"Jerry\" 'quoted'",
                           {{"small", {170, 170}, "small-light.png", "a b\".png"}}};

    const std::string html = galleryHtml(page);

    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("Tom &amp; &quot;Jerry&quot; &#39;quoted&#39;"), std::string::npos);
    EXPECT_NE(html.find("lang=\"en&quot; onload=&quot;x\""), std::string::npos);
    // A file name in src is a URL, so the space and the quote are percent-encoded as %20 and %22
    // instead of becoming HTML entities.
    EXPECT_NE(html.find("src=\"a%20b%22.png\""), std::string::npos);
    EXPECT_NE(html.find("width=\"170\" height=\"170\""), std::string::npos);
}

TEST(GalleryPage, json_keeps_the_texts_and_the_order_of_the_previews)
{
    const GalleryPage page{"de",
                           "Gewohnheiten",
                           "Heute \"alles\"",
                           {{"small", {170, 170}, "small-light.png", "small-dark.png"},
                            {"medium", {364, 170}, "medium-light.png", "medium-dark.png"}}};

    // Parsing the output proves that the quotes in the description were escaped, and gives back
    // the original text for the comparison.
    const auto json = nlohmann::json::parse(galleryJson(page));

    EXPECT_EQ(json["displayName"], "Gewohnheiten");
    EXPECT_EQ(json["description"], "Heute \"alles\"");
    ASSERT_EQ(json["previews"].size(), 2u);
    EXPECT_EQ(json["previews"][1]["family"], "medium");
    EXPECT_EQ(json["previews"][1]["size"], nlohmann::json::array({364, 170}));
    EXPECT_EQ(json["previews"][1]["dark"], "medium-dark.png");
}
