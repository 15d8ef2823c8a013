// The grid's footers: the footer settings of a column, the grid's sum list, the text of a footer cell and its
// drawing. The aggregates themselves are the sum list's (DBSumList.h).
#include "grid/DBGridEh.h"

#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

using gdi::TColor;
using gdi::TRect;
using rtl::Currency;
using vcl::TClassBuilder;
using vcl::TFont;
using vcl::TGridDrawState;
using vcl::TNotifyEvent;
using vcl::TObject;
using vcl::TPersistent;

// ---- the footer settings -------------------------------------------------------------------------------------------

TColumnFooterEh::TColumnFooterEh(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection) {
    // The column is known only when the collection is a TColumnFootersEh. It has to be set before
    // Footer_Init, which goes through the column to find the default font.
    if (auto* footers = dynamic_cast<TColumnFootersEh*>(Collection)) column_ = footers->Column();
    Footer_Init();
    if (TCustomDBGridEh* grid = Footer_Grid()) grid->InvalidateFooter();
}

// A footer outside any collection, as TColumnEh::Footer() creates it; the column is passed in
// directly.
TColumnFooterEh::TColumnFooterEh(TColumnEh* Column) : vcl::TCollectionItem(nullptr), column_(Column) {
    Footer_Init();
}

void TColumnFooterEh::Footer_Init() {
    font_ = std::make_unique<TFont>();
    Footer_RefreshDefaultFont();
    // Hooked up after the first copy of the default font, so that this copy does not count as a
    // font chosen by the user.
    font_->OnChange = TNotifyEvent(this, &TColumnFooterEh::Footer_FontChanged);
}

// EnsureSumValue put the aggregate item into the grid's sum collection, so the footer removes it
// when it goes. dbSum_ is cleared before the delete, so nothing that runs during it can reach the
// dying item through this footer.
TColumnFooterEh::~TColumnFooterEh() {
    TCustomDBGridEh* grid = Footer_Grid();
    if (grid) grid->InvalidateFooter();
    if (dbSum_ && grid) {
        TDBSum* item = dbSum_;
        dbSum_ = nullptr;
        delete item;
    }
}

void TColumnFooterEh::DescribeClass(TClassBuilder& p) {
    p.Prop("Alignment", &TColumnFooterEh::Alignment, &TColumnFooterEh::SetAlignment)
        .Stored(&TColumnFooterEh::IsAlignmentStored);
    p.Prop("Color", &TColumnFooterEh::Color, &TColumnFooterEh::SetColor).Stored(&TColumnFooterEh::IsColorStored);
    p.Prop("DisplayFormat", &TColumnFooterEh::DisplayFormat, &TColumnFooterEh::SetDisplayFormat);
    p.Prop("EndEllipsis", &TColumnFooterEh::EndEllipsis, &TColumnFooterEh::SetEndEllipsis).Default(false);
    p.Prop("FieldName", &TColumnFooterEh::FieldName, &TColumnFooterEh::SetFieldName);
    p.Prop("Font", &TColumnFooterEh::Font, &TColumnFooterEh::SetFont).Stored(&TColumnFooterEh::IsFontStored);
    p.Prop("Value", &TColumnFooterEh::Value, &TColumnFooterEh::SetValue);
    p.Prop("ValueType", &TColumnFooterEh::ValueType, &TColumnFooterEh::SetValueType).Default(fvtNon);
    p.Prop("WordWrap", &TColumnFooterEh::WordWrap, &TColumnFooterEh::SetWordWrap).Default(false);
}

TCustomDBGridEh* TColumnFooterEh::Footer_Grid() const {
    return column_ ? column_->GetGrid() : nullptr;
}

// Common last step of the setters. It repaints the footer rows only, and does nothing for a footer
// that has no column or whose column has no grid.
void TColumnFooterEh::Footer_Changed(bool AllColumns) {
    if (!column_) return;
    if (TCustomDBGridEh* grid = Footer_Grid()) {
        (void)AllColumns;
        grid->InvalidateFooter();
    }
}

