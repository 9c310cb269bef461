// The forms around a modal dialog: while it is open they take no input but for the dialog's
// owner, and none stays on top, so the dialog is never hidden behind the overlay; when the last
// dialog has gone they stand again as before the first, whatever the system did to their order
// meanwhile.
#include "support/QuorvelFixture.h"

using namespace ui;

namespace {

TEST(ModalDialog, FormsStandAsideWhileDialogsAreOpenAndComeBackInTheirOrder) {
    HeadlessRun run;
    run.Start();
    auto& p = run.Platform;
    auto& overlay = run.OverlayWindow();
    auto& palette = run.PaletteWindow();
    const auto asideAndOwnedBy = [&](const headless::HeadlessWindow& owner) {
        for (const auto* w : {&overlay, &palette}) {
            EXPECT_EQ(w->Enabled(), w == &owner) << w->Params().ClassName;
            EXPECT_FALSE(w->Params().StayOnTop) << w->Params().ClassName;
        }
    };

    bool opened = false;
    p.WhileDialogOpen = [&] {
        opened = true;
        asideAndOwnedBy(palette);
        // A second dialog from inside the first: when it goes, the forms still stand aside.
        ShowMessage("inner");
        asideAndOwnedBy(palette);
        // The system brings the overlay to the front meanwhile.
        p.Activate(overlay);
    };
    // A press on the swatch activates the palette, which comes to the front; its release opens
    // the colour dialog, which the palette owns.
    p.Click(Form2->Shape1->ClientToScreen({6, 6}));
    ASSERT_TRUE(opened);
    EXPECT_EQ(p.MessageDialogs.size(), 1u);
    for (const auto* w : {&overlay, &palette}) {
        EXPECT_TRUE(w->Enabled()) << w->Params().ClassName;
        EXPECT_TRUE(w->Params().StayOnTop) << w->Params().ClassName;
    }
    EXPECT_EQ(p.Stack(), (std::vector<headless::HeadlessWindow*>{&overlay, &palette}));
}

} // namespace
