// Thousands of deterministic corruptions of the real version data through the platform's three
// steps, each buffer exactly as large as asked for: under the address sanitizer any read or
// write past the data or the buffer ends the run. Whatever the parser accepts must agree
// between the bounded lookup and the buffer lookup, and land inside the buffer.
#include "VersionResource.h"
#include "ui/VersionInfo.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace ui;

namespace {

const char* const Paths[] = {
    "\\StringFileInfo\\041103A4\\FileVersion",
    "\\StringFileInfo\\041103A4\\Comments",
    "\\VarFileInfo\\Translation",
    "\\StringFileInfo",
};

// One corruption: a byte, a 16-bit field (lengths and types are words) set to an edge value or
// a random one, or the data cut short.
void Mutate(std::vector<std::uint8_t>& data, std::mt19937& random) {
    if (data.empty())
        return;
    std::uniform_int_distribution<std::size_t> place(0, data.size() - 1);
    switch (random() % 4) {
    case 0:
        data[place(random)] = static_cast<std::uint8_t>(random());
        break;
    case 1: {
        const std::size_t at = place(random) & ~std::size_t{1};
        if (at + 1 < data.size()) {
            const std::uint16_t edges[] = {0,
                                           1,
                                           5,
                                           6,
                                           7,
                                           0xFFFF,
                                           0x8000,
                                           static_cast<std::uint16_t>(data.size()),
                                           static_cast<std::uint16_t>(random())};
            const std::uint16_t value = edges[random() % std::size(edges)];
            data[at] = static_cast<std::uint8_t>(value & 0xFF);
            data[at + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        break;
    }
    case 2:
        data.resize(place(random));
        break;
    default:
        data[place(random)] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        break;
    }
}

TEST(VersionInfoFuzz, CorruptedDataNeverReadsOrWritesOutsideItsBuffers) {
    const auto real = QuorvelVersionResource();
    std::mt19937 random(20261215);
    int loaded = 0;
    int read = 0;
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::uint8_t> data(real.begin(), real.end());
        const unsigned mutations = 1 + random() % 4;
        for (unsigned m = 0; m < mutations; ++m)
            Mutate(data, random);
        data.shrink_to_fit();

        for (const char* path : Paths) {
            const std::vector<std::uint8_t> exact(data);
            (void)FindVersionText(exact, path);
        }
        std::vector<std::uint8_t> buffer(VersionBufferSize(data));
        if (buffer.empty() || !LoadVersionBuffer(data, buffer))
            continue;
        ++loaded;
        for (const char* path : Paths) {
            const char* value = nullptr;
            const std::optional<std::string> text = FindVersionText(data, path);
            ASSERT_EQ(QueryVersionText(buffer.data(), path, value), text.has_value())
                << "round " << round << " " << path;
            if (!text)
                continue;
            ++read;
            const auto* at = reinterpret_cast<const std::uint8_t*>(value);
            ASSERT_TRUE(at >= buffer.data() && at + text->size() < buffer.data() + buffer.size())
                << "round " << round;
            ASSERT_EQ(std::strlen(value), text->size()) << "round " << round;
            ASSERT_EQ(value, *text) << "round " << round;
        }
    }
    // The corruptions must leave enough data loadable and readable to exercise the lookups.
    EXPECT_GT(loaded, 500);
    EXPECT_GT(read, 500);
}

} // namespace