void TColumnFooterEh::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TColumnFooterEh*>(Source);
    if (!s) {
        vcl::TCollectionItem::Assign(Source);
        return;
    }
    // The copy carries the source's own settings; what the source leaves to its defaults stays as it is here.
    if (s->assigned_.Contains(cvFooterAlignment)) SetAlignment(s->Alignment());
    if (s->assigned_.Contains(cvFooterColor)) SetColor(s->Color());
    if (s->assigned_.Contains(cvFooterFont)) SetFont(s->Font());
    SetEndEllipsis(s->EndEllipsis());
    // The type goes before the field name, and each setter brings the aggregate item up to date.
    // Example: copying a sum over "Amount" into a footer of type fvtNon first adds a sum item on
    // the target's old field, then SetFieldName points that same item at "Amount".
    SetValueType(s->ValueType());
    SetFieldName(s->FieldName());
    SetValue(s->Value());
    SetWordWrap(s->WordWrap());
    SetDisplayFormat(s->DisplayFormat());
}

// Follows the column's field, so an unassigned footer lines up with the data above it. The cast
// relies on both alignment enums having the same order of values.
vcl::TAlignment TColumnFooterEh::DefaultAlignment() const {
    db::TField* field = column_ ? column_->Field() : nullptr;
    return field ? static_cast<vcl::TAlignment>(field->Alignment()) : vcl::taLeftJustify;
}

TColor TColumnFooterEh::DefaultColor() const {
    TCustomDBGridEh* grid = Footer_Grid();
    return grid ? grid->FooterColor() : gdi::clWindow;
}

// The grid's footer font comes first, the column's font serves only while there is no grid, and a
// footer without a column gets null, which Footer_RefreshDefaultFont accepts.
TFont* TColumnFooterEh::DefaultFont() const {
    if (TCustomDBGridEh* grid = Footer_Grid()) return grid->FooterFont();
    return column_ ? column_->Font() : nullptr;
}

vcl::TAlignment TColumnFooterEh::Alignment() const {
    return assigned_.Contains(cvFooterAlignment) ? alignment_ : DefaultAlignment();
}

// Setting the present default still marks the alignment as assigned. A footer set to right under a
// right-aligned field stays right when the column later moves to a left-aligned one.
void TColumnFooterEh::SetAlignment(vcl::TAlignment Value) {
    if (assigned_.Contains(cvFooterAlignment) && Value == alignment_) return;
    alignment_ = Value;
    assigned_.Include(cvFooterAlignment);
    Footer_Changed(false);
}

TColor TColumnFooterEh::Color() const {
    return assigned_.Contains(cvFooterColor) ? color_ : DefaultColor();
}

void TColumnFooterEh::SetColor(TColor Value) {
    if (assigned_.Contains(cvFooterColor) && Value == color_) return;
    color_ = Value;
    assigned_.Include(cvFooterColor);
    Footer_Changed(false);
}

// Compared with the default as it is now, so the answer can change with the column's field
// although the footer itself did not.
bool TColumnFooterEh::IsAlignmentStored() const {
    return assigned_.Contains(cvFooterAlignment) && alignment_ != DefaultAlignment();
}

bool TColumnFooterEh::IsColorStored() const {
    return assigned_.Contains(cvFooterColor) && color_ != DefaultColor();
}

// An unassigned font follows the default font: it is copied again whenever it differs.
void TColumnFooterEh::Footer_RefreshDefaultFont() const {
    TFont* def = DefaultFont();
    if (!def || assigned_.Contains(cvFooterFont)) return;
    // The colour is compared separately because a font handle does not carry it. When both match,
    // the copy is skipped.
    if (font_->Handle() == def->Handle() && font_->Color() == def->Color()) return;
    // The copy raises the font's OnChange. Without this flag Footer_FontChanged would mark the
    // font as assigned, and it would stop following the default.
    fontChanging_ = true;
    font_->Assign(def);
    fontChanging_ = false;
}

// Refreshing on read means that a change of the grid's footer font needs no message to the
// footers. The font returned is the footer's own: editing it marks it as assigned.
TFont* TColumnFooterEh::Font() const {
    Footer_RefreshDefaultFont();
    return font_.get();
}

// Reached by SetFont and equally by a caller who edits the font got from Font(). From then on the
// footer keeps its own font until RestoreDefaults.
void TColumnFooterEh::Footer_FontChanged(TObject*) {
    if (fontChanging_) return;
    assigned_.Include(cvFooterFont);
    Footer_Changed(true);
}

