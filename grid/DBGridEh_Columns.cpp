// Columns, titles and the column collection of the data-aware grid (see DBGridEh.h): the inherit-until-assigned
// attributes, the pass-through of default columns to their fields, default widths, field binding, sort markers and
// the collection's update rule.
// Not here: what a column shows for a record (DBGridEh_Values.cpp).
#include "grid/DBGridEh.h"
#include "grid/DBGridEhInplace.h"
#include "grid/DBLookupGridsEh.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <algorithm>

using namespace vcl;

namespace {

// Compares two fonts as a column compares its font with the default it follows.
bool Columns_SameFont(const TFont* a, const TFont* b) {
    // The handle stands for face, size and style, and the colour is no part of a GDI font, so both
    // have to match.
    return a->Handle() == b->Handle() && a->Color() == b->Color();
}

// Copies a default font into a font that follows it, without the copy counting as setting the font.
void Columns_FollowFont(TFont* own, const TFont* def, const TNotifyEvent& handler) {
    // A column outside any grid gives its own font as its default, so own and def can be the same
    // object; there is nothing to copy then, nor when def is null.
    if (!def || own == def || Columns_SameFont(own, def)) return;
    // With the handler still connected, the copy would mark the font as assigned and the column or
    // title would stop following its default from then on.
    own->OnChange = {};
    own->Assign(const_cast<TFont*>(def));
    // Put back so that a later change made directly to the font object counts as setting it.
    own->OnChange = handler;
}

} // namespace

// ---- TColumnTitleEh ------------------------------------------------------------------------------------------------

TColumnTitleEh::TColumnTitleEh(TColumnEh* Column) : column_(Column), font_(std::make_unique<TFont>()) {
    // A change made through the pointer that Font returns bypasses SetFont, so this handler is
    // what marks such a change as the title's own font.
    font_->OnChange = TNotifyEvent(this, &TColumnTitleEh::Title_FontChanged);
}

TColumnTitleEh::~TColumnTitleEh() = default;

void TColumnTitleEh::DescribeClass(TClassBuilder& p) {
    // Stored takes a test that runs when the form is written, which suits values whose default is
    // inherited; Default takes a fixed value to compare with.
    p.Prop("Alignment", &TColumnTitleEh::Alignment, &TColumnTitleEh::SetAlignment)
        .Stored(&TColumnTitleEh::IsAlignmentStored);
    p.Prop("Caption", &TColumnTitleEh::Caption, &TColumnTitleEh::SetCaption).Stored(&TColumnTitleEh::IsCaptionStored);
    p.Prop("Color", &TColumnTitleEh::Color, &TColumnTitleEh::SetColor)
        .Idents(ColorIdents())
        .Stored(&TColumnTitleEh::IsColorStored);
    p.Prop("EndEllipsis", &TColumnTitleEh::EndEllipsis, &TColumnTitleEh::SetEndEllipsis).Default(false);
    // Font is not const because reading it first brings an unassigned font up to date with its
    // default, hence the cast in the getter.
    p.Prop<TColumnTitleEh>(
         "Font", [](const TColumnTitleEh& t) { return const_cast<TColumnTitleEh&>(t).Font(); },
         [](TColumnTitleEh& t, TFont* v) { t.SetFont(v); })
        .Stored(&TColumnTitleEh::IsFontStored);
    p.Prop("Hint", &TColumnTitleEh::Hint).Default(std::string());
    p.Prop("ImageIndex", &TColumnTitleEh::ImageIndex, &TColumnTitleEh::SetImageIndex).Default(-1);
    p.Prop("Orientation", &TColumnTitleEh::Orientation, &TColumnTitleEh::SetOrientation).Default(tohHorizontal);
    p.Prop("SortIndex", &TColumnTitleEh::SortIndex, &TColumnTitleEh::SetSortIndex).Default(0);
    p.Prop("SortMarker", &TColumnTitleEh::SortMarker, &TColumnTitleEh::SetSortMarker).Default(smNoneEh);
    p.Prop("TitleButton", &TColumnTitleEh::TitleButton, &TColumnTitleEh::SetTitleButton).Default(false);
    p.Prop("ToolTips", &TColumnTitleEh::ToolTips, &TColumnTitleEh::SetToolTips).Default(false);
}

TPersistent* TColumnTitleEh::GetOwner() const {
    return column_;
}

bool TColumnTitleEh::Assigned(TColumnEhValue Value) const {
    // The flags of the title sit in the column's set beside the column's own, so a column can drop
    // both kinds at once, as its RestoreDefaults does.
    return column_->assigned_.Contains(Value);
}

void TColumnTitleEh::Mark(TColumnEhValue Value) {
    column_->assigned_.Include(Value);
}

// Alignment, colour, caption and font are copied only where the source has its own, so the rest
// keep what this title had. The title button, ellipsis, tool tips and orientation are set to what
// the source shows, inherited or not, and so become this title's own values.
void TColumnTitleEh::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TColumnTitleEh*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source->Assigned(cvTitleAlignment)) SetAlignment(source->Alignment());
    if (source->Assigned(cvTitleColor)) SetColor(source->Color());
    if (source->Assigned(cvTitleCaption)) {
        // Copied as the title's own caption, never passed on to a field.
        caption_ = source->Caption();
        Mark(cvTitleCaption);
        column_->Notify(false);
    }
    if (source->Assigned(cvTitleFont)) SetFont(source->Font());
    SetTitleButton(source->TitleButton());
    SetSortMarker(source->SortMarker());
    SetEndEllipsis(source->EndEllipsis());
    SetToolTips(source->ToolTips());
    SetOrientation(source->Orientation());
}

// Titles take their unassigned values from the title part of the grid's column defaults; the
// constant serves a column that is in no grid.
vcl::TAlignment TColumnTitleEh::DefaultAlignment() const {
    TCustomDBGridEh* grid = column_->GetGrid();
    return grid ? grid->ColumnDefValues()->Title()->Alignment() : taLeftJustify;
}

std::string TColumnTitleEh::DefaultCaption() const {
    // A field already bound answers without a search. Otherwise Field may look the field up by
    // name and bind it, and if there is none the plain field name serves as the caption.
    if (db::TField* field = column_->field_) return field->DisplayName();
    if (column_->GetGrid()) {
        if (db::TField* field = column_->Field()) return field->DisplayName();
    }
    return column_->FieldName();
}

gdi::TColor TColumnTitleEh::DefaultColor() const {
    TCustomDBGridEh* grid = column_->GetGrid();
    return grid ? grid->ColumnDefValues()->Title()->Color() : gdi::clBtnFace;
}

TFont* TColumnTitleEh::DefaultFont() const {
    TCustomDBGridEh* grid = column_->GetGrid();
    // Without a grid the title follows the column's font, which is why Column_FontChanged
    // refreshes the title as well.
    return grid ? grid->TitleFont() : column_->Font();
}

vcl::TAlignment TColumnTitleEh::Alignment() const {
    return Assigned(cvTitleAlignment) ? alignment_ : DefaultAlignment();
}

void TColumnTitleEh::SetAlignment(vcl::TAlignment Value) {
    // Equality with the member alone does not end the call: while the flag is missing the member
    // is not what the title shows, so setting that same value must still mark it as assigned.
    if (Assigned(cvTitleAlignment) && Value == alignment_) return;
    alignment_ = Value;
    Mark(cvTitleAlignment);
    column_->Notify(false);
}

std::string TColumnTitleEh::Caption() const {
    return Assigned(cvTitleCaption) ? caption_ : DefaultCaption();
}

void TColumnTitleEh::SetCaption(const std::string& Value) {
    // On a default column the caption is the field's display label. Neither the member nor the
    // flag is touched, so the title goes on reading its text from the field through
    // DefaultCaption.
    if (column_->PassThrough()) {
        column_->Field()->SetDisplayLabel(Value);
        column_->Notify(false);
        return;
    }
    if (Assigned(cvTitleCaption) && Value == caption_) return;
    caption_ = Value;
    Mark(cvTitleCaption);
    column_->Notify(false);
}

gdi::TColor TColumnTitleEh::Color() const {
    return Assigned(cvTitleColor) ? color_ : DefaultColor();
}

void TColumnTitleEh::SetColor(gdi::TColor Value) {
    if (Assigned(cvTitleColor) && Value == color_) return;
    color_ = Value;
    Mark(cvTitleColor);
    column_->Notify(false);
}

bool TColumnTitleEh::EndEllipsis() const {
    if (Assigned(cvTitleEndEllipsis)) return endEllipsis_;
    TCustomDBGridEh* grid = column_->GetGrid();
    return grid && grid->ColumnDefValues()->Title()->EndEllipsis();
}

void TColumnTitleEh::SetEndEllipsis(bool Value) {
    if (Assigned(cvTitleEndEllipsis) && Value == endEllipsis_) return;
    endEllipsis_ = Value;
    Mark(cvTitleEndEllipsis);
    column_->Notify(false);
}

TFont* TColumnTitleEh::Font() {
    // The title keeps one font object for its whole life and refreshes its contents on reading, so
    // a pointer from an earlier call sees the new default too.
    if (!Assigned(cvTitleFont))
        Columns_FollowFont(font_.get(), DefaultFont(), TNotifyEvent(this, &TColumnTitleEh::Title_FontChanged));
    return font_.get();
}

void TColumnTitleEh::SetFont(TFont* Value) {
    font_->Assign(Value);
    // The change handler marks the font as well, but this flag does not depend on the assignment
    // reporting a change: setting a font equal to the default still makes it the title's own.
    Mark(cvTitleFont);
}

void TColumnTitleEh::Title_FontChanged(TObject*) {
    Mark(cvTitleFont);
    // The other title setters pass false here; a new title font passes true, as RestoreDefaults
    // does when it takes an own font away.
    column_->Notify(true);
}

