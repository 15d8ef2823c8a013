// The grid class of the data-aware grid unit (see DBGridEh.h): construction, properties and options, the update and
// layout locks, the layout of the columns (default columns built from the dataset's fields, the field map, the
// frozen and hidden columns) and the reactions to the data link.
// Not here: columns (DBGridEh_Columns.cpp), data link and bookmarks (DBGridEh_DataLink.cpp), style and helpers
// (DBGridEh_Style.cpp).
#include "grid/DBGridEh.h"
#include "grid/DBGridEhInplace.h"

#include "grid/GridConsts.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace vcl;

namespace {

constexpr unsigned kGrid_DeferLayoutMessage = wm::WM_USER + 100;

const TDBGridOptions kGrid_DefaultOptions{dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
                                          dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};
const TDBGridEhOptions kGrid_NewOptionsEh{dghFixed3D, dghHighlightFocus, dghClearSelection};

// The options whose change lays the grid out again.
const TDBGridOptions kGrid_LayoutOptions{dgEditing,  dgAlwaysShowEditor, dgTitles,    dgIndicator,
                                         dgColLines, dgRowLines,         dgRowSelect, dgAlwaysShowSelection};

// Weight x Amount / Weights rounded to the nearest, halves away from zero, as MulDiv, but worked out in 128 bits: the
// weights are column widths read as they were stored, whose sum (and an amount made from it) can pass the int range.
// A share beyond the int range is held at its end.
int Grid_Share(int64_t Weight, int64_t Amount, int64_t Weights) {
    using Wide = __int128;
    const Wide product = Wide{Weight} * Amount;
    Wide share = product / Weights;
    const Wide rest = product % Weights;
    if (2 * (rest < 0 ? -rest : rest) >= (Weights < 0 ? -Wide{Weights} : Wide{Weights}))
        share += (product < 0) != (Weights < 0) ? -1 : 1;
    return static_cast<int>(std::clamp<Wide>(share, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// ---- construction ------------------------------------------------------------------------------------------------

TCustomDBGridEh::TCustomDBGridEh(TComponent* AOwner) : TCustomDBGridEh(AOwner, ClassOf<TDBGridColumnEh>()) {}

TCustomDBGridEh::TCustomDBGridEh(TComponent* AOwner, TClass ColumnClass)
    : TCustomGrid(AOwner), columnClass_(ColumnClass) {
    if (!DBGridEhUnitStarted()) DBGridEhUnitStart();
    SetStyle(DBGridEhDefaultStyle());
    // The base grid's own cell drawing stays off: the grid paints every cell itself.
    TCustomGrid::SetDefaultDrawing(false);
    titleOffset_ = 1;
    indicatorOffset_ = 1;
    options_ = kGrid_DefaultOptions;
    SetScrollBars(ssHorizontal);
    TCustomGrid::SetOptions(
        {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goColMoving, goEditing, goTabs});
    columnDefValues_.reset(CreateColumnDefValues());
    columns_.reset(CreateColumns());
    SetRowCount(2);
    SetColCount(2);
    dataLink_ = std::make_unique<TGridDataLinkEh>(this);
    SetColor(gdi::clWindow);
    footerColor_ = gdi::clWindow;
    SetParentColor(false);
    titleFont_ = std::make_unique<TFont>();
    titleFont_->Assign(Font());
    titleFont_->OnChange = TNotifyEvent(this, &TCustomDBGridEh::Grid_TitleFontChanged);
    bookmarks_ = std::make_unique<TBookmarkListEh>(this);
    horzScrollBar_.reset(CreateScrollBar(sbHorizontal));
    vertScrollBar_.reset(CreateScrollBar(sbVertical));
    optionsEh_ = kGrid_NewOptionsEh;
    selection_ = std::make_unique<TDBGridEhSelection>(this);
    footerFont_ = std::make_unique<TFont>();
    footerFont_->Assign(Font());
    footerFont_->OnChange = TNotifyEvent(this, &TCustomDBGridEh::Grid_FooterFontChanged);
    titleImageChangeLink_ = std::make_unique<TChangeLink>();
    titleImageChangeLink_->OnChange = TNotifyEvent(this, &TCustomDBGridEh::Grid_TitleImagesChanged);
    sumList_ = std::make_unique<TDBGridEhSumList>(this);
    stFilter_ = std::make_unique<TSTDBGridEhFilter>(this);
}

TCustomDBGridEh::~TCustomDBGridEh() {
    if (style_) style_->RemoveChangeNotification(this);
    style_ = nullptr;
    if (titleImages_) titleImages_->UnRegisterChanges(titleImageChangeLink_.get());
    // The columns go first: they ask the grid while they leave.
    layoutLock_ = 1;
    updateLock_ = 1;
    // The sum list lets go of the dataset first: the footers' aggregates leave without a recount.
    sumList_->SetDataSet(nullptr);
    columns_.reset();
    horzScrollBar_.reset();
    vertScrollBar_.reset();
    dataLink_.reset();
    bookmarks_.reset();
}

void TCustomDBGridEh::DescribeClass(TClassBuilder& p) {
    p.Message(kGrid_DeferLayoutMessage, &TCustomDBGridEh::CMDeferLayout);
    p.Message(CM_FONTCHANGED, &TCustomDBGridEh::CMFontChanged);
    p.Message(CM_PARENTCOLORCHANGED, &TCustomDBGridEh::CMParentColorChanged);
    p.Message(CM_MOUSEWHEEL, &TCustomDBGridEh::CMMouseWheel);
    p.Message(wm::WM_VSCROLL, &TCustomDBGridEh::WMVScroll);
    p.Message(wm::WM_HSCROLL, &TCustomDBGridEh::WMHScroll);
    p.Message(wm::WM_SIZE, &TCustomDBGridEh::WMSize);
    p.Message(wm::WM_TIMER, &TCustomDBGridEh::WMTimer);
    p.Message(wm::WM_NCCALCSIZE, &TCustomDBGridEh::WMNCCalcSize);
    p.Message(wm::WM_NCPAINT, &TCustomDBGridEh::WMNCPaint);
    p.Message(wm::WM_SETCURSOR, &TCustomDBGridEh::WMSetCursorEh);
    p.Message(wm::WM_SETFOCUS, &TCustomDBGridEh::WMSetFocusEh);
    p.Message(wm::WM_KILLFOCUS, &TCustomDBGridEh::WMKillFocusEh);
    p.Message(wm::WM_IME_STARTCOMPOSITION, &TCustomDBGridEh::WMIMEStartComp);
    p.Message(wm::WM_GETDLGCODE, &TCustomDBGridEh::WMGetDlgCodeEh);
    p.Message(wm::WM_CANCELMODE, &TCustomDBGridEh::WMCancelModeEh);
    p.Message(CM_CANCELMODE, &TCustomDBGridEh::CMCancelModeEh);
    p.Message(CM_PARENTFONTCHANGED, &TCustomDBGridEh::CMParentFontChanged);
    p.Message(wm::WM_CHAR, &TCustomDBGridEh::WMCharEh);
    p.Message(wm::WM_RBUTTONUP, &TCustomDBGridEh::WMRButtonUpEh);
    p.Message(CM_HINTSHOWPAUSE, &TCustomDBGridEh::CMHintShowPause);
    p.Message(CM_HINTSHOW, &TCustomDBGridEh::CMHintShow);
    p.Message(CM_SYSCOLORCHANGE, &TCustomDBGridEh::CMSysColorChange);
}

void TDBGridEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align",       "Anchors",        "BorderStyle", "Color",         "Constraints", "Ctl3D",
                "DragCursor",  "DragKind",       "DragMode",    "Enabled",       "FixedColor",  "Font",
                "ImeMode",     "ImeName",        "OnEndDock",   "OnStartDock",   "ParentColor", "ParentCtl3D",
                "ParentFont",  "ParentShowHint", "PopupMenu",   "ShowHint",      "TabOrder",    "TabStop",
                "Visible",     "OnClick",        "OnDblClick",  "OnDragDrop",    "OnDragOver",  "OnEndDrag",
                "OnEnter",     "OnExit",         "OnKeyDown",   "OnKeyPress",    "OnKeyUp",     "OnMouseDown",
                "OnMouseMove", "OnMouseUp",      "OnStartDrag", "OnContextPopup"});
    p.Redeclare<TDBGridEh, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TDBGridEh, bool>("ParentColor").Default(false);
    p.Redeclare<TDBGridEh, bool>("TabStop").Default(true);
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    p.Prop("AllowedOperations", &TDBGridEh::AllowedOperations);
    p.Prop("AllowedSelections", &TDBGridEh::AllowedSelections, &TDBGridEh::SetAllowedSelections);
    p.Prop("AutoFitColWidths", &TDBGridEh::AutoFitColWidths, &TDBGridEh::SetAutoFitColWidths).Default(false);
    p.Prop("ColumnDefValues", &TDBGridEh::ColumnDefValues, &TDBGridEh::SetColumnDefValues);
    p.Prop("Columns", &TDBGridEh::Columns, &TDBGridEh::SetColumns).Stored(&TDBGridEh::IsColumnsStored);
    p.Prop("DataSource", &TDBGridEh::DataSource, &TDBGridEh::SetDataSource);
    p.Prop("DefaultDrawing", &TDBGridEh::DefaultDrawing, &TDBGridEh::SetDefaultDrawing).Default(true);
    p.Prop("DrawMemoText", &TDBGridEh::DrawMemoText, &TDBGridEh::SetDrawMemoText).Default(false);
    p.Prop("EditActions", &TDBGridEh::EditActions);
    p.Prop("Flat", &TDBGridEh::Flat, &TDBGridEh::SetFlat).Default(false);
    p.Prop("FooterColor", &TDBGridEh::FooterColor, &TDBGridEh::SetFooterColor).Idents(ColorIdents());
    p.Prop("FooterFont", &TDBGridEh::FooterFont, &TDBGridEh::SetFooterFont);
    p.Prop("FooterRowCount", &TDBGridEh::FooterRowCount, &TDBGridEh::SetFooterRowCount).Default(0);
    p.Prop("FrozenCols", &TDBGridEh::FrozenCols, &TDBGridEh::SetFrozenCols).Default(0);
    p.Prop("HorzScrollBar", &TDBGridEh::HorzScrollBar, &TDBGridEh::SetHorzScrollBar);
    p.Prop("VertScrollBar", &TDBGridEh::VertScrollBar, &TDBGridEh::SetVertScrollBar);
    p.Prop("OnColWidthsChanged", &TDBGridEh::OnColWidthsChanged);
    p.Prop("MinAutoFitWidth", &TDBGridEh::MinAutoFitWidth, &TDBGridEh::SetMinAutoFitWidth).Default(0);
    p.Prop("Options", &TDBGridEh::Options,
           static_cast<void (TCustomDBGridEh::*)(TDBGridOptions)>(&TDBGridEh::SetOptions));
    p.Prop("OptionsEh", &TDBGridEh::OptionsEh, &TDBGridEh::SetOptionsEh);
    p.Prop("ReadOnly", &TDBGridEh::ReadOnly, &TDBGridEh::SetReadOnly).Default(false);
    p.Prop("RowHeight", &TDBGridEh::RowHeight, &TDBGridEh::SetRowHeight).Default(0);
    p.Prop("RowLines", &TDBGridEh::RowLines, &TDBGridEh::SetRowLines).Default(0);
    p.Prop("RowSizingAllowed", &TDBGridEh::RowSizingAllowed, &TDBGridEh::SetRowSizingAllowed).Default(false);
    p.Prop("SortLocal", &TDBGridEh::SortLocal).Default(false);
    p.Prop("TitleFont", &TDBGridEh::TitleFont, &TDBGridEh::SetTitleFont);
    p.Prop("TitleHeight", &TDBGridEh::TitleHeight, &TDBGridEh::SetTitleHeight).Default(0);
    p.Prop("TitleLines", &TDBGridEh::TitleLines, &TDBGridEh::SetTitleLines).Default(0);
    p.Prop("UseMultiTitle", &TDBGridEh::UseMultiTitle, &TDBGridEh::SetUseMultiTitle).Default(false);
    p.Prop("VTitleMargin", &TDBGridEh::VTitleMargin, &TDBGridEh::SetVTitleMargin).Default(10);
    p.Prop("STFilter", &TDBGridEh::STFilter, &TDBGridEh::SetSTFilter);
    p.Prop("SumList", &TDBGridEh::SumList, &TDBGridEh::SetSumList);
    p.Prop("TitleImages", &TDBGridEh::TitleImages, &TDBGridEh::SetTitleImages);
    p.Prop("OnApplyFilter", &TDBGridEh::OnApplyFilter);
    p.Prop("OnCellClick", &TDBGridEh::OnCellClick);
    p.Prop("OnCheckButton", &TDBGridEh::OnCheckButton);
    p.Prop("OnColEnter", &TDBGridEh::OnColEnter);
    p.Prop("OnColExit", &TDBGridEh::OnColExit);
    p.Prop("OnColumnMoved", &TDBGridEh::OnColumnMoved);
    p.Prop("OnDrawColumnCell", &TDBGridEh::OnDrawColumnCell);
    p.Prop("OnDrawDataCell", &TDBGridEh::OnDrawDataCell);
    p.Prop("OnDrawFooterCell", &TDBGridEh::OnDrawFooterCell);
    p.Prop("OnEditButtonClick", &TDBGridEh::OnEditButtonClick);
    p.Prop("OnGetBtnParams", &TDBGridEh::OnGetBtnParams);
    p.Prop("OnGetCellParams", &TDBGridEh::OnGetCellParams);
    p.Prop("OnGetFooterParams", &TDBGridEh::OnGetFooterParams);
    p.Prop("OnSortMarkingChanged", &TDBGridEh::OnSortMarkingChanged);
    p.Prop("OnSumListAfterRecalcAll", &TDBGridEh::OnSumListAfterRecalcAll);
    p.Prop("OnSumListRecalcAll", &TDBGridEh::OnSumListRecalcAll);
    p.Prop("OnTitleBtnClick", &TDBGridEh::OnTitleBtnClick);
    p.Prop("OnTitleClick", &TDBGridEh::OnTitleClick);
}

bool TCustomDBGridEh::IsColumnsStored() const {
    return columns_->State() == csCustomized;
}

TDBGridColumnsEh* TCustomDBGridEh::CreateColumns() {
    return new TDBGridColumnsEh(this, columnClass_);
}

TColumnDefValuesEh* TCustomDBGridEh::CreateColumnDefValues() {
    return new TDBGridEhColumnDefValuesEh(this);
}

void TCustomDBGridEh::Loaded() {
    TCustomGrid::Loaded();
    if (columns_->Count() > 0) SetColCount(columns_->Count());
    if (autoFitColWidths_ && !IsDesigning())
        for (int i = 0; i < columns_->Count(); ++i) columns_->GetColumn(i)->InitWidth = columns_->GetColumn(i)->Width();
    SetSortMarkedColumns();
    // The sum list read its settings with the grid: now it may hook its dataset and count.
    if (DataSource()) sumList_->Loaded();
    LayoutChanged();
    DeferLayout();
}

void TCustomDBGridEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomGrid::Notification(AComponent, Operation);
    if (Operation != opRemove || !columns_) return;
    if (dynamic_cast<TPopupMenu*>(AComponent)) {
        for (int i = 0; i < columns_->Count(); ++i)
            if (columns_->GetColumn(i)->PopupMenu() == AComponent) columns_->GetColumn(i)->popupMenu_ = nullptr;
    } else if (auto* list = dynamic_cast<TCustomImageList*>(AComponent)) {
        if (titleImages_ == list) SetTitleImages(nullptr);
        for (int i = 0; i < columns_->Count(); ++i)
            if (columns_->GetColumn(i)->ImageList() == list) columns_->GetColumn(i)->SetImageList(nullptr);
    } else if (auto* bar = dynamic_cast<TScrollBar*>(AComponent)) {
        if (vertScrollBar_ && vertScrollBar_->ExtScrollBar() == bar)
            vertScrollBar_->SetExtScrollBar(nullptr);
        else if (horzScrollBar_ && horzScrollBar_->ExtScrollBar() == bar)
            horzScrollBar_->SetExtScrollBar(nullptr);
    } else if (auto* source = dynamic_cast<db::TDataSource*>(AComponent)) {
        for (int i = 0; i < columns_->Count(); ++i)
            if (columns_->GetColumn(i)->DropDownBox()->ListSource() == source)
                columns_->GetColumn(i)->DropDownBox()->SetListSource(nullptr);
        if (DataSource() == source) SetDataSource(nullptr);
    } else if (dataLink_) {
        if (auto* field = dynamic_cast<db::TField*>(AComponent)) {
            BeginLayout();
            bool unbound = false;
            for (int i = 0; i < columns_->Count(); ++i) {
                TColumnEh* column = columns_->GetColumn(i);
                if (column->field_ == field) {
                    column->field_ = nullptr;
                    unbound = true;
                }
            }
            db::TDataSet* dataSet = dataLink_->DataSet();
            if (unbound && dataSet && !dataSet->ControlsDisabled() && !dataSet->ComponentState().Contains(csDestroying))
                EndLayout();
            else
                DeferLayout();
        } else if (memTable_ && AComponent == memTableDataSet_) {
            memTable_ = nullptr; // the dataset is going: the buffer model until another one comes
            memTableDataSet_ = nullptr;
        }
    }
}

