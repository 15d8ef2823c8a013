// The pop-up menu's part that controls use (Menus.h).
#include "platform/vcl/Menus.h"

namespace vcl {

void TPopupMenu::DescribeClass(TClassBuilder& p) {
    p.Prop("AutoPopup", &TPopupMenu::AutoPopup).Default(true);
    p.Prop("OnPopup", &TPopupMenu::OnPopup);
}

void TPopupMenu::Popup(int, int) {
    OnPopup(this);
}

} // namespace vcl