void TColumnFooterEh::RestoreDefaults() {
    const bool fontWasAssigned = assigned_.Contains(cvFooterFont);
    // The flags have to go first, because Footer_RefreshDefaultFont leaves an assigned font alone.
    // Alignment and colour need no copy: their getters compute the default once the flag is gone.
    // Value type, field name, text and format are kept.
    assigned_ = {};
    Footer_RefreshDefaultFont();
    Footer_Changed(fontWasAssigned);
}

void TColumnFooterEh::SetDisplayFormat(const std::string& Value) {
    if (Value == displayFormat_) return;
    displayFormat_ = Value;
    Footer_Changed(false);
}

void TColumnFooterEh::SetEndEllipsis(bool Value) {
    endEllipsis_ = Value;
    Footer_Changed(false);
}

void TColumnFooterEh::SetValue(const std::string& Value) {
    value_ = Value;
    Footer_Changed(false);
}

void TColumnFooterEh::SetWordWrap(bool Value) {
    wordWrap_ = Value;
    Footer_Changed(false);
}

// The name also decides what is summed, so the aggregate item is brought into line before the
// repaint.
void TColumnFooterEh::SetFieldName(const std::string& Value) {
    fieldName_ = Value;
    EnsureSumValue();
    Footer_Changed(false);
}

void TColumnFooterEh::SetValueType(TFooterValueType Value) {
    if (Value == valueType_) return;
    valueType_ = Value;
    EnsureSumValue();
    Footer_Changed(false);
}

// Keeps the one aggregate item of this footer in step with its type and field: adds it when an
// aggregate type needs one, retargets it when it exists, deletes it when the type no longer
// aggregates. It can be called repeatedly. Without a grid it does nothing, so it has to be called
// again once the column has one.
void TColumnFooterEh::EnsureSumValue() {
    TCustomDBGridEh* grid = Footer_Grid();
    if (!grid) return;
    auto set = [this](TDBSum* item) {
        // A count belongs to no field. The empty name must match the one GetFooterValue searches
        // with, or the footer would show 0.
        if (valueType_ == fvtCount) {
            item->SetGroupOperation(goCount);
            item->SetFieldName("");
        } else {
            item->SetGroupOperation(valueType_ == fvtSum ? goSum : goAvg);
            // An empty FieldName stands for the column's own field; GetFooterValue applies the
            // same rule. column_ cannot be null here, since a grid was found through it.
            item->SetFieldName(fieldName_.empty() ? column_->FieldName() : fieldName_);
        }
    };
    const bool aggregate = valueType_ == fvtSum || valueType_ == fvtAvg || valueType_ == fvtCount;
    TDBSumCollection* sums = grid->SumList()->SumCollection();
    if (dbSum_) {
        if (aggregate) {
            set(dbSum_);
        } else {
            // Changing from, say, fvtSum to fvtStaticText ends here: the item leaves the
            // collection, so its aggregate is no longer kept for this footer.
            TDBSum* item = dbSum_;
            dbSum_ = nullptr;
            delete item;
        }
        return;
    }
    if (!aggregate) return;
    // A new item has neither operation nor field until it is set up below. The update bracket
    // holds back the collection's change notice until the item is complete.
    sums->BeginUpdate();
    try {
        dbSum_ = static_cast<TDBSum*>(sums->Add());
        set(dbSum_);
    } catch (...) {
        // The update count has to be balanced on the failing path too, or the collection would
        // stay locked and report no further changes.
        sums->EndUpdate();
        throw;
    }
    sums->EndUpdate();
}

// The item class given here is what Add() creates. Each new item receives this collection in its
// constructor and takes its column from it.
TColumnFootersEh::TColumnFootersEh(TColumnEh* Column)
    : vcl::TCollection(vcl::ClassOf<TColumnFooterEh>()), column_(Column) {}

TPersistent* TColumnFootersEh::GetOwner() const {
    return column_;
}

// ---- the column's footers ------------------------------------------------------------------------------------------

TColumnFooterEh* TColumnEh::Footer() {
    // Created on first use, so a column whose footer is never asked for has none.
    if (!footer_) footer_ = std::make_unique<TColumnFooterEh>(this);
    return footer_.get();
}

