/*
 * Lays out a UTF-8 string with Pango, draws it with cairo into a surface of one byte per pixel,
 * and reduces that to a mask of ones and zeros. The constructor fixes the font options and the
 * language once in a Pango context; each Render call builds a short-lived layout from it, and the
 * destructor gives it back.
 */
#include "TextRenderer.h"

#include <cairo.h>
#include <cstdlib>
#include <pango/pangocairo.h>

namespace ui::gtk {

TextRenderer::TextRenderer()
    : FContext(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    // The context keeps its own copy of the options, so they can be destroyed right after.
    pango_cairo_context_set_font_options(FContext, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(FContext, pango_language_from_string("ja"));
}

TextRenderer::~TextRenderer() {
    g_object_unref(FContext);
}

const char* TextRenderer::FamilyOf(FontRole role) {
    return role == FontRole::Figures ? "Monospace" : "Sans";
}

// The character height is the font's em, in pixels: Pango's absolute size.
TextMask TextRenderer::Render(const FontSpec& font, std::string_view utf8) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, FamilyOf(font.Role));
    // The sign of the height is dropped: -12 gives 12 * 1024 = 12288 Pango units, that is 12
    // pixels.
    pango_font_description_set_absolute_size(description, std::abs(font.Height) * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(FContext);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    TextMask mask;
    // An empty string has no width, so it gets the mask as constructed and no surface is made.
    if (logical.width > 0 && logical.height > 0) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_A8, logical.width, logical.height);
        cairo_t* cr = cairo_create(surface);
        // Puts the corner of the logical rectangle at the surface's (0, 0); ink outside that
        // rectangle is cut off.
        cairo_move_to(cr, -logical.x, -logical.y);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo pads its rows, so 13 pixels may take 16 bytes, while the mask is packed without
        // gaps.
        const int stride = cairo_image_surface_get_stride(surface);
        mask.Width = logical.width;
        mask.Height = logical.height;
        mask.Bits.resize(static_cast<std::size_t>(mask.Width) * mask.Height);
        for (int y = 0; y < mask.Height; ++y)
            for (int x = 0; x < mask.Width; ++x)
                mask.Bits[static_cast<std::size_t>(y) * mask.Width + x] =
                    data[y * stride + x] >= 128 ? 1 : 0;
        cairo_surface_destroy(surface);
    }
    g_object_unref(layout);
    return mask;
}

} // namespace ui::gtk
