// A program built as the native Linux program is, with quorvel_embed_version: it reads the
// version structure back from its own running file, through the backend's ELF reader and the
// toolkit's version parser, and prints the "FileVersion" that the palette's "?" would show. It
// fails, printing nothing, when the section or the text is not there.
#include "VersionSection.h"
#include "ui/VersionInfo.h"
#include "ui/gtk/ElfSection.h"

#include <cstdio>

int main() {
    const std::vector<std::uint8_t> data =
        ui::gtk::ReadElfSection("/proc/self/exe", QUORVEL_VERSION_SECTION);
    const std::optional<std::string> version =
        ui::FindVersionText(data, "\\StringFileInfo\\041103A4\\FileVersion");
    if (!version) {
        std::fprintf(stderr, "no FileVersion in the section %s of /proc/self/exe (%zu bytes)\n",
                     QUORVEL_VERSION_SECTION, data.size());
        return 1;
    }
    std::printf("%s\n", version->c_str());
    return 0;
}
