// Every way a person closes the palette asks "Close?" in the "確認" dialog, and every way of
// answering it: "OK" or Enter end the program with exit code 0, "キャンセル", Escape or the
// dialog's own close box keep both windows and the program running. Each way is tried once with
// a refusal and then with an acceptance, on every desktop where it exists: "x" everywhere, the
// caption's close box and Alt+F4 with the exe (Wine's own caption) and under a window manager,
// the system menu with the exe, and with the native program the close request that a task bar
// or a pager sends (the one that a window manager's close box and Alt+F4 send too).
#include "PaletteE2e.h"

#include <tuple>
#include <vector>

namespace {

using namespace e2e;

enum class Way { XPanel, CaptionCloseBox, AltF4, SystemMenuClose, CloseRequest };
enum class Answer { OkButton, CancelButton, Enter, Escape, CloseBox };

// The desktops where a way exists, as flags.
enum Where : unsigned {
    kExe = 1,
    kNative = 2, // without a window manager
    kNativeUnderOpenbox = 4,
};

struct Closing {
    const char* Name;
    Way How;
    Answer Refusal;
    Answer Acceptance;
    unsigned On;
};

void PrintTo(const Closing& closing, std::ostream* out) {
    *out << closing.Name;
}

class Close : public PaletteE2e,
              public ::testing::WithParamInterface<std::tuple<Desktop::Options, Closing>> {
  protected:
    // Makes the palette the active window, as a click on its caption does, and gives it the
    // keyboard.
    ::testing::AssertionResult ActivatePalette() {
        const auto [x, y] = PaletteCaption();
        FInput->Click(x, y);
        if (!FInput->Focus(FPalette->Id))
            return ::testing::AssertionFailure()
                   << "the palette did not take the focus, which is on window "
                   << FInput->FocusedWindow() << ":" << ShownText();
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
            const auto [x, y] = CloseBox(FPaletteOuter, PaletteClientArea());
            FInput->Click(x, y);
            break;
        }
        case Way::AltF4:
            EXPECT_TRUE(ActivatePalette());
            FInput->TapKey(XK_F4, {XK_Alt_L});
            break;
        case Way::CloseRequest:
            RequestClose(X(), FPalette->Id);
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
    const auto& [desktop, c] = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWithPalette(desktop));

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

// Each closing way with one refusal and one acceptance; on each desktop every answer comes at
// least once (under a window manager, the native program's answers are those of the desktop
// without one, and only the ways that the window manager adds are tried).
const Closing kClosings[] = {
    {"XPanel", Way::XPanel, Answer::CancelButton, Answer::OkButton, kExe | kNative},
    {"CaptionCloseBox", Way::CaptionCloseBox, Answer::CloseBox, Answer::Enter,
     kExe | kNativeUnderOpenbox},
    {"AltF4", Way::AltF4, Answer::Escape, Answer::OkButton, kExe | kNativeUnderOpenbox},
    {"SystemMenuClose", Way::SystemMenuClose, Answer::CancelButton, Answer::Enter, kExe},
    {"CloseRequest", Way::CloseRequest, Answer::CloseBox, Answer::Enter, kNative},
    {"CloseRequestRefusedWithEscape", Way::CloseRequest, Answer::Escape, Answer::OkButton, kNative},
};

std::vector<Closing> On(unsigned where) {
    std::vector<Closing> closings;
    for (const Closing& c : kClosings)
        if (c.On & where)
            closings.push_back(c);
    return closings;
}

std::string
ClosingName(const ::testing::TestParamInfo<std::tuple<Desktop::Options, Closing>>& info) {
    return std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Ways, Close,
                         ::testing::Combine(::testing::Values(Desktop::Options{}),
                                            ::testing::ValuesIn(On(kExe))),
                         ClosingName);
INSTANTIATE_TEST_SUITE_P(Native, Close,
                         ::testing::Combine(::testing::Values(Desktop::Options::For(Build::Native)),
                                            ::testing::ValuesIn(On(kNative))),
                         ClosingName);
INSTANTIATE_TEST_SUITE_P(NativeOpenbox, Close,
                         ::testing::Combine(::testing::Values(Desktop::Options::For(
                                                Build::Native, 96, WindowManager::Openbox)),
                                            ::testing::ValuesIn(On(kNativeUnderOpenbox))),
                         ClosingName);

} // namespace
