// The form's own mouse rules, which every backend relies on: a click is a left press and a left
// release both over the same control; the mouse enters and leaves the controls by where it is,
// and while a control holds the capture only that control hears it. Shown on a form of two panels
// side by side, with every event they hear written down in order.
#include "support/QuorvelFixture.h"

#include <gmock/gmock.h>

using namespace ui;

namespace {

// The form records and the fixture below plays: each case's steps become mouse input on the
// headless platform, the form turns them into panel events, and the handlers append "name event"
// to one shared list. Because both panels write to the same list, it also shows the order of
// events between them. The test then compares the whole list with the one the case expects.
class TTwoPanels : public TForm {
  public:
    TTwoPanels() {
        SetBorderStyle(bsToolWindow);
        A = Panel("A", 10);
        B = Panel("B", 40);
    }
    std::string ClassName() const override { return "TTwoPanels"; }

    TPanel* A;
    TPanel* B;
    std::vector<std::string> Heard;

  private:
    TPanel* Panel(const char* name, int left) {
        auto* panel = Add<TPanel>(name);
        panel->SetBounds(left, 10, 20, 20);
        // A string copy is captured by value, so the handlers do not depend on the caller's
        // pointer, and the name can be joined to the event with +.
        const std::string n = name;
        panel->OnMouseEnter = [this, n](TObject*) { Heard.push_back(n + " enter"); };
        panel->OnMouseLeave = [this, n](TObject*) { Heard.push_back(n + " leave"); };
        panel->OnMouseDown = [this, n](TObject*, TMouseButton b, TShiftState shift, int, int) {
            // Only left presses are written down, while releases of all buttons are. That is why
            // the right and middle button case expects two "up" entries and no "down".
            if (b == mbLeft)
                Heard.push_back(n + ((shift & ssDouble) != 0 ? " double down" : " down"));
        };
        panel->OnMouseUp = [this, n](TObject*, TMouseButton b, TShiftState, int, int) {
            Heard.push_back(n + (b == mbLeft ? " up" : b == mbRight ? " right up" : " middle up"));
        };
        panel->OnClick = [this, n](TObject*) { Heard.push_back(n + " click"); };
        return panel;
    }
};

enum Where { OnA, OnB, Between, OffTheForm };

// StealCapture and Wait use neither the place nor the button, so their steps can leave both at the
// defaults.
struct Step {
    enum { Move, Press, Release, StealCapture, Wait } What;
    Where At = OnA;
    TMouseButton Button = mbLeft;
};

struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<std::string> Heard;
};

// googletest finds this by the argument's namespace. Otherwise it would print the parameter as raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

class FormMouse : public ::testing::TestWithParam<Case> {
  protected:
    // FRun is already built here, so Application is set. Its Start is not called, so the program's
    // own forms are not created and this form is the only one.
    FormMouse() {
        Application->CreateForm(FForm);
        FForm->SetLeft(100);
        FForm->SetTop(100);
        FForm->Show();
    }

    // Panel A spans 10 to 30 and B 40 to 60 in client x, so 20 and 50 are their centres and 35 is
    // in the gap. Going through ClientToScreen keeps the points right whatever the border takes
    // up.
    TPoint Screen(Where where) const {
        switch (where) {
        case OnA:
            return FForm->ClientToScreen({20, 20});
        case OnB:
            return FForm->ClientToScreen({50, 20});
        case Between:
            return FForm->ClientToScreen({35, 20});
        case OffTheForm:
            break;
        }
        return {700, 700};
    }

    HeadlessRun FRun;
    TTwoPanels* FForm = nullptr;
};