void TColumnTitleEh::RefreshDefaultFont() {
    // Does what Font does without handing the font out. The column calls it when its own font
    // changes and once the column has joined its collection, since either can change which default
    // applies.
    if (!Assigned(cvTitleFont))
        Columns_FollowFont(font_.get(), DefaultFont(), TNotifyEvent(this, &TColumnTitleEh::Title_FontChanged));
}

TTextOrientationEh TColumnTitleEh::Orientation() const {
    if (Assigned(cvTitleOrientation)) return orientation_;
    TCustomDBGridEh* grid = column_->GetGrid();
    return grid ? grid->ColumnDefValues()->Title()->Orientation() : tohHorizontal;
}

void TColumnTitleEh::SetOrientation(TTextOrientationEh Value) {
    if (Assigned(cvTitleOrientation) && Value == orientation_) return;
    orientation_ = Value;
    Mark(cvTitleOrientation);
    column_->Notify(false);
}

bool TColumnTitleEh::TitleButton() const {
    if (Assigned(cvTitleButton)) return titleButton_;
    TCustomDBGridEh* grid = column_->GetGrid();
    return grid && grid->ColumnDefValues()->Title()->TitleButton;
}

void TColumnTitleEh::SetTitleButton(bool Value) {
    if (Assigned(cvTitleButton) && Value == titleButton_) return;
    titleButton_ = Value;
    Mark(cvTitleButton);
    column_->Notify(false);
}

bool TColumnTitleEh::ToolTips() const {
    if (Assigned(cvTitleToolTips)) return toolTips_;
    TCustomDBGridEh* grid = column_->GetGrid();
    return grid && grid->ColumnDefValues()->Title()->ToolTips;
}

void TColumnTitleEh::SetToolTips(bool Value) {
    if (Assigned(cvTitleToolTips) && Value == toolTips_) return;
    toolTips_ = Value;
    Mark(cvTitleToolTips);
}

void TColumnTitleEh::SetImageIndex(int Value) {
    // The image index has no assigned flag and inherits nothing. The grid is laid out directly,
    // even for an unchanged value and even while the collection is being updated.
    imageIndex_ = Value;
    if (TCustomDBGridEh* grid = column_->GetGrid()) grid->LayoutChanged();
}

bool TColumnTitleEh::IsAlignmentStored() const {
    // The comparison is with the default at the time of writing. An own centred alignment under a
    // centred default is left out, so after loading the title follows the default again.
    return Assigned(cvTitleAlignment) && alignment_ != DefaultAlignment();
}

bool TColumnTitleEh::IsCaptionStored() const {
    return Assigned(cvTitleCaption) && caption_ != DefaultCaption();
}

bool TColumnTitleEh::IsColorStored() const {
    return Assigned(cvTitleColor) && color_ != DefaultColor();
}

bool TColumnTitleEh::IsFontStored() const {
    // Unlike colour or alignment, an own font is written even if it equals the default.
    return Assigned(cvTitleFont);
}

// Sets the marker and keeps three things in step: each title's sort index, the markers of the
// other columns, and the grid's list of sort-marked columns. With multiple marking a newly marked
// column goes to the end of the order and a cleared one closes its gap; without it the column
// replaces whichever was marked.
void TColumnTitleEh::SetSortMarker(TSortMarkerEh Value) {
    if (Value == sortMarker_) return;
    sortMarker_ = Value;
    TCustomDBGridEh* grid = column_->GetGrid();
    auto* columns = dynamic_cast<TDBGridColumnsEh*>(column_->Collection());
    // Without a grid, or while the collection is being updated, only the marker is recorded.
    // Update then has the grid bring its sort-marked columns up to date when the whole collection
    // is reported as changed.
    if (!grid || !columns || columns->UpdateCount() > 0) return;
    TColumnsEhList& marked = grid->SortMarkedColumnsList();
    if (grid->OptionsEh().Contains(dghMultiSortMarking)) {
        if (Value != smNoneEh) {
            // A column that already has a place keeps it, so turning the marker from down to up
            // leaves both its index and the list alone.
            if (sortIndex_ == 0) {
                // The new index is one more than the number of columns that hold one: with indexes
                // 1 and 2 taken, this column becomes 3. Its own index is 0 here, so it does not
                // count itself.
                int withIndex = 0;
                for (int i = 0; i < columns->Count(); ++i)
                    if (columns->GetColumn(i)->Title()->sortIndex_ != 0) ++withIndex;
                sortIndex_ = withIndex + 1;
                marked.push_back(column_);
            }
        } else {
            // Only a column that holds a place in the sort order leaves a gap for those after it to close; one that
            // got its marker without a place (while the columns were updated) leaves the others as they are.
            if (sortIndex_ > 0)
                for (int i = 0; i < columns->Count(); ++i) {
                    // With indexes A=1, B=2 and C=3, clearing B turns C into 2 and leaves A at 1,
                    // so the order stays without gaps.
                    TColumnTitleEh* title = columns->GetColumn(i)->Title();
                    if (title->sortIndex_ > sortIndex_) --title->sortIndex_;
                }
            // The index is set to 0 only after the loop, which compares the other columns with the
            // old value.
            std::erase(marked, column_);
            sortIndex_ = 0;
        }
    } else if (Value != smNoneEh) {
        // The members of the other titles are written directly. Going through SetSortMarker would
        // clear the list and send a notification for each of them, while the one notification at
        // the end is enough.
        for (int i = 0; i < columns->Count(); ++i) {
            TColumnTitleEh* title = columns->GetColumn(i)->Title();
            if (title != this) {
                title->sortMarker_ = smNoneEh;
                title->sortIndex_ = 0;
            }
        }
        sortIndex_ = 1;
        // The list is replaced by this one column, to match the single index 1.
        marked.assign(1, column_);
    } else {
        sortIndex_ = 0;
        marked.clear();
    }
    column_->Notify(false);
}

// Moves a marked column to another place by trading places with the column that holds it. With A=1
// and B=2, asking for 2 on A gives A=2 and B=1. An index that no other column holds changes
// nothing.
void TColumnTitleEh::SetSortIndex(int Value) {
    if (Value < 0) Value = 0;
    if (Value == sortIndex_) return;
    auto* columns = dynamic_cast<TDBGridColumnsEh*>(column_->Collection());
    // During an update, or outside a grid's collection, the value is taken as it comes, because
    // the column that holds the index now may not be there yet or may still change.
    if (!columns || columns->UpdateCount() > 0) {
        sortIndex_ = Value;
        return;
    }
    // A column without a marker takes no part in the sort order, so it has no place to exchange.
    if (sortMarker_ == smNoneEh) return;
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnEh* other = columns->GetColumn(i);
        if (other == column_ || other->Title()->sortIndex_ != Value) continue;
        // The two columns exchange indexes and places in the sort-marked list.
        other->Title()->sortIndex_ = sortIndex_;
        sortIndex_ = Value;
        if (TCustomDBGridEh* grid = column_->GetGrid()) {
            TColumnsEhList& marked = grid->SortMarkedColumnsList();
            // The list may lack one of the two, for example a column whose marker was set during
            // an update; it is reordered only if both are found.
            auto a = std::find(marked.begin(), marked.end(), column_);
            auto b = std::find(marked.begin(), marked.end(), other);
            if (a != marked.end() && b != marked.end()) std::iter_swap(a, b);
        }
        column_->Notify(false);
        return;
    }
}

// Steps the marker on. With KeepMulti it runs none, down, up, down, so the column stays in the
// sort order; without it, up goes back to none and the column leaves the order.
void TColumnTitleEh::SetNextSortMarkerValue(bool KeepMulti) {
    auto* columns = dynamic_cast<TDBGridColumnsEh*>(column_->Collection());
    // The others are cleared first, through the setter, so their places close up before this
    // column changes: under multiple marking a column with index 2 moves to 1 here.
    if (!KeepMulti && columns)
        for (int i = 0; i < columns->Count(); ++i)
            if (columns->GetColumn(i) != column_) columns->GetColumn(i)->Title()->SetSortMarker(smNoneEh);
    switch (sortMarker_) {
    case smNoneEh: SetSortMarker(smDownEh); break;
    case smDownEh: SetSortMarker(smUpEh); break;
    case smUpEh: SetSortMarker(KeepMulti ? smDownEh : smNoneEh); break;
    }
}

// Returns the room the title gives to the sort marker and its number, reduced in steps when the
// column is narrow, down to 0 when nothing fits. Relies on the column's current width.
int TColumnTitleEh::GetSortMarkingWidth() {
    if (sortIndex_ == 0) return 0;
    TCustomDBGridEh* grid = column_->GetGrid();
    int width = 16;
    int numberWidth = 0;
    // The number is measured only if several columns are marked; a single one needs no place in an
    // order shown.
    if (grid && grid->SortMarkedColumns().size() > 1) {
        numberWidth = grid->MeasureText(SortMarkerFont, std::to_string(sortIndex_));
        width += numberWidth;
    }
    const int room = column_->Width() - 4;
    if (width > room) {
        // With a number 6 wide the full width is 22. A column of 20 leaves room for 16, so the
        // width falls to 8. A column of 10 leaves 6, and the second step takes off 6 + 2, which
        // brings it to 0, as it does for any number width.
        width -= 14;
        if (width > room) width -= numberWidth + 2;
    }
    return width;
}

void TColumnTitleEh::RestoreDefaults() {
    // Read before the flags are cleared, since the notification at the end needs to know whether
    // the title had its own font.
    const bool fontAssigned = Assigned(cvTitleFont);
    // Only the flags of the title are taken out, so the column keeps its own. The sort marker,
    // sort index, hint and image index have no flag and stay as they are.
    column_->assigned_ -= TColumnEhValues{cvTitleColor,  cvTitleCaption,     cvTitleAlignment, cvTitleFont,
                                          cvTitleButton, cvTitleEndEllipsis, cvTitleToolTips,  cvTitleOrientation};
    caption_.clear();
    // Works only once the font flag is gone, so it has to follow the clearing above.
    RefreshDefaultFont();
    column_->Notify(fontAssigned);
}

