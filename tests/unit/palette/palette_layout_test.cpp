// The palette as FormCreate leaves it: its window, every control's place, caption, first state,
// tab order and cursor, and the window-message hook that keeps it on the screen.
#include "support/QuorvelFixture.h"

#include <algorithm>

using namespace ui;

namespace {

TEST(PaletteLayout, WindowIsAStayOnTopToolWindowAt35WithAClientOf110By190) {
    HeadlessRun run;
    run.Start();
    const auto& w = run.PaletteWindow();
    EXPECT_EQ(Form2->Caption(), "Quorvel");
    EXPECT_EQ(w.Params().Caption, "Quorvel");
    EXPECT_TRUE(w.Params().ToolWindow);
    EXPECT_TRUE(w.Params().StayOnTop);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Bounds().Left, 35);
    EXPECT_EQ(w.Bounds().Top, 35);
    EXPECT_EQ(w.ClientRect().Width(), 110);
    EXPECT_EQ(w.ClientRect().Height(), 190);
    EXPECT_EQ(Form2->ClientWidth(), 110);
    EXPECT_EQ(Form2->ClientHeight(), 190);
    EXPECT_EQ(Form2->Left(), 35);
    EXPECT_EQ(Form2->Top(), 35);
    EXPECT_EQ(Form2->Color(), clBtnFace);
    EXPECT_EQ(Form2->Font.Name, "Tahoma");
    EXPECT_EQ(Form2->Font.Height, -11);
    EXPECT_EQ(Form2->Font.Color, clWindowText);
}

std::string CaptionOf(const TControl* c) {
    if (const auto* label = dynamic_cast<const TLabel*>(c))
        return label->Caption();
    if (const auto* panel = dynamic_cast<const TPanel*>(c))
        return panel->Caption();
    if (const auto* win = dynamic_cast<const TWinControl*>(c))
        return win->Caption();
    return "";
}

// A label is as wide as its text in the font at hand; the layout's widths are those of its
// own font, so only the label's corner and height are the layout's.
TRect ExpectedBounds(const TControl& c, const TRect& layout) {
    const auto* label = dynamic_cast<const TLabel*>(&c);
    if (label == nullptr)
        return layout;
    const TextMask text = Platform().RenderText(SpecOf(Form2->Font), label->Caption()).value();
    return TRect::FromSize(layout.Left, layout.Top, text.Width, layout.Height());
}

TEST(PaletteLayout, ControlsStandInDeclarationOrderWithTheirPlacesCaptionsAndCursors) {
    HeadlessRun run;
    run.Start();
    struct Expected {
        TControl* control;
        TRect bounds;
        const char* caption;
        TCursor cursor;
    };
    const Expected expected[] = {
        {Form2->Shape4, TRect::FromSize(92, 127, 13, 13), "", crHandPoint},
        {Form2->Shape3, TRect::FromSize(92, 108, 13, 13), "", crHandPoint},
        {Form2->Label3, TRect::FromSize(6, 108, 80, 13), "定規の細線の色", crDefault},
        {Form2->Label4, TRect::FromSize(6, 127, 80, 13), "定規の太線の色", crDefault},
        {Form2->Label2, TRect::FromSize(6, 89, 70, 13), "定規の背景色", crDefault},
        {Form2->Shape2, TRect::FromSize(92, 89, 13, 13), "", crHandPoint},
        {Form2->Shape1, TRect::FromSize(92, 70, 13, 13), "", crHandPoint},
        {Form2->Label1, TRect::FromSize(6, 70, 48, 13), "ラインの色", crDefault},
        {Form2->CB2, TRect::FromSize(6, 47, 80, 17), "縦ライン表示", crDefault},
        {Form2->CB1, TRect::FromSize(6, 24, 80, 17), "横ライン表示", crDefault},
        {Form2->Pl3, TRect::FromSize(59, 3, 20, 20), "?", crHandPoint},
        {Form2->Pl2, TRect::FromSize(85, 3, 20, 20), "x", crHandPoint},
        {Form2->cb3, TRect::FromSize(8, 146, 97, 17), "横定規表示", crDefault},
        {Form2->cb4, TRect::FromSize(8, 169, 97, 17), "縦定規表示", crDefault},
    };
    ASSERT_EQ(Form2->ZOrder().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(Form2->ZOrder()[i], e.control) << "z-order place " << i;
        EXPECT_EQ(e.control->BoundsRect(), ExpectedBounds(*e.control, e.bounds)) << e.control->Name;
        EXPECT_EQ(CaptionOf(e.control), e.caption) << e.control->Name;
        EXPECT_EQ(e.control->Cursor, e.cursor) << e.control->Name;
        EXPECT_TRUE(e.control->Visible()) << e.control->Name;
    }
    // The native check boxes carry the same places, under the palette's client area.
    const TRect client = run.PaletteWindow().ClientRect();
    for (const char* caption : {"横ライン表示", "縦ライン表示", "横定規表示", "縦定規表示"}) {
        const auto* native = run.Platform.FindCheckBox(caption);
        ASSERT_NE(native, nullptr) << caption;
        const auto* control =
            std::find_if(std::begin(expected), std::end(expected),
                         [&](const Expected& e) { return std::string(e.caption) == caption; });
        EXPECT_EQ(native->ScreenRect(), control->bounds.Offset(client.Left, client.Top)) << caption;
    }
    // The swatches show their colours with a black outline on the palette's surface.
    const TBitmap& frame = Form2->Surface();
    const std::pair<const TShape*, TColor> swatches[] = {{Form2->Shape1, clNavy},
                                                         {Form2->Shape2, clWhite},
                                                         {Form2->Shape3, clSilver},
                                                         {Form2->Shape4, clBlack}};
    for (const auto& [shape, colour] : swatches) {
        EXPECT_EQ(shape->BrushColor(), colour) << shape->Name;
        EXPECT_EQ(frame.Pixel(shape->Left() + 6, shape->Top() + 6), colour) << shape->Name;
        EXPECT_EQ(frame.Pixel(shape->Left(), shape->Top() + 6), clBlack) << shape->Name;
        EXPECT_EQ(frame.Pixel(shape->Left() + 12, shape->Top() + 12), clBlack) << shape->Name;
    }
}

