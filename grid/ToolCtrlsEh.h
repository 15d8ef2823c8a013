// The grid library's tool unit, the part the grid's model needs: the special row of lookup lists (TSpecRowEh: one
// extra row above the data that stands for one key value, typically Null) and the helpers that compare and store
// key values (VarEquals, GetFieldsProperty, DataSetSetFieldValues). A key value is one variant for one key field or a
// variant array for several; several field names stand in one text separated by ";".
//
// Not here: edit buttons, drop-down popups and button drawing (they come with the cell editor).
#pragma once

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"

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
