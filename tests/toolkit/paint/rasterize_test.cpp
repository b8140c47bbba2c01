/*
 * One layout of a sample scene is rasterized at three scales; the image must grow with the scale
 * while the same points keep showing the same parts of the scene.
 */
#include "toolkit/paint/rasterize.hpp"

#include "toolkit/views/medium_scene.hpp"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::ui;

TEST(Rasterize, scale_multiplies_the_pixels_of_every_point)
{
    // Laid out once outside the loop, so the scale given to rasterize is all that varies.
    const auto result = layout(View(scene::Medium{scene::sampleRows()}), WidgetFamily::systemMedium,
                               scene::mediumSize);
    for (double scale : {1.0, 2.0, 3.0}) {
        const auto image = rasterize(result, Appearance::light, scale);
        // At scale 3 the 364 × 170 points become 1092 × 510 pixels.
        EXPECT_EQ(image.width, int(364 * scale));
        EXPECT_EQ(image.height, int(170 * scale));
        // The track of the ring, left of its centre: accent at 0.18 over white.
        const auto track = pixelAt(image, int(16.7 * scale), int(44 * scale));
        EXPECT_NE(track, 0xFFFFFFFFu);
        EXPECT_EQ(pixelAt(image, int(1 * scale), int(1 * scale)), 0xFFFFFFFFu);
    }
}
