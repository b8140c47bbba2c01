/* The least a process that draws a widget must do: set up Pango, lay out one
 * line of text, paint it into an image and write that as a PNG with libspng,
 * row by row at the widget's own settings.
 *
 * cold_start_floor OUT WIDTH HEIGHT LEVEL STRATEGY FILTERS */

#include <pango/pangocairo.h>
#include <spng.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    /* Exit status 2 means wrong arguments, 1 a picture that could not be written, and 0 a finished
       PNG. */
    if (argc != 7) {
        fprintf(stderr, "usage: cold_start_floor OUT WIDTH HEIGHT LEVEL STRATEGY FILTERS\n");
        return 2;
    }
    const int width = atoi(argv[2]);
    const int height = atoi(argv[3]);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    /* WIDTH and HEIGHT are pixels while the drawing below is in points: 728 by 764 pixels cover
       364 by 382 points. */
    cairo_scale(context, 2, 2);
    /* An opaque white ground leaves no transparent pixel, so the premultiplied colours can be
       copied as plain RGB without dividing by alpha. */
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);

    PangoLayout* layout = pango_cairo_create_layout(context);
    PangoFontDescription* font = pango_font_description_from_string("Inter Semi-Bold 15px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "3 of 5 done", -1);
    cairo_set_source_rgb(context, 0.1, 0.1, 0.1);
    cairo_move_to(context, 16, 16);
    pango_cairo_show_layout(context, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(context);
    /* Cairo must finish its pending drawing before the pixels are read directly. */
    cairo_surface_flush(surface);

    FILE* file = fopen(argv[1], "wb");
    if (!file)
        return 1;
    spng_ctx* png = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_png_file(png, file);
    spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, atoi(argv[4]));
    spng_set_option(png, SPNG_IMG_COMPRESSION_STRATEGY, atoi(argv[5]));
    spng_set_option(png, SPNG_FILTER_CHOICE, atoi(argv[6]));
    struct spng_ihdr header = {0};
    header.width = (uint32_t)width;
    header.height = (uint32_t)height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(png, &header);
    /* With no image given, this only starts the PNG; the rows follow one at a time, and the
       finalize flag ends the file after the last. */
    int status = spng_encode_image(png, NULL, 0, SPNG_FMT_PNG,
                                   SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);

    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* row = malloc((size_t)width * 3);
    for (int y = 0; y < height && !status; ++y) {
        /* Rows are found by the stride, which may be wider than the pixels. */
        const uint32_t* source = (const uint32_t*)(pixels + (size_t)y * (size_t)stride);
        for (int x = 0; x < width; ++x) {
            /* Each pixel is one native 32-bit word with alpha on top, so shifts work in either
               byte order: 0xFF102030 gives 10, 20, 30. */
            row[3 * x] = (unsigned char)(source[x] >> 16);
            row[3 * x + 1] = (unsigned char)(source[x] >> 8);
            row[3 * x + 2] = (unsigned char)source[x];
        }
        /* The last row returns SPNG_EOI, not 0, which is the success tested below. */
        status = spng_encode_row(png, row, (size_t)width * 3);
    }
    free(row);
    spng_ctx_free(png);
    cairo_surface_destroy(surface);
    /* fclose comes first in the test, so the file is closed whatever the status, and a failed last
       flush counts as an error. */
    if (fclose(file) != 0 || status != SPNG_EOI)
        return 1;
    return 0;
}
