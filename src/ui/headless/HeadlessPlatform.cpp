#include "HeadlessPlatform.h"

#include "ui/Bitmap.h"
#include "ui/LeakCounter.h"
#include "ui/LeakReport.h"
#include "ui/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <utility>

namespace ui::headless {

namespace {

// The built-in font: every character in a cell 6 pixels wide (full-width characters 12) and
// |height| + 2 high; digits and "-" as 5 x 7 patterns from the cell's third row, anything else
// as an outlined box.
constexpr std::array<std::array<const char*, 7>, 11> kDigits{{
    {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "},
    {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"},
    {" ### ", "#   #", "    #", "  ## ", "    #", "#   #", " ### "},
    {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "},
    {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "},
    {" ### ", "#    ", "#### ", "#   #", "#   #", "#   #", " ### "},
    {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "},
    {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "},
    {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "},
    {"     ", "     ", "     ", "#####", "     ", "     ", "     "},
}};

constexpr int kCellWidth = 6;

bool Refused(std::string_view refused, std::string_view name) {
    return !refused.empty() && refused == name;
}

} // namespace

// ---- HeadlessPlatform -------------------------------------------------------------------

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options{}) {}

HeadlessPlatform::HeadlessPlatform(Options options)
    : FOptions(options),
      FWorkArea(options.WorkArea.value_or(TRect{0, 0, options.ScreenWidth, options.ScreenHeight})) {
    LeakCounter::Start();
}

HeadlessPlatform::~HeadlessPlatform() {
    LeakCounter::RefuseFrom(0);
}

void HeadlessPlatform::SetVersionData(std::span<const std::uint8_t> data) {
    const LeakCounter::Uncounted own;
    FVersionData.assign(data.begin(), data.end());
}

void HeadlessPlatform::RefuseBlocksFrom(std::size_t size) {
    LeakCounter::RefuseFrom(size);
}

class HeadlessPlatform::TimerPeer : public ITimerPeer {
  public:
    TimerPeer(HeadlessPlatform& platform, int id) : FPlatform(platform), FId(id) {}
    ~TimerPeer() override {
        auto& timers = FPlatform.FTimers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](const Timer& t) { return t.Id == FId; }),
                     timers.end());
    }

  private:
    HeadlessPlatform& FPlatform;
    int FId;
};

std::unique_ptr<ITimerPeer> HeadlessPlatform::CreateTimer(unsigned intervalMs,
                                                          std::function<void()> onTick) {
    if (Refuse.Timers)
        return nullptr;
    const int id = FNextTimerId++;
    {
        const LeakCounter::Uncounted own;
        FTimers.push_back({id, intervalMs, FNow + intervalMs, std::move(onTick)});
    }
    return std::make_unique<TimerPeer>(*this, id);
}

void HeadlessPlatform::Advance(unsigned ms) {
    const unsigned long long end = FNow + ms;
    for (;;) {
        // The earliest due timer fires next; a tick may stop or start timers.
        auto due = std::min_element(FTimers.begin(), FTimers.end(),
                                    [](const Timer& a, const Timer& b) { return a.Due < b.Due; });
        if (due == FTimers.end() || due->Due > end)
            break;
        FNow = due->Due;
        due->Due += due->Interval;
        const std::function<void()> tick = due->OnTick;
        tick();
        DeliverPaints();
    }
    FNow = end;
    DeliverPaints();
}

void HeadlessPlatform::DeliverPaints() {
    const std::vector<HeadlessWindow*> windows = FStack;
    for (HeadlessWindow* w : windows)
        w->Update();
}

HeadlessWindow* HeadlessPlatform::WindowAt(TPoint screen) const {
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it) {
        HeadlessWindow* w = *it;
        if (!w->Visible() || !w->Bounds().Contains(screen))
            continue;
        const std::optional<TColor> key = w->ColorKey();
        if (key && w->PixelAt(screen) == key)
            continue; // key pixels are neither shown nor hit
        return w;
    }
    return nullptr;
}

HeadlessControl* HeadlessPlatform::ControlAt(TPoint screen) const {
    HeadlessWindow* w = WindowAt(screen);
    return w != nullptr ? ControlIn(*w, screen) : nullptr;
}

HeadlessControl* HeadlessPlatform::ControlIn(const HeadlessWindow& window, TPoint screen) const {
    for (HeadlessControl* c : FControls) {
        if (&c->Parent() == &window && c->Params().Visible && c->ScreenRect().Contains(screen))
            return c;
    }
    return nullptr;
}

void HeadlessPlatform::UpdateHover(TPoint screen) {
    HeadlessControl* now = ControlAt(screen);
    if (now != nullptr && now->Params().Kind != ControlKind::Panel)
        now = nullptr;
    if (now == FHover)
        return;
    HeadlessControl* old = FHover;
    FHover = now;
    if (old != nullptr)
        old->Host().HostMouseLeave();
    if (now != nullptr)
        now->Host().HostMouseEnter();
}

// Mouse input goes where Windows sends it: to the window holding the capture, else to the
// topmost window that shows a pixel under the point (a layered window's key pixels are neither
// shown nor hit) and there to the child control under the point. A press activates the window
// it lands on, which brings it to the top of its band.
void HeadlessPlatform::RouteMouse(MouseAction action, TMouseButton button, TPoint screen) {
    FCursor = screen;
    if (action == MouseAction::Move)
        UpdateHover(screen);
    const TShiftState shift = FButtons;
    if (FCaptureControl != nullptr) {
        DeliverToControl(*FCaptureControl, action, button, shift, screen);
        return;
    }
    HeadlessWindow* w = FCaptureWindow;
    if (w == nullptr) {
        w = WindowAt(screen);
        if (w == nullptr)
            return;
        if (action == MouseAction::Down)
            Raise(*w);
        if (HeadlessControl* control = ControlIn(*w, screen)) {
            DeliverToControl(*control, action, button, shift, screen);
            return;
        }
    }
    const TRect client = w->ClientRect();
    w->Host().HostMouse(action, button, shift, {screen.X - client.Left, screen.Y - client.Top});
}

// The native controls as the system's own behave: a left press takes the capture (a check box
// the focus too); the left release ends it, and only a release over the control that still
// holds the capture from its press is a click. A check box toggles on that click before its
// owner hears of the release; a panel button reports the click after the release.
void HeadlessPlatform::DeliverToControl(HeadlessControl& control, MouseAction action,
                                        TMouseButton button, TShiftState shift, TPoint screen) {
    const TRect r = control.ScreenRect();
    bool click = false;
    if (action == MouseAction::Down && button == mbLeft) {
        TakeCapture(nullptr, &control);
        if (control.Params().Kind == ControlKind::CheckBox)
            FFocus = &control;
    } else if (action == MouseAction::Up && button == mbLeft && FCaptureControl == &control) {
        click = r.Contains(screen);
        FCaptureControl = nullptr;
        if (click && control.Params().Kind == ControlKind::CheckBox)
            control.SetChecked(!control.Checked());
    }
    control.Host().HostControlMouse(action, button, shift, {screen.X - r.Left, screen.Y - r.Top});
    if (click && control.Params().Kind == ControlKind::Panel)
        control.Host().HostClick();
}

namespace {
TShiftState ButtonFlag(TMouseButton b) {
    return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
}
} // namespace

void HeadlessPlatform::MouseMove(TPoint screen) {
    RouteMouse(MouseAction::Move, mbLeft, screen);
}

void HeadlessPlatform::MouseDown(TPoint screen, TMouseButton button) {
    FButtons |= ButtonFlag(button);
    RouteMouse(MouseAction::Down, button, screen);
    DeliverPaints();
}

void HeadlessPlatform::MouseUp(TPoint screen, TMouseButton button) {
    FButtons &= ~ButtonFlag(button);
    RouteMouse(MouseAction::Up, button, screen);
    DeliverPaints();
}

void HeadlessPlatform::Click(TPoint screen, TMouseButton button) {
    MouseDown(screen, button);
    MouseUp(screen, button);
}

void HeadlessPlatform::StealCapture() {
    TakeCapture(nullptr, nullptr);
    DeliverPaints();
}

// There is one mouse capture: whoever held it loses it when another takes it. A form's window
// hears of it (as WM_CAPTURECHANGED tells it); a pressed control simply stops being pressed.
void HeadlessPlatform::TakeCapture(HeadlessWindow* window, HeadlessControl* control) {
    HeadlessWindow* loser = FCaptureWindow != window ? FCaptureWindow : nullptr;
    FCaptureWindow = window;
    FCaptureControl = control;
    if (loser != nullptr)
        loser->Host().HostCaptureLost();
}

void HeadlessPlatform::PressSpaceOn(const std::string& caption) {
    HeadlessControl* c = FindControl(caption);
    if (c == nullptr || !c->Params().TabStop)
        return;
    FFocus = c;
    if (c->Params().Kind == ControlKind::CheckBox)
        c->SetChecked(!c->Checked());
}

void HeadlessPlatform::CloseApplication() {
    if (FAppHost != nullptr)
        FAppHost->HostCloseRequested();
    DeliverPaints();
}

void HeadlessPlatform::EndSession() {
    if (FAppHost != nullptr)
        FAppHost->HostEndSession();
}

void HeadlessPlatform::ChangePixelsPerInch(int pixelsPerInch) {
    const int old = FOptions.PixelsPerInch;
    const std::vector<HeadlessWindow*> windows = FStack;
    std::vector<TRect> clients;
    for (HeadlessWindow* w : windows)
        clients.push_back(w->ClientRect());
    FOptions.PixelsPerInch = pixelsPerInch;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const TRect f = windows[i]->FrameWidths();
        const TRect outer = windows[i]->Bounds();
        const TRect suggested =
            TRect::FromSize(outer.Left, outer.Top,
                            MulDiv(clients[i].Width(), pixelsPerInch, old) + f.Left + f.Right,
                            MulDiv(clients[i].Height(), pixelsPerInch, old) + f.Top + f.Bottom);
        windows[i]->Host().HostDpiChanged(pixelsPerInch, suggested);
    }
    DeliverPaints();
}

void HeadlessPlatform::ChangeWorkArea(const TRect& area) {
    FWorkArea = area;
    const std::vector<HeadlessWindow*> windows = FStack;
    for (HeadlessWindow* w : windows)
        w->Host().HostWorkAreaChanged();
    DeliverPaints();
}

void HeadlessPlatform::SetApplicationTitle(const std::string& title) {
    const LeakCounter::Uncounted own;
    FTitle = title;
}

void HeadlessPlatform::Raise(HeadlessWindow& window) {
    const LeakCounter::Uncounted own;
    Forget(window);
    // Stay-on-top windows stay above every other; within its band a raised window goes on top.
    auto pos = FStack.end();
    if (!window.Params().StayOnTop) {
        pos = std::find_if(FStack.begin(), FStack.end(),
                           [](const HeadlessWindow* w) { return w->Params().StayOnTop; });
    }
    FStack.insert(pos, &window);
}

void HeadlessPlatform::Forget(HeadlessWindow& window) {
    FStack.erase(std::remove(FStack.begin(), FStack.end(), &window), FStack.end());
    if (FCaptureWindow == &window)
        FCaptureWindow = nullptr;
}

void HeadlessPlatform::Forget(HeadlessControl& control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), &control), FControls.end());
    if (FCaptureControl == &control)
        FCaptureControl = nullptr;
    if (FHover == &control)
        FHover = nullptr;
    if (FFocus == &control)
        FFocus = nullptr;
}

