// The data-aware editors of the grid library. This header starts with the number edit's text and value rules
// (TDBNumberEditRulesEh): how a typed text becomes a value, which keys may change it, how its limits and decimal
// places apply, how thousands separators are put in while typing and how a display format yields the edit format.
// The rules know no window and no dataset; the number edit holds one and asks it. Then the check box edit's rules
// for fields that are not Boolean (TDBCheckBoxRulesEh): which field texts mean checked or unchecked and what a
// checked or unchecked box writes. Then the data-aware edit with its field link.
#pragma once

#include "grid/ToolCtrlsEh.h"
#include "platform/db/DB.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Messages.h"

#include <memory>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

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
    static std::string DisplayFormatToEditFormat(std::string_view format);

private:
    const rtl::TFormatSettings& FSettings;
};

// A check box bound to a field that is not Boolean reads and writes it through two value lists, ValueChecked and
// ValueUnchecked: entries separated by ";" ("Y;Yes;1"), blanks around an entry ignored, compared without regard to
// case. Clicking cycles as vcl::ToggledState says.
struct TDBCheckBoxRulesEh {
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

class TFieldDataLinkEh : public db::TDataLink {
    VCL_CLASS(TFieldDataLinkEh, db::TDataLink)
public:
    TFieldDataLinkEh();

    // Puts the dataset (independent: the link itself) into editing; whether the link edits afterwards.
    bool Edit() override;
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
    void UpdateDataIndepended();
    bool FieldFound(db::TField* Value) const;

    db::TField* Field() const { return fields_.empty() ? nullptr : fields_.front(); }
    int FieldsCount() const { return static_cast<int>(fields_.size()); }
    db::TField* Fields(int Index) const { return fields_.at(static_cast<size_t>(Index)); }

    void SetDataSource(db::TDataSource* Value);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    bool MultiFields() const { return multiFields_; }
    void SetMultiFields(bool Value);
    bool Active() const;
    bool DataSetActive() const;
    bool CanModify() const;
    bool Editing() const { return editing_; }
    bool DataIndepended() const { return dataIndepended_; }
    const rtl::Variant& DataIndependentValue() const { return dataIndependentValue_; }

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
    rtl::Variant dataIndependentValue_ = rtl::Null();
};

// A control that hosts an edit in place (the grid): it sees the edit's messages and keys first and keeps the form's
// focus on itself while the edit has the window focus.
class IInplaceEditHolderEh : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{4BE708F1-4EA2-4AC7-BA64-89D7D2B83E09}");
    virtual bool InplaceEditCanModify(vcl::TWinControl* Control) = 0;
    // Where (screen) and when (tick count) the holder last got a left-button press.
    virtual void GetMouseDownInfo(gdi::TPoint& Pos, long& Time) = 0;
    // A non-zero Result left in the message keeps the edit from processing it.
    virtual void InplaceEditWndProc(vcl::TWinControl* Control, vcl::TMessage& Message) = 0;
    virtual void InplaceEditKeyDown(vcl::TWinControl* Control, uint16_t& Key, vcl::TShiftState Shift) = 0;
    virtual void InplaceEditKeyPress(vcl::TWinControl* Control, char32_t& Key) = 0;
    virtual void InplaceEditKeyUp(vcl::TWinControl* Control, uint16_t& Key, vcl::TShiftState Shift) = 0;
};

VCL_ENUM(TDBEditEhValue, evAlignmentEh, evEditMaskEh)
using TDBEditEhValues = rtl::TSet<TDBEditEhValue>;

using TUpdateDataEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool& Handled)>;

