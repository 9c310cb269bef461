// Presses on the palette that do not end as clicks, in either build: "x" acts only on a left
// press and release both over it, and a swatch whose press loses the mouse capture before any
// release opens no colour dialog.
//
// Nothing happening is shown by what comes after it: the input that follows (a move onto "?",
// a click on a check box) has a visible effect once the palette has handled everything before
// it, and a dialog opened by the press would have come first and kept the palette from taking
// that input.
#include "PaletteE2e.h"

namespace {

using namespace e2e;

class PalettePress : public PaletteE2e, public ::testing::WithParamInterface<Build> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartWithPalette(Desktop::Options::For(GetParam())));
        FFace = PaletteFace();
        const auto [x, y] = At(kBlank);
        ASSERT_TRUE(WaitForPixel(X(), x, y, FFace));
    }

    Point At(Point client) { return PaletteClient(client.first, client.second); }
    void MoveTo(Point client) {
        const auto [x, y] = At(client);
        FInput->MoveTo(x, y);
    }

    // The top edge of "?" (client 59..78, 3..22) differs from the palette's face while its
    // raised bevel shows.
    bool HelpRaised() {
        const auto [x, y] = At({69, 3});
        return PixelAt(X(), x, y) != FFace;
    }

    static constexpr Point kBlank{100, 35}; // right of "横ライン表示"
    static constexpr Point kClose{95, 13};  // "x"
    static constexpr Point kHelp{69, 13};   // "?"
    Rgb FFace;
};

INSTANTIATE_TEST_SUITE_P(Exe, PalettePress, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, PalettePress, ::testing::Values(Build::Native));

TEST_P(PalettePress, CloseActsOnlyOnAPressAndAReleaseBothOverIt) {
    const struct {
        const char* Case;
        Point Press;
        Point Release;
    } cases[] = {
        {"pressed on a blank spot, released on \"x\"", kBlank, kClose},
        {"pressed on \"x\", released on a blank spot", kClose, kBlank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        ASSERT_TRUE(PollUntil([&] { return !HelpRaised(); }, Deadline())) << "\"?\" is not flat";
        const auto opened = NewWindow(Shown());
        MoveTo(c.Press);
        FInput->Press(1);
        MoveTo({(c.Press.first + c.Release.first) / 2, (c.Press.second + c.Release.second) / 2});
        MoveTo(c.Release);
        FInput->Release(1);
        MoveTo(kHelp);

        std::optional<XWindow> dialog;
        PollUntil(
            [&] {
                dialog = FindWindow(X(), opened);
                return dialog || HelpRaised();
            },
            Deadline());
        if (dialog) {
            ADD_FAILURE() << "the release opened " << *dialog;
            ASSERT_TRUE(AnswerWithKey(*dialog, XK_Escape));
        } else {
            EXPECT_TRUE(HelpRaised()) << "\"?\" did not raise its bevel after the release";
        }
        FInput->MoveTo(1010, 750);
    }
    EXPECT_TRUE(FQuorvel.Running());
}

// A close request while the left button holds Shape3 (client 92..104, 108..120): Alt+F4 to the
// exe; to the native program the request that a window manager sends for it. The palette's
// "Close?" dialog takes the mouse capture from the swatch, which is no release on it.
TEST_P(PalettePress, LostCaptureIsNoReleaseOnASwatch) {
    const auto [swatchX, swatchY] = At({98, 114});
    ASSERT_TRUE(WaitForPixel(X(), swatchX, swatchY, kSilver));
    const auto known = Shown();
    const auto question = [pid = FQuorvel.Pid()](const XWindow& w) {
        return OfPid(pid)(w) && w.Title == "確認";
    };
    // Any other window that opens is the colour dialog.
    const auto colourDialog = [opened = NewWindow(known)](const XWindow& w) {
        return opened(w) && w.Title != "確認";
    };
    if (Program() == Build::Exe) {
        ASSERT_TRUE(FInput->Focus(FPalette->Id));
    }
    FInput->MoveTo(swatchX, swatchY);
    FInput->Press(1);
    if (Program() == Build::Exe)
        FInput->TapKey(XK_F4, {XK_Alt_L});
    else
        RequestClose(X(), FPalette->Id);

    const auto first = WaitForWindow(X(), NewWindow(known), Deadline());
    ASSERT_TRUE(first) << "nothing opened after the close request:" << ShownText();
    EXPECT_EQ(first->Title, "確認") << "the capture's loss counted as a release on the swatch";
    if (first->Title != "確認") {
        ASSERT_TRUE(AnswerWithKey(*first, XK_Escape));
    }
    const auto closeQuestion = WaitForWindow(X(), question, Deadline());
    ASSERT_TRUE(closeQuestion) << "no \"確認\" dialog:" << ShownText();
    ASSERT_TRUE(AnswerWithKey(*closeQuestion, XK_Escape));

    // Off the swatch and released, then a click on "横定規表示" (client 8..104, 146..162).
    MoveTo(kBlank);
    FInput->Release(1);
    const auto [boxX, boxY] = At({56, 154});
    FInput->Click(boxX, boxY);
    FInput->MoveTo(1010, 750);
    std::optional<XWindow> late;
    PollUntil(
        [&] {
            late = FindWindow(X(), colourDialog);
            return late || PixelAt(X(), 300, 0) == kBeneath;
        },
        Deadline());
    if (late) {
        ADD_FAILURE() << "the release off the swatch opened the colour dialog";
        ASSERT_TRUE(AnswerWithKey(*late, XK_Escape));
    } else {
        EXPECT_EQ(PixelAt(X(), 300, 0), kBeneath)
            << "the click on the check box did not hide the horizontal ruler";
    }
    EXPECT_TRUE(FQuorvel.Running());
}

} // namespace