// ---- properties --------------------------------------------------------------------------------------------------

db::TDataSource* TCustomDBGridEh::DataSource() const {
    return dataLink_ ? dataLink_->DataSource() : nullptr;
}

void TCustomDBGridEh::SetDataSource(db::TDataSource* Value) {
    if (Value == DataSource()) return;
    if (selection_->SelectionType() != gstNon) selection_->Clear();
    if (db::TDataSource* old = DataSource()) old->RemoveFreeNotification(this);
    dataLink_->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
    LinkActive(dataLink_->Active());
}

void TCustomDBGridEh::SetAllowedSelections(TDBGridEhAllowedSelections Value) {
    allowedSelections_ = Value;
    if (selection_->SelectionType() != gstNon && !CanSelectType(selection_->SelectionType())) selection_->Clear();
}

void TCustomDBGridEh::SetAutoFitColWidths(bool Value) {
    if (Value == autoFitColWidths_) return;
    autoFitColWidths_ = Value;
    if (IsDesigning()) return;
    if (Value) {
        if (!IsLoading())
            for (int i = 0; i < columns_->Count(); ++i)
                columns_->GetColumn(i)->InitWidth = columns_->GetColumn(i)->Width();
        SetScrollBars(ssNone);
    } else {
        // The widths the columns had before they were fitted.
        columns_->BeginUpdate();
        for (int i = 0; i < columns_->Count(); ++i) columns_->GetColumn(i)->SetWidth(columns_->GetColumn(i)->InitWidth);
        columns_->EndUpdate();
        SetScrollBars(ssHorizontal);
    }
    LayoutChanged();
}

