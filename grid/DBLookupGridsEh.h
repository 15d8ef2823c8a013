// The lookup grid: a data grid turned into a pick list. Its own data source is the list dataset, shown one record a
// row; a second link ties it to a key value (optionally to the key field of another dataset, or to a lookup field of
// it), and choosing a row sets that key value from the row's key field(s). Above the records it can show the special
// row (TSpecRowEh), which stands for one more key value (usually Null).
//
// TPopupDataGridEh is the form it is used in: a borderless drop-down that never takes the focus, with a size grip.
// The lookup combo box (DBLookupEh.h) and the grid's lookup columns drop it down; their edit keeps the keys and hands
// the navigation keys on.
//
// The grid never walks the list dataset: it reads the records of its buffer window, moves by steps, and for the
// scroll bar asks the dataset for its record count and the current record's number (which a sequenced dataset
// answers without a scan).
#pragma once

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEh.h"
#include "platform/vcl/Controls.h"

#include <memory>
#include <string>
#include <vector>

class TDBLookupGridEh;
class TDBLookupGridColumnEh;

// The fields' names joined with ";", as key field names are written.
std::string JoinFieldNamesEh(const TFieldsArrEh& Fields);

// Resolves the fields of a lookup list over DataSet (for AComponent's errors): the key fields named by KeyFieldNames,
// the list fields named by ListFieldNames (the key fields when that is empty), and returns the shown field. Through
// a lookup field (LookupField set) that is its result field, put first into the list fields when they lack it;
// otherwise the list field at ShownIndex, the first when the index is outside. Raises "Field '%s' not found".
db::TField* ResolveLookupListFieldsEh(db::TDataSet* DataSet, vcl::TComponent* AComponent,
                                      const std::string& KeyFieldNames, const std::string& ListFieldNames,
                                      db::TField* LookupField, int ShownIndex, TFieldsArrEh& KeyFields,
                                      std::vector<db::TField*>& ListFields);

// Resolves the data side of a lookup control over DataSet (for AComponent's errors): the fields DataFieldNames names,
// and the key fields a choice goes to with their joined names: a lone lookup field's KeyFields, else the data fields
// themselves. Raises "Field '%s' not found".
void ResolveLookupDataFieldsEh(db::TDataSet* DataSet, vcl::TComponent* AComponent, const std::string& DataFieldNames,
                               TFieldsArrEh& DataFields, TFieldsArrEh& KeyDataFields, std::string& KeyDataFieldNames);
// Whether resolved data fields put a lookup control in lookup mode: one field, a lookup field.
inline bool IsLookupDataFieldEh(const TFieldsArrEh& DataFields) {
    return DataFields.size() == 1 && DataFields[0]->FieldKind() == db::fkLookup;
}
// The list side of a lookup control in lookup mode: entering it through LookupField, the InternalSource the list is
// read through shows the field's lookup dataset and the list's KeyFieldName is the field's LookupKeyFields; leaving
// it (LookupField null), both are cleared.
void SetLookupModeListEh(db::TField* LookupField, db::TDataSource& InternalSource, std::string& KeyFieldName);

// The special row's cell of one lookup-grid column. Text, colour and font are the cell's own once set; until then
// they come from the grid's special row (its cell at the column's index, its colour and font).
class TGridColumnSpecCellEh : public vcl::TPersistent {
    VCL_CLASS(TGridColumnSpecCellEh, vcl::TPersistent)
public:
    explicit TGridColumnSpecCellEh(TColumnEh* AOwner);
    ~TGridColumnSpecCellEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;

    std::string Text() const;
    void SetText(const std::string& Value);
    bool TextAssigned() const { return textAssigned_; }
    // The cell's own colour once set, else the grid's special row's.
    gdi::TColor Color() const;
    void SetColor(gdi::TColor Value);
    bool ColorAssigned() const { return colorAssigned_; }
    // The cell's own font once set (assigning or changing it marks it set), else the grid's special row's.
    vcl::TFont* Font();
    void SetFont(vcl::TFont* Value);
    bool FontAssigned() const { return fontAssigned_; }

private:
    TSpecRowEh* SpecCell_GridSpecRow() const;
    void SpecCell_FontChanged(vcl::TObject* Sender);

    TColumnEh* column_;
    std::string text_;
    gdi::TColor color_ = gdi::clWindow;
    std::unique_ptr<vcl::TFont> font_;
    bool textAssigned_ = false;
    bool colorAssigned_ = false;
    bool fontAssigned_ = false;
};