TColumnFootersEh* TColumnEh::Footers() {
    if (!footers_) footers_ = std::make_unique<TColumnFootersEh>(this);
    return footers_.get();
}

// Rows without an entry of their own share the single Footer(). With two entries in Footers, rows
// 0 and 1 use them and row 2 falls back; with none, every footer row shows the same footer.
TColumnFooterEh* TColumnEh::UsedFooter(int Row) {
    if (footers_ && Row >= 0 && Row < footers_->Count()) return footers_->GetFooter(Row);
    return Footer();
}

// Visits only footers that already exist and creates none.
void TColumnEh::EnsureSumValues() {
    if (footer_) footer_->EnsureSumValue();
    if (footers_)
        for (int i = 0; i < footers_->Count(); ++i) footers_->GetFooter(i)->EnsureSumValue();
}

// ---- the grid's sum list -------------------------------------------------------------------------------------------

TDBGridEhSumList::TDBGridEhSumList(TCustomDBGridEh* AGrid) : TDBSumListProducer(AGrid), grid_(AGrid) {
    DesignTimeWork = true;
    // Has to agree with the Default(false) declared in DescribeClass: a value equal to the
    // declared default is not stored, so a different start value here would come back wrong after
    // loading.
    SetActive(false);
    // The three events are bound to grid methods: a changed list repaints the footer, and the two
    // recalculation events are passed on to the grid's own handlers.
    SumListChanged = TNotifyEvent(AGrid, &TCustomDBGridEh::SumListChanged);
    OnRecalcAll = TNotifyEvent(AGrid, &TCustomDBGridEh::SumListRecalcAll);
    OnAfterRecalcAll = TNotifyEvent(AGrid, &TCustomDBGridEh::SumListAfterRecalcAll);
}

void TDBGridEhSumList::DescribeClass(TClassBuilder& p) {
    p.Redeclare<TDBGridEhSumList, bool>("Active").Default(false);
}

// Read from the grid's state on every call. In the form designer the list does not hook the
// dataset's events.
bool TDBGridEhSumList::HookDataSetEvents() const {
    return !grid_->ComponentState().Contains(vcl::csDesigning);
}

void TCustomDBGridEh::SumListRecalcAll(TObject*) {
    if (OnSumListRecalcAll) OnSumListRecalcAll(sumList_.get());
}

void TCustomDBGridEh::SumListAfterRecalcAll(TObject*) {
    if (OnSumListAfterRecalcAll) OnSumListAfterRecalcAll(sumList_.get());
}

void TCustomDBGridEh::SumListChanged(TObject*) {
    InvalidateFooter();
}

void TCustomDBGridEh::InvalidateFooter() {
    if (!HandleAllocated() || footerRowCount_ <= 0) return;
    // Footers are the last rows of the grid: with 10 rows and 2 footers, rows 8 and 9 are
    // repainted. The lower bound matters when there are fewer rows than footers: 1 row and 2
    // footers would otherwise start at -1.
    for (int r = std::max(0, RowCount() - footerRowCount_); r < RowCount(); ++r) InvalidateRow(r);
}

// ---- footer values -------------------------------------------------------------------------------------------------

