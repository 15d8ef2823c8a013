// The data-aware editors of the grid library. This header starts with the number edit's text and value rules
// (TDBNumberEditRulesEh): how a typed text becomes a value, which keys may change it, how its limits and decimal
// places apply, how thousands separators are put in while typing and how a display format yields the edit format.
// The rules know no window and no dataset; the number edit holds one and asks it. Then the check box edit's rules
// for fields that are not Boolean (TDBCheckBoxRulesEh): which field texts mean checked or unchecked and what a
// checked or unchecked box writes. Then the data-aware edit with its field link.
//
// Sources: DBCtrlsEh_Edit.cpp (the field link and the data-aware edit), DBCtrlsEh_Buttons.cpp (the edit's button row),
// DBCtrlsEh_MRU.cpp (the recent-text list), DBCtrlsEh_Number.cpp (the number rules and the check box's values),
// DBCtrlsEh_NumberEdit.cpp (the number edit), DBCtrlsEh_CheckBox.cpp (the check box edit), DBCtrlsEh_ComboBox.cpp (the
// combo box edit), DBCtrlsEh_DateTimeRules.cpp (the date-time text rules), DBCtrlsEh_DateTime.cpp (the date-time edit),
// DBCtrlsEh_RightToLeft.cpp (which fields a right-to-left control mirrors).
#pragma once

#include "grid/ToolCtrlsEh.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Messages.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <string>
#include <initializer_list>
#include <string_view>

// The number edit's rules (see the top of this header); the edit keeps one and sets its fields from its properties.
class TDBNumberEditRulesEh {
public:
    // The locale gives the decimal and thousands separators; it must outlive the rules.
    explicit TDBNumberEditRulesEh(const rtl::TFormatSettings& settings = rtl::FormatSettings());

    // Decimals a value keeps and a typed text may hold; above 37 nothing is rounded.
    unsigned DecimalPlaces = 2;
    // The limits as stored. Equal limits mean none; a minimum above the maximum means only the minimum when the
    // maximum is 0, only the maximum when the minimum is 0, and none otherwise.
    double MinValue = 0;
    double MaxValue = 0;
    // The focused text's format (a display format reduced to "#", ",", "." and "0"); a "," in it groups thousands
    // while the user types.
    std::string EditFormat;
    // 0 disables stepping.
    double Increment = 1;

    // Limits, then rounding to DecimalPlaces (half to even on the scaled value: 0.125 -> 0.12, 0.375 -> 0.38).
    double CheckValue(double value) const;
    // A typed text as StrToFloat reads it: blanks trimmed, thousands separators removed, "." and "," both taken as
    // the decimal point unless the locale uses one of them otherwise.
    std::string TextToValText(std::string_view text) const;
    // The text with thousands separators put in again (when EditFormat groups them); "" and "-" stay as they are.
    std::string ReformatEditText(std::string_view text) const;
    // The caret after a reformat keeps its distance from the end of the text.
    static int CaretAfterReformat(std::string_view oldText, int oldCaret, std::string_view newText);
    // Whether typing key over the selection [selStart, selStart + selLength) of text leaves an acceptable text:
    // a number (or a lone sign) with at most DecimalPlaces decimals, not negative when the limits forbid it.
    bool IsValidChar(std::string_view text, int selStart, int selLength, char key) const;
    // The value of a typed text: nullopt for an empty text, 0 for a lone sign, else the number within the limits
    // and decimals. A text that is no number raises the conversion error.
    std::optional<double> ValueFromText(std::string_view text) const;
    // Up/Down, the wheel and the up/down button: the value one Increment up or down (Increment itself from no
    // value, whichever the direction), within the limits; the value unchanged when Increment is 0.
    std::optional<double> SteppedValue(std::optional<double> value, bool increase) const;

    // The value's unfocused text: through the display format, else as currency, else plainly.
    std::string FormatDisplayText(double value, std::string_view displayFormat, bool currency) const;
    // The focused text of a value: the edit format, reformatted.
    std::string FormatEditText(double value) const;
    // The edit format for a display format, or for currency without one (",#." and the locale's currency decimals).
    std::string EditFormatFor(std::string_view displayFormat, bool currency) const;
    // The display format reduced to what the edit format keeps: "#", ",", "." and "0" of its first section.
    static std::string DisplayFormatToEditFormat(std::string_view format);

private:
    const rtl::TFormatSettings& FSettings;
};

// A check box bound to a field that is not Boolean reads and writes it through two value lists, ValueChecked and
// ValueUnchecked: entries separated by ";" ("Y;Yes;1"), blanks around an entry ignored, compared without regard to
// case. Clicking cycles as vcl::ToggledState says.
struct TDBCheckBoxRulesEh {
    // Whether text is one of the list's entries.
    static bool ValueMatch(std::string_view list, std::string_view text);
    // The first entry of a list: what a checked (or unchecked) box writes into the field.
    static std::string FirstValue(std::string_view list);
    // A text in ValueChecked is checked, else one in ValueUnchecked unchecked, anything else grayed.
    static vcl::TCheckBoxState StateOfText(std::string_view text, std::string_view valueChecked,
                                           std::string_view valueUnchecked);
    // The text a checked or unchecked box posts (a grayed one posts no text but Null).
    static std::string PostText(vcl::TCheckBoxState state, std::string_view valueChecked,
                                std::string_view valueUnchecked);
};

// Sets a field name (Name: a data field, a lookup list's key or list fields) to Value and resolves the names again
// (resolve). A name the dataset lacks is refused and not kept: kept, it would raise again each time the dataset
// opens; the old name is resolved again and the error goes on. False when Name was Value already.
template <class Resolve> bool SetResolvedFieldNameEh(std::string& Name, const std::string& Value, Resolve resolve) {
    if (Value == Name) return false;
    const std::string previous = Name;
    Name = Value;
    try {
        resolve();
    } catch (...) {
        Name = previous;
        resolve();
        throw;
    }
    return true;
}

// ---- the data-aware edit -------------------------------------------------------------------------------------------
//
// TCustomDBEditEh is the single-line mask edit every edit of the library descends from. Bound, DataSource and
// DataField name a field (several with MultiFields links) and the edit shows it, puts the dataset into edit state when
// the user starts to change the text and writes the text back when the record is updated. Independent (neither
// set), it keeps a value of its own. The field bookkeeping of both modes is TFieldDataLinkEh's.
//
// The window is read-only while the link does not edit: every user action that would change the text asks the link
// to Edit first, which makes the window writable before the change reaches it. A value the field refuses raises; the
// link is then reset (the edit shows the field again) and nothing is written.

// Before a data-aware control writes its text or state to the field: Handled means the handler wrote it.
using TUpdateDataEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool& Handled)>;

// The edit's link to its field(s), or, independent (no data source and no field name), the keeper of the edit's own
// value. The control hears of it through the On* events; the fields belong to the dataset.
class TFieldDataLinkEh : public db::TDataLink {
    VCL_CLASS(TFieldDataLinkEh, db::TDataLink)
public:
    TFieldDataLinkEh();

