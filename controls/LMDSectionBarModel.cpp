// The section bar's model: items and their action link, sections with their panels, the sections collection, the
// storage, the theme with its default scroll picture, the theme items and the controller (see LMDSectionBarModel.h).
// The view's behaviour is in LMDSectionBarView.cpp, the bar's in LMDSectionBar.cpp.
#include "controls/LMDSectionBarModel.h"

#include "controls/LMDSectionBar.h"
#include "controls/LMDSectionBarView.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"

#include <array>
#include <cstring>

using namespace vcl;
using gdi::TColor;
using gdi::TRect;

namespace {

// A section's panel and view are found by class name too, as every component class of a form can be.
const bool SectionBarModel_SectionBarClassesRegistered =
    (RegisterClasses<TLMDSectionBarSectionPanel, TLMDSectionBarView>(), true);

// Captions compare as menu captions do: without their accelerator marks and regardless of case.
bool SectionBar_SameCaption(const std::string& a, const std::string& b) {
    // "&Open" and "open" count as the same caption here, so an item keeps its link to an action
    // when the two differ merely in accelerator marks or letter case.
    return rtl::SameText(StripHotkey(a), StripHotkey(b));
}

} // namespace

// ---- TLMDSectionBarActionLink --------------------------------------------------------------------------------------

TLMDSectionBarActionLink::TLMDSectionBarActionLink(TObject* AClient)
    : TActionLink(AClient), client_(dynamic_cast<TLMDSectionBarItem*>(AClient)) {}

// A property counts as linked only while the item's value still equals the action's. Once the item
// is given a caption of its own, this answers false, later caption changes of the action pass it
// by, and the caption is written to the form. The enabled, hint and image tests follow the same
// rule.
bool TLMDSectionBarActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && client_ &&
           SectionBar_SameCaption(client_->Caption(), CustomAction()->Caption());
}
bool TLMDSectionBarActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && client_ && client_->Enabled() == CustomAction()->Enabled();
}
bool TLMDSectionBarActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && client_ && client_->Hint() == CustomAction()->Hint();
}
bool TLMDSectionBarActionLink::IsImageIndexLinked() {
    return TActionLink::IsImageIndexLinked() && client_ && client_->ImageIndex() == CustomAction()->ImageIndex();
}
// The handlers themselves are compared, so an item whose OnClick was set to something else is not
// linked, and SetOnExecute then leaves that handler in place.
bool TLMDSectionBarActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && client_ && client_->OnClick == Action()->OnExecute;
}
// The test compares the item with the action's current caption, so it works only if the action
// calls here before it takes the new value. If the action already held the new text, the item's
// old caption would look like an override and would never be updated. The setters below depend on
// the same order.
void TLMDSectionBarActionLink::SetCaption(const std::string& Value) {
    if (IsCaptionLinked()) client_->SetCaption(Value);
}
void TLMDSectionBarActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) client_->SetEnabled(Value);
}
void TLMDSectionBarActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) client_->SetHint(Value);
}
void TLMDSectionBarActionLink::SetImageIndex(int Value) {
    if (IsImageIndexLinked()) client_->SetImageIndex(Value);
}
void TLMDSectionBarActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) client_->OnClick = Value;
}

// ---- TLMDSectionBarItem --------------------------------------------------------------------------------------------

TLMDSectionBarItem::TLMDSectionBarItem(TCollection* Collection) : TCollectionItem(Collection) {
    // The collection heard of the item while it was not one yet (see TLMDSectionBarItems::Update): now it is.
    Changed(false);
}

TLMDSectionBarItem::~TLMDSectionBarItem() {
    // The view can hold pointers to its items, such as the hot and the pressed one, and has to
    // drop them before this memory goes. It is done in this destructor because the item can still
    // reach its view through the collection.
    if (TLMDSectionBarView* v = View()) v->ForgetItem(this);
}

