// The edit buttons (LMDSpecialButton.h).
#include "controls/LMDSpecialButton.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDButtonPanel.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDSpeedButton.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"

#include <algorithm>

using namespace vcl;

// ---- the item -----------------------------------------------------------------------------------------------------

TLMDSpecialButton::TLMDSpecialButton(TCollection* Collection)
    : TCollectionItem(Collection), glyph_(new TBitmap), layout_(new TLMDButtonLayout), font_(new TFont),
      fontFX_(new TLMDFxCaption) {
    // The handlers are attached before button_ exists, and GetChange uses button_ without a test.
    // Nothing may change these four objects until the button has been made below.
    glyph_->OnChange = TNotifyEvent(this, &TLMDSpecialButton::GetChange);
    layout_->OnChange = TNotifyEvent(this, &TLMDSpecialButton::GetChange);
    font_->OnChange = TNotifyEvent(this, &TLMDSpecialButton::GetChange);
    fontFX_->OnChange = TNotifyEvent(this, &TLMDSpecialButton::GetChange);
    auto* buttons = dynamic_cast<TLMDSpecialButtons*>(Collection);
    TWinControl* owner = buttons ? buttons->Owner() : nullptr;
    button_ = new TLMDSpeedButton(owner);
    button_->SetCtlXP(false);
    button_->SetEnabled(true);
    button_->SetColor(gdi::clBtnFace);
    button_->SetCursor(crArrow);
    // The tag keeps the index from creation time. Clicks ask Index() again, so they follow later
    // moves of the item.
    button_->Tag = Index();
    button_->SetHideHint(false);
    button_->OnClick = TNotifyEvent(this, &TLMDSpecialButton::SpecialButton_Clicked);
    if (owner) button_->SetParent(owner);
    if (buttons) {
        // Entered only once button_ is set, so that ReadyItem does not hand out an item without a
        // button. This has to precede Changed, whose layout may look the item up.
        buttons->ready_.push_back(this);
        // The collection heard of the new item before it had a button; now it can lay it out.
        Changed(false);
    }
}

TLMDSpecialButton::~TLMDSpecialButton() {
    // The item leaves ready_ before its button is freed. If the collection is already in its base
    // destructor, the cast gives nullptr and the destroyed ready_ is left alone.
    if (auto* buttons = dynamic_cast<TLMDSpecialButtons*>(Collection()))
        std::erase(buttons->ready_, static_cast<const TCollectionItem*>(this));
    glyph_->OnChange = nullptr;
    layout_->OnChange = nullptr;
    font_->OnChange = nullptr;
    fontFX_->OnChange = nullptr;
    if (button_) {
        button_->OnClick = nullptr;
        Free(button_);
    }
}