    // Puts the dataset (independent: the link itself) into editing; whether the link edits afterwards.
    bool Edit() override;
    // The control's text differs from the data: UpdateData is to write it.
    void Modified() { modified_ = true; }
    bool IsModified() const { return modified_; }
    void SetModified(bool Value) { modified_ = Value; }
    // Shows the data again (drops what the control typed).
    void Reset() { RecordChanged(nullptr); }
    // Lets the control write its pending text (UpdateData).
    void UpdateRecord() { UpdateData(); }
    // Independent: the text becomes the value. Bound: the field's edit text (which validates and may raise).
    void SetText(const std::string& Text);
    // Independent: the value. Bound: the field's value, or with several fields element i into field i (Null clears
    // every one).
    void SetValue(const rtl::Variant& Value);
    // Re-reads whether the link is independent (after the data source or the field name changed); becoming so or
    // ceasing to clears the own value.
    void UpdateDataIndepended();
    // Whether the field is one of the link's.
    bool FieldFound(db::TField* Value) const;
    // A value set from code on the control: the dataset goes into edit state, Assign puts the value into the control
    // and WriteData writes it at once, unless the control is posting (PostDataEvent); a value the field refuses resets
    // the control to the data and raises. A bound control (ControlIndepended, the control's own say, false) takes no
    // value while it is designed or its field is not resolved.
    void WriteThrough(bool ControlIndepended, const std::function<void()>& Assign,
                      const std::function<void()>& WriteData);
    // Calls the control's OnUpdateData (Handler) with the control as sender, the control posting meanwhile: a value
    // the handler sets from code is not written again. Whether the handler wrote the data itself.
    bool PostDataEvent(const TUpdateDataEventEh& Handler);

    // The first field (none when the names are not resolved); with MultiFields all of them in the order named.
    db::TField* Field() const { return fields_.empty() ? nullptr : fields_.front(); }
    int FieldsCount() const { return static_cast<int>(fields_.size()); }
    db::TField* Fields(int Index) const { return fields_.at(static_cast<size_t>(Index)); }

    void SetDataSource(db::TDataSource* Value);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    // FieldName lists several fields separated by ";" (a lookup edit's key fields).
    bool MultiFields() const { return multiFields_; }
    void SetMultiFields(bool Value);
    // Independent, or open with its fields resolved.
    bool Active() const;
    // The dataset is there and open (whether the fields resolved or not).
    bool DataSetActive() const;
    // Independent, or the field can be written and the link is not read-only.
    bool CanModify() const;
    bool Editing() const { return editing_; }
    bool DataIndepended() const { return dataIndepended_; }
    // The independent edit's value (Null when none).
    const rtl::Variant& DataIndependentValue() const { return dataIndependentValue_; }

    // The control the link serves (not owned): the dataset's FocusControl and errors name it.
    vcl::TComponent* Control = nullptr;
    vcl::TNotifyEvent OnDataChange, OnEditingChange, OnUpdateData, OnActiveChange;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(db::TField** Field) override;
    void LayoutChanged() override;
    void RecordChanged(db::TField* Field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(const std::vector<db::TField*>& Fields);
    void SetEditing(bool Value);
    void UpdateRightToLeft();

    std::vector<db::TField*> fields_;
    std::string fieldName_;
    bool multiFields_ = false;
    bool dataIndepended_ = true;
    bool editing_ = false;
    bool modified_ = false;
    bool posting_ = false;
    rtl::Variant dataIndependentValue_ = rtl::Null();
};

// A control that hosts an edit in place (the grid): it sees the edit's messages and keys first and keeps the form's
// focus on itself while the edit has the window focus.
class IInplaceEditHolderEh : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{4BE708F1-4EA2-4AC7-BA64-89D7D2B83E09}");
    // Whether the hosted edit may change its text now (the holder may enter edit mode to allow it).
    virtual bool InplaceEditCanModify(vcl::TWinControl* Control) = 0;
    // Where (screen) and when (tick count) the holder last got a left-button press.
    virtual void GetMouseDownInfo(gdi::TPoint& Pos, long& Time) = 0;
    // A non-zero Result left in the message keeps the edit from processing it.
    virtual void InplaceEditWndProc(vcl::TWinControl* Control, vcl::TMessage& Message) = 0;
    virtual void InplaceEditKeyDown(vcl::TWinControl* Control, uint16_t& Key, vcl::TShiftState Shift) = 0;
    virtual void InplaceEditKeyPress(vcl::TWinControl* Control, char32_t& Key) = 0;
    virtual void InplaceEditKeyUp(vcl::TWinControl* Control, uint16_t& Key, vcl::TShiftState Shift) = 0;
};

// The edit properties set explicitly rather than taken from the field.
VCL_ENUM(TDBEditEhValue, evAlignmentEh, evEditMaskEh)
using TDBEditEhValues = rtl::TSet<TDBEditEhValue>;

// The edit image at the left of a data-aware edit: one image of a list, in a column of its own.
class TEditImageEh : public vcl::TPersistent {
    VCL_CLASS(TEditImageEh, vcl::TPersistent)
public:
    explicit TEditImageEh(vcl::TWinControl* EditControl);
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    // Not owned.
    vcl::TCustomImageList* Images() const { return images_; }
    void SetImages(vcl::TCustomImageList* Value);
    // The edit grows to the images' height when its text is lower.
    bool UseImageHeight() const { return useImageHeight_; }
    void SetUseImageHeight(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // The image column's width in pixels; 0 takes the images' width.
    int Width() const { return width_; }
    void SetWidth(int Value);

private:
    void EditImage_Changed();
    vcl::TWinControl* editControl_;
    int imageIndex_ = 0;
    vcl::TCustomImageList* images_ = nullptr;
    bool useImageHeight_ = true;
    bool visible_ = false;
    int width_ = 0;
};

// The library's private messages of the edits: the edit image changed (WParam the image object), and the marker a
// button press posts to its edit so that the click which closed a drop-down does not open it again.
inline constexpr uint32_t CM_EDITIMAGECHANGEDEH = wm::WM_USER + 101;
inline constexpr uint32_t CM_IGNOREEDITDOWN = wm::WM_USER + 102;

// Pops the Menu of an edit button up under the button's Control (the framework's popup menu opens at its top-left
// corner: under the control's bottom-left one) with the Edit as its PopupComponent, and releases the control; the
// marker posted to the Edit tells the press that closes the menu apart from one that should open it.
void PopupEditButtonMenuEh(vcl::TWinControl* Edit, TEditButtonControlEh* Control, vcl::TPopupMenu* Menu);
// Whether the press on Control is the one that closed its menu or drop-down: the marker for it waits in the queue of
// the Edit (and is taken out).
bool TakeEditDownMarkerEh(vcl::TWinControl* Edit, vcl::TControl* Control);

inline constexpr const char* SInplaceEditHolderNoInterfaceEh =
    "InplaceEditHolder have to support IInplaceEditHolderEh interface";

class TMRUListboxEh;
class TCustomDBEditEh;

// An event of the edit's buttons: read, assigned, tested and called as the event it extends (also by the class
// registry, through SetMethod), and each assignment refreshes the buttons' state, which can depend on whether a
// handler is set.
template <class E> class TEditButtonEventEh : public E {
public:
    explicit TEditButtonEventEh(TCustomDBEditEh* Edit) : edit_(Edit) {}
    TEditButtonEventEh(const TEditButtonEventEh&) = delete;
    TEditButtonEventEh& operator=(const TEditButtonEventEh& Value) { return *this = static_cast<const E&>(Value); }
    TEditButtonEventEh& operator=(E Value) {
        E::operator=(std::move(Value));
        Changed();
        return *this;
    }
    void SetMethod(const vcl::TMethodRef& Ref) {
        E::SetMethod(Ref);
        Changed();
    }

private:
    void Changed();
    TCustomDBEditEh* edit_;
};

namespace vcl::detail {
template <class E> struct IsTEvent<TEditButtonEventEh<E>> : IsTEvent<E> {};
} // namespace vcl::detail

// Whether a data-aware control shows its field right to left: its BiDiMode is bdRightToLeft and the field (when it has
// one) is not a number, date or time, whose alignment stays as the field gives it.
bool DBUseRightToLeftAlignment(const vcl::TControl* AControl, const db::TField* AField);

class TCustomDBEditEh : public vcl::TCustomMaskEdit, public IComboEditEh {
    VCL_CLASS(TCustomDBEditEh, vcl::TCustomMaskEdit)
public:
    explicit TCustomDBEditEh(vcl::TComponent* AOwner);
    ~TCustomDBEditEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // ---- binding ----
    db::TDataSource* DataSource() const { return GetDataSource(); }
    virtual void SetDataSource(db::TDataSource* Value);
    std::string DataField() const { return GetDataField(); }
    virtual void SetDataField(const std::string& Value);
    db::TField* Field() const { return dataLink_->Field(); }
    // Right to left as its field allows (DBUseRightToLeftAlignment).
    bool UseRightToLeftAlignment() const override { return DBUseRightToLeftAlignment(this, Field()); }
    TFieldDataLinkEh* DataLink() const { return dataLink_.get(); }
    virtual bool DataIndepended() const { return dataLink_->DataIndepended(); }