void TLMDSectionBarItem::DescribeClass(TClassBuilder& p) {
    using C = TLMDSectionBarItem;
    p.Prop("Action", &C::Action, &C::SetAction);
    // The Stored tests keep values that come from a linked action out of the form; ActionChange
    // fills them in again from the action after loading.
    p.Prop("Caption", &C::Caption, &C::SetCaption).Stored(&C::IsCaptionStored);
    p.Prop("CustomData", &C::CustomData);
    p.Prop("Down", &C::Down, &C::SetIsDown).Default(false);
    p.Prop("Enabled", &C::Enabled, &C::SetEnabled).Default(true).Stored(&C::IsEnabledStored);
    p.Prop("Hint", &C::Hint, &C::SetHint).Stored(&C::IsHintStored);
    p.Prop("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1).Stored(&C::IsImageIndexStored);
    TCollectionItem::Publish(p, {"Index"});
    p.Prop("Tag", &C::Tag).Default(0);
    p.Prop("OnClick", &C::OnClick).Stored(&C::IsOnClickStored);
    p.Prop("OnMouseEnter", &C::OnMouseEnter);
    p.Prop("OnMouseExit", &C::OnMouseExit);
    p.Prop("OnItemUp", &C::OnItemUp);
}

TLMDSectionBarView* TLMDSectionBarItem::View() const {
    // Null when the item belongs to no collection, or to one that was made without a view, so
    // callers test the result before use.
    auto* items = dynamic_cast<TLMDSectionBarItems*>(Collection());
    return items ? items->View() : nullptr;
}

bool TLMDSectionBarItem::BarLoading() const {
    TLMDSectionBarView* v = View();
    if (!v) return false;
    // The way to the bar leads from the view's items to the section that owns them, then to the
    // sections collection. Sections held in a storage that no bar shows have no bar, and the
    // answer is then false.
    auto* section = dynamic_cast<TLMDSectionBarSection*>(v->Items()->GetOwner());
    TLMDCustomSectionBar* bar = section && section->Sections() ? section->Sections()->Bar() : nullptr;
    return bar && bar->Loading();
}

TBasicAction* TLMDSectionBarItem::Action() const {
    return actionLink_ ? actionLink_->Action() : nullptr;
}

void TLMDSectionBarItem::SetAction(TBasicAction* Value) {
    // Dropping the link leaves the caption, hint, image and handler that were copied from the
    // action as they are.
    if (!Value) {
        actionLink_.reset();
        return;
    }
    if (!actionLink_) actionLink_ = std::make_unique<TLMDSectionBarActionLink>(this);
    actionLink_->SetAction(Value);
    // While the action's owner is still loading, only properties at their defaults are taken from
    // the action, so values read from the form win. At other times the action overwrites all five.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

void TLMDSectionBarItem::SetCaption(const std::string& Value) {
    if (Value == caption_) return;
    caption_ = Value;
    // Runs during loading too, unlike SetEnabled and SetImageIndex, which store the value and
    // leave the view alone until the bar has loaded.
    if (TLMDSectionBarView* v = View()) v->UpdateItems(this, lukParams);
}

void TLMDSectionBarItem::SetEnabled(bool Value) {
    if (Value == enabled_) return;
    enabled_ = Value;
    if (!BarLoading())
        if (TLMDSectionBarView* v = View()) v->UpdateItems(this, lukState);
}

void TLMDSectionBarItem::SetImageIndex(int Value) {
    if (Value == imageIndex_) return;
    imageIndex_ = Value;
    if (!BarLoading())
        if (TLMDSectionBarView* v = View()) v->UpdateItems(this, lukParams);
}

void TLMDSectionBarItem::SetIsDown(bool Value) {
    if (Value == down_) return;
    down_ = Value;
    // During loading the flag is just recorded; selecting the item in the view at this point would
    // work on a half-read section.
    if (BarLoading()) return;
    if (TLMDSectionBarView* v = View()) {
        v->SelectItemImmediatly(this, enabled_);
        v->CheckDownItem(this);
    }
}

void TLMDSectionBarItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    // Only a TCustomAction has a caption, hint, image and enabled state to hand over; other
    // senders change nothing.
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // With CheckDefaults a property is copied only if it still has its default. An item with
    // caption "Save all" and ImageIndex -1, linked to an action with caption "Save" and image 5,
    // keeps "Save all" and takes image 5.
    if (!CheckDefaults || caption_.empty()) SetCaption(action->Caption());
    // True is the default for Enabled, so an enabled item follows the action, while an item
    // already disabled stays disabled.
    if (!CheckDefaults || enabled_) SetEnabled(action->Enabled());
    if (!CheckDefaults || hint_.empty()) SetHint(action->Hint());
    if (!CheckDefaults || imageIndex_ == -1) SetImageIndex(action->ImageIndex());
    if (!CheckDefaults || !OnClick) OnClick = action->OnExecute;
}

void TLMDSectionBarItem::Click() {
    if (!enabled_) return;
    TBasicAction* action = Action();
    // A handler of the item's own replaces the action. If OnClick is the action's OnExecute, the
    // action is executed through the link instead, so the handler runs once by way of the action
    // and not a second time directly.
    if (OnClick && action && !(OnClick == action->OnExecute)) {
        OnClick(this);
    } else if (actionLink_ && action) {
        actionLink_->Execute(nullptr);
    } else {
        OnClick(this);
    }
}

void TLMDSectionBarItem::InitiateAction() {
    // Asks for defaults only, so calling this again after loading does not undo values set on the
    // item itself.
    if (TBasicAction* action = Action()) ActionChange(action, true);
}

void TLMDSectionBarItem::Notification(TComponent* AComponent, TOperation Operation) {
    // Lets go of the action while it is being destroyed, so that Action() does not return a
    // dangling pointer. The notice arrives from the section, since an item is not a component and
    // cannot receive it directly.
    if (Operation == opRemove && AComponent && AComponent == Action()) SetAction(nullptr);
}

std::string TLMDSectionBarItem::GetDisplayName() const {
    // An item without a caption is told apart by its position in the collection; the number
    // changes when items are moved.
    const std::string name = caption_.empty() ? SLMDBarNoCaption + std::to_string(Index()) : caption_;
    return name + " (" + ClassName() + ")";
}

void TLMDSectionBarItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TLMDSectionBarItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The action comes first because linking may overwrite caption, image, enabled state, hint and
    // OnClick. The source's own values are then put back over it, and whichever of them differ
    // from the action's become overrides here as well.
    SetAction(s->Action());
    SetCaption(s->caption_);
    SetImageIndex(s->imageIndex_);
    Tag = s->Tag;
    Data = s->Data;
    // Has to precede SetIsDown, which passes the enabled state on to the view when it selects the
    // item.
    SetEnabled(s->enabled_);
    hint_ = s->hint_;
    SetIsDown(s->down_);
    OnClick = s->OnClick;
}

void TLMDSectionBarItem::MakeVisible() {
    if (TLMDSectionBarView* v = View()) {
        // Positions are brought up to date before scrolling; otherwise the scroll could be worked
        // out from where the item stood before the last change.
        v->RealignItems();
        v->ScrollInView(this);
    }
}

bool TLMDSectionBarItem::IsCaptionStored() const {
    return !actionLink_ || !actionLink_->IsCaptionLinked();
}
bool TLMDSectionBarItem::IsEnabledStored() const {
    return !actionLink_ || !actionLink_->IsEnabledLinked();
}
bool TLMDSectionBarItem::IsHintStored() const {
    return !actionLink_ || !actionLink_->IsHintLinked();
}
bool TLMDSectionBarItem::IsImageIndexStored() const {
    return !actionLink_ || !actionLink_->IsImageIndexLinked();
}
bool TLMDSectionBarItem::IsOnClickStored() const {
    return !actionLink_ || !actionLink_->IsOnExecuteLinked();
}

// ---- TLMDSectionBarItems -------------------------------------------------------------------------------------------

TLMDSectionBarItems::TLMDSectionBarItems(TPersistent* AOwner, TLMDSectionBarView* View)
    : TOwnedCollection(AOwner, ClassOf<TLMDSectionBarItem>()), view_(View) {}

