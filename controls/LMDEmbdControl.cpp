// Embedded controls of formatted text (see LMDEmbdControl.h).
#include "controls/LMDEmbdControl.h"

#include "controls/LMDWriter.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

// Hears when the embedded control is freed by someone else (its owner or its parent window).
class TLMDEmbdControlLink : public vcl::TComponent {
    VCL_CLASS(TLMDEmbdControlLink, vcl::TComponent)
public:
    // The link has no owner of its own; the piece deletes it in its destructor.
    explicit TLMDEmbdControlLink(TLMDEmbdControl* APiece) : vcl::TComponent(nullptr), piece_(APiece) {}

protected:
    // Clearing the pointers here lets CreateControl notice a control freed during its callback,
    // and keeps the destructor from deleting one that is already gone. A cleared control_ also
    // means that the next measuring or drawing tries to make a new control.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
        vcl::TComponent::Notification(AComponent, Operation);
        if (Operation != vcl::opRemove) return;
        if (AComponent == piece_->control_) piece_->control_ = nullptr;
        if (AComponent == piece_->owner_) piece_->owner_ = nullptr;
    }

private:
    TLMDEmbdControl* piece_;
};

namespace {

void EmbdControl_RegisterStandardClasses() {
    // The static's initializer runs once, however many pieces are constructed.
    static const bool done = [] {
        const vcl::TClass classes[] = {vcl::ClassOf<vcl::TEdit>(), vcl::ClassOf<vcl::TButton>(),
                                       vcl::ClassOf<vcl::TCheckBox>(), vcl::ClassOf<vcl::TRadioButton>()};
        // A class already registered under one of these names is kept.
        for (vcl::TClass c : classes)
            if (!vcl::GetClass(c->Name())) vcl::RegisterClass(c);
        return true;
    }();
    (void)done;
}

// 1 doubles as the mark for "no size given", which SetControlSize turns into a default: "120"
// gives 120 and "0" gives 0, but "", "-5", "50%" and "40000" all give 1.
int EmbdControl_Size(const std::string& Text) {
    if (Text.empty()) return 1;
    int value = 0;
    if (!rtl::TryStrToInt(Text, value) || value < 0 || value > 32767) return 1;
    return value;
}

} // namespace

TLMDEmbdControl::TLMDEmbdControl(TLMDParsedTextList* AParent) : TLMDPieceOfText(AParent) {
    EmbdControl_RegisterStandardClasses();
}

TLMDEmbdControl::TLMDEmbdControl(TLMDParsedTextList* AParent, const std::string& AClassName, const std::string& AName,
                                 const std::string& AWidth, const std::string& AHeight,
                                 TLMDEmbdControlEvent AOnEmbdControl)
    : TLMDPieceOfText(AParent), HeightText(AHeight), WidthText(AWidth), ControlClassName(AClassName),
      ControlName(AName), OnEmbdControl(std::move(AOnEmbdControl)) {
    EmbdControl_RegisterStandardClasses();
}

TLMDEmbdControl::~TLMDEmbdControl() {
    if (control_) {
        // Unregistering first keeps the delete below from calling back into a piece that is being
        // destroyed.
        control_->RemoveFreeNotification(link_);
        // A control without a parent window is left to its owner; one the piece owns goes with the piece.
        if (control_->Parent() || !control_->Owner()) delete control_;
    }
    // The link must be off the owner's list before it is deleted.
    if (owner_ && link_) owner_->RemoveFreeNotification(link_);
    delete link_;
}

// The live control, the owner and the link are not copied, so a copy makes its own control when it
// is first measured or drawn. Source must be a TLMDEmbdControl, as the cast is unchecked.
void TLMDEmbdControl::CopyFrom(const TLMDBaseText& Source) {
    TLMDPieceOfText::CopyFrom(Source);
    const auto& s = static_cast<const TLMDEmbdControl&>(Source);
    HeightText = s.HeightText;
    WidthText = s.WidthText;
    ControlClassName = s.ControlClassName;
    ControlName = s.ControlName;
    Caption = s.Caption;
    OnEmbdControl = s.OnEmbdControl;
}

int TLMDEmbdControl::GetWidth() const {
    return EmbdControl_Size(WidthText);
}

int TLMDEmbdControl::GetHeight() const {
    return EmbdControl_Size(HeightText);
}

