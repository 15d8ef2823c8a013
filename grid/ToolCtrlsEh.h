// The grid library's tool unit, the part the grid's model needs: the special row of lookup lists (TSpecRowEh: one
// extra row above the data that stands for one key value, typically Null) and the helpers that compare and store
// key values (VarEquals, GetFieldsProperty, DataSetSetFieldValues). A key value is one variant for one key field or a
// variant array for several; several field names stand in one text separated by ";".
//
// Also the button painter every edit button and in-cell check box goes through (PaintButtonControlEh, with its
// process-wide cache of pre-drawn buttons) and the small geometry helpers beside it (ToolCtrlsEh_Buttons.cpp).
// Not here: the edit-button objects and drop-down popups (they come with the cell editor).
#pragma once

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Interfaces.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The settings of a lookup list's special row. The owner (a column, a drop-down box or a lookup grid) is what
// GetOwner answers; an owner that is a control lends the row its colour and font until the row sets its own.
class TSpecRowEh : public vcl::TPersistent {
    VCL_CLASS(TSpecRowEh, vcl::TPersistent)
public:
    explicit TSpecRowEh(vcl::TPersistent* AOwner);
    ~TSpecRowEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override { return owner_; }

    // "a;b" gives the cells a and b; a quoted text ("x;y") is one cell without its quotes, two quotes inside stand
    // for one; leading control characters are skipped and a trailing ";" adds no empty cell.
    const std::string& CellsText() const { return cellsText_; }
    void SetCellsText(const std::string& Value);
    // The cell of that index; empty outside the cells.
    std::string GetCellText(int Index) const;
    int CellCount() const { return cells_.Count(); }

