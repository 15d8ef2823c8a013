// The grid's column default values (with their title part) and a column's drop-down box settings (see
// DBGridEh.h).
#include "grid/DBGridEh.h"
#include "grid/DBLookupGridsEh.h"

using namespace vcl;

// ---- TColumnTitleDefValuesEh ---------------------------------------------------------------------------------------

void TColumnTitleDefValuesEh::DescribeClass(TClassBuilder& p) {
    // Alignment and Color have no constant default: the unset value is worked out from the grid at
    // run time, so a Stored predicate decides whether they are written where the other properties
    // use Default(...).
    p.Prop("Alignment", &TColumnTitleDefValuesEh::Alignment, &TColumnTitleDefValuesEh::SetAlignment)
        .Stored(&TColumnTitleDefValuesEh::IsAlignmentStored);
    p.Prop("Color", &TColumnTitleDefValuesEh::Color, &TColumnTitleDefValuesEh::SetColor)
        .Idents(ColorIdents())
        .Stored(&TColumnTitleDefValuesEh::IsColorStored);
    p.Prop("EndEllipsis", &TColumnTitleDefValuesEh::EndEllipsis, &TColumnTitleDefValuesEh::SetEndEllipsis)
        .Default(false);
    p.Prop("Orientation", &TColumnTitleDefValuesEh::Orientation, &TColumnTitleDefValuesEh::SetOrientation)
        .Default(tohHorizontal);
    p.Prop("TitleButton", &TColumnTitleDefValuesEh::TitleButton).Default(false);
    p.Prop("ToolTips", &TColumnTitleDefValuesEh::ToolTips).Default(false);
}

TPersistent* TColumnTitleDefValuesEh::GetOwner() const {
    return owner_;
}

// The grid is reached through the owning column defaults on each call. The result is null without
// an owner or when the owner has no grid, so callers test it before use.
TCustomDBGridEh* TColumnTitleDefValuesEh::Grid() const {
    return owner_ ? owner_->Grid() : nullptr;
}

// A source of another class is handed to the base class. Otherwise the copy goes through the
// setters where one exists, so the grid is told of a change; TitleButton and ToolTips are plain
// fields and are copied without a repaint.
void TColumnTitleDefValuesEh::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TColumnTitleDefValuesEh*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Alignment and colour come over where the source has them assigned: one the source leaves to its default (the
    // grid's FixedColor) stays as it is here.
    if (source->assigned_.Contains(cvdpTitleAlignmentEh)) SetAlignment(source->Alignment());
    if (source->assigned_.Contains(cvdpTitleColorEh)) SetColor(source->Color());
    // No assigned flag exists for this one, so it is copied whether or not the source ever set it.
    // The same holds for the remaining lines.
    SetEndEllipsis(source->EndEllipsis());
    TitleButton = source->TitleButton;
    ToolTips = source->ToolTips;
    SetOrientation(source->Orientation());
}

// Computed on each call and not cached: an unassigned title switches from left to centre as soon
// as the grid uses multi-line titles.
vcl::TAlignment TColumnTitleDefValuesEh::DefaultAlignment() const {
    TCustomDBGridEh* grid = Grid();
    return grid && grid->UseMultiTitle() ? taCenter : taLeftJustify;
}

vcl::TAlignment TColumnTitleDefValuesEh::Alignment() const {
    return assigned_.Contains(cvdpTitleAlignmentEh) ? alignment_ : DefaultAlignment();
}

// The early return needs the assigned flag as well as an equal value, so setting the value that is
// currently the default still pins it. Example: taLeftJustify set on an unassigned title stays
// left after UseMultiTitle is turned on, where an untouched title would turn to centre.
void TColumnTitleDefValuesEh::SetAlignment(vcl::TAlignment Value) {
    if (assigned_.Contains(cvdpTitleAlignmentEh) && Value == alignment_) return;
    alignment_ = Value;
    assigned_ += cvdpTitleAlignmentEh;
    if (TCustomDBGridEh* grid = Grid()) grid->LayoutChanged();
}

gdi::TColor TColumnTitleDefValuesEh::DefaultColor() const {
    TCustomDBGridEh* grid = Grid();
    return grid ? grid->FixedColor() : gdi::clBtnFace;
}

gdi::TColor TColumnTitleDefValuesEh::Color() const {
    return assigned_.Contains(cvdpTitleColorEh) ? color_ : DefaultColor();
}