void TLMDSectionBarItems::Update(TCollectionItem* Item) {
    // An item being made is added before its own constructor runs: it tells the view itself once it is complete.
    if (Count() > 0 && !dynamic_cast<TLMDSectionBarItem*>(TCollection::Items(Count() - 1))) return;
    TOwnedCollection::Update(Item);
    // Item is null when the collection as a whole changed, for instance after a deletion or at the
    // end of an update block; the cast leaves it null and the view gets it in that form.
    if (view_) view_->UpdateItems(static_cast<TLMDSectionBarItem*>(Item), lukAll);
}

void TLMDSectionBarItems::InitiateActions() {
    for (int i = 0; i < Count(); ++i) Items(i)->InitiateAction();
}

// ---- TLMDSectionBarSectionPanel ------------------------------------------------------------------------------------

TLMDSectionBarSectionPanel::TLMDSectionBarSectionPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
    TControlStyle style = ControlStyle();
    // Without this style the form designer would let controls be dropped onto the panel, which is
    // meant to hold the section's view alone.
    style.Exclude(csAcceptsControls);
    // Stops the panel from taking its component name as its caption, which would otherwise be
    // painted behind the view.
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    SetBevelInner(vcl::TPanelBevel::bvNone);
    SetBevelOuter(vcl::TPanelBevel::bvNone);
    SetCaption("");
}

TLMDSectionBarSectionPanel::~TLMDSectionBarSectionPanel() {
    // Freeing the panel first takes its section with it.
    if (section_ && !section_->freeingPanel_) {
        TLMDSectionBarSection* s = section_;
        // Both sides of the link are cut before the section is freed: section_ is cleared here and
        // PanelFreed clears the section's panel_. The section's destructor then finds no panel and
        // does not free this one a second time.
        section_ = nullptr;
        s->PanelFreed();
        Free(s);
    }
}

void TLMDSectionBarSectionPanel::DefineProperties(TFiler& Filer) {
    TCustomPanel::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        "Data",
        [this](rtl::TStream& s) {
            uint8_t b[4] = {};
            s.ReadBuffer(b, 4);
            // The index is put together from bytes, lowest first, so the stream reads the same on
            // machines of either byte order. Bytes 2, 1, 0, 0 give 258, and four bytes of 255 give
            // -1.
            index_ = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                          static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
        },
        [this](rtl::TStream& s) {
            // The section's current position is fetched just before writing, because sections may
            // have been moved since the index was last set or read. A panel without a section
            // writes the value it already holds.
            if (section_) index_ = section_->Index();
            const uint32_t v = static_cast<uint32_t>(index_);
            const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                  static_cast<uint8_t>(v >> 24)};
            s.WriteBuffer(b, 4);
        },
        true);
}

// ---- TLMDSectionBarSection -----------------------------------------------------------------------------------------

TLMDSectionBarSection::TLMDSectionBarSection(TCollection* Collection) : TCollectionItem(Collection) {
    TLMDSectionBarSections* sections = Sections();
    // Holds back the collection's notices until the section has its panel and view. Without it the
    // bar could be told to lay out a section that is half built.
    if (sections) sections->BeginUpdate();
    try {
        if (sections) name_ = sections->GetSectionName();
        // The panel and the view are made without an owner component, so this section alone is
        // responsible for freeing them, and its destructor does so.
        panel_ = new TLMDSectionBarSectionPanel(nullptr);
        panel_->section_ = this;
        // Stays hidden and without size until a bar adopts the section and gives the panel its
        // place.
        panel_->SetVisible(false);
        panel_->SetBounds(0, 0, 0, 0);
        SetCaptionEx(SLMDBarNewSection, false);
        view_ = new TLMDSectionBarView(nullptr);
        // Hands the section to the view as owner of the items. BarLoading and the drag-and-drop
        // code later find the section by asking the items for their owner.
        view_->MakeItems(this);
        view_->SetAlign(alClient);
        view_->SetViewStyle(lvsSmallImages);
        view_->SetAllowDown(true);
        if (sections) {
            // The hooks point to the collection and not to a bar, because the bar can change when
            // a storage is linked elsewhere. The collection passes each call to whichever bar it
            // has at that moment, and nothing needs to be hooked up again.
            view_->OnItemEvent = MakeEvent(sections, &TLMDSectionBarSections::DoItemEvent);
            view_->OnDrawItemHook = MakeEvent(sections, &TLMDSectionBarSections::OnLVDrawItem);
            view_->OnDrawBackgroundHook = MakeEvent(sections, &TLMDSectionBarSections::OnLVDrawBackground);
            view_->OnDragOverHook = MakeEvent(sections, &TLMDSectionBarSections::OnDragOver);
            view_->OnDragDrop = MakeEvent(sections, &TLMDSectionBarSections::OnDragDrop);
        }
    } catch (...) {
        // The update count must be balanced on failure too, or the collection would never notify
        // the bar again.
        if (sections) sections->EndUpdate();
        throw;
    }
    if (sections) sections->EndUpdate();
}

TLMDSectionBarSection::~TLMDSectionBarSection() {
    // Marks the teardown for the panel's destructor, which frees its section unless this flag is
    // set.
    freeingPanel_ = true;
    // The view goes before the panel, its parent while the section is shown, so it leaves a parent
    // that is still whole.
    Free(view_);
    view_ = nullptr;
    if (panel_) {
        // Cutting the back link first keeps the panel's destructor from freeing the section that
        // is being destroyed right now.
        panel_->section_ = nullptr;
        Free(panel_);
        panel_ = nullptr;
    }
}

void TLMDSectionBarSection::PanelFreed() {
    panel_ = nullptr;
    freeingPanel_ = true;
}

