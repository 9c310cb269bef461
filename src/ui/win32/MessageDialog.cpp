/*
 * Shows a modal dialog from a template that has no controls and creates its controls while the
 * dialog starts up. Run hands the object to the dialog manager, DialogProc stores it with the
 * dialog on WM_INITDIALOG and calls Layout, and Layout makes the font, has the parts measured and
 * places the controls. A button's command ends the dialog with that button's index, which travels
 * back through Run. The parameters are held by reference, so the caller's copy must live as long
 * as the object.
 */
#include "MessageDialog.h"

#include "Utf.h"

namespace ui::win32 {

namespace {

// Button i gets control id 100 + i, clear of IDOK (1) and IDCANCEL (2), which the dialog manager
// itself sends for Enter and Esc.
constexpr int kFirstButtonId = 100;

// A dialog template without controls: style, no menu, the default dialog class, no title (the
// caption is set when it opens).
struct alignas(4) EmptyTemplate {
    // Windows reads the header and the three words as one block of memory, so their order is fixed
    // and the block must start on a DWORD boundary. The header's control count stays 0, so nothing
    // is read after the title.
    DLGTEMPLATE Header;
    WORD Menu;
    WORD WindowClass;
    WORD Title;
};

} // namespace

MessageDialog::MessageDialog(const MessageDialogParams& params) : FParams(params) {}

// The system's message font at a resolution: per-monitor where Windows can give it (Windows 10
// 1607 on), else the system's.
void MessageDialog::MakeFont(UINT dpi) {
    // Looked up on the first call only; a null result selects the system-wide call below.
    static const auto forDpi =
        User32Function<BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT)>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    // Windows checks this size and fails the call when it is not set.
    metrics.cbSize = sizeof(metrics);
    const bool known =
        forDpi
            ? forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi) != FALSE
            : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) != FALSE;
    // On failure FFont stays null, which Measure and the destructor both test for.
    if (known)
        FFont = CreateFontIndirectW(&metrics.lfMessageFont);
}

// Run returns only after the dialog is destroyed, so the font is deleted after the controls have
// last drawn with it.
MessageDialog::~MessageDialog() {
    if (FFont)
        DeleteObject(FFont);
}

int MessageDialog::Run(HWND owner) {
    EmptyTemplate dialogTemplate{};
    dialogTemplate.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Blocks until EndDialog and gives back its value. 0 is also the first button's index, so it
    // counts as a failure only together with an owner that is not a window.
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.Header, owner,
                                DialogProc, reinterpret_cast<LPARAM>(this));
    // -1 (or 0 for an owner that is no window) when the dialog could not be made.
    if (result == -1 || (result == 0 && owner != nullptr && !IsWindow(owner)))
        return -1;
    // An index past the last button becomes the cancel button: with two buttons 0 and 1 pass
    // through, 2 and above do not.
    return result >= ButtonCount() ? FParams.CancelButton : static_cast<int>(result);
}

INT_PTR CALLBACK MessageDialog::DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // Stored before Layout runs, because creating and moving windows there already sends
        // messages that come through this procedure.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<MessageDialog*>(lParam);
        self->Layout(dialog);
        // FALSE keeps the dialog manager from setting the focus itself, so the focus Layout gave
        // to the default button stays.
        return FALSE;
    }
    auto* self = reinterpret_cast<MessageDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no object yet and are left to the dialog
    // manager.
    if (!self)
        return FALSE;
    switch (msg) {
    case WM_COMMAND: {
        // The low word is the control's id: with three buttons, id 101 ends the dialog with 1,
        // while 103 matches no button.
        const int id = LOWORD(wParam);
        if (id >= kFirstButtonId && id < kFirstButtonId + self->ButtonCount())
            EndDialog(dialog, id - kFirstButtonId);
        else if (id == IDCANCEL)
            EndDialog(dialog, self->FParams.CancelButton);
        else if (id == IDOK)
            EndDialog(dialog, self->FParams.DefaultButton);
        return TRUE;
    }
    case WM_CLOSE:
        EndDialog(dialog, self->FParams.CancelButton);
        return TRUE;
    default:
        return FALSE;
    }
}

