// Writes the program icon MAINICON as a Windows .ico file: a yellow tile with rounded corners,
// cut into four by a cross-hair, with a mouse pointer in the lower-right quarter. The cross-hair
// and the pointer are holes (transparent, and set in the AND mask), so the desktop shows through
// them as it does through the overlay.
//
// The icon is drawn here rather than kept as a binary so that it can be read, reviewed and
// changed like any other source. This program runs on the build machine, not on the target, so
// it uses nothing but the standard library and writes every field itself, in the byte order
// each format asks for.
//
// The same images also come as PNG files, one per size, for the Linux program: its windows and
// the desktop's icon theme show exactly the pixels the Windows program carries. Their pixels are
// stored, not compressed (the largest image is 9 KB raw), so no compression library is needed.
//
// Usage: make_icon OUTPUT.ico
//        make_icon --png FOLDER    writes FOLDER/quorvel-48.png, quorvel-32.png and quorvel-16.png

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<int, 3> kSizes{48, 32, 16};

struct Point {
    double x, y;
};

struct Rgba {
    double r, g, b, a;
};

// The classic arrow pointer, tip at the origin, one unit high, y downwards.
constexpr std::array<Point, 7> kArrow{{{0.00, 0.00},
                                       {0.00, 0.80},
                                       {0.19, 0.63},
                                       {0.32, 0.93},
                                       {0.45, 0.87},
                                       {0.32, 0.58},
                                       {0.57, 0.58}}};
constexpr double kArrowWidth = 0.57;

// At 16 pixels the polygon comes out as a blob, so there the pointer is set pixel by pixel.
constexpr std::array<std::string_view, 5> kSmallArrow{"X...", "XX..", "XXX.", "XXXX", "X.X."};

bool InPolygon(const std::array<Point, 7>& poly, Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[i];
        const Point b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

// Geometry of one image, in pixels. The cross-hair gap is a whole number of pixels and centred,
// so the four quarters are equal and the gap's edges stay sharp. The large images are sampled
// on a fine grid per pixel for smooth edges; the small one once per pixel, since smoothing would
// blur its few pixels, and it has no room for a rim around the holes.
struct Layout {
    double size;
    double radius;
    double gap;
    double rim;
    Point arrowTip;
    double arrowHeight;
    int samples;
    bool small;
};

Layout LayoutFor(int size) {
    const double s = size;
    const bool small = size < 32;
    const double gap = size >= 48 ? 4.0 : 2.0;
    const double quarter = (s - gap) / 2.0;
    const double corner = quarter + gap; // top-left of the lower-right quarter
    if (small) {
        return Layout{s,   std::round(s * 0.19), gap, 1.0, {corner + 1.0, corner + 1.0}, 0.0, 1,
                      true};
    }
    const double height = std::round(quarter * 0.70);
    const Point tip{corner + std::round((quarter - height * kArrowWidth) / 2.0),
                    corner + std::round((quarter - height) / 2.0)};
    return Layout{s, std::round(s * 0.19), gap, 1.5, tip, height, 8, false};
}

// Signed distance to the tile's rounded outline: negative inside.
double TileDistance(const Layout& l, Point p) {
    const double half = l.size / 2.0;
    const double inner = half - l.radius;
    const double ax = std::abs(p.x - half) - inner;
    const double ay = std::abs(p.y - half) - inner;
    const double outside = std::hypot(std::max(ax, 0.0), std::max(ay, 0.0));
    return outside + std::min(std::max(ax, ay), 0.0) - l.radius;
}

bool InCrossHair(const Layout& l, Point p) {
    const double lo = (l.size - l.gap) / 2.0;
    const double hi = lo + l.gap;
    return (p.x >= lo && p.x < hi) || (p.y >= lo && p.y < hi);
}

bool InArrow(const Layout& l, Point p) {
    const double dx = p.x - l.arrowTip.x;
    const double dy = p.y - l.arrowTip.y;
    if (!l.small) {
        return InPolygon(kArrow, {dx / l.arrowHeight, dy / l.arrowHeight});
    }
    if (dx < 0.0 || dy < 0.0) {
        return false;
    }
    const auto col = static_cast<std::size_t>(dx);
    const auto row = static_cast<std::size_t>(dy);
    return row < kSmallArrow.size() && col < kSmallArrow[row].size() &&
           kSmallArrow[row][col] == 'X';
}

bool IsHole(const Layout& l, Point p) {
    return TileDistance(l, p) > 0.0 || InCrossHair(l, p) || InArrow(l, p);
}

// One sample: yellow, lighter at the top, with a darker rim along the edges so that the shapes
// stand out on light and dark backgrounds alike; nothing in the holes.
Rgba Sample(const Layout& l, Point p) {
    if (IsHole(l, p)) {
        return {0, 0, 0, 0};
    }
    constexpr int kDirections = 16;
    constexpr double kPi = 3.14159265358979;
    for (int i = 0; i < kDirections; ++i) {
        const double angle = 2.0 * kPi * i / kDirections;
        const Point q{p.x + l.rim * std::cos(angle), p.y + l.rim * std::sin(angle)};
        if (l.small ? TileDistance(l, q) > 0.0 : IsHole(l, q)) {
            return {0.78, 0.55, 0.00, 1.0};
        }
    }
    const double t = p.y / l.size;
    return {1.0, 0.88 - 0.10 * t, 0.22 - 0.18 * t, 1.0};
}

// Top-down rows of 32-bit BGRA pixels with straight (not premultiplied) alpha, as icons store
// them.
std::vector<std::uint8_t> Render(int size) {
    const Layout l = LayoutFor(size);
    const double n = l.samples;
    std::vector<std::uint8_t> bgra;
    const auto put = [&bgra](double v) {
        bgra.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)));
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < l.samples; ++sy) {
                for (int sx = 0; sx < l.samples; ++sx) {
                    const Rgba c = Sample(l, {x + (sx + 0.5) / n, y + (sy + 0.5) / n});
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            const double cover = sum.a > 0.0 ? sum.a : 1.0;
            put(sum.b / cover);
            put(sum.g / cover);
            put(sum.r / cover);
            put(sum.a / (n * n));
        }
    }
    return bgra;
}

