/*
 * Turns scripted test input into the events a program on the virtual screen would get, and records
 * what that program asks of the system. Windows and check boxes are owned by whoever created them;
 * the platform holds plain pointers in a stacking list, kept bottom to top, and a tab-order list,
 * so each must be forgotten when it goes. Input sets the cursor and passes to the mouse, which
 * asks back for the window and box under the point. Hosts are called over a copy of the stacking
 * list, since their code may reorder it. Allocations kept for the tests are made under an
 * Uncounted guard, which keeps them out of the program's leak count.
 */
#include "HeadlessPlatform.h"

#include "HeadlessFont.h"
#include "ui/LeakCounter.h"
#include "ui/LeakReport.h"
#include "ui/SysUtils.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace ui::headless {

namespace {

bool Refused(std::string_view refused, std::string_view name) {
    // An empty setting refuses nothing, not even a window or box whose own name is empty.
    return !refused.empty() && refused == name;
}

} // namespace

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options{}) {}

HeadlessPlatform::HeadlessPlatform(Options options)
    : FOptions(options),
      FWorkArea(options.WorkArea.value_or(TRect{0, 0, options.ScreenWidth, options.ScreenHeight})) {
    // Runs after the members are built, so counting begins only once the platform itself stands.
    LeakCounter::Start();
}

HeadlessPlatform::~HeadlessPlatform() {
    // The size limit belongs to LeakCounter, not to this object, and would outlast it; 0 lifts it
    // for whatever runs next.
    LeakCounter::RefuseFrom(0);
}

void HeadlessPlatform::SetVersionData(std::span<const std::uint8_t> data) {
    const LeakCounter::Uncounted own;
    FVersionData.assign(data.begin(), data.end());
}

void HeadlessPlatform::RefuseBlocksFrom(std::size_t size) {
    LeakCounter::RefuseFrom(size);
}

// ---- Time and paints --------------------------------------------------------------------

std::unique_ptr<ITimerPeer> HeadlessPlatform::CreateTimer(unsigned intervalMs,
                                                          std::function<void()> onTick) {
    if (Refuse.Timers)
        return nullptr;
    return FClock.CreateTimer(intervalMs, std::move(onTick));
}

void HeadlessPlatform::Advance(unsigned ms) {
    // The callback lets the clock deliver paints between ticks; the call after it covers
    // invalidations still pending, also when no timer fired.
    FClock.Advance(ms, [this] { DeliverPaints(); });
    DeliverPaints();
}

void HeadlessPlatform::DeliverPaints() {
    // A copy, because painting runs the host's code, which can raise or create windows and so
    // change FStack during the loop.
    const std::vector<HeadlessWindow*> windows = FStack;
    for (HeadlessWindow* w : windows)
        w->Update();
}

// ---- Input ------------------------------------------------------------------------------

void HeadlessPlatform::Route(MouseAction action, TMouseButton button, TPoint screen) {
    // Set before routing, so that a handler asking for CursorPos already gets the new point.
    FCursor = screen;
    FMouse.Route(action, button, screen);
}

void HeadlessPlatform::MouseMove(TPoint screen) {
    // Unlike a press or a release, a move delivers no paints; they wait for the next Advance or
    // DeliverPaints.
    Route(MouseAction::Move, mbLeft, screen);
}

void HeadlessPlatform::MouseDown(TPoint screen, TMouseButton button) {
    Route(MouseAction::Down, button, screen);
    DeliverPaints();
}

void HeadlessPlatform::MouseUp(TPoint screen, TMouseButton button) {
    Route(MouseAction::Up, button, screen);
    DeliverPaints();
}

void HeadlessPlatform::Click(TPoint screen, TMouseButton button) {
    MouseDown(screen, button);
    MouseUp(screen, button);
}

void HeadlessPlatform::StealCapture() {
    FMouse.StealCapture();
    DeliverPaints();
}

void HeadlessPlatform::PressSpaceOn(const std::string& caption) {
    if (HeadlessCheckBox* box = FindCheckBox(caption))
        FMouse.PressSpaceOn(*box);
}

HeadlessWindow* HeadlessPlatform::WindowAt(TPoint screen) const {
    // From the back of the list, so the topmost window is asked first. Hit turns down hidden
    // windows and key pixels, which lets the point fall through to the window below; a disabled
    // window is still found.
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it)
        if ((*it)->Hit(screen))
            return *it;
    return nullptr;
}

