// The end of the user's session as Windows brings it: WM_QUERYENDSESSION to each top-level
// window, where the palette asks "Close?" and its answer is its reply, and WM_ENDSESSION to the
// application window, which ends the program at once from whatever state it is in.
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

// The states the program can be in when the session ends. In each, WM_ENDSESSION reaches the
// application window; with a dialog open it comes through that dialog's own message loop.
enum class State { Idle, UsageOpen, ColourDialogOpen, CloseQuestionOpen, RulerDragged, Minimised };

struct EndCase {
    const char* Name;
    State In;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.Name;
}

class SessionEnd : public Session, public ::testing::WithParamInterface<EndCase> {
  protected:
    // Brings the program into `state`; the windows it opened on the way are added to `known`.
    void Enter(State state, std::vector<Window>& known) {
        switch (state) {
        case State::Idle:
            return;
        case State::UsageOpen:
        case State::ColourDialogOpen: {
            // "?" at client (59, 3), 20 x 20; the line colour's swatch at (92, 70), 13 x 13.
            const auto dialog = ClickForNewWindow(
                state == State::UsageOpen ? PaletteClient(69, 13) : PaletteClient(98, 76));
            ASSERT_TRUE(dialog) << "no dialog opened:" << ShownText();
            if (state == State::ColourDialogOpen) {
                ASSERT_TRUE(WaitForCell(*dialog, kBlue)) << "the colour dialog is not painted";
            }
            known.push_back(dialog->Id);
            return;
        }
        case State::CloseQuestionOpen: {
            // "x" at client (85, 3) asks first; then the log-off asks again, and OK agrees.
            const auto question = ClickForNewWindow(PaletteClient(95, 13));
            ASSERT_TRUE(question && question->Title == "確認") << "no question:" << ShownText();
            known.push_back(question->Id);
            SentMessage query(*FDesktop, FWindows.Palette.Handle, msg::kQueryEndSession, 0,
                              msg::kLogOff);
            const auto again = WaitForNewWindow(known);
            ASSERT_TRUE(again && again->Title == "確認") << "no second question:" << ShownText();
            known.push_back(again->Id);
            ASSERT_TRUE(AnswerWithKey(*again, XK_Return));
            const auto reply = query.WaitForReply(Deadline());
            ASSERT_TRUE(reply && reply->Result) << "the palette did not reply";
            ASSERT_EQ(*reply->Result, 1) << "the palette refused the log-off";
            return;
        }
        case State::RulerDragged:
            // Grabbed at its (276, 12) and held with its corner at (124, 288).
            FInput->MoveTo(300, 12);
            FInput->Press(1);
            FHeld = true;
            FInput->MoveTo(350, 100);
            FInput->MoveTo(400, 300);
            ASSERT_TRUE(WaitForPixels(X(), {{124, 288, kBlue}, {224, 298, kBlack}}))
                << "the ruler does not follow the pointer";
            return;
        case State::Minimised:
            Inspector(*FDesktop).Post(FWindows.Application, msg::kSysCommand, msg::kScMinimize);
            ASSERT_TRUE(WaitForNoWindow(X(), NewWindow({}), Deadline())) << ShownText();
            return;
        }
    }

    void TearDown() override {
        if (FHeld)
            FInput->Release(1);
    }

    ProgramWindows FWindows;
    bool FHeld = false;
};

// The end finds the program in each state and ends it at once: exit code 0, the process gone
// within the usual wait for a window, and no box at any moment (no "Unexpected Memory Leak").
TEST_P(SessionEnd, EndsTheProgramPromptlyWithCodeZeroAndNoBox) {
    ASSERT_NO_FATAL_FAILURE(StartWithPalette());
    ASSERT_TRUE(ReadProgramWindows(FWindows));
    auto known = Shown();
    ASSERT_NO_FATAL_FAILURE(Enter(GetParam().In, known));

    SentMessage end(*FDesktop, FWindows.Application, msg::kEndSession, 1, msg::kLogOff);
    const auto [box, exitCode] = WaitForEndOrBox(known);
    EXPECT_FALSE(box) << "a box at the session's end: " << (box ? Described(*box) : "");
    ASSERT_TRUE(exitCode) << "the program still runs:" << ShownText();
    EXPECT_EQ(*exitCode, 0);
}

const EndCase kEndCases[] = {
    {"Idle", State::Idle},
    {"UsageOpen", State::UsageOpen},
    {"ColourDialogOpen", State::ColourDialogOpen},
    {"CloseQuestionOpen", State::CloseQuestionOpen},
    {"RulerDragged", State::RulerDragged},
    {"Minimised", State::Minimised},
};

INSTANTIATE_TEST_SUITE_P(States, SessionEnd, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& c) {
                             return std::string(c.param.Name);
                         });

} // namespace
