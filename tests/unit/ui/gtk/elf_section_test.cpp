// The Linux backend's reader of a section of an ELF file: the version structure in a program
// built as the Linux program is (quorvel_embed_version), read back as the palette's "?" reads
// it; the same bytes in objects that binutils writes in each class and byte order, as written
// and damaged at every field the reader follows, which must give nothing, never a read outside
// the file (the sanitizers watch).
#include "VersionResource.h"
#include "VersionSection.h"
#include "support/QuorvelFixture.h"
#include "ui/gtk/ElfSection.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

using namespace ui;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the resource into a vector, so that one comparison with the reader's result covers both
// length and content.
Bytes VersionData() {
    const auto data = QuorvelVersionResource();
    return {data.begin(), data.end()};
}

// Serves the bytes from memory, so a damaged file is never written to disk. The string is built
// from a pair of iterators, which keeps the zero bytes inside the file.
Bytes FromStream(const Bytes& file, std::string_view name) {
    std::istringstream in(std::string(file.begin(), file.end()), std::ios::binary);
    return gtk::ReadElfSection(in, name);
}

// An object that objcopy wrote with the version structure as its section 1, and where its
// fields are. The places are this test's own reading of the format; Check holds them against
// what binutils wrote before a case damages the file through them.
struct Object {
    std::string Format;
    Bytes File;
    bool Is64 = false;
    // Is64 and Big come from the table in Objects(), not from the file's identification bytes. A
    // case can therefore overwrite those bytes and the accessors below still find every field.
    bool Big = false;

    static constexpr std::size_t Version = 1; // the index of the section quorvel_version

    // The width of the fields that grow with the class: file offsets and sizes. The header's
    // counts and indexes stay 2 bytes wide, a section's name and type 4, so those callers pass the
    // width themselves.
    std::size_t Word() const { return Is64 ? 8 : 4; }

    // Takes the most significant byte first, whichever end it is stored at. Little-endian bytes 05
    // 00 with size 2: the first turn reads 00 at at + 1, the second 05 at at, giving 5. A place
    // outside File throws from at().
    std::uint64_t Get(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | File.at(at + (Big ? i : size - 1 - i));
        return value;
    }
    // The mirror of Get: turn i stores bits 8 * i and up, lowest byte first, and puts it last in a
    // big-endian file. Bits of the value beyond size bytes are dropped.
    void Put(std::size_t at, std::size_t size, std::uint64_t value) {
        for (std::size_t i = 0; i < size; ++i)
            File.at(at + (Big ? size - 1 - i : i)) = static_cast<std::uint8_t>(value >> 8 * i);
    }

    // The file header's fields.
    std::size_t ShOff() const { return Is64 ? 0x28 : 0x20; }
    std::size_t ShEntSize() const { return Is64 ? 0x3A : 0x2E; }
    std::size_t ShNum() const { return Is64 ? 0x3C : 0x30; }
    std::size_t ShStrNdx() const { return Is64 ? 0x3E : 0x32; }
    // Read from the file at each call, so the answer changes once a case has overwritten the
    // index.
    std::size_t Names() const { return static_cast<std::size_t>(Get(ShStrNdx(), 2)); }

    // A section header's fields.
    std::size_t Header(std::size_t index) const {
        // Follows the table offset and entry size now stored in the file, so a case must work out
        // any header's place before it damages either. With the table at 0x100 and 40-byte
        // entries, section 1 is at 0x128.
        return static_cast<std::size_t>(Get(ShOff(), Word()) + index * Get(ShEntSize(), 2));
    }
    std::size_t Name(std::size_t index) const { return Header(index); }
    std::size_t Type(std::size_t index) const { return Header(index) + 4; }
    // Name and type take 8 bytes in both classes; the flags and address after them take 4 bytes
    // each in the 32-bit class and 8 in the 64-bit one, hence 0x10 and 0x18.
    std::size_t Offset(std::size_t index) const { return Header(index) + (Is64 ? 0x18 : 0x10); }
    std::size_t Size(std::size_t index) const { return Header(index) + (Is64 ? 0x20 : 0x14); }