// ---- TColumnEh -----------------------------------------------------------------------------------------------------

TColumnEh::TColumnEh(TCollection* Collection) : TCollectionItem(nullptr) {
    // The grid is taken from the argument because GetGrid goes through Collection, which is not
    // set until SetCollection runs further down. Layout is held from here until the column is
    // complete.
    TCustomDBGridEh* grid = nullptr;
    if (auto* columns = dynamic_cast<TDBGridColumnsEh*>(Collection)) grid = columns->Grid();
    if (grid) grid->BeginLayout();
    try {
        font_ = std::make_unique<TFont>();
        // Copied before the handler is connected, so that starting with the grid's font does not
        // mark it as the column's own.
        if (grid) font_->Assign(grid->Font());
        font_->OnChange = TNotifyEvent(this, &TColumnEh::Column_FontChanged);
        title_ = std::make_unique<TColumnTitleEh>(this);
        dropDownBox_ = std::make_unique<TColumnDropDownBoxEh>(this);
        mruList_ = std::make_unique<TMRUListEh>(this);
        specRow_ = std::make_unique<TSpecRowEh>(this);
        specRow_->OnChanged = TNotifyEvent(this, &TColumnEh::SpecRowChanged);
        imageChangeLink_ = std::make_unique<TChangeLink>();
        imageChangeLink_->OnChange = TNotifyEvent(this, &TColumnEh::Column_ImageListChanged);
        // The column joins only after its parts exist: from here on the grid can reach it and ask
        // for its title, font or width.
        SetCollection(Collection);
        // The title was made before the column had a collection; now its default is the grid's
        // title font instead of the column's font.
        title_->RefreshDefaultFont();
        // Taken after joining, since a column without a grid would give the fixed width of 64.
        InitWidth = Width();
    } catch (...) {
        // BeginLayout must be matched on failure too, or the grid would keep its layout held.
        if (grid) grid->EndLayout();
        throw;
    }
    if (grid) grid->EndLayout();
}

TColumnEh::~TColumnEh() {
    // The grid keeps plain pointers in these two lists, so the column takes itself out while its
    // collection still leads to the grid; the base class destructor runs after this body.
    if (TCustomDBGridEh* grid = GetGrid()) {
        std::erase(grid->sortMarkedColumns_, this);
        std::erase(grid->visibleColumns_, this);
    }
    // The image list would otherwise go on calling a change link that is destroyed together with
    // the column.
    if (imageList_) imageList_->UnRegisterChanges(imageChangeLink_.get());
}

// Tells whether an own value differs from the one the column would inherit, by reading the same
// getter with the flag and without it. It suits attributes whose getter chooses between own and
// inherited by that flag. An unassigned one is not stored.
template <class V> bool TColumnEh::Column_StoredIfDifferent(TColumnEhValue Flag, V (TColumnEh::*Getter)() const) const {
    if (!IsAssigned(Flag)) return false;
    // The default is what the column shows without its own value: the flag is taken away for one read.
    auto& self = const_cast<TColumnEh&>(*this);
    const V own = (this->*Getter)();
    self.assigned_ -= Flag;
    const V inherited = (this->*Getter)();
    // Restored before the comparison, without a notification, so the column ends as it began.
    self.assigned_ += Flag;
    return own != inherited;
}