void HeadlessPlatform::SetCaptureWindow(HeadlessWindow& window) {
    TakeCapture(&window, nullptr);
}

// A window that lets its own capture go is not told that it lost it.
void HeadlessPlatform::ReleaseCaptureOf(const HeadlessWindow& window) {
    if (FCaptureWindow == &window)
        FCaptureWindow = nullptr;
}

HeadlessWindow* HeadlessPlatform::FindWindow(const std::string& className) const {
    for (HeadlessWindow* w : FStack) {
        if (w->Params().ClassName == className)
            return w;
    }
    return nullptr;
}

HeadlessControl* HeadlessPlatform::FindControl(const std::string& caption) const {
    for (HeadlessControl* c : FControls) {
        if (c->Params().Caption == caption)
            return c;
    }
    return nullptr;
}

std::unique_ptr<IFormPeer> HeadlessPlatform::CreateFormWindow(IFormHost& host,
                                                              const FormWindowParams& params) {
    if (Refused(Refuse.WindowClass, params.ClassName))
        return nullptr;
    return std::make_unique<HeadlessWindow>(*this, host, params);
}

std::unique_ptr<IControlPeer> HeadlessPlatform::CreateControl(IFormPeer& parent, IControlHost& host,
                                                              const ControlParams& params) {
    if (Refused(Refuse.Control, params.Caption))
        return nullptr;
    auto control = std::make_unique<HeadlessControl>(*this, static_cast<HeadlessWindow&>(parent),
                                                     host, params);
    // Kept in tab order, as the native controls are.
    const LeakCounter::Uncounted own;
    auto pos = std::find_if(FControls.begin(), FControls.end(), [&](const HeadlessControl* c) {
        return c->Params().TabOrder > params.TabOrder;
    });
    FControls.insert(pos, control.get());
    return control;
}

