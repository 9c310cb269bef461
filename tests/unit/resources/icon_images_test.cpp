// The icon's PNG files, which the Linux program shows and installs, against the images of the
// icon MAINICON that the Windows program carries: make_icon writes both, and they must be the
// same pixels. The PNG files are read as any reader would, with zlib: every chunk's CRC, the
// zlib stream's checksum and the rows' filters are checked, not assumed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, not an error. The test's size check catches
// that for the icon. For a PNG the signature check fails and the image comes back with size 0.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the highest byte first by counting down, so the bytes 20 00 (hex) read with size 2 give
// 0x0020 = 32. Reading past the end throws from at(), which fails the test.
std::uint32_t LittleEndian(const Bytes& data, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size; i-- > 0;)
        value = value << 8 | data.at(at + static_cast<std::size_t>(i));
    return value;
}

std::uint32_t BigEndian(const Bytes& data, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | data.at(at + i);
    return value;
}

// An image as rows of straight-alpha RGBA pixels, top-down.
struct Image {
    // Stays 0 when ReadPng finds no usable header, which matches no size in the icon.
    int Size = 0;
    Bytes Rgba;
};

// The icon's images by size: each directory entry's 32-bit BITMAPINFOHEADER image, whose colour
// rows are BGRA and bottom-up.
std::map<int, Image> ReadIco(const Bytes& ico) {
    std::map<int, Image> images;
    const std::uint32_t count = LittleEndian(ico, 4, 2);
    for (std::size_t entry = 6; entry < 6 + 16 * std::size_t{count}; entry += 16) {
        // The directory stores the width in one byte, where 0 stands for 256.
        const int size = ico.at(entry) == 0 ? 256 : ico.at(entry);
        const std::size_t at = LittleEndian(ico, entry + 12, 4);
        EXPECT_EQ(LittleEndian(ico, at + 4, 4), static_cast<std::uint32_t>(size));
        EXPECT_EQ(LittleEndian(ico, at + 14, 2), 32u) << "bits per pixel of the " << size;
        // The header's first field is its own length, and a 32-bit image has no colour table, so
        // the pixels follow directly.
        const std::size_t pixels = at + LittleEndian(ico, at, 4);
        const auto n = static_cast<std::size_t>(size);
        Image image{size, Bytes(n * n * 4)};
        for (std::size_t y = 0; y < n; ++y) {
            for (std::size_t x = 0; x < n; ++x) {
                // Turns the rows over: for n = 16, the top left pixel (x = 0, y = 0) is read from
                // stored row 15, at 15 * 16 * 4 = 960 bytes into the pixels.
                const std::size_t from = pixels + ((n - 1 - y) * n + x) * 4;
                std::uint8_t* to = &image.Rgba[(y * n + x) * 4];
                to[0] = ico.at(from + 2);
                to[1] = ico.at(from + 1);
                to[2] = ico.at(from);
                to[3] = ico.at(from + 3);
            }
        }
        // emplace keeps the first image of a size, so a duplicate size would lower the count that
        // the test checks.
        images.emplace(size, std::move(image));
    }
    return images;
}

// The order of the comparisons matters, since ties go to a, then b, then c. With a = 10, b = 20, c
// = 12, p is 18 and the distances are 8, 2 and 6, so b is chosen.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Reverses PNG's per-row filters (types 0 to 4) on 4-byte pixels.
Bytes Unfilter(const Bytes& filtered, std::size_t n) {
    const std::size_t stride = n * 4;
    Bytes rows(n * stride);
    for (std::size_t y = 0; y < n; ++y) {
        const std::uint8_t type = filtered.at(y * (stride + 1));
        for (std::size_t i = 0; i < stride; ++i) {
            // The neighbours left, above and above left come from the bytes already rebuilt, not
            // the filtered ones, so rows and bytes must be handled in this order. Outside the
            // image they count as 0.
            const int a = i >= 4 ? rows[y * stride + i - 4] : 0;
            const int b = y > 0 ? rows[(y - 1) * stride + i] : 0;
            const int c = i >= 4 && y > 0 ? rows[(y - 1) * stride + i - 4] : 0;
            const int predictor = type == 0   ? 0
                                  : type == 1 ? a
                                  : type == 2 ? b
                                  : type == 3 ? (a + b) / 2
                                              : Paeth(a, b, c);
            // The sum wraps at 256: a filtered 250 with predictor 10 gives 4. The extra 1 in the
            // offset skips the row's filter byte.
            rows[y * stride + i] =
                static_cast<std::uint8_t>(filtered.at(y * (stride + 1) + 1 + i) + predictor);
        }
        EXPECT_LE(type, 4) << "the filter of row " << y;
    }
    return rows;
}

Image ReadPng(const Bytes& png) {
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() > 8 && std::equal(signature.begin(), signature.end(), png.begin()));
    Bytes header;
    Bytes compressed;
    bool ended = false;
    for (std::size_t at = 8; at < png.size() && !ended;) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        // The CRC covers the chunk's type and data but not its length field, hence length + 4
        // bytes from at + 4.
        EXPECT_EQ(BigEndian(png, at + 8 + length),
                  crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4)))
            << "the CRC of the chunk " << type;
        if (type == "IHDR")
            header.assign(data, data + length);
        else if (type == "IDAT")
            compressed.insert(compressed.end(), data, data + length);
        ended = type == "IEND";
        // Length, type and CRC take 4 bytes each beside the data.
        at += 12 + length;
    }
    EXPECT_TRUE(ended) << "no IEND chunk";
    if (header.size() != 13)
        return {};
    const auto size = static_cast<int>(BigEndian(header, 0));
    EXPECT_EQ(BigEndian(header, 4), static_cast<std::uint32_t>(size)) << "not square";
    // 8 bits per channel, RGBA, deflate, adaptive filters, no interlace.
    EXPECT_EQ(Bytes(header.begin() + 8, header.end()), (Bytes{8, 6, 0, 0, 0}));
    const auto n = static_cast<std::size_t>(size);
    // Each row has one filter byte before its pixels: for n = 16 that is 16 * 65 = 1040 bytes.
    Bytes filtered(n * (n * 4 + 1));
    uLongf filteredSize = filtered.size();
    EXPECT_EQ(uncompress(filtered.data(), &filteredSize, compressed.data(), compressed.size()),
              Z_OK)
        << "the image data is no whole zlib stream with its checksum";
    // uncompress also succeeds on a stream shorter than the buffer, so the size it reports is
    // checked separately.
    EXPECT_EQ(filteredSize, filtered.size());
    return Image{size, Unfilter(filtered, n)};
}

TEST(IconImages, EachPngHoldsThePixelsOfTheIconsImageOfItsSize) {
    const Bytes ico = ReadFile(QUORVEL_ICON);
    ASSERT_GT(ico.size(), 6u) << QUORVEL_ICON;
    const std::map<int, Image> icons = ReadIco(ico);
    // Without a fixed count, an icon with fewer images would pass by comparing less.
    ASSERT_EQ(icons.size(), 3u);
    for (const auto& [size, icon] : icons) {
        SCOPED_TRACE(size);
        const std::string path =
            std::string(QUORVEL_ICON_PNG_DIR "/quorvel-") + std::to_string(size) + ".png";
        const Image png = ReadPng(ReadFile(path));
        ASSERT_EQ(png.Size, size) << path;
        EXPECT_EQ(png.Rgba, icon.Rgba) << path;
    }
}

} // namespace