// Pins the colour in the same way as SetAlignment, even when it equals the grid's FixedColor at
// that moment. A colour moves nothing, so a repaint is enough and no new layout is asked for.
void TColumnTitleDefValuesEh::SetColor(gdi::TColor Value) {
    if (assigned_.Contains(cvdpTitleColorEh) && Value == color_) return;
    color_ = Value;
    assigned_ += cvdpTitleColorEh;
    if (TCustomDBGridEh* grid = Grid()) grid->Invalidate();
}

void TColumnTitleDefValuesEh::SetEndEllipsis(bool Value) {
    if (Value == endEllipsis_) return;
    endEllipsis_ = Value;
    if (TCustomDBGridEh* grid = Grid()) grid->Invalidate();
}

// Turning the text can change the room a title needs, so this asks for a new layout and not just a
// repaint.
void TColumnTitleDefValuesEh::SetOrientation(TTextOrientationEh Value) {
    if (Value == orientation_) return;
    orientation_ = Value;
    if (TCustomDBGridEh* grid = Grid()) grid->LayoutChanged();
}

// Both conditions count, and the default is the current one. An assigned taLeftJustify is not
// stored while the grid's titles are single-line, because it equals the default, but is stored
// once UseMultiTitle makes the default taCenter.
bool TColumnTitleDefValuesEh::IsAlignmentStored() const {
    return assigned_.Contains(cvdpTitleAlignmentEh) && alignment_ != DefaultAlignment();
}

// An assigned colour that happens to match the grid's present FixedColor is left out of the stored
// form.
bool TColumnTitleDefValuesEh::IsColorStored() const {
    return assigned_.Contains(cvdpTitleColorEh) && color_ != DefaultColor();
}

// ---- TColumnDefValuesEh --------------------------------------------------------------------------------------------

TColumnDefValuesEh::TColumnDefValuesEh(TCustomDBGridEh* AGrid)
    : grid_(AGrid), title_(std::make_unique<TColumnTitleDefValuesEh>(this)) {}

TColumnDefValuesEh::~TColumnDefValuesEh() = default;

// The member pointers are those of TColumnDefValuesEh, aliased as C. Properties given a setter
// repaint the grid when they change; those bound straight to a field take the new value silently.
void TDBGridEhColumnDefValuesEh::DescribeClass(TClassBuilder& p) {
    using C = TColumnDefValuesEh;
    p.Prop("AlwaysShowEditButton", &C::AlwaysShowEditButton, &C::SetAlwaysShowEditButton).Default(false);
    p.Prop("AutoDropDown", &C::AutoDropDown).Default(false);
    p.Prop("DblClickNextVal", &C::DblClickNextVal).Default(false);
    p.Prop("DropDownShowTitles", &C::DropDownShowTitles).Default(false);
    p.Prop("DropDownSizing", &C::DropDownSizing).Default(false);
    p.Prop("EndEllipsis", &C::EndEllipsis, &C::SetEndEllipsis).Default(false);
    p.Prop("Title", &C::Title, &C::SetTitle);
    p.Prop("ToolTips", &C::ToolTips).Default(false);
}

TPersistent* TColumnDefValuesEh::GetOwner() const {
    return grid_;
}

// The title is copied into the existing title_ object, so pointers to it stay valid. The owning
// grid is not part of the copy.
void TColumnDefValuesEh::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TColumnDefValuesEh*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    title_->Assign(source->Title());
    SetAlwaysShowEditButton(source->AlwaysShowEditButton());
    SetEndEllipsis(source->EndEllipsis());
    AutoDropDown = source->AutoDropDown;
    DblClickNextVal = source->DblClickNextVal;
    ToolTips = source->ToolTips;
    DropDownSizing = source->DropDownSizing;
    DropDownShowTitles = source->DropDownShowTitles;
}

// Only a real change repaints, and defaults without a grid just keep the value.
void TColumnDefValuesEh::SetAlwaysShowEditButton(bool Value) {
    if (Value == alwaysShowEditButton_) return;
    alwaysShowEditButton_ = Value;
    if (grid_) grid_->Invalidate();
}

void TColumnDefValuesEh::SetEndEllipsis(bool Value) {
    if (Value == endEllipsis_) return;
    endEllipsis_ = Value;
    if (grid_) grid_->Invalidate();
}

// ---- TColumnDropDownBoxEh ------------------------------------------------------------------------------------------

TColumnDropDownBoxEh::TColumnDropDownBoxEh(TPersistent* AOwner)
    : owner_(AOwner), specRow_(std::make_unique<TSpecRowEh>(this)) {}

