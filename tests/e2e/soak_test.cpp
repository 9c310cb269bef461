// A day beside other work, compressed: the real program under random but reproducible use for a
// while, then ended through "x" and OK. The use is what a person does with it: the pointer kept
// moving at 100 Hz, ruler drags (some dropped within the L's reach, some against the screen's
// edges), right presses on the rulers, the palette's four check boxes, colour dialogs opened
// from the swatches with any button and then confirmed or cancelled, the usage box opened and
// closed, and palette caption drags against the edges.
//
// Every few seconds it samples the process: its resident set (from /proc, the whole of Wine and
// the emulator with the program) and what Windows counts for it where Wine reports it (handles
// and threads; Wine 8 reports no GDI or USER objects). Before each click on the palette, after
// each ruler move and at each sample it checks that the program still answers: the readout
// marker of a ruler follows the pointer to two places in turn, which a frozen overlay cannot
// show. After each action, any window of the program other than the one the action opened
// (an error box, a leak report) fails the run.
//
// It keeps a model of where the rulers and the palette are and of what the overlay draws over
// the palette, so that each press lands where it is meant to, and each check reads a pixel that
// only the readout's marker can turn yellow: the inner frame row of a ruler (always blue,
// whatever its colours) inverted, away from the cross-hair lines, the corner-gap figure and the
// other ruler.
//
// The run's length, its seed and a folder for its figures come from the environment, so that
// bench/soak.sh runs the same test for as long as it likes:
//   QUORVEL_SOAK_SECONDS  how long the use lasts (60 when not set)
//   QUORVEL_SOAK_SEED     the seed of the input (1 when not set); the same seed gives the same
//                         sequence of actions, only their number depends on the machine's speed
//   QUORVEL_SOAK_OUT      a folder for samples.csv and summary.txt (none when not set)
//   QUORVEL_SOAK_WINDOWS_COUNTS=0  samples only the resident set, running no inspector: for
//                         telling a fault of Wine's that the inspector's queries may provoke
//                         (its server crashed now and then during long runs, see
//                         docs/wine.md) from one of the program's
//
// The parts live in soak/: the seeded use (SoakInput), the model of the rulers (SoakModel), the
// checks (SoakChecks), the actions (SoakActions) and the samples (SoakSampling).
#include "soak/SoakActions.h"
#include "soak/SoakSampling.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace e2e;
using namespace e2e::soak;

// The growth of the resident set from the end of the warm-up to the end of the run that a run
// may show. Over eight one-minute runs of this test (seeds 1, four times, and 2 to 5) the
// resident set rose from about 67 MB to about 73 MB during the warm-up (Wine loading the dialogs'
// libraries, the emulator translating their code) and then stayed within 73.1 to 74.0 MB; its
// last figure lay 64 to 632 KiB above the one after the warm-up. 2 MB is three times the largest
// of those. In the minute's 45 s after the warm-up it catches a leak of half a kilobyte per
// repaint or 50 KB per action (the program's own smaller leaks meet the leak report at its end);
// over bench/soak.sh's hour, one of 35 KB a minute.
constexpr long kResidentGrowthBoundKiB = 2 * 1024;
// In seven one-minute runs (seeds 5 and 674891115) Wine counted the same 36 handles at every
// sample after the warm-up: the dialogs give back what they take. What is held is the lowest
// count of a few samples (a sample may fall while a dialog holds a handle for a moment); its
// growth from the warm-up's end to the run's end may be one handle, for a path that the warm-up
// left out and that keeps one for good. A handle kept per colour dialog (a test build that
// leaked an event there) rose by two within the minute.
constexpr long kHandleGrowthBound = 1;

struct Settings {
    std::chrono::seconds Duration{60};
    std::uint32_t Seed = 1;
    std::string OutDir;
    bool WindowsCounts = true;

    static Settings FromEnvironment() {
        Settings s;
        if (const char* seconds = std::getenv("QUORVEL_SOAK_SECONDS"))
            s.Duration = std::chrono::seconds(std::stol(seconds));
        if (const char* seed = std::getenv("QUORVEL_SOAK_SEED"))
            s.Seed = static_cast<std::uint32_t>(std::stoul(seed));
        if (const char* out = std::getenv("QUORVEL_SOAK_OUT"))
            s.OutDir = out;
        if (const char* counts = std::getenv("QUORVEL_SOAK_WINDOWS_COUNTS"))
            s.WindowsCounts = std::string(counts) != "0";
        return s;
    }
};

class Soak : public SoakActions, public ::testing::WithParamInterface<Build> {};

INSTANTIATE_TEST_SUITE_P(Exe, Soak, ::testing::Values(Build::Exe));
INSTANTIATE_TEST_SUITE_P(Native, Soak, ::testing::Values(Build::Native));