TColor HeadlessPlatform::SystemColor(TColor systemColor) {
    return systemColor == clBtnFace ? RGB(0xF0, 0xF0, 0xF0) : clBlack;
}

std::optional<TextMask> HeadlessPlatform::RenderText(const FontSpec& font, std::string_view utf8) {
    if (Refused(Refuse.Font, font.Name))
        return std::nullopt;
    {
        const LeakCounter::Uncounted record;
        RenderedTexts.emplace_back(font, std::string(utf8));
    }
    std::vector<int> glyphs; // index into kDigits, -1 for a box; -2 for a full-width box
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (c >= '0' && c <= '9')
            glyphs.push_back(c - '0');
        else if (c == '-')
            glyphs.push_back(10);
        else
            glyphs.push_back(len == 1 ? -1 : -2);
        i += len;
    }
    TextMask mask;
    mask.Height = std::abs(font.Height) + 2;
    for (int g : glyphs)
        mask.Width += g == -2 ? 2 * kCellWidth : kCellWidth;
    mask.Bits.assign(static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height),
                     0);
    auto set = [&](int x, int y) {
        if (x >= 0 && x < mask.Width && y >= 0 && y < mask.Height)
            mask.Bits[static_cast<std::size_t>(y * mask.Width + x)] = 1;
    };
    int x0 = 0;
    for (int g : glyphs) {
        const int w = g == -2 ? 2 * kCellWidth : kCellWidth;
        if (g >= 0) {
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x)
                    if (kDigits[static_cast<std::size_t>(g)][static_cast<std::size_t>(y)]
                               [static_cast<std::size_t>(x)] == '#')
                        set(x0 + x, 2 + y);
        } else {
            for (int x = 0; x < w - 1; ++x) {
                set(x0 + x, 2);
                set(x0 + x, mask.Height - 3);
            }
            for (int y = 2; y < mask.Height - 2; ++y) {
                set(x0, y);
                set(x0 + w - 2, y);
            }
        }
        x0 += w;
    }
    return mask;
}