namespace {

using Column_Publisher = void (*)(TClassBuilder&);
// Ties a property name to the function that declares it. The name serves as the key by which
// Publish selects entries; the name that reaches the form is the one passed to Prop.
struct Column_Property {
    std::string_view Name;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no further state.
    Column_Publisher Publish;
};

// Every published property of a column, in the order the form descriptions write them.
const Column_Property kColumn_Properties[] = {
    {"Alignment",
     [](TClassBuilder& p) {
         p.Prop("Alignment", &TColumnEh::Alignment, &TColumnEh::SetAlignment).Stored(&TColumnEh::IsAlignmentStored);
     }},
    {"AlwaysShowEditButton",
     [](TClassBuilder& p) {
         p.Prop("AlwaysShowEditButton", &TColumnEh::AlwaysShowEditButton, &TColumnEh::SetAlwaysShowEditButton)
             .Stored(&TColumnEh::IsAlwaysShowEditButtonStored);
     }},
    {"AutoDropDown",
     [](TClassBuilder& p) {
         p.Prop("AutoDropDown", &TColumnEh::AutoDropDown, &TColumnEh::SetAutoDropDown)
             .Stored(&TColumnEh::IsAutoDropDownStored);
     }},
    {"AutoFitColWidth",
     [](TClassBuilder& p) {
         p.Prop("AutoFitColWidth", &TColumnEh::AutoFitColWidth, &TColumnEh::SetAutoFitColWidth).Default(true);
     }},
    {"ButtonStyle",
     [](TClassBuilder& p) {
         p.Prop("ButtonStyle", &TColumnEh::ButtonStyle, &TColumnEh::SetButtonStyle).Default(cbsAuto);
     }},
    {"Checkboxes",
     [](TClassBuilder& p) {
         p.Prop("Checkboxes", &TColumnEh::Checkboxes, &TColumnEh::SetCheckboxes).Stored(&TColumnEh::IsCheckboxesStored);
     }},
    {"Color",
     [](TClassBuilder& p) {
         p.Prop("Color", &TColumnEh::Color, &TColumnEh::SetColor)
             .Idents(ColorIdents())
             .Stored(&TColumnEh::IsColorStored);
     }},
    {"DblClickNextVal",
     [](TClassBuilder& p) {
         p.Prop("DblClickNextVal", &TColumnEh::DblClickNextVal, &TColumnEh::SetDblClickNextVal)
             .Stored(&TColumnEh::IsDblClickNextValStored);
     }},
    {"DisplayFormat",
     [](TClassBuilder& p) {
         p.Prop("DisplayFormat", &TColumnEh::DisplayFormat, &TColumnEh::SetDisplayFormat).Default(std::string());
     }},
    {"DropDownBox",
     [](TClassBuilder& p) { p.Prop("DropDownBox", &TColumnEh::DropDownBox, &TColumnEh::SetDropDownBox); }},
    {"DropDownRows", [](TClassBuilder& p) { p.Prop("DropDownRows", &TColumnEh::DropDownRows).Default(7u); }},
    {"DropDownShowTitles",
     [](TClassBuilder& p) {
         p.Prop("DropDownShowTitles", &TColumnEh::DropDownShowTitles, &TColumnEh::SetDropDownShowTitles)
             .Stored(&TColumnEh::IsDropDownShowTitlesStored);
     }},
    {"DropDownSizing",
     [](TClassBuilder& p) {
         p.Prop("DropDownSizing", &TColumnEh::DropDownSizing, &TColumnEh::SetDropDownSizing)
             .Stored(&TColumnEh::IsDropDownSizingStored);
     }},
    {"DropDownSpecRow",
     [](TClassBuilder& p) { p.Prop("DropDownSpecRow", &TColumnEh::DropDownSpecRow, &TColumnEh::SetDropDownSpecRow); }},
    {"DropDownWidth",
     [](TClassBuilder& p) {
         p.Prop("DropDownWidth", &TColumnEh::DropDownWidth, &TColumnEh::SetDropDownWidth).Default(0);
     }},
    {"EditButtons",
     [](TClassBuilder& p) {
         // The getter casts const away because EditButtons is not a const method; the same holds
         // for the other entries written as a pair of lambdas.
         p.Prop<TColumnEh>(
              "EditButtons", [](const TColumnEh& c) { return const_cast<TColumnEh&>(c).EditButtons(); },
              [](TColumnEh& c, TEditButtonsEh* Value) { c.SetEditButtons(Value); })
             .Stored(&TColumnEh::IsEditButtonsStored);
     }},
    {"EditMask",
     [](TClassBuilder& p) {
         p.Prop("EditMask", &TColumnEh::EditMask, &TColumnEh::SetEditMask).Default(std::string());
     }},
    {"EndEllipsis",
     [](TClassBuilder& p) {
         p.Prop("EndEllipsis", &TColumnEh::EndEllipsis, &TColumnEh::SetEndEllipsis)
             .Stored(&TColumnEh::IsEndEllipsisStored);
     }},
    {"FieldName",
     [](TClassBuilder& p) {
         p.Prop("FieldName", &TColumnEh::FieldName, &TColumnEh::SetFieldName).Default(std::string());
     }},
    {"Font",
     [](TClassBuilder& p) {
         p.Prop<TColumnEh>(
              "Font", [](const TColumnEh& c) { return const_cast<TColumnEh&>(c).Font(); },
              [](TColumnEh& c, TFont* Value) { c.SetFont(Value); })
             .Stored(&TColumnEh::IsFontStored);
     }},
    {"Footer",
     [](TClassBuilder& p) {
         p.Prop<TColumnEh>(
             "Footer", [](const TColumnEh& c) { return const_cast<TColumnEh&>(c).Footer(); },
             [](TColumnEh& c, TColumnFooterEh* Value) { c.SetFooter(Value); });
     }},
    {"Footers",
     [](TClassBuilder& p) {
         p.Prop<TColumnEh>(
             "Footers", [](const TColumnEh& c) { return const_cast<TColumnEh&>(c).Footers(); },
             [](TColumnEh& c, TColumnFootersEh* Value) { c.SetFooters(Value); });
     }},
    {"ImageList", [](TClassBuilder& p) { p.Prop("ImageList", &TColumnEh::ImageList, &TColumnEh::SetImageList); }},
    {"ImeMode",
     [](TClassBuilder& p) {
         p.Prop("ImeMode", &TColumnEh::ImeMode, &TColumnEh::SetImeMode).Stored(&TColumnEh::IsImeModeStored);
     }},
    {"ImeName",
     [](TClassBuilder& p) {
         p.Prop("ImeName", &TColumnEh::ImeName, &TColumnEh::SetImeName).Stored(&TColumnEh::IsImeNameStored);
     }},
    {"Increment",
     [](TClassBuilder& p) { p.Prop("Increment", &TColumnEh::Increment).Stored(&TColumnEh::IsIncrementStored); }},
    {"KeyList",
     [](TClassBuilder& p) {
         // Reading through this getter creates the list if the column has none, so code that must
         // leave the column as it is tests the member instead.
         p.Prop<TColumnEh>(
              "KeyList", [](const TColumnEh& c) -> rtl::TStrings* { return const_cast<TColumnEh&>(c).KeyList(); },
              [](TColumnEh& c, rtl::TStrings* Value) { c.SetKeyList(Value); })
             .Stored(&TColumnEh::IsKeyListStored);
     }},
    {"LookupDisplayFields",
     [](TClassBuilder& p) {
         p.Prop("LookupDisplayFields", &TColumnEh::LookupDisplayFields, &TColumnEh::SetLookupDisplayFields)
             .Stored(&TColumnEh::IsLookupDisplayFieldsStored);
     }},
    {"MaxWidth",
     [](TClassBuilder& p) { p.Prop("MaxWidth", &TColumnEh::MaxWidth, &TColumnEh::SetMaxWidth).Default(0); }},
    {"MinWidth",
     [](TClassBuilder& p) { p.Prop("MinWidth", &TColumnEh::MinWidth, &TColumnEh::SetMinWidth).Default(0); }},
    {"MRUList", [](TClassBuilder& p) { p.Prop("MRUList", &TColumnEh::MRUList, &TColumnEh::SetMRUList); }},
    {"NotInKeyListIndex",
     [](TClassBuilder& p) {
         p.Prop("NotInKeyListIndex", &TColumnEh::NotInKeyListIndex, &TColumnEh::SetNotInKeyListIndex).Default(-1);
     }},
    {"PickList",
     [](TClassBuilder& p) {
         p.Prop<TColumnEh>(
              "PickList", [](const TColumnEh& c) -> rtl::TStrings* { return const_cast<TColumnEh&>(c).PickList(); },
              [](TColumnEh& c, rtl::TStrings* Value) { c.SetPickList(Value); })
             .Stored(&TColumnEh::IsPickListStored);
     }},
    {"PopupMenu", [](TClassBuilder& p) { p.Prop("PopupMenu", &TColumnEh::PopupMenu, &TColumnEh::SetPopupMenu); }},
    {"ReadOnly",
     [](TClassBuilder& p) {
         p.Prop("ReadOnly", &TColumnEh::ReadOnly, &TColumnEh::SetReadOnly).Stored(&TColumnEh::IsReadOnlyStored);
     }},
    {"STFilter",
     [](TClassBuilder& p) {
         p.Prop<TColumnEh>(
             "STFilter", [](const TColumnEh& c) { return const_cast<TColumnEh&>(c).STFilter(); },
             [](TColumnEh& c, TSTColumnFilterEh* Value) { c.SetSTFilter(Value); });
     }},
    {"Tag", [](TClassBuilder& p) { p.Prop("Tag", &TColumnEh::Tag).Default(intptr_t{0}); }},
    {"Title", [](TClassBuilder& p) { p.Prop("Title", &TColumnEh::Title, &TColumnEh::SetTitle); }},
    {"ToolTips",
     [](TClassBuilder& p) {
         p.Prop("ToolTips", &TColumnEh::ToolTips, &TColumnEh::SetToolTips).Stored(&TColumnEh::IsToolTipsStored);
     }},
    {"Visible", [](TClassBuilder& p) { p.Prop("Visible", &TColumnEh::Visible, &TColumnEh::SetVisible).Default(true); }},
    {"Width",
     [](TClassBuilder& p) {
         p.Prop("Width", &TColumnEh::Width, &TColumnEh::SetWidth).Stored(&TColumnEh::IsWidthStored);
     }},
    {"WordWrap",
     [](TClassBuilder& p) {
         p.Prop("WordWrap", &TColumnEh::WordWrap, &TColumnEh::SetWordWrap).Stored(&TColumnEh::IsWordWrapStored);
     }},
    {"OnDropDownBoxCheckButton",
     [](TClassBuilder& p) {
         p.Prop("OnDropDownBoxCheckButton", &TColumnEh::OnDropDownBoxCheckButton,
                &TColumnEh::SetOnDropDownBoxCheckButton);
     }},
    {"OnDropDownBoxDrawColumnCell",
     [](TClassBuilder& p) {
         p.Prop("OnDropDownBoxDrawColumnCell", &TColumnEh::OnDropDownBoxDrawColumnCell,
                &TColumnEh::SetOnDropDownBoxDrawColumnCell);
     }},
    {"OnDropDownBoxGetCellParams",
     [](TClassBuilder& p) {
         p.Prop("OnDropDownBoxGetCellParams", &TColumnEh::OnDropDownBoxGetCellParams,
                &TColumnEh::SetOnDropDownBoxGetCellParams);
     }},
    {"OnDropDownBoxSortMarkingChanged",
     [](TClassBuilder& p) {
         p.Prop("OnDropDownBoxSortMarkingChanged", &TColumnEh::OnDropDownBoxSortMarkingChanged,
                &TColumnEh::SetOnDropDownBoxSortMarkingChanged);
     }},
    {"OnDropDownBoxTitleBtnClick",
     [](TClassBuilder& p) {
         p.Prop("OnDropDownBoxTitleBtnClick", &TColumnEh::OnDropDownBoxTitleBtnClick,
                &TColumnEh::SetOnDropDownBoxTitleBtnClick);
     }},
    {"OnEditButtonClick", [](TClassBuilder& p) { p.Prop("OnEditButtonClick", &TColumnEh::OnEditButtonClick); }},
    {"OnEditButtonDown", [](TClassBuilder& p) { p.Prop("OnEditButtonDown", &TColumnEh::OnEditButtonDown); }},
    {"OnGetCellParams",
     [](TClassBuilder& p) { p.Prop("OnGetCellParams", &TColumnEh::OnGetCellParams, &TColumnEh::SetOnGetCellParams); }},
    {"OnNotInList", [](TClassBuilder& p) { p.Prop("OnNotInList", &TColumnEh::OnNotInList); }},
    {"OnUpdateData", [](TClassBuilder& p) { p.Prop("OnUpdateData", &TColumnEh::OnUpdateData); }},
};

} // namespace

bool TColumnEh::IsAlwaysShowEditButtonStored() const {
    return Column_StoredIfDifferent(cvAlwaysShowEditButton, &TColumnEh::AlwaysShowEditButton);
}
bool TColumnEh::IsAutoDropDownStored() const {
    return Column_StoredIfDifferent(cvAutoDropDown, &TColumnEh::AutoDropDown);
}
bool TColumnEh::IsCheckboxesStored() const {
    // Stored whenever it was set, without comparing: the default depends on the data type of the
    // field, and an explicit false on a Boolean field has to survive loading.
    return IsAssigned(cvCheckboxes);
}
bool TColumnEh::IsDblClickNextValStored() const {
    return Column_StoredIfDifferent(cvDblClickNextVal, &TColumnEh::DblClickNextVal);
}
bool TColumnEh::IsDropDownShowTitlesStored() const {
    return Column_StoredIfDifferent(cvDropDownShowTitles, &TColumnEh::DropDownShowTitles);
}
bool TColumnEh::IsDropDownSizingStored() const {
    return Column_StoredIfDifferent(cvDropDownSizing, &TColumnEh::DropDownSizing);
}
bool TColumnEh::IsEndEllipsisStored() const {
    return Column_StoredIfDifferent(cvEndEllipsis, &TColumnEh::EndEllipsis);
}
bool TColumnEh::IsImeModeStored() const {
    return Column_StoredIfDifferent(cvImeMode, &TColumnEh::ImeMode);
}
bool TColumnEh::IsImeNameStored() const {
    return Column_StoredIfDifferent(cvImeName, &TColumnEh::ImeName);
}
bool TColumnEh::IsIncrementStored() const {
    return Increment != 1.0;
}
// The lists are not made for the test: a column with a pick-list object counts as a key pick list.
bool TColumnEh::IsKeyListStored() const {
    return keyList_ && keyList_->Count() > 0;
}
bool TColumnEh::IsLookupDisplayFieldsStored() const {
    return Column_StoredIfDifferent(cvLookupDisplayFields, &TColumnEh::LookupDisplayFields);
}
bool TColumnEh::IsPickListStored() const {
    return pickList_ && pickList_->Count() > 0;
}
bool TColumnEh::IsToolTipsStored() const {
    return Column_StoredIfDifferent(cvToolTips, &TColumnEh::ToolTips);
}
bool TColumnEh::IsWordWrapStored() const {
    return Column_StoredIfDifferent(cvWordWrap, &TColumnEh::WordWrap);
}

void TColumnEh::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    // The entries are published in the order of the table, whatever the order of Names, and a name
    // that the table does not have is passed over in silence.
    for (const Column_Property& property : kColumn_Properties)
        if (std::find(Names.begin(), Names.end(), property.Name) != Names.end()) property.Publish(p);
}

void TDBGridColumnEh::DescribeClass(TClassBuilder& p) {
    // Every property of the table.
    for (const Column_Property& property : kColumn_Properties) property.Publish(p);
}

// ---- the drop-down lookup grid --------------------------------------------------------------------------------------