    // ---- text and value ----
    std::string Text() { return GetText(); }
    void SetText(const std::string& Value);
    virtual std::string GetText() { return vcl::TCustomMaskEdit::Text(); }
    rtl::Variant Value() { return GetVariantValue(); }
    void SetValue(const rtl::Variant& Value) { SetVariantValue(Value); }
    // A form stores the value only while the edit is not bound to a field (and the value is not Null).
    bool IsValueStored() const { return DataIndepended(); }
    // The character being handled (UTF-8, the whole character), empty outside WM_CHAR.
    const std::string& GetCompleteKeyPress() const { return completeKeyPress_; }
    // An action goes to the edit's own handling first, then to its data link (a dataset action on its source).
    bool ExecuteAction(vcl::TBasicAction* Action) override;
    bool UpdateAction(vcl::TBasicAction* Action) override;

    // ---- properties ----
    vcl::TAlignment Alignment() { return assignedValues_.Contains(evAlignmentEh) ? alignment_ : DefaultAlignment(); }
    void SetAlignment(vcl::TAlignment Value);
    TDBEditEhValues AssignedValues() const { return assignedValues_; }
    // A form stores Alignment and EditMask only when they were set (else they follow the field), and Text only for
    // an independent edit that has one (a bound edit's text is the field's).
    bool IsAlignmentStored() const { return assignedValues_.Contains(evAlignmentEh); }
    bool IsEditMaskStored() const { return assignedValues_.Contains(evEditMaskEh); }
    bool IsTextStored() const;
    // A flat edit draws its border also while inactive (neither focused nor under the pointer).
    bool AlwaysShowBorder() const { return alwaysShowBorder_; }
    void SetAlwaysShowBorder(bool Value);
    void SetAutoSize(bool Value);
    // The edit's own mask once set; otherwise the field's.
    std::string EditMask() const { return vcl::TCustomMaskEdit::EditMask(); }
    void SetEditMask(const std::string& Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    void SetPasswordChar(char Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    // Enter (Tab) goes into the text instead of to the form.
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }
    // A multi-line window that wraps its text.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    // Owned; SetEditImage copies the settings in.
    TEditImageEh* EditImage() const { return editImage_.get(); }
    void SetEditImage(TEditImageEh* Value) { editImage_->Assign(Value); }
    // The edit is the form's focused control: set at CM_ENTER, cleared at CM_EXIT (the window focus may have gone
    // already). Only meanwhile does writing validate the text against the mask.
    bool HoldsFocus() const { return focused_; }
    // The flat border is drawn active: focused, under the pointer or AlwaysShowBorder.
    bool BorderActive() const { return borderActive_; }
    // A drop-down of the edit is open.
    bool DroppedDown() const { return droppedDown_; }
    TUpdateDataEventEh OnUpdateData;

    // ---- in-place hosting ----
    // The control the edit works in place for (not owned); it must support IInplaceEditHolderEh.
    vcl::TWinControl* InplaceEditHolder() const { return inplaceEditHolder_; }
    void SetInplaceEditHolder(vcl::TWinControl* AInplaceEditHolder);
    bool InplaceMode() const { return inplaceMode_; }
    // Places the edit (in place: shows it there, Move repainting it, UpdateLoc not; an empty rectangle hides it).
    void Move(const gdi::TRect& Loc);
    void UpdateLoc(const gdi::TRect& Loc);
    void Hide();
    void SetFocus() override;
    bool Visible() const;
    void SetVisible(bool Value);
    void Deselect();

    // ---- geometry ----
    // Client rectangles of the button strip, the text and the edit image.
    gdi::TRect ButtonRect();
    gdi::TRect EditRect();
    gdi::TRect ImageRect();
    // Where the text starts inside the window: the border plus the left margin (x), the border (y).
    gdi::TPoint GetTextMargins();
    // Widths in pixels of the button strip and of the image column (with its gap); 0 when none shows.
    int ButtonWidth() const { return buttonWidth_; }
    int ImageWidth() const { return imageWidth_; }

    // The main button and the extra ones (each item shown by a button control right of the text).
    TEditButtonEh* EditButton() const { return editButton_.get(); }
    void SetEditButton(TEditButtonEh* Value) { editButton_->Assign(Value); }
    TEditButtonsEh* EditButtons() const { return editButtons_.get(); }
    void SetEditButtons(TEditButtonsEh* Value) { editButtons_->Assign(Value); }
    const TEditButtonControlList& EditButtonControls() const { return editButtonControlList_; }
    TEditButtonEh* GetEditButtonByShortCut(vcl::TShortCut ShortCut);
    // Setting either changes whether a lookup combo without a list has a usable button.
    TEditButtonEventEh<TButtonClickEventEh> OnButtonClick{this};
    TEditButtonEventEh<TButtonDownEventEh> OnButtonDown{this};

    // The texts recently entered: while Active, typing drops down those that begin with the typed text.
    TMRUListEh* MRUList() const { return mruList_.get(); }
    void SetMRUList(TMRUListEh* Value) { mruList_->Assign(Value); }
    // The drop-down of the recent texts (made on first use).
    vcl::TWinControl* GetMRUListControl();

    // Writes the text into the field (or the own value): OnUpdateData first, which may do it instead; a value the
    // field refuses raises and the edit shows the data again.
    virtual void UpdateData();
    // The write itself: the text through the link.
    virtual void InternalUpdatePostData();
    // Whether an item of the recently-entered list fits the edit's text: the item begins with the text, in either
    // letter case. Descendants whose text holds placeholders compare their own way.
    virtual void FilterMRUItem(const std::string& AText, bool& Accept);
    // The drop-down protocol (the base only keeps the state; the drop-down edits show their pop-ups).
    virtual void DropDown();
    void CloseUp(bool Accept) override;

protected:
    // In in-place mode the holder sees a key-down first; setting Key to 0 swallows it.
    void InplaceHolderKeyDown(uint16_t& Key, vcl::TShiftState Shift);
    // A character the edit handles itself instead of typing it (a search, a jump) is heard first by the in-place
    // holder and OnKeyPress, as a typed one is; true when one of them swallowed it.
    bool KeyPressSwallowedByHandlers(char32_t& Key);
    // While Alignment is not assigned, the bound field's alignment is taken as the edit's own; true when it differed
    // from the one the edit had (the caller repaints or re-creates its window).
    bool TakeFieldAlignment(db::TField* Field);
    // Text in the edit's CharCase, as a painted copy shows it.
    std::string ApplyCharCase(std::string Text) const;
    // ---- virtual steps of the edit family ----
    virtual bool ButtonEnabled();
    virtual std::unique_ptr<TFieldDataLinkEh> CreateDataLink();
    virtual std::unique_ptr<TEditImageEh> CreateEditImage();
    virtual vcl::TAlignment DefaultAlignment();
    virtual std::string DefaultEditMask();
    virtual std::string GetDataField() const { return dataLink_->FieldName(); }
    virtual db::TDataSource* GetDataSource() const { return dataLink_->DataSource(); }
    virtual std::string GetDisplayTextForPaintCopy();
    virtual rtl::Variant GetVariantValue();
    virtual bool IsValidChar(char32_t InputChar);
    virtual void ActiveChanged();
    virtual void AdjustHeight();
    virtual gdi::TRect CalcEditRect();
    virtual void DataChanged();
    virtual void EditingChanged();
    virtual void InternalSetText(const std::string& AText);
    virtual void InternalSetValue(const rtl::Variant& AValue);
    virtual void ResetMaxLength();
    virtual void SetFocused(bool Value);
    virtual void SetVariantValue(const rtl::Variant& VariantValue);
    virtual void UpdateControlReadOnly();
    virtual void UpdateHeight();
    // After every change of the text the user made: drops the recent texts down (or closes them on a blank text).
    virtual void UserChange();
    // ---- the recent-text list ----
    virtual vcl::TWinControl* CreateMRUListControl();
    // The user resized the open list: its rows and width are kept for the next time.
    virtual void MRUListControlResized(vcl::TObject* Sender);
    void MRUListDropDown(vcl::TObject* Sender);
    void MRUListCloseUp(vcl::TObject* Sender, bool Accept);
    void MRUListControlMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // The keys the open recent-text list takes from the edit; true when Message was one of them.
    bool MRUListKey(vcl::TMessage& Message);
    // The open list's chosen row, -1 for none (or for a list control of another kind).
    int MRUListItemIndex();
    // ---- the button row ----
    virtual std::unique_ptr<TEditButtonEh> CreateEditButton();
    virtual std::unique_ptr<TEditButtonsEh> CreateEditButtons();
    virtual TEditButtonControlEh* CreateEditButtonControl();
    virtual void ButtonDown(bool IsDownButton);
    virtual void EditButtonClick(vcl::TObject* Sender);
    virtual void EditButtonDown(vcl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
    // A drag from the edit or its main button hands the mouse over to the open list (DropDownForDrag).
    virtual void EditButtonMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    // The open list a drag that began on the edit or its main button goes on in, and the screen area where the list
    // takes the drag over; none (the default) while no such list is open.
    virtual vcl::TWinControl* DropDownForDrag(gdi::TRect& ScreenArea);
    virtual void EditButtonMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X,
                                   int Y);
    // A descendant's constructor calls it to get its own kind of main button (the base constructor can only make the
    // base kind: virtual calls from a constructor do not reach the descendant).
    void RecreateEditButton();
    void UpdateEditButtonControlList();
    void UpdateEditButtonControlsState();
    void EditButtonChanged(vcl::TObject* Sender);
    void CMCancelMode(vcl::TMessage& Message);
    // Puts text shown for the value into the control; ControlTextSetting() tells a Change handler that the text
    // came from the value and is not to be parsed back into it.
    void InternalSetControlText(const std::string& AText);
    bool ControlTextSetting() const { return settingControlText_; }
    // Publishes what every data-aware edit shows a form (the properties named in Without left out), in the order of
    // the plain edit; a descendant adds its own after them.
    static void PublishEditProperties(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Without);
    // The main button of an edit that drops down a list and can step through it: as an up/down button it steps
    // (Step, true toward the prior value); while the list is open (ListOpen) a press closes it without choosing;
    // otherwise the edit's own ButtonDown.
    void ListButtonDown(bool IsDownButton, bool ListOpen, const std::function<void(bool Prior)>& Step);
    // The text of a value as an edit shows it: Null, Unassigned, arrays and values that do not convert give an empty
    // text.
    static std::string VariantEditText(const rtl::Variant& Value);
    // The close-up rules of an edit with a drop-down List, open when ListOpen: CM_CANCELMODE from a control other
    // than the edit, the list or a child of either closes it (from the edit itself too when OwnCancelModeCloses);
    // while it is open Enter and Escape are the edit's own; WM_KILLFOCUS to a window other than the list or a child
    // of it closes it. Handles those three messages (with the edit's own handling of them) and returns true; false
    // for any other message.
    bool DropDownCloseUpMessage(vcl::TMessage& Message, vcl::TWinControl* List, bool ListOpen,
                                bool OwnCancelModeCloses = false);
    // A drop-down control made on first use: owned by and parented to the edit, hidden until it drops down.
    template <class T> T* DropDownControl(T*& Control) {
        if (!Control) {
            Control = new T(this);
            Control->SetVisible(false);
            Control->SetParent(this);
        }
        return Control;
    }
    // The start every drop-down shares: the edit's own drop-down handling (button held, MRU list closed), then,
    // unless the drop-down is Open already, OnDropDown. False when it was open.
    bool BeginDropDown(bool Open, const vcl::TNotifyEvent& OnDropDown);
    // Places the drop-down List beside the edit (AlignDropDownWindow) and shows it without taking the focus.
    void ShowDropDownList(vcl::TWinControl* List, TDropDownAlign Align);
    // Hides a drop-down without activating anything.
    static void HideDropDownList(vcl::TWinControl* List);
    // After a drop-down closed: the press on the main button that closed it must not open it again.
    void PostDropDownButtonMarker();
    // The incremental search of an edit whose text is chosen from a list, for the typed Str: the text to look for,
    // which is what precedes the selection plus Str. Backspace ("\b") looks for nothing and deletes nothing: the
    // selection grows by one character to the left (when the whole text is selected, to the last character alone),
    // so the searched prefix shrinks by one.
    std::optional<std::string> IncrementalSearchText(const std::string& Str);
    // After a search for Searched found the edit's text: its own characters, as many as Searched has (folded, they
    // need not be as many bytes), stand before the selected rest.
    void SelectSearchedRest(const std::string& Searched);
    // A drag that began on the edit or one of its buttons (Sender, holding the mouse capture) is handed over to the
    // open drop-down List once the pointer enters ScreenArea: Sender lets the capture go and List gets a left-button
    // press at that point, so it tracks the mouse from there and the release chooses the row under it. True when the
    // drag was handed over.
    bool HandDragToDropDown(vcl::TControl* Sender, int X, int Y, vcl::TWinControl* List, const gdi::TRect& ScreenArea);
    // A character typed (WM_CHAR Message) into an edit that completes from a list: the edit takes it; then, unless it
    // was none, ".", Enter or Escape, Ctrl was held, the window is gone or Ignore says so, a text typed at its end is
    // completed (SearchAtEnd); after any other change the list moves to the whole text (Locate) and, when found, the
    // text from the caret as it was to the end is selected.
    void TypeAndComplete(vcl::TMessage& Message, const std::function<bool()>& Ignore,
                         const std::function<void()>& SearchAtEnd,
                         const std::function<bool(const std::string& Text)>& Locate);
    // For an edit whose text is chosen from a list and never typed: mouse-button messages are kept from the text
    // window (no caret placing or selecting by mouse), and a right-button release becomes WM_CONTEXTMENU at its
    // screen point so the popup menu still comes. True when Message was such a message (it is then done with).
    bool DropTextMouseMessage(vcl::TMessage& Message);

    void WndProc(vcl::TMessage& Message) override;
    void DefaultHandler(vcl::TMessage& Message) override;
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(gdi::HDC DC) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Change() override;
    // The link enters editing; whether it edits now.
    bool EditCanModify();
    // Escape: the field's value again, all of it selected.
    void ResetEdit();
    void DataChange(vcl::TObject* Sender);
    void SetEditRect();
    void UpdateDrawBorder();
    void DrawBorder(gdi::HDC DC, bool ActiveBorder);
    void CheckCursor();
    // OnUpdateData; whether it wrote the data itself.
    bool PostDataEvent();

    void WMChar(vcl::TMessage& Message);
    void WMUndo(vcl::TMessage& Message);
    void WMPaste(vcl::TMessage& Message);
    void WMCut(vcl::TMessage& Message);
    void WMGetDlgCode(vcl::TMessage& Message);
    void WMPaint(vcl::TMessage& Message);
    void WMNCPaint(vcl::TMessage& Message);
    void WMSetCursor(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMKillFocus(vcl::TMessage& Message);
    void WMSetFocus(vcl::TMessage& Message);
    void CNCommand(vcl::TMessage& Message);
    void CMWantSpecialKey(vcl::TMessage& Message);
    void CMSysColorChange(vcl::TMessage& Message);
    void CMEnter(vcl::TMessage& Message);
    void CMExit(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMColorChanged(vcl::TMessage& Message);
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMGetDataLink(vcl::TMessage& Message);
    void CMEditImageChangedEh(vcl::TMessage& Message);
    void CMRecreateWnd(vcl::TMessage& Message);
    void CMShowingChanged(vcl::TMessage& Message);

    int buttonWidth_ = 0;
    int buttonHeight_ = 0;
    // Set while the edit puts a text into its window itself (not the user's change).
    bool settingControlText_ = false;
    int imageWidth_ = 0;
    bool droppedDown_ = false;
    // The press on the main button opened the drop-down: its click must not close it again.
    bool noClickCloseUp_ = false;

private:
    void DBEdit_EditingChange(vcl::TObject* Sender);
    void DBEdit_UpdateData(vcl::TObject* Sender);
    void DBEdit_ActiveChange(vcl::TObject* Sender);
    void InternalMove(const gdi::TRect& Loc, bool Redraw);
    void DrawEditImage(gdi::HDC DC);

    bool alwaysShowBorder_ = false;
    TDBEditEhValues assignedValues_;
    std::unique_ptr<vcl::TControlCanvas> canvas_;
    std::string completeKeyPress_;
    std::unique_ptr<TEditImageEh> editImage_;
    std::unique_ptr<TMRUListEh> mruList_;
    vcl::TWinControl* mruListControl_ = nullptr; // a TMRUListboxEh unless a descendant makes another kind
    std::unique_ptr<TEditButtonEh> editButton_;
    std::unique_ptr<TEditButtonsEh> editButtons_;
    TEditButtonControlList editButtonControlList_;
    bool flat_ = false;
    bool readOnly_ = false;
    bool wantTabs_ = false;
    bool wantReturns_ = false;
    bool wordWrap_ = false;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    bool borderActive_ = false;
    std::unique_ptr<TFieldDataLinkEh> dataLink_;
    bool focused_ = false;
    vcl::TWinControl* inplaceEditHolder_ = nullptr;
    bool inplaceMode_ = false;
    IInplaceEditHolderEh* intfInplaceEditHolder_ = nullptr;
    bool mouseAboveControl_ = false;
    TUserTextChangeEh userTextChange_;
    template <class> friend class TEditButtonEventEh;
};

template <class E> void TEditButtonEventEh<E>::Changed() {
    edit_->UpdateEditButtonControlsState();
}

// The same edit with its properties published.
class TDBEditEh : public TCustomDBEditEh {
    VCL_CLASS(TDBEditEh, TCustomDBEditEh)
public:
    using TCustomDBEditEh::TCustomDBEditEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// ---- the check box edit ---------------------------------------------------------------------------------------------
//
// A self-painted three-state check box on the same field link: a Boolean field directly, any other field through
// ValueChecked and ValueUnchecked (TDBCheckBoxRulesEh), or independent with a Boolean value of its own (Null is
// grayed). A click toggles the box at once; the data is written when the record is updated.
class TCustomDBCheckBoxEh : public vcl::TButtonControl {
    VCL_CLASS(TCustomDBCheckBoxEh, vcl::TButtonControl)
public:
    explicit TCustomDBCheckBoxEh(vcl::TComponent* AOwner);
    ~TCustomDBCheckBoxEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // The caption's side of the box: taRightJustify puts it right of the box.
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment Value);
    // Clicks also pass through the grayed state (Null).
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    // A flat box draws its frame also while inactive.
    bool AlwaysShowBorder() const { return alwaysShowBorder_; }
    void SetAlwaysShowBorder(bool Value);
    bool Checked() { return GetChecked(); }
    bool GetChecked() override { return state_ == vcl::cbChecked; }
    // From code: the state becomes checked or unchecked (never grayed) and is written to the field at once.
    void SetChecked(bool Value) override { SetState(Value ? vcl::cbChecked : vcl::cbUnchecked); }
    db::TDataSource* DataSource() const { return dataLink_->DataSource(); }
    void SetDataSource(db::TDataSource* Value);
    std::string DataField() const { return dataLink_->FieldName(); }
    void SetDataField(const std::string& Value);
    db::TField* Field() const { return dataLink_->Field(); }
    // Right to left as its field allows (DBUseRightToLeftAlignment); the caption's side follows (DrawState).
    bool UseRightToLeftAlignment() const override { return DBUseRightToLeftAlignment(this, Field()); }
    // taRightJustify, but taLeftJustify in a right-to-left box whose Alignment is taRightJustify.
    vcl::TAlignment GetControlsAlignment() const override;
    TFieldDataLinkEh* DataLink() const { return dataLink_.get(); }
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    bool ReadOnly() const { return dataLink_->ReadOnly; }
    void SetReadOnly(bool Value) { dataLink_->ReadOnly = Value; }
    vcl::TCheckBoxState State() const { return state_; }
    void SetState(vcl::TCheckBoxState Value);
    const std::string& ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const std::string& Value);
    const std::string& ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const std::string& Value);
    TUpdateDataEventEh OnUpdateData;

    virtual bool DataIndepended() const { return dataLink_->DataIndepended(); }
    // A form stores the state of an independent box only: a bound box's state is its field's.
    bool IsStateStored() const { return DataIndepended(); }
    // The state the field's value gives (grayed for Null or a text in neither list).
    vcl::TCheckBoxState GetFieldState();
    static bool ValueMatch(const std::string& ValueList, const std::string& Value) {
        return TDBCheckBoxRulesEh::ValueMatch(ValueList, Value);
    }
    // The state differs from the data and is still to be written.
    bool GetModified() const { return modified_; }
    // A click's step: unchecked to checked (to grayed first with AllowGrayed), checked to unchecked, grayed to
    // checked; nothing while the link cannot edit.
    virtual void Toggle();
    // Writes the state into the field (or the own value): OnUpdateData first, which may do it instead.
    virtual void UpdateData();
    // An action goes to the box's own handling first, then to its data link (a dataset action on its source).
    bool ExecuteAction(vcl::TBasicAction* Action) override;
    bool UpdateAction(vcl::TBasicAction* Action) override;

protected:
    virtual void Paint();
    virtual void DrawState(vcl::TCheckBoxState AState, bool AFocused, bool APressed, bool AActive);
    virtual void DrawCaptionRect(gdi::TRect ARect, bool AFocused, bool APressed, bool AActive);
    virtual void DrawCheckBoxRect(gdi::TRect ARect, vcl::TCheckBoxState AState, bool APressed, bool AActive,
                                  bool AFocused);
    virtual void InternalSetState(vcl::TCheckBoxState Value);
    virtual void InternalUpdatePostData();
    // OnUpdateData; whether it wrote the data itself.
    bool PostDataEvent();
    void DataChange(vcl::TObject* Sender);
    void InternalUpdateData(vcl::TObject* Sender);

    void WndProc(vcl::TMessage& Message) override;
    void PaintWindow(gdi::HDC DC) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Click() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

    void CMExit(vcl::TMessage& Message);
    void CMGetDataLink(vcl::TMessage& Message);
    void CMDialogChar(vcl::TMessage& Message);
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMWantSpecialKey(vcl::TMessage& Message);
    void CNCommand(vcl::TMessage& Message);
    void WMCancelMode(vcl::TMessage& Message);
    void WMPaint(vcl::TMessage& Message);
    void WMEraseBkgnd(vcl::TMessage& Message);
    void CheckBox_Repaint(vcl::TMessage& Message);

private:
    vcl::TAlignment alignment_ = vcl::taRightJustify;
    bool allowGrayed_ = false;
    bool alwaysShowBorder_ = false;
    std::unique_ptr<TFieldDataLinkEh> dataLink_;
    bool flat_ = false;
    bool modified_ = false;
    bool mouseAbove_ = false;
    bool leftPressed_ = false;
    vcl::TCheckBoxState state_ = vcl::cbUnchecked;
    std::string valueChecked_ = "True";
    std::string valueUnchecked_ = "False";
    std::unique_ptr<vcl::TControlCanvas> canvas_;
    bool spacePressed_ = false;
};

// The check box with its properties published.
class TDBCheckBoxEh : public TCustomDBCheckBoxEh {
    VCL_CLASS(TDBCheckBoxEh, TCustomDBCheckBoxEh)
public:
    using TCustomDBCheckBoxEh::TCustomDBCheckBoxEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// ---- the number edit ------------------------------------------------------------------------------------------------
//
// The edit for numeric values: a Variant value (Null or a double) shown through a display format (or as currency)
// while unfocused and through the edit format derived from it while focused; typed keys keep the text a number within
// the decimals and the sign the limits allow, thousands separators go in while typing, Up/Down, the wheel and an
// up/down button step by Increment, and the main button drops the calculator down. The text and value rules are
// TDBNumberEditRulesEh's.

class TPopupCalculatorEh;

VCL_ENUM(TDBNumberValue, evDisplayFormatEh, evCurrencyEh, evMaxValueEh, evMinValueEh)
using TDBNumberValues = rtl::TSet<TDBNumberValue>;
using TCloseUpEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool Accept)>;

class TCustomDBNumberEditEh : public TCustomDBEditEh {
    VCL_CLASS(TCustomDBNumberEditEh, TCustomDBEditEh)
public:
    explicit TCustomDBNumberEditEh(vcl::TComponent* AOwner);
    ~TCustomDBNumberEditEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    unsigned DecimalPlaces() const { return rules_.DecimalPlaces; }
    void SetDecimalPlaces(unsigned Value);
    // These four are the edit's own once set, else the field's.
    std::string DisplayFormat() const;
    void SetDisplayFormat(const std::string& Value);
    bool Currency() const;
    void SetCurrency(bool Value);
    double MaxValue() const;
    void SetMaxValue(double Value);
    double MinValue() const;
    void SetMinValue(double Value);
    // The step of Up/Down, the wheel and the up/down button; 0 disables stepping.
    double Increment() const { return rules_.Increment; }
    void SetIncrement(double Value) { rules_.Increment = Value; }
    TDBNumberValues AssignedValues() const { return assignedValues_; }
    // A form stores these four only when they were set; otherwise they are the field's.
    bool IsDisplayFormatStored() const { return assignedValues_.Contains(evDisplayFormatEh); }
    bool IsCurrencyStored() const { return assignedValues_.Contains(evCurrencyEh); }
    bool IsMaxValueStored() const { return assignedValues_.Contains(evMaxValueEh); }
    bool IsMinValueStored() const { return assignedValues_.Contains(evMinValueEh); }
    const std::string& EditFormat() const { return rules_.EditFormat; }
    const TDBNumberEditRulesEh& Rules() const { return rules_; }

