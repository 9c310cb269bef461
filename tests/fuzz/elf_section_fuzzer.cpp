// The fuzz target of the Linux backend's ELF section reader. The input stands for the file that
// the program reads its version structure from: any bytes at all. The reader is asked for the
// version section, for the section name table and for a name no file has; whatever it gives
// must be bytes that the file holds. Under the address sanitizer a read past the reader's copies
// of the section and name tables ends the run, and libFuzzer's memory limit one whose size came
// unchecked from the file; a section that is not the file's aborts it, which the fuzzer reports
// as a crash.
//
// The same code runs with libFuzzer (preset fuzz, bench/fuzz_version.sh --elf) and in the native
// build's replay of the committed inputs (replay_main.cpp).
#include "ui/gtk/ElfSection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    for (std::string_view name : {"quorvel_version", ".shstrtab", "absent"}) {
        std::istringstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> section = ui::gtk::ReadElfSection(in, name);
        if (!section.empty() && std::search(file.begin(), file.end(), section.begin(),
                                            section.end(), [](char a, std::uint8_t b) {
                                                return static_cast<std::uint8_t>(a) == b;
                                            }) == file.end()) {
            std::fprintf(stderr, "elf_section_fuzzer: the section %.*s is not bytes of the file\n",
                         static_cast<int>(name.size()), name.data());
            std::abort();
        }
    }
    return 0;
}