TPopupDataGridEh* TColumnEh::GetDataList() const {
    // The list is made on first need, even from a const method, and starts hidden. It has no owner
    // component; dataList_ holds it.
    if (!dataList_) {
        dataList_.reset(new TPopupDataGridEh(nullptr));
        dataList_->SetVisible(false);
    }
    return dataList_.get();
}

TDBLookupGridEh* TColumnEh::GetLookupGrid() const {
    return GetDataList();
}

TDBLookupGridEhOptions TColumnEh::GetOptions() const {
    // Answers without making a list: until there is one, the option for column lines stands for
    // its settings.
    return dataList_ ? dataList_->LookupOptions() : TDBLookupGridEhOptions{dlgColLinesEh};
}

void TColumnEh::SetOptions(TDBLookupGridEhOptions Value) {
    // Comparing first means that setting the options already in force does not create a data list.
    if (Value != GetOptions()) GetDataList()->SetLookupOptions(Value);
}

void TColumnEh::DropDown() {
    TCustomDBGridEh* grid = GetGrid();
    // The list opens from the cell editor, so the call does nothing unless the grid is in edit
    // mode with an editor of the expected class.
    if (!grid || !grid->EditorMode()) return;
    if (auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor())) editor->DropDown();
}

// Reading one makes no data list: a column without one has none of its events.
#define COLUMN_DATALIST_EVENT(Name, Type, Member)                                                                      \
    Type TColumnEh::Name() const {                                                                                     \
        return dataList_ ? dataList_->Member : Type();                                                                 \
    }                                                                                                                  \
    void TColumnEh::Set##Name(Type Value) {                                                                            \
        GetDataList()->Member = Value;                                                                                 \
    }
// The column keeps no copy of these handlers. A setter puts the handler straight into the data
// list and so creates it, even when the handler is empty.
COLUMN_DATALIST_EVENT(OnDropDownBoxCheckButton,
                      vcl::TEvent<void(vcl::TObject* Sender, int ACol, TColumnEh* Column, bool& Enabled)>,
                      OnCheckButton)
COLUMN_DATALIST_EVENT(OnDropDownBoxDrawColumnCell, TDrawColumnEhCellEvent, OnDrawColumnCell)
COLUMN_DATALIST_EVENT(OnDropDownBoxGetCellParams, TGetCellEhParamsEvent, OnGetCellParams)
COLUMN_DATALIST_EVENT(OnDropDownBoxSortMarkingChanged, vcl::TNotifyEvent, OnSortMarkingChanged)
COLUMN_DATALIST_EVENT(OnDropDownBoxTitleBtnClick, TTitleEhClickEvent, OnTitleBtnClick)
#undef COLUMN_DATALIST_EVENT

TCustomDBGridEh* TColumnEh::GetGrid() const {
    // Gives null for a column without a collection and for one whose collection was made without a
    // grid, as the simple TColumnsWrapper constructor does, so callers test the result.
    auto* columns = dynamic_cast<TDBGridColumnsEh*>(Collection());
    return columns ? columns->Grid() : nullptr;
}

std::string TColumnEh::GetDisplayName() const {
    return fieldName_.empty() ? TCollectionItem::GetDisplayName() : fieldName_;
}

void TColumnEh::InvalidateGrid() {
    if (TCustomDBGridEh* grid = GetGrid()) grid->Invalidate();
}

// A default column of an active grid passes alignment, read-only state and title caption on to its field.
bool TColumnEh::PassThrough() const {
    TCustomDBGridEh* grid = GetGrid();
    // The field is tested last and is part of the result: when this holds, the setters use Field
    // without testing it again.
    return SeenPassthrough() && grid && grid->DataLink()->Active() && Field();
}

// Moving a default column moves the grid column only: the dataset keeps its field order, so code that reads the
// record field by field (a draw saved as text) never sees the fields of a moved column exchanged.
void TColumnEh::SetIndex(int Value) {
    TCollectionItem::SetIndex(Value);
}

// ---- the field -----------------------------------------------------------------------------------------------------

db::TField* TColumnEh::Field() const {
    // Finds the field by name on first use and keeps the pointer, so a column named before its
    // dataset was ready binds itself later, when something asks.
    if (field_) return field_;
    TCustomDBGridEh* grid = GetGrid();
    if (fieldName_.empty() || !grid) return nullptr;
    db::TDataSet* dataSet = grid->DataLink()->DataSet();
    if (!dataSet) return nullptr;
    // A closed dataset with default fields has no field objects yet, since these are created when
    // it opens, so the search waits.
    if (!dataSet->Active() && dataSet->DefaultFields()) return nullptr;
    if (db::TField* found = dataSet->FindField(fieldName_)) {
        // Kept before the footers are updated, so that a further request for the field from there
        // returns at once instead of searching again.
        field_ = found;
        fieldName_ = found->FieldName();
        // The footers' aggregates name the field as the dataset spells it.
        const_cast<TColumnEh*>(this)->EnsureSumValues();
    }
    return field_;
}

// Binds the column to a field or releases it. A stored column keeps its name and settings when the
// field goes, so it can bind again; a default column exists for its field alone, so it loses the
// name and starts again from the defaults.
void TColumnEh::SetField(db::TField* Value) {
    if (Value == field_) return;
    field_ = Value;
    if (Value) fieldName_ = Value->FieldName();
    if (!stored_) {
        if (!Value) fieldName_.clear();
        // Runs with field_ already changed, so the inherited values and the initial width come
        // from the new field.
        RestoreDefaults();
        InitWidth = Width();
    }
    // A footer sum or average set before the column had its field aggregates the field now.
    EnsureSumValues();
    Notify(false);
}

void TColumnEh::SetFieldName(const std::string& Value) {
    db::TField* field = nullptr;
    TCustomDBGridEh* grid = GetGrid();
    // While the form loads no field is searched for; Field does it later by name.
    if (grid && !grid->IsLoading() && !Value.empty())
        if (db::TDataSet* dataSet = grid->DataLink()->DataSet())
            if (dataSet->Active() || !dataSet->DefaultFields()) field = dataSet->FindField(Value);
    fieldName_ = Value;
    // With the pointer cleared, a field that is found counts as a new binding even if it is the
    // same object as before. If none is found, SetField sees no change and returns at once, so a
    // default column does not have its new name wiped.
    field_ = nullptr;
    SetField(field);
    if (!field) fieldName_ = Value;
    InitWidth = Width();
    Notify(false);
}

// ---- inherited attributes ------------------------------------------------------------------------------------------

vcl::TAlignment TColumnEh::DefaultAlignment() const {
    // The cast requires db::TAlignment and vcl::TAlignment to list the same values in the same
    // order, and SetAlignment casts back on the same condition.
    if (db::TField* field = Field()) return static_cast<vcl::TAlignment>(field->Alignment());
    return taLeftJustify;
}

vcl::TAlignment TColumnEh::Alignment() const {
    return IsAssigned(cvAlignment) ? alignment_ : DefaultAlignment();
}

void TColumnEh::SetAlignment(vcl::TAlignment Value) {
    // The value goes to the field and no flag is set here, so the column goes on showing it as an
    // inherited value.
    if (PassThrough()) {
        Field()->SetAlignment(static_cast<db::TAlignment>(Value));
        Notify(false);
        return;
    }
    if (IsAssigned(cvAlignment) && Value == alignment_) return;
    alignment_ = Value;
    assigned_ += cvAlignment;
    Notify(false);
}

bool TColumnEh::IsAlignmentStored() const {
    return IsAssigned(cvAlignment) && alignment_ != DefaultAlignment();
}

gdi::TColor TColumnEh::DefaultColor() const {
    TCustomDBGridEh* grid = GetGrid();
    return grid ? grid->Color() : gdi::clWindow;
}

gdi::TColor TColumnEh::Color() const {
    return IsAssigned(cvColor) ? color_ : DefaultColor();
}

void TColumnEh::SetColor(gdi::TColor Value) {
    if (IsAssigned(cvColor) && Value == color_) return;
    color_ = Value;
    assigned_ += cvColor;
    Notify(false);
}

bool TColumnEh::IsColorStored() const {
    return IsAssigned(cvColor) && color_ != DefaultColor();
}

TFont* TColumnEh::DefaultFont() const {
    TCustomDBGridEh* grid = GetGrid();
    // Without a grid the font is its own default, and Columns_FollowFont leaves it alone because
    // both pointers are equal.
    return grid ? grid->Font() : font_.get();
}

TFont* TColumnEh::Font() {
    if (!IsAssigned(cvFont))
        Columns_FollowFont(font_.get(), DefaultFont(), TNotifyEvent(this, &TColumnEh::Column_FontChanged));
    return font_.get();
}

void TColumnEh::SetFont(TFont* Value) {
    font_->Assign(Value);
    // Set here as well as in the change handler, so that assigning a font equal to the present one
    // still makes it the column's own.
    assigned_ += cvFont;
    Notify(false);
}

void TColumnEh::Column_FontChanged(TObject*) {
    assigned_ += cvFont;
    // A title outside a grid follows this font. Inside a grid its default is the grid's title
    // font, which this does not alter.
    title_->RefreshDefaultFont();
    Notify(false);
}

bool TColumnEh::IsFontStored() const {
    return IsAssigned(cvFont);
}

bool TColumnEh::DefaultReadOnly() const {
    TCustomDBGridEh* grid = GetGrid();
    db::TField* field = Field();
    // Either the grid or the field is enough to make the column read-only by default; a missing
    // grid or field does not count against editing.
    return (grid && grid->ReadOnly()) || (field && field->ReadOnly());
}

bool TColumnEh::ReadOnly() const {
    return IsAssigned(cvReadOnly) ? readOnly_ : DefaultReadOnly();
}