    // The unfocused text of the value (empty for Null).
    virtual std::string GetDisplayText();
    std::string FormatDisplayText(double Value) const;
    double CheckValue(double Value) const { return rules_.CheckValue(Value); }
    // The typed text becomes the value (limits and decimals applied); a text that is no number raises.
    void UpdateValueFromText();
    // One Increment up or down (the dataset goes into editing).
    void IncrementValue(bool IsIncrease);
    // The calculator the main button drops down, made on first use.
    virtual TPopupCalculatorEh* GetDropDownCalculator();
    bool CalculatorDroppedDown() const { return calculatorDroppedDown_; }
    void DropDown() override;
    void CloseUp(bool Accept) override;
    TCloseUpEventEh OnCloseUp;
    vcl::TNotifyEvent OnDropDown;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    std::unique_ptr<TEditButtonEh> CreateEditButton() override;
    vcl::TAlignment DefaultAlignment() override;
    rtl::Variant GetVariantValue() override { return value_; }
    bool IsValidChar(char32_t InputChar) override;
    void ButtonDown(bool IsDownButton) override;
    void DataChanged() override;
    void InternalSetText(const std::string& AText) override;
    void InternalSetValue(const rtl::Variant& AValue) override;
    void InternalUpdatePostData() override;
    void WndProc(vcl::TMessage& Message) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Change() override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    virtual void ReformatEditText(const std::string& NewText);