// The column of a lookup grid: a grid column with its cell of the special row. Moving it moves the grid's shown
// field, its special-row cell and its place in the list field names along.
class TDBLookupGridColumnEh : public TColumnEh {
    VCL_CLASS(TDBLookupGridColumnEh, TColumnEh)
public:
    explicit TDBLookupGridColumnEh(vcl::TCollection* Collection);
    ~TDBLookupGridColumnEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    void SetIndex(int Value) override;
    void SetWidth(int Value) override;

    TGridColumnSpecCellEh* SpecCell() const { return specCell_.get(); }
    void SetSpecCell(TGridColumnSpecCellEh* Value) { specCell_->Assign(Value); }
    // The lookup grid of the column (none in another grid's collection).
    TDBLookupGridEh* LookupGrid() const;

private:
    std::unique_ptr<TGridColumnSpecCellEh> specCell_;
    bool inChange_ = false;
};

// The column defaults of a lookup grid: only those its columns use are published.
class TDBLookupGridColumnDefValuesEh : public TColumnDefValuesEh {
    VCL_CLASS(TDBLookupGridColumnDefValuesEh, TColumnDefValuesEh)
public:
    using TColumnDefValuesEh::TColumnDefValuesEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// The data link of the key value: the dataset and field(s) whose value the grid chooses.
class TLookupGridDataLinkEh : public db::TDataLink {
    VCL_CLASS(TLookupGridDataLinkEh, db::TDataLink)
public:
    explicit TLookupGridDataLinkEh(TDBLookupGridEh* AGrid) : grid_(AGrid) {}

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void RecordChanged(db::TField* Field) override;
    void FocusControl(db::TField** Field) override;

private:
    TDBLookupGridEh* grid_;
};

// The lookup grid itself. The list side (ListSource, KeyField, ListField) gives the records and the fields shown;
// the key side (KeyDataSource, DataField) is where the chosen key goes. In lookup mode the data field is a lookup
// field and names the list itself: its lookup dataset, key and result fields. KeyValue is the one truth of what is
// chosen; the highlighted row and the special row follow it.
class TDBLookupGridEh : public TCustomDBGridEh {
    VCL_CLASS(TDBLookupGridEh, TCustomDBGridEh)
public:
    explicit TDBLookupGridEh(vcl::TComponent* AOwner);
    ~TDBLookupGridEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // ---- the key side
    db::TDataSource* KeyDataSource() const { return dataLink_->DataSource(); }
    void SetKeyDataSource(db::TDataSource* Value);
    // The key field(s) the choice is written to, or a lookup field (lookup mode).
    const std::string& DataField() const { return dataFieldName_; }
    void SetDataField(const std::string& Value);
    // The chosen key: one variant, an array for several key fields, Null for none.
    const rtl::Variant& KeyValue() const { return keyValue_; }
    void SetKeyValue(const rtl::Variant& Value);
    // The data field is a lookup field: the list comes from its lookup dataset.
    bool LookupMode() const { return lookupMode_; }
    bool ReadOnly() const { return dataLink_->ReadOnly; }
    void SetReadOnly(bool Value) { dataLink_->ReadOnly = Value; }

    // ---- the list side
    // Empty in lookup mode (the lookup field names them).
    std::string KeyField() const { return lookupMode_ ? std::string() : keyFieldName_; }
    void SetKeyField(const std::string& Value);
    // The fields shown, one column each, as ";"-separated names (the key fields when empty).
    std::string ListField() const { return listFieldName_; }
    void SetListField(const std::string& Value);
    db::TDataSource* ListSource() const { return lookupMode_ ? nullptr : DataSource(); }
    void SetListSource(db::TDataSource* Value);
    // The list link is open and its key and list fields are resolved.
    bool ListActive() const { return listActive_; }
    // The resolved list fields; they belong to the list dataset and go when it closes.
    const std::vector<db::TField*>& ListFields() const { return listFields_; }
    // The list field whose text stands for the chosen record (in lookup mode the result field), ListFieldIndex
    // among ListFields; none while the list is inactive.
    db::TField* ShownField() const { return listField_; }
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int Value) { listFieldIndex_ = Value; }
    // The key field names as set, also in lookup mode (where KeyField answers empty).
    const std::string& KeyFieldNames() const { return keyFieldName_; }

