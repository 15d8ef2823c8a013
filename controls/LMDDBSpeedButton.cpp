// TLMDDBSpeedButton (LMDDBSpeedButton.h).
#include "controls/LMDDBSpeedButton.h"

#include "controls/LMDBookmarkCont.h"
#include "controls/LMDGlyph.h"
#include "platform/vcl/Dialogs.h"

using namespace vcl;

// The link is made in the initialiser list because the enabling methods and GetDatasource work
// through it.
TLMDDBSpeedButton::TLMDDBSpeedButton(TComponent* AOwner)
    : TLMDCustomSpeedButton(AOwner), link_(new TLMDButtonDataLink(this)) {
    TControlStyle style = ControlStyle();
    // csReplicatable is the VCL's mark for controls whose image may be painted repeatedly, as in
    // the rows of a control grid.
    style.Exclude(csReplicatable);
    SetControlStyle(style);
    // Stays so until ActiveChanged finds a state in which the button's action is possible.
    SetEnabled(false);
    LoadGlyph();
}

TLMDDBSpeedButton::~TLMDDBSpeedButton() {
    // The container is forgotten before the link lets go of its source, so an enabling call set
    // off by that would not look at it.
    bookmark_ = nullptr;
    link_->SetDataSource(nullptr);
}

void TLMDDBSpeedButton::DescribeClass(TClassBuilder& p) {
    using C = TLMDDBSpeedButton;
    Publish(p, {"Action", "Align", "Anchors", "AllowAllUp", "ButtonLayout", "ButtonStyle", "Caption", "Color",
                "Constraints", "CtlXP", "Enabled", "EnterColor", "EnterColorChange", "Font", "FontFX", "GlyphKind",
                "ImageList", "ImageIndex", "ListIndex", "MultiLine", "NumGlyphs", "Glyph", "ParentFont",
                "ParentShowHint", "RepeatedClick", "RepeatingDelay", "RepeatingInterval", "ShowHint", "UseCaption",
                "UseGlobalTimer", "Visible", "OnClick", "OnDblClick", "OnDropDown", "OnMouseDown", "OnMouseEnter",
                "OnMouseExit", "OnMouseMove", "OnMouseUp",
                // Everything the speed button publishes besides.
                "DragKind", "DropDownCombo", "DropDownComboWidth", "DropDownIndent", "DropDownMenu", "DropDownRight",
                "GroupIndex", "HideHint", "Pressed"});
    p.Prop("DataSource", &C::GetDatasource, &C::SetDataSource);
    // Always stored: nbFirst is no default to leave out.
    p.Prop("Kind", &C::Kind, &C::SetKind);
    p.Prop("Bookmark", &C::Bookmark, &C::SetBookmark);
    // A value equal to its default is left out when the button is stored, so the defaults given
    // here and for GlyphSet must match the initial values of the members.
    p.Prop("ConfirmDelete", &C::ConfirmDelete, &C::SetConfirmDelete).Default(true);
    p.Prop("GlyphSet", &C::GlyphSet, &C::SetSet).Default(ngBlack);
    p.Prop("OnSearch", &C::OnSearch);
    p.Prop("OnBeforeNavBtnAction", &C::OnBeforeNavBtnAction);
    p.Prop("OnNavBtnClick", &C::OnNavBtnClick);
}

// The picture depends on both the kind and the glyph set, which is why this setter and SetSet load
// it again. An unchanged value returns before that work.
void TLMDDBSpeedButton::SetKind(TLMDNavigateBtn Value) {
    if (kind_ == Value) return;
    kind_ = Value;
    LoadGlyph();
    GetChange(nullptr);
}

void TLMDDBSpeedButton::SetSet(TLMDNavGlyphSet Value) {
    if (glyphSet_ == Value) return;
    glyphSet_ = Value;
    LoadGlyph();
    GetChange(nullptr);
}

void TLMDDBSpeedButton::LoadGlyph() {
    if (glyphSet_ == ngNone) SetGlyph(nullptr);
    TBitmap cell;
    // When no picture is found, the button keeps what it has: none for ngNone, which was cleared
    // just above, or the previous picture for another set.
    if (!LMDLoadNavGlyph(glyphSet_, kind_, &cell)) return;
    // The count follows from the position of the set in its enumeration, so reordering that
    // enumeration would change how the bitmap is divided.
    SetNumGlyphs(glyphSet_ + 1);
    SetGlyph(&cell);
}