    void WMPaste(vcl::TMessage& Message);
    void NumberEdit_CloseUpMessage(vcl::TMessage& Message);

private:
    void NumberEdit_UpdateEditFormat();
    bool NumberEdit_WheelStep(vcl::TShiftState Shift, bool Increase);

    TDBNumberEditRulesEh rules_;
    TDBNumberValues assignedValues_;
    bool calculatorDroppedDown_ = false;
    bool currency_ = false;
    std::string displayFormat_;
    TPopupCalculatorEh* dropDownCalculator_ = nullptr;
    rtl::Variant value_ = rtl::Null();
};

class TDBNumberEditEh : public TCustomDBNumberEditEh {
    VCL_CLASS(TDBNumberEditEh, TCustomDBNumberEditEh)
public:
    using TCustomDBNumberEditEh::TCustomDBNumberEditEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// ---- the date-time edit's text rules --------------------------------------------------------------------------------
//
// A date-time edit is shaped by an edit format such as "DD/MM/YYYY" or "HH:NN:SS": letters D, M, Y, H, N and S (either
// case) make elements (a run of one letter is one element, Y 2 or 4 long, the others 2), "\" makes the next character
// literal, "/" and ":" stand for the locale's separators. From it come the mask of the masked edit, the format the
// value is shown with, and the positions of the elements in the text. The rules know no window; the clock ("today")
// is passed in so that two-digit years and completing can be tested on any date.

// What a date-time edit shows: the locale's date, the time, both, or an edit format of its own.
VCL_ENUM(TDateTimeKindEh, dtkDateEh, dtkTimeEh, dtkDateTimeEh, dtkCustomEh)
// The order of day, month and year in the locale's short date format.
enum TDateOrder { doMDY, doDMY, doYMD };

// Where an element stands in the shown text (1-based; -1 when the format has none).
struct TElementMaskPosEh {
    int Pos = -1;
    int Length = -1;
    bool Present = false;
};
// Year, month, day, hour, minute, second, in this order.
using TDateTimeElementsMaskPosEh = std::array<TElementMaskPosEh, 6>;
// Element values in the same order; -1 is missing.
using TDateTimeElementsEh = std::array<int, 6>;

// The date-time edit's rules (see above); the edit keeps one.
class TDBDateTimeEditRulesEh {
public:
    // Indices into the element arrays.
    enum { kYear, kMonth, kDay, kHour, kMinute, kSecond };

