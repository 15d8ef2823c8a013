// The background helpers (IntfLMDBackground.h).
#include "controls/IntfLMDBackground.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace {

// The form a control stands on directly, or nullptr.
vcl::TCustomForm* Background_ParentForm(vcl::TControl* Control) {
    // A control without a parent gives nullptr here as well, so callers go on to ask the parent
    // for an interface and find none there either.
    return dynamic_cast<vcl::TCustomForm*>(Control->Parent());
}

// The background the direct parent offers. It is nullptr when the parent is missing or offers
// none, because LMDSupports clears its result in both cases.
ILMDBackground* Background_ParentBackground(vcl::TControl* Control) {
    ILMDBackground* background = nullptr;
    LMDSupports(Control->Parent(), background);
    return background;
}

} // namespace

// The first match in component order wins. Controls are passed over even when they offer
// ILMDBackground, since theirs is meant for their own children and not for the form.
ILMDBackground* LMDFormBackgroundProvider(vcl::TCustomForm* Form) {
    if (!Form) return nullptr;
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        vcl::TComponent* component = Form->Components(i);
        ILMDBackground* background = nullptr;
        if (!dynamic_cast<vcl::TControl*>(component) && LMDSupports(component, background)) return background;
    }
    return nullptr;
}

vcl::TBitmap* LMDBackBitmap(vcl::TControl* Control) {
    if (!Control) return nullptr;
    if (vcl::TCustomForm* form = Background_ParentForm(Control)) {
        // On a form only the provider counts: without one the result is nullptr, and the form
        // itself is not asked for ILMDBackground.
        ILMDBackground* provider = LMDFormBackgroundProvider(form);
        return provider ? provider->BackBitmap() : nullptr;
    }
    ILMDBackground* parent = Background_ParentBackground(Control);
    return parent ? parent->BackBitmap() : nullptr;
}

bool LMDBackBitmapCheck(vcl::TControl* Control) {
    ILMDBackground* own = nullptr;
    if (!LMDSupports(Control, own)) return false;
    if (vcl::TCustomForm* form = Background_ParentForm(Control)) {
        ILMDBackground* provider = LMDFormBackgroundProvider(form);
        // Transparency is not asked for on a form; only the branch for other parents below tests
        // isTransparentSet.
        return provider && provider->BackBitmapCheck();
    }
    ILMDBackground* parent = Background_ParentBackground(Control);
    return parent && own->isTransparentSet() && parent->BackBitmapCheck();
}

gdi::TPoint LMDBackMapPoint(vcl::TControl* Control, const gdi::TPoint& Point) {
    if (!Control) return Point;
    if (vcl::TCustomForm* form = Background_ParentForm(Control)) {
        if (!LMDFormBackgroundProvider(form)) return Point;
        return {Point.X + Control->Left(), Point.Y + Control->Top()};
    }
    ILMDBackground* parent = Background_ParentBackground(Control);
    if (!parent) return Point;
    // The parent maps only the control's corner, and the point is then added to it. With a control
    // at (10, 20) that the parent maps to (110, 70), the point (3, 4) becomes (113, 74). This
    // holds as long as the parent's mapping is a plain shift.
    const gdi::TPoint offset = parent->BackMapPoint({Control->Left(), Control->Top()});
    return {Point.X + offset.X, Point.Y + offset.Y};
}

gdi::HPALETTE LMDBackBitmapPalette(vcl::TControl* Control) {
    if (!LMDBackBitmapCheck(Control)) return nullptr;
    vcl::TBitmap* bitmap = LMDBackBitmap(Control);
    return bitmap ? bitmap->Palette() : nullptr;
}

bool LMDBackDrawArea(vcl::TControl*, vcl::TCanvas*, const gdi::TRect&, const gdi::TPoint&, uint16_t) {
    return false;
}

void LMDBackUpdate(vcl::TComponent* Sender, vcl::TControl* Control) {
    ILMDBackground* background = nullptr;
    // The sender is tried only when the control offers no background, so the control's children
    // take precedence.
    if (!LMDSupports(Control, background) && !LMDSupports(Sender, background)) return;
    // The count is asked at every step: a child may change the list while it repaints.
    for (int i = 0; i < background->BackControlCount(); ++i) {
        vcl::TControl* child = background->BackControl(i);
        ILMDBackground* childBackground = nullptr;
        // Skipping the sender keeps a child that reported the change from being told of it again.
        if (child != Sender && LMDSupports(child, childBackground)) childBackground->BackUpdate();
    }
}

void LMDBackUpdate(vcl::TControl* Control) {
    LMDBackUpdate(Control, Control);
}