TEST(PaletteLayout, SettingsStartAtTheirDefaults) {
    HeadlessRun run;
    run.Start();
    EXPECT_FALSE(Form2->CB1->Checked());
    EXPECT_FALSE(Form2->CB2->Checked());
    EXPECT_TRUE(Form2->cb3->Checked());
    EXPECT_TRUE(Form2->cb4->Checked());
    EXPECT_FALSE(run.Platform.FindCheckBox("横ライン表示")->Checked());
    EXPECT_TRUE(run.Platform.FindCheckBox("縦定規表示")->Checked());
    for (const TPanel* panel : {Form2->Pl2, Form2->Pl3}) {
        EXPECT_EQ(panel->BevelInner(), bvNone) << panel->Name;
        EXPECT_EQ(panel->BevelOuter, bvNone) << panel->Name;
    }
    for (const TControl* ruler : std::initializer_list<const TControl*>{Form1->Image1, Form1->pb3,
                                                                        Form1->Image2, Form1->pb5})
        EXPECT_TRUE(ruler->Visible()) << ruler->Name;
    EXPECT_EQ(Form2->ColorDialog1->Color, clBlack);
}

TEST(PaletteLayout, FocusMovesThroughTheFourCheckBoxesOnly) {
    HeadlessRun run;
    run.Start();
    std::vector<const TWinControl*> stops;
    for (const TControl* c : Form2->ZOrder()) {
        const auto* win = dynamic_cast<const TWinControl*>(c);
        if (win != nullptr && win->TabStop)
            stops.push_back(win);
    }
    std::sort(stops.begin(), stops.end(),
              [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    std::vector<std::string> names;
    for (const TWinControl* c : stops)
        names.push_back(c->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"CB2", "CB1", "cb3", "cb4"}));
    EXPECT_TRUE(run.Platform.FindCheckBox("縦ライン表示")->Params().TabStop);
}

// A move by the platform (a caption drag) reaches the palette's own handler, which pulls the
// window back: FormCreate has put the hook in place.
TEST(PaletteLayout, CreationInstallsTheHookThatKeepsThePaletteOnScreen) {
    HeadlessRun run;
    run.Start();
    auto& w = run.PaletteWindow();
    w.SetBounds(w.Bounds().Offset(-100, 0));
    EXPECT_EQ(w.Bounds().Left, 0);
    EXPECT_EQ(Form2->Left(), 0);
    EXPECT_EQ(w.Bounds().Top, 35);
}

// The palette scales as a whole with the display's resolution: client area, every control and
// the font, by dpi / 96 rounded to the nearest pixel; its outer corner stays at (35, 35).
struct ScaledLayout {
    int dpi;
    int clientWidth, clientHeight;
    int fontHeight;
    TRect cb1, shape1, pl2, cb4;
};