void MessageDialog::Layout(HWND dialog) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    SetWindowTextW(dialog, Widen(FParams.Caption).c_str());

    const LPCWSTR iconName = FParams.Icon == DialogIcon::Question ? IDI_QUESTION
                             : FParams.Icon == DialogIcon::Error  ? IDI_HAND
                                                                  : nullptr;
    const std::wstring text = Widen(FParams.Text);
    // Must come before Measure, which selects this font, and before the controls, which are sent
    // it.
    MakeFont(WindowDpi(dialog));
    const MessageDialogLayout layout = LayOutMessageDialog(Measure(dialog, text, iconName));

    // Positions are client pixels of the dialog. For a child window the menu argument carries the
    // control id; the static controls use -1, which lies outside the range of button ids.
    const auto child = [&](LPCWSTR windowClass, const std::wstring& caption, DWORD style,
                           const TRect& r, int id) {
        const HWND control =
            CreateWindowExW(0, windowClass, caption.c_str(), WS_CHILD | WS_VISIBLE | style, r.Left,
                            r.Top, r.Width(), r.Height(), dialog,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
        return control;
    };
    if (layout.Icon) {
        const HWND icon = child(L"STATIC", L"", SS_ICON, *layout.Icon, -1);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, iconName)), 0);
    }
    // SS_NOPREFIX shows an ampersand as it is, matching DT_NOPREFIX in Measure.
    child(L"STATIC", text, SS_LEFT | SS_NOPREFIX, layout.Text, -1);
    HWND defaultButton = nullptr;
    // The order of creation is also the order in which Tab visits the buttons.
    for (int i = 0; i < ButtonCount(); ++i) {
        const bool isDefault = i == FParams.DefaultButton;
        const HWND button = child(L"BUTTON", Widen(FParams.Buttons[static_cast<std::size_t>(i)]),
                                  WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                  layout.Buttons[static_cast<std::size_t>(i)], kFirstButtonId + i);
        if (isDefault)
            defaultButton = button;
    }

    const TRect& w = layout.Window;
    SetWindowPos(dialog, nullptr, w.Left, w.Top, w.Width(), w.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Tells the dialog manager which id Enter stands for; the button style alone only draws the
    // default border.
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(kFirstButtonId + FParams.DefaultButton),
                 0);
    if (defaultButton)
        SetFocus(defaultButton);
}

// The sizes as the controls will draw them, in the message font: the text as the static
// control wraps it, and each button's caption.
MessageDialogMeasures MessageDialog::Measure(HWND dialog, const std::wstring& text,
                                             LPCWSTR iconName) const {
    MessageDialogMeasures measures;
    measures.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    measures.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (iconName)
        measures.IconSize = GetSystemMetrics(SM_CXICON);
    measures.Dpi = static_cast<int>(WindowDpi(dialog));
    // Starting from an empty client rectangle, what comes back is the frame alone, with left and
    // top at or below zero.
    RECT frame{};
    AdjustWindowRectForDpi(frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)),
                           static_cast<UINT>(measures.Dpi));
    measures.Frame = {frame.left, frame.top, frame.right, frame.bottom};

    const HDC dc = GetDC(dialog);
    const HGDIOBJ previousFont = SelectObject(dc, FFont ? FFont : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    measures.FontHeight = metrics.tmHeight;
    constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    // Only the width is given: DT_CALCRECT draws nothing, sets the height to fit the wrapped lines
    // and fits the width to the text.
    RECT textRect{0, 0, MessageTextWrapWidth(measures.ScreenWidth), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
              kTextFormat | DT_CALCRECT);
    measures.TextWidth = textRect.right - textRect.left;
    measures.TextHeight = textRect.bottom - textRect.top;
    for (const std::string& caption : FParams.Buttons) {
        const std::wstring wide = Widen(caption);
        SIZE extent{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
        measures.ButtonTextWidths.push_back(extent.cx);
    }
    // The old font goes back before the device context is released, so that FFont is not still
    // selected when it is deleted.
    SelectObject(dc, previousFont);
    ReleaseDC(dialog, dc);
    return measures;
}

} // namespace ui::win32
