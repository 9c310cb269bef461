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
#include "PaletteE2e.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <random>

namespace {

using namespace e2e;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kThickness = 25; // of a ruler
constexpr std::chrono::milliseconds kStep{10};
constexpr std::chrono::seconds kSampleInterval{5};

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

// ---- What the overlay draws where ------------------------------------------------------

// A line from `from` to `to` along one axis covers `from` and every pixel up to, but not
// including, `to`; one whose ends coincide covers nothing.
bool OnLine(int from, int to, int p) {
    if (from == to)
        return false;
    return from < to ? p >= from && p < to : p <= from && p > to;
}

// Whether the cross-hair through the pointer covers the pixel (when its lines are on, and where
// the full-window paint box lies above whatever else is there).
bool CrossHairCovers(Point pointer, Point pixel) {
    const auto [x, y] = pointer;
    return (pixel.second == y &&
            (OnLine(0, x - 25, pixel.first) || OnLine(x + 25, kScreenWidth, pixel.first))) ||
           (pixel.first == x &&
            (OnLine(0, y - 25, pixel.second) || OnLine(y + 25, kScreenHeight, pixel.second)));
}

Rect Inflated(const Rect& r, int by) {
    return {r.X - by, r.Y - by, r.Width + 2 * by, r.Height + 2 * by};
}

bool OnScreen(Point p) {
    return p.first >= 0 && p.first < kScreenWidth && p.second >= 0 && p.second < kScreenHeight;
}

struct Ruler {
    bool Horizontal = true;
    int Left = 0;
    int Top = 0;
    bool Visible = true;

    Rect Box() const {
        return Horizontal ? Rect{Left, Top, kScreenWidth, kThickness}
                          : Rect{Left, Top, kThickness, kScreenHeight};
    }
};

// The rulers as the program has them, moved by the same rules.
struct Rulers {
    Ruler H{true, 24, 0};
    Ruler V{false, 0, 24};

    Ruler& Other(const Ruler& r) { return r.Horizontal ? V : H; }

    // The release on `released` runs the snap test; true when the ruler jumped into the L.
    bool Snap(Ruler& released) {
        const int dx = H.Left - V.Left;
        const int dy = V.Top - H.Top;
        if (dx < 10 || dx > 30 || dy < 10 || dy > 30)
            return false;
        if (released.Horizontal) {
            H.Left = V.Left + 24;
            H.Top = V.Top - 24;
        } else {
            V.Left = H.Left - 24;
            V.Top = H.Top + 24;
        }
        return true;
    }

    // The corner-gap figure, as rectangles a little larger than its lines and numbers; nothing
    // while a ruler is hidden.
    std::vector<Rect> GapFigure() const {
        if (!H.Visible || !V.Visible)
            return {};
        const int a = V.Left + kThickness;
        const int c = H.Top + kThickness;
        std::vector<Rect> figure{
            {std::min(a - 1, H.Left) - 2, c - 3, std::abs(H.Left - (a - 1)) + 5, 5},
            {a - 3, std::min(c - 1, V.Top) - 2, 5, std::abs(V.Top - (c - 1)) + 5},
        };
        if (const int gh = H.Left - (a - 1); gh != 0)
            figure.push_back({a + (H.Left - a) / 2 - 3, c - 3, 56, 20});
        if (const int gv = V.Top - (c - 1); gv != 0)
            figure.push_back({a - 3, c + (V.Top - c) / 2 - 3, 56, 20});
        return figure;
    }

