#include "Unit2.h"

#include "overlay/Unit1.h"
#include "ui/Runtime.h"

#include <algorithm>
#include <memory>

using namespace ui;

TForm2* Form2 = nullptr;

namespace {

TShape* AddSwatch(TForm2& form, const char* name, int top) {
    auto* shape = form.Add<TShape>(name);
    shape->SetBounds(92, top, 13, 13);
    shape->Cursor = crHandPoint;
    shape->OnMouseUp = [&form](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        form.SMUp(s, b, sh, x, y);
    };
    return shape;
}

TLabel* AddLabel(TForm2& form, const char* name, int top, int width, const char* caption) {
    auto* label = form.Add<TLabel>(name);
    label->SetBounds(6, top, width, 13);
    label->SetCaption(caption);
    return label;
}

TCheckBox* AddCheckBox(TForm2& form, const char* name, TRect bounds, const char* caption,
                       bool checked, int tabOrder) {
    auto* box = form.Add<TCheckBox>(name);
    box->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    box->SetCaption(caption);
    box->SetChecked(checked);
    box->TabOrder = tabOrder;
    return box;
}

// Drawn by the palette and so never focused: the keyboard's order runs through the check boxes.
TPanel* AddPanelButton(TForm2& form, const char* name, int left, const char* caption) {
    auto* panel = form.Add<TPanel>(name);
    panel->SetBounds(left, 3, 20, 20);
    panel->SetCaption(caption);
    panel->Cursor = crHandPoint;
    panel->OnMouseEnter = [&form](TObject* s) { form.PME(s); };
    panel->OnMouseLeave = [&form](TObject* s) { form.PML(s); };
    return panel;
}

} // namespace

// The form's layout: settings, then the controls in the order of their declaration.
TForm2::TForm2() {
    SetBorderStyle(bsToolWindow);
    SetFormStyle(fsStayOnTop);
    SetColor(clBtnFace);
    Font = TFont{"Tahoma", -11, clWindowText};

    Shape4 = AddSwatch(*this, "Shape4", 127);
    Shape4->SetBrushColor(clBlack);
    Shape3 = AddSwatch(*this, "Shape3", 108);
    Shape3->SetBrushColor(clSilver);
    Label3 = AddLabel(*this, "Label3", 108, 80, "定規の細線の色");
    Label4 = AddLabel(*this, "Label4", 127, 80, "定規の太線の色");
    Label2 = AddLabel(*this, "Label2", 89, 70, "定規の背景色");
    Shape2 = AddSwatch(*this, "Shape2", 89);
    Shape1 = AddSwatch(*this, "Shape1", 70);
    Shape1->SetBrushColor(clNavy);
    Label1 = AddLabel(*this, "Label1", 70, 48, "ラインの色");
    CB2 = AddCheckBox(*this, "CB2", TRect::FromSize(6, 47, 80, 17), "縦ライン表示", false, 0);
    CB1 = AddCheckBox(*this, "CB1", TRect::FromSize(6, 24, 80, 17), "横ライン表示", false, 1);
    Pl3 = AddPanelButton(*this, "Pl3", 59, "?");
    Pl3->OnClick = [this](TObject* s) { Pl3Click(s); };
    Pl2 = AddPanelButton(*this, "Pl2", 85, "x");
    Pl2->OnClick = [this](TObject* s) { Pl2Click(s); };
    FColorDialog1 = std::make_unique<TColorDialog>();
    ColorDialog1 = FColorDialog1.get();
    ColorDialog1->Name = "ColorDialog1";
    cb3 = AddCheckBox(*this, "cb3", TRect::FromSize(8, 146, 97, 17), "横定規表示", true, 4);
    cb3->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        cb3MouseUp(s, b, sh, x, y);
    };
    cb4 = AddCheckBox(*this, "cb4", TRect::FromSize(8, 169, 97, 17), "縦定規表示", true, 5);
    cb4->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        cb4MouseUp(s, b, sh, x, y);
    };

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
}

void TForm2::FormCreate(TObject*) {
    SetCaption(Application->Title());
    // The layout's pixels are those of 96 pixels per inch; the palette scales as a whole.
    SetClientWidth(ScaleValue(110));
    SetClientHeight(ScaleValue(190));
    SetLeft(35);
    SetTop(35);
    FOldWndProc = WindowProc;
    WindowProc = [this](TMessage& m) { PaletteWndProc(m); };
}

void TForm2::FormShow(TObject*) {
    DrawRulers();
}

void TForm2::cb3MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    const bool show = cb3->Checked();
    Form1->pb3->SetVisible(show);
    Form1->Image1->SetVisible(show);
}

void TForm2::cb4MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    const bool show = cb4->Checked();
    Form1->pb5->SetVisible(show);
    Form1->Image2->SetVisible(show);
}

void TForm2::PME(TObject* Sender) {
    static_cast<TPanel*>(Sender)->SetBevelInner(bvRaised);
}

void TForm2::PML(TObject* Sender) {
    static_cast<TPanel*>(Sender)->SetBevelInner(bvNone);
}

