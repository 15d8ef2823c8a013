// The lookup combo box: a data-aware edit that keeps a key value and shows, instead of it, the matching text of a
// second dataset (the list). The user picks a list record from the drop-down lookup grid (DBLookupGridsEh.h), by
// typing the start of its text, or by stepping with the arrow keys and the wheel. Bound to a field of its own dataset
// it writes the chosen key there; bound to a lookup field it takes key fields, list dataset and result field from
// the field's definition. With neither data source nor list it is a plain text edit.
//
// csDropDownListEh shows only texts of the list (typing searches); csDropDownEh lets the user type any text, the key
// following it (Null for a text the list does not hold).
#pragma once

#include "grid/DBCtrlsEh.h"
#include "grid/DBLookupGridsEh.h"

#include <memory>
#include <string>
#include <vector>

class TCustomDBLookupComboboxEh;

VCL_ENUM(TDBLookupComboboxEhStyle, csDropDownListEh, csDropDownEh)

// The link through which the combo box reads its list dataset.
class TListSourceLinkEh : public db::TDataLink {
    VCL_CLASS(TListSourceLinkEh, db::TDataLink)
public:
    explicit TListSourceLinkEh(TCustomDBLookupComboboxEh* ACombo) : combo_(ACombo) {}

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override;

private:
    TCustomDBLookupComboboxEh* combo_;
};

// The drop-down's settings: rows, width, alignment, titles, sizing and the special row.
class TLookupComboboxDropDownBoxEh : public TColumnDropDownBoxEh {
    VCL_CLASS(TLookupComboboxDropDownBoxEh, TColumnDropDownBoxEh)
public:
    using TColumnDropDownBoxEh::TColumnDropDownBoxEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

class TCustomDBLookupComboboxEh : public TCustomDBEditEh, public ILookupGridOwner {
    VCL_CLASS(TCustomDBLookupComboboxEh, TCustomDBEditEh)
public:
    explicit TCustomDBLookupComboboxEh(vcl::TComponent* AOwner);
    ~TCustomDBLookupComboboxEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // ---- binding and list
    void SetDataSource(db::TDataSource* Value) override;
    void SetDataField(const std::string& Value) override;
    // Empty in lookup mode.
    std::string KeyField() const { return lookupMode_ ? std::string() : keyFieldName_; }
    void SetKeyField(const std::string& Value);
    const std::string& ListField() const { return listFieldName_; }
    void SetListField(const std::string& Value);
    int ListFieldIndex() const { return listFieldIndex_; }
    void SetListFieldIndex(int Value);
    // None in lookup mode.
    db::TDataSource* ListSource() const { return lookupMode_ ? nullptr : listSource_; }
    void SetListSource(db::TDataSource* Value);
    TDBLookupComboboxEhStyle Style() const { return style_; }
    void SetStyle(TDBLookupComboboxEhStyle Value);
    TLookupComboboxDropDownBoxEh* DropDownBox() const { return dropDownBox_.get(); }
    void SetDropDownBox(TLookupComboboxDropDownBoxEh* Value) { dropDownBox_->Assign(Value); }

    // ---- state
    const rtl::Variant& KeyValue() const { return keyValue_; }
    void SetKeyValue(const rtl::Variant& Value);
    bool ListActive() const { return listActive_; }
    bool ListVisible() const { return listVisible_; }
    bool LookupMode() const { return lookupMode_; }
    bool KeyTextIndepended() const { return keyTextIndepended_; }
    db::TField* ShownField() const { return listField_; }
    const std::vector<db::TField*>& ListFields() const { return listFields_; }
    TListSourceLinkEh* ListLink() const { return listLink_.get(); }
    TPopupDataGridEh* GetLookupGrid() const override { return dataList_; }

    // ---- operations
    void SelectNextValue(bool Prior);
    virtual bool LocateStr(const std::string& Str, bool PartialKey);
    virtual bool LocateKey();
    virtual bool LocateDataSourceKey(db::TDataSource* DataSource);
    virtual void ProcessSearchStr(const std::string& Str);
    virtual void SelectKeyValue(const rtl::Variant& Value);
    virtual bool CanModify(bool TryEdit);
    virtual bool SpecListMode();
    void ClearDataProps();
    void DropDown() override;
    void CloseUp(bool Accept) override;
    void UpdateData() override;
    // The widths of the list fields as their display widths in the font's digits, plus 4 pixels each.
    int GetListFieldsWidth();

    // ---- ILookupGridOwner (the drop-down box's members)
    void SetDropDownBoxListSource(db::TDataSource* AListSource) override;
    TDBLookupGridEhOptions GetOptions() const override { return gridOptions_; }
    void SetOptions(TDBLookupGridEhOptions Value) override;

    // ---- used by the links
    virtual void UpdateDataFields();
    virtual void UpdateListFields();
    virtual void KeyValueChanged();
    virtual void ListLinkDataChanged() {}
    virtual void SpecRowChanged(vcl::TObject* Sender);