    // Whether the overlay may draw over the pixel, leaving aside the cross-hair lines.
    bool Cover(Point p) const {
        for (const Ruler* r : {&H, &V})
            if (r->Visible && Inflated(r->Box(), 1).Contains(p.first, p.second))
                return true;
        for (const Rect& r : GapFigure())
            if (r.Contains(p.first, p.second))
                return true;
        return false;
    }
};

// ---- Figures over time -----------------------------------------------------------------

struct Sample {
    double Seconds = 0;
    std::optional<long> Resident; // KiB
    WinResources Counts;
};

// One figure's course: first, after the warm-up, last, highest, and the least-squares slope per
// minute over the samples from the warm-up's end on.
struct Course {
    std::string Name;
    std::optional<long> First, AfterWarmUp, Last, Max;
    // The lowest of the first and of the last few samples after the warm-up.
    std::optional<long> HeldAfterWarmUp, HeldAtEnd;
    double AfterWarmUpAt = 0;
    std::optional<double> SlopePerMinute;
    int Samples = 0;
};

Course CourseOf(const std::string& name, const std::vector<Sample>& samples, double warmUpEnd,
                const std::function<std::optional<long>(const Sample&)>& figure) {
    Course course;
    course.Name = name;
    double n = 0, st = 0, sv = 0, stt = 0, stv = 0;
    std::vector<long> afterWarmUp;
    for (const Sample& s : samples) {
        const auto value = figure(s);
        if (!value)
            continue;
        ++course.Samples;
        if (!course.First)
            course.First = value;
        course.Last = value;
        course.Max = std::max(course.Max.value_or(*value), *value);
        if (s.Seconds < warmUpEnd)
            continue;
        if (!course.AfterWarmUp) {
            course.AfterWarmUp = value;
            course.AfterWarmUpAt = s.Seconds;
        }
        afterWarmUp.push_back(*value);
        const double t = s.Seconds / 60;
        const auto v = static_cast<double>(*value);
        n += 1;
        st += t;
        sv += v;
        stt += t * t;
        stv += t * v;
    }
    if (n >= 2 && n * stt - st * st > 0)
        course.SlopePerMinute = (n * stv - st * sv) / (n * stt - st * st);
    if (!afterWarmUp.empty()) {
        const auto few = static_cast<std::ptrdiff_t>(
            std::max<std::size_t>(1, std::min<std::size_t>(3, afterWarmUp.size() / 2)));
        course.HeldAfterWarmUp = *std::min_element(afterWarmUp.begin(), afterWarmUp.begin() + few);
        course.HeldAtEnd = *std::min_element(afterWarmUp.end() - few, afterWarmUp.end());
    }
    return course;
}

std::ostream& operator<<(std::ostream& out, const Course& c) {
    const auto text = [](const std::optional<long>& v) {
        return v ? std::to_string(*v) : std::string("not reported");
    };
    out << c.Name << ": first " << text(c.First) << ", after warm-up " << text(c.AfterWarmUp);
    if (c.AfterWarmUp)
        out << " (at " << std::fixed << std::setprecision(0) << c.AfterWarmUpAt << " s)";
    out << ", last " << text(c.Last) << ", max " << text(c.Max) << ", slope after warm-up ";
    if (c.SlopePerMinute)
        out << std::showpos << std::setprecision(2) << *c.SlopePerMinute << std::noshowpos
            << " per minute";
    else
        out << "not known";
    return out << " (" << c.Samples << " samples)";
}

std::string CsvField(const std::optional<long>& value) {
    return value ? std::to_string(*value) : "";
}

// ---- The run ---------------------------------------------------------------------------

enum class Action {
    Drag,
    SnapDrag,
    RightPress,
    ToggleBox,
    ColourConfirmed,
    ColourCancelled,
    UsageBox,
    CaptionDrag,
};

class Soak : public PaletteE2e {
  protected:
    // The palette's controls in its client area: the check boxes and panels as Windows places
    // them, the swatches (painted by the palette, no windows) as its layout does.
    void ReadPaletteLayout() {
        FClientOffset = {FPaletteWin.Client.X - FPaletteWin.Outer.X,
                         FPaletteWin.Client.Y - FPaletteWin.Outer.Y};
        for (const WinControl& c : Controls(FPaletteWin))
            FControls[c.Text] = {c.Outer.X - FPaletteWin.Client.X, c.Outer.Y - FPaletteWin.Client.Y,
                                 c.Outer.Width, c.Outer.Height};
        for (const char* text :
             {"?", "x", "横ライン表示", "縦ライン表示", "横定規表示", "縦定規表示"})
            ASSERT_TRUE(FControls.contains(text)) << "the palette has no control " << text;
        const int tops[] = {70, 89, 108, 127};
        for (int i = 0; i < 4; ++i)
            FControls["Shape" + std::to_string(i + 1)] = {92, tops[i], 13, 13};
    }

    Rect PaletteOuter() {
        for (const XWindow& w : TopLevelWindows(X()))
            if (w.Id == FPalette->Id)
                return w.Geometry;
        throw HarnessError("the palette's window has gone");
    }

    // A control's rectangle on the screen, where the palette stands now.
    Rect OnScreenRect(const std::string& control) {
        const Rect outer = PaletteOuter();
        const Rect& c = FControls.at(control);
        return {outer.X + FClientOffset.first + c.X, outer.Y + FClientOffset.second + c.Y, c.Width,
                c.Height};
    }

    int Random(int low, int high) { return std::uniform_int_distribution(low, high)(FActions); }