void TLMDSpecialButton::DescribeClass(TClassBuilder& p) {
    using C = TLMDSpecialButton;
    // The defaults repeat the field initialisers and, for CtlXP, the value set in the constructor.
    // Change them together: as in the VCL, a value equal to its default is not written, so a
    // reloaded item relies on the constructor for it.
    p.Prop("Caption", &C::Caption, &C::SetCaption).Default(std::string());
    p.Prop("CtlXP", &C::CtlXP, &C::SetCtlXP).Default(false);
    p.Prop("Cursor", &C::Cursor, &C::SetCursor).Default(crArrow);
    p.Prop("Hint", &C::Hint, &C::SetHint).Default(std::string());
    p.Prop("Glyph", &C::Glyph, &C::SetGlyph);
    p.Prop("Enabled", &C::Enabled, &C::SetEnabled).Default(true);
    p.Prop("Layout", &C::Layout, &C::SetLayout);
    p.Prop("ParentFont", &C::ParentFont, &C::SetParentFont).Default(true);
    p.Prop("Font", &C::Font, &C::SetFont);
    p.Prop("FontFX", &C::FontFX, &C::SetFontFX);
    p.Prop("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
    TCollectionItem::Publish(p, {"Index", "DisplayName"});
    p.Prop("OnClick", &C::OnClick);
}

// Like hint, cursor, group index and enabled, the caption goes straight to the button without
// Changed, so setting it does not make the collection lay out its owner.
void TLMDSpecialButton::SetCaption(const std::string& Value) {
    caption_ = Value;
    button_->SetCaption(Value);
}

void TLMDSpecialButton::SetHint(const std::string& Value) {
    hint_ = Value;
    button_->SetHint(Value);
}

void TLMDSpecialButton::SetGlyph(TBitmap* Value) {
    // Copies into the item's own bitmap, and the caller keeps Value. The copy fires OnChange, and
    // GetChange then updates the button; layout, font and effect take the same route.
    glyph_->Assign(Value);
}

void TLMDSpecialButton::SetCursor(TCursor Value) {
    cursor_ = Value;
    button_->SetCursor(Value);
}

void TLMDSpecialButton::SetGroupIndex(int Value) {
    groupIndex_ = Value;
    button_->SetGroupIndex(Value);
}

bool TLMDSpecialButton::ParentFont() const {
    // The button is asked first because assigning a font to a control can switch its ParentFont
    // off, which the field would not show.
    return button_ ? button_->ParentFont() : parentFont_;
}

void TLMDSpecialButton::SetParentFont(bool Value) {
    parentFont_ = Value;
    button_->SetParentFont(Value);
}

void TLMDSpecialButton::SetEnabled(bool Value) {
    enabled_ = Value;
    button_->SetEnabled(Value);
}

bool TLMDSpecialButton::CtlXP() const {
    return button_->CtlXP();
}

void TLMDSpecialButton::SetCtlXP(bool Value) {
    button_->SetCtlXP(Value);
}

bool TLMDSpecialButton::Pressed() const {
    return button_->Pressed();
}

void TLMDSpecialButton::SetPressed(bool Value) {
    button_->SetPressed(Value);
}

void TLMDSpecialButton::SetLayout(TLMDButtonLayout* Value) {
    layout_->Assign(Value);
}

void TLMDSpecialButton::SetFont(TFont* Value) {
    font_->Assign(Value);
}

void TLMDSpecialButton::SetFontFX(TLMDFxCaption* Value) {
    fontFX_->Assign(Value);
}

void TLMDSpecialButton::SetBtn(TLMDSpeedButton* Value) {
    button_->Assign(Value);
}

// The sender is ignored: a change to one of the four objects passes all four to the button again.
// Changed then leads to the collection's Update.
void TLMDSpecialButton::GetChange(TObject*) {
    button_->SetGlyph(glyph_.get());
    button_->SetButtonLayout(layout_.get());
    button_->SetFontFx(fontFX_.get());
    button_->Font()->Assign(font_.get());
    Changed(false);
}

void TLMDSpecialButton::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TLMDSpecialButton*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    SetCaption(other->Caption());
    SetHint(other->Hint());
    SetGlyph(other->Glyph());
    SetEnabled(other->Enabled());
    SetCursor(other->Cursor());
    SetGroupIndex(other->GroupIndex());
    SetLayout(other->Layout());
    SetFont(other->Font());
    SetFontFX(other->FontFX());
    // Set after glyph, layout, font and effect, since each of those can run GetChange, which
    // assigns the button's font and may clear ParentFont.
    SetParentFont(other->ParentFont());
    OnClick = other->OnClick;
}

std::string TLMDSpecialButton::GetDisplayName() const {
    return caption_.empty() ? TCollectionItem::GetDisplayName() : caption_;
}

void TLMDSpecialButton::SpecialButton_Clicked(TObject*) {
    // Read once before the event, so OnClick and the edit get the same number even if the handler
    // moves items. The handler must not free this item, because its collection and button are used
    // afterwards.
    const int index = Index();
    OnClick(this, index);
    auto* buttons = dynamic_cast<TLMDSpecialButtons*>(Collection());
    if (auto* edit = dynamic_cast<TLMDCustomEdit*>(buttons ? buttons->Owner() : nullptr))
        edit->DoAClick(button_, index);
}

// ---- the collection -----------------------------------------------------------------------------------------------

TLMDSpecialButtons::TLMDSpecialButtons(TWinControl* Owner, bool Relayout)
    : TCollection(ClassOf<TLMDSpecialButton>()), owner_(Owner), relayout_(Relayout) {}

TPersistent* TLMDSpecialButtons::GetOwner() const {
    return owner_;
}

TLMDSpecialButton* TLMDSpecialButtons::ReadyItem(int Index) const {
    // The pointer is compared as a plain collection item and cast only when found. While a third
    // item is being constructed, Items(2) exists but ready_ holds two entries, so the result is
    // nullptr.
    TCollectionItem* item = Items(Index);
    return std::find(ready_.begin(), ready_.end(), item) != ready_.end() ? static_cast<TLMDSpecialButton*>(item)
                                                                         : nullptr;
}

// This can run while an item is still under construction, so layout code reached from here should
// get its buttons through ReadyItem. OnChange fires even without relayout.
void TLMDSpecialButtons::Update(TCollectionItem*) {
    OnChange(this);
    if (!relayout_) return;
    if (auto* panel = dynamic_cast<TLMDButtonPanel*>(owner_)) {
        panel->SetBorders();
        return;
    }
    // Posted rather than sent, so the edit lays itself out after the current change is finished.
    // An edit without a window is skipped, and the test keeps Handle from creating one.
    if (auto* edit = dynamic_cast<TLMDCustomEdit*>(owner_); edit && edit->HandleAllocated())
        wm::PostMessage(edit->Handle(), wm::WM_SIZE, 0, 0);
}