void TCustomDBGridEh::SetDrawMemoText(bool Value) {
    if (Value == drawMemoText_) return;
    drawMemoText_ = Value;
    Invalidate();
}

void TCustomDBGridEh::SetFlat(bool Value) {
    if (Value == flat_) return;
    flat_ = Value;
    textHeightExtra_ = Value ? 2 : 4;
    // The border style of the window changes with the look.
    if (HandleAllocated()) RecreateWnd();
    LayoutChanged();
}

void TCustomDBGridEh::SetFooterColor(gdi::TColor Value) {
    if (!IsLoading()) SetParentColor(false);
    footerColor_ = Value;
    if (footerRowCount_ > 0) Invalidate();
}

void TCustomDBGridEh::SetFooterRowCount(int Value) {
    if (Value < 0 || Value == footerRowCount_) return;
    footerRowCount_ = Value;
    CheckIMemTable();
    LayoutChanged();
}

void TCustomDBGridEh::SetFrozenCols(int Value) {
    if (Value < 0 || Value == frozenCols_) return;
    frozenCols_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::SetMinAutoFitWidth(int Value) {
    minAutoFitWidth_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::Grid_ApplyBaseOptions() {
    TGridOptions base;
    if (options_.Contains(dgEditing)) base += goEditing;
    if (options_.Contains(dgAlwaysShowEditor)) base += goAlwaysShowEditor;
    if (options_.Contains(dgColumnResize)) base += TGridOptions{goColSizing, goColMoving};
    if (options_.Contains(dgColLines)) base += TGridOptions{goFixedVertLine, goVertLine};
    if (options_.Contains(dgRowLines)) base += TGridOptions{goFixedHorzLine, goHorzLine};
    if (options_.Contains(dgTabs)) base += goTabs;
    if (options_.Contains(dgRowSelect)) base += goRowSelect;
    if (rowSizingAllowed_) base += goRowSizing;
    TCustomGrid::SetOptions(base);
}

void TCustomDBGridEh::SetOptions(TDBGridOptions Value) {
    if (Value == options_) return;
    if (Value.Contains(dgRowSelect)) Value -= TDBGridOptions{dgEditing, dgAlwaysShowEditor};
    if (options_.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect) && selection_->SelectionType() != gstNon)
        selection_->Clear();
    const TDBGridOptions changed = (options_ - Value) + (Value - options_);
    options_ = Value;
    Grid_ApplyBaseOptions();
    if (!(changed * kGrid_LayoutOptions).Empty()) LayoutChanged();
    if (EditorMode()) InvalidateEditor();
}

void TCustomDBGridEh::SetOptionsEh(TDBGridEhOptions Value) {
    if (Value == optionsEh_) return;
    if (optionsEh_.Contains(dghMultiSortMarking) && !Value.Contains(dghMultiSortMarking)) {
        optionsEh_ = Value;
        // Only the first marked column keeps its marker.
        TColumnsEhList marked = sortMarkedColumns_;
        columns_->BeginUpdate();
        for (size_t i = 1; i < marked.size(); ++i) {
            marked[i]->Title()->sortMarker_ = smNoneEh;
            marked[i]->Title()->sortIndex_ = 0;
        }
        columns_->EndUpdate();
        if (!marked.empty()) sortMarkedColumns_.assign(1, marked.front());
    }
    optionsEh_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::SetReadOnly(bool Value) {
    if (Value == readOnly_) return;
    readOnly_ = Value;
    Invalidate();
}

void TCustomDBGridEh::SetRowHeight(int Value) {
    Value = std::clamp(Value, 0, kGridMaxCellExtent);
    if (Value == rowHeight_) return;
    rowHeight_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::SetRowLines(int Value) {
    if (Value < 0) Value = 0;
    if (Value == rowLines_) return;
    // A row taller than any cell can be: one refusal here, instead of a layout that cannot be drawn.
    const FontMetricsEh m = MeasureFont(Font());
    const int maxLines = kGridMaxCellExtent / std::max(1, m.ExternalLeading + m.Height);
    if (Value > maxLines) throw EInvalidGridOperation(rtl::Format(gridmsg::SRowLinesTooMany, Value, maxLines));
    rowLines_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::SetRowSizingAllowed(bool Value) {
    if (Value == rowSizingAllowed_) return;
    rowSizingAllowed_ = Value;
    Grid_ApplyBaseOptions();
}

void TCustomDBGridEh::SetTitleHeight(int Value) {
    titleHeight_ = std::clamp(Value, -kGridMaxCellExtent, kGridMaxCellExtent);
    LayoutChanged();
}

void TCustomDBGridEh::SetTitleImages(TCustomImageList* Value) {
    if (titleImages_) titleImages_->UnRegisterChanges(titleImageChangeLink_.get());
    titleImages_ = Value;
    if (Value) {
        Value->RegisterChanges(titleImageChangeLink_.get());
        Value->FreeNotification(this);
    }
    LayoutChanged();
}

void TCustomDBGridEh::Grid_TitleImagesChanged(TObject*) {
    if (options_.Contains(dgTitles)) LayoutChanged();
}

void TCustomDBGridEh::SetTitleLines(int Value) {
    titleLines_ = std::clamp(Value, 0, kGridMaxCellExtent);
    LayoutChanged();
}

void TCustomDBGridEh::SetUseMultiTitle(bool Value) {
    useMultiTitle_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::SetVTitleMargin(int Value) {
    vTitleMargin_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::SetHTitleMargin(int Value) {
    hTitleMargin_ = Value;
    LayoutChanged();
}

void TCustomDBGridEh::SetStyle(TDBGridEhStyle* Value) {
    // No style: back to the shared default one (there is none only while the grid unit is not started).
    if (!Value) Value = DBGridEhDefaultStyle();
    if (Value == style_) return;
    if (style_) style_->RemoveChangeNotification(this);
    style_ = Value;
    if (style_) style_->AddChangeNotification(this);
    // A shown grid is laid out and painted again in the new style's colours.
    if (HandleAllocated()) StyleEhChanged();
}

// A title or footer font the form's description sets is the grid's own from then on, though the grid's font still
// comes from the form; one the program sets later ends ParentFont.
void TCustomDBGridEh::Grid_TitleFontChanged(TObject*) {
    if (!selfChangingTitleFont_) {
        if (IsLoading())
            titleFontLoaded_ = true;
        else
            SetParentFont(false);
    }
    if (options_.Contains(dgTitles)) LayoutChanged();
}

void TCustomDBGridEh::Grid_FooterFontChanged(TObject*) {
    if (!selfChangingFooterFont_) {
        if (IsLoading())
            footerFontLoaded_ = true;
        else
            SetParentFont(false);
    }
    if (footerRowCount_ > 0) LayoutChanged();
}

// A description writes the title and footer fonts over the font the grid has from its parents: read, they start from
// that font, and what the description sets of them goes on top.
void TCustomDBGridEh::ReadState(TReader& Reader) {
    if (auto* parent = dynamic_cast<TControl*>(Reader.Parent); parent && parent != this && ParentFont()) {
        while (parent->ParentFont() && parent->Parent()) parent = parent->Parent();
        Grid_FollowFont(titleFont_.get(), selfChangingTitleFont_, parent->Font());
        Grid_FollowFont(footerFont_.get(), selfChangingFooterFont_, parent->Font());
    }
    TCustomGrid::ReadState(Reader);
}

void TCustomDBGridEh::Grid_FollowFont(TFont* Target, bool& SelfChanging, TFont* Source) {
    SelfChanging = true;
    try {
        Target->Assign(Source);
    } catch (...) {
        SelfChanging = false;
        throw;
    }
    SelfChanging = false;
}

// With ParentFont the titles and footers take the font the grid takes from its parent, unless the form's description
// gave them one of their own (the program's windows keep bold titles on the form's font so).
void TCustomDBGridEh::CMParentFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
    if (!ParentFont()) return;
    if (!titleFontLoaded_) Grid_FollowFont(titleFont_.get(), selfChangingTitleFont_, Font());
    if (!footerFontLoaded_) Grid_FollowFont(footerFont_.get(), selfChangingFooterFont_, Font());
    LayoutChanged();
}

void TCustomDBGridEh::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
    // Columns and titles that set no font of their own follow the grid's.
    if (columns_)
        for (int i = 0; i < columns_->Count(); ++i) columns_->GetColumn(i)->Title()->RefreshDefaultFont();
    LayoutChanged();
}

// The buttons drawn so far (in-cell and the editor's) are dropped from the shared cache and drawn again in the new
// colours.
void TCustomDBGridEh::CMSysColorChange(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
    ClearButtonsBitmapCache();
}

// With ParentColor the footers take the colour the grid takes from its parent.
void TCustomDBGridEh::CMParentColorChanged(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
    if (!ParentColor()) return;
    footerColor_ = Color();
    Invalidate();
}

void TCustomDBGridEh::ChangeScale(int M, int D) {
    if (M != D) {
        // Fonts that follow the parent's are scaled with it.
        if (!ParentFont() || titleFontLoaded_) titleFont_->SetSize(gdi::MulDiv(titleFont_->Size(), M, D));
        if (!ParentFont() || footerFontLoaded_) footerFont_->SetSize(gdi::MulDiv(footerFont_->Size(), M, D));
        columns_->BeginUpdate();
        try {
            // Widths by running sums: each column gets the step between the scaled sums before and after it.
            int64_t sum = 0;
            int scaledBefore = 0;
            for (int i = 0; i < columns_->Count(); ++i) {
                TColumnEh* column = columns_->GetColumn(i);
                if (column->IsAssigned(cvFont)) column->Font()->SetSize(gdi::MulDiv(column->Font()->Size(), M, D));
                if (column->IsAssigned(cvTitleFont))
                    column->Title()->Font()->SetSize(gdi::MulDiv(column->Title()->Font()->Size(), M, D));
                auto scaleFooter = [M, D](TColumnFooterEh* Footer) {
                    if (Footer->IsFontStored()) Footer->Font()->SetSize(gdi::MulDiv(Footer->Font()->Size(), M, D));
                };
                scaleFooter(column->Footer());
                for (int f = 0; f < column->Footers()->Count(); ++f) scaleFooter(column->Footers()->GetFooter(f));
                sum += column->Width();
                const int scaled = gdi::MulDiv(static_cast<int>(sum), M, D);
                column->SetWidth(scaled - scaledBefore);
                scaledBefore = scaled;
            }
        } catch (...) {
            columns_->EndUpdate();
            throw;
        }
        columns_->EndUpdate();
    }
    // The base grid scales its raw widths too: under the layout lock they do not reach the columns a second time,
    // and the layout sets them from the columns again.
    BeginLayout();
    try {
        TCustomGrid::ChangeScale(M, D);
    } catch (...) {
        CancelLayout();
        throw;
    }
    EndLayout();
}

int TCustomDBGridEh::GetSelectedIndex() {
    return RawToDataColumn(Col());
}

void TCustomDBGridEh::SetSelectedIndex(int Value) {
    const int raw = DataToRawColumn(Value);
    if (raw < indicatorOffset_ || raw >= ColCount()) return;
    // As any move of the current column: a text typed and not yet written goes into the column it was typed in
    // first (or is refused there, the column staying), never into the column moved to.
    MoveCol(raw, 0, false);
    UpdateIme();
}

db::TField* TCustomDBGridEh::SelectedField() {
    const int index = GetSelectedIndex();
    if (index < 0 || index >= columns_->Count()) return nullptr;
    return columns_->GetColumn(index)->Field();
}

void TCustomDBGridEh::SetSelectedField(db::TField* Value) {
    if (!Value) return;
    for (int i = 0; i < columns_->Count(); ++i)
        if (columns_->GetColumn(i)->Field() == Value) SetSelectedIndex(i);
}

int TCustomDBGridEh::FieldCount() const {
    return dataLink_->FieldCount();
}

db::TField* TCustomDBGridEh::Fields(int Index) const {
    return dataLink_->Fields(Index);
}

// ---- coordinates and fields --------------------------------------------------------------------------------------

int TCustomDBGridEh::GetTopDataOffset() const {
    return (options_.Contains(dgTitles) ? 1 : 0) + GetSubTitleRows();
}

db::TField* TCustomDBGridEh::GetColField(int DataCol) {
    if (DataCol < 0 || DataCol >= columns_->Count() || !dataLink_->Active()) return nullptr;
    return columns_->GetColumn(DataCol)->Field();
}

std::string TCustomDBGridEh::GetFieldValue(int DataCol) {
    db::TField* field = GetColField(DataCol);
    return field ? field->DisplayText() : std::string();
}

bool TCustomDBGridEh::ValidFieldIndex(int FieldIndex) const {
    return dataLink_->GetMappedIndex(FieldIndex) >= 0;
}

void TCustomDBGridEh::SetColWidths(int Index, int Value) {
    TCustomGrid::SetColWidths(Index, Value);
    LayoutChanged();
}

void TCustomDBGridEh::GetDatasetFieldList(std::vector<db::TField*>& FieldList) {
    FieldList.clear();
    if (db::TDataSet* dataSet = dataLink_->DataSet()) FieldList = dataSet->FieldList();
}

TCustomDBGridEh::FontMetricsEh TCustomDBGridEh::MeasureFont(TFont* AFont) {
    // A canvas on a memory context serves while the grid has no window of its own (and always: the metrics are
    // those of the font, not of the window). A screen context would compose the whole screen for every column.
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    FontMetricsEh m;
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.SetFont(AFont);
        gdi::TEXTMETRIC tm{};
        gdi::GetTextMetrics(canvas.Handle(), &tm);
        m.Overhang = tm.tmOverhang;
        m.AveCharWidth = tm.tmAveCharWidth;
        m.Height = tm.tmHeight;
        m.ExternalLeading = tm.tmExternalLeading;
        m.InternalLeading = tm.tmInternalLeading;
        m.ZeroWidth = canvas.TextWidth("0") - tm.tmOverhang;
        m.WgHeight = canvas.TextHeight("Wg");
        canvas.SetHandle(nullptr);
    }
    gdi::DeleteDC(dc);
    return m;
}

int TCustomDBGridEh::MeasureText(TFont* AFont, std::string_view Text) {
    gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
    int width = 0;
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.SetFont(AFont);
        width = canvas.TextWidth(Text);
        canvas.SetHandle(nullptr);
    }
    gdi::DeleteDC(dc);
    return width;
}

int TCustomDBGridEh::StdDefaultRowHeight() {
    int height = MeasureFont(Font()).WgHeight + 3;
    if (options_.Contains(dgRowLines)) height += GridLineWidth();
    return height;
}

// ---- locks and layout ----------------------------------------------------------------------------------------------

void TCustomDBGridEh::BeginUpdate() {
    ++updateLock_;
}

void TCustomDBGridEh::EndUpdate() {
    if (updateLock_ > 0) --updateLock_;
}

void TCustomDBGridEh::BeginLayout() {
    BeginUpdate();
    if (layoutLock_ == 0) columns_->BeginUpdate();
    ++layoutLock_;
}

void TCustomDBGridEh::EndLayout() {
    if (layoutLock_ > 0) {
        try {
            try {
                if (layoutLock_ == 1) InternalLayout();
            } catch (...) {
                if (layoutLock_ == 1) columns_->EndUpdate();
                throw;
            }
            if (layoutLock_ == 1) columns_->EndUpdate();
        } catch (...) {
            if (layoutLock_ > 0) --layoutLock_;
            EndUpdate();
            throw;
        }
        if (layoutLock_ > 0) --layoutLock_;
        EndUpdate();
    }
}

void TCustomDBGridEh::CancelLayout() {
    if (layoutLock_ > 0) {
        if (layoutLock_ == 1) columns_->EndUpdate();
        --layoutLock_;
        EndUpdate();
    }
}

bool TCustomDBGridEh::AcquireLayoutLock() {
    if (updateLock_ == 0 && layoutLock_ == 0) {
        BeginLayout();
        return true;
    }
    return false;
}

void TCustomDBGridEh::LayoutChanged() {
    if (AcquireLayoutLock()) EndLayout();
}

void TCustomDBGridEh::DeferLayout() {
    if (HandleAllocated()) {
        wm::MSG msg{};
        if (!wm::PeekMessage(&msg, Handle(), kGrid_DeferLayoutMessage, kGrid_DeferLayoutMessage, wm::PM_NOREMOVE))
            wm::PostMessage(Handle(), kGrid_DeferLayoutMessage, 0, 0);
    }
    CancelLayout();
    EndUpdate();
}

void TCustomDBGridEh::CMDeferLayout(TMessage&) {
    if (AcquireLayoutLock())
        EndLayout();
    else
        DeferLayout();
}

// Default columns following a persistent one are dropped: a collection holds one kind.
void TCustomDBGridEh::Grid_CleanUpColumns() {
    bool defaultSeen = false;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumnEh* column = columns_->GetColumn(i);
        if (!column->Stored()) {
            defaultSeen = true;
        } else if (defaultSeen) {
            for (int j = columns_->Count() - 1; j >= 0; --j)
                if (!columns_->GetColumn(j)->Stored()) Free(columns_->GetColumn(j));
            break;
        }
    }
}

// One default column per mapped field, in map order: columns of fields that went are freed, missing ones made.
void TCustomDBGridEh::Grid_BuildDefaultColumns() {
    if (dataLink_->Active() || !dataLink_->DefaultFields()) {
        for (int i = columns_->Count() - 1; i >= 0; --i) {
            TColumnEh* column = columns_->GetColumn(i);
            bool mapped = false;
            if (column->field_)
                for (int f = 0; f < dataLink_->FieldCount() && !mapped; ++f)
                    mapped = dataLink_->Fields(f) == column->field_;
            if (!mapped) Free(column);
        }
    } else {
        columns_->Clear();
    }
    int n = dataLink_->FieldCount();
    if (n == 0 && columns_->Count() == 0) n = 1; // an empty grid keeps one column
    // A field's column stays where it is (the user may have moved it); a new field's column goes to its place.
    for (int i = 0; i < n; ++i) {
        db::TField* field = dataLink_->Fields(i);
        bool found = false;
        if (field)
            for (int j = 0; j < columns_->Count() && !found; ++j) found = columns_->GetColumn(j)->field_ == field;
        if (found) continue;
        TColumnEh* column = columns_->InternalAdd();
        if (field) column->SetField(field);
        column->TCollectionItem::SetIndex(std::min(i, columns_->Count() - 1));
    }
}

// Hidden columns among the frozen ones, and those right after them up to the first visible column, are fixed too.
void TCustomDBGridEh::Grid_CountHiddenFrozen(int& Hidden) {
    Hidden = 0;
    const int count = columns_->Count();
    for (int i = 0; i < count && i < frozenCols_ + Hidden; ++i)
        if (!columns_->GetColumn(i)->Visible()) ++Hidden;
    for (int i = frozenCols_ + Hidden; i < count; ++i) {
        if (columns_->GetColumn(i)->Visible()) break;
        ++Hidden;
    }
}

void TCustomDBGridEh::InternalLayout() {
    if (IsLoading() || inLayout_) return;
    if (HandleAllocated()) RemovePendingMessage(Handle(), kGrid_DeferLayoutMessage);
    inLayout_ = true;
    try {
        Grid_CleanUpColumns();
        indicatorOffset_ = options_.Contains(dgIndicator) ? 1 : 0;
        dataLink_->ClearMapping();
        if (dataLink_->Active()) DefineFieldMap();
        if (columns_->State() == csCustomized) {
            for (int i = 0; i < columns_->Count(); ++i) columns_->GetColumn(i)->field_ = nullptr;
        } else {
            Grid_BuildDefaultColumns();
        }

        visibleColumns_.clear();
        for (int i = 0; i < columns_->Count(); ++i)
            if (columns_->GetColumn(i)->Visible()) visibleColumns_.push_back(columns_->GetColumn(i));
        int hidden = 0;
        Grid_CountHiddenFrozen(hidden);
        const int noneVisible = visibleColumns_.empty() ? 1 : 0;
        SetColCount(columns_->Count() + indicatorOffset_);
        int fixed = indicatorOffset_ + hidden - noneVisible;
        if (dataLink_->Active() || columns_->State() == csCustomized) fixed += frozenCols_;
        // A frozen block that would take every column leaves the last one scrolled: the base grid refuses a fixed
        // count that is not below the column count, and the layout would fail on every later change.
        fixed = std::clamp(fixed, 0, ColCount() - 1);
        SetFixedCols(fixed);
        titleOffset_ = GetTopDataOffset();

        // Row heights from the grid's font.
        const FontMetricsEh m = MeasureFont(Font());
        const int lineWidth = Grid_RowLineWidth();
        const int rowExtra = (flat_ ? 1 : 3) + lineWidth;
        const int h = std::max(1, m.WgHeight);
        // In 64 bits and held to the tallest row: a font made larger after RowLines was set may ask for more.
        int rowHeight = static_cast<int>(std::min<int64_t>(
            rowHeight_ > 0 || rowLines_ > 0 ? rowHeight_ + int64_t{m.ExternalLeading + m.Height} * rowLines_
                                            : h + rowExtra,
            kGridMaxCellExtent));
        if (optionsEh_.Contains(dghFitRowHeightToText)) {
            const int q = (rowHeight - rowExtra) / h, r = (rowHeight - rowExtra) % h;
            rowHeight = (r <= h / 2 && q > 0) ? q * h + rowExtra : (q + 1) * h + rowExtra;
            rowLines_ = (rowHeight - rowExtra) / h;
            rowHeight_ = rowExtra;
        }
        SetDefaultRowHeight(std::max(1, rowHeight));
        // A square edit button when the row is tall enough for one, else a button as tall as the row.
        const int halfAgain = static_cast<int>(std::lrint(editButtonWidth_ * 1.5));
        editButtonHeight_ = DefaultRowHeight() > halfAgain ? editButtonWidth_ : DefaultRowHeight();
        // The font's cell height (its character height and internal leading) and external leading plus the extra.
        multiLineRows_ = m.Height + m.ExternalLeading + textHeightExtra_ < DefaultRowHeight();
        if (options_.Contains(dgTitles)) SetRowHeights(0, Grid_TitleRowHeight());

        // The base grid's horizontal bar: none while the columns fit the width.
        const bool wantHorz = (!autoFitColWidths_ || IsDesigning()) && horzScrollBar_ && horzScrollBar_->Visible() &&
                              !horzScrollBar_->ExtScrollBar();
        if (wantHorz != (ScrollBars() == ssHorizontal)) {
            SetScrollBars(wantHorz ? ssHorizontal : ssNone);
            if (HandleAllocated()) UpdateScrollBar();
        }
        SetColumnAttributes();
        if (autoFitColWidths_ && !IsDesigning() && HandleAllocated()) Grid_AutoFitColWidths();
        if (options_.Contains(dgTitles) && (titleHeight_ != 0 || titleLines_ != 0)) {
            // The title font with the tallest text sets the line height.
            TFont* tallest = titleFont_.get();
            int tallestHeight = -1;
            for (int i = 0; i < columns_->Count(); ++i) {
                TFont* font = columns_->GetColumn(i)->Title()->Font();
                const int height = MeasureFont(font).WgHeight;
                if (height > tallestHeight) tallest = font, tallestHeight = height;
            }
            const FontMetricsEh t = MeasureFont(tallest);
            SetRowHeights(
                0, static_cast<int>(std::clamp<int64_t>(int64_t{titleLines_} * t.Height + t.ExternalLeading +
                                                            titleHeight_ + 2 + (options_.Contains(dgRowLines) ? 1 : 0),
                                                        0, kGridMaxCellExtent)));
        }
        if (options_.Contains(dgTitles) && useMultiTitle_) {
            // The caption levels of the columns' titles joined into a tree; the title row is as high as it needs.
            headTree_->CreateFieldTree(this);
            SetRowHeights(0,
                          std::max(0, SetChildTreeHeight(headTree_.get()) - (optionsEh_.Contains(dghFixed3D) ? 1 : 3)));
        }
        SetColumnAttributes();
        const int leftCol = LeftCol();
        UpdateRowCount();
        // The layout can change the client height (the horizontal bar coming or going with the new column widths)
        // while its lock holds back what a resize does: the vertical bar's page follows the rows now in view.
        if (HandleAllocated()) UpdateScrollBar();
        if (options_.Contains(dgRowSelect) && leftCol < ColCount() && leftCol >= FixedCols()) SetLeftCol(leftCol);
        UpdateActive();
        Invalidate();
        if (selection_->SelectionType() == gstColumns) selection_->Refresh();
        // The filter editor over its cell's new place.
        if (filterEditMode_) UpdateFilterEdit(false);
    } catch (...) {
        inLayout_ = false;
        throw;
    }
    inLayout_ = false;
}

int TCustomDBGridEh::SetChildTreeHeight(THeadTreeNode* ANode) {
    if (!ANode || !ANode->Child) return 0;
    // Each child needs its caption's band (its text wrapped to its width, plus the margin) above what its own
    // children need; the tallest child sets the band of the node.
    std::vector<std::pair<THeadTreeNode*, int>> children;
    int height = 0;
    THeadTreeNode* child = ANode->Child;
    do {
        const int below = child->Child ? SetChildTreeHeight(child) : 0;
        TFont* font = child->Column ? child->Column->Title()->Font() : titleFont_.get();
        const std::string text = child->Text.empty() ? std::string(" ") : child->Text;
        int textHeight = 0;
        if (child->Column && child->Column->Title()->Orientation() == tohVertical) {
            textHeight = child->Width > 0 ? MeasureText(font, text) + 6 : 0; // the text turned upright
        } else {
            if (child->Width > 0)
                textHeight = Grid_WrappedTextHeight(font, text, std::max(1, child->Width - child->WIndent - 4));
            textHeight += vTitleMargin_;
        }
        height = std::max(height, below + textHeight);
        children.emplace_back(child, below);
        child = child->Next;
    } while (child != ANode->Child);
    for (auto& [node, below] : children) node->Height = node->Child ? height - below : height;
    ANode->Height = height;
    return height;
}

int TCustomDBGridEh::Grid_WrappedTextHeight(TFont* AFont, const std::string& Text, int Width) {
    wm::HDC dc = wm::GetDC(nullptr);
    int height = 0;
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.SetFont(AFont);
        gdi::TRect r{0, 0, Width, 0};
        height = gdi::DrawText(canvas.Handle(), Text, &r, gdi::DT_CALCRECT | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX);
        canvas.SetHandle(nullptr);
    }
    wm::ReleaseDC(nullptr, dc);
    return height;
}