    // One line of the run's log, for finding what came before a failure.
    void Log(const std::string& what) const {
        std::cout << "soak: " << std::fixed << std::setprecision(1)
                  << std::chrono::duration<double>(Clock::now() - FStart).count() << " s: " << what
                  << std::endl;
    }

    static std::string Text(Point p) {
        return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
    }
    int CheckRandom(int low, int high) { return std::uniform_int_distribution(low, high)(FChecks); }

    // Moves the pointer to `to` in `steps` moves at 100 Hz.
    void Glide(Point to, int steps) {
        const Point from = FPointer;
        auto next = Clock::now();
        for (int i = 1; i <= steps; ++i) {
            FPointer = {from.first + (to.first - from.first) * i / steps,
                        from.second + (to.second - from.second) * i / steps};
            FInput->MoveTo(FPointer.first, FPointer.second);
            ++FCounts["pointer moves"];
            // The pace of the moves, not a wait for something to happen.
            next += kStep;
            std::this_thread::sleep_until(next);
        }
    }

    // The pointer wanders through a few random places.
    void Wander() {
        for (int leg = Random(1, 3); leg > 0; --leg)
            Glide({Random(0, kScreenWidth - 1), Random(0, kScreenHeight - 1)}, Random(10, 60));
    }

    // ---- the check that the program answers

    // A place for the pointer and the pixel of `ruler`'s inner frame row or column that its
    // readout marker then inverts to yellow, clear of everything else that the overlay may draw
    // there; and, with `target`, whose cross-hair lines leave `target` free.
    std::optional<std::pair<Point, Point>>
    CheckPlace(const Ruler& ruler, std::optional<Point> target, std::optional<Point> notAt) {
        const Rect palette = Inflated(PaletteOuter(), 2);
        const Ruler& other = FRulers.Other(ruler);
        const auto gaps = FRulers.GapFigure();
        for (int attempt = 0; attempt < 100; ++attempt) {
            Point pointer, pixel;
            if (ruler.Horizontal) {
                const int row = ruler.Top + kThickness - 1;
                const int x = CheckRandom(std::max(0, ruler.Left),
                                          std::min(kScreenWidth, ruler.Left + kScreenWidth) - 1);
                pixel = {x, row};
                pointer = {x, CheckRandom(row - 24, row + 25)};
            } else {
                const int column = ruler.Left + kThickness - 1;
                const int y = CheckRandom(std::max(0, ruler.Top),
                                          std::min(kScreenHeight, ruler.Top + kScreenHeight) - 1);
                pixel = {column, y};
                pointer = {CheckRandom(column - 24, column + 25), y};
            }
            bool clear =
                OnScreen(pixel) && OnScreen(pointer) && pointer != FPointer && pixel != notAt &&
                !CrossHairCovers(pointer, pixel) && !palette.Contains(pixel.first, pixel.second) &&
                !(other.Visible && Inflated(other.Box(), 1).Contains(pixel.first, pixel.second));
            for (const Rect& r : gaps)
                clear = clear && !r.Contains(pixel.first, pixel.second);
            if (target)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        clear = clear && !CrossHairCovers(
                                             pointer, {target->first + dx, target->second + dy});
            if (clear)
                return std::pair{pointer, pixel};
        }
        return std::nullopt;
    }

    // The readout marker of a shown ruler (`prefer` when it can) follows the pointer to two
    // places in turn. With `target`, the pointer ends where the cross-hair leaves `target` free,
    // and the overlay has painted since it got there.
    ::testing::AssertionResult Answers(std::optional<Point> target = std::nullopt,
                                       const Ruler* prefer = nullptr) {
        std::vector<const Ruler*> rulers;
        if (prefer && prefer->Visible)
            rulers.push_back(prefer);
        for (const Ruler* r : {&FRulers.H, &FRulers.V})
            if (r->Visible && r != prefer)
                rulers.push_back(r);
        for (const Ruler* r : rulers) {
            const auto first = CheckPlace(*r, target, std::nullopt);
            if (!first)
                continue;
            for (const auto& [pointer, pixel] :
                 {*first, CheckPlace(*r, target, first->second).value_or(*first)}) {
                FPointer = pointer;
                FInput->MoveTo(pointer.first, pointer.second);
                if (auto shown = WaitForPixel(X(), pixel.first, pixel.second, kYellow); !shown) {
                    KeepScreen();
                    return shown << "\n  the readout marker did not follow the pointer to ("
                                 << pointer.first << ", " << pointer.second << ") on the "
                                 << (r->Horizontal ? "horizontal" : "vertical") << " ruler at ("
                                 << r->Left << ", " << r->Top << ")";
                }
            }
            ++FCounts["checks that the program answered"];
            return ::testing::AssertionSuccess();
        }
        ++FCounts["checks left out (no clear place)"];
        return ::testing::AssertionSuccess();
    }

