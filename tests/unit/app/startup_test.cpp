// Start-up, the show request, minimising, every way the program ends, and the error guard.
#include "VersionResource.h"
#include "support/QuorvelFixture.h"

#include <gmock/gmock.h>

using namespace ui;
using headless::HeadlessPlatform;

namespace {

// Form1 is the overlay and the application's main form, Form2 the palette that carries the
// caption. A single start is checked from title to first timer tick, so later tests can take this
// state as given.
TEST(StartUp, TitleOverlayThenPaletteThenTheOverlayShownAboveThePalette) {
    HeadlessRun run(ScreenOf(1024, 768));
    run.Start();
    EXPECT_EQ(run.Platform.ApplicationTitle(), "Quorvel");
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form2->Caption(), "Quorvel");
    // The stack runs from bottom to top: index 0 is the palette, index 1 the overlay above it. The
    // size is asserted because the next two lines index into it.
    ASSERT_EQ(run.Platform.Stack().size(), 2u);
    EXPECT_EQ(run.Platform.Stack()[0], &run.PaletteWindow());
    EXPECT_EQ(run.Platform.Stack()[1], &run.OverlayWindow());
    EXPECT_TRUE(run.PaletteWindow().Visible());
    EXPECT_TRUE(run.OverlayWindow().Visible());
    // The palette's show built both scale pictures at the images' sizes.
    ASSERT_TRUE(Form1->Image1->Picture()->Bitmap());
    EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Width(), 1024);
    ASSERT_TRUE(Form1->Image2->Picture()->Bitmap());
    EXPECT_EQ(Form1->Image2->Picture()->Bitmap()->Height(), 768);
    // The 10 ms timer samples the mouse.
    run.Platform.SetCursorPos({300, 200});
    run.Tick();
    EXPECT_EQ(Form1->CursorPos(), (TPoint{300, 200}));
}

TEST(StartUp, ShowRequestDecidesHowTheOverlayFirstAppears) {
    struct Case {
        ShowCommand command;
        // Expected of the overlay and the palette alike. Its negation is expected of
        // ApplicationMinimized(), so MinimizedNoActivate gives false here and true there.
        bool visible;
        bool maximized;
    };
    for (const Case c :
         {Case{ShowCommand::Normal, true, false}, Case{ShowCommand::Maximized, true, true},
          Case{ShowCommand::MinimizedNoActivate, false, false}}) {
        HeadlessPlatform::Options o = ScreenOf(1024, 768);
        // The command belongs to the options, so it is set before the run is built from them. Each
        // case gets its own platform and program.
        o.StartCommand = c.command;
        HeadlessRun run(o);
        run.Start();
        EXPECT_EQ(run.OverlayWindow().Visible(), c.visible) << static_cast<int>(c.command);
        EXPECT_EQ(run.OverlayWindow().Maximized(), c.maximized) << static_cast<int>(c.command);
        EXPECT_EQ(run.PaletteWindow().Visible(), c.visible) << static_cast<int>(c.command);
        EXPECT_EQ(run.Platform.ApplicationMinimized(), !c.visible);
    }
}

TEST(StartUp, StartedMinimisedTheRestoreShowsPaletteThenOverlayWithTheirPictures) {
    HeadlessPlatform::Options o = ScreenOf(1024, 768);
    o.StartCommand = ShowCommand::MinimizedNoActivate;
    HeadlessRun run(o);
    run.Start();
    // The scale pictures are built when the palette is shown, so a minimised start has none yet.
    // Restore() below shows the palette for the first time, and the same check then finds a
    // bitmap.
    EXPECT_FALSE(Form1->Image1->Picture()->Bitmap());
    Application->Restore();
    EXPECT_FALSE(run.Platform.ApplicationMinimized());
    ASSERT_EQ(run.Platform.Stack().size(), 2u);
    EXPECT_EQ(run.Platform.Stack()[1], &run.OverlayWindow());
    EXPECT_TRUE(run.OverlayWindow().Visible());
    EXPECT_TRUE(run.PaletteWindow().Visible());
    EXPECT_TRUE(Form1->Image1->Picture()->Bitmap());
    // The rectangle holds left, top, right and bottom, so the restored overlay covers the whole
    // 1024 x 768 screen although it was never shown before.
    EXPECT_EQ(run.OverlayWindow().Bounds(), (TRect{0, 0, 1024, 768}));
}

TEST(StartUp, MinimiseHidesBothWindowsAndRestoreShowsThemAgain) {
    HeadlessRun run(ScreenOf(1024, 768));
    run.Start();
    Application->Minimize();
    EXPECT_FALSE(run.OverlayWindow().Visible());
    EXPECT_FALSE(run.PaletteWindow().Visible());
    Application->Restore();
    EXPECT_TRUE(run.OverlayWindow().Visible());
    EXPECT_TRUE(run.PaletteWindow().Visible());
}