int TCustomDBGridEh::Grid_RowLineWidth() const {
    return options_.Contains(dgRowLines) ? GridLineWidth() : 0;
}

// The tallest "Wg" of the columns' title fonts (the grid's title font without columns) plus the extra.
int TCustomDBGridEh::Grid_TitleRowHeight() {
    if (columns_->Count() == 0) return MeasureFont(titleFont_.get()).WgHeight + textHeightExtra_;
    int height = 0;
    for (int i = 0; i < columns_->Count(); ++i)
        height = std::max(height, MeasureFont(columns_->GetColumn(i)->Title()->Font()).WgHeight + textHeightExtra_);
    return height;
}

// The auto-fit columns share what the other visible columns leave of the client width in the proportion of their
// InitWidth; a column whose limits refuse its share keeps its width, and the others share again.
void TCustomDBGridEh::Grid_AutoFitColWidths() {
    for (TColumnEh* column : visibleColumns_) column->AutoFitFixed = false;
    // Widths are added in 64 bits: a column held near the int range by its limits must not wrap the sums around.
    int available = 0;
    int64_t assigned = 0;
    for (size_t pass = 0; pass < std::max<size_t>(1, visibleColumns_.size()); ++pass) {
        UpdateScrollBar(); // the vertical bar takes client width when it shows
        int64_t weights = 0;
        int64_t fixedWidth = 0;
        for (TColumnEh* column : visibleColumns_) {
            if (column->AutoFitColWidth() && !column->AutoFitFixed)
                weights += column->InitWidth;
            else
                fixedWidth += column->Width();
        }
        available = static_cast<int>(std::max<int64_t>(0, std::max(ClientWidth(), minAutoFitWidth_) - fixedWidth));
        if (options_.Contains(dgIndicator)) available -= kIndicatorWidth;
        if (options_.Contains(dgColLines)) available -= static_cast<int>(visibleColumns_.size());
        if (options_.Contains(dgIndicator) && options_.Contains(dgColLines)) available -= 1;
        available = std::max(0, available);
        assigned = 0;
        bool marked = false;
        for (TColumnEh* column : visibleColumns_) {
            if (!column->AutoFitColWidth() || column->AutoFitFixed) continue;
            const int w = weights > 0 ? Grid_Share(column->InitWidth, available, weights) : 0;
            column->StoreWidth(w);
            if (column->Width() != w) {
                column->AutoFitFixed = true;
                marked = true;
            }
            assigned += column->Width();
        }
        if (!marked) break;
    }
    if (assigned != available)
        for (auto it = visibleColumns_.rbegin(); it != visibleColumns_.rend(); ++it)
            if ((*it)->AutoFitColWidth() && !(*it)->AutoFitFixed) {
                (*it)->StoreWidth(static_cast<int>(
                    std::clamp<int64_t>(int64_t((*it)->Width()) + available - assigned, 0, INT32_MAX)));
                break;
            }
    SetColumnAttributes();
}