    // The screen at the first check that failed, as first-failure.ppm in the run's folder.
    void KeepScreen() {
        if (FOutDir.empty() || FScreenKept)
            return;
        FScreenKept = true;
        SavePpm(GrabScreen(X()), FOutDir + "/first-failure.ppm");
        Log("the screen went to first-failure.ppm");
    }

    // ---- windows that open

    // Fails for any window of the program beyond the palette and the overlay.
    ::testing::AssertionResult NoBox() {
        if (const auto box = FindWindow(X(), NewWindow(FKnown))) {
            const std::string text = Described(*box);
            FBoxes.push_back(text);
            return ::testing::AssertionFailure() << "a window that no action opened: " << text;
        }
        return ::testing::AssertionSuccess();
    }

    // Every press goes to a place where the program shows something (a ruler, the palette, a
    // dialog); none may reach the window beneath.
    ::testing::AssertionResult NothingFellThrough() {
        const auto& presses = FBeneath->Presses();
        if (presses.size() == FPressesBeneath)
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "presses went through the overlay:";
        for (std::size_t i = FPressesBeneath; i < presses.size(); ++i)
            failure << " " << presses[i];
        FPressesBeneath = presses.size();
        KeepScreen();
        return failure;
    }

    // ---- the actions

    // A point of the ruler to press, off the other ruler and the palette.
    std::optional<Point> PressPoint(const Ruler& ruler) {
        const Rect box = ruler.Box();
        const Rect palette = Inflated(PaletteOuter(), 2);
        const Ruler& other = FRulers.Other(ruler);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const Point p{Random(std::max(0, box.X), std::min(kScreenWidth, box.Right()) - 1),
                          Random(std::max(0, box.Y), std::min(kScreenHeight, box.Bottom()) - 1)};
            if (OnScreen(p) && !palette.Contains(p.first, p.second) &&
                !(other.Visible && Inflated(other.Box(), 1).Contains(p.first, p.second)))
                return p;
        }
        return std::nullopt;
    }

    Ruler* ShownRuler() {
        std::vector<Ruler*> shown;
        for (Ruler* r : {&FRulers.H, &FRulers.V})
            if (r->Visible)
                shown.push_back(r);
        return shown.empty() ? nullptr : shown[Random(0, static_cast<int>(shown.size()) - 1)];
    }

    // Drags a ruler with the left button: to a random place (now and then against the left or
    // top edge, where it stops), or, with `snap`, to within the L's reach of the other ruler.
    bool DragRuler(bool snap) {
        Ruler* ruler = ShownRuler();
        if (!ruler)
            return false;
        const auto grab = PressPoint(*ruler);
        if (!grab)
            return false;
        const Point g{grab->first - ruler->Left, grab->second - ruler->Top};
        // Kept where it can be grabbed and read again.
        const int maxLeft = ruler->Horizontal ? 900 : 960;
        const int maxTop = ruler->Horizontal ? 700 : 640;
        Point drop{Random(0, std::min(kScreenWidth - 1, maxLeft + g.first)),
                   Random(0, std::min(kScreenHeight - 1, maxTop + g.second))};
        if (snap) {
            const Ruler& other = FRulers.Other(*ruler);
            const int dx = Random(10, 30);
            const int dy = Random(10, 30);
            const Point place = ruler->Horizontal ? Point{other.Left + dx, other.Top - dy}
                                                  : Point{other.Left - dx, other.Top + dy};
            drop = {std::clamp(place.first + g.first, 0, kScreenWidth - 1),
                    std::clamp(place.second + g.second, 0, kScreenHeight - 1)};
        } else if (Random(0, 3) == 0) {
            (Random(0, 1) == 0 ? drop.first : drop.second) = 0;
        }
        Glide(*grab, Random(3, 15));
        FInput->Press(1);
        Glide({Random(0, kScreenWidth - 1), Random(0, kScreenHeight - 1)}, Random(3, 20));
        Glide(drop, Random(3, 20));
        FInput->Release(1);
        ruler->Left = std::max(0, drop.first - g.first);
        ruler->Top = std::max(0, drop.second - g.second);
        ++FCounts["ruler drags"];
        Log(std::string(ruler->Horizontal ? "horizontal" : "vertical") + " ruler dragged from " +
            Text(*grab) + " to " + Text(drop));
        if (FRulers.Snap(*ruler))
            ++FCounts["snaps into the L"];
        else if (ruler->Left == 0 || ruler->Top == 0)
            ++FCounts["ruler drags ending at the left or top edge"];
        EXPECT_TRUE(Answers(std::nullopt, ruler)) << "after a drag";
        return true;
    }