TEST(Ending, CloseRequestsToTheOverlayOrTheTaskBarEntryEndWithoutAsking) {
    // Both routes must end alike: false closes the overlay's window, true closes the application's
    // own task bar entry. A fresh run is needed each time because the first close ends the
    // program.
    for (bool toApplication : {false, true}) {
        HeadlessRun run(ScreenOf(1024, 768));
        run.Start();
        if (toApplication)
            run.Platform.CloseApplication();
        else
            run.OverlayWindow().RequestClose();
        EXPECT_EQ(run.Platform.QuitCode(), 0) << toApplication;
        EXPECT_TRUE(run.Platform.MessageDialogs.empty()) << toApplication;
    }
}

TEST(Ending, SessionEndQueryAsksOnlyThePaletteAndItsCancelRefuses) {
    HeadlessRun run(ScreenOf(1024, 768));
    run.Start();
    // The overlay agrees without a dialog. Only the palette's query, further down, puts the
    // question to the user.
    EXPECT_TRUE(run.OverlayWindow().QueryEndSession());
    EXPECT_TRUE(run.Platform.MessageDialogs.empty());

    // The answer is queued before the query because the dialog opens and is answered inside that
    // call.
    run.Platform.MessageAnswers.push_back(1); // キャンセル
    EXPECT_FALSE(run.PaletteWindow().QueryEndSession());
    ASSERT_EQ(run.Platform.MessageDialogs.size(), 1u);
    EXPECT_EQ(run.Platform.MessageDialogs[0].Text, "Close?");
    // A refused query must leave the program as it was, with no quit code and the palette still on
    // screen.
    EXPECT_FALSE(run.Platform.QuitCode());
    EXPECT_TRUE(run.PaletteWindow().Visible());

    run.Platform.MessageAnswers.push_back(0); // OK
    EXPECT_TRUE(run.PaletteWindow().QueryEndSession());
}

TEST(Ending, ARefusedTimerFailsStartUpWithTheApplicationErrorBoxAndExitCodeOne) {
    HeadlessPlatform::Options o = ScreenOf(1024, 768);
    HeadlessPlatform platform(o);
    // Refused before StartQuorvel() runs, so the error arises during start-up and leaves the
    // program's body. RunProgram turns it into the box and the exit code checked below.
    platform.Refuse.Timers = true;
    const int code = RunProgram(platform, [] {
        StartQuorvel();
        Application->Run();
    });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(platform.ErrorBoxes.size(), 1u);
    EXPECT_EQ(platform.ErrorBoxes[0].Caption, "アプリケーション エラー");
    EXPECT_EQ(platform.ErrorBoxes[0].Text, "タイマーを取得できません");
    // A start-up failure gets a task modal box under a general caption. An error inside a handler,
    // tested in ErrorGuard, gets a box that is not task modal, under the program's title.
    EXPECT_TRUE(platform.ErrorBoxes[0].TaskModal);
    // The form pointers are globals that outlive the program run above, so they are cleared for
    // the tests that follow.
    Form1 = nullptr;
    Form2 = nullptr;
}