void TCustomDBGridEh::DefineFieldMap() {
    if (columns_->State() == csCustomized) {
        dataLink_->SparseMap = true;
        for (int i = 0; i < columns_->Count(); ++i) dataLink_->AddMapping(columns_->GetColumn(i)->FieldName());
    } else {
        dataLink_->SparseMap = false;
        if (db::TDataSet* dataSet = dataLink_->DataSet())
            for (db::TField* field : dataSet->FieldList())
                if (field->Visible()) dataLink_->AddMapping(field->FieldName());
    }
}

bool TCustomDBGridEh::Grid_ColumnTabStop(TColumnEh* column) {
    db::TField* field = column->Field();
    bool tabStop = column->Visible() && !column->ReadOnly() && dataLink_->Active() && field &&
                   field->FieldKind() != db::fkCalculated && !field->ReadOnly();
    if (tabStop && field->FieldKind() == db::fkLookup) {
        std::vector<db::TField*> keys;
        if (field->DataSet()) {
            try {
                keys = field->DataSet()->GetFieldList(field->KeyFields);
            } catch (const db::EDatabaseError&) {
            }
        }
        tabStop = !keys.empty() && !std::all_of(keys.begin(), keys.end(), [](db::TField* k) { return k->ReadOnly(); });
    }
    return tabStop;
}