void TColumnEh::SetReadOnly(bool Value) {
    if (PassThrough()) {
        Field()->SetReadOnly(Value);
        Notify(false);
        return;
    }
    if (IsAssigned(cvReadOnly) && Value == readOnly_) return;
    readOnly_ = Value;
    assigned_ += cvReadOnly;
    Notify(false);
}

bool TColumnEh::IsReadOnlyStored() const {
    return IsAssigned(cvReadOnly) && readOnly_ != DefaultReadOnly();
}

int TColumnEh::DefaultWidth() const {
    TCustomDBGridEh* grid = GetGrid();
    // The width is a fixed 64 without a grid and the grid's default column width without a field;
    // otherwise it follows the field's display width.
    if (!grid) return 64;
    db::TField* field = Field();
    if (!field) return grid->DefaultColWidth();
    const TCustomDBGridEh::FontMetricsEh m = grid->MeasureFont(const_cast<TColumnEh*>(this)->Font());
    // With digits 7 wide, no overhang and a display width of 10 characters, the column becomes 7 *
    // 10 + 0 + 4 = 74 wide.
    return m.ZeroWidth * field->DisplayWidth() + m.Overhang + 4;
}

int TColumnEh::Width() const {
    return IsAssigned(cvWidth) ? width_ : DefaultWidth();
}

void TColumnEh::SetWidth(int Value) {
    // Held to what a grid cell can be (a stored width near the integer limits); -1 stands for no width.
    Value = std::clamp(Value, -1, kGridMaxCellExtent);
    TCustomDBGridEh* grid = GetGrid();
    db::TField* field = Field();
    if (grid && field && !stored_ && Value >= 0) {
        // A default column's width goes back to its field as a count of characters.
        const TCustomDBGridEh::FontMetricsEh m = grid->MeasureFont(Font());
        // The reverse of DefaultWidth, rounded by half an average character. At 74 wide, with
        // digits of 7, an average of 6 and no overhang, (74 + 3 - 3) / 7 gives 10 characters back.
        // The test keeps a zero digit width out of the division.
        if (m.ZeroWidth > 0)
            field->SetDisplayWidth(std::max(0, (Value + m.AveCharWidth / 2 - m.Overhang - 3) / m.ZeroWidth));
    }
    // The width is not stored for a default column without one of its own while the grid lays
    // itself out for its data link; otherwise the column would stop following the field's display
    // width.
    if (!(grid && !stored_ && grid->InLayoutChangeFromDataLink() && !IsAssigned(cvWidth))) StoreWidth(Value);
    Notify(false);
}

void TColumnEh::StoreWidth(int Value) {
    // A value of -1 means no width, so what was stored before remains.
    if (Value == -1) return;
    // A width equal to the default stays unassigned. In the example at SetWidth, 74 matches the
    // default again once the field has its 10 characters, while 76 also gives 10 characters but
    // differs from 74 and is stored.
    if (!IsAssigned(cvWidth) && Value == DefaultWidth()) return;
    width_ = Value;
    assigned_ += cvWidth;
    // The limits apply only when above 0. The minimum is applied last and so wins over a smaller
    // maximum: 100 with a maximum of 50 and a minimum of 80 becomes 50 and then 80.
    if (maxWidth_ > 0 && width_ > maxWidth_) width_ = maxWidth_;
    if (minWidth_ > 0 && width_ < minWidth_) width_ = minWidth_;
}

bool TColumnEh::IsWidthStored() const {
    return IsAssigned(cvWidth) && width_ != DefaultWidth();
}

int TColumnEh::AllowableWidth(int W) const {
    // Checks a proposed width against the limits without changing the column; a limit of 0 or less
    // does not bind.
    if (maxWidth_ > 0 && W > maxWidth_) return maxWidth_;
    if (minWidth_ > 0 && W < minWidth_) return minWidth_;
    return W;
}

void TColumnEh::SetMaxWidth(int Value) {
    maxWidth_ = Value;
    // An own or inherited width beyond the new limit is cut at once through SetWidth, which on a
    // default column also reaches the field. Raising or removing the limit does not widen the
    // column again.
    if (Value > 0 && Value < Width()) SetWidth(Value);
}

void TColumnEh::SetMinWidth(int Value) {
    minWidth_ = Value;
    if (Value > 0 && Value > Width()) SetWidth(Value);
}

TImeMode TColumnEh::DefaultImeMode() const {
    TCustomDBGridEh* grid = GetGrid();
    return grid ? grid->ImeMode() : imeMode_;
}

TImeMode TColumnEh::ImeMode() const {
    return IsAssigned(cvImeMode) ? imeMode_ : DefaultImeMode();
}

void TColumnEh::SetImeMode(TImeMode Value) {
    // Setting the mode the column already inherits leaves it unassigned, so it goes on following
    // the grid. Once assigned, any value is kept, including one equal to the default.
    if (IsAssigned(cvImeMode) || Value != DefaultImeMode()) {
        imeMode_ = Value;
        assigned_ += cvImeMode;
    }
    Notify(false);
    // The grid is told in either case, so that the input method in use can match the column.
    if (TCustomDBGridEh* grid = GetGrid()) grid->UpdateIme();
}

std::string TColumnEh::DefaultImeName() const {
    TCustomDBGridEh* grid = GetGrid();
    return grid ? grid->ImeName() : imeName_;
}

std::string TColumnEh::ImeName() const {
    return IsAssigned(cvImeName) ? imeName_ : DefaultImeName();
}

void TColumnEh::SetImeName(const std::string& Value) {
    if (IsAssigned(cvImeName) || Value != DefaultImeName()) {
        imeName_ = Value;
        assigned_ += cvImeName;
    }
    Notify(false);
    if (TCustomDBGridEh* grid = GetGrid()) grid->UpdateIme();
}

bool TColumnEh::DefaultWordWrap() const {
    if (!GetGrid()) return false;
    db::TField* field = Field();
    if (!field) return false;
    // Only string and memo fields wrap by default; a column without a grid or a field does not.
    switch (field->DataType()) {
    case db::ftString:
    case db::ftMemo:
    case db::ftFmtMemo:
    case db::ftWideString: return true;
    default: return false;
    }
}

bool TColumnEh::WordWrap() const {
    return IsAssigned(cvWordWrap) ? wordWrap_ : DefaultWordWrap();
}

void TColumnEh::SetWordWrap(bool Value) {
    TCustomDBGridEh* grid = GetGrid();
    // While loading, the value is kept even if it equals the default of the moment: that default
    // depends on the field, which may not be bound yet, so the comparison would prove little.
    if (IsAssigned(cvWordWrap) || Value != DefaultWordWrap() || (grid && grid->IsLoading())) {
        wordWrap_ = Value;
        assigned_ += cvWordWrap;
    }
    Notify(false);
}

std::string TColumnEh::DefaultLookupDisplayFields() const {
    db::TField* field = Field();
    // For a lookup field this is the field of the lookup dataset whose value is shown, which makes
    // it the natural default.
    return field ? field->LookupResultField : std::string();
}

std::string TColumnEh::LookupDisplayFields() const {
    return IsAssigned(cvLookupDisplayFields) ? lookupDisplayFields_ : DefaultLookupDisplayFields();
}

void TColumnEh::SetLookupDisplayFields(const std::string& Value) {
    if (IsAssigned(cvLookupDisplayFields) || Value != DefaultLookupDisplayFields()) {
        lookupDisplayFields_ = Value;
        assigned_ += cvLookupDisplayFields;
    }
    Notify(false);
}

bool TColumnEh::DefaultCheckboxes() const {
    db::TField* field = Field();
    // Only a Boolean field gives check boxes by default, and this also decides the column type,
    // which tests them first.
    return field && field->DataType() == db::ftBoolean;
}

bool TColumnEh::Checkboxes() const {
    return IsAssigned(cvCheckboxes) ? checkboxes_ : DefaultCheckboxes();
}

void TColumnEh::SetCheckboxes(bool Value) {
    // Marked without comparing, so false can switch off the check boxes that a Boolean field
    // brings.
    checkboxes_ = Value;
    assigned_ += cvCheckboxes;
    Notify(false);
}

bool TColumnEh::AlwaysShowEditButton() const {
    if (IsAssigned(cvAlwaysShowEditButton)) return alwaysShowEditButton_;
    TCustomDBGridEh* grid = GetGrid();
    return grid && grid->ColumnDefValues()->AlwaysShowEditButton();
}
void TColumnEh::SetAlwaysShowEditButton(bool Value) {
    alwaysShowEditButton_ = Value;
    assigned_ += cvAlwaysShowEditButton;
    Notify(false);
}
bool TColumnEh::EndEllipsis() const {
    if (IsAssigned(cvEndEllipsis)) return endEllipsis_;
    TCustomDBGridEh* grid = GetGrid();
    return grid && grid->ColumnDefValues()->EndEllipsis();
}
void TColumnEh::SetEndEllipsis(bool Value) {
    endEllipsis_ = Value;
    assigned_ += cvEndEllipsis;
    Notify(false);
}

// The attributes whose default is a plain field of ColumnDefValues; they are set without a notification.
#define COLUMN_DEFVALUE_FIELD(Name, member, flag)                                                                      \
    bool TColumnEh::Name() const {                                                                                     \
        if (IsAssigned(flag)) return member;                                                                           \
        TCustomDBGridEh* grid = GetGrid();                                                                             \
        return grid && grid->ColumnDefValues()->Name;                                                                  \
    }                                                                                                                  \
    void TColumnEh::Set##Name(bool Value) {                                                                            \
        member = Value;                                                                                                \
        assigned_ += flag;                                                                                             \
    }
