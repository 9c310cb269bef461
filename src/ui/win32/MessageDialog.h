// The program's own message dialog: an icon, a word-wrapped text in the system's message font
// and a row of buttons with the program's captions, sized to its content and centred on the
// screen. A dialog template with no controls gives Windows' modal loop and dialog keys (Enter,
// Esc, Tab). When it opens it measures its parts in the message font and places the controls
// where MessageDialogLayout puts them.
#pragma once

#include "Win32Api.h"
#include "ui/MessageDialogLayout.h"

#include <string>

namespace ui::win32 {

class MessageDialog {
  public:
    explicit MessageDialog(const MessageDialogParams& params);
    MessageDialog(const MessageDialog&) = delete;
    MessageDialog& operator=(const MessageDialog&) = delete;
    ~MessageDialog();

    // The index of the chosen button; -1 when Windows refused the dialog.
    int Run(HWND owner);

  private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
    void Layout(HWND dialog);
    MessageDialogMeasures Measure(HWND dialog, const std::wstring& text, LPCWSTR iconName) const;
    int ButtonCount() const { return static_cast<int>(FParams.Buttons.size()); }
    void MakeFont(UINT dpi);

    const MessageDialogParams& FParams;
    HFONT FFont = nullptr;
};

} // namespace ui::win32
