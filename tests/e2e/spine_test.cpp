// The program as a person first meets it, in either build: the overlay over the work area with
// its two rulers, see-through and click-through wherever it draws nothing, the palette beside it,
// the ruler check boxes; and for the exe, what Windows itself says of its windows and a clean end
// on a close request to the overlay. Each test starts the program afresh.
#include "PaletteE2e.h"

#include <sstream>

namespace {

using namespace e2e;

// The rulers' readouts follow the pointer, so it waits at the bottom-right, away from the
// columns and rows whose pixels the tests read.
constexpr int kParkX = 1010;
constexpr int kParkY = 750;

class SpineBase : public PaletteE2e {
  protected:
    // Starts the program as OverlayE2e does, and waits for its overlay too.
    void StartSpine(const Desktop::Options& options) {
        ASSERT_NO_FATAL_FAILURE(StartWithPalette(options));
        FOverlay = WaitForWindow(X(), IsOverlay(), Deadline(kDefaultWait));
        ASSERT_TRUE(FOverlay) << "no overlay window; shown: " << ShownWindows();
    }

    // Its title is not settled: the overlay is the program's one window that is not titled
    // "Quorvel".
    WindowMatch IsOverlay() const {
        const pid_t pid = FQuorvel.Pid();
        return [pid](const XWindow& w) {
            return OfPid(pid)(w) && w.Title != "Quorvel" && w.Geometry.Width > 1;
        };
    }

    std::string ShownWindows() {
        std::ostringstream text;
        for (const auto& window : TopLevelWindows(X())) {
            if (window.Viewable) {
                text << "\n  " << window;
            }
        }
        return text.str();
    }

    // The texts of the dialogs (message boxes among them) that Windows shows, which X cannot.
    static std::string DialogTexts(const Inspector& inspector) {
        std::ostringstream text;
        for (const auto& window : inspector.Windows()) {
            if (window.Class != "#32770") {
                continue;
            }
            text << "\n  dialog \"" << window.Title << "\":";
            for (const auto& control : inspector.Controls(window.Handle)) {
                text << "\n    " << control.Class << " \"" << control.Text << "\"";
            }
        }
        return text.str();
    }

    // What Windows knows of the X window `x`.
    static std::optional<WinWindow> WindowOf(const std::vector<WinWindow>& windows,
                                             const XWindow& x) {
        const auto it = std::find_if(windows.begin(), windows.end(),
                                     [&](const WinWindow& w) { return w.XWindowId == x.Id; });
        return it != windows.end() ? std::optional(*it) : std::nullopt;
    }

    // Whether the atom property of the X window lists `atom`, as a desktop reads a window's
    // type and state.
    bool Lists(Window window, const char* property, const char* atom) {
        const auto atoms = X().Cardinals(window, property);
        return std::find(atoms.begin(), atoms.end(), static_cast<long>(X().Intern(atom))) !=
               atoms.end();
    }

