#include "ModalDialog.h"

#include "Application.h"
#include "Runtime.h"

namespace ui {

namespace {

// The form whose window this is, among those the application still has.
TForm* FormOf(const IFormPeer* peer) {
    if (Application == nullptr)
        return nullptr;
    for (const auto& form : Application->Forms())
        if (form->Peer() == peer)
            return form.get();
    return nullptr;
}

} // namespace

ModalDialogScope::ModalDialogScope() {
    if (FOpen++ > 0)
        return;
    IPlatform& platform = Platform();
    const IFormPeer* owner = platform.ActiveForm();
    for (IFormPeer* peer : platform.FormStack())
        FStood.push_back({peer, peer == owner});
    for (const Stood& s : FStood) {
        if (!s.Owner)
            s.Peer->SetEnabled(false);
        s.Peer->SetStayOnTop(false);
    }
}

// Each form goes to the front of its band, the backmost first, which leaves them in their old
// order. A form that went meanwhile is left out.
ModalDialogScope::~ModalDialogScope() {
    if (--FOpen > 0)
        return;
    for (auto s = FStood.rbegin(); s != FStood.rend(); ++s) {
        const TForm* form = FormOf(s->Peer);
        if (form == nullptr)
            continue;
        if (!s->Owner)
            s->Peer->SetEnabled(true);
        s->Peer->SetStayOnTop(form->FormStyle() == fsStayOnTop);
        s->Peer->BringToFront();
    }
}

} // namespace ui