TColumnDropDownBoxEh::~TColumnDropDownBoxEh() = default;

void TColumnDropDownBoxEh::DescribeClass(TClassBuilder& p) {
    using C = TColumnDropDownBoxEh;
    p.Prop("AutoFitColWidths", &C::AutoFitColWidths).Default(true);
    p.Prop("ColumnDefValues", &C::ColumnDefValues, &C::SetColumnDefValues);
    // Columns are written only once they have been customised; see IsColumnsStored.
    p.Prop("Columns", &C::Columns, &C::SetColumns).Stored(&C::IsColumnsStored);
    p.Prop("ListSource", &C::ListSource, &C::SetListSource);
    p.Prop("Options", &C::Options, &C::SetOptions).Default(TDBLookupGridEhOptions{dlgColLinesEh});
    p.Prop("UseMultiTitle", &C::UseMultiTitle).Default(false);
}

// Part of these settings live in this object and part in the owner or its lookup grid. The latter
// are read and written through accessors that do nothing, or give null or an empty set, when there
// is no owner or grid.
void TColumnDropDownBoxEh::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TColumnDropDownBoxEh*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    Align = source->Align;
    AutoDrop = source->AutoDrop;
    AutoFitColWidths = source->AutoFitColWidths;
    // The source may have no lookup grid and so no defaults to give; the target then keeps its
    // own.
    if (TColumnDefValuesEh* defaults = source->ColumnDefValues()) SetColumnDefValues(defaults);
    // Only customised columns are copied. For any other source the target's columns are cleared,
    // so that earlier ones do not survive the assignment.
    if (source->IsColumnsStored())
        SetColumns(source->Columns());
    else if (TDBGridColumnsEh* columns = Columns())
        columns->Clear();
    SetOptions(source->Options());
    Rows = source->Rows;
    Width = source->Width;
    Sizable = source->Sizable;
    ShowTitles = source->ShowTitles;
    UseMultiTitle = source->UseMultiTitle;
    SetListSource(source->ListSource());
}

// Either step can fail: no lookup owner, or an owner without a grid. Nothing is cached, so a grid
// that appears later is found on the next call.
TColumnDefValuesEh* TColumnDropDownBoxEh::ColumnDefValues() const {
    ILookupGridOwner* owner = LookupOwner();
    TDBLookupGridEh* grid = owner ? owner->GetLookupGrid() : nullptr;
    return grid ? grid->ColumnDefValues() : nullptr;
}

// The values are copied into the lookup grid's own object and Value itself is not kept here.
// Without a lookup grid the call has no effect.
void TColumnDropDownBoxEh::SetColumnDefValues(TColumnDefValuesEh* Value) {
    if (TColumnDefValuesEh* defaults = ColumnDefValues()) defaults->Assign(Value);
}

TDBGridColumnsEh* TColumnDropDownBoxEh::Columns() const {
    ILookupGridOwner* owner = LookupOwner();
    TDBLookupGridEh* grid = owner ? owner->GetLookupGrid() : nullptr;
    return grid ? grid->Columns() : nullptr;
}

void TColumnDropDownBoxEh::SetColumns(TDBGridColumnsEh* Value) {
    if (TDBGridColumnsEh* columns = Columns()) columns->Assign(Value);
}

// False also when there is no lookup grid, which makes Assign take its clearing branch for such a
// source.
bool TColumnDropDownBoxEh::IsColumnsStored() const {
    TDBGridColumnsEh* columns = Columns();
    return columns && columns->State() == csCustomized;
}

// The source is kept here as well as passed on, so it can be read back without an owner. Setting
// the same source again returns early and does not reach the owner a second time.
void TColumnDropDownBoxEh::SetListSource(db::TDataSource* Value) {
    if (Value == listSource_) return;
    listSource_ = Value;
    if (ILookupGridOwner* owner = LookupOwner()) owner->SetDropDownBoxListSource(Value);
}

// The owner holds the options and no copy is kept here: without an owner they read as the empty
// set, and SetOptions drops what it is given.
TDBLookupGridEhOptions TColumnDropDownBoxEh::Options() const {
    ILookupGridOwner* owner = LookupOwner();
    return owner ? owner->GetOptions() : TDBLookupGridEhOptions{};
}

void TColumnDropDownBoxEh::SetOptions(TDBLookupGridEhOptions Value) {
    if (ILookupGridOwner* owner = LookupOwner()) owner->SetOptions(Value);
}