vcl::TWinControl* TLMDEmbdControl::GetParentControl() const {
    for (const TLMDParsedTextList* node = Parent; node; node = node->Parent)
        if (node->ParentWindow) return node->ParentWindow;
    return nullptr;
}

// The owner found is cached, so the link registers with it to have the pointer cleared when the
// owner is freed.
vcl::TControl* TLMDEmbdControl::GetOwnerControl() {
    if (owner_) return owner_;
    for (const TLMDParsedTextList* node = Parent; node; node = node->Parent)
        if (node->OwnerControl) {
            owner_ = node->OwnerControl;
            if (!link_) link_ = new TLMDEmbdControlLink(this);
            owner_->FreeNotification(link_);
            break;
        }
    return owner_;
}

void TLMDEmbdControl::CreateControl() {
    if (control_) return;
    vcl::TWinControl* parent = GetParentControl();
    vcl::TControl* owner = GetOwnerControl();
    // Without a parent window nothing is made, and the next measuring or drawing tries again.
    if (!parent) return;
    vcl::TClass cls = vcl::GetClass(ControlClassName);
    if (!cls || !cls->InheritsFrom(vcl::ClassOf<vcl::TControl>()) || !cls->CanCreateComponent()) return;
    auto* control = static_cast<vcl::TControl*>(cls->CreateComponent(owner));
    control_ = control;
    if (!link_) link_ = new TLMDEmbdControlLink(this);
    control->FreeNotification(link_);
    // Hidden until Render has placed it, so it does not show at a stale position.
    control->SetVisible(false);
    SetControlSize();
    // The handler runs after sizing and before parenting, so a size it sets stays and
    // CalcClientRect measures that one.
    OnEmbdControl(this, control, ControlName);
    // The link has cleared control_ in that case, and the local pointer must not be used any more.
    if (!control_) return; // the host freed it
    if (auto* button = dynamic_cast<vcl::TButton*>(control); button && !Caption.empty()) button->SetCaption(Caption);
    control->SetParent(parent);
}

// Each side defaults separately: an edit with width "" and height "30" becomes 100 x 30. A text of
// "1" also gets the default.
void TLMDEmbdControl::SetControlSize() {
    if (!control_) return;
    int width = GetWidth(), height = GetHeight();
    const bool isEdit = dynamic_cast<vcl::TCustomEdit*>(control_) != nullptr;
    if (width == 1) width = isEdit ? 100 : dynamic_cast<vcl::TButton*>(control_) ? 50 : 13;
    if (height == 1) height = isEdit ? 13 : 20;
    control_->SetBounds(control_->Left(), control_->Top(), width, height);
}

void TLMDEmbdControl::SetControlPos(int X, int Y) {
    vcl::TControl* owner = GetOwnerControl();
    if (!owner || !control_) return;
    // Owner and parent may be different controls, so the point goes through screen coordinates.
    // With the owner's client origin at screen (100, 50) and the parent's at (80, 40), point (5,
    // 5) becomes (105, 55) and then (25, 15).
    gdi::TPoint p = owner->ClientToScreen({X, Y});
    if (vcl::TWinControl* parent = control_->Parent()) p = parent->ScreenToClient(p);
    control_->SetBounds(p.X, p.Y, control_->Width(), control_->Height());
}

void TLMDEmbdControl::CalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) {
    CreateControl();
    Width = control_ ? control_->Width() : 0;
    Height = control_ ? control_->Height() : 0;
}

void TLMDEmbdControl::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont*,
                             gdi::TColor Color, bool, bool, bool WhiteOut) {
    Canvas->Brush()->SetColor(WhiteOut ? gdi::clWhite : Color);
    // The control may have been freed since measuring, so it is made again here if possible;
    // otherwise the fill below uses the size last measured.
    CreateControl();
    const int x = Rect.Left + Point.X, y = Rect.Top + Point.Y;
    if (control_) {
        SetControlPos(x, y);
        control_->SetVisible(true);
    } else {
        Canvas->FillRect({x, y, x + Width, y + Height});
    }
}

void TLMDEmbdControl::Store(TLMDWriter* Writer) {
    // The parsed sizes are written, not the texts: a missing size goes out as 1, which this class
    // again treats as the default.
    Writer->WriteEmbdControl(ControlClassName, ControlName, GetWidth(), GetHeight());
}
