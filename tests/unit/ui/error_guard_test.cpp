// The error box's text: the error's own message, with a full stop added only when the last
// character sorts after "." (so "..." and "!" stay, letters and closing brackets get one).
#include "support/QuorvelFixture.h"

using namespace ui;

namespace {

TEST(ErrorGuard, FullStopOnlyAfterACharacterThatSortsAfterTheFullStop) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"Access violation", "Access violation."},
        {"Done.", "Done."},
        {"Why?", "Why?."},    // "?" sorts after "."
        {"Stop!", "Stop!"},   // "!" sorts before it
        {"(1, 2)", "(1, 2)"}, // ")"
        {"a-b -", "a-b -"},   // "-" is the character just before "."
        {"path/", "path/."},  // "/" the one just after
        {"Code 0", "Code 0."},
        {"trailing ", "trailing "},
        {"", ""},
        {"アサートの?", "アサートの?."},
        {"ファイル", "ファイル."}, // a multi-byte character sorts after "."
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorBoxText(c.message), c.shown) << '"' << c.message << '"';
}

// An error escaping a handler is shown in the error box, captioned with the title, and the
// program goes on.
TEST(ErrorGuard, EscapingErrorIsShownWithTheTitleAndTheProgramGoesOn) {
    HeadlessRun run;
    run.Start();
    Form2->Pl2->OnClick = [](TObject*) { throw Exception("Out of system resources"); };
    run.Platform.Click(run.PaletteControlCentre("x"));
    ASSERT_EQ(run.Platform.ErrorBoxes.size(), 1u);
    EXPECT_EQ(run.Platform.ErrorBoxes[0].Caption, "Quorvel");
    EXPECT_EQ(run.Platform.ErrorBoxes[0].Text, "Out of system resources.");
    EXPECT_FALSE(run.Platform.ErrorBoxes[0].TaskModal);
    EXPECT_EQ(run.Platform.QuitCode(), std::nullopt);
    run.Platform.Click(run.PaletteControlCentre("横定規表示"));
    EXPECT_FALSE(Form1->Image1->Visible()) << "handlers still run";
}

} // namespace
