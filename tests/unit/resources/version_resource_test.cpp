// The fixed part of the compiled version.rc, whose numbers the build hands to windres from the
// project's version: what a reader of the file's properties sees beside the text entries.
#include "VersionResource.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <span>

namespace {

// VS_FIXEDFILEINFO follows the root node's header and its key "VS_VERSION_INFO": 6 bytes, 16
// UTF-16 units with the NUL, padded to a DWORD boundary.
constexpr std::size_t kFixedPartAt = 40;
constexpr std::size_t kFixedPartSize = 52;

std::uint32_t Dword(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                      static_cast<std::uint32_t>(data[at + 3]) << 24);
}

TEST(VersionResource, FixedPartGivesVersion1002ForTheFileAndTheProduct) {
    const auto data = QuorvelVersionResource();
    ASSERT_GE(data.size(), kFixedPartAt + kFixedPartSize);
    ASSERT_EQ(static_cast<std::size_t>(data[2] | data[3] << 8), kFixedPartSize)
        << "the root's value is not the fixed part";

    struct Field {
        const char* name;
        std::uint32_t value;
    };
    // The fields in their order in the structure, one DWORD each.
    const Field fields[] = {
        {"dwSignature", 0xFEEF04BD},
        {"dwStrucVersion", 0x00010000},
        {"dwFileVersionMS", 0x00010000},
        {"dwFileVersionLS", 0x00000002},
        {"dwProductVersionMS", 0x00010000},
        {"dwProductVersionLS", 0x00000002},
        {"dwFileFlagsMask", 0x3F},
        {"dwFileFlags", 0},
        {"dwFileOS", 4},
        {"dwFileType", 1},
        {"dwFileSubtype", 0},
        {"dwFileDateMS", 0},
        {"dwFileDateLS", 0},
    };
    static_assert(sizeof fields / sizeof fields[0] * 4 == kFixedPartSize);
    std::size_t at = kFixedPartAt;
    for (const Field& field : fields) {
        EXPECT_EQ(Dword(data, at), field.value) << field.name;
        at += 4;
    }
}

} // namespace
