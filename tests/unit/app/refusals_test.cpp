// What the program does when the system refuses it a resource: at start a refused timer or
// overlay window ends it with the application error box and exit code 1; while it runs, every
// refusal is reported in the error box (or, where the system itself tells nobody, changes
// nothing) and the program goes on, its next try succeeding. Whatever happens, nothing the
// program allocated is left at its end: no leak report.
#include "VersionResource.h"
#include "overlay/OverlayProbe.h"

#include <functional>

using namespace ui;
using headless::HeadlessPlatform;

namespace {

struct ErrorBox {
    std::string Caption;
    std::string Text;
};

std::vector<ErrorBox> Boxes(const HeadlessPlatform& platform) {
    std::vector<ErrorBox> boxes;
    for (const auto& b : platform.ErrorBoxes)
        boxes.push_back({b.Caption, b.Text});
    return boxes;
}

bool operator==(const ErrorBox& a, const ErrorBox& b) {
    return a.Caption == b.Caption && a.Text == b.Text;
}

std::ostream& operator<<(std::ostream& out, const ErrorBox& b) {
    return out << "[" << b.Caption << "] " << b.Text;
}

// The screen centre of a graphic control of the palette, or of a check box by caption.
TPoint On(const TControl& control) {
    const TPoint corner = control.Parent()->ClientToScreen({control.Left(), control.Top()});
    return {corner.X + control.Width() / 2, corner.Y + control.Height() / 2};
}

TPoint On(HeadlessPlatform& p, const std::string& caption) {
    const TRect r = p.FindCheckBox(caption)->ScreenRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TEST(Refused, AtStartTheTimerOrTheOverlaysWindowEndsTheProgramWithCodeOne) {
    struct Case {
        const char* what;
        std::function<void(HeadlessPlatform&)> refuse;
        const char* text;
    };
    const Case cases[] = {
        {"the timer", [](HeadlessPlatform& p) { p.Refuse.Timers = true; }, kTimerRefused},
        {"the overlay's window", [](HeadlessPlatform& p) { p.Refuse.WindowClass = "TForm1"; },
         kWindowRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform platform(ScreenOf(1024, 768));
        c.refuse(platform);
        const int code = RunProgram(platform, [] {
            StartQuorvel();
            Application->Run();
        });
        EXPECT_EQ(code, 1);
        // The one box, task-modal; no leak report after it.
        EXPECT_EQ(Boxes(platform), (std::vector<ErrorBox>{{"アプリケーション エラー", c.text}}));
        ASSERT_FALSE(platform.ErrorBoxes.empty());
        EXPECT_TRUE(platform.ErrorBoxes[0].TaskModal);
    }
    Form1 = nullptr;
    Form2 = nullptr;
}

// Each case runs the whole program: start, the refusal and what the user does, then the check
// that the program went on, then the end through the overlay's close.
struct RunningCase {
    const char* what;
    // Refused before the start, or nothing.
    std::function<void(HeadlessPlatform&)> beforeStart;
    // The user's actions, refusing on the way.
    std::function<void(HeadlessPlatform&)> act;
    std::vector<ErrorBox> boxes;
    // The program went on: its next try succeeds, or it works despite the loss.
    std::function<void(HeadlessPlatform&)> goesOn;
};

void Drag(HeadlessPlatform& p, TPoint from, TPoint to) {
    p.MouseDown(from, mbLeft);
    p.MouseMove(to);
    p.MouseUp(to, mbLeft);
}

void ExpectReadoutFollows(HeadlessPlatform& p, TPoint at) {
    p.SetCursorPos(at);
    p.Advance(10);
    EXPECT_EQ(Form1->CursorPos(), Form1->ScreenToClient(at));
}

bool GapNumberShown() {
    return !overlay_probe::PixelsOf(overlay_probe::kGapText).empty();
}

const RunningCase kRunningCases[] = {
    {"the timer, when a drag ends",
     nullptr,
     [](HeadlessPlatform& p) {
         p.MouseDown({300, 10}, mbLeft);
         p.MouseMove({320, 60});
         p.Refuse.Timers = true;
         p.MouseUp({320, 60}, mbLeft);
     },
     {{"Quorvel", kTimerRefused}},
     [](HeadlessPlatform& p) {
         p.Refuse.Timers = false;
         Drag(p, {320, 60}, {330, 60});
         ExpectReadoutFollows(p, {500, 400});
     }},
    {"a bitmap, while the scales are rebuilt after a colour",
     nullptr,
     [](HeadlessPlatform& p) {
         p.ColorAnswers.push_back(clRed);
         p.RefuseBlocksFrom(70000); // either scale's pixels, nothing smaller
         p.Click(On(*Form2->Shape2));
         p.RefuseBlocksFrom(0);
     },
     {{"Quorvel", kOutOfMemory}},
     [](HeadlessPlatform& p) {
         // The old pictures stayed; the next release builds them in the new colour.
         EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Pixel(55, 12), clWhite);
         p.ColorAnswers.push_back(clRed);
         p.Click(On(*Form2->Shape2));
         EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Pixel(55, 12), clRed);
     }},
    {"the gap figures' font, which the system gives back later",
     nullptr,
     [](HeadlessPlatform& p) {
         p.Refuse.Font = FontRole::Figures;
         Drag(p, {300, 10}, {400, 10});
         EXPECT_FALSE(GapNumberShown());
         EXPECT_EQ(Form1->Surface().Pixel(60, 24), clNavy) << "the gap line shows";
     },
     {},
     [](HeadlessPlatform& p) {
         p.Refuse.Font.reset();
         p.Advance(10);
         EXPECT_TRUE(GapNumberShown());
     }},
    {"the close question",
     nullptr,
     [](HeadlessPlatform& p) {
         p.Refuse.Dialogs = true;
         p.Click(On(*Form2->Pl2));
     },
     {{"Quorvel", kWindowRefused}},
     [](HeadlessPlatform& p) {
         EXPECT_FALSE(p.QuitCode());
         EXPECT_TRUE(Form2->Visible());
         p.Refuse.Dialogs = false;
         p.MessageAnswers.push_back(1); // キャンセル
         p.Click(On(*Form2->Pl2));
         EXPECT_EQ(p.MessageDialogs.size(), 1u);
     }},
    {"the usage message",
     nullptr,
     [](HeadlessPlatform& p) {
         p.Refuse.Dialogs = true;
         p.Click(On(*Form2->Pl3));
     },
     {{"Quorvel", kWindowRefused}},
     [](HeadlessPlatform& p) {
         p.Refuse.Dialogs = false;
         p.Click(On(*Form2->Pl3));
         ASSERT_EQ(p.MessageDialogs.size(), 1u);
         EXPECT_EQ(p.MessageDialogs[0].Caption, "Quorvel");
     }},
    // The system's colour dialog tells a refusal from a Cancel to nobody: the swatch keeps its
    // colour, and the scales are rebuilt as after a Cancel.
    {"the colour dialog",
     nullptr,
     [](HeadlessPlatform& p) {
         p.Refuse.Dialogs = true;
         p.ColorAnswers.push_back(clRed);
         p.Click(On(*Form2->Shape2));
         EXPECT_EQ(Form2->Shape2->BrushColor(), clWhite);
         EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Pixel(55, 12), clWhite);
     },
     {},
     [](HeadlessPlatform& p) {
         p.Refuse.Dialogs = false;
         p.Click(On(*Form2->Shape2));
         EXPECT_EQ(Form2->Shape2->BrushColor(), clRed);
     }},
    // The palette's window is made while its creation handler sets its size, and asked for again
    // when the overlay shows it: both are reported, and the overlay measures all the same.
    {"the palette's window",
     [](HeadlessPlatform& p) { p.Refuse.WindowClass = "TForm2"; },
     [](HeadlessPlatform&) {},
     {{"Quorvel", kWindowRefused}, {"Quorvel", kWindowRefused}},
     [](HeadlessPlatform& p) {
         EXPECT_TRUE(p.FindWindow("TForm1")->Visible());
         ExpectReadoutFollows(p, {500, 400});
     }},
    {"a check box of the palette",
     [](HeadlessPlatform& p) { p.Refuse.CheckBox = "横ライン表示"; },
     [](HeadlessPlatform&) {},
     {{"Quorvel", kWindowRefused}},
     [](HeadlessPlatform& p) {
         ExpectReadoutFollows(p, {500, 400});
         p.Click(On(p, "縦ライン表示"));
         EXPECT_TRUE(Form2->CB2->Checked());
     }},
};

TEST(Refused, WhileRunningEachRefusalIsReportedAndTheProgramGoesOn) {
    for (const RunningCase& c : kRunningCases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform platform(ScreenOf(1024, 768));
        platform.SetVersionData(QuorvelVersionResource());
        if (c.beforeStart)
            c.beforeStart(platform);
        const int code = RunProgram(platform, [&] {
            StartQuorvel();
            Application->Run();
            platform.DeliverPaints();
            c.act(platform);
            std::vector<ErrorBox> shown;
            for (const ErrorBox& b : c.boxes)
                shown.push_back({b.Caption, ErrorBoxText(b.Text)});
            EXPECT_EQ(Boxes(platform), shown);
            c.goesOn(platform);
            Form1->Close();
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(platform.ErrorBoxes.size(), c.boxes.size()) << "no leak report";
    }
    Form1 = nullptr;
    Form2 = nullptr;
}

} // namespace