    std::optional<XWindow> FOverlay;
};

// The same for both builds.
class Spine : public SpineBase, public ::testing::WithParamInterface<Build> {
  protected:
    void StartSpine() { SpineBase::StartSpine(Desktop::Options::For(GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(Exe, Spine, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, Spine, ::testing::Values(Build::Native));

// What Windows says of the exe's windows.
class SpineExe : public SpineBase {
  protected:
    void StartSpine() { SpineBase::StartSpine({}); }
};

TEST_P(Spine, OverlayCoversTheWorkAreaAboveTheWindowsBeneath) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    EXPECT_EQ(FOverlay->Geometry, (Rect{0, 0, 1024, 768}));

    const auto stack = TopLevelWindows(X());
    const auto place = [&](Window id) {
        return std::find_if(stack.begin(), stack.end(),
                            [&](const XWindow& w) { return w.Id == id; }) -
               stack.begin();
    };
    EXPECT_GT(place(FOverlay->Id), place(FBeneath->Id())) << "the overlay is not above";
}

TEST_F(SpineExe, OverlayIsATopmostLayeredWindowCoveringTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    const auto overlay = WindowOf(Inspector(*FDesktop).Windows(), *FOverlay);
    ASSERT_TRUE(overlay) << "Windows does not list " << *FOverlay;
    EXPECT_EQ(overlay->Outer, (Rect{0, 0, 1024, 768}));
    EXPECT_TRUE(overlay->Topmost) << *overlay;
    EXPECT_TRUE(overlay->Layered) << *overlay;
}

TEST_P(Spine, KeyColouredPixelsShowAndPassClicksToTheWindowBeneath) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    ASSERT_TRUE(WaitForPixels(
        X(), {{124, 10, kBlack}, {5, 124, kBlack}, {500, 400, kBeneath}, {900, 600, kBeneath}}));

    struct Click {
        int X;
        int Y;
        unsigned Button;
    };
    // The last click falls through: X delivers presses in order, so once it has arrived, any
    // press from a ruler click would have arrived before it.
    const Click clicks[] = {
        {124, 10, 1},  // the horizontal ruler
        {500, 400, 1}, // the key colour
        {5, 124, 3},   // the vertical ruler
        {600, 300, 3}, // the key colour
    };
    for (const auto& click : clicks) {
        FInput->Click(click.X, click.Y, click.Button);
    }
    FInput->MoveTo(kParkX, kParkY);
    EXPECT_TRUE(PollUntil([&] { return FBeneath->Presses().size() >= 2; }, Deadline()));
    const std::vector<WindowBeneath::Press> expected{{500, 400, 1}, {600, 300, 3}};
    EXPECT_EQ(FBeneath->Presses(), expected);
}

TEST_P(Spine, RulersStandInAnLAtTheTopLeftAsDrawn) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    // The horizontal ruler's picture lies at (24, 0), the vertical one's at (0, 24).
    EXPECT_TRUE(WaitForPixels(X(), {
                                       // horizontal: a thick tick at x = 100, rows 5..23
                                       {124, 4, kWhite},
                                       {124, 5, kBlack},
                                       {124, 10, kBlack},
                                       {124, 23, kBlack},
                                       {524, 15, kBlack},
                                       // a thin tick at x = 110, rows 10..23
                                       {134, 9, kWhite},
                                       {134, 10, kSilver},
                                       {134, 15, kSilver},
                                       {134, 23, kSilver},
                                       {914, 20, kSilver},
                                       // between ticks
                                       {135, 15, kWhite},
                                       {129, 12, kWhite},
                                       // the frame: rows 0 and 24, column 0
                                       {300, 0, kBlue},
                                       {300, 24, kBlue},
                                       {124, 24, kBlue},
                                       {24, 12, kBlue},
                                       // vertical: a thick tick at y = 100, columns 5..23
                                       {4, 124, kWhite},
                                       {5, 124, kBlack},
                                       {23, 124, kBlack},
                                       {15, 524, kBlack},
                                       // a thin tick at y = 110, columns 10..23
                                       {9, 134, kWhite},
                                       {10, 134, kSilver},
                                       {15, 134, kSilver},
                                       {20, 614, kSilver},
                                       {15, 135, kWhite},
                                       // the frame: columns 0 and 24, row 0
                                       {0, 300, kBlue},
                                       {24, 300, kBlue},
                                       {24, 124, kBlue},
                                       {12, 24, kBlue},
                                       // both rulers cover the corner
                                       {24, 24, kBlue},
                                       // nothing at the top-left beside them
                                       {10, 10, kBeneath},
                                   }));
}

// The palette's checks in each look: for the exe under each look that Wine gives the controls,
// its light theme and the classic look without a theme; for the native program under GTK's; and
// at a resolution above 96 pixels per inch, where the palette scales as a whole: its lengths at
// 96 become MulDiv(length, resolution, 96).
class SpineLook : public SpineBase, public ::testing::WithParamInterface<Desktop::Options> {
  protected:
    void StartSpine() { SpineBase::StartSpine(GetParam()); }
};

// One instance per look, so that each look's tests run together on one desktop.
INSTANTIATE_TEST_SUITE_P(Light, SpineLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light)));
INSTANTIATE_TEST_SUITE_P(Classic, SpineLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Classic)));
INSTANTIATE_TEST_SUITE_P(Light144, SpineLook,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 144)));
INSTANTIATE_TEST_SUITE_P(Native, SpineLook,
                         ::testing::Values(Desktop::Options::For(Build::Native)));
INSTANTIATE_TEST_SUITE_P(Native144, SpineLook,
                         ::testing::Values(Desktop::Options::For(Build::Native, 144)));