void TLMDDBSpeedButton::SetDataSource(db::TDataSource* Value) {
    if (link_->DataSource() != Value) {
        // The old source is released first; otherwise this button would go on being told of the
        // removal of a source it no longer uses.
        if (link_->DataSource()) link_->DataSource()->RemoveFreeNotification(this);
        link_->SetDataSource(Value);
    }
    // A null Value differs from the source of a linked container as well, so taking the source
    // away also detaches a container that has one.
    if (bookmark_ && bookmark_->DataSource() != Value) {
        ShowMessage("The DataSource of the Bookmark Container and the Button must be identical. Connection will be "
                    "removed.");
        SetBookmark(nullptr);
    }
    // While the form is loading, other properties may still be missing; Loaded does the enabling
    // once they are read.
    if (!ComponentState().Contains(csLoading)) ActiveChanged();
    // Asks to be told when the source is destroyed, so that Notification can drop the pointer in
    // time.
    if (Value) Value->FreeNotification(this);
}

void TLMDDBSpeedButton::SetBookmark(TLMDBookmarkCont* Value) {
    // The sources are compared only when both sides have one, so a container can be linked before
    // its source is set. A refusal also drops the container linked so far.
    if (Value && Value->DataSource() && GetDatasource() && Value->DataSource() != GetDatasource()) {
        if (bookmark_) bookmark_->RemoveFreeNotification(this);
        bookmark_ = nullptr;
        ShowMessage("Button and Bookmark container must have the same DataSource!!");
        ActiveChanged();
        return;
    }
    if (bookmark_ != Value) {
        if (bookmark_) bookmark_->RemoveFreeNotification(this);
        bookmark_ = Value;
        if (Value) Value->FreeNotification(this);
    }
    ActiveChanged();
}

// Decides the kinds that depend on the connection alone and leaves the others to DataChanged and
// EditingChanged. No kind appears in more than one of the three switches, so a later call does not
// undo an earlier one.
void TLMDDBSpeedButton::ActiveChanged() {
    if (!link_) return;
    // Without an active dataset opening is the one action left, and the position and editing tests
    // are skipped.
    if (!link_->Active()) {
        SetEnabled(kind_ == nbOpen);
        return;
    }
    switch (kind_) {
    case nbSetBookmark:
    case nbGotoBookmark:
    case nbDeleteBookmark: SetEnabled(bookmark_ != nullptr); break;
    case nbSearch:
    case nbSetFilter:
    case nbClose:
    case nbFindFirst:
    case nbFindPrior:
    case nbFindNext:
    case nbFindLast: SetEnabled(true); break;
    case nbOpen: SetEnabled(false); break;
    default: break;
    }
    DataChanged();
    EditingChanged();
}

void TLMDDBSpeedButton::DataChanged() {
    if (!link_) return;
    const bool active = link_->Active();
    db::TDataSet* data = link_->DataSet();
    // The dataset is asked for its position only while the link is active. Beginning and end both
    // holding means an empty dataset, which is why nbDelete tests the two together.
    const bool bof = active && data->Bof(), eof = active && data->Eof();
    switch (kind_) {
    case nbFirst:
    case nbPrior: SetEnabled(active && !bof); break;
    case nbNext:
    case nbLast: SetEnabled(active && !eof); break;
    case nbDelete: SetEnabled(active && data->CanModify() && !(bof && eof)); break;
    case nbRemoveFilter: SetEnabled(data && data->Filtered()); break;
    default: break;
    }
}

// Handles the kinds that need a dataset that can be modified: some need just that, nbEdit needs it
// not to be in editing yet, and nbPost, nbCancel and nbClear need editing under way.
void TLMDDBSpeedButton::EditingChanged() {
    if (!link_) return;
    const bool canModify = link_->Active() && link_->DataSet()->CanModify();
    const bool editing = link_->Editing();
    switch (kind_) {
    case nbInsert:
    case nbRefresh: SetEnabled(canModify); break;
    case nbEdit: SetEnabled(canModify && !editing); break;
    case nbPost:
    case nbCancel:
    case nbClear: SetEnabled(canModify && editing); break;
    default: break;
    }
}

void TLMDDBSpeedButton::Click() {
    TLMDCustomSpeedButton::Click();
    const bool designing = ComponentState().Contains(csDesigning);
    // Fetched after the inherited click, so a source changed during that call is the one used.
    db::TDataSource* source = GetDatasource();
    if (source && source->State() != db::dsInactive) {
        if (!designing) OnBeforeNavBtnAction(this, kind_);
        // Design time holds back the two events around the action, not the action itself.
        LMDDBNavAction(this, source->DataSet(), kind_, confirmDelete_, bookmark_);
    }
    if (!designing) OnNavBtnClick(this, kind_);
}

void TLMDDBSpeedButton::Loaded() {
    TLMDCustomSpeedButton::Loaded();
    ActiveChanged();
}

void TLMDDBSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomSpeedButton::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (link_ && AComponent == link_->DataSource()) SetDataSource(nullptr);
    if (AComponent == bookmark_) {
        // Cleared directly rather than through SetBookmark, which would call back into a container
        // that is being removed. The enabling is skipped when the button itself is going away.
        bookmark_ = nullptr;
        if (!ComponentState().Contains(csDestroying)) ActiveChanged();
    }
}