    explicit TDBDateTimeEditRulesEh(const rtl::TFormatSettings& settings = rtl::FormatSettings());

    // The date order the locale's short date format shows (the first of D, M and Y); doDMY when none.
    TDateOrder DateOrder() const;
    // Whether the locale writes four-digit years ("YYYY", else "YYY", in its short date format).
    bool LocaleFourDigitYear() const;
    // "MM/DD/YYYY", "DD/MM/YY" and so on, by the date order.
    std::string DateFormat(bool FourDigitYear) const;
    static std::string TimeFormat() { return "HH:NN:SS"; }

    // The masked edit's mask of an edit format, with the elements' places. Raises rtl::Exception for an element of
    // a wrong length or one given twice.
    static std::string EditFormatToMask(std::string_view EditFormat, TDateTimeElementsMaskPosEh& Positions);
    // The format the value is shown with: elements and separators as they are, other characters quoted.
    static std::string EditFormatToDisplayFormat(std::string_view EditFormat);
    // One character per shown position: the element letter (upper case), "/" or ":", else a blank.
    static std::string PositionTemplate(std::string_view EditFormat);

    // The elements a text holds (blanks are no digits; a piece of anything else is missing); a two-digit year is
    // widened around Today.
    static TDateTimeElementsEh ReadElements(std::string_view Text, const TDateTimeElementsMaskPosEh& Positions,
                                            rtl::TDateTime Today);
    // The elements of a value (all missing for Null).
    static TDateTimeElementsEh SplitValue(const rtl::Variant& Value);
    // A year below 100 moved into the window of Today's year - 60 to Today's year + 39.
    static int WidenYear(int Year, rtl::TDateTime Today);
    // The value the elements make from Current (its parts the format does not show are kept). Complete fills missing
    // date parts from Today and clamps the others; without it a part out of range fails. False (and Null) when the
    // parts form no valid date-time; all parts missing make Null and succeed.
    static bool ElementsToValue(TDateTimeElementsEh Elements, const TDateTimeElementsMaskPosEh& Positions,
                                bool Complete, const rtl::Variant& Current, rtl::TDateTime Today, rtl::Variant& Result);