    // ---- appearance and sizes
    // Owned; SetSpecRow copies the settings in.
    TSpecRowEh* SpecRow() const { return specRow_.get(); }
    void SetSpecRow(TSpecRowEh* Value) { specRow_->Assign(Value); }
    // The lookup grid's own options, mapped onto the grid's (row and column lines, sort marking).
    TDBLookupGridEhOptions LookupOptions() const { return lookupOptions_; }
    void SetLookupOptions(TDBLookupGridEhOptions Value);
    // The number of record rows the grid is tall for (the grid's RowCount counts title and buffer rows instead).
    int ListRowCount() const { return rowCount_; }
    // Clamped to 1..100; the height follows (titles, special row and border included).
    void SetListRowCount(int Value);
    bool ShowTitles() const { return Options().Contains(dgTitles); }
    void SetShowTitles(bool Value);
    // UseMultiTitle, the height refitted to the row count (multi-level titles are taller).
    void SetListUseMultiTitle(bool Value);
    // The columns share the client width in the proportion of their widths, with no horizontal scroll bar.
    bool ListAutoFitColWidths() const { return autoFitColWidths_; }
    void SetListAutoFitColWidths(bool Value);
    // A height set from outside (the size grip) becomes whole record rows.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The width the visible columns take side by side with the lines between them (while auto-fit is on, their
    // widths before fitting).
    int GetColumnsWidthToFit();
    // The screen rectangle of the data cells (from the special row when it shows).
    gdi::TRect DataScreenRect();
    // The frame around the client area, and the band kept free below the rows (GetGripBandHeight).
    virtual int GetBorderSize();
    // The height of a band below the rows that shows no record: the drop-down's size grip sits there.
    virtual int GetGripBandHeight() { return 0; }
    virtual int GetSpecRowHeight();
    virtual int GetDataRowHeight();
    int TitleRowHeight();

    // ---- choosing: each makes the row's key (the special row's Value) the KeyValue through SelectKeyValue.
    void SelectItemAt(int X, int Y);
    void SelectCurrent();
    void SelectSpecRow();
    // The screen row (0-based among the record rows) of the key value; -1 when it is not on screen.
    int GetKeyIndex();
    // Moves the list dataset to the record of KeyValue; false when none has it.
    virtual bool LocateKey();
    // The typed prefix of the incremental search on the shown field.
    const std::string& SearchText() const { return searchText_; }
    virtual void ProcessSearchKey(char32_t Key);
    // Whether the user may choose.
    virtual bool CanModify();
    // Hears every change of KeyValue.
    vcl::TNotifyEvent OnKeyValueChanged_;

    // ---- the grid's overrides
    int GetSubTitleRows() const override;
    void DrawSubTitleCell(int ACol, int ARow, int DataCol, gdi::TRect ARect, vcl::TGridDrawState AState) override;
    void LinkActive(bool Value) override;
    void DataChanged() override;
    void Scroll(int Distance) override;
    void UpdateActive() override;
    void UpdateRowCount() override;
    void UpdateScrollBar() override;
    void DefineFieldMap() override;
    void TimerScroll() override;
    void GetDatasetFieldList(std::vector<db::TField*>& FieldList) override;
    bool CanDrawFocusRowRect() override;
    bool CellHave3DRect(int ACol, int ARow, const gdi::TRect& ARect, vcl::TGridDrawState AState) override;
    bool HighlightDataCellColor(int DataCol, int DataRow, const std::string& Value, vcl::TGridDrawState AState,
                                gdi::TColor& AColor, vcl::TFont* AFont) override;

    // ---- used by the key data link and the owners
    virtual void UpdateDataFields();
    virtual void UpdateListFields();
    void DataLinkRecordChanged(db::TField* Field);
    virtual void KeyValueChanged();
    virtual void ListLinkDataChanged();
    virtual void SelectKeyValue(const rtl::Variant& Value);
    virtual void SpecRowChanged(vcl::TObject* Sender);
    virtual void UpdateColumnsList();
    static bool CompatibleVarValue(const TFieldsArrEh& Fields, const rtl::Variant& Value);
    bool Selecting() const { return selecting_; }
    bool CanDrawFocusRow() const { return canDrawFocusRow_; }
    // The list link's active record and record count as last seen.
    int ListActiveRecord() const { return listActiveRecord_; }
    int ListRecordCount() const { return listRecordCount_; }
    // The interval the auto-scroll timer runs at for a pointer Distance pixels outside the rows.
    static int AutoScrollInterval(int Distance) { return std::max(0, 200 - 15 * Distance); }
    bool MouseTracking() const { return mouseTracking_; }
    // The column of that index as a lookup column (none outside the columns).
    TDBLookupGridColumnEh* LookupColumn(int Index) const;

protected:
    TColumnDefValuesEh* CreateColumnDefValues() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void ColWidthsChanged() override;
    void CreateWnd() override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    void WndProc(vcl::TMessage& Message) override;
    void LookupGrid_WMVScroll(vcl::TMessage& Message);
    void StopMouseTracking();
    bool LookupGrid_MouseInData(int X, int Y);

