// Every way a person closes the palette asks "Close?" in the "確認" dialog, and every way of
// answering it: "OK" or Enter end the program with exit code 0, "キャンセル", Escape or the
// dialog's own close box keep both windows and the program running. Each way is tried once with
// a refusal and then with an acceptance.
#include "PaletteE2e.h"

namespace {

using namespace e2e;

enum class Way { XPanel, CaptionCloseBox, AltF4, SystemMenuClose };
enum class Answer { OkButton, CancelButton, Enter, Escape, CloseBox };

struct Closing {
    const char* Name;
    Way How;
    Answer Refusal;
    Answer Acceptance;
};

void PrintTo(const Closing& closing, std::ostream* out) {
    *out << closing.Name;
}

class Close : public PaletteE2e, public ::testing::WithParamInterface<Closing> {
  protected:
    // Makes the palette the active window, as a click on its caption does, and gives it the
    // keyboard.
    ::testing::AssertionResult ActivatePalette() {
        const auto [x, y] = PaletteCaption();
        FInput->Click(x, y);
        if (!FInput->Focus(FPalette->Id))
            return ::testing::AssertionFailure() << "the palette did not take the focus";
        return ::testing::AssertionSuccess();
    }

    // Closes the palette the given way and returns the question that it asks.
    std::optional<XWindow> AskToClose(Way way) {
        const auto before = Shown();
        switch (way) {
        case Way::XPanel: {
            const auto [x, y] = PaletteClient(95, 13);
            FInput->Click(x, y);
            break;
        }
        case Way::CaptionCloseBox: {
            const auto [x, y] = CloseBox(FPaletteWin);
            FInput->Click(x, y);
            break;
        }
        case Way::AltF4:
            EXPECT_TRUE(ActivatePalette());
            FInput->TapKey(XK_F4, {XK_Alt_L});
            break;
        case Way::SystemMenuClose: {
            EXPECT_TRUE(ActivatePalette());
            FInput->TapKey(XK_space, {XK_Alt_L});
            const auto menu = WaitForNewWindow(before);
            if (!menu) {
                ADD_FAILURE() << "Alt+Space opened no system menu:" << ShownText();
                return std::nullopt;
            }
            const auto withMenu = Shown();
            FInput->TapKey(XK_c);
            const auto question = WaitForNewWindow(withMenu);
            EXPECT_TRUE(WaitUntilGone(*menu));
            return question;
        }
        }
        return WaitForNewWindow(before);
    }

    ::testing::AssertionResult Give(const XWindow& question, Answer answer) {
        switch (answer) {
        case Answer::OkButton:
            return ClickButtonIn(question, "OK");
        case Answer::CancelButton:
            return ClickButtonIn(question, "キャンセル");
        case Answer::Enter:
            return PressKeyIn(question, XK_Return);
        case Answer::Escape:
            return PressKeyIn(question, XK_Escape);
        case Answer::CloseBox:
            return ClickCloseBoxOf(question);
        }
        return ::testing::AssertionFailure() << "no such answer";
    }
};

TEST_P(Close, AsksAndEndsTheProgramOnlyWhenTheAnswerIsOk) {
    ASSERT_NO_FATAL_FAILURE(StartWithPalette());
    const Closing& c = GetParam();

    const auto refused = AskToClose(c.How);
    ASSERT_TRUE(refused) << "no question:" << ShownText();
    EXPECT_EQ(refused->Title, "確認");
    ASSERT_TRUE(Give(*refused, c.Refusal));
    ASSERT_TRUE(WaitUntilGone(*refused));
    // Both windows stay: the overlay goes on measuring, and the palette asks again below.
    EXPECT_TRUE(
        FindWindow(X(), [&](const XWindow& w) { return w.Id == FPalette->Id && w.Viewable; }))
        << "the palette is gone:" << ShownText();
    EXPECT_TRUE(MarkersFollowThePointerTo(600, 500));

    const auto accepted = AskToClose(c.How);
    ASSERT_TRUE(accepted) << "no question the second time:" << ShownText();
    EXPECT_EQ(accepted->Title, "確認");
    ASSERT_TRUE(Give(*accepted, c.Acceptance));
    const auto exitCode = FQuorvel.WaitForExit(Deadline());
    ASSERT_TRUE(exitCode) << "still running after the acceptance:" << ShownText();
    EXPECT_EQ(*exitCode, 0);
}

// Each closing way with one refusal and one acceptance; every answer comes at least once.
const Closing kClosings[] = {
    {"XPanel", Way::XPanel, Answer::CancelButton, Answer::OkButton},
    {"CaptionCloseBox", Way::CaptionCloseBox, Answer::CloseBox, Answer::Enter},
    {"AltF4", Way::AltF4, Answer::Escape, Answer::OkButton},
    {"SystemMenuClose", Way::SystemMenuClose, Answer::CancelButton, Answer::Enter},
};

INSTANTIATE_TEST_SUITE_P(Ways, Close, ::testing::ValuesIn(kClosings),
                         [](const ::testing::TestParamInfo<Closing>& closing) {
                             return std::string(closing.param.Name);
                         });

} // namespace