void HeadlessPlatform::RunWhileDialogOpen() {
    const std::function<void()> messages = std::exchange(WhileDialogOpen, nullptr);
    if (messages)
        messages();
}

bool HeadlessPlatform::ChooseColor(TColor& color, std::array<TColor, 16>& customColors) {
    if (Refuse.Dialogs)
        return false;
    {
        const LeakCounter::Uncounted record;
        ColorDialogCalls.push_back({color, customColors});
    }
    RunWhileDialogOpen();
    if (ColorAnswers.empty())
        return false;
    const ColorAnswer answer = ColorAnswers.front();
    ColorAnswers.pop_front();
    if (!answer)
        return false;
    color = *answer;
    return true;
}

int HeadlessPlatform::MessageDialog(const MessageDialogParams& params) {
    if (Refuse.Dialogs)
        return -1;
    {
        const LeakCounter::Uncounted record;
        MessageDialogs.push_back(params);
    }
    RunWhileDialogOpen();
    if (MessageAnswers.empty())
        return params.CancelButton;
    const int answer = MessageAnswers.front();
    MessageAnswers.pop_front();
    return answer;
}

// A task-modal box is what a program shows when it has nothing else left to show on: it is
// written to the standard error as well, so that a test of a program that has already ended (a
// death test) still reads it.
void HeadlessPlatform::ErrorBox(const std::string& caption, const std::string& text,
                                bool taskModal) {
    {
        const LeakCounter::Uncounted record;
        ErrorBoxes.push_back({caption, text, taskModal});
    }
    RunWhileDialogOpen();
    if (taskModal)
        std::cerr << "[" << caption << "] " << text << std::endl;
}

void HeadlessPlatform::ReportMemoryLeaks() {
    const std::string report = LeakReportText(LeakCounter::Finish());
    if (!report.empty())
        ErrorBox(kLeakReportCaption, report, true);
}

// ---- HeadlessWindow ---------------------------------------------------------------------

