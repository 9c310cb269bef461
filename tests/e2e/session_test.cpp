// The end of the user's session as Windows brings it: WM_QUERYENDSESSION to each top-level
// window, where the palette asks "Close?" and its answer is its reply, and WM_ENDSESSION to the
// application window, which ends the program at once.
//
// The harness's inspector sends the messages as the system does (the sender waits for the
// window's reply), in the background while the test answers the palette's question with keys,
// and prints each window's own reply. Wine 8's `wineboot --end-session` sends the same two
// messages to every window, but it tells only whether some window refused (it then ends with
// 1), and a program that hangs in WM_ENDSESSION meets its "待機中" box instead of a failing test.
#include "PaletteE2e.h"

namespace {

using namespace e2e;

class Session : public PaletteE2e {
  protected:
    // The reply of `window` to WM_QUERYENDSESSION for a log-off, sent while nothing else
    // happens: a window that asked something would keep the sender waiting.
    std::optional<long> QueryReply(Hwnd window) {
        SentMessage query(*FDesktop, window, msg::kQueryEndSession, 0, msg::kLogOff);
        const auto reply = query.WaitForReply(Deadline());
        return reply ? reply->Result : std::nullopt;
    }

    // Asks the palette whether the session may end, answers its question with `key` and returns
    // the palette's reply; with `readQuestion`, checks the question's texts first.
    std::optional<long> QueryPaletteAndAnswer(Hwnd palette, KeySym key, bool readQuestion) {
        SentMessage query(*FDesktop, palette, msg::kQueryEndSession, 0, msg::kLogOff);
        const pid_t pid = FQuorvel.Pid();
        const auto dialog = WaitForWindow(
            X(), [pid](const XWindow& w) { return OfPid(pid)(w) && w.Title == "確認"; },
            Deadline());
        if (!dialog) {
            ADD_FAILURE() << "the palette shows no \"確認\" dialog:" << ShownText();
            return std::nullopt;
        }
        if (readQuestion)
            ExpectCloseQuestion(*dialog);
        EXPECT_TRUE(AnswerWithKey(*dialog, key));
        const auto reply = query.WaitForReply(Deadline());
        if (!reply || !reply->Result) {
            ADD_FAILURE() << "the palette did not reply";
            return std::nullopt;
        }
        return reply->Result;
    }

    // The texts of a dialog's controls that have one, as "Class text" (X cannot show them).
    std::vector<std::string> Texts(const XWindow& dialog) {
        std::vector<std::string> texts;
        if (const auto window = WinWindowOf(dialog))
            for (const WinControl& c : Controls(*window))
                if (!c.Text.empty())
                    texts.push_back(c.Class + " " + c.Text);
        return texts;
    }

    void ExpectCloseQuestion(const XWindow& dialog) {
        EXPECT_EQ(Texts(dialog),
                  (std::vector<std::string>{"Static Close?", "Button OK", "Button キャンセル"}));
    }
};

TEST_F(Session, PaletteAsksWhetherTheSessionMayEndAndOnlyTheQuestionHappens) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ProgramWindows windows;
    ASSERT_TRUE(ReadProgramWindows(windows));
    const Hwnd application = windows.Application;
    const Hwnd overlay = windows.Overlay;
    const WinWindow* palette = &windows.Palette;

    EXPECT_EQ(QueryReply(application), 1) << "the application window agrees without asking";
    EXPECT_EQ(QueryReply(overlay), 1) << "the overlay agrees without asking";

    EXPECT_EQ(QueryPaletteAndAnswer(palette->Handle, XK_Escape, true), 0)
        << "Escape refuses the log-off";
    EXPECT_TRUE(FQuorvel.Running());
    EXPECT_EQ(QueryPaletteAndAnswer(palette->Handle, XK_Return, false), 1)
        << "OK lets the log-off go on";

    // The query ends nothing: the check box "横定規表示" at client (8, 146), 97 x 17, still
    // hides the horizontal ruler afterwards.
    FInput->Click(palette->Client.X + 56, palette->Client.Y + 154);
    FInput->MoveTo(1010, 750);
    EXPECT_TRUE(WaitForPixels(X(), {{300, 0, kBeneath}, {0, 300, kBlue}}))
        << "the horizontal ruler did not hide:" << ShownText();
    EXPECT_TRUE(FQuorvel.Running());
}

TEST_F(Session, SessionEndEndsTheProgramAtOnceWithoutALeakReport) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Hwnd application = 0;
    for (const WinWindow& w : Inspector(*FDesktop).Windows())
        if (w.Class == "TApplication")
            application = w.Handle;
    ASSERT_NE(application, 0u) << "no application window";

    SentMessage end(*FDesktop, application, msg::kEndSession, 1, msg::kLogOff);
    const pid_t pid = FQuorvel.Pid();
    const auto leakReport = [pid](const XWindow& w) {
        return OfPid(pid)(w) && w.Title == "Unexpected Memory Leak";
    };
    std::optional<XWindow> report;
    std::optional<int> exitCode;
    PollUntil(
        [&] {
            report = FindWindow(X(), leakReport);
            exitCode = FQuorvel.WaitForExit(Deadline(std::chrono::milliseconds(0)));
            return report || exitCode;
        },
        Deadline());
    EXPECT_FALSE(report) << "a leak report opened at the session's end: "
                         << ::testing::PrintToString(Texts(*report));
    ASSERT_TRUE(exitCode) << "the program still runs:" << ShownText();
    EXPECT_EQ(*exitCode, 0);
}

} // namespace
