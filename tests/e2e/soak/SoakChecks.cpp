/*
 * Proves that the overlay still repaints by putting the pointer near a ruler and waiting for one
 * chosen pixel to turn yellow. Answers gets its places from CheckPlace, which aims from the ruler
 * model and the palette's present rectangle, so the model must match the screen before a check
 * runs. Places are drawn from FChecks, apart from the stream behind the actions. The other checks
 * compare the windows and presses seen now with what FKnown and FPressesBeneath hold.
 */
#include "SoakChecks.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>

namespace e2e::soak {

Rect SoakChecks::PaletteOuter() {
    for (const XWindow& w : TopLevelWindows(X()))
        if (w.Id == FPalette->Id)
            return w.Geometry;
    throw HarnessError("the palette's window has gone");
}

void SoakChecks::Log(const std::string& what) const {
    std::cout << "soak: " << std::fixed << std::setprecision(1)
              << std::chrono::duration<double>(Clock::now() - FStart).count() << " s: " << what
              << std::endl;
}

std::string SoakChecks::Text(Point p) {
    return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
}

int SoakChecks::CheckRandom(int low, int high) {
    return std::uniform_int_distribution(low, high)(FChecks);
}

std::optional<std::pair<Point, Point>> SoakChecks::CheckPlace(const Ruler& ruler,
                                                              std::optional<Point> target,
                                                              std::optional<Point> notAt) {
    const Rect palette = Inflated(PaletteOuter(), 2);
    const Ruler& other = FRulers.Other(ruler);
    const auto gaps = FRulers.GapFigure();
    for (int attempt = 0; attempt < 100; ++attempt) {
        Point pointer, pixel;
        if (ruler.Horizontal) {
            const int row = ruler.Top + kThickness - 1;
            // The ruler's span is cut to the screen: at Left 24 this draws from 24 to 1023. Part
            // of the ruler must be on the screen, or the range given to CheckRandom would be
            // empty.
            const int x = CheckRandom(std::max(0, ruler.Left),
                                      std::min(kScreenWidth, ruler.Left + kScreenWidth) - 1);
            pixel = {x, row};
            // These are the farthest offsets at which the cross-hair's gap still leaves the row
            // free: for row 100 the pointer goes from 76, whose lower line starts at 101, to 125,
            // whose upper line ends at 99.
            pointer = {x, CheckRandom(row - 24, row + 25)};
        } else {
            const int column = ruler.Left + kThickness - 1;
            const int y = CheckRandom(std::max(0, ruler.Top),
                                      std::min(kScreenHeight, ruler.Top + kScreenHeight) - 1);
            pixel = {column, y};
            pointer = {CheckRandom(column - 24, column + 25), y};
        }
        // Without a notAt its comparison holds for every pixel. The pointer's place must differ
        // from the present one, so that the check makes a real move.
        bool clear =
            OnScreen(pixel) && OnScreen(pointer) && pointer != FSoakInput->Pointer() &&
            pixel != notAt && !CrossHairCovers(pointer, pixel) &&
            !palette.Contains(pixel.first, pixel.second) &&
            !(other.Visible && Inflated(other.Box(), 1).Contains(pixel.first, pixel.second));
        for (const Rect& r : gaps)
            clear = clear && !r.Contains(pixel.first, pixel.second);
        if (target)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    clear = clear &&
                            !CrossHairCovers(pointer, {target->first + dx, target->second + dy});
        if (clear)
            return std::pair{pointer, pixel};
    }
    // This is no failure: Answers then tries the other ruler, or counts the check as left out and
    // still succeeds.
    return std::nullopt;
}

::testing::AssertionResult SoakChecks::Answers(std::optional<Point> target, const Ruler* prefer) {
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
        // Both places are chosen before the pointer moves. If no second one turns up, the first is
        // used twice.
        for (const auto& [pointer, pixel] :
             {*first, CheckPlace(*r, target, first->second).value_or(*first)}) {
            FSoakInput->MoveTo(pointer);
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

void SoakChecks::KeepScreen() {
    if (FOutDir.empty() || FScreenKept)
        return;
    // Set once and not cleared here, so that a later failure does not overwrite the picture of the
    // first.
    FScreenKept = true;
    SavePpm(GrabScreen(X()), FOutDir + "/first-failure.ppm");
    Log("the screen went to first-failure.ppm");
}

::testing::AssertionResult SoakChecks::NoBox() {
    if (const auto box = FindWindow(X(), NewWindow(FKnown))) {
        const std::string text = Described(*box);
        FBoxes.push_back(text);
        return ::testing::AssertionFailure() << "a window that no action opened: " << text;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SoakChecks::NothingFellThrough() {
    const auto& presses = FBeneath->Presses();
    if (presses.size() == FPressesBeneath)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "presses went through the overlay:";
    // Only presses past the mark are listed, and the mark then moves up so that the next call does
    // not report them again: with a mark of 1 and three presses, those at index 1 and 2 are named.
    for (std::size_t i = FPressesBeneath; i < presses.size(); ++i)
        failure << " " << presses[i];
    FPressesBeneath = presses.size();
    KeepScreen();
    return failure;
}

} // namespace e2e::soak