HeadlessWindow::HeadlessWindow(HeadlessPlatform& platform, IFormHost& host,
                               const FormWindowParams& params)
    : FPlatform(platform), FHost(host), FParams(params), FBounds(params.Bounds) {
    FPlatform.Raise(*this);
}

HeadlessWindow::~HeadlessWindow() {
    FPlatform.Forget(*this);
}

// A tool window: a 3-pixel frame and a caption of 19 pixels, at 96 pixels per inch; both scale
// with the display's resolution, as Windows' per-monitor metrics do.
TRect HeadlessWindow::FrameWidths() const {
    if (!FParams.ToolWindow)
        return {};
    const int dpi = FPlatform.PixelsPerInch();
    const int frame = MulDiv(3, dpi, 96);
    return {frame, frame + MulDiv(19, dpi, 96), frame, frame};
}

TRect HeadlessWindow::ClientRect() const {
    const TRect f = FrameWidths();
    return {FBounds.Left + f.Left, FBounds.Top + f.Top, FBounds.Right - f.Right,
            FBounds.Bottom - f.Bottom};
}

void HeadlessWindow::SetBounds(const TRect& outer) {
    const TRect old = FBounds;
    FBounds = outer;
    if (old.Left != outer.Left || old.Top != outer.Top)
        FHost.HostMoved();
    if (old.Width() != outer.Width() || old.Height() != outer.Height())
        FHost.HostResized();
}

void HeadlessWindow::SetClientSize(int width, int height) {
    const TRect f = FrameWidths();
    SetBounds(TRect::FromSize(FBounds.Left, FBounds.Top, width + f.Left + f.Right,
                              height + f.Top + f.Bottom));
}

bool HeadlessWindow::SetColorKey(TColor key) {
    if (!FPlatform.LayeredWindows())
        return false;
    FKey = key;
    return true;
}

// A window that appears is all invalid, so its first paint follows, as on Windows.
void HeadlessWindow::Show(bool activate) {
    if (!FVisible) {
        FVisible = true;
        Invalidate({0, 0, ClientRect().Width(), ClientRect().Height()});
    }
    if (activate)
        FPlatform.Raise(*this);
}

void HeadlessWindow::Invalidate(const TRect& client) {
    const TRect c = ClientRect();
    const TRect r = client.Intersect({0, 0, c.Width(), c.Height()});
    if (!r.IsEmpty())
        FInvalid.push_back(r);
}

void HeadlessWindow::Update() {
    if (FInvalid.empty())
        return;
    TRect all;
    for (const TRect& r : FInvalid)
        all = all.Union(r);
    FHost.HostPaint(all);
    // A late invalidation from inside the paint is copied too: the frame is already up to date.
    for (const TRect& r : FInvalid)
        FPresentedPixels += 1LL * r.Width() * r.Height();
    ++FPresents;
    FInvalid.clear();
}

void HeadlessWindow::RequestClose() {
    FHost.HostCloseRequested();
    FPlatform.DeliverPaints();
}

bool HeadlessWindow::QueryEndSession() {
    const bool mayEnd = FHost.HostQueryEndSession();
    FPlatform.DeliverPaints();
    return mayEnd;
}

void HeadlessWindow::SetCapture() {
    FPlatform.SetCaptureWindow(*this);
}

void HeadlessWindow::ReleaseCapture() {
    FPlatform.ReleaseCaptureOf(*this);
}

std::optional<TColor> HeadlessWindow::PixelAt(TPoint screen) const {
    const TRect c = ClientRect();
    const TBitmap& frame = FHost.HostSurface();
    const TPoint p{screen.X - c.Left, screen.Y - c.Top};
    if (p.X < 0 || p.Y < 0 || p.X >= frame.Width() || p.Y >= frame.Height())
        return std::nullopt;
    return frame.Pixel(p.X, p.Y);
}

// ---- HeadlessControl --------------------------------------------------------------------

HeadlessControl::HeadlessControl(HeadlessPlatform& platform, HeadlessWindow& parent,
                                 IControlHost& host, const ControlParams& params)
    : FPlatform(platform), FParent(parent), FHost(host), FParams(params) {}

HeadlessControl::~HeadlessControl() {
    FPlatform.Forget(*this);
}

TRect HeadlessControl::ScreenRect() const {
    const TRect c = FParent.ClientRect();
    return FParams.Bounds.Offset(c.Left, c.Top);
}

} // namespace ui::headless
