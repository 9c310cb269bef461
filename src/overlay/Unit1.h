// The overlay: a borderless, stay-on-top window over the primary monitor's work area, painted
// in the key colour that the system neither shows nor hit-tests, with the two rulers on it.
// Every 10 ms the timer repaints it: the cross-hair and corner gaps, then each ruler's readout.
#pragma once

#include "ui/Application.h"
#include "ui/Timer.h"

#include <memory>

class TForm1 : public ui::TForm {
  public:
    TForm1();
    std::string ClassName() const override { return "TForm1"; }

    ui::TTimer* Timer1;
    ui::TPaintBox* PB1;
    ui::TPaintBox* pb3;
    ui::TPaintBox* pb5;
    ui::TImage* Image1;
    ui::TImage* Image2;

    void FormCreate(ui::TObject* Sender);
    void Timer1Timer(ui::TObject* Sender);
    void PB1Paint(ui::TObject* Sender);
    void pMDown(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void pMMove(ui::TObject* Sender, ui::TShiftState Shift, int X, int Y);
    void pMUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void pb3Paint(ui::TObject* Sender);
    void pb5Paint(ui::TObject* Sender);
    void FormShow(ui::TObject* Sender);

    // Read access for tests and the palette.
    ui::TPoint CursorPos() const { return FCursorPos; }
    bool Dragging() const { return FDragging; }

  private:
    // The mouse position sampled last, in the overlay's client pixels.
    ui::TPoint FCursorPos;
    bool FDragging = false;
    int FDragX = 0;
    int FDragY = 0;

    std::unique_ptr<ui::TTimer> FTimer1;
};

extern TForm1* Form1;
