#include "MessageDialog.h"

#include "Utf.h"

#include <algorithm>

namespace ui::win32 {

namespace {

constexpr int FirstButtonId = 100;

// A dialog template without controls: style, no menu, the default dialog class, no title (the
// caption is set when it opens).
struct alignas(4) EmptyTemplate {
    DLGTEMPLATE Header;
    WORD Menu;
    WORD WindowClass;
    WORD Title;
};

int Scale(int pixelsAt96, int dpi) {
    return MulDiv(pixelsAt96, dpi, 96);
}

SIZE TextExtent(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

MessageDialog::MessageDialog(const MessageDialogParams& params) : FParams(params) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        FFont = CreateFontIndirectW(&metrics.lfMessageFont);
}

MessageDialog::~MessageDialog() {
    if (FFont)
        DeleteObject(FFont);
}

int MessageDialog::Run(HWND owner) {
    EmptyTemplate dialogTemplate{};
    dialogTemplate.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.Header, owner,
                                DialogProc, reinterpret_cast<LPARAM>(this));
    return result < 0 || result >= ButtonCount() ? FParams.CancelButton : static_cast<int>(result);
}

INT_PTR CALLBACK MessageDialog::DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<MessageDialog*>(lParam);
        self->Layout(dialog);
        return FALSE;
    }
    auto* self = reinterpret_cast<MessageDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self)
        return FALSE;
    switch (msg) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id >= FirstButtonId && id < FirstButtonId + self->ButtonCount())
            EndDialog(dialog, id - FirstButtonId);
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

    const HDC dc = GetDC(dialog);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const HGDIOBJ previousFont = SelectObject(dc, FFont ? FFont : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);

    const int margin = Scale(12, dpi);
    const int gap = Scale(8, dpi);
    const int buttonGap = Scale(6, dpi);

    // The text as the static control will draw it: word-wrapped, no wider than half the screen.
    const std::wstring text = Widen(FParams.Text);
    constexpr UINT TextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
    RECT textRect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, TextFormat | DT_CALCRECT);
    const int textWidth = textRect.right - textRect.left;
    const int textHeight = textRect.bottom - textRect.top;

    const LPCWSTR iconName = FParams.Icon == DialogIcon::Question ? IDI_QUESTION
                             : FParams.Icon == DialogIcon::Error  ? IDI_HAND
                                                                  : nullptr;
    const int iconSize = iconName ? GetSystemMetrics(SM_CXICON) : 0;

    const int buttonHeight = metrics.tmHeight + Scale(9, dpi);
    std::vector<int> buttonWidths;
    int buttonsWidth = 0;
    for (const std::string& caption : FParams.Buttons) {
        const int width =
            std::max(Scale(75, dpi), static_cast<int>(TextExtent(dc, Widen(caption)).cx) + 2 * gap);
        buttonWidths.push_back(width);
        buttonsWidth += width;
    }
    buttonsWidth += buttonGap * std::max(0, ButtonCount() - 1);
    SelectObject(dc, previousFont);
    ReleaseDC(dialog, dc);

    const int textLeft = margin + (iconName ? iconSize + margin : 0);
    const int contentHeight = std::max(textHeight, iconSize);
    const int clientWidth = std::max(textLeft + textWidth + margin, buttonsWidth + 2 * margin);
    const int buttonsTop = margin + contentHeight + margin;
    const int clientHeight = buttonsTop + buttonHeight + margin;

    const auto child = [&](LPCWSTR windowClass, const std::wstring& caption, DWORD style, int x,
                           int y, int width, int height, int id) {
        const HWND control = CreateWindowExW(
            0, windowClass, caption.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
            dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
        return control;
    };
    if (iconName) {
        const HWND icon = child(L"STATIC", L"", SS_ICON, margin, margin, iconSize, iconSize, -1);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, iconName)), 0);
    }
    child(L"STATIC", text, SS_LEFT | SS_NOPREFIX, textLeft,
          margin + (contentHeight - textHeight) / 2, textWidth, textHeight, -1);
    HWND defaultButton = nullptr;
    int x = (clientWidth - buttonsWidth) / 2;
    for (int i = 0; i < ButtonCount(); ++i) {
        const bool isDefault = i == FParams.DefaultButton;
        const HWND button =
            child(L"BUTTON", Widen(FParams.Buttons[static_cast<std::size_t>(i)]),
                  WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, buttonsTop,
                  buttonWidths[static_cast<std::size_t>(i)], buttonHeight, FirstButtonId + i);
        if (isDefault)
            defaultButton = button;
        x += buttonWidths[static_cast<std::size_t>(i)] + buttonGap;
    }

    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(FirstButtonId + FParams.DefaultButton),
                 0);
    if (defaultButton)
        SetFocus(defaultButton);
}

} // namespace ui::win32