TEST_P(FormMouse, ClicksAndHoveringFollowTheRules) {
    auto& p = FRun.Platform;
    for (const Step& s : GetParam().Steps) {
        switch (s.What) {
        case Step::Move:
            p.MouseMove(Screen(s.At));
            break;
        case Step::Press:
            p.MouseDown(Screen(s.At), s.Button);
            break;
        case Step::Release:
            p.MouseUp(Screen(s.At), s.Button);
            break;
        case Step::StealCapture:
            p.StealCapture();
            break;
        case Step::Wait:
            // Long enough for the next press to count as a single one: its case expects "A down",
            // not "A double down".
            p.Advance(1000);
            break;
        }
    }
    // Order and length must both match, so an event too many fails as surely as a missing one.
    EXPECT_THAT(FForm->Heard, ::testing::ElementsAreArray(GetParam().Heard));
}

using S = Step;
// While A holds the capture, moving to B gives only "A leave", and the release over B is still
// heard as "A up". B hears nothing from that release either: in the last case "B enter" comes only
// after the mouse has moved to the gap and back onto B.
const Case kCases[] = {
    {"PressAndReleaseOnOnePanelIsItsClick",
     {{S::Move, OnA}, {S::Press, OnA}, {S::Release, OnA}},
     {"A enter", "A down", "A up", "A click"}},
    {"PressOnOneReleaseOnTheOtherIsNoClick",
     {{S::Move, OnA}, {S::Press, OnA}, {S::Move, OnB}, {S::Release, OnB}},
     {"A enter", "A down", "A leave", "A up"}},
    {"ReleaseOffTheFormIsNoClick",
     {{S::Move, OnA}, {S::Press, OnA}, {S::Move, OffTheForm}, {S::Release, OffTheForm}},
     {"A enter", "A down", "A leave", "A up"}},
    {"BackOnThePressedPanelForTheReleaseIsItsClick",
     {{S::Move, OnA}, {S::Press, OnA}, {S::Move, OnB}, {S::Move, OnA}, {S::Release, OnA}},
     {"A enter", "A down", "A leave", "A enter", "A up", "A click"}},
    {"RightAndMiddleButtonsNeverClick",
     {{S::Move, OnA},
      {S::Press, OnA, mbRight},
      {S::Release, OnA, mbRight},
      {S::Press, OnA, mbMiddle},
      {S::Release, OnA, mbMiddle}},
     {"A enter", "A right up", "A middle up"}},
    {"TheSecondPressOfADoubleClickIsAPressLikeAnyOther",
     {{S::Move, OnA}, {S::Press, OnA}, {S::Release, OnA}, {S::Press, OnA}, {S::Release, OnA}},
     {"A enter", "A down", "A up", "A click", "A double down", "A up", "A click"}},
    {"PressesFarApartInTimeAreNoDoubleClick",
     {{S::Move, OnA}, {S::Press, OnA}, {S::Release, OnA}, {S::Wait}, {S::Press, OnA}},
     {"A enter", "A down", "A up", "A click", "A down"}},
    {"ACaptureLostMidPressEndsThePressWithoutAClick",
     {{S::Move, OnA}, {S::Press, OnA}, {S::StealCapture}, {S::Release, OnA}},
     {"A enter", "A down", "A up"}},
    {"TheMouseEntersAndLeavesEachPanelByWhereItIs",
     {{S::Move, OnA},
      {S::Move, OnB},
      {S::Move, Between},
      {S::Move, OnB},
      {S::Move, OffTheForm},
      {S::Move, OnA}},
     {"A enter", "A leave", "B enter", "B leave", "B enter", "B leave", "A enter"}},
    {"AfterACaptureTheOtherPanelIsEnteredOnlyWhenTheMouseComesAgain",
     {{S::Move, OnA},
      {S::Press, OnA},
      {S::Move, OnB},
      {S::Release, OnB},
      {S::Move, Between},
      {S::Move, OnB}},
     {"A enter", "A down", "A leave", "A up", "B enter"}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, FormMouse, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) {
                             // The case's name becomes part of the test's name, so it must be
                             // unique in the table and use only letters, digits and underscores.
                             return std::string(c.param.Name);
                         });

} // namespace
