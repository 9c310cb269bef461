// Ending the program from the palette: every way of closing it asks "Close?", and only OK ends
// the program; a close request to the overlay ends it without asking; a log-off asks the same
// question and Cancel refuses it.
#include "support/QuorvelFixture.h"

using namespace ui;

namespace {

constexpr int kOk = 0;
constexpr int kCancel = 1;

class Closing : public ::testing::Test {
  protected:
    Closing() { run.Start(); }
    bool BothWindowsShown() const {
        return Form1->Visible() && Form2->Visible() && run.OverlayWindow().Visible() &&
               run.PaletteWindow().Visible();
    }

    HeadlessRun run;
};

TEST_F(Closing, CloseQuestionIsAConfirmationWithOkAndCancel) {
    run.Platform.MessageAnswers.push_back(kCancel);
    run.Platform.Click(run.PaletteControlCentre("x"));
    ASSERT_EQ(run.Platform.MessageDialogs.size(), 1u);
    const MessageDialogParams& d = run.Platform.MessageDialogs[0];
    EXPECT_EQ(d.Text, "Close?");
    EXPECT_EQ(d.Caption, "確認");
    EXPECT_EQ(d.Icon, DialogIcon::Question);
    EXPECT_EQ(d.Buttons, (std::vector<std::string>{"OK", "キャンセル"}));
    EXPECT_EQ(d.DefaultButton, kOk) << "Enter and the focus";
    EXPECT_EQ(d.CancelButton, kCancel) << "Esc and the close box";
}

// Each case needs a program of its own, so this one runs without the fixture's.
TEST(ClosingWays, OnlyOkEndsTheProgramWhicheverWayThePaletteIsClosed) {
    struct Case {
        const char* way;
        std::optional<int> answer; // none: Esc or the dialog's own close
        bool ends;
    };
    const Case cases[] = {
        {"x", kCancel, false},
        {"x", std::nullopt, false},
        {"close request", kCancel, false},
        {"close request", std::nullopt, false},
        {"x", kOk, true},
        {"close request", kOk, true},
    };
    for (const Case& c : cases) {
        HeadlessRun fresh;
        fresh.Start();
        if (c.answer)
            fresh.Platform.MessageAnswers.push_back(*c.answer);
        if (std::string(c.way) == "x") {
            fresh.Platform.Click(fresh.PaletteControlCentre("x"));
        } else {
            fresh.PaletteWindow().RequestClose();
        }
        const std::string label =
            std::string(c.way) + " answered " + (c.answer ? std::to_string(*c.answer) : "with Esc");
        EXPECT_EQ(fresh.Platform.MessageDialogs.size(), 1u) << label;
        EXPECT_EQ(fresh.Platform.QuitCode(), c.ends ? std::optional<int>(0) : std::nullopt)
            << label;
        EXPECT_EQ(Form2->Visible(), !c.ends) << label << ": the palette hides on OK";
        EXPECT_TRUE(Form1->Visible()) << label << ": the overlay goes with the loop's end";
    }
}

TEST_F(Closing, RefusedCloseLeavesBothWindowsWorking) {
    run.Platform.MessageAnswers.push_back(kCancel);
    run.Platform.Click(run.PaletteControlCentre("x"));
    EXPECT_TRUE(BothWindowsShown());
    EXPECT_EQ(run.Platform.QuitCode(), std::nullopt);
    // Still a working palette: the ruler box hides its ruler.
    run.Platform.Click(run.PaletteControlCentre("横定規表示"));
    EXPECT_FALSE(Form1->Image1->Visible());
}

TEST_F(Closing, CloseRequestToTheOverlayEndsWithoutAsking) {
    run.OverlayWindow().RequestClose();
    EXPECT_EQ(run.Platform.QuitCode(), 0);
    EXPECT_TRUE(run.Platform.MessageDialogs.empty());
}

TEST_F(Closing, TaskBarCloseEndsWithoutAsking) {
    run.Platform.CloseApplication();
    EXPECT_EQ(run.Platform.QuitCode(), 0);
    EXPECT_TRUE(run.Platform.MessageDialogs.empty());
}

TEST_F(Closing, LogOffAsksThePaletteAndCancelRefusesIt) {
    run.Platform.MessageAnswers.push_back(kCancel);
    EXPECT_FALSE(run.PaletteWindow().QueryEndSession());
    ASSERT_EQ(run.Platform.MessageDialogs.size(), 1u);
    EXPECT_EQ(run.Platform.MessageDialogs[0].Text, "Close?");
    EXPECT_TRUE(BothWindowsShown());

    // OK lets the session end; ending it is the platform's next message, not this one's.
    run.Platform.MessageAnswers.push_back(kOk);
    EXPECT_TRUE(run.PaletteWindow().QueryEndSession());
    EXPECT_EQ(run.Platform.QuitCode(), std::nullopt);
    EXPECT_TRUE(BothWindowsShown());

    // The overlay agrees without asking.
    EXPECT_TRUE(run.OverlayWindow().QueryEndSession());
    EXPECT_EQ(run.Platform.MessageDialogs.size(), 2u);
}

// A panel button acts on a left press and a left release both over it, as a button does.
TEST_F(Closing, XAsksOnlyWhenPressedAndReleasedOverIt) {
    struct Case {
        const char* what;
        TPoint press, release;
        bool asks;
    };
    const TPoint x = run.PaletteControlCentre("x");
    const TPoint help = run.PaletteControlCentre("?");
    const TPoint blank = run.PaletteClientToScreen({30, 12});
    const Case cases[] = {
        {"pressed on a blank spot, released over x", blank, x, false},
        {"pressed over x, released on a blank spot", x, blank, false},
        {"pressed over ?, released over x", help, x, false},
        {"pressed and released over x", x, x, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.Platform.MessageDialogs.clear();
        run.Platform.MessageAnswers.push_back(kCancel);
        run.Platform.MouseDown(c.press, mbLeft);
        run.Platform.MouseMove(c.release);
        run.Platform.MouseUp(c.release, mbLeft);
        EXPECT_EQ(run.Platform.MessageDialogs.size(), c.asks ? 1u : 0u);
        EXPECT_TRUE(run.Platform.ErrorBoxes.empty()) << "no usage text either";
        run.Platform.MessageAnswers.clear();
    }
}

} // namespace