// A tool window that stays above others: for the exe, a topmost tool window to Windows; for the
// native program, a utility window that asks the window manager to keep it above the others.
TEST_P(SpineLook, PaletteIsAToolWindowAboveOthersTitledQuorvelWithItsCheckBoxes) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    EXPECT_EQ(FPalette->Geometry.X, 35);
    EXPECT_EQ(FPalette->Geometry.Y, 35);
    EXPECT_EQ(FPalette->Title, "Quorvel");
    const Rect client = PaletteClientArea();
    EXPECT_EQ(client.Width, Scaled(110));
    EXPECT_EQ(client.Height, Scaled(190));

    if (Program() == Build::Exe) {
        const Inspector inspector(*FDesktop);
        const auto palette = WindowOf(inspector.Windows(), *FPalette);
        ASSERT_TRUE(palette) << "Windows does not list " << *FPalette;
        EXPECT_EQ(palette->Title, "Quorvel");
        EXPECT_EQ(palette->Outer, FPalette->Geometry);
        EXPECT_TRUE(palette->ToolWindow) << *palette;
        EXPECT_TRUE(palette->Topmost) << *palette;
    } else {
        EXPECT_TRUE(Lists(FPalette->Id, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY"));
        EXPECT_TRUE(Lists(FPalette->Id, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"));
    }

    // Each box where the layout puts it, in its state.
    const struct {
        const char* Caption;
        int Checked;
    } boxes[] = {{"横ライン表示", 0}, {"縦ライン表示", 0}, {"横定規表示", 1}, {"縦定規表示", 1}};
    std::map<std::string, int> expected;
    for (const auto& box : boxes)
        expected[box.Caption] = box.Checked;
    EXPECT_TRUE(WaitForChecks(expected));
}

TEST_P(SpineLook, RulerCheckBoxesHideAndShowTheirRulers) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    const ExpectedPixel horizontal{524, 10, kBlack};
    const ExpectedPixel vertical{5, 524, kBlack};
    const struct {
        const char* Caption;
        ExpectedPixel Own;
        ExpectedPixel Other;
    } cases[] = {{"横定規表示", horizontal, vertical}, {"縦定規表示", vertical, horizontal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        const auto [boxX, boxY] = ControlCentre(c.Caption);
        ASSERT_TRUE(WaitForPixels(X(), {c.Own, c.Other}));

        FInput->Click(boxX, boxY);
        FInput->MoveTo(kParkX, kParkY);
        EXPECT_TRUE(WaitForPixels(X(), {{c.Own.X, c.Own.Y, kBeneath}, c.Other})) << "after hiding";

        FInput->Click(boxX, boxY);
        FInput->MoveTo(kParkX, kParkY);
        EXPECT_TRUE(WaitForPixels(X(), {c.Own, c.Other})) << "after showing again";
    }
}

// Where Wine's themes draw the exe's check boxes.
class SpineTheme : public SpineLook {};

INSTANTIATE_TEST_SUITE_P(Light, SpineTheme,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light)));
INSTANTIATE_TEST_SUITE_P(Classic, SpineTheme,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Classic)));
INSTANTIATE_TEST_SUITE_P(Light144, SpineTheme,
                         ::testing::Values(Desktop::Options::InLook(WineTheme::Light, 144)));

// Around each check box's glyph and caption the palette's button face shows, in either look:
// the top row, the two bottom rows and the two columns right of the glyph, 13 pixels wide at 96
// pixels per inch.
TEST_P(SpineTheme, CheckBoxesStandOnThePalettesButtonFace) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    const Inspector inspector(*FDesktop);
    const WinScreen screen = inspector.Screen();
    ASSERT_EQ(screen.Themed, GetParam().Theme == WineTheme::Light)
        << "the prefix's theme is not in effect";
    ASSERT_EQ(screen.PixelsPerInch, GetParam().PixelsPerInch)
        << "the prefix's resolution is not in effect";
    const auto palette = WindowOf(inspector.Windows(), *FPalette);
    ASSERT_TRUE(palette) << "Windows does not list " << *FPalette;
    // A blank spot of the palette, right of "横ライン表示".
    EXPECT_TRUE(WaitForPixel(X(), palette->Client.X + Scaled(100), palette->Client.Y + Scaled(35),
                             screen.ButtonFace));

    int boxes = 0;
    for (const auto& control : inspector.Controls(palette->Handle)) {
        if (!control.Checked)
            continue;
        ++boxes;
        const Rect& r = control.Outer;
        std::vector<std::pair<int, int>> around;
        for (int x = r.X; x < r.Right(); ++x)
            for (const int y : {r.Y, r.Bottom() - 2, r.Bottom() - 1})
                around.emplace_back(x, y);
        for (int y = r.Y; y < r.Bottom(); ++y)
            for (const int x : {r.X + Scaled(13), r.X + Scaled(13) + 1})
                around.emplace_back(x, y);
        std::vector<std::string> wrong;
        PollUntil(
            [&] {
                const Image image = Grab(X(), r);
                wrong.clear();
                for (const auto& [x, y] : around)
                    if (image.At(x, y) != screen.ButtonFace)
                        wrong.push_back(ToString(image.At(x, y)));
                return wrong.empty();
            },
            Deadline());
        EXPECT_TRUE(wrong.empty())
            << control << ": " << wrong.size() << " of " << around.size()
            << " pixels around the glyph and caption are not the button "
            << "face " << screen.ButtonFace << ", e.g. " << (wrong.empty() ? "" : wrong.front());
    }
    EXPECT_EQ(boxes, 4);
}

