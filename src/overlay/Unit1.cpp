/*
 * Draws a cross-hair around the mouse and two draggable pixel rulers over the desktop. Each ruler
 * is a pair: an image with the scale, and above it a paint box of the same bounds that takes the
 * mouse and draws the readout. A timer tick repaints PB1, whose handler samples the cursor into
 * FCursorPos, and the ruler handlers measure from that sample. A drag stops the timer, moves the
 * pair together and may dock it on release. Line colour and switches are read from Form2's
 * controls, so Form2 must exist before the first paint.
 */
#include "Unit1.h"

#include "palette/Unit2.h"
#include "ui/Runtime.h"

using namespace ui;

TForm1* Form1 = nullptr;

// The form's layout: its settings, then the children from the bottom of the z-order up, then
// the timer, which starts once its handler is attached.
TForm1::TForm1() {
    SetBorderStyle(bsNone);
    SetCaption("Form1");
    SetColor(clBtnFace);
    Font = TFont{"Tahoma", -11, clWindowText};

    Image2 = Add<TImage>("Image2");
    Image1 = Add<TImage>("Image1");
    PB1 = Add<TPaintBox>("PB1");
    pb3 = Add<TPaintBox>("pb3");
    pb5 = Add<TPaintBox>("pb5");

    PB1->OnPaint = [this](TObject* s) { PB1Paint(s); };
    for (TPaintBox* ruler : {pb3, pb5}) {
        // A drag whose capture is taken away ends as if the button had been released.
        ruler->ReleaseOnCaptureLoss = true;
        ruler->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            pMDown(s, b, sh, x, y);
        };
        ruler->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
            pMMove(s, sh, x, y);
        };
        ruler->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            pMUp(s, b, sh, x, y);
        };
    }
    pb3->OnPaint = [this](TObject* s) { pb3Paint(s); };
    pb5->OnPaint = [this](TObject* s) { pb5Paint(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };

    FTimer1 = std::make_unique<TTimer>();
    Timer1 = FTimer1.get();
    Timer1->Name = "Timer1";
    Timer1->SetInterval(10);
    Timer1->SetOnTimer([this](TObject* s) { Timer1Timer(s); });
}

void TForm1::FormCreate(TObject*) {
    ReportMemoryLeaksOnShutdown = true;
    SetAlign(alClient);
    SetColor(clFuchsia);
    SetTransparentColorValue(clFuchsia);
    SetTransparentColor(true);
    SetDoubleBuffered(true);
    SetFormStyle(fsStayOnTop);
    PB1->SetAlign(alClient);
    // The rulers start docked: Image1 begins at x = 24, the last column of the 25-pixel-wide
    // Image2, and Image2 begins at y = 24, the last row of Image1, so both zero marks meet at (24,
    // 24).
    for (TControl* c : {static_cast<TControl*>(Image1), static_cast<TControl*>(pb3)}) {
        c->SetTop(0);
        c->SetLeft(24);
        c->SetHeight(25);
        c->SetWidth(Screen->Width());
    }
    for (TControl* c : {static_cast<TControl*>(Image2), static_cast<TControl*>(pb5)}) {
        c->SetTop(24);
        c->SetLeft(0);
        c->SetHeight(Screen->Height());
        c->SetWidth(25);
    }
}

void TForm1::FormShow(TObject*) {
    // The palette's own show handler draws the scales into Image1 and Image2, at the sizes
    // FormCreate has set by then.
    Form2->Show();
}

void TForm1::Timer1Timer(TObject*) {
    PB1->Repaint();
}

void TForm1::PB1Paint(TObject*) {
    TCanvas* canvas = PB1->Canvas();
    // The timer is off during a drag, so the cross-hair is left out and FCursorPos keeps its last
    // sample.
    if (Timer1->Enabled()) {
        // The cursor comes in screen pixels; the overlay's client area begins at the work
        // area's corner, which a panel at the top or left moves off the screen's.
        GetCursorPos(FCursorPos);
        FCursorPos = ScreenToClient(FCursorPos);
        const int x = FCursorPos.X, y = FCursorPos.Y;
        canvas->Brush.Style = bsClear;
        canvas->Pen.Color = Form2->Shape1->BrushColor();
        if (Form2->CB1->Checked()) {
            // Leaves 25 pixels free on either side of the cursor: at x = 100 the lines span 0 to
            // 75 and 125 onward.
            canvas->MoveTo(0, y);
            canvas->LineTo(x - 25, y);
            canvas->MoveTo(x + 25, y);
            canvas->LineTo(Screen->Width(), y);
        }
        if (Form2->CB2->Checked()) {
            canvas->MoveTo(x, 0);
            canvas->LineTo(x, y - 25);
            canvas->MoveTo(x, y + 25);
            canvas->LineTo(x, Screen->Height());
        }
    }
    // The corner gap is a distance between two rulers, so it needs both on show.
    if (!pb3->Visible() || !pb5->Visible())
        return;

    const int a = Image2->Left() + Image2->Width();
    const int c = Image1->Top() + Image1->Height();
    const TPoint k{a - 1, c - 1};
    canvas->MoveTo(k.X, k.Y);
    canvas->LineTo(Image1->Left(), c - 1);
    canvas->MoveTo(k.X, k.Y);
    canvas->LineTo(a - 1, Image2->Top());

    // Docked rulers give 24 - 24 = 0 and no number. With Image1 at 124 and Image2 at 0, a is 25
    // and gh is 100, written from x = 25 + 99 / 2 = 74.
    const int gh = Image1->Left() - (a - 1);
    const int gv = Image2->Top() - (c - 1);
    if (gh != 0) {
        canvas->Font.Name = "MS Gothic";
        canvas->Font.Color = clGray;
        canvas->TextOut(a + (Image1->Left() - a) / 2, c, IntToStr(gh));
    }
    if (gv != 0) {
        canvas->Font.Name = "MS Gothic";
        canvas->Font.Color = clGray;
        canvas->TextOut(a, c + (Image2->Top() - c) / 2, IntToStr(gv));
    }
}