HeadlessCheckBox* HeadlessPlatform::CheckBoxAt(const HeadlessWindow& window, TPoint screen) const {
    // Where shown boxes overlap, the first in tab order gets the point.
    for (HeadlessCheckBox* box : FCheckBoxes)
        if (&box->Parent() == &window && box->Params().Visible &&
            box->ScreenRect().Contains(screen))
            return box;
    return nullptr;
}

// ---- What the system tells the program --------------------------------------------------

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
    // Measured before the resolution changes: ClientRect subtracts frame widths that follow
    // PixelsPerInch, so reading it later would take a new frame off an old outer rectangle.
    for (HeadlessWindow* w : windows)
        clients.push_back(w->ClientRect());
    FOptions.PixelsPerInch = pixelsPerInch;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const TRect f = windows[i]->FrameWidths();
        const TRect outer = windows[i]->Bounds();
        // The corner stays, the client area scales and the new frame is added. From 96 to 192, a
        // tool window with a 200 x 100 client area gets frame widths 6, 44, 6, 6, so the outer
        // size suggested is 412 x 250.
        const TRect suggested =
            TRect::FromSize(outer.Left, outer.Top,
                            MulDiv(clients[i].Width(), pixelsPerInch, old) + f.Left + f.Right,
                            MulDiv(clients[i].Height(), pixelsPerInch, old) + f.Top + f.Bottom);
        // The rectangle is only offered; the window keeps its bounds unless the host sets them.
        windows[i]->Host().HostDpiChanged(pixelsPerInch, suggested);
    }
    DeliverPaints();
}

void HeadlessPlatform::ChangeWorkArea(const TRect& area) {
    // Stored first, so that a host asking for the work area while it is told gets the new one.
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

// ---- Windows and their stacking order ----------------------------------------------------

// Stay-on-top windows stay above every other; within its band a raised window goes on top.
void HeadlessPlatform::Raise(HeadlessWindow& window) {
    const LeakCounter::Uncounted own;
    // Taking the window out first makes this serve new and known windows alike, without
    // duplicates, and keeps a window that has just changed its band from misleading the search
    // below.
    FStack.erase(std::remove(FStack.begin(), FStack.end(), &window), FStack.end());
    auto pos = FStack.end();
    if (!window.Params().StayOnTop) {
        // An ordinary window goes just below the first stay-on-top one: with A, B and stay-on-top
        // T from bottom to top, raising A gives B, A, T.
        pos = std::find_if(FStack.begin(), FStack.end(),
                           [](const HeadlessWindow* w) { return w->Params().StayOnTop; });
    }
    FStack.insert(pos, &window);
}

void HeadlessPlatform::Activate(HeadlessWindow& window) {
    Raise(window);
    FActive = &window;
}

void HeadlessPlatform::Forget(HeadlessWindow& window) {
    FStack.erase(std::remove(FStack.begin(), FStack.end(), &window), FStack.end());
    // No other window is made active in its place; ActiveForm answers null until the next
    // activation.
    if (FActive == &window)
        FActive = nullptr;
    FMouse.Forget(window);
}

void HeadlessPlatform::Forget(HeadlessCheckBox& box) {
    FCheckBoxes.erase(std::remove(FCheckBoxes.begin(), FCheckBoxes.end(), &box), FCheckBoxes.end());
    FMouse.Forget(box);
}

std::vector<IFormPeer*> HeadlessPlatform::FormStack() {
    std::vector<IFormPeer*> stack;
    // Callers get the topmost window first, the reverse of FStack, with hidden windows left out.
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it)
        if ((*it)->Visible())
            stack.push_back(*it);
    return stack;
}

IFormPeer* HeadlessPlatform::ActiveForm() {
    return FActive;
}

HeadlessWindow* HeadlessPlatform::FindWindow(const std::string& className) const {
    for (HeadlessWindow* w : FStack) {
        if (w->Params().ClassName == className)
            return w;
    }
    return nullptr;
}

HeadlessCheckBox* HeadlessPlatform::FindCheckBox(const std::string& caption) const {
    for (HeadlessCheckBox* box : FCheckBoxes) {
        if (box->Params().Caption == caption)
            return box;
    }
    return nullptr;
}

std::unique_ptr<IFormPeer> HeadlessPlatform::CreateFormWindow(IFormHost& host,
                                                              const FormWindowParams& params) {
    if (Refused(Refuse.WindowClass, params.ClassName))
        return nullptr;
    // The window's constructor puts it into the stacking order and its destructor takes it out, so
    // nothing is registered here.
    return std::make_unique<HeadlessWindow>(*this, host, params);
}

