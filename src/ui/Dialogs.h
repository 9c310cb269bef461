// The standard dialogs: the system colour dialog and the message dialogs. Each is modal: the
// overlay's timer and painting go on, the program's windows take no input until it closes.
#pragma once

#include "Controls.h"
#include "Types.h"

#include <array>
#include <string>

namespace ui {

class TColorDialog : public TComponent {
  public:
    // Opens preset to Color; on OK, Color is the chosen colour and the custom colours are kept
    // for the next time. Returns whether the user confirmed.
    bool Execute();
    TColor Color = clBlack;
    std::array<TColor, 16> CustomColors = MakeUnsetCustomColors();

  private:
    static std::array<TColor, 16> MakeUnsetCustomColors() {
        std::array<TColor, 16> colors;
        colors.fill(clWhite);
        return colors;
    }
};

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbOK = 1;
constexpr TMsgDlgButtons mbCancel = 2;

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
void ShowMessage(const std::string& Msg);

} // namespace ui