    // The largest value a Word() field can hold. In the 64-bit class a table offset of MaxWord() -
    // 8 plus five 64-byte headers wraps to 311, which a bounds check on the bare sum could take
    // for a place inside the file.
    std::uint64_t MaxWord() const {
        return Is64 ? std::numeric_limits<std::uint64_t>::max() : 0xFFFFFFFF;
    }

    // The cases lean on the count of five: index 5 is the first one past the table, and Header(4)
    // is its last entry. A failed ASSERT leaves only this function, so the caller has to ask for
    // fatal failures itself.
    void Check() const {
        ASSERT_EQ(Get(ShNum(), 2), 5u) << Format;
        ASSERT_EQ(Get(Type(Version), 4), 1u) << Format << ": not SHT_PROGBITS";
        ASSERT_EQ(Get(Type(Names()), 4), 3u) << Format << ": not SHT_STRTAB";
        // Takes the place of a header field, not an offset: it reads the file offset stored there
        // and turns that into an iterator.
        const auto at = [this](std::size_t field) {
            return File.begin() + static_cast<std::ptrdiff_t>(Get(field, Word()));
        };
        // The closing zero is part of the comparison, so a longer name with the same beginning
        // does not pass.
        const std::string wanted = std::string(QUORVEL_VERSION_SECTION) + '\0';
        const auto name = at(Offset(Names())) + static_cast<std::ptrdiff_t>(Get(Name(Version), 4));
        ASSERT_EQ(std::string(name, name + static_cast<std::ptrdiff_t>(wanted.size())), wanted)
            << Format;
        ASSERT_EQ(Bytes(at(Offset(Version)), at(Offset(Version)) + static_cast<std::ptrdiff_t>(
                                                                       Get(Size(Version), Word()))),
                  VersionData())
            << Format;
    }
};

// EXPECT is used because ASSERT cannot return from a function with a result. An object that is
// missing stays in the list with an empty File, and Check's first Get then throws.
std::vector<Object> Objects() {
    struct Format {
        const char* Name;
        bool Is64;
        bool Big;
    };
    const Format formats[] = {{"elf32-i386", false, false},
                              {"elf32-big", false, true},
                              {"elf64-x86-64", true, false},
                              {"elf64-big", true, true}};
    std::vector<Object> objects;
    for (const Format& format : formats) {
        std::ifstream in(std::string(QUORVEL_ELF_DIR "/") + format.Name + ".o", std::ios::binary);
        Bytes file{std::istreambuf_iterator<char>(in), {}};
        EXPECT_FALSE(file.empty()) << format.Name << ": no object";
        objects.push_back({format.Name, std::move(file), format.Is64, format.Big});
    }
    return objects;
}

