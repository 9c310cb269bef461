/*
 * Turns a string into a mask in two passes: the first decodes the UTF-8 into glyph numbers, the
 * second draws each glyph into its cell. The mask is sized between the two, once the widths are
 * known. Characters without a pattern become outlined boxes, so no character is dropped.
 */
#include "HeadlessFont.h"

#include <array>
#include <cstdlib>

namespace ui::headless {

namespace {

// Indexed by the digit's value, with "-" at index 10; each entry is seven rows of five columns.
constexpr std::array<std::array<const char*, 7>, 11> kDigits{{
    {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},
    {" ### ", "#   #", "    #", "  ## ", "    #", "#   #", " ### "},
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
    {" ### ", "#    ", "#### ", "#   #", "#   #", "#   #", " ### "},
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},
    {"     ", "     ", "     ", "#####", "     ", "     ", "     "},
}};

constexpr int kCellWidth = 6;
constexpr int kBox = -1;     // a half-width character without a pattern
constexpr int kWideBox = -2; // a full-width one

} // namespace

TextMask RenderBuiltInFont(const FontSpec& font, std::string_view utf8) {
    std::vector<int> glyphs; // an index into kDigits, or a box
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the sequence, so the loop steps over its other bytes.
        // A lead byte of 0xE3 means three bytes, and they make a single wide box.
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (c >= '0' && c <= '9')
            glyphs.push_back(c - '0');
        else if (c == '-')
            glyphs.push_back(10);
        else
            glyphs.push_back(len == 1 ? kBox : kWideBox);
        i += len;
    }
    TextMask mask;
    mask.Height = std::abs(font.Height) + 2;
    for (int g : glyphs)
        mask.Width += g == kWideBox ? 2 * kCellWidth : kCellWidth;
    mask.Bits.assign(static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height),
                     0);
    // Clips to the mask, since the patterns have a fixed height: at a font height of 5 the mask
    // has 7 rows, and the digits' last two are cut off.
    auto set = [&](int x, int y) {
        if (x >= 0 && x < mask.Width && y >= 0 && y < mask.Height)
            mask.Bits[static_cast<std::size_t>(y * mask.Width + x)] = 1;
    };
    int x0 = 0;
    for (int g : glyphs) {
        const int w = g == kWideBox ? 2 * kCellWidth : kCellWidth;
        if (g >= 0) {
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x)
                    if (kDigits[static_cast<std::size_t>(g)][static_cast<std::size_t>(y)]
                               [static_cast<std::size_t>(x)] == '#')
                        set(x0 + x, 2 + y);
        } else {
            // The outline leaves the cell's last column blank to part it from its neighbour. At a
            // font height of 9 the mask has 11 rows, and a half-width box covers columns 0 to 4
            // and rows 2 to 8.
            for (int x = 0; x < w - 1; ++x) {
                set(x0 + x, 2);
                set(x0 + x, mask.Height - 3);
            }
            for (int y = 2; y < mask.Height - 2; ++y) {
                set(x0, y);
                set(x0 + w - 2, y);
            }
        }
        x0 += w;
    }
    return mask;
}

} // namespace ui::headless
