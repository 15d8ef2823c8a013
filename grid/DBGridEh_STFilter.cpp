// The grid's filter row: the row switch, each column's condition (the text as typed and the condition parsed from
// it), applying all conditions to the dataset through the data service, and the drawing of the row's cells.
// The grammar of a condition and the texts made from it are DBGridEhFeatures_Expr.cpp.
#include "grid/DBGridEh.h"
#include "grid/DBLookupEh.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

using gdi::TColor;
using gdi::TRect;
using rtl::Variant;
using vcl::TClassBuilder;
using vcl::TGridDrawState;
using vcl::TPersistent;

// ---- the row switch ------------------------------------------------------------------------------------------------

void TSTDBGridEhFilter::DescribeClass(TClassBuilder& p) {
    p.Prop("Local", &TSTDBGridEhFilter::Local).Default(false);
    p.Prop("Visible", &TSTDBGridEhFilter::Visible, &TSTDBGridEhFilter::SetVisible).Default(false);
}

void TSTDBGridEhFilter::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSTDBGridEhFilter*>(Source)) {
        SetVisible(s->Visible());
        Local = s->Local;
        return;
    }
    TPersistent::Assign(Source);
}

TPersistent* TSTDBGridEhFilter::GetOwner() const {
    return grid_;
}

void TSTDBGridEhFilter::SetVisible(bool Value) {
    if (Value == visible_) return;
    // The editor goes before its row does (its text stored into the column's condition).
    if (!Value) grid_->StopEditFilter();
    visible_ = Value;
    grid_->LayoutChanged();
    if (grid_->EditorMode()) grid_->InvalidateEditor();
}

// ---- a column's condition ------------------------------------------------------------------------------------------

TSTColumnFilterEh::TSTColumnFilterEh(TColumnEh* AColumn) : column_(AColumn) {
    listLink_ = std::make_unique<TFieldDataLinkEh>();
    listLink_->OnActiveChange = [this](vcl::TObject*) { ListLinkActiveChange(); };
}

TSTColumnFilterEh::~TSTColumnFilterEh() {
    listLink_->OnActiveChange = {};
    listLink_->SetDataSource(nullptr);
}

void TSTColumnFilterEh::DescribeClass(TClassBuilder& p) {
    p.Prop("DataField", &TSTColumnFilterEh::DataField);
    p.Prop("KeyField", &TSTColumnFilterEh::KeyField);
    p.Prop("ListField", &TSTColumnFilterEh::ListField);
    p.Prop("ListSource", &TSTColumnFilterEh::ListSource, &TSTColumnFilterEh::SetListSource);
    p.Prop("Visible", &TSTColumnFilterEh::Visible, &TSTColumnFilterEh::SetVisible).Default(true);
}

void TSTColumnFilterEh::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSTColumnFilterEh*>(Source)) {
        DataField = s->DataField;
        SetVisible(s->Visible());
        KeyField = s->KeyField;
        ListField = s->ListField;
        SetListSource(s->ListSource());
        return;
    }
    TPersistent::Assign(Source);
}

TPersistent* TSTColumnFilterEh::GetOwner() const {
    return column_;
}

TCustomDBGridEh* TSTColumnFilterEh::GetGrid() const {
    return column_ ? column_->GetGrid() : nullptr;
}

void TSTColumnFilterEh::SetVisible(bool Value) {
    if (Value == visible_) return;
    TCustomDBGridEh* grid = GetGrid();
    // The condition being edited goes with its filter cell: its text is stored and the editing ends before the cell
    // goes, so that a text the parser refuses leaves the filter shown and its editor over it.
    if (!Value && grid && grid->FilterEditMode() && grid->FilterCol() == column_->Index()) grid->StopEditFilter();
    visible_ = Value;
    if (!grid) return;
    grid->Invalidate();
    if (grid->FilterEditMode()) grid->UpdateFilterEdit(false);
}

std::string TSTColumnFilterEh::ParseExpression(const std::string& Exp) {
    TSTFilterExpressionEh e;
    e.ExpressionType = expression_.ExpressionType;
    if (db::TField* field = column_ ? column_->Field() : nullptr) e.ExpressionType = STFldTypeMapEh(field->DataType());
    // Parsed into a copy: a text the parser cannot read leaves the stored condition as it was.
    ParseSTFilterExpressionEh(Exp, e);
    expression_ = e;
    return GetExpressionAsString();
}

