// Every way the program ends, met while a hand keeps moving the mouse over the overlay at 100 Hz,
// so that the end finds the program repainting its readouts at every tick: in either build "x"
// answered with OK; for the exe the task-bar entry's Close, a close request to the overlay, and
// the end of the session (WM_QUERYENDSESSION to each window, the palette's question answered with
// OK, then WM_ENDSESSION); for the native program the signals with which a session or a terminal
// ends it (SIGTERM, SIGINT, SIGHUP), which ask nothing. Each ends the program with exit code 0,
// and between the request and the end no window opens but the "確認" question of the ways that
// ask it: no error box, no "Unexpected Memory Leak" report. And the native program that loses its
// X connection (the server closed it, as `xkill` has it do) ends with exit code 1 and says why
// in one line.
#include "PaletteE2e.h"
#include "PointerMover.h"

#include <csignal>
#include <tuple>
#include <vector>

namespace {

using namespace e2e;

enum class Ending { TaskBarClose, OverlayClose, XPanelOk, LogOff, Signal };

struct Case {
    const char* Name;
    Ending How;
    bool Exe;
    bool Native;
    int Signal = 0; // of Ending::Signal
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

class ExitUnderLoad : public PaletteE2e,
                      public ::testing::WithParamInterface<std::tuple<Build, Case>> {
  protected:
    void SetUp() override {
        const Build build = std::get<0>(GetParam());
        ASSERT_NO_FATAL_FAILURE(Start(Desktop::Options::For(build)));
        if (build == Build::Exe) {
            ASSERT_TRUE(ReadProgramWindows(FWindows));
            FPaletteWin = FWindows.Palette;
            FPaletteClientArea = FWindows.Palette.Client;
        }
        FMover.emplace(FDesktop->DisplayName(), Rect{0, 0, 1024, 768});
        // Under way: the program has had a second of moves to repaint for.
        ASSERT_TRUE(PollUntil([&] { return FMover->Moves() >= 100; }, Deadline()));
    }

    void TearDown() override { FMover.reset(); }

    // The first window that the program opens after `before`; fails unless it is the "確認"
    // question.
    std::optional<XWindow> WaitForQuestion(const std::vector<Window>& before) {
        const auto window = WaitForNewWindow(before);
        if (!window) {
            ADD_FAILURE() << "no question:" << ShownText();
            return std::nullopt;
        }
        if (window->Title != "確認") {
            ADD_FAILURE() << "a box in place of the question: " << Described(*window);
            return std::nullopt;
        }
        return window;
    }

    // Clicks the question's "OK", the pointer held still for the click.
    ::testing::AssertionResult ClickOk(const XWindow& question) {
        FMover->Pause();
        const auto clicked = ClickButtonIn(question, "OK");
        FMover->Resume();
        return clicked;
    }

    // Waits for the program's end while the pointer keeps moving; any window of the program that
    // is not among `known` fails, as a box that the end showed. The native program can end
    // within one of the mover's 10 ms steps, so what shows that the pointer was moving across the
    // end is a move after it, not a move between the request and the end.
    void ExpectEndWithoutABox(const std::vector<Window>& known) {
        const auto [box, exitCode] = WaitForEndOrBox(known);
        const long movesAtEnd = FMover->Moves();
        EXPECT_FALSE(box) << "a box at the program's end: " << (box ? Described(*box) : "");
        ASSERT_TRUE(exitCode) << "the program still runs:" << ShownText();
        EXPECT_EQ(*exitCode, 0);
        EXPECT_TRUE(PollUntil([&] { return FMover->Moves() > movesAtEnd; }, Deadline()))
            << "the pointer stood still across the end";
    }

    ProgramWindows FWindows;
    std::optional<PointerMover> FMover;
};

TEST_P(ExitUnderLoad, EndsWithCodeZeroAndNoBox) {
    const Case& c = std::get<1>(GetParam());
    auto known = Shown();
    switch (c.How) {
    case Ending::TaskBarClose:
        Inspector(*FDesktop).Post(FWindows.Application, msg::kClose);
        break;
    case Ending::OverlayClose:
        Inspector(*FDesktop).Post(FWindows.Overlay, msg::kClose);
        break;
    case Ending::XPanelOk: {
        const auto [x, y] = PaletteClient(95, 13);
        FMover->Pause();
        FInput->Click(x, y);
        FMover->Resume();
        const auto question = WaitForQuestion(known);
        ASSERT_TRUE(question);
        known.push_back(question->Id);
        ASSERT_TRUE(ClickOk(*question));
        break;
    }
    case Ending::LogOff: {
        for (const Hwnd agrees : {FWindows.Application, FWindows.Overlay}) {
            SentMessage query(*FDesktop, agrees, msg::kQueryEndSession, 0, msg::kLogOff);
            const auto reply = query.WaitForReply(Deadline());
            ASSERT_TRUE(reply && reply->Result) << "no reply from " << agrees;
            EXPECT_EQ(*reply->Result, 1);
        }
        SentMessage query(*FDesktop, FPaletteWin.Handle, msg::kQueryEndSession, 0, msg::kLogOff);
        const auto question = WaitForQuestion(known);
        ASSERT_TRUE(question);
        known.push_back(question->Id);
        ASSERT_TRUE(AnswerWithKey(*question, XK_Return));
        const auto reply = query.WaitForReply(Deadline());
        ASSERT_TRUE(reply && reply->Result) << "the palette did not reply";
        ASSERT_EQ(*reply->Result, 1) << "the palette refused the log-off";
        SentMessage end(*FDesktop, FWindows.Application, msg::kEndSession, 1, msg::kLogOff);
        ExpectEndWithoutABox(known);
        return;
    }
    case Ending::Signal:
        kill(FQuorvel.Pid(), c.Signal);
        break;
    }
    ExpectEndWithoutABox(known);
}

const Case kCases[] = {
    {"TaskBarClose", Ending::TaskBarClose, true, false},
    {"OverlayClose", Ending::OverlayClose, true, false},
    {"XPanelOk", Ending::XPanelOk, true, true},
    {"LogOff", Ending::LogOff, true, false},
    {"Sigterm", Ending::Signal, false, true, SIGTERM},
    {"Sigint", Ending::Signal, false, true, SIGINT},
    {"Sighup", Ending::Signal, false, true, SIGHUP},
};

std::vector<Case> For(Build build) {
    std::vector<Case> cases;
    for (const Case& c : kCases)
        if (build == Build::Exe ? c.Exe : c.Native)
            cases.push_back(c);
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Build, Case>>& info) {
    return std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitUnderLoad,
                         ::testing::Combine(::testing::Values(Build::Exe),
                                            ::testing::ValuesIn(For(Build::Exe))),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Native, ExitUnderLoad,
                         ::testing::Combine(::testing::Values(Build::Native),
                                            ::testing::ValuesIn(For(Build::Native))),
                         CaseName);

class NativeLostConnection : public PaletteE2e {};

TEST_F(NativeLostConnection, EndsWithCodeOneAndOneLineOnStandardError) {
    const OutputFile output;
    Process::Options process;
    process.Stdout = output.Fd();
    process.Stderr = output.Fd();
    ASSERT_NO_FATAL_FAILURE(Start(Desktop::Options::For(Build::Native), process));
    // Under way: the horizontal ruler's marker follows the pointer.
    FInput->MoveTo(500, 400);
    ASSERT_TRUE(WaitForPixel(X(), 500, 0, kYellow));

    KillClientOf(X(), FPalette->Id);
    const auto exitCode = FQuorvel.WaitForExit(Deadline());
    ASSERT_TRUE(exitCode) << "still running without its X connection";
    EXPECT_EQ(*exitCode, 1);
    EXPECT_EQ(output.Contents(), "quorvel: lost the connection to the X server\n");
}

} // namespace
