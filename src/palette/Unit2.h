// The palette: a small stay-on-top tool window holding every setting in its own controls (no
// copy anywhere else), building the ruler scale pictures, choosing colours, keeping itself on
// the screen, showing the usage text and closing the program.
#pragma once

#include "ui/Application.h"
#include "ui/Dialogs.h"

#include <memory>
#include <string>

class TForm2 : public ui::TForm {
  public:
    TForm2();
    std::string ClassName() const override { return "TForm2"; }

    ui::TShape* Shape4;
    ui::TShape* Shape3;
    ui::TLabel* Label3;
    ui::TLabel* Label4;
    ui::TLabel* Label2;
    ui::TShape* Shape2;
    ui::TShape* Shape1;
    ui::TLabel* Label1;
    ui::TCheckBox* CB2;
    ui::TCheckBox* CB1;
    ui::TPanel* Pl3;
    ui::TPanel* Pl2;
    ui::TColorDialog* ColorDialog1;
    ui::TCheckBox* cb3;
    ui::TCheckBox* cb4;

    void SMUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void Pl3Click(ui::TObject* Sender);
    void PME(ui::TObject* Sender);
    void PML(ui::TObject* Sender);
    void Pl2Click(ui::TObject* Sender);
    void FormClose(ui::TObject* Sender, ui::TCloseAction& Action);
    void FormCloseQuery(ui::TObject* Sender, bool& CanClose);
    void FormShow(ui::TObject* Sender);
    void FormCreate(ui::TObject* Sender);
    void cb3MouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                    int Y);
    void cb4MouseUp(ui::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X,
                    int Y);

    void DrawRulers();
    void KeepOnScreen();
    void PaletteWndProc(ui::TMessage& Message);

  private:
    ui::TWndMethod FOldWndProc;
    std::unique_ptr<ui::TColorDialog> FColorDialog1;
};

extern TForm2* Form2;

// The "FileVersion" string of the running executable's Japanese (code page 932) version block.
// Raises EAssertionFailed when the version data cannot be read or holds no such entry.
std::string ReadFileVersion();

// The usage text that "?" shows, with the program's title and version in its first line.
std::string UsageMessage(const std::string& title, const std::string& version);

// A colour as a swatch may hold it: the overlay's key colour is moved off by one step per
// channel, any other colour stays.
ui::TColor KeepOffKeyColor(ui::TColor c);
