// The fuzz target of the version parser. The input stands for the version resource that a
// backend hands over for an executable, and goes through every step the program takes with it:
// the bounded lookup on the bare data, then the version API's size, load into a buffer exactly
// as large as asked for, and lookups in that buffer, for every path that the program and the
// tests read. Under the address sanitizer any read or write past the data or the buffer ends the
// run; a broken agreement between the steps aborts it, which the fuzzer reports as a crash.
//
// The same code runs with libFuzzer (preset fuzz, bench/fuzz_version.sh) and in the native
// build's replay of the committed inputs (replay_main.cpp).
#include "ui/VersionInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string_view Paths[] = {
    "\\StringFileInfo\\041103A4\\FileVersion",
    "\\StringFileInfo\\041103A4\\ProductVersion",
    "\\StringFileInfo\\041103A4\\CompanyName",
    "\\StringFileInfo\\041103A4\\Comments",
    "\\stringfileinfo\\041103a4\\fileversion",
    "\\StringFileInfo\\041103A4\\FileVer",
    "\\StringFileInfo\\040904B0\\FileVersion",
    "\\StringFileInfo",
    "\\VarFileInfo\\Translation",
    "\\",
};

void Check(bool agreed, const char* what, std::string_view path = {}) {
    if (agreed)
        return;
    std::fprintf(stderr, "version_info_fuzzer: %s%s%.*s\n", what, path.empty() ? "" : ", at ",
                 static_cast<int>(path.size()), path.data());
    std::abort();
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing above
// U+10FFFF.
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t more = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            c = lead & 0x1Fu;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            c = lead & 0x0Fu;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            c = lead & 0x07u;
            least = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = c << 6 | (next & 0x3Fu);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return false;
        i += more + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> resource(data, size);

    std::vector<std::optional<std::string>> texts;
    for (std::string_view path : Paths) {
        texts.push_back(ui::FindVersionText(resource, path));
        if (texts.back())
            Check(IsUtf8(*texts.back()), "the bounded lookup gives malformed UTF-8", path);
    }

    const std::uint32_t bufferSize = ui::VersionBufferSize(resource);
    if (bufferSize == 0)
        return 0;
    // The buffers are filled with a pattern, as the program's buffer from new is not cleared:
    // whatever a lookup reads there, the load must have written.
    std::vector<std::uint8_t> smaller(bufferSize - 1, 0xA5);
    Check(!ui::LoadVersionBuffer(resource, smaller), "loads into a buffer smaller than asked for");
    std::vector<std::uint8_t> buffer(bufferSize, 0xA5);
    if (!ui::LoadVersionBuffer(resource, buffer))
        return 0;

    const std::uint8_t* const end = buffer.data() + buffer.size();
    for (std::size_t i = 0; i < std::size(Paths); ++i) {
        const std::string_view path = Paths[i];
        const char* const unset = "unset";
        const char* value = unset;
        const bool found = ui::QueryVersionText(buffer.data(), path, value);
        Check(found == texts[i].has_value(), "the buffer lookup and the bounded lookup disagree",
              path);
        if (!found) {
            Check(value == unset, "a failed buffer lookup changed the value", path);
            continue;
        }
        const auto* at = reinterpret_cast<const std::uint8_t*>(value);
        Check(at >= buffer.data() && at < end, "the text lies outside the buffer", path);
        const std::uint8_t* const nul = std::find(at, end, std::uint8_t{0});
        Check(nul != end, "the text does not end inside the buffer", path);
        Check(std::string_view(value, static_cast<std::size_t>(nul - at)) == *texts[i],
              "the buffer lookup gives another text than the bounded lookup", path);
    }
    return 0;
}