void TCustomDBGridEh::SetColumnAttributes() {
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumnEh* column = columns_->GetColumn(i);
        const bool tabStop = Grid_ColumnTabStop(column);
        const int raw = i + indicatorOffset_;
        if (raw >= ColCount()) continue;
        SetTabStops(raw, tabStop);
        if (column->Visible())
            TCustomGrid::SetColWidths(raw, column->Width());
        else
            TCustomGrid::SetColWidths(raw, options_.Contains(dgColLines) ? -1 : 0);
    }
    if (options_.Contains(dgIndicator) && ColCount() > 0) TCustomGrid::SetColWidths(0, kIndicatorWidth);
}

void TCustomDBGridEh::UpdateRowCount() {
    if (!dataLink_) return;
    const int oldRowCount = RowCount();
    if (titleOffset_ >= RowCount()) {
        if (Row() > titleOffset_) MoveColRow(Col(), titleOffset_, false, false);
        SetRowCount(titleOffset_ + 1);
    }
    SetFixedRows(titleOffset_);
    const int line = Grid_RowLineWidth();
    const int rowHeight = DefaultRowHeight();
    const int titleRows = options_.Contains(dgTitles) ? 1 : 0;
    const int titleHeight = titleRows ? RowHeights(0) : 0;
    // What the titles, the filter row and the footers take of the client height.
    int used = titleRows ? titleHeight + line : 0;
    used += (titleOffset_ - titleRows) * (GetSubTitleRowHeights() + line);
    if (footerRowCount_ > 0) used += footerRowCount_ * (rowHeight + line) + line;
    SetDefaultRowHeight(rowHeight); // every row back to the default height
    if (titleRows) SetRowHeights(0, titleHeight);
    if (MemTableSupport()) {
        MTUpdateRowCount();
        return;
    }
    if (TopRow() != FixedRows()) SetTopRow(FixedRows());
    const int clientHeight = HandleAllocated() ? ClientHeight() : 0;
    if (dataLink_->Active() && dataLink_->RecordCount() > 0 && HandleAllocated()) {
        // The buffer holds the record rows the window shows whole (at least one).
        const int visible = (clientHeight - used) / std::max(1, rowHeight + line);
        dataLink_->SetBufferCount(std::max(1, visible));
        const int n = dataLink_->RecordCount();
        used += n * (rowHeight + line);
        const int rows = n + titleOffset_;
        if (footerRowCount_ == 0) {
            Grid_SetRowCountKeepingCurrent(rows);
        } else {
            Grid_SetRowCountKeepingCurrent(rows + footerRowCount_ + 1);
            SetRowHeights(rows, std::max(0, clientHeight - used)); // the filler row
        }
        UpdateActive();
    } else {
        // One empty record row.
        int rows = titleOffset_ + 1;
        used += rowHeight + line;
        if (HandleAllocated() && footerRowCount_ > 0) {
            Grid_SetRowCountKeepingCurrent(rows + footerRowCount_ + 1);
            SetRowHeights(rows, std::max(0, clientHeight - used));
        } else {
            Grid_SetRowCountKeepingCurrent(rows);
        }
    }
    if (RowCount() != oldRowCount) Invalidate();
}

