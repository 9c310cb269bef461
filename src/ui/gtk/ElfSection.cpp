#include "ElfSection.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>

namespace ui::gtk {

namespace {

constexpr std::uint32_t ShtNobits = 8; // a section that takes no room in the file

// Where the fields are in the file header and in a section header, for each class of file.
struct Layout {
    std::size_t HeaderSize;
    std::size_t ShOff, ShOffSize, ShEntSize, ShNum, ShStrNdx;
    std::size_t SectionHeaderSize;
    std::size_t Offset, Size, WordSize; // sh_offset and sh_size, both WordSize bytes
};
constexpr Layout Elf32{52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 0x10, 0x14, 4};
constexpr Layout Elf64{64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 0x18, 0x20, 8};
constexpr std::size_t IdentSize = 16;

// Bounded reads from a stream whose size is taken once: a read that would end past it fails
// before the stream is touched.
class File {
  public:
    explicit File(std::istream& in) : FIn(in) {
        FIn.seekg(0, std::ios::end);
        const std::streamoff size = FIn.tellg();
        FSize = FIn && size > 0 ? static_cast<std::uint64_t>(size) : 0;
    }

    // True when [at, at + size) lies inside the file.
    bool Holds(std::uint64_t at, std::uint64_t size) const {
        return at <= FSize && size <= FSize - at;
    }

    bool Read(std::uint64_t at, std::span<std::uint8_t> out) {
        if (!Holds(at, out.size()))
            return false;
        FIn.clear();
        FIn.seekg(static_cast<std::streamoff>(at));
        FIn.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return FIn && FIn.gcount() == static_cast<std::streamsize>(out.size());
    }

    // The `size` bytes at `at`, or nothing (empty) when they are not all in the file.
    std::vector<std::uint8_t> Bytes(std::uint64_t at, std::uint64_t size) {
        if (!Holds(at, size))
            return {};
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        return Read(at, bytes) ? bytes : std::vector<std::uint8_t>{};
    }

  private:
    std::istream& FIn;
    std::uint64_t FSize = 0;
};

// An unsigned field of `size` bytes at `at`, in the file's byte order.
std::uint64_t Field(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size,
                    bool bigEndian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[at + (bigEndian ? i : size - 1 - i)];
    return value;
}

struct Section {
    std::uint64_t Name; // the offset of its name in the section name table
    std::uint64_t Type;
    std::uint64_t Offset;
    std::uint64_t Size;
};

} // namespace

std::vector<std::uint8_t> ReadElfSection(std::istream& in, std::string_view name) {
    File file(in);
    std::array<std::uint8_t, Elf64.HeaderSize> header{};
    if (!file.Read(0, std::span(header).first(IdentSize)))
        return {};
    const std::uint8_t magic[] = {0x7F, 'E', 'L', 'F'};
    const std::uint8_t elfClass = header[4];
    const std::uint8_t encoding = header[5];
    if (!std::equal(std::begin(magic), std::end(magic), header.begin()) ||
        (elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2) || header[6] != 1)
        return {};
    const Layout& layout = elfClass == 2 ? Elf64 : Elf32;
    const bool big = encoding == 2;
    if (!file.Read(0, std::span(header).first(layout.HeaderSize)))
        return {};

    // count * entrySize is below 2^32: both are 16-bit fields.
    const std::uint64_t count = Field(header, layout.ShNum, 2, big);
    const std::uint64_t entrySize = Field(header, layout.ShEntSize, 2, big);
    const std::uint64_t namesIndex = Field(header, layout.ShStrNdx, 2, big);
    const std::uint64_t tableAt = Field(header, layout.ShOff, layout.ShOffSize, big);
    if (entrySize < layout.SectionHeaderSize || namesIndex >= count)
        return {};
    const std::vector<std::uint8_t> table = file.Bytes(tableAt, count * entrySize);
    if (table.empty())
        return {};
    const auto section = [&](std::uint64_t index) {
        const auto bytes = std::span(table).subspan(index * entrySize, layout.SectionHeaderSize);
        return Section{Field(bytes, 0, 4, big), Field(bytes, 4, 4, big),
                       Field(bytes, layout.Offset, layout.WordSize, big),
                       Field(bytes, layout.Size, layout.WordSize, big)};
    };

    const Section namesSection = section(namesIndex);
    if (namesSection.Type == ShtNobits)
        return {};
    const std::vector<std::uint8_t> names = file.Bytes(namesSection.Offset, namesSection.Size);
    for (std::uint64_t index = 0; index < count; ++index) {
        const Section s = section(index);
        if (s.Name >= names.size())
            return {};
        // The name matches when the table holds `name` and then its NUL at the name's offset.
        const auto at = std::span(names).subspan(static_cast<std::size_t>(s.Name));
        if (at.size() <= name.size() || at[name.size()] != 0 ||
            !std::equal(name.begin(), name.end(), at.begin(),
                        [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
            continue;
        if (s.Type == ShtNobits)
            return {};
        return file.Bytes(s.Offset, s.Size);
    }
    return {};
}

std::vector<std::uint8_t> ReadElfSection(const std::string& path, std::string_view name) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    return ReadElfSection(file, name);
}

} // namespace ui::gtk