std::unique_ptr<ICheckBoxPeer> HeadlessPlatform::CreateCheckBox(IFormPeer& parent,
                                                                ICheckBoxHost& host,
                                                                const CheckBoxParams& params) {
    if (Refused(Refuse.CheckBox, params.Caption))
        return nullptr;
    // The cast requires a parent made by this backend. The box is allocated before the guard
    // below, so it counts as the program's; only the list entry does not.
    auto box = std::make_unique<HeadlessCheckBox>(*this, static_cast<HeadlessWindow&>(parent), host,
                                                  params);
    // Kept in tab order, as the native controls are.
    const LeakCounter::Uncounted own;
    // Inserting before the first greater order keeps equal ones in order of creation: a new 2
    // joining 1, 2, 3 lands between 2 and 3.
    auto pos = std::find_if(FCheckBoxes.begin(), FCheckBoxes.end(), [&](const HeadlessCheckBox* c) {
        return c->Params().TabOrder > params.TabOrder;
    });
    FCheckBoxes.insert(pos, box.get());
    return box;
}

// ---- Look --------------------------------------------------------------------------------

// Windows' default colours.
TColor HeadlessPlatform::SystemColor(ColorRole role) {
    switch (role) {
    case ColorRole::ButtonFace:
        return RGB(0xF0, 0xF0, 0xF0);
    case ColorRole::ButtonHighlight:
        return clWhite;
    case ColorRole::ButtonShadow:
        return RGB(0xA0, 0xA0, 0xA0);
    case ColorRole::WindowText:
        break;
    }
    return clBlack;
}

std::optional<TextMask> HeadlessPlatform::RenderText(const FontSpec& font, std::string_view utf8) {
    // An unset Refuse.Font equals no role, so nothing is refused. A refused text is not recorded
    // either.
    if (Refuse.Font == font.Role)
        return std::nullopt;
    {
        // The guard ends with this block, so the mask rendered below is counted as the program's.
        const LeakCounter::Uncounted record;
        RenderedTexts.emplace_back(font, std::string(utf8));
    }
    return RenderBuiltInFont(font, utf8);
}

// ---- Dialogs -----------------------------------------------------------------------------

// As Windows does when a dialog or message box shows: it sends WM_CANCELMODE, whose default
// handling releases the mouse capture, so a press held meanwhile ends as a lost capture.
void HeadlessPlatform::RunWhileDialogOpen() {
    FMouse.StealCapture();
    // Emptied before it is called, so a dialog opened from inside it does not run it again, and it
    // may set a new one for a later dialog.
    const std::function<void()> messages = std::exchange(WhileDialogOpen, nullptr);
    if (messages)
        messages();
}

bool HeadlessPlatform::PickColor(TColor& color, std::array<TColor, 16>& customColors) {
    if (Refuse.Dialogs)
        return false;
    {
        const LeakCounter::Uncounted record;
        ColorDialogCalls.push_back({color, customColors});
    }
    RunWhileDialogOpen();
    // Looked at only after the messages have run, so they can still queue the answer. With none
    // queued the dialog counts as cancelled.
    if (ColorAnswers.empty())
        return false;
    const ColorAnswer answer = ColorAnswers.front();
    ColorAnswers.pop_front();
    // A queued Cancel is used up like any answer, and the caller's colour stays as it was.
    if (!answer)
        return false;
    color = *answer;
    return true;
}

int HeadlessPlatform::MessageDialog(const MessageDialogParams& params) {
    // A box that could not open gives -1, leaves no record and uses up no answer, which sets it
    // apart from a cancelled one.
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
        // Refuse.Dialogs is not consulted here: error boxes are recorded even while other dialogs
        // are refused.
        const LeakCounter::Uncounted record;
        ErrorBoxes.push_back({caption, text, taskModal});
    }
    RunWhileDialogOpen();
    if (taskModal)
        std::cerr << "[" << caption << "] " << text << std::endl;
}

void HeadlessPlatform::ReportMemoryLeaks() {
    // Counting is finished before the box is recorded. An empty report shows no box; any other
    // goes out as task-modal, and so to the standard error too.
    const std::string report = LeakReportText(LeakCounter::Finish());
    if (!report.empty())
        ErrorBox(kLeakReportCaption, report, true);
}

} // namespace ui::headless