// The current row moves up to the last row first when it would fall outside.
void TCustomDBGridEh::Grid_SetRowCountKeepingCurrent(int Value) {
    if (Value == RowCount()) return;
    if (Row() >= Value && Value > 0) MoveColRow(Col(), std::max(FixedRows(), Value - 1), false, false);
    SetRowCount(Value);
}

void TCustomDBGridEh::ColWidthsChanged() {
    // The filter row follows the new widths once, at the end.
    if (!stFilter_) {
        Grid_ColWidthsChanged();
        return;
    }
    stFilter_->BeginUpdate();
    try {
        Grid_ColWidthsChanged();
    } catch (...) {
        stFilter_->EndUpdate();
        throw;
    }
    stFilter_->EndUpdate();
    if (filterEditMode_) UpdateFilterEdit(false);
}

void TCustomDBGridEh::Grid_ColWidthsChanged() {
    if (inLayout_ || !dataLink_ || !columns_) {
        TCustomGrid::ColWidthsChanged();
        return;
    }
    if ((dataLink_->Active() || columns_->State() == csCustomized) && AcquireLayoutLock()) {
        try {
            TCustomGrid::ColWidthsChanged();
            for (int i = 0; i < columns_->Count(); ++i) {
                const int raw = i + indicatorOffset_;
                if (raw >= ColCount()) break;
                TColumnEh* column = columns_->GetColumn(i);
                const int allowed = column->AllowableWidth(ColWidths(raw));
                if (column->Visible() && allowed != ColWidths(raw)) TCustomGrid::SetColWidths(raw, allowed);
            }
            for (size_t v = 0; v < visibleColumns_.size(); ++v) {
                TColumnEh* column = visibleColumns_[v];
                const int raw = column->Index() + indicatorOffset_;
                if (raw >= ColCount()) continue;
                const int width = ColWidths(raw);
                if (!autoFitColWidths_ || IsDesigning()) {
                    if (width != column->Width()) column->SetWidth(width);
                } else if (width != column->Width()) {
                    if (optionsEh_.Contains(dghResizeWholeRightPart)) {
                        Grid_RescaleRightPart(v, width);
                    } else if (column->AutoFitColWidth()) {
                        const int oldInit = column->InitWidth;
                        column->InitWidth =
                            column->Width() ? gdi::MulDiv(column->InitWidth, width, column->Width()) : 0;
                        if (v + 1 < visibleColumns_.size()) {
                            TColumnEh* next = visibleColumns_[v + 1];
                            next->InitWidth = std::max(0, next->InitWidth + oldInit - column->InitWidth);
                        }
                    } else {
                        column->SetWidth(width);
                    }
                }
            }
        } catch (...) {
            EndLayout();
            throw;
        }
        EndLayout();
    } else {
        TCustomGrid::ColWidthsChanged();
    }
    if (EditorMode()) InvalidateEditor();
    if (OnColWidthsChanged) OnColWidthsChanged(this);
    UpdateHorzExtScrollBar();
    if (filterEditMode_) UpdateFilterEdit(false);
}

// The sized column takes the new width (its InitWidth when it fits automatically), and the auto-fit columns to its
// right share what it gave up or took.
void TCustomDBGridEh::Grid_RescaleRightPart(size_t Visible, int NewWidth) {
    TColumnEh* column = visibleColumns_[Visible];
    const int oldWidth = column->Width();
    if (column->AutoFitColWidth())
        column->InitWidth = oldWidth ? gdi::MulDiv(NewWidth, column->InitWidth, oldWidth) : 0;
    else
        column->SetWidth(NewWidth);
    int64_t right = 0;
    for (size_t i = Visible + 1; i < visibleColumns_.size(); ++i)
        if (visibleColumns_[i]->AutoFitColWidth()) right += visibleColumns_[i]->Width();
    if (right <= 0) return;
    for (size_t i = Visible + 1; i < visibleColumns_.size(); ++i) {
        TColumnEh* other = visibleColumns_[i];
        if (!other->AutoFitColWidth()) continue;
        other->InitWidth = std::max(1, Grid_Share(other->InitWidth, right + oldWidth - NewWidth, right));
    }
}

void TCustomDBGridEh::RowHeightsChanged() {
    if (rowSizingEnded_) {
        rowSizingEnded_ = false;
        const int first = options_.Contains(dgTitles) ? 1 : 0;
        const int last = footerRowCount_ > 0 ? RowCount() - footerRowCount_ - 1 : RowCount();
        for (int i = first; i < last; ++i)
            if (RowHeights(i) != DefaultRowHeight()) {
                const int height = RowHeights(i);
                rowLines_ = 0;
                SetRowHeight(height);
                UpdateScrollBar();
                break;
            }
    }
    TCustomGrid::RowHeightsChanged();
}

// ---- data-link reactions -----------------------------------------------------------------------------------------