void TForm1::pb3Paint(TObject*) {
    if (!pb3->Visible())
        return;
    TCanvas* canvas = pb3->Canvas();
    const int n = FCursorPos.X - pb3->Left();
    canvas->Pen.Mode = pmCopy;
    canvas->Brush.Style = bsClear;
    // Left of the ruler's zero n is negative and its mark falls outside, so the number is pinned
    // to the ruler's start.
    if (n >= 0)
        canvas->TextOut(n + 1, 1, IntToStr(n));
    else
        canvas->TextOut(2, 1, IntToStr(n));
    canvas->Pen.Color = clBlack;
    // A black pen in this mode inverts what lies beneath, which keeps the mark visible on
    // background and ticks alike.
    canvas->Pen.Mode = pmNotXor;
    canvas->MoveTo(n, 0);
    canvas->LineTo(n, 25);
}

void TForm1::pb5Paint(TObject*) {
    if (!pb5->Visible())
        return;
    TCanvas* canvas = pb5->Canvas();
    const int n = FCursorPos.Y - pb5->Top();
    canvas->Pen.Mode = pmCopy;
    canvas->Brush.Style = bsClear;
    if (n >= 0)
        canvas->TextOut(2, n + 1, IntToStr(n));
    else
        canvas->TextOut(2, 1, IntToStr(n));
    canvas->Pen.Color = clBlack;
    canvas->Pen.Mode = pmNotXor;
    canvas->MoveTo(0, n);
    canvas->LineTo(25, n);
}

void TForm1::pMDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    const std::string& name = static_cast<TComponent*>(Sender)->Name;
    // The image is raised first and the paint box after it, or the picture would cover the
    // readout.
    if (name == "pb3") {
        Image1->BringToFront();
        pb3->BringToFront();
    } else if (name == "pb5") {
        Image2->BringToFront();
        pb5->BringToFront();
    }
    if (Button != mbLeft)
        return;
    // The grab point within the ruler, which pMMove subtracts so the ruler doesn't jump to the
    // cursor.
    FDragX = X;
    FDragY = Y;
    FDragging = true;
    Timer1->SetEnabled(false);
}

void TForm1::pMMove(TObject* Sender, TShiftState, int X, int Y) {
    if (!FDragging)
        return;
    auto* ruler = static_cast<TControl*>(Sender);
    // X and Y are relative to the ruler, which itself moves, so the position is taken through the
    // screen into the form's pixels. Grabbed at 40 with the mouse at 100, the ruler goes to 60.
    const TPoint p = ScreenToClient(ruler->ClientToScreen({X, Y}));
    ruler->SetLeft(p.X - FDragX);
    ruler->SetTop(p.Y - FDragY);
    if (ruler->Left() < 0)
        ruler->SetLeft(0);
    if (ruler->Top() < 0)
        ruler->SetTop(0);
    if (ruler->Name == "pb3") {
        // The image must follow before the repaint below, since PB1Paint measures the gaps from
        // the images.
        Image1->SetLeft(pb3->Left());
        Image1->SetTop(pb3->Top());
    } else if (ruler->Name == "pb5") {
        Image2->SetLeft(pb5->Left());
        Image2->SetTop(pb5->Top());
    }
    PB1->Repaint();
}

void TForm1::pMUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    FDragging = false;
    Timer1->SetEnabled(true);
    // Docked means 24 for both offsets; from 10 to 30 on both axes snaps. With pb5 at (0, 24), pb3
    // dropped at (28, 5) gives 28 and 19 and lands on (24, 0). The ruler just dragged moves, the
    // other stays.
    const int dx = pb3->Left() - pb5->Left();
    const int dy = pb5->Top() - pb3->Top();
    if (dx < 10 || dx > 30 || dy < 10 || dy > 30)
        return;
    const std::string& name = static_cast<TComponent*>(Sender)->Name;
    if (name == "pb3") {
        pb3->SetLeft(pb5->Left() + 24);
        pb3->SetTop(pb5->Top() - 24);
        Image1->SetLeft(pb3->Left());
        Image1->SetTop(pb3->Top());
    } else if (name == "pb5") {
        Image2->SetLeft(pb3->Left() - 24);
        Image2->SetTop(pb3->Top() + 24);
        pb5->SetLeft(pb3->Left() - 24);
        pb5->SetTop(pb3->Top() + 24);
    }
}