    TCloseUpEventEh OnCloseUp;
    vcl::TNotifyEvent OnDropDown;
    vcl::TNotifyEvent OnKeyValueChanged;
    TNotInListEventEh OnNotInList;
    // The drop-down grid's own events, handed to it each time it drops down.
    vcl::TEvent<void(vcl::TObject* Sender, int ACol, TColumnEh* Column, bool& Enabled)> OnDropDownBoxCheckButton;
    TDrawColumnEhCellEvent OnDropDownBoxDrawColumnCell;
    TGetCellEhParamsEvent OnDropDownBoxGetCellParams;
    vcl::TNotifyEvent OnDropDownBoxSortMarkingChanged;
    TTitleEhClickEvent OnDropDownBoxTitleBtnClick;

protected:
    std::string GetDataField() const override { return dataFieldName_; }
    bool ButtonEnabled() override;
    vcl::TAlignment DefaultAlignment() override;
    rtl::Variant GetVariantValue() override { return keyValue_; }
    bool IsValidChar(char32_t InputChar) override;
    void ActiveChanged() override;
    void DataChanged() override;
    void InternalSetText(const std::string& AText) override;
    void InternalSetValue(const rtl::Variant& AValue) override;
    void UpdateControlReadOnly() override;
    void SetFocused(bool Value) override;
    void ButtonDown(bool IsDownButton) override;
    std::unique_ptr<TEditButtonEh> CreateEditButton() override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    // A painted copy shows the list text of the record's key (empty when the list has none).
    std::string GetDisplayTextForPaintCopy() override;
    void WndProc(vcl::TMessage& Message) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    // The open lookup grid, taking a drag over as soon as the pointer is on its rows.
    vcl::TWinControl* DropDownForDrag(gdi::TRect& ScreenArea) override;
    void DefaultHandler(vcl::TMessage& Message) override;
    void LookupCombo_DropDownMessage(vcl::TMessage& Message);
    void LookupCombo_WMPaste(vcl::TMessage& Message);
    void LookupCombo_WMSetCursor(vcl::TMessage& Message);

private:
    void LookupCombo_SetLookupMode(bool Value);
    void LookupCombo_CheckNotCircular();
    void LookupCombo_CheckNotLookup();
    void LookupCombo_SetListName(std::string& Name, const std::string& Value);
    void LookupCombo_UpdateKeyTextIndepended();
    db::TDataSource* LookupCombo_UsedListSource();
    db::TDataSource* LookupCombo_FullListSource();
    void LookupCombo_UpdateListLinkDataSource();
    std::string LookupCombo_TextForKey();
    void LookupCombo_ShowText(const std::string& Text);
    // Gives the link the value to keep: the key, or the typed text that an unbound csDropDownEh combo keeps.
    void LookupCombo_PostValue();
    rtl::Variant LookupCombo_ListKey();
    void LookupCombo_ChangeHook(vcl::TObject* Sender);
    void LookupCombo_GridCloseUp(vcl::TObject* Sender, bool Accept);
    void LookupCombo_GridColumnMoved(vcl::TObject* Sender, int FromIndex, int ToIndex);
    bool LookupCombo_WheelStep(vcl::TShiftState Shift, bool Prior);
    bool LookupCombo_ReplacesText(const vcl::TMessage& Message) const;

    std::string dataFieldName_;
    TFieldsArrEh dataFields_;
    TFieldsArrEh keyDataFields_;
    std::string keyDataFieldNames_;
    bool lookupMode_ = false;
    std::unique_ptr<db::TDataSource> internalSource_;
    std::unique_ptr<TListSourceLinkEh> listLink_;
    db::TDataSource* listSource_ = nullptr;
    std::string keyFieldName_;
    TFieldsArrEh listKeyFields_;
    std::string listFieldName_;
    std::vector<db::TField*> listFields_;
    db::TField* listField_ = nullptr;
    int listFieldIndex_ = 0;
    bool listActive_ = false;
    bool listVisible_ = false;
    rtl::Variant keyValue_ = rtl::Null();
    bool keyTextIndepended_ = true;
    bool clearing_ = false;
    bool updatingDataFields_ = false;
    bool columnsMoved_ = false;
    bool onChangeFired_ = false;
    bool valueIsText_ = false;
    bool settingText_ = false;
    TDBLookupComboboxEhStyle style_ = csDropDownListEh;
    TPopupDataGridEh* dataList_ = nullptr;
    std::unique_ptr<TLookupComboboxDropDownBoxEh> dropDownBox_;
    TDBLookupGridEhOptions gridOptions_{dlgColLinesEh};
};

// The lookup combo box as forms place it.
class TDBLookupComboboxEh : public TCustomDBLookupComboboxEh {
    VCL_CLASS(TDBLookupComboboxEh, TCustomDBLookupComboboxEh)
public:
    static void DescribeClass(vcl::TClassBuilder& p);
    using TCustomDBLookupComboboxEh::TCustomDBLookupComboboxEh;
};