// The leak report counts the blocks the program allocated and left: a clean run shows none, and
// one block that the program (here the test's body) still holds at the end is listed, alone.
TEST(Ending, TheLeakReportListsWhatTheProgramLeftAllocatedAndNothingElse) {
    for (const bool leaving : {false, true}) {
        SCOPED_TRACE(leaving ? "a block left" : "clean");
        // Declared outside the program's body, so the block is still held when RunProgram makes
        // its report. It is freed at the end of this pass, and the test itself leaks nothing.
        std::unique_ptr<char[]> left;
        HeadlessPlatform platform(ScreenOf(1024, 768));
        const int code = RunProgram(platform, [&] {
            StartQuorvel();
            // Run() returns here while the program is still alive, which lets the body go on to
            // drive the platform and close the form.
            Application->Run();
            platform.Advance(30);
            if (leaving)
                left.reset(new char[20]);
            Form1->Close();
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(platform.QuitCode(), 0);
        // A clean pass ends here, since the checks below expect exactly one box.
        if (!leaving) {
            EXPECT_TRUE(platform.ErrorBoxes.empty());
            continue;
        }
        ASSERT_EQ(platform.ErrorBoxes.size(), 1u);
        EXPECT_EQ(platform.ErrorBoxes[0].Caption, "Unexpected Memory Leak");
        // The 20-byte array falls in the 13 - 28 bytes group, and being the only block left it is
        // counted as x 1. Any other block left behind would change this text.
        EXPECT_EQ(platform.ErrorBoxes[0].Text,
                  "An unexpected memory leak has occurred. The unexpected small block leaks "
                  "are:\r\n13 - 28 bytes: Unknown x 1\r\n");
        EXPECT_TRUE(platform.ErrorBoxes[0].TaskModal);
    }
    Form1 = nullptr;
    Form2 = nullptr;
}

// The end of the session ends the program inside its message: exit code 0 and no leak report.
// Between messages nothing the program made is left (the application object and its list of
// forms included). With a dialog open the message comes from the dialog's own loop, while the
// handler that opened the dialog still holds what it allocated: no leak, and no report either.
TEST(EndingDeathTest, TheSessionsEndEndsTheProgramAtOnceWithExitCodeZeroAndNoLeakReport) {
    struct Case {
        const char* State;
        // What the user does before the session ends; it ends from inside the dialog it opens.
        void (*Open)(HeadlessPlatform&);
    };
    const Case cases[] = {
        {"idle", [](HeadlessPlatform&) {}},
        {"usage message",
         [](HeadlessPlatform& p) {
             p.SetVersionData(QuorvelVersionResource());
             // Click() takes a screen point, so a place inside the control is converted first. The
             // same holds for the other clicks in this table.
             p.Click(Form2->Pl3->ClientToScreen({10, 10}));
         }},
        {"colour dialog",
         [](HeadlessPlatform& p) {
             p.Click(Form2->Shape1->ClientToScreen({6, 6}));
         }},
        {"\"Close?\" from x",
         [](HeadlessPlatform& p) {
             p.Click(Form2->Pl2->ClientToScreen({10, 10}));
         }},
        {"error box", [](HeadlessPlatform&) { Application->ShowException("broken"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.State);
        // The statement runs in a child process, because the session's end exits the process
        // itself. The matcher reads the child's error output, and the form pointers of this
        // process are untouched, so they need no clearing.
        EXPECT_EXIT(
            {
                HeadlessPlatform platform(ScreenOf(1024, 768));
                RunProgram(platform, [&] {
                    StartQuorvel();
                    Application->Run();
                    platform.Advance(30);
                    // Set before Open, since the dialog runs its loop inside that call. The idle
                    // case opens no dialog, so there the EndSession() after Open ends the program.
                    // Exit code 3 would mean that EndSession() returned, 4 that RunProgram did,
                    // and both fail the test.
                    platform.WhileDialogOpen = [&] { platform.EndSession(); };
                    c.Open(platform);
                    platform.EndSession();
                    // Not reached: the session's end ends the program at once, inside the message.
                    std::exit(3);
                });
                std::exit(4);
            },
            ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("Memory Leak")));
    }
}

TEST(ErrorGuard, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    HeadlessRun run(ScreenOf(1024, 768));
    run.Start();
    // The real handler is kept so that it can be put back once the failing one has been shown to
    // do no lasting harm.
    const auto paint = Form1->PB1->OnPaint;
    Form1->PB1->OnPaint = [](TObject*) { throw EAssertionFailed("broken paint"); };
    run.Tick();
    ASSERT_EQ(run.Platform.ErrorBoxes.size(), 1u);
    EXPECT_EQ(run.Platform.ErrorBoxes[0].Caption, "Quorvel");
    // The box shows the exception's message with a full stop added: "broken paint" becomes "broken
    // paint.".
    EXPECT_EQ(run.Platform.ErrorBoxes[0].Text, "broken paint.");
    EXPECT_FALSE(run.Platform.ErrorBoxes[0].TaskModal);
    // The timer goes on, and the next tick paints again.
    Form1->PB1->OnPaint = paint;
    // A position not used before: finding it in CursorPos() after the tick proves that the timer
    // still samples.
    run.Platform.SetCursorPos({200, 300});
    run.Tick();
    EXPECT_EQ(Form1->CursorPos(), (TPoint{200, 300}));
    // Still the one box from the failed paint, so the second tick added none.
    EXPECT_EQ(run.Platform.ErrorBoxes.size(), 1u);
}

TEST(Overlay, FollowsAWorkAreaChangeAndKeepsTheRulersAtTheirClientPlaces) {
    HeadlessRun run(ScreenOf(1024, 768));
    run.Start();
    // The work area loses its top 30 rows. The overlay's window moves down to 30 and keeps its
    // bottom at 768, so its client area is 768 - 30 = 738 high.
    run.Platform.ChangeWorkArea({0, 30, 1024, 768});
    EXPECT_EQ(run.OverlayWindow().Bounds(), (TRect{0, 30, 1024, 768}));
    EXPECT_EQ(Form1->PB1->BoundsRect(), (TRect{0, 0, 1024, 738}));
    // Client coordinates, so the ruler stays at left 24, top 0 although the window itself has
    // moved down.
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect::FromSize(24, 0, 1024, 25));
    run.Tick();
    // This point lies on the top ruler, 124 - 24 = 100 pixels along its picture, and shows that
    // the ruler is still painted there after the change.
    EXPECT_EQ(run.Overlay(124, 10), clBlack);
}

TEST(Overlay, WithoutLayeredWindowsStaysAnOpaqueKeyColouredWindowAndReportsNothing) {
    HeadlessPlatform::Options o = ScreenOf(1024, 768);
    o.LayeredWindows = false;
    HeadlessRun run(o);
    run.Start();
    run.Tick();
    // Without layered windows no colour key is set, so the fuchsia that would otherwise be
    // see-through stays visible as the overlay's background. This is accepted silently, with no
    // error box.
    EXPECT_FALSE(run.OverlayWindow().ColorKey());
    EXPECT_EQ(run.Overlay(500, 400), clFuchsia);
    EXPECT_TRUE(run.Platform.ErrorBoxes.empty());
}

} // namespace
