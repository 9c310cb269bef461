// The palette's "?" button on the real exe: the usage dialog with the version read from the
// exe's own version resource, also where that version is not ASCII, and, on an exe built
// without one, the error box at every click.
#include "Desktop.h"
#include "Inspector.h"
#include "PalettePanels.h"
#include "Programs.h"
#include "XInput.h"
#include "XWindows.h"

#include <X11/keysym.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// A build of the program that the cross build makes beside quorvel.exe: without version
// information (quorvel_noversion.exe), or with a "FileVersion" outside ASCII
// (quorvel_nonascii_version.exe).
std::string ProgramBeside(const std::string& name) {
    const std::filesystem::path exe = std::filesystem::path(QuorvelExe()).replace_filename(name);
    if (!std::filesystem::exists(exe))
        throw HarnessError(exe.string() + " is missing: build the preset win");
    return exe.string();
}

// The line of the first check in ReadFileVersion, which the error box names.
unsigned FirstCheckLine() {
    std::ifstream source(std::filesystem::path(__FILE__).parent_path() /
                         "../../src/palette/Unit2.cpp");
    std::string text;
    for (unsigned n = 1; std::getline(source, text); ++n) {
        if (text.find("Assert(GetFileVersionInfo(") != std::string::npos)
            return n;
    }
    return 0;
}

class Usage : public ::testing::Test {
  protected:
    // Starts the exe and waits for its palette.
    void StartProgram(const std::string& exe) {
        FProgram.emplace(FDesktop.StartWine(exe));
        ASSERT_TRUE(
            WaitForWindow(FDesktop.X(), QuorvelPalette(FProgram->Pid()), Deadline(kStartWait)))
            << "no palette window";
    }

    // Clicks "?" and returns the window that opens above the palette with the same caption.
    std::optional<XWindow> ClickHelp() {
        const auto windows = FInspector.Windows();
        const auto palette = std::find_if(windows.begin(), windows.end(), [](const WinWindow& w) {
            return w.Title == "Quorvel" && w.ToolWindow;
        });
        if (palette == windows.end()) {
            ADD_FAILURE() << "the inspector sees no palette";
            return std::nullopt;
        }
        const Rect& help = kPanels[0].At96;
        // The palette and the application window share the caption; the new window is the
        // one not shown before the click (and the application window is no wider than 1).
        std::vector<Window> before;
        for (const XWindow& w : TopLevelWindows(FDesktop.X())) {
            if (w.Viewable)
                before.push_back(w.Id);
        }
        FInput.Click(palette->Client.X + help.X + help.Width / 2,
                     palette->Client.Y + help.Y + help.Height / 2);
        return WaitForWindow(
            FDesktop.X(),
            [&before](const XWindow& w) {
                return w.Title == "Quorvel" && w.Geometry.Width > 1 &&
                       std::find(before.begin(), before.end(), w.Id) == before.end();
            },
            Deadline());
    }

    // The dialog's controls, as Windows knows them.
    std::vector<WinControl> DialogControls() {
        for (const WinWindow& w : FInspector.Windows()) {
            if (w.Class == "#32770" && w.Title == "Quorvel")
                return FInspector.Controls(w.Handle);
        }
        ADD_FAILURE() << "the inspector sees no dialog captioned Quorvel";
        return {};
    }

    static const WinControl* Find(const std::vector<WinControl>& controls,
                                  const std::string& className) {
        const auto it = std::find_if(controls.begin(), controls.end(),
                                     [&](const WinControl& c) { return c.Class == className; });
        return it == controls.end() ? nullptr : &*it;
    }

    // Enter closes the dialog, once it has the keyboard focus.
    ::testing::AssertionResult CloseWithEnter(const XWindow& dialog) {
        if (!FInput.Focus(dialog.Id))
            return ::testing::AssertionFailure() << "the dialog did not take the focus";
        FInput.TapKey(XK_Return);
        const Window id = dialog.Id;
        if (!WaitForNoWindow(
                FDesktop.X(), [id](const XWindow& w) { return w.Id == id; }, Deadline()))
            return ::testing::AssertionFailure() << "the dialog is still open after Enter";
        return ::testing::AssertionSuccess();
    }

    Desktop& FDesktop = Desktop::Shared();
    Inspector FInspector{FDesktop};
    XInput FInput{FDesktop.X()};
    std::optional<Process> FProgram;
};