TEST(ElfSection, ReadsTheVersionStructureInEachClassAndByteOrderAndNothingFromADamagedFile) {
    struct Case {
        const char* what;
        // Gets the whole Object, so that a case can find its field in any class and byte order
        // instead of naming a fixed place.
        std::function<void(Object&)> damage;
        bool found;
        std::string_view name = QUORVEL_VERSION_SECTION;
    };
    const std::size_t v = Object::Version;
    // Cuts stop one byte short of a whole structure: 15 of 16, 51 of 52, 63 of 64. Where the name
    // runs off its table, the size is set to the name's start plus 15, the length of
    // quorvel_version, which leaves the closing zero just outside.
    const Case cases[] = {
        {"as written", [](Object&) {}, true},
        {"another magic number", [](Object& o) { o.File[1] = 'e'; }, false},
        {"an unknown class", [](Object& o) { o.File[4] = 3; }, false},
        {"an unknown byte order", [](Object& o) { o.File[5] = 0; }, false},
        {"an unknown ELF version", [](Object& o) { o.File[6] = 2; }, false},
        {"empty", [](Object& o) { o.File.clear(); }, false},
        {"cut inside the identification", [](Object& o) { o.File.resize(15); }, false},
        {"cut inside the file header", [](Object& o) { o.File.resize(o.Is64 ? 63 : 51); }, false},
        {"cut inside the section table", [](Object& o) { o.File.resize(o.Header(4) + 8); }, false},
        {"no section table", [](Object& o) { o.Put(o.ShOff(), o.Word(), 0); }, false},
        {"the section table past the end",
         [](Object& o) { o.Put(o.ShOff(), o.Word(), o.File.size() - 8); }, false},
        {"the section table's offset wrapping round",
         [](Object& o) { o.Put(o.ShOff(), o.Word(), o.MaxWord() - 8); }, false},
        {"more sections than the file holds", [](Object& o) { o.Put(o.ShNum(), 2, 0xFFFF); },
         false},
        {"no sections", [](Object& o) { o.Put(o.ShNum(), 2, 0); }, false},
        {"section headers smaller than the class's", [](Object& o) { o.Put(o.ShEntSize(), 2, 16); },
         false},
        {"the name table's index past the last section",
         [](Object& o) { o.Put(o.ShStrNdx(), 2, 5); }, false},
        {"the name table past the end",
         [](Object& o) { o.Put(o.Offset(o.Names()), o.Word(), o.File.size() - 8); }, false},
        {"the name table's size wrapping round",
         [](Object& o) { o.Put(o.Size(o.Names()), o.Word(), o.MaxWord() - 8); }, false},
        {"the name table without bytes in the file (SHT_NOBITS)",
         [](Object& o) { o.Put(o.Type(o.Names()), 4, 8); }, false},
        {"a name past the name table, before the section",
         [](Object& o) { o.Put(o.Name(0), 4, o.Get(o.Size(o.Names()), o.Word())); }, false},
        {"the section's name past the name table",
         [v](Object& o) { o.Put(o.Name(v), 4, 0xFFFFFFFF); }, false},
        {"the section's name running off the end of the name table",
         [v](Object& o) { o.Put(o.Size(o.Names()), o.Word(), o.Get(o.Name(v), 4) + 15); }, false},
        {"the section's bytes past the end",
         [v](Object& o) { o.Put(o.Offset(v), o.Word(), o.File.size() - 16); }, false},
        {"the section's size past the end",
         [v](Object& o) { o.Put(o.Size(v), o.Word(), o.File.size()); }, false},
        {"the section's size wrapping round",
         [v](Object& o) { o.Put(o.Size(v), o.Word(), o.MaxWord() - 16); }, false},
        {"the section without bytes in the file (SHT_NOBITS)",
         [v](Object& o) { o.Put(o.Type(v), 4, 8); }, false},
        {"no section of that name", [](Object&) {}, false, ".data"},
        {"only a section whose name the asked one begins with", [](Object&) {}, false,
         "quorvel_version.x"},
        {"only a section whose name begins with the asked one", [](Object&) {}, false,
         "quorvel_versio"},
    };
    for (const Object& written : Objects()) {
        written.Check();
        if (testing::Test::HasFatalFailure())
            return;
        for (const Case& c : cases) {
            // Each case damages a fresh copy, so no damage carries over to the next.
            Object object = written;
            c.damage(object);
            EXPECT_EQ(FromStream(object.File, c.name), c.found ? VersionData() : Bytes{})
                << object.Format << ": " << c.what;
        }
    }
}

// The version structure as the Linux program carries it: quorvel_embed_version compiled it from
// version.rc without MinGW, and the bytes in the program's file are the very bytes windres gives
// quorvel.exe, which the palette's "?" reads as the file version.
TEST(ElfSection, ProgramBuiltWithTheVersionSectionCarriesWindresBytesThatReadAsVersion1002) {
    const Bytes section = gtk::ReadElfSection(QUORVEL_VERSION_PROBE, QUORVEL_VERSION_SECTION);
    EXPECT_EQ(section, VersionData());

    // The version is read from the bytes taken out of the program's file, so this covers the way
    // from section to text.
    HeadlessRun run;
    run.Platform.SetVersionData(section);
    EXPECT_EQ(ReadFileVersion(), "1.0.0.2");
}

TEST(ElfSection, GivesNothingForAFileThatCannotBeRead) {
    EXPECT_EQ(gtk::ReadElfSection(std::string(QUORVEL_ELF_DIR "/absent.o"), "quorvel_version"),
              Bytes{});
    // A directory: Linux lets it be opened for reading and fails only the read, so checking the
    // open alone would not be enough.
    EXPECT_EQ(gtk::ReadElfSection(std::string(QUORVEL_ELF_DIR), "quorvel_version"), Bytes{});
}

} // namespace