void TSTColumnFilterEh::InternalSetExpressionStr(const std::string& Value) {
    ParseExpression(Value);
    expressionStr_ = Value;
}

void TSTColumnFilterEh::SetExpressionStr(const std::string& Value) {
    InternalSetExpressionStr(Value);
    STFilter_ShowChange();
}

void TSTColumnFilterEh::STFilter_ShowChange() {
    TCustomDBGridEh* grid = GetGrid();
    if (!grid) return;
    grid->Invalidate();
    // The editor over this condition shows the new text, so that applying from it keeps the condition. The editor of
    // another column keeps what was typed in it.
    TCustomDBEditEh* editor = grid->FilterEditor();
    if (editor && editor->Visible() && grid->FilterEditMode() && grid->FilterCol() == column_->Index())
        grid->UpdateFilterEdit(true);
}

void TSTColumnFilterEh::SetExpression(const TSTFilterExpressionEh& Value) {
    expression_ = Value;
    expressionStr_ = GetExpressionAsString();
    if (TCustomDBGridEh* grid = GetGrid()) grid->Invalidate();
}

std::string TSTColumnFilterEh::STFilter_ExpressionText(TSTFilterOperatorEh Op, const Variant& v) const {
    auto valueText = [](const Variant& x) -> std::string {
        if (x.VarType() == rtl::varDouble) return rtl::FloatToStr(x.AsDouble());
        if (x.VarType() == rtl::varDate) return rtl::DateToStr(x.AsDateTime());
        return "'" + rtl::VarToStr(x) + "'";
    };
    if (Op == foNull) return "=" + STFilterOperatorsStrMapEh[foNull];
    if (Op == foNotNull) return "<>" + STFilterOperatorsStrMapEh[foNotNull];
    if (Op == foIn || Op == foNotIn) {
        std::string s = STFilterOperatorsStrMapEh[Op] + " (";
        if (v.IsArray()) {
            for (int i = rtl::VarArrayLowBound(v, 1); i <= rtl::VarArrayHighBound(v, 1); ++i)
                s += valueText(v[i]) + ",";
        } else {
            s += valueText(v) + ",";
        }
        s.back() = ')';
        return s;
    }
    return STFilterOperatorsStrMapEh[Op] + " " + valueText(v);
}

std::string TSTColumnFilterEh::GetExpressionAsString() {
    if (expression_.ExpressionType == botNon || expression_.Operator1 == foNon) return "";
    if (ListSource()) {
        const Variant& v = expression_.Operand1;
        if (!v.IsArray()) return rtl::VarToStr(v);
        std::string s;
        for (int i = rtl::VarArrayLowBound(v, 1); i <= rtl::VarArrayHighBound(v, 1); ++i)
            s += (s.empty() ? "'" : ",'") + rtl::VarToStr(v[i]) + "'";
        return s;
    }
    std::string s = STFilter_ExpressionText(expression_.Operator1, expression_.Operand1);
    if (expression_.Relation != foNon)
        s += " " + STFilterOperatorsStrMapEh[expression_.Relation] + " " +
             STFilter_ExpressionText(expression_.Operator2, expression_.Operand2);
    return s;
}

void TSTColumnFilterEh::Cliear() {
    keyValues_ = Variant::Null();
    SetExpressionStr("");
}

std::string TSTColumnFilterEh::GetFilterFieldName() {
    // A list column without a DataField filters its own field: an empty name would give a condition on no field.
    if (!DataField.empty()) return DataField;
    return column_ ? column_->FieldName() : std::string();
}

Variant TSTColumnFilterEh::GetOperand1() {
    return KeyField.empty() ? expression_.Operand1 : keyValues_;
}

Variant TSTColumnFilterEh::GetOperand2() {
    return expression_.Operand2;
}

void TSTColumnFilterEh::SetKeyListValues(const std::string& Text, const Variant& KeyValues) {
    // The grid is shown the condition once it holds its keys: an open editor takes both.
    InternalSetExpressionStr("");
    if (KeyValues.IsNull()) {
        keyValues_ = Variant::Null();
    } else {
        TSTFilterExpressionEh e;
        e.ExpressionType = botString;
        e.Operator1 = foIn;
        e.Operand1 = Variant(Text);
        expression_ = e;
        expressionStr_ = GetExpressionAsString();
        keyValues_ = KeyValues;
    }
    STFilter_ShowChange();
}

