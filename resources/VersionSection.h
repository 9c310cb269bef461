// A native Linux program carries its version structure in an ELF section of this name
// (quorvel_embed_version in EmbedVersion.cmake puts it there), and its backend reads the section
// back from the running file. A macro, since the compiler's section attribute takes only a
// literal.
#pragma once

#define QUORVEL_VERSION_SECTION "quorvel_version"
