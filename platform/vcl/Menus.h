// The pop-up menu as controls know it: a component a control links to (TControl::PopupMenu) and asks to pop up at a
// screen point when the user asks for its context menu. The menu's items, their drawing and their shortcuts are the
// menu model's; this class is what the control classes need of it.
#pragma once

#include "platform/vcl/Classes.h"

namespace vcl {

class TPopupMenu : public TComponent {
    VCL_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}
    static void DescribeClass(TClassBuilder& p);

    // Whether a control pops the menu up by itself on a right click.
    bool AutoPopup = true;
    // The control the menu was last popped up for (set by the control before Popup).
    TComponent* PopupComponent = nullptr;
    TNotifyEvent OnPopup;

    // Shows the menu with its top-left corner at the screen point; the base announces it (OnPopup).
    virtual void Popup(int X, int Y);
};

} // namespace vcl