TEST_P(Soak, ProgramSurvivesLongUseAndEndsCleanly) {
    const Settings settings = Settings::FromEnvironment();
    std::cout << "soak: seed " << settings.Seed << ", " << settings.Duration.count()
              << " s of use (QUORVEL_SOAK_SEED, QUORVEL_SOAK_SECONDS)" << std::endl;
    FOutDir = settings.OutDir;
    FChecks.seed(settings.Seed + 1);
    std::ofstream csv;
    if (!settings.OutDir.empty()) {
        std::filesystem::create_directories(settings.OutDir);
        csv.open(settings.OutDir + "/samples.csv");
        csv << kCsvColumns << std::endl;
    }

    ASSERT_NO_FATAL_FAILURE(StartWithPalette(Desktop::Options::For(GetParam())));
    FSoakInput.emplace(*FInput, settings.Seed, FCounts);
    ASSERT_NO_FATAL_FAILURE(ReadPaletteLayout());
    FKnown = Shown();
    // Windows' counts are the exe's alone.
    const bool exe = GetParam() == Build::Exe;
    Sampler sampler(*FDesktop, FQuorvel.Pid(), FPaletteWin.Pid, exe && settings.WindowsCounts, csv);
    ASSERT_EQ(PaletteOuter(), FPaletteOuter) << "X and Windows place the palette apart";

    const auto start = Clock::now();
    FStart = start;
    const auto seconds = [&] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    sampler.Start(0);

    // The warm-up: each action once, in the seed's order, so that every path has run before the
    // figures are taken as the baseline; and at least a tenth of the run.
    std::vector<Action> tour = FSoakInput->Tour();
    double warmUpEnd = 0;
    auto nextSample = start + kSampleInterval;
    bool failed = false;
    while (!failed && Clock::now() - start < settings.Duration) {
        FSoakInput->Wander();
        const Action action = tour.empty() ? FSoakInput->NextAction() : tour.back();
        const bool done = Do(action);
        // Where a ruler lies over what the action needs, a ruler moves instead.
        if (!done)
            DragRuler(false);
        if (!tour.empty() && done) {
            tour.pop_back();
            if (tour.empty())
                warmUpEnd = std::max(seconds(),
                                     std::chrono::duration<double>(settings.Duration).count() / 10);
        }
        if (auto clean = NoBox(); !clean) {
            ADD_FAILURE() << clean.message();
            break;
        }
        EXPECT_TRUE(NothingFellThrough()) << "after the last action logged";
        sampler.Finish(Deadline(std::chrono::milliseconds(0)));
        if (Clock::now() >= nextSample && !sampler.UnderWay()) {
            EXPECT_TRUE(Answers());
            sampler.Start(seconds());
            nextSample += kSampleInterval;
        }
        failed = HasFailure();
    }
    sampler.Finish(Deadline(kStartWait));
    EXPECT_TRUE(tour.empty()) << "the run ended before every action had run once";

    const auto exitCode = EndThroughX();

    // The report.
    const std::vector<Sample>& samples = sampler.Samples();
    std::ostringstream report;
    report << "seed " << settings.Seed << ", " << std::fixed << std::setprecision(0) << seconds()
           << " s, warm-up until " << warmUpEnd << " s, " << samples.size() << " samples every "
           << kSampleInterval.count() << " s\n";
    const Course resident = CourseOf("resident set (KiB)", samples, warmUpEnd,
                                     [](const Sample& s) { return s.Resident; });
    const Course handles =
        CourseOf("handles", samples, warmUpEnd, [](const Sample& s) { return s.Counts.Handles; });
    const Course threads =
        CourseOf("threads", samples, warmUpEnd, [](const Sample& s) { return s.Counts.Threads; });
    const Course gdi = CourseOf("GDI objects", samples, warmUpEnd,
                                [](const Sample& s) { return s.Counts.GdiObjects; });
    const Course user = CourseOf("USER objects", samples, warmUpEnd,
                                 [](const Sample& s) { return s.Counts.UserObjects; });
    // The outcome, checked before the verdict line is written, which reports it.
    EXPECT_TRUE(exitCode) << "the program did not end";
    if (exitCode) {
        EXPECT_EQ(*exitCode, 0);
    }
    EXPECT_TRUE(resident.AfterWarmUp && resident.Last) << "no sample after the warm-up";
    if (resident.AfterWarmUp && resident.Last) {
        EXPECT_LE(*resident.Last - *resident.AfterWarmUp, kResidentGrowthBoundKiB);
    }
    if (handles.HeldAfterWarmUp && handles.HeldAtEnd) {
        EXPECT_LE(*handles.HeldAtEnd - *handles.HeldAfterWarmUp, kHandleGrowthBound)
            << "handles held after the warm-up and at the end";
    }

    // Windows' counts exist only for the exe, and only when they were asked for.
    report << resident << "\n";
    for (const Course* c : {&handles, &threads, &gdi, &user})
        if (c->Samples > 0)
            report << *c << "\n";
    for (const auto& [name, count] : FCounts)
        report << name << ": " << count << "\n";
    report << "exit code: " << (exitCode ? std::to_string(*exitCode) : "none (not ended)") << "\n";
    report << "boxes seen: " << (FBoxes.empty() ? "none" : "") << "\n";
    for (const std::string& box : FBoxes)
        report << "  " << box << "\n";
    long actions = 0;
    for (const auto& [name, count] : FCounts)
        if (name != "pointer moves" && !name.starts_with("checks") && !name.starts_with("snaps") &&
            !name.starts_with("ruler drags ending") && !name.starts_with("caption drags stopped"))
            actions += count;
    report << "verdict: " << (HasFailure() ? "FAILED" : "passed") << "; resident set ";
    if (resident.SlopePerMinute)
        report << std::showpos << std::setprecision(0) << *resident.SlopePerMinute * 60
               << std::noshowpos << " KiB per hour after the warm-up";
    else
        report << "growth not known";
    report << "; " << actions << " actions; " << FBoxes.size() << " boxes, "
           << (HasFailure() ? "failed checks (see above)" : "no failed check") << "; exit code "
           << (exitCode ? std::to_string(*exitCode) : "none") << "\n";
    std::cout << report.str();
    if (!settings.OutDir.empty())
        std::ofstream(settings.OutDir + "/summary.txt") << report.str();
}

} // namespace
