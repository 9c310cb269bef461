// The usage text of the "?" button, byte for byte, and the dialog it is shown in.
#include "VersionResource.h"
#include "support/QuorvelFixture.h"

#include <algorithm>

using namespace ui;

namespace {

std::vector<std::string> SplitLines(const std::string& text, const std::string& separator) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;) {
        lines.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST(UsageMessage, ElevenLinesJoinedByLineFeedThenCarriageReturn) {
    const std::string message = UsageMessage("Quorvel", "1.0.0.2");
    // Ten separators, each LF then CR, and no other line break.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 10);
    EXPECT_EQ(std::count(message.begin(), message.end(), '\r'), 10);
    for (std::size_t at = message.find('\n'); at != std::string::npos;
         at = message.find('\n', at + 1))
        EXPECT_EQ(message.substr(at, 2), "\n\r") << "at byte " << at;

    const std::vector<std::string> lines = SplitLines(message, "\n\r");
    ASSERT_EQ(lines.size(), 11u);
    const std::string rule(47, '-');
    const std::string expected[10] = {
        "Quorvel v1.0.0.2",
        rule,
        "使い方",
        rule,
        "座標、距離の単位はピクセル。",
        "縦横定規ドラッグ移動",
        "",
        "定規の縦横0を近づけると吸着します。",
        "(15ピクセル以下)",
        "",
    };
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // The credit: 27 spaces, then a text that ends the message.
    const std::string& credit = lines[10];
    EXPECT_EQ(credit.find_first_not_of(' '), 27u) << credit;
    EXPECT_GT(credit.size(), 27u);
    EXPECT_NE(message.back(), '\r');
}

TEST(UsageMessage, FirstLineIsTheTitleAndTheVersionAsGiven) {
    EXPECT_EQ(SplitLines(UsageMessage("Quorvel", "2.5.0.7"), "\n\r")[0], "Quorvel v2.5.0.7");
    EXPECT_EQ(SplitLines(UsageMessage("定規", "1"), "\n\r")[0], "定規 v1");
}

// "?" reads the exe's version and shows the text in a dialog captioned with the title, no icon,
// and one "OK" button that Enter and Esc both choose.
TEST(UsageMessage, HelpButtonShowsTheTextInAnOkDialog) {
    HeadlessRun run;
    const auto data = QuorvelVersionResource();
    run.Platform.SetVersionData(data);
    run.Start();
    run.Platform.Click(run.PaletteControlCentre("?"));
    ASSERT_EQ(run.Platform.MessageDialogs.size(), 1u);
    const MessageDialogParams& dialog = run.Platform.MessageDialogs[0];
    EXPECT_EQ(dialog.Caption, "Quorvel");
    EXPECT_EQ(dialog.Text, UsageMessage("Quorvel", "1.0.0.2"));
    EXPECT_EQ(dialog.Icon, DialogIcon::None);
    EXPECT_EQ(dialog.Buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(dialog.DefaultButton, 0);
    EXPECT_EQ(dialog.CancelButton, 0);
    EXPECT_TRUE(run.Platform.ErrorBoxes.empty());
}

} // namespace