namespace {

// An aggregate (in currency units) as the field's kind writes it.
std::string Footer_FormatAggregate(db::TField* Field, const std::string& FooterFormat, Currency Value) {
    using namespace db;
    // The order of choice is the footer's format, then the field's own display format, then a
    // default for the field's type. The double serves the float formatter, while the BCD branch
    // goes back to the exact Currency value where it can.
    const double v = Value.ToDouble();
    auto* numeric = dynamic_cast<TNumericField*>(Field);
    const std::string fieldFormat = numeric ? numeric->DisplayFormat() : std::string();
    switch (Field->DataType()) {
    // With no format at all, an average over an integer field is shown as a whole number, halves
    // going to the even neighbour: 2 and 3 average 2.5 and show "2", 3 and 4 average 3.5 and show
    // "4".
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        if (!FooterFormat.empty()) return rtl::FormatFloat(FooterFormat, v);
        if (!fieldFormat.empty()) return rtl::FormatFloat(fieldFormat, v);
        // Banker's rounding, as the currency type rounds to a whole number.
        return std::to_string(static_cast<int64_t>(std::nearbyint(v)));
    case ftFloat:
    case ftCurrency: {
        if (!FooterFormat.empty()) return rtl::FormatFloat(FooterFormat, v);
        if (!fieldFormat.empty()) return rtl::FormatFloat(fieldFormat, v);
        // The cast is unchecked and relies on fields of these two data types being TFloatField.
        // The precision used below comes from it.
        auto* f = static_cast<TFloatField*>(Field);
        if (f->Currency()) return rtl::FloatToStrF(v, rtl::ffCurrency, 15, rtl::FormatSettings().CurrencyDecimals);
        return rtl::FloatToStrF(v, rtl::ffGeneral, f->Precision(), 0);
    }
    case ftBCD:
    case ftFMTBcd: {
        if (!FooterFormat.empty()) return rtl::FormatFloat(FooterFormat, v);
        // FormatCurr and CurrToStrF take the Currency itself, so the digits do not pass through a
        // double here.
        if (!fieldFormat.empty()) return rtl::FormatCurr(fieldFormat, Value);
        auto* f = static_cast<TBCDField*>(Field);
        if (f->Currency()) return rtl::CurrToStrF(Value, rtl::ffCurrency, rtl::FormatSettings().CurrencyDecimals);
        return rtl::CurrToStrF(Value, rtl::ffGeneral, 0);
    }
    // A sum or average over a field that is not numeric, such as a string, shows "0" whatever the
    // format.
    default: return "0";
    }
}

std::string Footer_FieldValueText(db::TField* Field, const std::string& Format) {
    using namespace db;
    // Without a footer format the field's own display text is used. With one, only numeric and
    // date or time fields can be formatted; a string field then gives an empty cell, as a null
    // value does.
    if (Format.empty()) return Field->DisplayText();
    if (Field->IsNull()) return "";
    if (dynamic_cast<TNumericField*>(Field)) return rtl::FormatFloat(Format, Field->AsFloat());
    if (dynamic_cast<TTimeValueField*>(Field)) return rtl::FormatDateTime(Format, Field->AsDateTime());
    return "";
}

} // namespace

std::string TCustomDBGridEh::GetFooterValue(int Row, TColumnEh* Column) {
    TColumnFooterEh* footer = Column->UsedFooter(Row);
    db::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    switch (footer->ValueType()) {
    case fvtSum:
    case fvtAvg: {
        // Has to be the same name rule as in EnsureSumValue. The item is searched by operation and
        // name, not through the footer's dbSum_, so a differing name would find nothing.
        const std::string name = footer->FieldName().empty() ? Column->FieldName() : footer->FieldName();
        db::TField* field = dataSet ? dataSet->FindField(name) : nullptr;
        // An unknown field, or no dataset, gives a plain "0" that does not pass through the
        // footer's format.
        if (!field) return "0";
        TDBSum* sum =
            sumList_->SumCollection()->GetSumByOpAndFName(footer->ValueType() == fvtSum ? goSum : goAvg, name);
        // While no matching item exists the value is zero, still formatted like a real result.
        return Footer_FormatAggregate(field, footer->DisplayFormat(), sum ? sum->SumValue : Currency());
    }
    case fvtCount: {
        TDBSum* sum = sumList_->SumCollection()->GetSumByOpAndFName(goCount, "");
        const double count = sum ? sum->SumValue.ToDouble() : 0;
        return footer->DisplayFormat().empty() ? rtl::FloatToStr(count)
                                               : rtl::FormatFloat(footer->DisplayFormat(), count);
    }
    case fvtFieldValue: {
        // Unlike the sums, an empty FieldName does not fall back to the column's field here: the
        // cell stays empty.
        if (!dataSet || !dataSet->Active() || footer->FieldName().empty()) return "";
        // A name the dataset does not know shows an empty cell: painting never raises.
        db::TField* field = dataSet->FindField(footer->FieldName());
        return field ? Footer_FieldValueText(field, footer->DisplayFormat()) : std::string();
    }
    case fvtStaticText: return footer->Value();
    case fvtNon: break;
    }
    return "";
}

// Makes the local formatter available outside this unit, so that an aggregate shown elsewhere can
// read the same as in the footer.
std::string FormatFooterAggregateEh(db::TField* Field, const std::string& FooterFormat, Currency Value) {
    return Footer_FormatAggregate(Field, FooterFormat, Value);
}

