// The program's start-up: the title first (the palette copies it into its caption), then the
// overlay, which becomes the main window, then the palette.
#pragma once

#include "ui/Platform.h"

#include <string>

extern const std::string kApplicationTitle;

// Everything up to the message loop, on the installed platform and application object.
void StartQuorvel();

// The whole program on `platform`: start-up, the message loop, the end. Returns the exit code.
int RunQuorvel(ui::IPlatform& platform);
