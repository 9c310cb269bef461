// ReadFileVersion on the version data an executable may carry, and what the "?" button shows
// when a check fails: the error box names the check's line, and the next click reads again.
#include "VersionResource.h"
#include "support/QuorvelFixture.h"
#include "support/VersionBuilder.h"

#include <filesystem>
#include <fstream>
#include <optional>

using namespace ui;
using versiontest::Block;
using versiontest::Text;

namespace {

std::vector<std::uint8_t> RealData() {
    const auto data = QuorvelVersionResource();
    return {data.begin(), data.end()};
}

std::vector<std::uint8_t> WithBlock(std::u16string block, std::vector<versiontest::Node> entries) {
    return versiontest::Bytes(versiontest::VersionInfo({Block(std::move(block), entries)}));
}

// The lines of the two checks in Unit2.cpp, read from the source so that the expected message
// follows the code as it moves.
struct CheckLines {
    unsigned first = 0;
    unsigned second = 0;
};

CheckLines FindCheckLines() {
    std::ifstream source(std::filesystem::path(__FILE__).parent_path() /
                         "../../../src/palette/Unit2.cpp");
    CheckLines lines;
    std::string text;
    for (unsigned n = 1; std::getline(source, text); ++n) {
        if (text.find("Assert(GetFileVersionInfo(") != std::string::npos)
            lines.first = n;
        if (text.find("Assert(VerQueryValue(") != std::string::npos)
            lines.second = n;
    }
    return lines;
}

std::string CheckMessage(unsigned line) {
    return "アサートの? (Unit2.cpp, " + std::to_string(line) + " 行)";
}

TEST(ReadFileVersion, TheChecksStandOnTwoLinesFirstBeforeSecond) {
    const CheckLines lines = FindCheckLines();
    EXPECT_GT(lines.first, 0u);
    EXPECT_GT(lines.second, lines.first);
}

TEST(ReadFileVersion, GivesTheJapaneseFileVersionEntryOrFailsTheMatchingCheck) {
    const CheckLines lines = FindCheckLines();
    std::vector<std::uint8_t> truncated = RealData();
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
        std::string version; // empty: the check of `failedLine` fails
        unsigned failedLine;
    };
    const Case cases[] = {
        {"the exe's version resource", RealData(), "1.0.0.2", 0},
        {"no version data", {}, "", lines.first},
        {"version data cut short", truncated, "", lines.first},
        {"only a US-English block", WithBlock(u"040904B0", {Text(u"FileVersion", u"1.0.0.2")}), "",
         lines.second},
        {"Japanese block without FileVersion",
         WithBlock(u"041103A4", {Text(u"ProductVersion", u"1.0.0.2")}), "", lines.second},
        // The fixed part says 1.0.0.2; the string entry is what is read.
        {"FileVersion unlike the fixed version",
         WithBlock(u"041103A4", {Text(u"FileVersion", u"2.5.0.7 ベータ")}), "2.5.0.7 ベータ", 0},
    };
    for (const Case& c : cases) {
        HeadlessRun run;
        run.Platform.SetVersionData(c.data);
        std::optional<std::string> version;
        std::string failure;
        try {
            version = ReadFileVersion();
        } catch (const EAssertionFailed& e) {
            failure = e.Message();
        }
        if (c.version.empty()) {
            EXPECT_EQ(version, std::nullopt) << c.what;
            EXPECT_EQ(failure, CheckMessage(c.failedLine)) << c.what;
        } else {
            EXPECT_EQ(version, c.version) << c.what;
        }
    }
}

// The failure reaches the error box through the guard around the click, captioned with the
// title and without a full stop after the ")"; nothing is cached, so each click reads again.
TEST(ReadFileVersion, FailedCheckShowsTheErrorBoxAtEachClickAndTheNextClickReadsAgain) {
    const CheckLines lines = FindCheckLines();
    HeadlessRun run;
    run.Start();
    const TPoint help = run.PaletteControlCentre("?");

    run.Platform.Click(help);
    run.Platform.Click(help);
    ASSERT_EQ(run.Platform.ErrorBoxes.size(), 2u);
    for (const auto& box : run.Platform.ErrorBoxes) {
        EXPECT_EQ(box.Caption, "Quorvel");
        EXPECT_EQ(box.Text, CheckMessage(lines.first));
        EXPECT_FALSE(box.TaskModal);
    }

    run.Platform.SetVersionData(WithBlock(u"040904B0", {Text(u"FileVersion", u"1.0.0.2")}));
    run.Platform.Click(help);
    ASSERT_EQ(run.Platform.ErrorBoxes.size(), 3u);
    EXPECT_EQ(run.Platform.ErrorBoxes[2].Text, CheckMessage(lines.second));
    EXPECT_TRUE(run.Platform.MessageDialogs.empty()) << "no usage message after a failed check";

    run.Platform.SetVersionData(RealData());
    run.Platform.Click(help);
    EXPECT_EQ(run.Platform.ErrorBoxes.size(), 3u);
    ASSERT_EQ(run.Platform.MessageDialogs.size(), 1u);
    EXPECT_EQ(run.Platform.MessageDialogs[0].Text.substr(0, 18), "Quorvel v1.0.0.2\n\r");
    EXPECT_EQ(run.Platform.QuitCode(), std::nullopt);
}

} // namespace