class Writer {
  public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U32BigEndian(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            U8(static_cast<std::uint8_t>(v >> shift));
        }
    }
    void Bytes(const std::uint8_t* first, std::size_t count) {
        bytes_.insert(bytes_.end(), first, first + count);
    }
    const std::vector<std::uint8_t>& Data() const { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// One image as the .ico format stores it: a BITMAPINFOHEADER of double height (colour and mask),
// the colour rows bottom-up, then the 1-bit AND mask bottom-up with rows padded to 32 bits. The
// mask is set where a pixel is mostly transparent, so that whatever draws the icon without its
// alpha channel still sees the holes.
std::vector<std::uint8_t> EncodeImage(int size, const std::vector<std::uint8_t>& bgra) {
    const auto n = static_cast<std::size_t>(size);
    const std::size_t maskStride = (n + 31) / 32 * 4;
    Writer w;
    w.U32(40);                                                     // biSize
    w.U32(static_cast<std::uint32_t>(n));                          // biWidth
    w.U32(static_cast<std::uint32_t>(2 * n));                      // biHeight
    w.U16(1);                                                      // biPlanes
    w.U16(32);                                                     // biBitCount
    w.U32(0);                                                      // biCompression: BI_RGB
    w.U32(static_cast<std::uint32_t>(n * n * 4 + maskStride * n)); // biSizeImage
    for (int i = 0; i < 4; ++i) {
        w.U32(0); // resolution and palette: unused
    }
    for (std::size_t y = n; y-- > 0;) {
        w.Bytes(&bgra[y * n * 4], n * 4);
    }
    for (std::size_t y = n; y-- > 0;) {
        std::vector<std::uint8_t> mask(maskStride, 0);
        for (std::size_t x = 0; x < n; ++x) {
            if (bgra[(y * n + x) * 4 + 3] < 128) {
                mask[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
        w.Bytes(mask.data(), mask.size());
    }
    return w.Data();
}

// The CRC-32 that PNG chunks end with (ISO 3309, the polynomial reflected as 0xEDB88320).
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t first) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = first; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The checksum that ends a zlib stream, over the uncompressed bytes.
std::uint32_t Adler32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : bytes) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// A zlib stream of stored deflate blocks (type 0: a length, its complement, the bytes as they
// are), which every PNG reader inflates like any other.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    constexpr std::size_t kMaxBlock = 65535;
    Writer w;
    w.U8(0x78); // deflate, 32 KB window
    w.U8(0x01); // no preset dictionary; the header, read as a big-endian number, divides by 31
    std::size_t at = 0;
    do {
        const std::size_t count = std::min(kMaxBlock, raw.size() - at);
        const bool last = at + count == raw.size();
        w.U8(last ? 1 : 0);
        w.U16(static_cast<std::uint16_t>(count));
        w.U16(static_cast<std::uint16_t>(~count));
        w.Bytes(raw.data() + at, count);
        at += count;
    } while (at < raw.size());
    w.U32BigEndian(Adler32(raw));
    return w.Data();
}

void PngChunk(Writer& w, std::string_view type, const std::vector<std::uint8_t>& data) {
    w.U32BigEndian(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = w.Data().size();
    w.Bytes(reinterpret_cast<const std::uint8_t*>(type.data()), type.size());
    w.Bytes(data.data(), data.size());
    w.U32BigEndian(Crc32(w.Data(), start));
}

// One image as a PNG file: 8-bit RGBA with straight alpha, as the icon's pixels are, each row
// unfiltered (filter type 0).
std::vector<std::uint8_t> EncodePng(int size, const std::vector<std::uint8_t>& bgra) {
    const auto n = static_cast<std::size_t>(size);
    Writer header;
    header.U32BigEndian(static_cast<std::uint32_t>(n)); // width
    header.U32BigEndian(static_cast<std::uint32_t>(n)); // height
    header.U8(8);                                       // bits per channel
    header.U8(6);                                       // colour type: RGBA
    header.U8(0);                                       // compression: deflate
    header.U8(0);                                       // filter method: adaptive
    header.U8(0);                                       // no interlace
    std::vector<std::uint8_t> rows;
    for (std::size_t y = 0; y < n; ++y) {
        rows.push_back(0);
        for (std::size_t x = 0; x < n; ++x) {
            const std::uint8_t* pixel = &bgra[(y * n + x) * 4];
            rows.insert(rows.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    }
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Writer w;
    for (std::uint8_t byte : kSignature) {
        w.U8(byte);
    }
    PngChunk(w, "IHDR", header.Data());
    PngChunk(w, "IDAT", StoredZlib(rows));
    PngChunk(w, "IEND", {});
    return w.Data();
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int WritePngs(const std::string& folder) {
    for (int size : kSizes) {
        const std::string path = folder + "/quorvel-" + std::to_string(size) + ".png";
        if (!WriteFile(path, EncodePng(size, Render(size)))) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--png") {
        return WritePngs(argv[2]);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n       make_icon --png FOLDER\n");
        return 2;
    }
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : kSizes) {
        images.push_back(EncodeImage(size, Render(size)));
    }

    Writer w;
    w.U16(0); // reserved
    w.U16(1); // an icon, not a cursor
    w.U16(static_cast<std::uint16_t>(images.size()));
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        w.U8(static_cast<std::uint8_t>(kSizes[i])); // width
        w.U8(static_cast<std::uint8_t>(kSizes[i])); // height
        w.U8(0);                                    // no palette
        w.U8(0);                                    // reserved
        w.U16(1);                                   // planes
        w.U16(32);                                  // bits per pixel
        w.U32(static_cast<std::uint32_t>(images[i].size()));
        w.U32(static_cast<std::uint32_t>(offset));
        offset += images[i].size();
    }
    for (const auto& image : images) {
        w.Bytes(image.data(), image.size());
    }

    return WriteFile(argv[1], w.Data()) ? 0 : 1;
}