    // The element at a caret (0-based) as the template finds it: its first and last template index (0-based), or
    // false on a literal. A separator under the caret moves the search one to the right.
    bool ElementAt(std::string_view Template, int Caret, int& First, int& Last) const;
    // The text with the element at the caret stepped by one (wrapping: day 1..31, month 1..12, year 1..9999 and a
    // two-digit year 0..99, hour 0..23, minute and second 0..59), written with as many digits as the element has;
    // First and Last tell which part to select. False when the caret is on no element.
    bool StepElement(std::string_view Text, std::string_view Template, int Caret, bool Increase, std::string& NewText,
                     int& First, int& Last) const;
    // Where a separator key jumps from the caret: the element after the next such separator ('/' or ':' as the
    // template writes it; the first element when there is none). False when no element stands there.
    bool SeparatorJump(std::string_view Text, std::string_view Template, int Caret, char Separator, int& First,
                       int& Last) const;

private:
    const rtl::TFormatSettings& FSettings;
};

// ---- the date-time edit ---------------------------------------------------------------------------------------------
//
// The edit for date, time and date-time values: the text is shaped by the mask its edit format gives (Kind picks
// the locale's date format, "HH:NN:SS" or both; dtkCustomEh keeps an EditFormat of its own), the value is a Variant
// (Null or a date-time) kept beside the text. While the user types the value is Null until the text makes a valid
// date-time; leaving the edit completes a partly typed date from today and clamps it. Up/Down, the wheel and an
// up/down button step the element under the caret; the separator key jumps to the next element; the main button drops
// a month calendar down.

class TPopupMonthCalendarEh;

class TCustomDBDateTimeEditEh : public TCustomDBEditEh {
    VCL_CLASS(TCustomDBDateTimeEditEh, TCustomDBEditEh)
public:
    explicit TCustomDBDateTimeEditEh(vcl::TComponent* AOwner);
    ~TCustomDBDateTimeEditEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TDateTimeKindEh Kind() const { return kind_; }
    void SetKind(TDateTimeKindEh Value);
    const std::string& EditFormat() const { return editFormat_; }
    // Makes Kind dtkCustomEh; a format the rules refuse raises and the edit keeps it (unmasked).
    void SetEditFormat(const std::string& Value);
    // A form stores the kind, or the format when it is the edit's own.
    bool IsKindStored() const { return kind_ != dtkCustomEh; }
    bool IsEditFormatStored() const { return kind_ == dtkCustomEh; }
    // The format the value is shown with.
    const std::string& DateTimeFormat() const { return displayFormat_; }
    const TDateTimeElementsMaskPosEh& ElementPositions() const { return positions_; }
    // The date kinds show four-digit years when the locale's short date format does.
    bool FourDigitYear() const { return fourDigitYear_; }
    const TDBDateTimeEditRulesEh& Rules() const { return rules_; }
    // The clock the edit completes dates from (tests set it; by default today).
    std::function<rtl::TDateTime()> Today;

    // Steps the element under the caret by one (wrapping) and selects it.
    void IncrementItemAtCurPos(bool IsIncrease);
    // The typed text becomes the value: Null until it makes a valid date-time.
    void UpdateValueFromText();
    // The month calendar the main button drops down, made on first use.
    TPopupMonthCalendarEh* GetDropDownCalendar();
    bool CalendarDroppedDown() const { return calendarDroppedDown_; }
    void DropDown() override;
    void CloseUp(bool Accept) override;
    // The mask's check, then a partly typed date completed from today and clamped.
    void ValidateEdit() override;
    // The text without its unfilled tail (blanks of the mask and date separators) is what an item must begin with.
    void FilterMRUItem(const std::string& AText, bool& Accept) override;
    TCloseUpEventEh OnCloseUp;
    vcl::TNotifyEvent OnDropDown;

protected:
    virtual void UpdateFourDigitYear();
    virtual void UpdateMask();
    std::unique_ptr<TEditButtonEh> CreateEditButton() override;
    rtl::Variant GetVariantValue() override { return value_; }
    std::string GetDisplayTextForPaintCopy() override;
    void ButtonDown(bool IsDownButton) override;
    void DataChanged() override;
    void InternalSetText(const std::string& AText) override;
    void InternalSetValue(const rtl::Variant& AValue) override;
    void InternalUpdatePostData() override;
    void WndProc(vcl::TMessage& Message) override;
    void Change() override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    void EditButtonMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y) override;
    void DateTimeEdit_DropDownMessage(vcl::TMessage& Message);
    void DateTimeEdit_CMEnter(vcl::TMessage& Message);

private:
    rtl::TDateTime DateTimeEdit_Today() const { return Today ? Today() : rtl::Date(); }
    std::string DateTimeEdit_Format(const rtl::Variant& Value) const;
    // Masked by its edit format (a refused format leaves the edit unmasked: its text places stay empty).
    bool DateTimeEdit_Masked() const { return !template_.empty(); }
    bool DateTimeEdit_Step(bool Increase);
    void DateTimeEdit_Select(int First, int Last);