const ScaledLayout kScaledLayouts[] = {
    {96, 110, 190, -11, {6, 24, 86, 41}, {92, 70, 105, 83}, {85, 3, 105, 23}, {8, 169, 105, 186}},
    {120,
     138,
     238,
     -14,
     {8, 30, 108, 51},
     {115, 88, 131, 104},
     {106, 4, 131, 29},
     {10, 211, 131, 232}},
    {144,
     165,
     285,
     -17,
     {9, 36, 129, 62},
     {138, 105, 158, 125},
     {128, 5, 158, 35},
     {12, 254, 158, 280}},
    {192,
     220,
     380,
     -22,
     {12, 48, 172, 82},
     {184, 140, 210, 166},
     {170, 6, 210, 46},
     {16, 338, 210, 372}},
};

void ExpectScaledLayout(const ScaledLayout& l, const HeadlessRun& run) {
    EXPECT_EQ(Form2->ClientWidth(), l.clientWidth);
    EXPECT_EQ(Form2->ClientHeight(), l.clientHeight);
    EXPECT_EQ(Form2->Font.Height, l.fontHeight);
    EXPECT_EQ(Form2->CB1->BoundsRect(), l.cb1);
    EXPECT_EQ(Form2->Shape1->BoundsRect(), l.shape1);
    EXPECT_EQ(Form2->Pl2->BoundsRect(), l.pl2);
    EXPECT_EQ(Form2->cb4->BoundsRect(), l.cb4);
    // A label keeps its scaled corner and takes its text's size in the scaled font.
    const TextMask text =
        Platform().RenderText({FontRole::Interface, l.fontHeight}, "ラインの色").value();
    EXPECT_EQ(
        Form2->Label1->BoundsRect(),
        TRect::FromSize(MulDiv(6, l.dpi, 96), MulDiv(70, l.dpi, 96), text.Width, text.Height));
    // The native check boxes stand there with the scaled font.
    const TRect client = run.PaletteWindow().ClientRect();
    EXPECT_EQ(client.Width(), l.clientWidth);
    EXPECT_EQ(client.Height(), l.clientHeight);
    for (const auto& [caption, bounds] :
         {std::pair<const char*, TRect>{"横ライン表示", l.cb1}, {"縦定規表示", l.cb4}}) {
        const auto* native = run.Platform.FindCheckBox(caption);
        ASSERT_NE(native, nullptr) << caption;
        EXPECT_EQ(native->ScreenRect(), bounds.Offset(client.Left, client.Top)) << caption;
        EXPECT_EQ(native->Params().Font, (FontSpec{FontRole::Interface, l.fontHeight})) << caption;
    }
    EXPECT_EQ(run.PaletteWindow().Bounds().Left, 35);
    EXPECT_EQ(run.PaletteWindow().Bounds().Top, 35);
}

TEST(PaletteLayout, ScalesAsAWholeWithTheDisplaysResolutionAtStart) {
    for (const ScaledLayout& l : kScaledLayouts) {
        SCOPED_TRACE(testing::Message() << l.dpi << " dpi");
        auto options = ScreenOf(1920, 1080);
        options.PixelsPerInch = l.dpi;
        HeadlessRun run(options);
        run.Start();
        ExpectScaledLayout(l, run);
    }
}

// A change of resolution while the program runs (another scaling chosen, or the palette on a
// monitor of another resolution) scales the palette again, from its 96-dpi layout, at the place
// the system suggests; then the palette's rule of staying on the screen applies.
TEST(PaletteLayout, ScalesAgainWhenTheResolutionChangesWhileItRuns) {
    HeadlessRun run(ScreenOf(1024, 768));
    run.Start();
    for (const int dpi : {144, 120, 192, 96}) {
        SCOPED_TRACE(testing::Message() << "to " << dpi << " dpi");
        run.Platform.ChangePixelsPerInch(dpi);
        const auto* layout = std::find_if(std::begin(kScaledLayouts), std::end(kScaledLayouts),
                                          [&](const ScaledLayout& l) { return l.dpi == dpi; });
        ExpectScaledLayout(*layout, run);
    }
    // Grown at the screen's bottom-right corner, it is pulled back inside.
    auto& w = run.PaletteWindow();
    w.SetBounds(TRect::FromSize(1024 - w.Bounds().Width(), 768 - w.Bounds().Height(),
                                w.Bounds().Width(), w.Bounds().Height()));
    run.Platform.ChangePixelsPerInch(192);
    EXPECT_EQ(w.Bounds().Right, 1024);
    EXPECT_EQ(w.Bounds().Bottom, 768);
    EXPECT_EQ(Form2->ClientWidth(), 220);
}

} // namespace