// The list link names no field: it is active while its dataset is open (the field link's own test wants a field).
bool TSTColumnFilterEh::STFilter_ListActive() const {
    return static_cast<const db::TDataLink&>(*listLink_).Active();
}

void TSTColumnFilterEh::SetListSource(db::TDataSource* Value) {
    if (Value == ListSource()) return;
    listLink_->SetDataSource(Value);
    // A source whose state equals the previous one's sends no activity change: read (or drop) its list here.
    ListLinkActiveChange();
    if (TCustomDBGridEh* grid = GetGrid()) grid->Invalidate();
}

void TSTColumnFilterEh::ListLinkActiveChange() {
    // Read afresh each time the list comes up: the texts of a list that went away are of no use.
    listValuesList_.clear();
    keyValuesList_.clear();
    if (!STFilter_ListActive() || ListField.empty() || KeyField.empty()) return;
    db::TDataSet* list = listLink_->DataSet();
    db::TField* listField = list->FieldByName(ListField);
    db::TField* keyField = list->FieldByName(KeyField);
    list->DisableControls();
    try {
        for (list->First(); !list->Eof(); list->Next()) {
            listValuesList_.push_back(listField->AsString());
            keyValuesList_.push_back(keyField->AsString());
        }
        list->First();
    } catch (...) {
        list->EnableControls();
        throw;
    }
    list->EnableControls();
}

void TSTColumnFilterEh::SetKeysFromListValues(const std::vector<std::string>& ListValues) {
    if (!STFilter_ListActive() || ListField.empty()) return;
    db::TDataSet* list = listLink_->DataSet();
    const std::string keyName = KeyField.empty() ? ListField : KeyField;
    std::vector<Variant> keys;
    std::string text;
    for (const std::string& value : ListValues) {
        const Variant key = list->Lookup(ListField, Variant(value), keyName);
        // A text the list does not hold has no key to filter on: it is left out rather than matching nothing.
        if (key.IsNull() || key.IsEmpty()) continue;
        keys.push_back(Variant(rtl::VarToStr(key)));
        text += (text.empty() ? "'" : ",'") + value + "'";
    }
    if (keys.empty()) {
        SetKeyListValues("", Variant::Null());
        return;
    }
    SetKeyListValues(text, rtl::VarArrayOf(keys));
}

TSTColumnFilterEh* TColumnEh::STFilter() {
    if (!stFilter_) stFilter_ = std::make_unique<TSTColumnFilterEh>(this);
    return stFilter_.get();
}

// ---- the grid ------------------------------------------------------------------------------------------------------

int TCustomDBGridEh::GetSubTitleRows() const {
    return stFilter_ && stFilter_->Visible() ? 1 : 0;
}

bool TCustomDBGridEh::CanFilterCol(int DataCol) {
    if (DataCol < 0 || DataCol >= columns_->Count()) return false;
    TColumnEh* column = columns_->GetColumn(DataCol);
    return column->Visible() && column->STFilter()->Visible();
}

std::string TCustomDBGridEh::GetFilterValue(int DataCol) {
    if (DataCol < 0 || DataCol >= columns_->Count()) return "";
    TColumnEh* column = columns_->GetColumn(DataCol);
    if (column->FieldName().empty()) return "";
    return column->STFilter()->ExpressionStr();
}

void TCustomDBGridEh::SetFilterValue(int DataCol, const std::string& Text) {
    if (DataCol < 0 || DataCol >= columns_->Count()) return;
    TColumnEh* column = columns_->GetColumn(DataCol);
    if (column->FieldName().empty()) return;
    TSTColumnFilterEh* filter = column->STFilter();
    // A list column with a key field filters on the key of the text chosen in the editor (none: no condition). The
    // editor is not placed again from the condition while its own content is being stored.
    auto* combo = dynamic_cast<TCustomDBLookupComboboxEh*>(filterEdit_);
    stFilter_->BeginUpdate();
    try {
        if (!filter->KeyField.empty() && filter->ListSource() && combo)
            filter->SetKeyListValues(Text, rtl::Variant(combo->KeyValue())); // a copy: storing may repaint the editor
        else
            filter->InternalSetExpressionStr(Text);
    } catch (...) {
        stFilter_->EndUpdate();
        throw;
    }
    stFilter_->EndUpdate();
    InvalidateCell(DataToRawColumn(DataCol), TopDataOffset() - 1);
}

bool TCustomDBGridEh::CheckCellFilter(int, int ARow) const {
    return GetSubTitleRows() > 0 && ARow == titleOffset_ - 1;
}