    TDBDateTimeEditRulesEh rules_;
    TDateTimeKindEh kind_ = dtkDateEh;
    std::string editFormat_;
    std::string displayFormat_;
    std::string template_;
    TDateTimeElementsMaskPosEh positions_{};
    bool fourDigitYear_ = true;
    rtl::Variant value_ = rtl::Null();
    bool calendarDroppedDown_ = false;
    TPopupMonthCalendarEh* calendar_ = nullptr;
    bool validating_ = false;
};

// The date-time edit with its properties published.
class TDBDateTimeEditEh : public TCustomDBDateTimeEditEh {
    VCL_CLASS(TDBDateTimeEditEh, TCustomDBDateTimeEditEh)
public:
    static void DescribeClass(vcl::TClassBuilder& p);
    using TCustomDBDateTimeEditEh::TCustomDBDateTimeEditEh;
};

// ---- the combo box edit ---------------------------------------------------------------------------------------------
//
// The edit with a drop-down list of choices. Text mode (KeyItems empty): the text is free, Items offers completions
// and the list, the item index follows the text. Key mode (KeyItems not empty): the value is a key of KeyItems, the
// edit shows the Items entry at the same index, the text cannot be edited, and typing searches Items.

class TPopupListboxEh;
// Called when a posted text is none of the list's (the same event type as the grid columns').
using TNotInListEventEh = vcl::TEvent<void(vcl::TObject* Sender, const std::string& NewText, bool& RecheckInList)>;

// The drop-down list's settings. Width 0 (below 1) is the edit's width, -1 as wide as the widest item.
class TDropDownBoxEh : public vcl::TPersistent {
    VCL_CLASS(TDropDownBoxEh, vcl::TPersistent)
public:
    // Align, Rows, Width and Sizable (AutoDrop keeps its own value).
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    TDropDownAlign Align = daLeft;
    bool AutoDrop = false;
    int Rows = 7;
    bool Sizable = false;
    int Width = 0;
};

class TCustomDBComboBoxEh : public TCustomDBEditEh {
    VCL_CLASS(TCustomDBComboBoxEh, TCustomDBEditEh)
public:
    explicit TCustomDBComboBoxEh(vcl::TComponent* AOwner);
    ~TCustomDBComboBoxEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // The texts shown; in key mode entry i stands for KeyItems entry i. Owned; the setters copy.
    rtl::TStringList* Items() const { return items_.get(); }
    void SetItems(rtl::TStrings* Value) { items_->Assign(*Value); }
    rtl::TStringList* KeyItems() const { return keyItems_.get(); }
    void SetKeyItems(rtl::TStrings* Value) { keyItems_->Assign(*Value); }
    TDropDownBoxEh* DropDownBox() const { return dropDownBox_.get(); }
    void SetDropDownBox(TDropDownBoxEh* Value) { dropDownBox_->Assign(Value); }
    // The chosen entry, -1 for none. Setting it from code writes the entry's text (in key mode its key) at once.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int Value);
    bool KeyMode() const { return keyMode_; }
    // The entries that can be chosen: all Items, in key mode only those with a key.
    int UsableItemCount() const { return itemsCount_; }
    bool TextListIndepended() const { return !keyMode_; }
    // The text a field value shows: in key mode the entry of its key (empty for an unknown key), else itself.
    std::string ConvertDataText(const std::string& Text) const;
    // The entry before or after the chosen one (from none: the last, or the first), kept within the list.
    void SelectNextValue(bool IsPrior);
    // No value: Null in key mode, an empty text otherwise.
    void Clear();
    // Chooses the first entry equal to Str (beginning with it when PartialKey), case-insensitively; false when none
    // does or the edit cannot change.
    virtual bool LocateStr(const std::string& Str, bool PartialKey);
    // The incremental search for a typed Str (IncrementalSearchText), by prefix.
    virtual void ProcessSearchStr(const std::string& Str);
    // The drop-down list box, made on first use.
    TPopupListboxEh* GetPopupListbox();
    bool ListVisible() const { return listVisible_; }
    void DropDown() override;
    void CloseUp(bool Accept) override;
    void UpdateData() override;
    TCloseUpEventEh OnCloseUp;
    vcl::TNotifyEvent OnDropDown;
    TNotInListEventEh OnNotInList;

protected:
    std::unique_ptr<TEditButtonEh> CreateEditButton() override;
    vcl::TAlignment DefaultAlignment() override;
    rtl::Variant GetVariantValue() override;
    bool IsValidChar(char32_t InputChar) override;
    std::string GetDisplayTextForPaintCopy() override;
    void ButtonDown(bool IsDownButton) override;
    void DataChanged() override;
    void InternalSetText(const std::string& AText) override;
    void InternalSetValue(const rtl::Variant& AValue) override;
    void InternalUpdatePostData() override;
    void ResetMaxLength() override;
    void UpdateControlReadOnly() override;
    void WndProc(vcl::TMessage& Message) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void Change() override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    // The open list box, taking a drag over on its client area.
    vcl::TWinControl* DropDownForDrag(gdi::TRect& ScreenArea) override;
    void DefaultHandler(vcl::TMessage& Message) override;
    void ComboBox_DropDownMessage(vcl::TMessage& Message);
    void ComboBox_WMPaste(vcl::TMessage& Message);
    void ComboBox_WMSetCursor(vcl::TMessage& Message);

private:
    void ComboBox_ItemsChanged(vcl::TObject* Sender);
    void ComboBox_KeyItemsChanged(vcl::TObject* Sender);
    void UpdateItems();
    void UpdateItemIndex();
    void InternalSetItemIndex(int Index);
    void ComboBox_ListMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    bool ComboBox_WheelStep(vcl::TShiftState Shift, bool Prior);

    std::unique_ptr<TDropDownBoxEh> dropDownBox_;
    std::unique_ptr<rtl::TStringList> items_;
    std::unique_ptr<rtl::TStringList> keyItems_;
    int itemIndex_ = -1;
    int itemsCount_ = 0;
    bool keyMode_ = false;
    bool listVisible_ = false;
    bool settingText_ = false;
    TPopupListboxEh* popupList_ = nullptr;
    rtl::Variant keyValue_ = rtl::Null();
};

class TDBComboBoxEh : public TCustomDBComboBoxEh {
    VCL_CLASS(TDBComboBoxEh, TCustomDBComboBoxEh)
public:
    static void DescribeClass(vcl::TClassBuilder& p);
    using TCustomDBComboBoxEh::TCustomDBComboBoxEh;
};