// The rulers' pixels with the work area's corner at (0, 40): both pictures moved down by 40 (and
// clear of the palette, which covers the horizontal ruler from x = 35 to 150).
const std::vector<ExpectedPixel> kRulersBelowAPanel = {
    {224, 44, kWhite},  {224, 45, kBlack}, {224, 50, kBlack}, {224, 63, kBlack},  {234, 49, kWhite},
    {234, 55, kSilver}, {235, 55, kWhite}, {300, 40, kBlue},  {300, 64, kBlue},   {24, 52, kBlue},
    {4, 164, kWhite},   {5, 164, kBlack},  {9, 174, kWhite},  {15, 174, kSilver}, {0, 340, kBlue},
    {24, 340, kBlue},   {24, 64, kBlue},
};

TEST_P(Spine, OverlayAndRulersStartAtTheCornerOfAWorkAreaBelowAPanel) {
    Desktop::Options panel = Desktop::Options::For(GetParam());
    panel.WorkArea = Rect{0, 40, 1024, 728};
    ASSERT_NO_FATAL_FAILURE(SpineBase::StartSpine(panel));
    if (Program() == Build::Exe) {
        ASSERT_EQ(Inspector(*FDesktop).Screen().WorkArea, *panel.WorkArea)
            << "Wine's session did not take the panel's work area";
    }

    EXPECT_EQ(FOverlay->Geometry, *panel.WorkArea);
    if (Program() == Build::Native) {
        EXPECT_TRUE(WaitForPixels(X(), {{12, 20, kBeneath}, {500, 400, kBeneath}}))
            << "the panel's rows and the key colour show the window beneath";
    }
    // Wine shapes a colour-keyed window smaller than the screen wrongly, so only the rulers'
    // own pixels are read.
    EXPECT_TRUE(WaitForPixels(X(), kRulersBelowAPanel));
}

// A panel that appears while the program runs: the overlay moves and shrinks to the new work
// area at once, and the rulers, which keep their places in it, move down with its corner; when
// the panel goes, the overlay covers the screen again. The native program only: Wine gives its
// programs the work area of the session's start, whatever _NET_WORKAREA says later, and answers
// SPI_GETWORKAREA with it after a WM_SETTINGCHANGE too, so the exe's side of this is shown by
// the unit tests of the headless backend.
class WorkAreaChange : public Spine {};

INSTANTIATE_TEST_SUITE_P(Native, WorkAreaChange, ::testing::Values(Build::Native));

TEST_P(WorkAreaChange, OverlayFollowsTheWorkAreaWhenItChangesWhileTheProgramRuns) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    const Rect screen{0, 0, 1024, 768};
    ASSERT_EQ(FOverlay->Geometry, screen);
    const Rect panel{0, 40, 1024, 728};
    const auto overlayAt = [&](const Rect& area) {
        const WindowMatch overlay = IsOverlay();
        return WaitForWindow(
            X(), [&](const XWindow& w) { return overlay(w) && w.Geometry == area; },
            Deadline(kDefaultWait));
    };

    X().SetWorkArea(panel);
    EXPECT_TRUE(overlayAt(panel)) << "the overlay did not follow; shown:" << ShownWindows();
    EXPECT_TRUE(WaitForPixels(X(), kRulersBelowAPanel));

    X().SetWorkArea(screen);
    EXPECT_TRUE(overlayAt(screen)) << "the overlay did not follow back; shown:" << ShownWindows();
    EXPECT_TRUE(WaitForPixels(X(), {{224, 4, kWhite}, {224, 5, kBlack}, {300, 0, kBlue}}));
}

TEST_F(SpineExe, CloseRequestEndsTheProgramWithExitCodeZero) {
    ASSERT_NO_FATAL_FAILURE(StartSpine());
    const Inspector inspector(*FDesktop);
    const auto overlay = WindowOf(inspector.Windows(), *FOverlay);
    ASSERT_TRUE(overlay) << "Windows does not list " << *FOverlay;

    inspector.Post(overlay->Handle, msg::kClose);
    // A message box would keep the program running until someone answers it.
    const auto exitCode = FQuorvel.WaitForExit(Deadline());
    ASSERT_TRUE(exitCode) << "still running; shown:" << ShownWindows() << DialogTexts(inspector);
    EXPECT_EQ(*exitCode, 0);
}

} // namespace