    bool doesNotTakeFocus_ = false;
    bool userAction_ = false;

private:
    friend class TDBLookupGridColumnEh;
    void LookupGrid_MoveShownField(int From, int To);
    void LookupGrid_MoveSpecCells(int From, int To);
    void LookupGrid_ListFieldsFromColumns(int From, int To);
    void LookupGrid_FitColumns();
    int LookupGrid_HeightForRows(int Rows);
    void LookupGrid_KeepOwnWidths();
    void LookupGrid_RestoreOwnWidths();
    void LookupGrid_SetLookupMode(bool Value);
    void LookupGrid_CheckNotCircular();
    void LookupGrid_CheckNotLookup();
    void LookupGrid_SetListName(std::string& Name, const std::string& Value);
    void LookupGrid_ResolveListFields();
    int LookupGrid_DataRowsTop();
    rtl::Variant LookupGrid_CurrentListKey();

    std::unique_ptr<TLookupGridDataLinkEh> dataLink_;
    std::unique_ptr<db::TDataSource> internalSource_;
    std::unique_ptr<TSpecRowEh> specRow_;
    std::string dataFieldName_;
    TFieldsArrEh dataFields_;
    TFieldsArrEh keyDataFields_;
    std::string keyDataFieldNames_;
    bool lookupMode_ = false;
    std::string keyFieldName_;
    TFieldsArrEh listKeyFields_;
    std::string listFieldName_;
    std::vector<db::TField*> listFields_;
    db::TField* listField_ = nullptr;
    int listFieldIndex_ = 0;
    bool listActive_ = false;
    rtl::Variant keyValue_ = rtl::Null();
    int specRowHeight_ = 0;
    int rowCount_ = 7;
    std::string searchText_;
    int listActiveRecord_ = 0;
    int listRecordCount_ = 0;
    bool selecting_ = false;
    bool canDrawFocusRow_ = false;
    bool autoFitColWidths_ = false;
    // The columns' own widths while the list fits them to its width (DisplayWidth: the field's of a default column,
    // -1 for the others).
    struct LookupGridOwnWidthEh {
        TColumnEh* Column;
        int Width;
        int DisplayWidth;
    };
    std::vector<LookupGridOwnWidthEh> ownWidths_;
    bool inColumnsGuard_ = false;
    bool inUpdateRowCount_ = false;
    bool mouseTracking_ = false;
    int mouseTrackY_ = 0;
    TDBLookupGridEhOptions lookupOptions_{dlgColLinesEh};
    struct LookupBarEh {
        int Min = -1, Max = -1, Page = -1, Pos = -1;
    } lookupBar_;
};

using TLookupGridCloseUpEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool Accept)>;

// The drop-down form of the lookup grid: a pop-up tool window with a raised one-pixel edge that never takes the
// focus. The list follows the mouse; a release on a row or the special row closes it taking the row, a release
// outside the window closes it without.
class TPopupDataGridEh : public TDBLookupGridEh {
    VCL_CLASS(TPopupDataGridEh, TDBLookupGridEh)
public:
    explicit TPopupDataGridEh(vcl::TComponent* AOwner);
    bool CanFocus() override { return false; }
    TSizeGripEh* SizeGrip() const { return sizeGrip_; }
    bool SizeGripVisible() const;
    void SetSizeGripVisible(bool Value);
    // Set on every size change; the owner clears it when it drops down.
    bool UserResized = false;
    TLookupGridCloseUpEventEh OnMouseCloseUp;
    vcl::TNotifyEvent OnUserKeyValueChange;
    void KeyValueChanged() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // A visible grip at a bottom corner: its height, so that it covers no row.
    int GetGripBandHeight() override;
    // Handles a key the owner's edit hands on (the grid has no focus of its own).
    void HandleKey(uint16_t& Key, vcl::TShiftState Shift);
    void HandleKeyUp(uint16_t& Key, vcl::TShiftState Shift);

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void DrawBorder() override;
    void WndProc(vcl::TMessage& Message) override;
    // The mouse is the user's: a key it chooses is told to the owner, as one chosen by a key.
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    TSizeGripEh* sizeGrip_ = nullptr;
};