// Both scales are built in full and handed over one at a time; a bitmap is freed on every way
// out, and an image keeps its old picture until a new one is assigned.
void TForm2::DrawRulers() {
    const TColor background = Shape2->BrushColor();
    const TColor thin = Shape3->BrushColor();
    const TColor thick = Shape4->BrushColor();
    {
        auto bitmap = std::make_unique<TBitmap>();
        const int w = Form1->Image1->Width(), h = Form1->Image1->Height();
        bitmap->SetSize(w, h);
        TCanvas& canvas = bitmap->Canvas();
        canvas.Brush.Color = background;
        canvas.FillRect({0, 0, w, h});
        const int n = Screen->Width() / 10;
        for (int i = 0; i <= n; ++i) {
            const int x = 10 * i;
            if (i % 10 == 0) {
                canvas.Pen.Color = thick;
                canvas.MoveTo(x, 5);
            } else {
                canvas.Pen.Color = thin;
                canvas.MoveTo(x, 10);
            }
            canvas.LineTo(x, 25);
            canvas.Brush.Color = clBlue;
            canvas.FrameRect({0, 0, w, h});
        }
        Form1->Image1->Picture()->Assign(*bitmap);
    }
    {
        auto bitmap = std::make_unique<TBitmap>();
        const int w = Form1->Image2->Width(), h = Form1->Image2->Height();
        bitmap->SetSize(w, h);
        TCanvas& canvas = bitmap->Canvas();
        canvas.Brush.Color = background;
        canvas.FillRect({0, 0, w, h});
        const int n = Screen->Height() / 10;
        for (int i = 0; i <= n; ++i) {
            const int y = 10 * i;
            if (i % 10 == 0) {
                canvas.Pen.Color = thick;
                canvas.MoveTo(5, y);
            } else {
                canvas.Pen.Color = thin;
                canvas.MoveTo(10, y);
            }
            canvas.LineTo(25, y);
        }
        canvas.Brush.Color = clBlue;
        canvas.FrameRect({0, 0, w, h});
        Form1->Image2->Picture()->Assign(*bitmap);
    }
}

TColor KeepOffKeyColor(TColor c) {
    return c == clFuchsia ? NudgedColor(c) : c;
}

void TForm2::SMUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    auto* swatch = static_cast<TShape*>(Sender);
    if (ColorDialog1->Execute()) {
        const TColor c = ColorDialog1->Color;
        swatch->SetBrushColor(c);
        if (c == clFuchsia)
            swatch->SetBrushColor(KeepOffKeyColor(c));
    }
    DrawRulers();
}

// A change of resolution can grow the palette past an edge where it stands, without moving it:
// it is kept on the screen then as after a move.
void TForm2::PaletteWndProc(TMessage& Message) {
    FOldWndProc(Message);
    if (Message.Msg == WM_MOVE || Message.Msg == WM_DPICHANGED)
        KeepOnScreen();
}

// Each correction moves the window at once and re-enters through its WM_MOVE, where the moved
// palette needs nothing more. A palette larger than the screen keeps its top-left corner, and so
// its caption, on the screen: its farthest allowed place is then 0, which the corrections never
// set again once it is there, so the re-entry ends on every platform.
void TForm2::KeepOnScreen() {
    if (Top() < 0)
        SetTop(0);
    if (Left() < 0)
        SetLeft(0);
    const int lastTop = std::max(0, Screen->Height() - Height());
    if (Top() > lastTop)
        SetTop(lastTop);
    const int lastLeft = std::max(0, Screen->Width() - Width());
    if (Left() > lastLeft)
        SetLeft(lastLeft);
}

void TForm2::Pl2Click(TObject*) {
    Close();
}

void TForm2::FormCloseQuery(TObject*, bool& CanClose) {
    CanClose = MessageDlg("Close?", mtConfirmation, mbOK | mbCancel, 0) == mrOk;
}

void TForm2::FormClose(TObject*, TCloseAction&) {
    Form1->Close();
}

std::string UsageMessage(const std::string& title, const std::string& version) {
    const std::string sep = "\n\r";
    const std::string rule(47, '-');
    return title + " v" + version + sep + rule + sep + "使い方" + sep + rule + sep +
           "座標、距離の単位はピクセル。" + sep + "縦横定規ドラッグ移動" + sep + sep +
           "定規の縦横0を近づけると吸着します。" + sep + "(15ピクセル以下)" + sep + sep +
           std::string(27, ' ') + "作: Quorvel 開発チーム";
}

void TForm2::Pl3Click(TObject*) {
    const std::string title = Application->Title();
    ShowMessage(UsageMessage(title, ReadFileVersion()));
}

std::string ReadFileVersion() {
    const std::string path = Application->ExeName();
    const std::uint32_t size = GetFileVersionInfoSize(path);
    const std::unique_ptr<std::uint8_t[]> buffer(size > 0 ? new std::uint8_t[size] : nullptr);
    Assert(GetFileVersionInfo(path, size, buffer.get()), "アサートの?");
    const char* value = nullptr;
    Assert(VerQueryValue(buffer.get(), "\\StringFileInfo\\041103A4\\FileVersion", value),
           "アサートの?");
    return std::string(value);
}
