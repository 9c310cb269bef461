// The version structure parser on the real compiled version.rc, on data cut short or corrupted
// at the places a reader could trip over, and on texts that need more room as UTF-8.
#include "VersionResource.h"
#include "support/VersionBuilder.h"
#include "ui/VersionInfo.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Each part of the path names a node one level deeper below the root, so damage to any of the
// three can stop the lookup.
const char* const FileVersionPath = "\\StringFileInfo\\041103A4\\FileVersion";

// Returns a fresh copy that the caller owns, since the cases below resize and overwrite it in
// place.
std::vector<std::uint8_t> RealData() {
    const auto data = QuorvelVersionResource();
    return {data.begin(), data.end()};
}

// Where the node with this key starts in `data`.
std::size_t NodeAt(const std::vector<std::uint8_t>& data, std::u16string_view key) {
    // Keys are stored as UTF-16 with the low byte first, so "F" is searched for as the bytes 46
    // 00. The closing NUL is not part of the pattern, so a longer key that begins the same way
    // would match too.
    std::vector<std::uint8_t> pattern;
    for (char16_t unit : key) {
        pattern.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        pattern.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // The first match counts, so the key's text must not occur earlier in the data than the node
    // meant.
    const auto found = std::search(data.begin(), data.end(), pattern.begin(), pattern.end());
    EXPECT_NE(found, data.end()) << "no node for the key";
    // Three 16-bit words stand before the key: the node's length, its value's length and its type.
    // Stepping back 6 bytes makes offsets 0 and 2 from the result the two length fields.
    return static_cast<std::size_t>(found - data.begin()) - 6;
}

// Tells which step refused the data: damage to the root shows at load, damage below it only when a
// query walks there.
enum class Outcome { LoadFails, QueryFails, Reads };

// The text stays empty unless the outcome is Reads.
struct Result {
    Outcome outcome;
    std::string text;
};

// The data through the platform's three steps, each buffer exactly as large as asked for, so
// that the address sanitizer sees any read or write past it.
Result ReadThroughBuffer(const std::vector<std::uint8_t>& resource, std::string_view path) {
    const std::vector<std::uint8_t> exact(resource);
    // The size comes from the data itself; a size of 0 counts as a refusal to load.
    std::vector<std::uint8_t> buffer(VersionBufferSize(exact));
    if (buffer.empty() || !LoadVersionBuffer(exact, buffer))
        return {Outcome::LoadFails, {}};
    const char* value = nullptr;
    if (!QueryVersionText(buffer.data(), path, value))
        return {Outcome::QueryFails, {}};
    // The value must point into the buffer and end with a NUL there, because the string built
    // below reads up to that NUL. The string is a copy, as the buffer goes when this function
    // returns.
    const auto* at = reinterpret_cast<const std::uint8_t*>(value);
    const std::uint8_t* end = buffer.data() + buffer.size();
    EXPECT_GE(at, buffer.data());
    EXPECT_LT(at, end);
    EXPECT_NE(std::find(at, end, std::uint8_t{0}), end) << "text not terminated inside the buffer";
    return {Outcome::Reads, std::string(value)};
}

TEST(VersionInfo, RealDataGivesTheJapaneseBlocksEntries) {
    const auto data = RealData();
    EXPECT_EQ(FindVersionText(data, FileVersionPath), "1.0.0.2");
    EXPECT_EQ(FindVersionText(data, "\\StringFileInfo\\041103A4\\ProductVersion"), "1.0.0.0");
    // An entry that is present but empty gives an empty text, not std::nullopt, which stands for
    // an entry not found.
    EXPECT_EQ(FindVersionText(data, "\\StringFileInfo\\041103A4\\CompanyName"), "");
    // Keys compare without regard to case, as the system's lookup does.
    EXPECT_EQ(FindVersionText(data, "\\stringfileinfo\\041103a4\\fileversion"), "1.0.0.2");
    // No other block, no binary value as text, no prefix of a key.
    EXPECT_EQ(FindVersionText(data, "\\StringFileInfo\\040904B0\\FileVersion"), std::nullopt);
    EXPECT_EQ(FindVersionText(data, "\\VarFileInfo\\Translation"), std::nullopt);
    EXPECT_EQ(FindVersionText(data, "\\"), std::nullopt);
    EXPECT_EQ(FindVersionText(data, "\\StringFileInfo\\041103A4\\FileVer"), std::nullopt);

    const Result read = ReadThroughBuffer(data, FileVersionPath);
    EXPECT_EQ(read.outcome, Outcome::Reads);
    EXPECT_EQ(read.text, "1.0.0.2");
}

TEST(VersionInfo, TruncatedOrCorruptedDataFailsAtLoadOrLookup) {
    using Mutate = std::function<void(std::vector<std::uint8_t>&)>;
    // The returned function looks for the node only when it runs, in the copy it is given. Field 0
    // is the node's length in bytes, field 2 the length of its value, which for texts counts
    // 16-bit units.
    const auto setWord = [](std::u16string_view key, std::size_t field, std::size_t value) {
        return [key, field, value](std::vector<std::uint8_t>& d) {
            versiontest::Put16(d, NodeAt(d, key) + field, value);
        };
    };
    const auto length = [&](std::u16string_view key, std::size_t value) {
        return setWord(key, 0, value);
    };
    struct Case {
        const char* what;
        Mutate mutate;
        Outcome outcome;
        std::string text;
    };
    const Case cases[] = {
        {"no data", [](auto& d) { d.clear(); }, Outcome::LoadFails, {}},
        {"shorter than a node header", [](auto& d) { d.resize(5); }, Outcome::LoadFails, {}},
        {"cut inside the root key", [](auto& d) { d.resize(20); }, Outcome::LoadFails, {}},
        {"cut one byte short", [](auto& d) { d.pop_back(); }, Outcome::LoadFails, {}},
        {"root longer than the data", length(u"VS_VERSION_INFO", 0xFFFF), Outcome::LoadFails, {}},
        {"root shorter than its header", length(u"VS_VERSION_INFO", 4), Outcome::LoadFails, {}},
        {"root key not VS_VERSION_INFO", [](auto& d) { d[6] = 'W'; }, Outcome::LoadFails, {}},
        {"fixed part past the root", setWord(u"VS_VERSION_INFO", 2, 0x400), Outcome::LoadFails, {}},
        {"root ends before its children", length(u"VS_VERSION_INFO", 92), Outcome::QueryFails, {}},
        {"string table past StringFileInfo", length(u"041103A4", 0x1000), Outcome::QueryFails, {}},
        {"block for US English",
         [](auto& d) {
             // Adding 6 goes from the node back to its key. The new key also has 8 characters, so
             // only the low byte of each unit changes and every length stays valid.
             const std::size_t key = NodeAt(d, u"041103A4") + 6;
             for (std::size_t i = 0; i < 8; ++i)
                 d[key + 2 * i] = static_cast<std::uint8_t>("040904B0"[i]);
         },
         Outcome::QueryFails,
         {}},
        {"malformed sibling before the entry", length(u"CompanyName", 0), Outcome::QueryFails, {}},
        {"entry of length 0", length(u"FileVersion", 0), Outcome::QueryFails, {}},
        {"entry past its table", length(u"FileVersion", 0x400), Outcome::QueryFails, {}},
        {"entry cut inside its key", length(u"FileVersion", 12), Outcome::QueryFails, {}},
        {"entry cut inside its value", length(u"FileVersion", 44), Outcome::QueryFails, {}},
        {"value longer than its entry", setWord(u"FileVersion", 2, 9), Outcome::QueryFails, {}},
        {"entry without its NUL", setWord(u"FileVersion", 2, 7), Outcome::Reads, "1.0.0.2"},
        {"value ends early at a NUL", [](auto& d) { d[NodeAt(d, u"FileVersion") + 32 + 6] = 0; },
         Outcome::Reads, "1.0"},
        {"malformed entry after the one read", length(u"InternalName", 0), Outcome::Reads,
         "1.0.0.2"},
    };
    for (const Case& c : cases) {
        // Each case starts from undamaged data, so corruptions never add up from one case to the
        // next.
        std::vector<std::uint8_t> data = RealData();
        c.mutate(data);
        const Result read = ReadThroughBuffer(data, FileVersionPath);
        EXPECT_EQ(read.outcome, c.outcome) << c.what;
        EXPECT_EQ(read.text, c.text) << c.what;
        // The bounded lookup on the bare data agrees whenever the data loads.
        if (c.outcome != Outcome::LoadFails) {
            // Only whether a text is found is compared here. For data that fails to load, the test
            // demands nothing of the bounded lookup.
            EXPECT_EQ(FindVersionText(data, FileVersionPath).has_value(),
                      c.outcome == Outcome::Reads)
                << c.what;
        }
    }
}

TEST(VersionInfo, LoadRefusesABufferSmallerThanAskedFor) {
    const auto data = RealData();
    // One byte too few is the closest miss. The subtraction relies on the real data giving a size
    // above 0.
    std::vector<std::uint8_t> buffer(VersionBufferSize(data) - 1);
    EXPECT_FALSE(LoadVersionBuffer(data, buffer));
}

TEST(VersionInfo, TextsComeAsUtf8WhateverRoomTheyNeed) {
    using versiontest::Block;
    using versiontest::Text;
    struct Case {
        const char* what;
        std::u16string value;
        std::string utf8;
    };
    // A surrogate pair becomes one four-byte character, while each lone surrogate becomes U+FFFD,
    // three bytes, and its neighbours are kept. The long text grows from 8000 bytes to 12000, and
    // its 8000 bytes still fit a 16-bit length field.
    const Case cases[] = {
        {"Japanese", u"版1.0", "版1.0"},
        {"surrogate pair", u"\U0001F600", "\U0001F600"},
        {"lone surrogates", std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)},
         "a\uFFFDb\uFFFD"},
        // Three bytes of UTF-8 for every two of the data: the most a text can grow.
        {"long Japanese text", std::u16string(4000, u'版'),
         [] {
             std::string s;
             for (int i = 0; i < 4000; ++i)
                 s += "版";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        // The block and entry keys must match those in FileVersionPath, or the query would find
        // nothing.
        const auto data = versiontest::Bytes(
            versiontest::VersionInfo({Block(u"041103A4", {Text(u"FileVersion", c.value)})}));
        const Result read = ReadThroughBuffer(data, FileVersionPath);
        EXPECT_EQ(read.outcome, Outcome::Reads) << c.what;
        EXPECT_EQ(read.text, c.utf8) << c.what;
    }
}

} // namespace