    // A right press and release on a ruler: it comes to the front, and the release runs the
    // snap test.
    bool RightPress() {
        Ruler* ruler = ShownRuler();
        if (!ruler)
            return false;
        const auto at = PressPoint(*ruler);
        if (!at)
            return false;
        Glide(*at, Random(3, 15));
        FInput->Press(3);
        FInput->Release(3);
        ++FCounts["right presses"];
        Log("right press at " + Text(*at));
        if (FRulers.Snap(*ruler))
            ++FCounts["snaps into the L"];
        EXPECT_TRUE(Answers(std::nullopt, ruler)) << "after a right press";
        return true;
    }

    // A point well inside the control, if the overlay leaves it free; for a click on the
    // palette, once the overlay has painted with the pointer elsewhere (and its cross-hair clear
    // of the point). Nothing when the overlay covers the control.
    std::optional<Point> ClickablePoint(const std::string& control) {
        const Rect r = OnScreenRect(control);
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Point p{r.X + Random(r.Width / 4, r.Width * 3 / 4),
                          r.Y + Random(r.Height / 4, r.Height * 3 / 4)};
            if (OnScreen(p) && !FRulers.Cover(p))
                return p;
        }
        return std::nullopt;
    }

    ::testing::AssertionResult ClickPalette(Point at, unsigned button = 1) {
        if (auto answered = Answers(at); !answered)
            return answered;
        FPointer = at;
        FInput->Click(at.first, at.second, button);
        return ::testing::AssertionSuccess();
    }

    bool ToggleBox() {
        static const char* const kBoxes[] = {"横ライン表示", "縦ライン表示", "横定規表示",
                                             "縦定規表示"};
        const int which = Random(0, 3);
        Ruler* ruler = which == 2 ? &FRulers.H : which == 3 ? &FRulers.V : nullptr;
        // One ruler stays shown, for the readout that tells that the program answers.
        if (ruler && ruler->Visible && !FRulers.Other(*ruler).Visible)
            return false;
        const auto at = ClickablePoint(kBoxes[which]);
        if (!at)
            return false;
        EXPECT_TRUE(ClickPalette(*at));
        if (ruler)
            ruler->Visible = !ruler->Visible;
        ++FCounts["check-box toggles"];
        Log(std::string("check box ") + kBoxes[which] + " clicked at " + Text(*at));
        return true;
    }

    // Releases a mouse button on a swatch; in the colour dialog that opens, either picks a basic
    // colour and confirms it (OK or Enter), or cancels (キャンセル, Escape or the close box).
    bool ColourDialog(bool confirm) {
        const std::string swatch = "Shape" + std::to_string(Random(1, 4));
        const unsigned button = static_cast<unsigned>(Random(1, 3));
        const Rgb colour = kPureColours[Random(0, static_cast<int>(std::size(kPureColours)) - 1)];
        const int answer = Random(0, confirm ? 1 : 2);
        const auto at = ClickablePoint(swatch);
        if (!at)
            return false;
        const auto before = Shown();
        EXPECT_TRUE(ClickPalette(*at, button));
        const auto dialog = WaitForNewWindow(before);
        if (!dialog) {
            ADD_FAILURE() << "no colour dialog after a release on " << swatch << ":" << ShownText();
            return true;
        }
        const auto cell = WaitForCell(*dialog, colour);
        if (!cell) {
            ADD_FAILURE() << "no colour dialog with the basic colour " << colour
                          << " after a release on " << swatch << ": " << Described(*dialog);
            FBoxes.push_back(Described(*dialog));
            return true;
        }
        static const char* const kConfirm[] = {"OK", "Enter"};
        static const char* const kCancel[] = {"キャンセル", "Escape", "the close box"};
        Log("colour dialog from " + swatch + " (button " + std::to_string(button) + "), " +
            (confirm
                 ? std::string("colour ") + ToString(colour) + " confirmed with " + kConfirm[answer]
                 : std::string("cancelled with ") + kCancel[answer]));
        if (confirm) {
            FPointer = *cell;
            FInput->Click(cell->first, cell->second);
            EXPECT_TRUE(answer == 0 ? ClickButtonIn(*dialog, "OK")
                                    : PressKeyIn(*dialog, XK_Return));
        } else {
            EXPECT_TRUE(answer == 0   ? ClickButtonIn(*dialog, "キャンセル")
                        : answer == 1 ? PressKeyIn(*dialog, XK_Escape)
                                      : ClickCloseBoxOf(*dialog));
        }
        EXPECT_TRUE(WaitUntilGone(*dialog));
        if (confirm) {
            // The swatch shows the colour, the key colour one step off, where the overlay leaves
            // it free.
            const Rgb shown = colour == Rgb::FromHex(0xFF00FF) ? Rgb::FromHex(0xFE01FE) : colour;
            const Rect r = OnScreenRect(swatch);
            const Rect inner{r.X + 3, r.Y + 3, r.Width - 6, r.Height - 6};
            if (!FRulers.Cover({inner.X, inner.Y}) && !FRulers.Cover({inner.Right(), inner.Y}) &&
                !FRulers.Cover({inner.X, inner.Bottom()}) &&
                !FRulers.Cover({inner.Right(), inner.Bottom()})) {
                const auto painted = WaitForColourIn(X(), inner, shown);
                if (!painted)
                    KeepScreen();
                EXPECT_TRUE(painted) << swatch;
            }
        }
        ++FCounts[confirm ? "colour dialogs confirmed" : "colour dialogs cancelled"];
        return true;
    }

    // Opens the usage box with "?" and closes it with Enter, Escape, its OK or its close box.
    bool UsageBox() {
        const auto at = ClickablePoint("?");
        if (!at)
            return false;
        const int answer = Random(0, 3);
        const auto before = Shown();
        EXPECT_TRUE(ClickPalette(*at));
        const auto box = WaitForNewWindow(before);
        if (!box) {
            ADD_FAILURE() << "no usage box after a click on \"?\":" << ShownText();
            return true;
        }
        const auto window = WinWindowOf(*box);
        const auto controls = window ? Controls(*window) : std::vector<WinControl>{};
        const auto text = std::find_if(controls.begin(), controls.end(),
                                       [](const WinControl& c) { return c.Class == "Static"; });
        if (text == controls.end() || !text->Text.starts_with("Quorvel v1.0.0.2\n\r")) {
            ADD_FAILURE() << "a box in place of the usage text: " << Described(*box);
            FBoxes.push_back(Described(*box));
            return true;
        }
        static const char* const kClose[] = {"Enter", "Escape", "OK", "the close box"};
        Log(std::string("usage box, closed with ") + kClose[answer]);
        switch (answer) {
        case 0:
            EXPECT_TRUE(PressKeyIn(*box, XK_Return));
            break;
        case 1:
            EXPECT_TRUE(PressKeyIn(*box, XK_Escape));
            break;
        case 2:
            EXPECT_TRUE(ClickButtonIn(*box, "OK"));
            break;
        default:
            EXPECT_TRUE(ClickCloseBoxOf(*box));
        }
        EXPECT_TRUE(WaitUntilGone(*box));
        ++FCounts["usage boxes"];
        return true;
    }

    // Drags the palette by its caption, half of the time with the pointer to an edge of the
    // screen so that the palette would go past it; it stops inside the screen.
    bool CaptionDrag() {
        const Rect outer = PaletteOuter();
        const int captionY = outer.Y + (FClientOffset.second + 3) / 2;
        std::optional<Point> grab;
        for (int attempt = 0; attempt < 20 && !grab; ++attempt) {
            const Point p{outer.X + Random(6, outer.Width - 30), captionY};
            if (!FRulers.Cover(p))
                grab = p;
        }
        if (!grab)
            return false;
        const Point g{grab->first - outer.X, grab->second - outer.Y};
        Point drop{Random(0, kScreenWidth - 1), Random(0, kScreenHeight - 1)};
        if (Random(0, 1) == 0) {
            switch (Random(0, 3)) {
            case 0:
                drop.first = 0;
                break;
            case 1:
                drop.second = 0;
                break;
            case 2:
                drop.first = kScreenWidth - 1;
                break;
            default:
                drop.second = kScreenHeight - 1;
            }
        }
        if (auto answered = Answers(*grab); !answered) {
            ADD_FAILURE() << answered.message();
            return true;
        }
        Glide(*grab, 1);
        FInput->Press(1);
        Glide({Random(0, kScreenWidth - 1), Random(0, kScreenHeight - 1)}, Random(3, 20));
        Glide(drop, Random(3, 20));
        FInput->Release(1);
        const Rect expected{std::clamp(drop.first - g.first, 0, kScreenWidth - outer.Width),
                            std::clamp(drop.second - g.second, 0, kScreenHeight - outer.Height),
                            outer.Width, outer.Height};
        Rect now;
        EXPECT_TRUE(PollUntil([&] { return (now = PaletteOuter()) == expected; }, Deadline()))
            << "the palette, dropped with its corner at (" << drop.first - g.first << ", "
            << drop.second - g.second << "), stands at " << now << ", not at " << expected;
        ++FCounts["caption drags"];
        Log("palette's caption dragged from " + Text(*grab) + " to " + Text(drop));
        if (expected.X != drop.first - g.first || expected.Y != drop.second - g.second)
            ++FCounts["caption drags stopped at an edge"];
        return true;
    }

    bool Do(Action action) {
        switch (action) {
        case Action::Drag:
            return DragRuler(false);
        case Action::SnapDrag:
            return DragRuler(true);
        case Action::RightPress:
            return RightPress();
        case Action::ToggleBox:
            return ToggleBox();
        case Action::ColourConfirmed:
            return ColourDialog(true);
        case Action::ColourCancelled:
            return ColourDialog(false);
        case Action::UsageBox:
            return UsageBox();
        case Action::CaptionDrag:
            return CaptionDrag();
        }
        return false;
    }

    Action RandomAction() {
        // Weights: mostly ruler work, often the palette, now and then a dialog.
        static const std::pair<Action, int> kWeights[] = {
            {Action::Drag, 30},      {Action::SnapDrag, 12},       {Action::RightPress, 12},
            {Action::ToggleBox, 14}, {Action::ColourConfirmed, 5}, {Action::ColourCancelled, 5},
            {Action::UsageBox, 4},   {Action::CaptionDrag, 18},
        };
        int pick = Random(0, 99);
        for (const auto& [action, weight] : kWeights) {
            if (pick < weight)
                return action;
            pick -= weight;
        }
        return Action::Drag;
    }

    // ---- sampling

    void StartSample(double seconds) {
        FPending = Sample{seconds, ResidentSetKiB(FQuorvel.Pid()), {}};
        if (FWindowsCounts)
            FQuery.emplace(*FDesktop, FWindowsPid);
        else
            RecordSample();
    }

    // Takes the counts of the sample under way once the inspector has them.
    void FinishSample(const Deadline& deadline) {
        if (!FQuery)
            return;
        const auto counts = FQuery->WaitForResult(deadline);
        if (!counts)
            return;
        FPending.Counts = *counts;
        FQuery.reset();
        RecordSample();
    }

    void RecordSample() {
        FSamples.push_back(FPending);
        std::cout << "soak: " << std::fixed << std::setprecision(0) << FPending.Seconds
                  << " s, resident " << CsvField(FPending.Resident) << " KiB, handles "
                  << CsvField(FPending.Counts.Handles) << ", threads "
                  << CsvField(FPending.Counts.Threads) << std::endl;
        if (FCsv)
            FCsv << std::fixed << std::setprecision(1) << FPending.Seconds << ","
                 << CsvField(FPending.Resident) << "," << CsvField(FPending.Counts.Handles) << ","
                 << CsvField(FPending.Counts.Threads) << "," << CsvField(FPending.Counts.GdiObjects)
                 << "," << CsvField(FPending.Counts.UserObjects) << std::endl;
    }

    // Ends the program through "x" and OK; returns its exit code, and fails for any box.
    std::optional<int> EndThroughX() {
        // Rulers moved off "x", if they lie over it.
        const auto free = [&] { return ClickablePoint("x"); };
        for (int tries = 0; tries < 20 && !free(); ++tries) {
            Ruler* ruler = ShownRuler();
            if (FRulers.H.Visible && FRulers.V.Visible && Random(0, 2) == 0)
                DragRuler(true);
            else if (ruler)
                DragRuler(false);
        }
        const auto at = free();
        if (!at) {
            ADD_FAILURE() << "the rulers cover \"x\"";
            return std::nullopt;
        }
        const auto before = Shown();
        EXPECT_TRUE(ClickPalette(*at));
        const auto question = WaitForNewWindow(before);
        if (!question || question->Title != "確認") {
            ADD_FAILURE() << "no question after \"x\": "
                          << (question ? Described(*question) : ShownText());
            return std::nullopt;
        }
        EXPECT_TRUE(ClickButtonIn(*question, "OK"));
        auto known = before;
        known.push_back(question->Id);
        const auto [box, exitCode] = WaitForEndOrBox(known);
        if (box) {
            FBoxes.push_back(Described(*box));
            ADD_FAILURE() << "a box at the program's end: " << FBoxes.back();
        }
        return exitCode;
    }

    Point FClientOffset;
    std::map<std::string, Rect> FControls;
    std::mt19937 FActions;
    std::mt19937 FChecks;
    Point FPointer{1010, 750};
    Rulers FRulers;
    std::vector<Window> FKnown;
    long FWindowsPid = 0;
    std::map<std::string, long> FCounts;
    std::vector<std::string> FBoxes;
    std::vector<Sample> FSamples;
    Sample FPending;
    std::optional<ResourceQuery> FQuery;
    Clock::time_point FStart = Clock::now();
    std::string FOutDir;
    bool FScreenKept = false;
    std::size_t FPressesBeneath = 0;
    bool FWindowsCounts = true;
    std::ofstream FCsv;
};