void TLMDSectionBarSection::DescribeClass(TClassBuilder& p) {
    using C = TLMDSectionBarSection;
    p.Prop("Caption", &C::Caption, &C::SetCaption).Stored(&C::IsCaptionStored);
    p.Prop("DownItemIndex", &C::DownItemIndex, &C::SetItemIndex).Default(-1);
    p.Prop("Hint", &C::Hint);
    p.Prop("Font", &C::Font, &C::SetFont);
    p.Prop("Tag", &C::Tag).Default(0);
    p.Prop("Items", &C::Items, &C::SetItems);
    TCollectionItem::Publish(p, {"Index"});
    p.Prop("Name", &C::Name, &C::SetName);
    p.Prop("SmallImages", &C::SmallImages, &C::SetSmallImages);
    p.Prop("LargeImages", &C::LargeImages, &C::SetLargeImages);
    p.Prop("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
    p.Prop("ViewStyle", &C::ViewStyle, &C::SetViewStyle).Default(lvsSmallImages);
    p.Prop("AllowDown", &C::AllowDown, &C::SetDownState).Default(true);
}

TLMDSectionBarSections* TLMDSectionBarSection::Sections() const {
    // An unchecked cast, so sections may be created only in a TLMDSectionBarSections. The result
    // is null for a section without a collection.
    return static_cast<TLMDSectionBarSections*>(Collection());
}

TLMDCustomSectionBar* TLMDSectionBarSection::Bar() const {
    return Sections() ? Sections()->Bar() : nullptr;
}

bool TLMDSectionBarSection::IsCaptionStored() const {
    // The text every new section starts from is not written; a numbered one such as "New Section1"
    // differs from it and is.
    return caption_ != SLMDBarNewSection;
}

// Two kinds of caller share this. A caption set by code is made unique silently, while one typed
// in the editor is taken as typed, duplicates included, after OnSectionCaptionChanging has had the
// chance to refuse it.
void TLMDSectionBarSection::SetCaptionEx(const std::string& Value, bool FromEdit) {
    if (Value == caption_) return;
    TLMDSectionBarSections* sections = Sections();
    TLMDCustomSectionBar* bar = Bar();
    std::string text = Value;
    if (!FromEdit) {
        // Unique among the other sections: "New Section", "New Section1", "New Section2" ...
        auto taken = [&](const std::string& t) {
            if (!sections) return false;
            for (int i = 0; i < sections->Count(); ++i) {
                TLMDSectionBarSection* s = sections->GetSection(i);
                // The section skips itself, as its own old caption is about to be replaced and
                // must not block the new one.
                if (s != this && s->caption_ == t) return true;
            }
            return false;
        };
        // The number is added to the requested text each time, not to the last attempt: with
        // "Mail" and "Mail1" taken, the result is "Mail2" and not "Mail12".
        for (int n = 1; taken(text); ++n) text = Value + std::to_string(n);
    } else if (bar) {
        bool cancel = false;
        bar->OnSectionCaptionChanging(bar, Index(), Value, cancel);
        if (cancel) return;
    }
    // Stored before OnSectionCaptionChange fires, so a handler that reads the caption sees the new
    // one.
    caption_ = text;
    if (FromEdit && bar) bar->OnSectionCaptionChange(bar, Index());
    if (bar) bar->RepaintSectionButton(Index());
}

void TLMDSectionBarSection::SetName(const std::string& Value) {
    if (Value == name_) return;
    // A name already used by another section is not refused but replaced by the next free
    // generated one. Code that sets a name should therefore read it back if it relies on it.
    name_ = Sections() ? Sections()->ValidateName(Value, this) : Value;
}

int TLMDSectionBarSection::GetIndex(int Kind) const {
    TLMDSectionBarItem* item = GetItem(Kind);
    return item ? item->Index() : -1;
}

TLMDSectionBarItem* TLMDSectionBarSection::GetItem(int Kind) const {
    // view_ is null while the section is being built or taken down. The accessors below allow for
    // that and answer with null, an empty rectangle or a default.
    if (!view_) return nullptr;
    // Kind 0 asks for the item under the mouse; any other value asks for the pressed one.
    if (Kind == 0) return view_->HotItem();
    return view_->GetPressed();
}

void TLMDSectionBarSection::SetItemIndex(int Value) {
    if (!view_) return;
    TLMDSectionBarItems* items = view_->Items();
    if (Value >= 0 && Value < items->Count()) {
        TLMDSectionBarItem* item = items->Items(Value);
        // An index in range that cannot be pressed, because the item is disabled or the section
        // does not allow down items, leaves the present item pressed. An index out of range, such
        // as -1, releases it.
        if (view_->AllowDown() && item->Enabled()) view_->SetPressed(item);
    } else {
        view_->SetPressed(nullptr);
    }
}

void TLMDSectionBarSection::SetItem(TLMDSectionBarItem* Value) {
    SetItemIndex(Value ? Value->Index() : -1);
}

TLMDSectionBarItems* TLMDSectionBarSection::Items() const {
    return view_ ? view_->Items() : nullptr;
}
void TLMDSectionBarSection::SetItems(TLMDSectionBarItems* Value) {
    if (view_) view_->SetItems(Value);
}
TFont* TLMDSectionBarSection::Font() const {
    return view_ ? view_->Font() : nullptr;
}
void TLMDSectionBarSection::SetFont(TFont* Value) {
    if (view_) view_->SetFont(Value);
}
TCustomImageList* TLMDSectionBarSection::SmallImages() const {
    return view_ ? view_->SmallImages() : nullptr;
}
TCustomImageList* TLMDSectionBarSection::LargeImages() const {
    return view_ ? view_->LargeImages() : nullptr;
}

void TLMDSectionBarSection::SetImageList(int Kind, TCustomImageList* List) {
    if (!view_) return;
    TCustomImageList* old = Kind == 0 ? view_->SmallImages() : view_->LargeImages();
    // A section is no component and cannot be told when an image list is destroyed. The component
    // that owns the collection registers in its place and passes the notice down to Notification.
    if (TComponent* owner = Sections() ? Sections()->OwnerComponent() : nullptr) {
        if (old && old != List) old->RemoveFreeNotification(owner);
        if (List) List->FreeNotification(owner);
    }
    if (Kind == 0)
        view_->SetSmallImages(List);
    else
        view_->SetLargeImages(List);
}

bool TLMDSectionBarSection::ReadOnly() const {
    return view_ && view_->ReadOnly();
}
void TLMDSectionBarSection::SetReadOnly(bool Value) {
    if (view_) view_->SetReadOnly(Value);
}
TLMDSectionBarViewStyle TLMDSectionBarSection::ViewStyle() const {
    return view_ ? view_->ViewStyle() : lvsSmallImages;
}
void TLMDSectionBarSection::SetViewStyle(TLMDSectionBarViewStyle Value) {
    // Setting the same style again ends here, so an in-place edit is cancelled only when the
    // layout really changes.
    if (!view_ || Value == view_->ViewStyle()) return;
    view_->SetViewStyle(Value);
    if (TLMDCustomSectionBar* bar = Bar()) bar->CancelEditMode();
}
bool TLMDSectionBarSection::AllowDown() const {
    return view_ && view_->AllowDown();
}
void TLMDSectionBarSection::SetDownState(bool Value) {
    if (view_) view_->SetAllowDown(Value);
}

void TLMDSectionBarSection::Activate(TLMDCustomSectionBar* Bar) {
    if (!panel_ || !view_) return;
    // The panel joins the bar first and the view then joins the panel. Deactivate undoes this from
    // the inside out, hiding the panel before anything is detached.
    panel_->SetParent(Bar);
    view_->SetParent(panel_);
}

void TLMDSectionBarSection::Deactivate() {
    if (!panel_ || !view_) return;
    panel_->Hide();
    view_->SetParent(nullptr);
    panel_->SetParent(nullptr);
}

void TLMDSectionBarSection::Initialize() {
    if (TLMDSectionBarItems* items = Items()) items->InitiateActions();
}

void TLMDSectionBarSection::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation != opRemove || !view_) return;
    // Two separate tests, because one list may serve as both the small and the large images and
    // must then be cleared from both.
    if (AComponent == view_->SmallImages()) view_->SetSmallImages(nullptr);
    if (AComponent == view_->LargeImages()) view_->SetLargeImages(nullptr);
    // Each item checks for itself whether the action is its own, as several items may share one.
    if (dynamic_cast<TBasicAction*>(AComponent)) {
        TLMDSectionBarItems* items = view_->Items();
        for (int i = 0; i < items->Count(); ++i) items->Items(i)->Notification(AComponent, Operation);
    }
}

