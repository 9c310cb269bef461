// The version text on its way from the exe's version resource to the usage dialog: a program
// built beside quorvel.exe whose Japanese block holds the "FileVersion" "1.0.0.2-β版" must
// show exactly that after "Quorvel v", whatever the system's code page.
#include "ProgramE2e.h"

#include <filesystem>

namespace {

using namespace e2e;

// The exe that the cross build makes beside quorvel.exe with that version text.
std::string NonAsciiVersionExe() {
    const std::filesystem::path exe =
        std::filesystem::path(QuorvelExe()).replace_filename("quorvel_nonascii_version.exe");
    if (!std::filesystem::exists(exe))
        throw HarnessError(exe.string() + " is missing: build the preset win");
    return exe.string();
}

class VersionText : public ProgramE2e {};

TEST_F(VersionText, UsageShowsAVersionOutsideAsciiUnchanged) {
    FDesktop = &Desktop::Shared();
    FInput.emplace(X());
    FInput->MoveTo(1010, 750);
    FQuorvel = FDesktop->StartWine(NonAsciiVersionExe());
    FPalette = WaitForWindow(X(), QuorvelPalette(FQuorvel.Pid()), Deadline(kStartWait));
    ASSERT_TRUE(FPalette) << "no palette window;" << Shown();
    const auto palette = PaletteWindow();
    ASSERT_TRUE(palette) << "Windows does not list the palette";

    // "?" at client (59, 3), 20 x 20.
    const auto opened = NewProgramWindow(ShownNow());
    FInput->Click(palette->Client.X + 69, palette->Client.Y + 13);
    const auto dialog = WaitForWindow(X(), opened, Deadline());
    ASSERT_TRUE(dialog) << "no dialog after the click on \"?\";" << Shown();

    const Inspector inspector(*FDesktop);
    std::string text;
    for (const WinWindow& w : inspector.Windows())
        if (w.XWindowId == dialog->Id)
            for (const WinControl& c : inspector.Controls(w.Handle))
                if (c.Class == "Static" && !c.Text.empty())
                    text = c.Text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "Quorvel v1.0.0.2-β版");
    EXPECT_TRUE(AnswerWithKey(*dialog, XK_Return));
    EXPECT_TRUE(FQuorvel.Running());
}

} // namespace