// Without an own value each of these reads the field of the same name in the grid's column
// defaults, and is false outside a grid.
COLUMN_DEFVALUE_FIELD(AutoDropDown, autoDropDown_, cvAutoDropDown)
COLUMN_DEFVALUE_FIELD(DblClickNextVal, dblClickNextVal_, cvDblClickNextVal)
COLUMN_DEFVALUE_FIELD(ToolTips, toolTips_, cvToolTips)
COLUMN_DEFVALUE_FIELD(DropDownSizing, dropDownSizing_, cvDropDownSizing)
COLUMN_DEFVALUE_FIELD(DropDownShowTitles, dropDownShowTitles_, cvDropDownShowTitles)
#undef COLUMN_DEFVALUE_FIELD

// ---- plain settings ------------------------------------------------------------------------------------------------

void TColumnEh::SetAutoFitColWidth(bool Value) {
    autoFitColWidth_ = Value;
    TCustomDBGridEh* grid = GetGrid();
    // In a running grid that fits its columns to the window, the column goes back to its initial
    // width, so the next fitting starts from that and not from a width already fitted.
    if (grid && grid->AutoFitColWidths() && !grid->IsLoading() && !grid->IsDesigning()) SetWidth(InitWidth);
    Notify(false);
}

void TColumnEh::SetButtonStyle(TColumnButtonStyleEh Value) {
    if (Value == buttonStyle_) return;
    buttonStyle_ = Value;
    Notify(false);
}

void TColumnEh::SetDisplayFormat(const std::string& Value) {
    if (Value == displayFormat_) return;
    displayFormat_ = Value;
    Notify(false);
}

void TColumnEh::SetEditMask(const std::string& Value) {
    if (Value == editMask_) return;
    editMask_ = Value;
    Notify(false);
}

void TColumnEh::SetDropDownWidth(int Value) {
    // -1: as wide as the list's columns; 0: as wide as the cell; more: that wide, held to what a window can be.
    Value = std::clamp(Value, -1, kGridMaxCellExtent);
    if (Value == dropDownWidth_) return;
    dropDownWidth_ = Value;
    Notify(false);
}

void TColumnEh::SetNotInKeyListIndex(int Value) {
    if (Value == notInKeyListIndex_) return;
    notInKeyListIndex_ = Value;
    InvalidateGrid();
}

void TColumnEh::SetVisible(bool Value) {
    if (Value == visible_) return;
    visible_ = Value;
    Notify(true);
}

rtl::TStringList* TColumnEh::KeyList() {
    if (!keyList_) keyList_ = std::make_unique<rtl::TStringList>();
    return keyList_.get();
}

void TColumnEh::SetKeyList(const rtl::TStrings* Value) {
    if (!Value) {
        // A null argument drops the list itself, and with it the reading of the column as one with
        // keys.
        keyList_.reset();
        return;
    }
    KeyList()->Assign(*Value);
    InvalidateGrid();
}

rtl::TStringList* TColumnEh::PickList() {
    // Creating the list can have an effect: GetColumnType reads a column with keys and even an
    // empty pick list as a key pick list. Code that only looks should test pickList_, as
    // IsPickListStored does.
    if (!pickList_) pickList_ = std::make_unique<rtl::TStringList>();
    return pickList_.get();
}

void TColumnEh::SetPickList(const rtl::TStrings* Value) {
    if (!Value) {
        pickList_.reset();
        return;
    }
    PickList()->Assign(*Value);
}

void TColumnEh::SetImageList(TCustomImageList* Value) {
    // The link leaves the old list before joining the new one, so the column repaints for changes
    // in its present list alone.
    if (imageList_) imageList_->UnRegisterChanges(imageChangeLink_.get());
    imageList_ = Value;
    if (Value) {
        Value->RegisterChanges(imageChangeLink_.get());
        // The grid is a component and can ask to be told when the list is destroyed, which the
        // column, a collection item, cannot do for itself.
        if (TCustomDBGridEh* grid = GetGrid()) Value->FreeNotification(grid);
    }
    InvalidateGrid();
}

void TColumnEh::Column_ImageListChanged(TObject*) {
    InvalidateGrid();
}

void TColumnEh::SetPopupMenu(TPopupMenu* Value) {
    popupMenu_ = Value;
    if (Value)
        if (TCustomDBGridEh* grid = GetGrid()) Value->FreeNotification(grid);
}

void TColumnEh::SetOnGetCellParams(TGetColCellParamsEventEh Value) {
    if (Value == onGetCellParams_) return;
    onGetCellParams_ = std::move(Value);
    InvalidateGrid();
}

void TColumnEh::SpecRowChanged(TObject*) {
    InvalidateGrid();
}

void TColumnEh::SetDropDownBoxListSource(db::TDataSource* AListSource) {
    if (!AListSource) return;
    // Nothing is kept here; the call only arranges for the grid to be told when the list source is
    // destroyed.
    if (TCustomDBGridEh* grid = GetGrid()) AListSource->FreeNotification(grid);
}

TColumnEhType TColumnEh::GetColumnType() const {
    // The order of the tests decides when several apply: check boxes come before a lookup field,
    // and both before the lists. With keys, an image list comes before a pick list; keys with
    // neither leave a common column.
    if (Checkboxes()) return ctCheckboxes;
    db::TField* field = Field();
    if (field && field->FieldKind() == db::fkLookup) return ctLookupField;
    const bool keys = keyList_ && keyList_->Count() > 0;
    if (pickList_ && pickList_->Count() > 0 && !keys) return ctPickList;
    if (keys && imageList_) return ctKeyImageList;
    if (keys && pickList_) return ctKeyPickList;
    return ctCommon;
}

db::TDataSet* TColumnEh::UsedLookupDataSet() const {
    // A list source chosen in the drop-down box takes precedence, but only if it has a dataset;
    // otherwise the field's own lookup dataset is used, which may be null.
    if (db::TDataSource* source = dropDownBox_->ListSource())
        if (source->DataSet()) return source->DataSet();
    return FullListDataSet();
}

db::TDataSet* TColumnEh::FullListDataSet() const {
    db::TField* field = Field();
    return field ? field->LookupDataSet() : nullptr;
}

// Returns the column and its title to inherited values and drops its pick list, key list and
// button style. The field name, visibility and width limits stay.
void TColumnEh::RestoreDefaults() {
    const bool fontAssigned = IsAssigned(cvFont);
    title_->RestoreDefaults();
    // Cleared before the font is refreshed and the notification sent, so that both already see the
    // inherited values.
    assigned_ = {};
    Columns_FollowFont(font_.get(), DefaultFont(), TNotifyEvent(this, &TColumnEh::Column_FontChanged));
    pickList_.reset();
    buttonStyle_ = cbsAuto;
    Notify(fontAssigned);
    keyList_.reset();
}

void TColumnEh::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TColumnEh*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    TCollection* collection = Collection();
    // Holds the notifications of the many setters below so that the grid reacts once, at the
    // matching EndUpdate. It also makes SetSortMarker record the title's marker without touching
    // the sort order of the other columns.
    if (collection) collection->BeginUpdate();
    try {
        // Starting from the defaults lets the tests below skip what the source does not own, so
        // those attributes end up inherited and not left over from before.
        RestoreDefaults();
        // The field comes before the attributes because the setters that compare with a default,
        // such as the one for lookup display fields, need the default of the new field.
        SetFieldName(source->FieldName());
        if (source->IsAssigned(cvColor)) SetColor(source->Color());
        if (source->IsAssigned(cvWidth)) {
            // Written directly, because SetWidth would pass the width of a default column on to
            // its field and would apply this column's old limits, which are replaced only further
            // down.
            width_ = source->width_;
            assigned_ += cvWidth;
        }
        if (source->IsAssigned(cvFont)) SetFont(source->Font());
        if (source->IsAssigned(cvImeMode)) SetImeMode(source->ImeMode());
        if (source->IsAssigned(cvImeName)) SetImeName(source->ImeName());
        // Copied as the column's own values, never passed on to a field.
        if (source->IsAssigned(cvAlignment)) {
            alignment_ = source->alignment_;
            assigned_ += cvAlignment;
        }
        if (source->IsAssigned(cvReadOnly)) {
            readOnly_ = source->readOnly_;
            assigned_ += cvReadOnly;
        }
        title_->Assign(source->Title());
        DropDownRows = source->DropDownRows;
        SetButtonStyle(source->ButtonStyle());
        // The source's member is tested instead of calling PickList, which would create a list in
        // the source.
        if (source->pickList_) SetPickList(source->pickList_.get());
        SetPopupMenu(source->PopupMenu());
        InitWidth = source->InitWidth;
        autoFitColWidth_ = source->autoFitColWidth_;
        if (source->IsAssigned(cvWordWrap)) {
            wordWrap_ = source->wordWrap_;
            assigned_ += cvWordWrap;
        }
        SetEndEllipsis(source->EndEllipsis());
        SetDropDownWidth(source->DropDownWidth());
        if (source->IsAssigned(cvLookupDisplayFields)) SetLookupDisplayFields(source->LookupDisplayFields());
        SetAutoDropDown(source->AutoDropDown());
        SetAlwaysShowEditButton(source->AlwaysShowEditButton());
        // Covers a source that only inherits its wrapping. If it wraps because of a string field
        // while this column has no field yet, the value differs from the default here and becomes
        // this column's own; if the defaults agree, nothing is marked.
        SetWordWrap(source->WordWrap());
        // Skipped when neither column has a footer, so that copying does not ask either of them
        // for one; the list of footers further down is treated alike.
        if (source->footer_ || footer_) Footer()->Assign(source->Footer());
        if (source->keyList_) SetKeyList(source->keyList_.get());
        if (source->IsAssigned(cvCheckboxes)) SetCheckboxes(source->Checkboxes());
        Increment = source->Increment;
        SetToolTips(source->ToolTips());
        if (source->footers_ || footers_) Footers()->Assign(source->Footers());
        Tag = source->Tag;
        SetVisible(source->Visible());
        SetImageList(source->ImageList());
        SetNotInKeyListIndex(source->NotInKeyListIndex());
        // The limits are copied without their setters, which could change the width copied above.
        minWidth_ = source->minWidth_;
        maxWidth_ = source->maxWidth_;
        SetDblClickNextVal(source->DblClickNextVal());
        SetDropDownSizing(source->DropDownSizing());
        SetDropDownShowTitles(source->DropDownShowTitles());
        onGetCellParams_ = source->onGetCellParams_;
        OnNotInList = source->OnNotInList;
        OnUpdateData = source->OnUpdateData;
        OnEditButtonClick = source->OnEditButtonClick;
        OnEditButtonDown = source->OnEditButtonDown;
        // Also done when only this column has buttons, so that a source without any clears them.
        if (source->EditButtonCount() > 0 || EditButtonCount() > 0) EditButtons()->Assign(source->EditButtons());
        dropDownBox_->Assign(source->DropDownBox());
        mruList_->Assign(source->MRUList());
        SetDisplayFormat(source->DisplayFormat());
        SetEditMask(source->EditMask());
    } catch (...) {
        // Leaving without this would keep the update count above zero, and the grid would no
        // longer hear of changes to its columns.
        if (collection) collection->EndUpdate();
        throw;
    }
    if (collection) collection->EndUpdate();
}