// The text reaches the dialog as the program builds it: its lines joined by line feed then
// carriage return, ten times, with nothing after the credit line.
std::string UsageTextUpToTheCredit() {
    const std::string separator = "\n\r";
    const std::string rule(47, '-');
    return "Quorvel v1.0.0.2" + separator + rule + separator + "使い方" + separator + rule +
           separator + "座標、距離の単位はピクセル。" + separator + "縦横定規ドラッグ移動" +
           separator + separator + "定規の縦横0を近づけると吸着します。" + separator +
           "(15ピクセル以下)" + separator + separator + std::string(27, ' ');
}

TEST_F(Usage, HelpShowsTheUsageTextInACentredDialogThatEnterCloses) {
    StartProgram(QuorvelExe());
    const auto dialog = ClickHelp();
    ASSERT_TRUE(dialog) << "no dialog after the click on \"?\"";

    const auto windows = FInspector.Windows();
    const auto window = std::find_if(windows.begin(), windows.end(),
                                     [&](const WinWindow& w) { return w.XWindowId == dialog->Id; });
    ASSERT_NE(window, windows.end()) << "Windows does not list " << *dialog;
    EXPECT_EQ(window->Title, "Quorvel");
    EXPECT_NEAR(window->Outer.X, (1024 - window->Outer.Width) / 2, 1) << window->Outer;
    EXPECT_NEAR(window->Outer.Y, (768 - window->Outer.Height) / 2, 1) << window->Outer;

    const auto controls = FInspector.Controls(window->Handle);
    const WinControl* text = Find(controls, "Static");
    const WinControl* ok = Find(controls, "Button");
    ASSERT_TRUE(text && ok) << "dialog controls: " << controls.size();
    const std::string start = UsageTextUpToTheCredit();
    EXPECT_EQ(text->Text.substr(0, start.size()), start);
    const std::string credit = text->Text.substr(std::min(start.size(), text->Text.size()));
    EXPECT_FALSE(credit.empty() || credit.front() == ' ')
        << "a credit text right after the 27 spaces: \"" << credit << "\"";
    EXPECT_EQ(credit.find_first_of("\r\n"), std::string::npos)
        << "no separator after the credit: \"" << credit << "\"";
    EXPECT_LE(text->Outer.Width, 1024 / 2) << "the text is no wider than half the screen";
    EXPECT_EQ(ok->Text, "OK");
    EXPECT_EQ(controls.size(), 2u) << "the text and one button, no icon";

    EXPECT_TRUE(CloseWithEnter(*dialog));
    EXPECT_TRUE(FProgram->Running());
}

TEST_F(Usage, WithoutVersionDataEachClickShowsTheErrorBoxAndTheProgramGoesOn) {
    const unsigned line = FirstCheckLine();
    ASSERT_GT(line, 0u);
    StartProgram(ProgramBeside("quorvel_noversion.exe"));
    for (int click = 1; click <= 2; ++click) {
        const auto box = ClickHelp();
        ASSERT_TRUE(box) << "no error box after click " << click;
        const auto controls = DialogControls();
        const auto message = std::find_if(controls.begin(), controls.end(), [](const auto& c) {
            return c.Class == "Static" && !c.Text.empty();
        });
        ASSERT_NE(message, controls.end());
        EXPECT_EQ(message->Text, "アサートの? (Unit2.cpp, " + std::to_string(line) + " 行)");
        const WinControl* ok = Find(controls, "Button");
        ASSERT_TRUE(ok);
        FInspector.Click(ok->Handle);
        const Window id = box->Id;
        ASSERT_TRUE(WaitForNoWindow(
            FDesktop.X(), [id](const XWindow& w) { return w.Id == id; }, Deadline()));
        EXPECT_TRUE(FProgram->Running()) << "after click " << click;
    }
}

// The Japanese block's "FileVersion" "1.0.0.2-β版" reaches the dialog as written, whatever the
// system's code page.
TEST_F(Usage, HelpShowsAVersionOutsideAsciiAsWritten) {
    StartProgram(ProgramBeside("quorvel_nonascii_version.exe"));
    const auto dialog = ClickHelp();
    ASSERT_TRUE(dialog) << "no dialog after the click on \"?\"";
    const auto controls = DialogControls();
    const WinControl* text = Find(controls, "Static");
    ASSERT_TRUE(text) << "dialog controls: " << controls.size();
    EXPECT_EQ(text->Text.substr(0, text->Text.find('\n')), "Quorvel v1.0.0.2-β版");

    EXPECT_TRUE(CloseWithEnter(*dialog));
    EXPECT_TRUE(FProgram->Running());
}

} // namespace
