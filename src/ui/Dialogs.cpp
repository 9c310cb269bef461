/*
 * Both message functions fill a MessageDialogParams and go through ShowDialog, which turns a
 * negative answer into an exception, while the colour dialog calls the platform itself under its
 * own ModalDialogScope and reports failure as false.
 */
#include "Dialogs.h"

#include "Application.h"
#include "ModalDialog.h"
#include "Runtime.h"

namespace ui {

namespace {

// A dialog that the system refuses raises, as a form's refused window does.
int ShowDialog(const MessageDialogParams& params) {
    const ModalDialogScope modal;
    const int chosen = Platform().MessageDialog(params);
    if (chosen < 0)
        throw EOutOfResources(kWindowRefused);
    return chosen;
}

} // namespace

bool TColorDialog::Execute() {
    // The picker edits copies, so a false return leaves Color and CustomColors as they were.
    TColor color = Color;
    std::array<TColor, 16> custom = CustomColors;
    const ModalDialogScope modal;
    if (!Platform().PickColor(color, custom))
        return false;
    Color = color;
    CustomColors = custom;
    return true;
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    MessageDialogParams params;
    params.Text = Msg;
    switch (DlgType) {
    case mtConfirmation:
        params.Caption = "確認";
        params.Icon = DialogIcon::Question;
        break;
    case mtError:
        params.Caption = "エラー";
        params.Icon = DialogIcon::Error;
        break;
    default:
        params.Caption = Application->Title();
        break;
    }
    // Runs parallel to params.Buttons: the chosen index looks up its result here, so each button
    // must be pushed to both in the same order.
    std::vector<int> results;
    if ((Buttons & mbOK) != 0) {
        params.Buttons.push_back("OK");
        results.push_back(mrOk);
    }
    if ((Buttons & mbCancel) != 0) {
        params.Buttons.push_back("キャンセル");
        results.push_back(mrCancel);
    }
    params.DefaultButton = 0;
    // The last button: index 1 with both, 0 with mbOK alone, where cancelling by that index
    // returns mrOk.
    params.CancelButton = static_cast<int>(results.size()) - 1;
    const int chosen = ShowDialog(params);
    // Negative answers have already thrown in ShowDialog; an index past the last button counts as
    // cancel.
    if (chosen >= static_cast<int>(results.size()))
        return mrCancel;
    return results[static_cast<std::size_t>(chosen)];
}

void ShowMessage(const std::string& Msg) {
    MessageDialogParams params;
    params.Caption = Application->Title();
    params.Text = Msg;
    params.Buttons = {"OK"};
    ShowDialog(params);
}

} // namespace ui
