// Writes the seed corpus of the version parser's fuzz target: the version data of quorvel.exe
// as windres compiles it from version.rc, and variants of it at the places where the program's
// lookup of "FileVersion" takes another way. The seeds are committed (tests/fuzz/corpus); run
// this again only to remake them, for example after version.rc has changed.
//
// Usage: quorvel_make_version_seeds DIRECTORY
#include "VersionResource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t HeaderSize = 6; // wLength, wValueLength, wType
// Where the value of the entry "FileVersion" starts: after the header, the key with its NUL and
// the padding.
constexpr std::size_t FileVersionValue = 32;

std::size_t Align4(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

std::uint16_t Word(const Bytes& data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

void Put16(Bytes& data, std::size_t at, std::size_t value) {
    data[at] = static_cast<std::uint8_t>(value & 0xFF);
    data[at + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

Bytes Utf16(std::u16string_view units) {
    Bytes out;
    for (char16_t unit : units) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

// Where the node with this key starts: the key follows the node's header.
std::size_t NodeAt(const Bytes& data, std::u16string_view key) {
    const Bytes pattern = Utf16(key);
    const auto found = std::search(data.begin(), data.end(), pattern.begin(), pattern.end());
    if (found == data.end()) {
        std::fprintf(stderr, "make_version_seeds: the version data has no node for a key\n");
        std::exit(1);
    }
    return static_cast<std::size_t>(found - data.begin()) - HeaderSize;
}

// A text entry "FileVersion" laid out as windres does, with `value` and its NUL.
Bytes FileVersionEntry(std::u16string_view value) {
    Bytes entry(HeaderSize);
    const Bytes key = Utf16(u"FileVersion");
    entry.insert(entry.end(), key.begin(), key.end());
    entry.resize(Align4(entry.size() + 2), 0);
    const Bytes text = Utf16(value);
    entry.insert(entry.end(), text.begin(), text.end());
    entry.resize(entry.size() + 2, 0);
    Put16(entry, 0, entry.size());
    Put16(entry, 2, value.size() + 1);
    Put16(entry, 4, 1);
    return entry;
}

// The data with the entry "FileVersion" replaced by `entry`, or removed without one; the
// lengths of the string table, StringFileInfo and the root follow. The entry is not the last
// of its table, so each of them grows or shrinks by the change of its DWORD-padded size.
Bytes WithFileVersion(Bytes data, const std::optional<Bytes>& entry) {
    const std::size_t at = NodeAt(data, u"FileVersion");
    const std::size_t oldSize = Align4(Word(data, at));
    Bytes padded = entry.value_or(Bytes{});
    padded.resize(Align4(padded.size()), 0);
    const std::size_t ancestors[] = {0, NodeAt(data, u"StringFileInfo"), NodeAt(data, u"041103A4")};
    data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(at + oldSize));
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), padded.begin(), padded.end());
    for (std::size_t node : ancestors)
        Put16(data, node, Word(data, node) - oldSize + padded.size());
    return data;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvel_make_version_seeds DIRECTORY\n");
        return 2;
    }
    const auto resource = QuorvelVersionResource();
    const Bytes real(resource.begin(), resource.end());
    const std::size_t fileVersion = NodeAt(real, u"FileVersion");
    // Inside the value "1.0.0.2", after "1.0".
    const std::size_t insideValue = fileVersion + FileVersionValue + 6;

    Bytes otherBlock = real;
    const Bytes usEnglish = Utf16(u"040904B0");
    std::copy(usEnglish.begin(), usEnglish.end(),
              otherBlock.begin() +
                  static_cast<std::ptrdiff_t>(NodeAt(real, u"041103A4") + HeaderSize));
    Bytes rootEndsInEntry = real;
    Put16(rootEndsInEntry, 0, insideValue);
    const std::u16string nonAscii = u"版1.0.0.2 \U0001F600" + std::u16string(1, char16_t(0xD800));

    const std::pair<const char*, Bytes> seeds[] = {
        {"real", real},
        // The only block is for US English, so the lookup finds no block.
        {"other_block", otherBlock},
        // The block holds every entry but "FileVersion".
        {"no_file_version", WithFileVersion(real, std::nullopt)},
        // Japanese, a surrogate pair and a lone surrogate to convert to UTF-8.
        {"non_ascii_text", WithFileVersion(real, FileVersionEntry(nonAscii))},
        // The data ends inside "FileVersion": the load fails.
        {"cut_short", Bytes(real.begin(), real.begin() + static_cast<std::ptrdiff_t>(insideValue))},
        // The root ends inside "FileVersion": the load succeeds, the lookup fails.
        {"root_ends_in_entry", rootEndsInEntry},
    };
    const std::filesystem::path directory = argv[1];
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(directory / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_version_seeds: cannot write %s\n",
                         (directory / name).c_str());
            return 1;
        }
    }
    std::printf("make_version_seeds: %zu seeds in %s\n", std::size(seeds), directory.c_str());
    return 0;
}