// ---- TDBGridColumnsEh ----------------------------------------------------------------------------------------------

TDBGridColumnsEh::TDBGridColumnsEh(TCustomDBGridEh* Grid, TClass ColumnClass) : TCollection(ColumnClass), grid_(Grid) {}

bool TDBGridColumnsEh::ExistFooterValueType(TFooterValueType AValueType) const {
    // Looks at the single footer of each column, not at its list of footers, and stops at the
    // first match.
    for (int i = 0; i < Count(); ++i)
        if (GetColumn(i)->Footer()->ValueType() == AValueType) return true;
    return false;
}

void TDBGridColumnsEh::SaveToStream(rtl::TStream& Stream) {
    // The streaming routines write components, and a collection is none, so the columns are copied
    // into a temporary component that publishes them as a property.
    vcl::TObjectPtr<TColumnsWrapper> wrapper(new TColumnsWrapper(nullptr, this));
    wrapper->SetColumns(this);
    vcl::WriteComponentToStream(wrapper.get(), Stream);
}

void TDBGridColumnsEh::LoadFromStream(rtl::TStream& Stream) {
    vcl::TObjectPtr<TColumnsWrapper> wrapper(new TColumnsWrapper(nullptr, this));
    // Reading goes into the wrapper's own collection first; these columns are replaced only after
    // the whole stream has been read, so a read that throws leaves them as they were.
    vcl::ReadComponentFromStream(wrapper.get(), Stream);
    Assign(wrapper->Columns());
}

void TDBGridColumnsEh::SaveToFile(const std::string& FileName) {
    rtl::TMemoryStream stream;
    // The columns are written to memory before the file is touched, so an exception while they are
    // being written leaves an existing file alone.
    SaveToStream(stream);
    stream.SaveToFile(FileName);
}

void TDBGridColumnsEh::LoadFromFile(const std::string& FileName) {
    rtl::TFileStream stream(FileName, rtl::fmOpenRead);
    LoadFromStream(stream);
}

TColumnsWrapper::TColumnsWrapper(TComponent* AOwner)
    : TComponent(AOwner), columns_(std::make_unique<TDBGridColumnsEh>(nullptr, ClassOf<TDBGridColumnEh>())) {}

// Takes the grid and the column class from the given collection, so the columns made while reading
// are of the same class and see the same inherited defaults.
TColumnsWrapper::TColumnsWrapper(TComponent* AOwner, const TDBGridColumnsEh* Like)
    : TComponent(AOwner), columns_(std::make_unique<TDBGridColumnsEh>(Like->Grid(), Like->ItemClass())) {}

TColumnsWrapper::~TColumnsWrapper() = default;

void TColumnsWrapper::DescribeClass(TClassBuilder& p) {
    // Under this property name the columns stand in the stream, so SaveToStream and LoadFromStream
    // depend on it staying the same.
    p.Prop("Columns", &TColumnsWrapper::Columns, &TColumnsWrapper::SetColumns);
}

void TColumnsWrapper::SetColumns(TDBGridColumnsEh* Value) {
    // Copies the columns; the wrapper keeps its own collection, and the one passed in stays with
    // its owner.
    columns_->Assign(Value);
}

TPersistent* TDBGridColumnsEh::GetOwner() const {
    return grid_;
}

TColumnEh* TDBGridColumnsEh::InternalAdd() {
    TColumnEh* column = Add();
    // Makes it a default column: its width can go back to the field, it loses its name together
    // with the field, and State reports csDefault when it comes first.
    column->stored_ = false;
    return column;
}

TDBGridColumnsState TDBGridColumnsEh::State() const {
    // The first column speaks for the whole collection, and an empty collection counts as default,
    // so stored and default columns should not be mixed.
    return Count() > 0 && GetColumn(0)->Stored() ? csCustomized : csDefault;
}

void TDBGridColumnsEh::SetState(TDBGridColumnsState Value) {
    // Asking for the present state returns here, so columns that are already customised are not
    // rebuilt.
    if (Value == State()) return;
    if (Value == csCustomized)
        RebuildColumns();
    else
        Clear();
}

void TDBGridColumnsEh::AddAllColumns(bool DeleteExisting) {
    db::TDataSet* dataSet = grid_ && grid_->DataSource() ? grid_->DataSource()->DataSet() : nullptr;
    if (!dataSet) {
        // Without a dataset there are no fields to add, but the request to delete the existing
        // columns is still carried out.
        if (DeleteExisting) Clear();
        return;
    }
    grid_->BeginLayout();
    try {
        if (DeleteExisting) Clear();
        std::vector<db::TField*> fields;
        grid_->GetDatasetFieldList(fields);
        // Each field in the list gets a column, even if one for it is already there, so keeping
        // the existing columns can give a field two. The name is set after adding, when the column
        // can reach the grid and its dataset.
        for (db::TField* field : fields) Add()->SetFieldName(field->FieldName());
    } catch (...) {
        grid_->EndLayout();
        throw;
    }
    grid_->EndLayout();
}

void TDBGridColumnsEh::RestoreDefaults() {
    // Held as one update, so that the grid lays itself out once and not for each column.
    BeginUpdate();
    try {
        for (int i = 0; i < Count(); ++i) GetColumn(i)->RestoreDefaults();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Carries a change over to the grid. A change to one column adjusts that column's width where it
// can; a null item means the whole collection, and the grid is laid out anew. Nothing happens
// without a grid or while it loads.
void TDBGridColumnsEh::Update(TCollectionItem* Item) {
    if (!grid_ || grid_->IsLoading()) return;
    if (auto* column = dynamic_cast<TColumnEh*>(Item)) {
        const int raw = grid_->DataToRawColumn(column->Index());
        // The grid does not have this column yet, so there is no width to adjust and the whole
        // layout is redone.
        if (raw >= grid_->ColCount()) {
            grid_->LayoutChanged();
            return;
        }
        grid_->InvalidateCol(raw);
        if (raw >= grid_->IndicatorOffset()) grid_->SetTabStops(raw, grid_->Grid_ColumnTabStop(column));
        const int gridWidth = grid_->ColWidths(raw);
        if (!grid_->AutoFitColWidths() || grid_->IsDesigning()) {
            const int width = column->Visible() ? column->Width() : (grid_->Options().Contains(dgColLines) ? -1 : 0);
            if (gridWidth == width) {
                // The width did not change, but with multi-line titles a new caption or title font
                // can still call for another layout.
                if (grid_->UseMultiTitle()) grid_->LayoutChanged();
            } else {
                // The qualified name calls the base grid's method directly, past any override,
                // because this width already comes from the column.
                grid_->TCustomGrid::SetColWidths(raw, width);
            }
        } else if (gridWidth != -1) {
            const int width = column->Width();
            // A cell width of 0 belongs to a column that takes no room and would also be a
            // division by zero in the scaling below.
            if (gridWidth > 0 && width != gridWidth) {
                const int oldInit = column->InitWidth;
                // Fitted widths are shares of the initial ones, so the change is scaled back. With
                // an initial width of 100 shown as 50 and now set to 60, the new initial width is
                // 100 * 60 / 50 = 120.
                column->InitWidth = gdi::MulDiv(oldInit, width, gridWidth);
                if (column->Index() < Count() - 1) {
                    TColumnEh* next = GetColumn(column->Index() + 1);
                    // The next column gives up what this one gained, so the total stays the same:
                    // from 80 it goes to 80 + 100 - 120 = 60. It is held at 0, and the last column
                    // has no neighbour to take from.
                    next->InitWidth = std::max(0, next->InitWidth + oldInit - column->InitWidth);
                }
            }
            grid_->LayoutChanged();
        }
    } else {
        // Markers set while the collection was being updated were only recorded by the titles, so
        // the sort-marked columns are brought up to date before the layout that shows them.
        grid_->SetSortMarkedColumns();
        grid_->LayoutChanged();
    }
    // A hidden current column gives way to the first visible one.
    const int selected = grid_->GetSelectedIndex();
    // The index is checked against the count because columns may have been removed. If no column
    // is visible, the selection stays where it is.
    if (selected >= 0 && selected < Count() && !GetColumn(selected)->Visible()) {
        for (int i = 0; i < Count(); ++i)
            if (GetColumn(i)->Visible()) {
                grid_->SetSelectedIndex(i);
                break;
            }
    }
    // An open cell editor shows values of the column, so it is refreshed as well, unless the
    // grid's updates are locked.
    if (grid_->UpdateLock() == 0 && grid_->EditorMode()) grid_->InvalidateEditor();
}