void TCustomDBGridEh::GetFooterParams(int DataCol, int Row, TColumnEh* Column, TFont* AFont, TColor& Background,
                                      vcl::TAlignment& Alignment, TGridDrawState State, std::string& Text) {
    // Background, alignment and text are passed by reference and already hold the defaults; what
    // the handler leaves in them is what gets drawn.
    if (OnGetFooterParams) OnGetFooterParams(this, DataCol, Row, Column, AFont, Background, Alignment, State, Text);
}

// ---- footer drawing ------------------------------------------------------------------------------------------------

void TCustomDBGridEh::Grid_PaintFooterCell(int ACol, int ARow, TRect ARect, TGridDrawState AState, TColumnEh* Column,
                                           int DataCol, int FooterRow, int CellMargin, int TextMargin) {
    vcl::TCanvas* canvas = Canvas();
    TColumnFooterEh* footer = Column->UsedFooter(FooterRow);
    // Font and brush are set before the branch because both ways of drawing start from them,
    // including the plain fill when default drawing is off.
    canvas->SetFont(footer->Font());
    canvas->Brush()->SetColor(footer->Color());
    if (defaultDrawing_) {
        // The colour is held in a local that the handler and the highlighting may both change; the
        // brush takes the final value only after them.
        TColor background = canvas->Brush()->Color();
        vcl::TAlignment alignment = footer->Alignment();
        std::string text = GetFooterValue(FooterRow, Column);
        GetFooterParams(DataCol, FooterRow, Column, canvas->Font(), background, alignment, AState, text);
        TCellTypeEh cellType;
        cellType.HorzType = hctDataEh;
        cellType.VertType = vctFooterEh;
        // A selected column shows its footers highlighted too.
        const bool multi = CellIsMultiSelected(ACol, ARow, DataCol, db::TBookmarkStr());
        // Runs after the handler, so the selection highlight works on the colours the handler
        // chose and is not overwritten by it.
        HighlightNoDataCellColor(ACol, ARow, DataCol, FooterRow, cellType, AState, multi, background, canvas->Font());
        canvas->Brush()->SetColor(background);
        // Wrapping takes both the footer's setting and a grid that uses multi-line rows.
        const bool wrap = footer->WordWrap() && multiLineRows_;
        WriteCellText(canvas, ARect, true, CellMargin, TextMargin, text, alignment, vcl::tlTop, wrap,
                      footer->EndEllipsis(), 0, 0);
    } else {
        // Only the background is filled when default drawing is off; the text is left to
        // OnDrawFooterCell.
        canvas->FillRect(ARect);
    }
    // Called last and in both modes, so what the handler draws lies on top of the default output.
    if (OnDrawFooterCell) OnDrawFooterCell(this, DataCol, FooterRow, Column, ARect, AState);
}

// For handlers that want the standard text. Font and background come from the canvas as it stands,
// not from the footer, so a handler can set both before calling. No selection highlight is applied
// here.
void TCustomDBGridEh::DefaultDrawFooterCell(const TRect& Rect, int DataCol, int Row, TColumnEh* Column,
                                            TGridDrawState State) {
    vcl::TCanvas* canvas = Canvas();
    TRect r = Rect;
    int margin = 2;
    // With the 3D look the rectangle loses 1 pixel on each side and the margin drops from 2 to 1,
    // so the text still starts 2 pixels in from the outer edge.
    if (optionsEh_.Contains(dghFooter3D)) {
        gdi::InflateRect(r, -1, -1);
        margin = 1;
    }
    // A flat grid puts the text one pixel higher: a top margin of 1 instead of 2, or 0 instead of
    // 1 with the 3D look.
    const int top = margin - (flat_ ? 1 : 0);
    TColumnFooterEh* footer = Column->UsedFooter(Row);
    std::string text = GetFooterValue(Row, Column);
    TColor background = canvas->Brush()->Color();
    vcl::TAlignment alignment = footer->Alignment();
    GetFooterParams(DataCol, Row, Column, canvas->Font(), background, alignment, State, text);
    canvas->Brush()->SetColor(background);
    WriteCellText(canvas, r, true, margin, top, text, alignment, vcl::tlTop, footer->WordWrap() && multiLineRows_,
                  footer->EndEllipsis(), 0, 0);
}
