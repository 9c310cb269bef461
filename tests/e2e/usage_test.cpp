// The palette's "?" button: in either build the usage dialog with the version read from the
// program's own version data; on the exe also where that version is not ASCII, and, on an exe
// built without one, the error box at every click.
#include "PaletteE2e.h"

#include <X11/keysym.h>
#include <algorithm>
#include <filesystem>
#include <fstream>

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

class UsageBase : public PaletteE2e {
  protected:
    // Clicks "?" and returns the window that opens above the palette with the same caption.
    std::optional<XWindow> ClickHelp() {
        const Rect& help = kPanels[0].At96;
        // The palette and the exe's application window share the caption; the new window is the
        // one not shown before the click (and the application window is no wider than 1).
        std::vector<Window> before;
        for (const XWindow& w : TopLevelWindows(X())) {
            if (w.Viewable)
                before.push_back(w.Id);
        }
        const auto [x, y] = PaletteClient(help.X + help.Width / 2, help.Y + help.Height / 2);
        FInput->Click(x, y);
        return WaitForWindow(
            X(),
            [&before](const XWindow& w) {
                return w.Viewable && w.Title == "Quorvel" && w.Geometry.Width > 1 &&
                       std::find(before.begin(), before.end(), w.Id) == before.end();
            },
            Deadline());
    }

    // The exe's dialog's controls, as Windows knows them.
    std::vector<WinControl> DialogControls() {
        const Inspector inspector(*FDesktop);
        for (const WinWindow& w : inspector.Windows()) {
            if (w.Class == "#32770" && w.Title == "Quorvel")
                return inspector.Controls(w.Handle);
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
        return AnswerWithKey(dialog, XK_Return);
    }
};

// The same for both builds.
class Usage : public UsageBase, public ::testing::WithParamInterface<Build> {};

INSTANTIATE_TEST_SUITE_P(Exe, Usage, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, Usage, ::testing::Values(Build::Native));

// Builds of the exe with other version data.
class UsageVariants : public UsageBase {
  protected:
    // Starts the exe built as `exe` and waits for its palette.
    void StartVariant(const std::string& exe) {
        FDesktop = &Desktop::Shared();
        FInput.emplace(X());
        FQuorvel = FDesktop->StartWine(exe);
        FPalette = WaitForWindow(X(), QuorvelPalette(FQuorvel.Pid()), Deadline(kStartWait));
        ASSERT_TRUE(FPalette) << "no palette window";
    }
};

// The text reaches the dialog as the program builds it: its lines joined by line feed then
// carriage return, ten times, with nothing after the credit line. The native program's label
// reads each such pair as the one line break that a Windows message box shows: a line feed.
std::string UsageTextUpToTheCredit(Build build) {
    const std::string separator = build == Build::Exe ? "\n\r" : "\n";
    const std::string rule(47, '-');
    return "Quorvel v1.0.0.2" + separator + rule + separator + "使い方" + separator + rule +
           separator + "座標、距離の単位はピクセル。" + separator + "縦横定規ドラッグ移動" +
           separator + separator + "定規の縦横0を近づけると吸着します。" + separator +
           "(15ピクセル以下)" + separator + separator + std::string(27, ' ');
}

TEST_P(Usage, HelpShowsTheUsageTextInACentredDialogThatEnterCloses) {
    ASSERT_NO_FATAL_FAILURE(Start(Desktop::Options::For(GetParam())));
    const auto dialog = ClickHelp();
    ASSERT_TRUE(dialog) << "no dialog after the click on \"?\"";

    const auto text = DialogText(*dialog);
    ASSERT_TRUE(text) << "the dialog shows no text";
    const std::string start = UsageTextUpToTheCredit(Program());
    EXPECT_EQ(text->substr(0, start.size()), start);
    const std::string credit = text->substr(std::min(start.size(), text->size()));
    EXPECT_FALSE(credit.empty() || credit.front() == ' ')
        << "a credit text right after the 27 spaces: \"" << credit << "\"";
    EXPECT_EQ(credit.find_first_of("\r\n"), std::string::npos)
        << "no separator after the credit: \"" << credit << "\"";

    Rect outer = dialog->Geometry;
    if (Program() == Build::Exe) {
        const auto window = WinWindowOf(*dialog);
        ASSERT_TRUE(window) << "Windows does not list " << *dialog;
        EXPECT_EQ(window->Title, "Quorvel");
        outer = window->Outer;
        const auto controls = Controls(*window);
        const WinControl* label = Find(controls, "Static");
        const WinControl* ok = Find(controls, "Button");
        ASSERT_TRUE(label && ok) << "dialog controls: " << controls.size();
        EXPECT_LE(label->Outer.Width, 1024 / 2) << "the text is no wider than half the screen";
        EXPECT_EQ(ok->Text, "OK");
        EXPECT_EQ(controls.size(), 2u) << "the text and one button, no icon";
    }
    EXPECT_NEAR(outer.X, (1024 - outer.Width) / 2, 1) << outer;
    EXPECT_NEAR(outer.Y, (768 - outer.Height) / 2, 1) << outer;

    EXPECT_TRUE(CloseWithEnter(*dialog));
    EXPECT_TRUE(FQuorvel.Running());
}

TEST_F(UsageVariants, WithoutVersionDataEachClickShowsTheErrorBoxAndTheProgramGoesOn) {
    const unsigned line = FirstCheckLine();
    ASSERT_GT(line, 0u);
    ASSERT_NO_FATAL_FAILURE(StartVariant(ProgramBeside("quorvel_noversion.exe")));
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
        Inspector(*FDesktop).Click(ok->Handle);
        const Window id = box->Id;
        ASSERT_TRUE(WaitForNoWindow(
            X(), [id](const XWindow& w) { return w.Id == id; }, Deadline()));
        EXPECT_TRUE(FQuorvel.Running()) << "after click " << click;
    }
}

// The Japanese block's "FileVersion" "1.0.0.2-β版" reaches the dialog as written, whatever the
// system's code page.
TEST_F(UsageVariants, HelpShowsAVersionOutsideAsciiAsWritten) {
    ASSERT_NO_FATAL_FAILURE(StartVariant(ProgramBeside("quorvel_nonascii_version.exe")));
    const auto dialog = ClickHelp();
    ASSERT_TRUE(dialog) << "no dialog after the click on \"?\"";
    const auto controls = DialogControls();
    const WinControl* text = Find(controls, "Static");
    ASSERT_TRUE(text) << "dialog controls: " << controls.size();
    EXPECT_EQ(text->Text.substr(0, text->Text.find('\n')), "Quorvel v1.0.0.2-β版");

    EXPECT_TRUE(CloseWithEnter(*dialog));
    EXPECT_TRUE(FQuorvel.Running());
}

} // namespace