void TLMDSectionBarSection::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TLMDSectionBarSection*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The name is not copied, since names are unique within a collection; the target keeps the one
    // it has.
    SetCaption(s->caption_);
    Hint = s->Hint;
    Tag = s->Tag;
    SetItems(s->Items());
    SetFont(s->Font());
    SetDownState(s->AllowDown());
    SetViewStyle(s->ViewStyle());
    SetSmallImages(s->SmallImages());
    SetLargeImages(s->LargeImages());
}

std::string TLMDSectionBarSection::GetDisplayName() const {
    return name_ + " (" + ClassName() + ")";
}

bool TLMDSectionBarSection::IsItemVisible(TLMDSectionBarItem* Item) const {
    return view_ && view_->IsItemVisible(Item);
}
void TLMDSectionBarSection::ScrollInView(TLMDSectionBarItem* Item) {
    if (view_) view_->ScrollInView(Item);
}
TRect TLMDSectionBarSection::GetItemRect(TLMDSectionBarItem* Item) const {
    return view_ ? view_->GetItemRect(Item) : TRect{};
}
TRect TLMDSectionBarSection::GetImageRect(TLMDSectionBarItem* Item) const {
    return view_ ? view_->GetImageRect(Item) : TRect{};
}
TRect TLMDSectionBarSection::GetCaptionRect(TLMDSectionBarItem* Item) const {
    return view_ ? view_->GetCaptionRect(Item) : TRect{};
}
TLMDSectionBarItem* TLMDSectionBarSection::GetItemAtPos(int X, int Y) const {
    return view_ ? view_->GetItemAtPos(X, Y) : nullptr;
}
int TLMDSectionBarSection::GetItemsHeight() const {
    return view_ ? view_->GetItemsHeight() : 1;
}

// ---- TLMDSectionBarSections ----------------------------------------------------------------------------------------

TLMDSectionBarSections::TLMDSectionBarSections(TPersistent* AOwner)
    : TLMDOwnedCollection(AOwner, ClassOf<TLMDSectionBarSection>()), bar_(dynamic_cast<TLMDCustomSectionBar*>(AOwner)) {
}

TLMDSectionBarSection* TLMDSectionBarSections::GetSection(int Index) const {
    // An index out of range gives null instead of an exception, which lets callers pass -1 for "no
    // section".
    if (Index < 0 || Index >= Count()) return nullptr;
    return Item<TLMDSectionBarSection>(Index);
}

TLMDSectionBarSection* TLMDSectionBarSections::GetSectionByName(const std::string& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (GetSection(i)->Name() == Name) return GetSection(i);
    return nullptr;
}

bool TLMDSectionBarSections::CheckCaption(const std::string& Text) const {
    for (int i = 0; i < Count(); ++i)
        if (GetSection(i)->Caption() == Text) return true;
    return false;
}

std::string TLMDSectionBarSections::GetSectionName() const {
    // Finds the lowest free number: with Section1 and Section3 present the result is Section2. The
    // loop ends because a collection of n sections can block at most n of the names.
    for (int n = 1;; ++n) {
        std::string name = "Section" + std::to_string(n);
        if (!GetSectionByName(name)) return name;
    }
}

std::string TLMDSectionBarSections::ValidateName(const std::string& Name, const TLMDSectionBarSection* Self) const {
    TLMDSectionBarSection* other = GetSectionByName(Name);
    // Finding the section itself is no conflict, so a section may be given the name it already
    // has.
    return other && other != Self ? GetSectionName() : Name;
}

void TLMDSectionBarSections::BeginUpdate() {
    TLMDOwnedCollection::BeginUpdate();
    updating_ = true;
}

void TLMDSectionBarSections::EndUpdate() {
    // The flag is cleared before the inherited call, because that call sends the collection's
    // pending Update. Cleared afterwards, the flag would make Update skip the bar. With two nested
    // blocks the count is 2 at the inner end, so the flag stays; at the outer end it is 1 and the
    // flag falls.
    if (UpdateCount() <= 1) updating_ = false;
    TLMDOwnedCollection::EndUpdate();
}

void TLMDSectionBarSections::Update(TCollectionItem* Item) {
    // A section being made is added before its own constructor runs; it notifies the collection when complete.
    if (Count() > 0 && !dynamic_cast<TLMDSectionBarSection*>(TCollection::Items(Count() - 1))) return;
    TLMDOwnedCollection::Update(Item);
    // The bar gets the index of the changed section, or -1 when the change concerns the collection
    // as a whole.
    if (!updating_ && bar_) bar_->UpdateSection(Item ? Item->Index() : -1);
}