// The edit image at the left of a data-aware edit: one image of a list, in a column of its own.
class TEditImageEh : public vcl::TPersistent {
    VCL_CLASS(TEditImageEh, vcl::TPersistent)
public:
    explicit TEditImageEh(vcl::TWinControl* EditControl);
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    vcl::TCustomImageList* Images() const { return images_; }
    void SetImages(vcl::TCustomImageList* Value);
    bool UseImageHeight() const { return useImageHeight_; }
    void SetUseImageHeight(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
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

inline constexpr const char* SInplaceEditHolderNoInterfaceEh =
    "InplaceEditHolder have to support IInplaceEditHolderEh interface";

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
    TFieldDataLinkEh* DataLink() const { return dataLink_.get(); }
    virtual bool DataIndepended() const { return dataLink_->DataIndepended(); }

    // ---- text and value ----
    std::string Text() { return GetText(); }
    void SetText(const std::string& Value);
    virtual std::string GetText() { return vcl::TCustomMaskEdit::Text(); }
    rtl::Variant Value() { return GetVariantValue(); }
    void SetValue(const rtl::Variant& Value) { SetVariantValue(Value); }
    // The key press being handled, with the trail byte of a double-byte character.
    const std::string& GetCompleteKeyPress() const { return completeKeyPress_; }

    // ---- properties ----
    vcl::TAlignment Alignment() { return assignedValues_.Contains(evAlignmentEh) ? alignment_ : DefaultAlignment(); }
    void SetAlignment(vcl::TAlignment Value);
    TDBEditEhValues AssignedValues() const { return assignedValues_; }
    bool AlwaysShowBorder() const { return alwaysShowBorder_; }
    void SetAlwaysShowBorder(bool Value);
    void SetAutoSize(bool Value);
    std::string EditMask() const { return vcl::TCustomMaskEdit::EditMask(); }
    void SetEditMask(const std::string& Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    void SetPasswordChar(char Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    TEditImageEh* EditImage() const { return editImage_.get(); }
    void SetEditImage(TEditImageEh* Value) { editImage_->Assign(Value); }
    bool Focused_() const { return focused_; }
    bool BorderActive() const { return borderActive_; }
    bool DroppedDown() const { return droppedDown_; }
    TUpdateDataEventEh OnUpdateData;

    // ---- in-place hosting ----
    vcl::TWinControl* InplaceEditHolder() const { return inplaceEditHolder_; }
    void SetInplaceEditHolder(vcl::TWinControl* AInplaceEditHolder);
    bool InplaceMode() const { return inplaceMode_; }
    void Move(const gdi::TRect& Loc);
    void UpdateLoc(const gdi::TRect& Loc);
    void Hide();
    void SetFocus() override;
    bool Visible() const;
    void SetVisible(bool Value);
    void Deselect();

    // ---- geometry ----
    gdi::TRect ButtonRect();
    gdi::TRect EditRect();
    gdi::TRect ImageRect();
    gdi::TPoint GetTextMargins();
    int ButtonWidth() const { return buttonWidth_; }
    int ImageWidth() const { return imageWidth_; }

    virtual void UpdateData();
    virtual void InternalUpdatePostData();
    // The drop-down protocol (the base only keeps the state; the drop-down edits show their pop-ups).
    virtual void DropDown();
    void CloseUp(bool Accept) override;

protected:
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
    virtual void UserChange() {}
    virtual void UpdateEditButtonControlsState() {}
    virtual void UpdateEditButtonControlList() {}

    void WndProc(vcl::TMessage& Message) override;
    void DefaultHandler(vcl::TMessage& Message) override;
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(gdi::HDC DC) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void Change() override;
    bool EditCanModify();
    // Escape: the field's value again, all of it selected.
    void ResetEdit();
    void DataChange(vcl::TObject* Sender);
    void SetEditRect();
    void UpdateDrawBorder();
    void DrawBorder(gdi::HDC DC, bool ActiveBorder);
    void CheckCursor();
    bool PostDataEvent();
    bool UseRightToLeftAlignment() const { return false; }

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
    int imageWidth_ = 0;
    bool droppedDown_ = false;
    bool noClickCloseUp_ = false;
    int pressedButton_ = 0;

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
    bool flat_ = false;
    bool readOnly_ = false;
    bool wantTabs_ = false;
    bool wantReturns_ = false;
    bool wordWrap_ = false;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    bool borderActive_ = false;
    std::unique_ptr<TFieldDataLinkEh> dataLink_;
    bool dataPosting_ = false;
    bool focused_ = false;
    vcl::TWinControl* inplaceEditHolder_ = nullptr;
    bool inplaceMode_ = false;
    IInplaceEditHolderEh* intfInplaceEditHolder_ = nullptr;
    bool mouseAboveControl_ = false;
    bool userTextChanged_ = false;
};

// The same edit with its properties published.
class TDBEditEh : public TCustomDBEditEh {
    VCL_CLASS(TDBEditEh, TCustomDBEditEh)
public:
    using TCustomDBEditEh::TCustomDBEditEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};
