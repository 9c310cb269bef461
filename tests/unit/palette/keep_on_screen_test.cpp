// The palette stays inside the primary screen: every move that the platform reports is
// corrected at once, each correction re-entering through its own WM_MOVE.
#include "support/QuorvelFixture.h"

using namespace ui;

namespace {

struct Move {
    TPoint at; // outer top-left corner after the move
    int depth; // how deep inside other WM_MOVE handling it was reported
};

// Records every WM_MOVE the palette sees, outside the palette's own hook, with its nesting.
class KeepOnScreen : public ::testing::Test {
  protected:
    explicit KeepOnScreen(headless::HeadlessPlatform::Options options = {}) : run(options) {
        run.Start();
        TWndMethod inner = Form2->WindowProc;
        Form2->WindowProc = [this, inner](TMessage& m) {
            if (m.Msg == WM_MOVE)
                moves.push_back(
                    {{Form2->Peer()->Bounds().Left, Form2->Peer()->Bounds().Top}, depth});
            ++depth;
            inner(m);
            --depth;
        };
    }
    // Moves the window as a caption drag does, and returns where it ends.
    TPoint DragTo(TPoint corner) {
        moves.clear();
        auto& w = run.PaletteWindow();
        w.SetBounds(TRect::FromSize(corner.X, corner.Y, w.Bounds().Width(), w.Bounds().Height()));
        EXPECT_EQ(Form2->Left(), w.Bounds().Left) << "the form follows its window";
        EXPECT_EQ(Form2->Top(), w.Bounds().Top);
        return {w.Bounds().Left, w.Bounds().Top};
    }

    HeadlessRun run;
    std::vector<Move> moves;
    int depth = 0;
};

TEST_F(KeepOnScreen, MovesPastAnEdgeStopAtItAndMovesInsideStay) {
    const int w = Form2->Width(), h = Form2->Height();
    ASSERT_EQ(w, 116) << "110 plus the headless tool window's frame";
    ASSERT_EQ(h, 215);
    const int right = 1920 - w, bottom = 1080 - h;
    struct Case {
        TPoint to;
        TPoint expected;
        std::size_t moves; // the drag's own and one per correction
    };
    const Case cases[] = {
        {{-1, 300}, {0, 300}, 2},
        {{-500, 300}, {0, 300}, 2},
        {{300, -1}, {300, 0}, 2},
        {{300, -500}, {300, 0}, 2},
        {{right + 1, 300}, {right, 300}, 2},
        {{5000, 300}, {right, 300}, 2},
        {{300, bottom + 1}, {300, bottom}, 2},
        {{300, 5000}, {300, bottom}, 2},
        {{-20, -20}, {0, 0}, 3},
        {{-20, 5000}, {0, bottom}, 3},
        {{5000, -20}, {right, 0}, 3},
        {{0, 0}, {0, 0}, 1},
        {{right, bottom}, {right, bottom}, 1},
        {{right, 0}, {right, 0}, 1},
        {{0, bottom}, {0, bottom}, 1},
        {{801, 499}, {801, 499}, 1},
    };
    for (const Case& c : cases) {
        DragTo({800, 500});
        const TPoint end = DragTo(c.to);
        EXPECT_EQ(end, c.expected) << "dragged to " << c.to.X << "," << c.to.Y;
        EXPECT_EQ(moves.size(), c.moves) << "dragged to " << c.to.X << "," << c.to.Y;
    }
}

// Past the right and the bottom edge: the bottom correction's own WM_MOVE finds the palette
// still past the right edge and corrects that, nested, before the outer call reads the
// position afresh and finds nothing left to do.
TEST_F(KeepOnScreen, CorrectionReEntersThroughItsOwnMoveAndTheOuterCallReadsAfresh) {
    const int right = 1920 - Form2->Width(), bottom = 1080 - Form2->Height();
    EXPECT_EQ(DragTo({2000, 1100}), (TPoint{right, bottom}));
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].at, (TPoint{2000, 1100}));
    EXPECT_EQ(moves[0].depth, 0);
    EXPECT_EQ(moves[1].at, (TPoint{2000, bottom}));
    EXPECT_EQ(moves[1].depth, 1);
    EXPECT_EQ(moves[2].at, (TPoint{right, bottom}));
    EXPECT_EQ(moves[2].depth, 2);
}

// The program's own moves go the same way: setting Left past the edge is pulled back before
// the setter returns.
TEST_F(KeepOnScreen, ProgramsOwnMovesAreCorrectedBeforeTheSetterReturns) {
    Form2->SetLeft(-40);
    EXPECT_EQ(Form2->Left(), 0);
    Form2->SetTop(2000);
    EXPECT_EQ(Form2->Top(), 1080 - Form2->Height());
}

// A screen smaller than the palette: the corrections cannot fit it, so they keep its top-left
// corner, and with it the caption to drag it by, on the screen. The re-entry ends there.
class KeepOnScreenSmallScreen : public KeepOnScreen {
  protected:
    KeepOnScreenSmallScreen() : KeepOnScreen(ScreenOf(100, 120)) {}
};

TEST_F(KeepOnScreenSmallScreen, PaletteLargerThanTheScreenKeepsItsCornerAtTheOrigin) {
    const TPoint cases[] = {{20, 30}, {-30, -30}, {500, 500}, {-30, 60}, {0, 0}, {99, 119}};
    for (const TPoint to : cases) {
        EXPECT_EQ(DragTo(to), (TPoint{0, 0})) << "dragged to " << to.X << "," << to.Y;
        EXPECT_LE(moves.size(), 3u) << "dragged to " << to.X << "," << to.Y;
    }
    // Wider than the screen but not taller: the height still fits and is kept inside.
    auto& w = run.PaletteWindow();
    w.SetBounds(TRect::FromSize(0, 0, 150, 100));
    EXPECT_EQ(DragTo({-10, 50}), (TPoint{0, 20}));
}

} // namespace