void TLMDSectionBarSections::Assign(TPersistent* Source) {
    BeginUpdate();
    try {
        TLMDOwnedCollection::Assign(Source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TLMDSectionBarSections::Activate(TLMDCustomSectionBar* Bar) {
    // Sections can be shown by one bar at a time. If another bar shows these through a storage, it
    // is unlinked before the new bar takes over, as each panel can have only one parent.
    if (bar_ && bar_ != Bar && bar_->SectionStorage() && bar_->ActiveSections() == this)
        bar_->SetSectionStorage(nullptr);
    bar_ = Bar;
    for (int i = 0; i < Count(); ++i) GetSection(i)->Activate(Bar);
}

void TLMDSectionBarSections::Deactivate() {
    for (int i = 0; i < Count(); ++i) GetSection(i)->Deactivate();
    // Cleared after the sections are detached; from here on the event methods below find no bar
    // and do nothing.
    bar_ = nullptr;
}

void TLMDSectionBarSections::Initialize() {
    for (int i = 0; i < Count(); ++i) GetSection(i)->Initialize();
}

TComponent* TLMDSectionBarSections::OwnerComponent() const {
    // The owner is either a bar or a storage, and both are components. This is the one that
    // registers for notices about image lists.
    return dynamic_cast<TComponent*>(GetOwner());
}

TLMDSectionBarSection* TLMDSectionBarSections::FindSectionByView(const TLMDSectionBarView* View) const {
    for (int i = 0; i < Count(); ++i)
        if (GetSection(i)->View() == View) return GetSection(i);
    return nullptr;
}

void TLMDSectionBarSections::DoItemEvent(TLMDSectionBarView* View, TLMDSectionBarItemEventType Kind,
                                         TLMDSectionBarItem* Item) {
    if (bar_) bar_->DoItemEvents(View, Kind, Item);
}

void TLMDSectionBarSections::OnLVDrawItem(TLMDSectionBarView* View, TCanvas* Canvas, TRect Rect,
                                          TLMDSectionBarItem* Item, bool& Done) {
    if (bar_) bar_->DoDrawItem(View, Canvas, Rect, Item, Done);
}

void TLMDSectionBarSections::OnLVDrawBackground(TLMDSectionBarView* View, TCanvas* Canvas, TRect Rect, bool& Done) {
    if (bar_) bar_->DoDrawBackground(View, Canvas, Rect, Done);
}

void TLMDSectionBarSections::OnDragOver(TLMDSectionBarView* View, TObject* Source, int X, int Y, TDragState State,
                                        bool& Accept) {
    if (bar_) bar_->DoViewDragOver(View, Source, X, Y, State, Accept);
}

void TLMDSectionBarSections::OnDragDrop(TObject* Sender, TObject* Source, int X, int Y) {
    if (!bar_) return;
    auto sectionOf = [](TObject* o) -> TObject* {
        auto* view = dynamic_cast<TLMDSectionBarView*>(o);
        // The view is turned into the section that owns its items. A drag source that is not a
        // section view becomes null, so a handler must be ready for a null Source.
        return view && view->Items() ? dynamic_cast<TLMDSectionBarSection*>(view->Items()->GetOwner()) : nullptr;
    };
    bar_->OnDragDrop(sectionOf(Sender), sectionOf(Source), X, Y);
}

// ---- TLMDSectionBarStorage -----------------------------------------------------------------------------------------

TLMDSectionBarStorage::TLMDSectionBarStorage(TComponent* AOwner)
    : TLMDBarController(AOwner), sections_(std::make_unique<TLMDSectionBarSections>(this)) {}

TLMDSectionBarStorage::~TLMDSectionBarStorage() {
    // A bar still showing these sections lets go of them first.
    if (TLMDCustomSectionBar* bar = sections_->Bar()) bar->SetSectionStorage(nullptr);
    // The sections are freed here and not by the member's own destructor, so they go while the
    // storage is otherwise intact, after the bar has let go of them.
    sections_.reset();
}

void TLMDSectionBarStorage::DescribeClass(TClassBuilder& p) {
    p.Prop("Sections", &TLMDSectionBarStorage::Sections, &TLMDSectionBarStorage::SetSections);
}

void TLMDSectionBarStorage::Notification(TComponent* AComponent, TOperation Operation) {
    // The storage receives these notices on behalf of its sections and offers them to every one,
    // since an image list or action may be used in several.
    if (Operation == opRemove &&
        (dynamic_cast<TCustomImageList*>(AComponent) || dynamic_cast<TBasicAction*>(AComponent)))
        for (int i = 0; i < sections_->Count(); ++i) sections_->GetSection(i)->Notification(AComponent, Operation);
    TLMDBarController::Notification(AComponent, Operation);
}

// ---- TLMDSectionBarTheme -------------------------------------------------------------------------------------------

TLMDSectionBarTheme::TLMDSectionBarTheme(TPersistent* AOwner)
    : TLMDBarObject(AOwner), colors_{gdi::clBtnFace, 0xFF0000, 0, 0xC0C0C0, 0x800000,       gdi::clBtnFace, 0xC0C0C0,
                                     0xFFFFFF,       0xB0B0B0, 0, 0xF0F0F0, gdi::clBtnFace, 0xC0C0C0,       0},
      scrollBmp_(std::make_unique<TBitmap>()) {
    scrollBmp_->SetTransparent(true);
    // Changes to the picture are reported through this hook, which is why SetScrollBmp only
    // assigns and does not call Change.
    scrollBmp_->OnChange = TNotifyEvent(this, &TLMDSectionBarTheme::GetChange);
}

TLMDSectionBarTheme::~TLMDSectionBarTheme() = default;

void TLMDSectionBarTheme::DescribeClass(TClassBuilder& p) {
    using C = TLMDSectionBarTheme;
    // A name's position is its index in colors_, so the order here, in the defaults below and in
    // the constructor's list must stay the same. "DisableTextColor", for example, is index 3 with
    // default 0xC0C0C0.
    static const char* const colorNames[ColorCount] = {"ButtonBackground",       "ButtonHighlightTextColor",
                                                       "ButtonTextColor",        "DisableTextColor",
                                                       "HighlightTextColor",     "ItemDownBackGround",
                                                       "ItemBorderBlack",        "ItemBorderLight",
                                                       "ItemDragBackground",     "ItemDragBorder",
                                                       "ItemSelectedBackground", "ViewBackground",
                                                       "ButtonSpaceColor",       "TextColor"};
    // Has to equal the colours set by the constructor. A value equal to its default is not
    // written, so after loading the constructor's colour stands; if the lists differed, a theme
    // would come back with another colour than it was saved with.
    const TColor defaults[ColorCount] = {gdi::clBtnFace, 0xFF0000,       0,        0xC0C0C0, 0x800000,
                                         gdi::clBtnFace, 0xC0C0C0,       0xFFFFFF, 0xB0B0B0, 0,
                                         0xF0F0F0,       gdi::clBtnFace, 0xC0C0C0, 0};
    for (int i = 0; i < ColorCount; ++i) p.Prop(colorNames[i], &C::GetColor, &C::SetColor, i).Default(defaults[i]);
    p.Prop("CustomScrollBmp", &C::CustomScrollBmp, &C::SetScrollBmp);
    static const char* const intNames[IntegerCount] = {"CaptionSpace", "DragSpace", "ImageSpace", "ItemsSpace",
                                                       "ScrollStep"};
    // Matched to intNames by position, so DragSpace defaults to 4 and ScrollStep to 3. As with the
    // colours, these must agree with the values a new theme starts with.
    const int intDefaults[IntegerCount] = {2, 4, 2, 4, 3};
    for (int i = 0; i < IntegerCount; ++i)
        p.Prop(intNames[i], &C::GetInteger, &C::SetInteger, i).Default(intDefaults[i]);
    p.Prop("ButtonSpace", &C::ButtonSpace, &C::SetSectionSpace).Default(1);
    p.Prop("ButtonMinHeight", &C::ButtonMinHeight, &C::SetSectionMinHeight).Default(0);
    p.Prop("SelectionStyle", &C::SelectionStyle, &C::SetSelectionStyle).Default(lssFull);
}

TColor TLMDSectionBarTheme::GetColor(int Index) const {
    if (Index < 0 || Index >= ColorCount) return static_cast<TColor>(0x1FFFFFFF);
    return colors_[static_cast<size_t>(Index)];
}

void TLMDSectionBarTheme::SetColor(int Index, TColor Value) {
    if (Index >= 0 && Index < ColorCount) {
        // Setting the same colour again sends no notice, which spares the linked controls a
        // needless update.
        if (colors_[static_cast<size_t>(Index)] == Value) return;
        colors_[static_cast<size_t>(Index)] = Value;
    }
    Change();
}

int TLMDSectionBarTheme::GetInteger(int Index) const {
    if (Index < 0 || Index >= IntegerCount) return 0;
    return integers_[static_cast<size_t>(Index)];
}

void TLMDSectionBarTheme::SetInteger(int Index, int Value) {
    if (Index >= 0 && Index < IntegerCount) {
        if (integers_[static_cast<size_t>(Index)] == Value) return;
        integers_[static_cast<size_t>(Index)] = Value;
    }
    Change();
}

void TLMDSectionBarTheme::SetSelectionStyle(TLMDSectionBarSelectionStyle Value) {
    if (Value == selectionStyle_) return;
    selectionStyle_ = Value;
    Change();
}

void TLMDSectionBarTheme::SetSectionSpace(int Value) {
    if (Value == buttonSpace_) return;
    buttonSpace_ = Value;
    Change();
}

void TLMDSectionBarTheme::SetSectionMinHeight(int Value) {
    if (Value == buttonMinHeight_) return;
    buttonMinHeight_ = Value;
    Change();
}

void TLMDSectionBarTheme::SetScrollBmp(TBitmap* Value) {
    scrollBmp_->Assign(Value);
}

TBitmap* TLMDSectionBarTheme::GetBitmap() const {
    // An empty picture means none was chosen, and the default is used. That one is shared by all
    // themes and belongs to the function that draws it, so callers must neither free nor change
    // it.
    if (!scrollBmp_->Empty()) return scrollBmp_.get();
    return LMDSectionBarDefaultScrollBitmap();
}

void TLMDSectionBarTheme::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TLMDSectionBarTheme*>(Source);
    if (!s) {
        TLMDBarObject::Assign(Source);
        return;
    }
    if (s == this) return;
    scrollBmp_->Assign(s->GetBitmap());
    // The fields are copied directly rather than through their setters, so that one Change at the
    // end covers them all instead of one for each value.
    colors_ = s->colors_;
    integers_ = s->integers_;
    buttonSpace_ = s->buttonSpace_;
    buttonMinHeight_ = s->buttonMinHeight_;
    selectionStyle_ = s->selectionStyle_;
    Change();
}

// The default scroll-arrow picture, drawn once: four 11 x 11 frames on a fuchsia background (the transparent
// colour): a black down arrow, the same greyed, a black up arrow, the same greyed.
TBitmap* LMDSectionBarDefaultScrollBitmap() {
    // Drawn at the first call and kept until the program ends; later calls return the same bitmap.
    static std::unique_ptr<TBitmap> picture = [] {
        constexpr int kFrame = 11;
        auto bmp = std::make_unique<TBitmap>(4 * kFrame, kFrame, pf24bit);
        TCanvas* c = bmp->Canvas();
        c->Brush()->SetColor(gdi::clFuchsia);
        c->FillRect({0, 0, 4 * kFrame, kFrame});
        for (int f = 0; f < 4; ++f) {
            // Frames 0 and 1 point down, 2 and 3 point up, and the odd ones are greyed. Code that
            // picks a frame depends on this order.
            const bool up = f >= 2, disabled = f % 2 == 1;
            // Each frame starts 11 pixels after the last, and the arrow is set in by one: frame 2
            // begins at x 22 and its arrow at 23.
            const int x0 = f * kFrame + 1;
            // A triangle 9 wide and 5 high, centred in the frame.
            auto draw = [&](int dx, TColor color) {
                c->Pen()->SetColor(color);
                for (int k = 0; k < 5; ++k) {
                    // Rows 3 to 7 of the frame are used. The widest row is drawn first: at the
                    // top, row 3, for the down arrow and at the bottom, row 7, for the up arrow,
                    // and each step moves toward the tip.
                    const int y = up ? 7 - k : 3 + k;
                    c->MoveTo(x0 + dx + k, y + dx);
                    // LineTo leaves out its end point, so the rows are 9, 7, 5, 3 and 1 pixels
                    // wide. At k = 4 the line runs from x0 + 4 to x0 + 5 and sets the single pixel
                    // of the tip.
                    c->LineTo(x0 + dx + 9 - k, y + dx);
                }
            };
            if (disabled) {
                // The white copy, one pixel to the right and down, must be drawn first; the grey
                // arrow then covers all but its edge, which gives the sunken look of a disabled
                // arrow.
                draw(1, gdi::clWhite);
                draw(0, gdi::clGray);
            } else {
                draw(0, gdi::clBlack);
            }
        }
        bmp->SetTransparent(true);
        return bmp;
    }();
    return picture.get();
}

// ---- theme items and the controller --------------------------------------------------------------------------------

TLMDSectionBarThemeItem::TLMDSectionBarThemeItem(TCollection* Collection)
    : TCollectionItem(Collection), theme_(std::make_unique<TLMDSectionBarTheme>(this)) {
    if (auto* items = dynamic_cast<TLMDSectionBarThemeItems*>(Collection)) name_ = items->GetThemeItemName();
    // Every change inside the theme comes back to this item, which knows its index and can tell
    // the controller which theme it was.
    theme_->OnChange = TNotifyEvent(this, &TLMDSectionBarThemeItem::ThemeChanged);
}

TLMDSectionBarThemeItem::~TLMDSectionBarThemeItem() = default;

void TLMDSectionBarThemeItem::DescribeClass(TClassBuilder& p) {
    p.Prop("Name", &TLMDSectionBarThemeItem::Name, &TLMDSectionBarThemeItem::SetName);
    p.Prop("Theme", &TLMDSectionBarThemeItem::Theme, &TLMDSectionBarThemeItem::SetTheme);
    TCollectionItem::Publish(p, {"Index"});
}

void TLMDSectionBarThemeItem::SetName(const std::string& Value) {
    if (Value == name_) return;
    auto* items = dynamic_cast<TLMDSectionBarThemeItems*>(Collection());
    TLMDSectionBarThemeItem* other = items ? items->GetItemByName(Value) : nullptr;
    // A name in use elsewhere is refused and the old one stays, unlike a section's, which gets a
    // generated name instead. Only an item that has no name yet receives a generated one here.
    if (other && other != this) {
        if (name_.empty()) name_ = items->GetThemeItemName();
        return;
    }
    name_ = Value;
}

void TLMDSectionBarThemeItem::ThemeChanged(TObject*) {
    auto* items = dynamic_cast<TLMDSectionBarThemeItems*>(Collection());
    // Without a controller as owner of the collection there is nobody to inform, and the change
    // just stays in the theme.
    if (TLMDSectionBarController* controller = items ? items->GetController() : nullptr)
        controller->UpdateParent(Index());
}

std::string TLMDSectionBarThemeItem::GetDisplayName() const {
    return name_ + " (" + ClassName() + ")";
}

TLMDSectionBarThemeItems::TLMDSectionBarThemeItems(TPersistent* AOwner)
    : TLMDOwnedCollection(AOwner, ClassOf<TLMDSectionBarThemeItem>()) {}

TLMDSectionBarThemeItem* TLMDSectionBarThemeItems::GetItemByName(const std::string& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name() == Name) return Items(i);
    return nullptr;
}

std::string TLMDSectionBarThemeItems::GetThemeItemName() const {
    for (int n = 1;; ++n) {
        // Takes the lowest free number, as section names do: if only Theme2 exists, the result is
        // Theme1.
        std::string name = "Theme" + std::to_string(n);
        if (!GetItemByName(name)) return name;
    }
}

std::string TLMDSectionBarThemeItems::ValidateName(const std::string& Name) const {
    return GetItemByName(Name) ? GetThemeItemName() : Name;
}

TLMDSectionBarController* TLMDSectionBarThemeItems::GetController() const {
    return dynamic_cast<TLMDSectionBarController*>(GetOwner());
}

TLMDSectionBarController::TLMDSectionBarController(TComponent* AOwner)
    : TLMDBarController(AOwner), themes_(std::make_unique<TLMDSectionBarThemeItems>(this)) {}

TLMDSectionBarController::~TLMDSectionBarController() = default;

void TLMDSectionBarController::DescribeClass(TClassBuilder& p) {
    using C = TLMDSectionBarController;
    // Themes is declared ahead of ActiveThemeIndex because SetIndex ignores an index the
    // collection does not reach. An index of 2 read before three themes exist would be lost.
    p.Prop("Themes", &C::Themes, &C::SetThemes);
    p.Prop("ActiveThemeIndex", &C::ActiveThemeIndex, &C::SetIndex).Default(0);
}

void TLMDSectionBarController::SetIndex(int Value) {
    if (Value == activeThemeIndex_ || Value < 0 || Value >= themes_->Count()) return;
    // Set before UpdateParent, which acts only if the index it is given is the active one.
    activeThemeIndex_ = Value;
    UpdateParent(Value);
}

TLMDSectionBarTheme* TLMDSectionBarController::GetTheme() const {
    // Null when there are no themes, or when deletions have left the index past the end; callers
    // then need a theme from elsewhere.
    if (activeThemeIndex_ < 0 || activeThemeIndex_ >= themes_->Count()) return nullptr;
    return themes_->Items(activeThemeIndex_)->Theme();
}

void TLMDSectionBarController::UpdateParent(int Index) {
    // While loading, the themes are still incomplete, and while being destroyed the controller
    // must not call out to its linked controls.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    // Editing a theme that is not active changes nothing on screen, so the linked controls hear
    // only about the active one.
    if (Index == activeThemeIndex_) UpdateParentControls(0);
}