TEST_F(Soak, ProgramSurvivesLongUseAndEndsCleanly) {
    const Settings settings = Settings::FromEnvironment();
    std::cout << "soak: seed " << settings.Seed << ", " << settings.Duration.count()
              << " s of use (QUORVEL_SOAK_SEED, QUORVEL_SOAK_SECONDS)" << std::endl;
    FActions.seed(settings.Seed);
    FOutDir = settings.OutDir;
    FWindowsCounts = settings.WindowsCounts;
    FChecks.seed(settings.Seed + 1);
    if (!settings.OutDir.empty()) {
        std::filesystem::create_directories(settings.OutDir);
        FCsv.open(settings.OutDir + "/samples.csv");
        FCsv << "seconds,rss_kib,handles,threads,gdi_objects,user_objects" << std::endl;
    }

    ASSERT_NO_FATAL_FAILURE(StartWithPalette());
    ASSERT_NO_FATAL_FAILURE(ReadPaletteLayout());
    FKnown = Shown();
    FWindowsPid = FPaletteWin.Pid;
    ASSERT_EQ(PaletteOuter(), FPaletteWin.Outer) << "X and Windows place the palette apart";

    const auto start = Clock::now();
    FStart = start;
    const auto seconds = [&] {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    StartSample(0);

    // The warm-up: each action once, in the seed's order, so that every path has run before the
    // figures are taken as the baseline; and at least a tenth of the run.
    std::vector<Action> tour{Action::Drag,      Action::SnapDrag,        Action::RightPress,
                             Action::ToggleBox, Action::ColourConfirmed, Action::ColourCancelled,
                             Action::UsageBox,  Action::CaptionDrag};
    std::shuffle(tour.begin(), tour.end(), FActions);
    double warmUpEnd = 0;
    auto nextSample = start + kSampleInterval;
    bool failed = false;
    while (!failed && Clock::now() - start < settings.Duration) {
        Wander();
        const Action action = tour.empty() ? RandomAction() : tour.back();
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
        FinishSample(Deadline(std::chrono::milliseconds(0)));
        if (Clock::now() >= nextSample && !FQuery) {
            EXPECT_TRUE(Answers());
            StartSample(seconds());
            nextSample += kSampleInterval;
        }
        failed = HasFailure();
    }
    FinishSample(Deadline(kStartWait));
    EXPECT_TRUE(tour.empty()) << "the run ended before every action had run once";

    const auto exitCode = EndThroughX();

    // The report.
    std::ostringstream report;
    report << "seed " << settings.Seed << ", " << std::fixed << std::setprecision(0) << seconds()
           << " s, warm-up until " << warmUpEnd << " s, " << FSamples.size() << " samples every "
           << kSampleInterval.count() << " s\n";
    const Course resident = CourseOf("resident set (KiB)", FSamples, warmUpEnd,
                                     [](const Sample& s) { return s.Resident; });
    const Course handles =
        CourseOf("handles", FSamples, warmUpEnd, [](const Sample& s) { return s.Counts.Handles; });
    const Course threads =
        CourseOf("threads", FSamples, warmUpEnd, [](const Sample& s) { return s.Counts.Threads; });
    const Course gdi = CourseOf("GDI objects", FSamples, warmUpEnd,
                                [](const Sample& s) { return s.Counts.GdiObjects; });
    const Course user = CourseOf("USER objects", FSamples, warmUpEnd,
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

    for (const Course* c : {&resident, &handles, &threads, &gdi, &user})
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