void TCustomDBGridEh::SetDataFilter() {
    // The text in the open filter editor first (a text the parser refuses raises here: nothing is applied).
    if (filterEditMode_ && filterCol_ >= 0 && filterEdit_ && filterEdit_->Visible())
        SetFilterValue(filterCol_, filterEdit_->Text());
    const int leftCol = LeftCol();
    // An error while the filter is applied passes on after the grid is put right again.
    struct Restore {
        TCustomDBGridEh* grid;
        int leftCol;
        ~Restore() {
            if (leftCol < grid->ColCount()) grid->SetLeftCol(leftCol);
            try {
                grid->UpdateFilterEdit(true);
                if (grid->SumList()->Active()) grid->SumList()->RecalcAll();
            } catch (...) {
                // The application's error is the one that passes on.
            }
            grid->Invalidate();
        }
    } restore{this, leftCol};
    if (OnApplyFilter)
        OnApplyFilter(this);
    else
        DefaultApplyFilter();
}

void TCustomDBGridEh::DefaultApplyFilter() {
    noPaint_ = true;
    try {
        if (DBGridEhDataService) DBGridEhDataService->ApplyFilter(this);
    } catch (...) {
        noPaint_ = false;
        throw;
    }
    noPaint_ = false;
}

void TCustomDBGridEh::ClearFilter() {
    // The editor is emptied first: a half-typed text it holds is cleared with the rest, not parsed and refused.
    if (filterEditMode_ && filterEdit_ && filterEdit_->Visible()) {
        filterEdit_->SetValue(Variant::Null());
        filterEdit_->SetText("");
    }
    StopEditFilter();
    for (int i = 0; i < columns_->Count(); ++i) columns_->GetColumn(i)->STFilter()->Cliear();
    Invalidate();
}

void TCustomDBGridEh::DefaultApplySorting() {
    if (DBGridEhDataService) DBGridEhDataService->ApplySorting(this);
}

void TCustomDBGridEh::DrawSubTitleCell(int ACol, int ARow, int DataCol, TRect ARect, TGridDrawState AState) {
    vcl::TCanvas* canvas = Canvas();
    TCellTypeEh cellType;
    cellType.HorzType = DataCol >= 0 ? hctDataEh : hctIndicatorEh;
    cellType.VertType = vctSubTitleEh;
    // A selected column (or everything selected) shows its filter cell highlighted, as its title and footers.
    const bool multi = CellIsMultiSelected(ACol, ARow, DataCol, db::TBookmarkStr());
    if (!CanFilterCol(DataCol) || GetSubTitleRows() == 0) {
        TColor color = DataCol >= 0 ? columns_->GetColumn(DataCol)->Title()->Color() : FixedColor();
        HighlightNoDataCellColor(ACol, ARow, DataCol, 0, cellType, AState, multi, color, canvas->Font());
        canvas->Brush()->SetColor(color);
        canvas->FillRect(ARect);
        return;
    }
    TColumnEh* column = columns_->GetColumn(DataCol);
    canvas->Pen()->SetColor(gdi::clBlack);
    TRect textRect = ARect;
    TRect buttonRect = ARect;
    const bool button = column->STFilter()->DropDownButtonVisible();
    if (button) {
        const int width = flat_ ? FlatButtonWidth + 1 : gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
        textRect.Right = std::max(textRect.Left, textRect.Right - width);
        buttonRect.Left = textRect.Right;
    }
    canvas->SetFont(Font());
    canvas->Font()->SetColor(gdi::clBlue);
    TColor background = LightenColorByDivisor(FixedColor(), 8);
    HighlightNoDataCellColor(ACol, ARow, DataCol, 0, cellType, AState, multi, background, canvas->Font());
    canvas->Brush()->SetColor(background);
    WriteCellText(canvas, textRect, true, 1, 1, GetFilterValue(DataCol), vcl::taLeftJustify, vcl::tlTop, false, false,
                  0, 0);
    if (button) {
        if (flat_) {
            canvas->MoveTo(buttonRect.Left, buttonRect.Top);
            canvas->LineTo(buttonRect.Left, buttonRect.Bottom);
            ++buttonRect.Left;
        }
        PaintButtonControl(canvas->Handle(), buttonRect, background, bcsDropDownEh, 0, flat_, false, true,
                           vcl::cbUnchecked);
    }
}