    gdi::TColor Color() const;
    void SetColor(gdi::TColor Value);
    bool ColorAssigned() const { return colorAssigned_; }
    // The row's own font once set; otherwise the owner's font, copied in without marking it set.
    vcl::TFont* Font();
    void SetFont(vcl::TFont* Value);
    bool FontAssigned() const { return fontAssigned_; }
    vcl::TShortCut ShortCut = vcl::scAlt | 0x2E; // Alt+Del
    bool ShowIfNotInKeyList() const { return showIfNotInKeyList_; }
    void SetShowIfNotInKeyList(bool Value);
    const rtl::Variant& Value() const { return value_; }
    void SetValue(const rtl::Variant& Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Set by a lookup grid while the special row is its chosen row.
    bool Selected = false;

    // Visible and standing for that key value.
    bool LocateKey(const rtl::Variant& KeyValue) const;

    // Notifications are held while an update runs; EndUpdate sends one.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // What the owner hears of every change.
    vcl::TNotifyEvent OnChanged;

protected:
    gdi::TColor DefaultColor() const;
    vcl::TFont* DefaultFont() const;
    void Changed();

private:
    void SpecRow_FontChanged(vcl::TObject* Sender);
    void SpecRow_SplitCells();

    vcl::TPersistent* owner_;
    std::string cellsText_;
    rtl::TStringList cells_;
    gdi::TColor color_ = gdi::clWindow;
    std::unique_ptr<vcl::TFont> font_;
    bool colorAssigned_ = false;
    bool fontAssigned_ = false;
    bool showIfNotInKeyList_ = true;
    rtl::Variant value_ = rtl::Null();
    bool visible_ = false;
    int updateCount_ = 0;
};

using TFieldsArrEh = std::vector<db::TField*>;

// Whether two key values are the same: a plain value and an array never are; two arrays when their bounds and every
// element match; Unassigned equals only Unassigned, Null equals Null. Values that cannot be compared are not equal
// (no error).
bool VarEquals(const rtl::Variant& V1, const rtl::Variant& V2);

// The fields named in a ";" list, in order, added to List when one is given; a name the dataset lacks raises
// EDatabaseError "Field '%s' not found" naming Control.
void GetFieldsProperty(std::vector<db::TField*>* List, db::TDataSet* DataSet, vcl::TComponent* Control,
                       std::string_view FieldNames);
TFieldsArrEh GetFieldsProperty(db::TDataSet* DataSet, vcl::TComponent* Control, std::string_view FieldNames);

// Writes a key value into the named fields of the dataset's record being edited: Null clears every named field,
// anything else is the dataset's field-values assignment (a variant array for several names).
void DataSetSetFieldValues(db::TDataSet* DataSet, std::string_view Fields, const rtl::Variant& Value);

// ---- button drawing ------------------------------------------------------------------------------------------------

// What PaintButtonControlEh draws, and what an edit button shows.
VCL_ENUM(TDrawButtonControlStyleEh, bcsDropDownEh, bcsEllipsisEh, bcsUpDownEh, bcsCheckboxEh, bcsPlusEh, bcsMinusEh)
VCL_ENUM(TEditButtonStyleEh, ebsDropDownEh, ebsEllipsisEh, ebsGlyphEh, ebsUpDownEh, ebsPlusEh, ebsMinusEh)

// The fixed table from an edit button's style to the drawing style (a glyph button maps to the up/down style but is
// painted as a speed button, never through PaintButtonControlEh).
TDrawButtonControlStyleEh EditButtonDrawStyle(TEditButtonStyleEh Style);

// When set (the default), buttons are drawn once per size and state into a cached bitmap and copied from there.
extern bool UseButtonsBitmapCache;
// The size of one glyph of the system's check-box sheet.
extern int DefaultCheckBoxWidth;
extern int DefaultCheckBoxHeight;
// The default width of a flat edit button (GetDefaultFlatButtonWidth once the window layer runs; see
// ToolCtrlsEhUnitStart).
extern int FlatButtonWidth;
// Computes FlatButtonWidth from the screen's font; the grid unit's start calls it (again after a font change is
// harmless).
void ToolCtrlsEhUnitStart();

// Draws a button of the style into the rectangle of any DC. DownButton 0 draws it released; for the up/down style 1
// presses the upper half and 2 the lower one, for the others any non-zero value presses the whole button. State
// matters only for check boxes. ParentColor fills what lies around a flat button.
void PaintButtonControlEh(gdi::HDC DC, gdi::TRect ARect, gdi::TColor ParentColor, TDrawButtonControlStyleEh Style,
                          int DownButton, bool Flat, bool Active, bool Enabled, vcl::TCheckBoxState State);
// Frees every cached button (the edits and the grid call it when the system colours change).
void ClearButtonsBitmapCache();
// How many buttons the cache holds.
int ButtonsBitmapCacheCount();

// Where a check box of the default size goes in a cell: as large as the cell allows, placed by the alignment and
// layout when the cell is larger.
gdi::TRect AdjustCheckBoxRect(gdi::TRect ClientRect, vcl::TAlignment Alignment, vcl::TTextLayout Layout);
// Draws one image of the list centred in the rectangle (clipped to it when larger); Selected blends it with the
// highlight colour. An index outside the list draws nothing.
void DrawImage(gdi::HDC DC, gdi::TRect ARect, vcl::TCustomImageList* Images, int ImageIndex, bool Selected);
// Two thirds of the screen font's height, made odd, at most the width of a vertical scroll bar.
int GetDefaultFlatButtonWidth();
// Whether a second press at NewPos, Interval ms after one at OldPos, makes a double click.
bool IsDoubleClickMessage(gdi::TPoint OldPos, gdi::TPoint NewPos, long Interval);

// ---- drop-downs ----------------------------------------------------------------------------------------------------

// What an edit with a drop-down offers the pop-ups that cannot see its class (the calendar, the calculator): closing
// the drop-down, taking its value when Accept.
class IComboEditEh : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{B64255B5-386A-4524-8BC7-7F49DDB410F4}");
    virtual void CloseUp(bool Accept) = 0;
};