void TCustomDBGridEh::LinkActive(bool Value) {
    if (!Value) HideEditor();
    // The sum list follows the dataset while the link is active (and holds none otherwise).
    sumList_->SetDataSet(Value ? dataLink_->DataSet() : nullptr);
    selection_->LinkActive(Value);
    if (MemTableSupport()) UpdateRowCount();
    LayoutChanged();
    if (Value && options_.Contains(dgAlwaysShowEditor) && CanEditShow()) ShowEditor();
    UpdateScrollBar();
    CheckIMemTable();
}

// The vertical bar after a change of the records; a bar that appears or goes changes the width auto-fit shares.
void TCustomDBGridEh::Grid_UpdateVertBarAfterChange() {
    const bool wasVisible = vertScrollBar_->IsScrollBarVisible();
    UpdateScrollBar();
    if (wasVisible != vertScrollBar_->IsScrollBarVisible() && autoFitColWidths_ && !IsDesigning()) DeferLayout();
}

void TCustomDBGridEh::DataChanged() {
    if (!HandleAllocated()) return;
    UpdateRowCount();
    Grid_UpdateVertBarAfterChange();
    UpdateActive();
    InvalidateEditor();
    wm::ValidateRect(Handle(), nullptr);
    Invalidate();
}

void TCustomDBGridEh::Scroll(int Distance) {
    // A record change the search did not make ends it.
    if (inSearch_ && !searchScrolling_) StopInplaceSearch();
    if (MemTableSupport()) {
        MTScroll();
        return;
    }
    if (!HandleAllocated()) return;
    gdi::TRect oldStrip = BoxRect(0, Row(), ColCount() - 1, Row());
    oldStrip.Left = 0;
    oldStrip.Right = ClientWidth();
    if (dataLink_->ActiveRecord() >= RowCount() - titleOffset_) UpdateRowCount();
    Grid_UpdateVertBarAfterChange();
    UpdateActive();
    wm::ValidateRect(Handle(), &oldStrip);
    wm::InvalidateRect(Handle(), &oldStrip, false);
    InvalidateGridRow(Row());
    if (Distance != 0) {
        HideEditor();
        if (std::abs(Distance) > VisibleDataRowCount()) {
            Invalidate();
        } else {
            if (options_.Contains(dgIndicator)) InvalidateGridRow(Row());
            // The drawn record rows move with the records; only the rows they uncover are painted.
            gdi::TRect area = BoxRect(0, titleOffset_, ColCount() - 1, titleOffset_);
            area.Left = 0;
            area.Right = ClientWidth();
            area.Bottom = ClientHeight();
            if (footerRowCount_ > 0) {
                const int lastRecordRow = RowCount() - footerRowCount_ - 2;
                const gdi::TRect last = BoxRect(0, lastRecordRow, 0, lastRecordRow);
                if (!gdi::IsRectEmpty(last)) area.Bottom = last.Bottom;
            }
            const int dy = -Distance * (DefaultRowHeight() + Grid_RowLineWidth());
            wm::ScrollWindowEx(Handle(), 0, dy, &area, &area, nullptr, nullptr, wm::SW_INVALIDATE);
            if (options_.Contains(dgIndicator)) InvalidateGridRow(Row());
        }
        if (options_.Contains(dgAlwaysShowEditor)) ShowEditor();
    }
    if (footerRowCount_ > 0)
        for (int i = RowCount() - footerRowCount_; i < RowCount(); ++i) InvalidateGridRow(i);
    if (updateLock_ == 0) Update();
}

void TCustomDBGridEh::RecordChanged(db::TField* Field) {
    if (!HandleAllocated()) return;
    if (Field) {
        for (int i = 0; i < columns_->Count(); ++i)
            if (columns_->GetColumn(i)->Field() == Field) InvalidateGridRow(Row());
    } else {
        Invalidate();
    }
    db::TField* current = SelectedField();
    if (current && (!Field || Field == current) && EditorMode() && InplaceEditor() &&
        InplaceEditor()->Text() != Editing_CurrentFieldText()) {
        InvalidateEditor();
        InplaceEditor()->Deselect();
    }
}

void TCustomDBGridEh::EditingChanged() {
    if (options_.Contains(dgIndicator)) InvalidateCell(0, Row());
}

void TCustomDBGridEh::UpdateActive() {
    // The records changed under the search (a refresh, another record made current): it ends, unless it moved them.
    if (inSearch_ && !searchScrolling_) StopInplaceSearch();
    if (MemTableSupport()) {
        MTScroll();
        return;
    }
    if (!dataLink_->Active() || !HandleAllocated() || IsLoading()) return;
    const int row = dataLink_->ActiveRecord() + titleOffset_;
    if (row != Row() && row < RowCount() && row >= FixedRows()) {
        if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
        MoveColRow(Col(), row, false, false);
        InvalidateEditor();
    }
    // The current field changed under the editor (from code, or another record came): the editor shows it again.
    if (SelectedField() && Editing_CurrentFieldText() != EditText) InvalidateEditor();
}

void TCustomDBGridEh::InvalidateEditor() {
    // An open drop-down stays open while the editor is refreshed under it.
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(InplaceEditor());
    const bool locked = editor && editor->ListVisible() && !editor->CloseLock;
    if (locked) editor->CloseLock = true;
    try {
        TCustomGrid::InvalidateEditor();
    } catch (...) {
        if (locked) editor->CloseLock = false;
        throw;
    }
    if (locked) editor->CloseLock = false;
    if (filterEditMode_) UpdateFilterEdit(false);
}

// ---- selection and highlight -------------------------------------------------------------------------------------

bool TCustomDBGridEh::CanSelectType(TDBGridEhSelectionType Type) const {
    if (Type == gstNon) return true;
    if (!options_.Contains(dgMultiSelect) || !allowedSelections_.Contains(Type)) return false;
    if (Type == gstRecordBookmarks || Type == gstAll) return true;
    return !options_.Contains(dgRowSelect);
}

bool TCustomDBGridEh::IsSelectionActive() {
    if (!HandleAllocated()) return false;
    wm::HWND focus = wm::GetFocus();
    if (!focus) return false;
    if (focus == Handle()) return true;
    TInplaceEdit* editor = InplaceEditor();
    return editor && editor->HandleAllocated() && focus == editor->Handle();
}

bool TCustomDBGridEh::HighlightDataCellColor(int DataCol, int DataRow, const std::string& Value, TGridDrawState AState,
                                             gdi::TColor& AColor, TFont* AFont) {
    if (!style_) return Paint_HighlightDataCell(DataCol, DataRow, AState, AColor, AFont);
    return style_->HighlightDataCellColor(this, DataToRawColumn(DataCol), DataRow + titleOffset_, DataCol, DataRow,
                                          Value, AState, false, AColor, AFont);
}

bool TCustomDBGridEh::HighlightNoDataCellColor(int ACol, int ARow, int DataCol, int DataRow, TCellTypeEh CellType,
                                               TGridDrawState AState, bool InMultiSelect, gdi::TColor& AColor,
                                               TFont* AFont) {
    if (!style_) return Paint_HighlightNoDataCell(CellType, InMultiSelect, AColor, AFont);
    return style_->HighlightNoDataCellColor(this, ACol, ARow, DataCol, DataRow, CellType, AState, InMultiSelect, AColor,
                                            AFont);
}

void TCustomDBGridEh::InvalidateGridRow(int ARow) {
    ::InvalidateGridRow(this, ARow);
}

bool TCustomDBGridEh::CurrentRowIsActive() const {
    return dataLink_->Active() && Row() - titleOffset_ == dataLink_->ActiveRecord();
}

// ---- sort markers ------------------------------------------------------------------------------------------------

void TCustomDBGridEh::SetSortMarkedColumns() {
    sortMarkedColumns_.clear();
    std::vector<TColumnEh*> marked;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumnEh* column = columns_->GetColumn(i);
        if (column->Title()->SortMarker() != smNoneEh && column->Title()->SortIndex() > 0) marked.push_back(column);
    }
    std::stable_sort(marked.begin(), marked.end(),
                     [](TColumnEh* a, TColumnEh* b) { return a->Title()->SortIndex() < b->Title()->SortIndex(); });
    sortMarkedColumns_ = marked;
}

void TCustomDBGridEh::DoSortMarkingChanged() {
    if (!optionsEh_.Contains(dghAutoSortMarking)) return;
    if (OnSortMarkingChanged)
        OnSortMarkingChanged(this);
    else
        DefaultApplySorting();
}
