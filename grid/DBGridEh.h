// The data-aware grid unit: the grid TCustomDBGridEh / TDBGridEh over the framework's base grid, its columns and
// titles, the column default values and drop-down box settings, the cell values a column shows, the grid's data link
// with its field map, the sorted list of selected record bookmarks, the shared highlight style, the unit's helpers
// and its process-wide objects (indicator and sort-marker images, cursors, shortcuts, the data service).
//
// The model in a few rules:
// - Inherit until assigned: a column or title attribute answers its own value only once it was set (its member is in
//   AssignedValues); until then it reads the field, the grid or the grid's ColumnDefValues at every read.
// - Default columns: while the collection holds no persistent column (State csDefault) the layout builds one column
//   per visible dataset field, and rebuilds them whenever the fields change (another table opened). Setting the
//   alignment, read-only state or title caption of such a column writes the field's instead (pass-through).
// - Coordinates: a raw column minus the indicator offset is a data column (an index into Columns); a raw row minus
//   the title offset is a row of the data link's record buffer.
// - The bookmark list keeps the bookmarks of the selected records in the dataset's order and finds one by binary
//   search; selecting records in their order costs no more than a comparison per step.
//
// Sources by concern: DBGridEh.cpp (the grid class, locks, layout of the columns, data-link reactions),
// DBGridEh_Columns.cpp (columns, titles, the collection), DBGridEh_Values.cpp (cell values), DBGridEh_DefValues.cpp
// (column defaults, drop-down box), DBGridEh_DataLink.cpp (data link, bookmark list), DBGridEh_Selection.cpp (the
// multi-selection), DBGridEh_Style.cpp (style and helpers), DBGridEh_Unit.cpp (the unit's globals and the data
// service), DBGridEh_Geometry.cpp (drawing information of both axes), DBGridEh_Scroll.cpp (scrolling),
// DBGridEh_Paint.cpp, DBGridEh_Text.cpp and DBGridEh_Tree.cpp (painting, cell texts, the title tree),
// DBGridEh_Input.cpp (keys and mouse), DBGridEh_Hints.cpp (hints and tool tips), DBGridEh_Search.cpp (the in-place
// search), DBGridEh_Editing.cpp, DBGridEh_Inplace.cpp, DBGridEh_InplaceButtons.cpp and DBGridEh_InplaceMRU.cpp (the
// cell editor, its buttons and its recent-text list), DBGridEh_Footer.cpp (footers), DBGridEh_STFilter.cpp and
// DBGridEh_STFilterEdit.cpp (the filter row), DBGridEh_Layout.cpp (the saved layout). Not here: exports
// (DBGridEhImpExp.h), the lookup grid (DBLookupGridsEh.h).
#pragma once

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhFeatures.h"
#include "grid/DBSumList.h"
#include "grid/ToolCtrlsEh.h"
#include "platform/db/DB.h"
#include "platform/rtl/Registry.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
struct THintInfo;
}

class TCustomDBGridEh;
class TColumnEh;
class TPopupDataGridEh;
class TColumnTitleEh;
class TDBGridColumnsEh;
class TColumnDefValuesEh;
class TDBGridEhStyle;
class TBookmarkListEh;
class TGridDataLinkEh;
class TDBGridEhSelection;

// ---- enumerations ------------------------------------------------------------------------------------------------

VCL_ENUM(TColumnEhValue, cvColor, cvWidth, cvFont, cvAlignment, cvReadOnly, cvTitleColor, cvTitleCaption,
         cvTitleAlignment, cvTitleFont, cvTitleButton, cvTitleEndEllipsis, cvTitleToolTips, cvTitleOrientation,
         cvImeMode, cvImeName, cvWordWrap, cvLookupDisplayFields, cvCheckboxes, cvAlwaysShowEditButton, cvEndEllipsis,
         cvAutoDropDown, cvDblClickNextVal, cvToolTips, cvDropDownSizing, cvDropDownShowTitles)
using TColumnEhValues = rtl::TSet<TColumnEhValue>;

VCL_ENUM(TColumnButtonStyleEh, cbsAuto, cbsEllipsis, cbsNone, cbsUpDown, cbsDropDown)
VCL_ENUM(TColumnEhType, ctCommon, ctPickList, ctLookupField, ctKeyPickList, ctKeyImageList, ctCheckboxes)
VCL_ENUM(TSortMarkerEh, smNoneEh, smDownEh, smUpEh)
VCL_ENUM(TTextOrientationEh, tohHorizontal, tohVertical)
VCL_ENUM(TDBGridColumnsState, csDefault, csCustomized)
// The input-method modes are the framework's.
using vcl::TImeMode;
using enum vcl::TImeMode;

VCL_ENUM(TDBGridOption, dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
         dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect)
using TDBGridOptions = rtl::TSet<TDBGridOption>;
VCL_ENUM(TDBGridEhOption, dghFixed3D, dghFrozen3D, dghFooter3D, dghData3D, dghResizeWholeRightPart, dghHighlightFocus,
         dghClearSelection, dghFitRowHeightToText, dghAutoSortMarking, dghMultiSortMarking, dghEnterAsTab,
         dghTraceColSizing, dghIncSearch, dghPreferIncSearch, dghRowHighlight, dghDblClickOptimizeColWidth,
         dghDialogFind)
using TDBGridEhOptions = rtl::TSet<TDBGridEhOption>;
VCL_ENUM(TDBGridEhAllowedOperation, alopInsertEh, alopUpdateEh, alopDeleteEh, alopAppendEh)
using TDBGridEhAllowedOperations = rtl::TSet<TDBGridEhAllowedOperation>;
VCL_ENUM(TDBGridEhSelectionType, gstNon, gstRecordBookmarks, gstRectangle, gstColumns, gstAll)
using TDBGridEhAllowedSelections = rtl::TSet<TDBGridEhSelectionType>;
VCL_ENUM(TDBGridEhEditAction, geaCutEh, geaCopyEh, geaPasteEh, geaDeleteEh, geaSelectAllEh)
using TDBGridEhEditActions = rtl::TSet<TDBGridEhEditAction>;
VCL_ENUM(TDBLookupGridEhOption, dlgColumnResizeEh, dlgColLinesEh, dlgRowLinesEh, dlgAutoSortMarkingEh,
         dlgMultiSortMarkingEh)
using TDBLookupGridEhOptions = rtl::TSet<TDBLookupGridEhOption>;

VCL_ENUM(TColumnEhRestoreParam, crpColIndexEh, crpColWidthsEh, crpSortMarkerEh, crpColVisibleEh, crpDropDownRowsEh,
         crpDropDownWidthEh)
using TColumnEhRestoreParams = rtl::TSet<TColumnEhRestoreParam>;
VCL_ENUM(TDBGridEhRestoreParam, grpColIndexEh, grpColWidthsEh, grpSortMarkerEh, grpColVisibleEh, grpRowHeightEh,
         grpDropDownRowsEh, grpDropDownWidthEh)
using TDBGridEhRestoreParams = rtl::TSet<TDBGridEhRestoreParam>;

// A raw cell's place: the indicator or a data column across, and title, filter, record, filler or footer rows down.
VCL_ENUM(THorzCellTypeEh, hctIndicatorEh, hctDataEh)
VCL_ENUM(TVertCellTypeEh, vctTitleEh, vctSubTitleEh, vctDataEh, vctAboveFooterEh, vctFooterEh)
struct TCellTypeEh {
    THorzCellTypeEh HorzType = hctIndicatorEh;
    TVertCellTypeEh VertType = vctTitleEh;
};

// A list of columns that owns none (the visible columns, the sort-marked columns).
using TColumnsEhList = std::vector<TColumnEh*>;

// ---- multi-level titles ------------------------------------------------------------------------------------------

// A node of the tree of title levels: captions "Sales|Q1" and "Sales|Q2" of adjacent columns make a node "Sales"
// over the leaves "Q1" and "Q2". Siblings form a ring (the last points back to the first child of their host; a
// fresh node points to itself); the root (no host) owns every node below it.
class THeadTreeNode {
public:
    THeadTreeNode() = default;
    THeadTreeNode(const std::string& AText, int AWidth, int AHeight);
    ~THeadTreeNode();
    THeadTreeNode(const THeadTreeNode&) = delete;
    THeadTreeNode& operator=(const THeadTreeNode&) = delete;

    // A new node in AAfter's ring, right after it; "Node not in Tree" unless AAfter is in this tree.
    THeadTreeNode* Add(THeadTreeNode* AAfter, const std::string& AText, int AWidth, int AHeight);
    // A new last child of ANode; "Node not in Tree" unless ANode is in this tree.
    THeadTreeNode* AddChild(THeadTreeNode* ANode, const std::string& AText, int AWidth, int AHeight);
    // Whether ANode is this node, one of its siblings or below any of them.
    bool Find(const THeadTreeNode* ANode) const;
    void FreeAllChild();
    // Every node below this one, each before its children, siblings in ring order.
    void DoForAllNode(const std::function<void(THeadTreeNode*)>& Proc);
    // Puts the run of siblings from AFrom to ATo under a new node of that text, AHeight high (taken off each member of
    // the run); "Node not in Tree" or "ATo not in level" leave the tree as it was.
    void Union(THeadTreeNode* AFrom, THeadTreeNode* ATo, int AHeight, const std::string& AText);
    // The tree again from the grid's columns (every column, visible or not, one leaf in column order), joining
    // adjacent captions level by level by their first word; fills the grid's leaf table.
    void CreateFieldTree(TCustomDBGridEh* AGrid);

    THeadTreeNode* Host = nullptr;
    THeadTreeNode* Child = nullptr;
    THeadTreeNode* Next = this;
    // The caption words still to show at and below this level.
    std::string Text;
    int Width = 0;
    int Height = 0;
    TColumnEh* Column = nullptr;
    // 16 when the column's title shows a sort marker.
    int WIndent = 0;
    // 1 with column lines.
    int VLineWidth = 0;
    // Set while one painting pass has drawn this node's caption.
    bool Drawed = false;

private:
    THeadTreeNode* Tree_Prior(THeadTreeNode* ANode) const;
};

// The words of a text separated by runs of the delimiters (the title levels use "|"), counted from 1.
int WordPosition(int N, std::string_view S, std::string_view WordDelims);
std::string ExtractWord(int N, std::string_view S, std::string_view WordDelims);
std::string ExtractWordPos(int N, std::string_view S, std::string_view WordDelims, int& Pos);

// ---- column cell parameters --------------------------------------------------------------------------------------

// What one record cell is painted with; one object serves every cell a grid paints.
class TColCellParamsEh {
public:
    vcl::TAlignment Alignment = vcl::taLeftJustify;
    gdi::TColor Background = gdi::clWindow;
    vcl::TCheckBoxState CheckState = vcl::cbUnchecked;
    int Col = -1;
    vcl::TFont* Font = nullptr;
    int ImageIndex = -1;
    bool ReadOnly = false;
    int Row = -1;
    vcl::TGridDrawState State;
    std::string Text;
};

using TGetColCellParamsEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool EditMode, TColCellParamsEh* Params)>;
using TColCellUpdateDataEventEh =
    vcl::TEvent<void(vcl::TObject* Sender, std::string& Text, rtl::Variant& Value, bool& UseText, bool& Handled)>;
using TNotInListEventEh = vcl::TEvent<void(vcl::TObject* Sender, const std::string& NewText, bool& RecheckInList)>;

// ---- lookup grid owner -------------------------------------------------------------------------------------------

class TDBLookupGridEh;

// What a drop-down box asks of its owner for the members it keeps in the owner's lookup grid (its columns and their
// defaults) and for the grid's options.
class ILookupGridOwner {
public:
    virtual ~ILookupGridOwner() = default;
    virtual void SetDropDownBoxListSource(db::TDataSource* AListSource) = 0;
    virtual TDBLookupGridEh* GetLookupGrid() const = 0;
    virtual TDBLookupGridEhOptions GetOptions() const = 0;
    virtual void SetOptions(TDBLookupGridEhOptions Value) = 0;
};

// ---- column default values ---------------------------------------------------------------------------------------

VCL_ENUM(TColumnTitleDefValuesEhValue, cvdpTitleColorEh, cvdpTitleAlignmentEh)
using TColumnTitleDefValuesEhValues = rtl::TSet<TColumnTitleDefValuesEhValue>;

// The grid-wide defaults of the title attributes that a column's title does not set.
class TColumnTitleDefValuesEh : public vcl::TPersistent {
    VCL_CLASS(TColumnTitleDefValuesEh, vcl::TPersistent)
public:
    explicit TColumnTitleDefValuesEh(TColumnDefValuesEh* AOwner) : owner_(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p);
    // Alignment and Color only where this object has them assigned; the others always.
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;

    // taCenter with the grid's UseMultiTitle, else taLeftJustify, until assigned.
    vcl::TAlignment Alignment() const;
    void SetAlignment(vcl::TAlignment Value);
    // The grid's FixedColor until assigned.
    gdi::TColor Color() const;
    void SetColor(gdi::TColor Value);
    bool EndEllipsis() const { return endEllipsis_; }
    void SetEndEllipsis(bool Value);
    TTextOrientationEh Orientation() const { return orientation_; }
    void SetOrientation(TTextOrientationEh Value);
    bool TitleButton = false;
    bool ToolTips = false;
    TColumnTitleDefValuesEhValues AssignedValues() const { return assigned_; }
    bool IsAlignmentStored() const;
    bool IsColorStored() const;

private:
    vcl::TAlignment DefaultAlignment() const;
    gdi::TColor DefaultColor() const;
    TCustomDBGridEh* Grid() const;
    TColumnDefValuesEh* owner_;
    TColumnTitleDefValuesEhValues assigned_;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    gdi::TColor color_ = gdi::clBtnFace;
    bool endEllipsis_ = false;
    TTextOrientationEh orientation_ = tohHorizontal;
};

// The grid-wide defaults that columns read while they do not set their own. Each grid class publishes those its
// columns use (a descendant of this class per grid class).
class TColumnDefValuesEh : public vcl::TPersistent {
    VCL_CLASS(TColumnDefValuesEh, vcl::TPersistent)
public:
    explicit TColumnDefValuesEh(TCustomDBGridEh* AGrid);
    ~TColumnDefValuesEh() override;
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;

    TCustomDBGridEh* Grid() const { return grid_; }
    TColumnTitleDefValuesEh* Title() const { return title_.get(); }
    void SetTitle(TColumnTitleDefValuesEh* Value) { title_->Assign(Value); }
    bool AlwaysShowEditButton() const { return alwaysShowEditButton_; }
    void SetAlwaysShowEditButton(bool Value);
    bool EndEllipsis() const { return endEllipsis_; }
    void SetEndEllipsis(bool Value);
    bool AutoDropDown = false;
    bool DblClickNextVal = false;
    bool DropDownShowTitles = false;
    bool DropDownSizing = false;
    bool ToolTips = false;

private:
    TCustomDBGridEh* grid_;
    std::unique_ptr<TColumnTitleDefValuesEh> title_;
    bool alwaysShowEditButton_ = false;
    bool endEllipsis_ = false;
};

// The defaults of TDBGridEh, which publishes all of them.
class TDBGridEhColumnDefValuesEh : public TColumnDefValuesEh {
    VCL_CLASS(TDBGridEhColumnDefValuesEh, TColumnDefValuesEh)
public:
    using TColumnDefValuesEh::TColumnDefValuesEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// ---- drop-down box -----------------------------------------------------------------------------------------------

// The settings of a lookup column's drop-down list. Options go to the owner's lookup grid through ILookupGridOwner;
// an owner without it leaves them inert (the empty set).
class TColumnDropDownBoxEh : public vcl::TPersistent {
    VCL_CLASS(TColumnDropDownBoxEh, vcl::TPersistent)
public:
    explicit TColumnDropDownBoxEh(vcl::TPersistent* AOwner);
    ~TColumnDropDownBoxEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // Everything but the special row (the columns only when the source's are customised; otherwise this box's are
    // cleared); any other source: the standard assignment.
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override { return owner_; }

    TDropDownAlign Align = daLeft;
    bool AutoDrop = false;
    bool AutoFitColWidths = true;
    int Rows = 7;
    int Width = 0;
    bool Sizable = false;
    bool ShowTitles = false;
    bool UseMultiTitle = false;
    db::TDataSource* ListSource() const { return listSource_; }
    void SetListSource(db::TDataSource* Value);
    TDBLookupGridEhOptions Options() const;
    void SetOptions(TDBLookupGridEhOptions Value);
    // The owner's lookup grid's column defaults and columns (none without an owner that has one); setting assigns
    // into them. A form stores the columns only once they are customised.
    TColumnDefValuesEh* ColumnDefValues() const;
    void SetColumnDefValues(TColumnDefValuesEh* Value);
    TDBGridColumnsEh* Columns() const;
    void SetColumns(TDBGridColumnsEh* Value);
    bool IsColumnsStored() const;
    TSpecRowEh* SpecRow() const { return specRow_.get(); }
    void SetSpecRow(TSpecRowEh* Value) { specRow_->Assign(Value); }

private:
    ILookupGridOwner* LookupOwner() const { return dynamic_cast<ILookupGridOwner*>(owner_); }
    vcl::TPersistent* owner_;
    std::unique_ptr<TSpecRowEh> specRow_;
    db::TDataSource* listSource_ = nullptr;
};

// ---- titles ------------------------------------------------------------------------------------------------------

// The title above a column. It keeps no assigned set of its own: the title members of its column's AssignedValues.
class TColumnTitleEh : public vcl::TPersistent {
    VCL_CLASS(TColumnTitleEh, vcl::TPersistent)
public:
    explicit TColumnTitleEh(TColumnEh* Column);
    ~TColumnTitleEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // Alignment, Color, Caption and Font only when assigned on the source's column; the rest always.
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;
    TColumnEh* Column() const { return column_; }

    vcl::TAlignment Alignment() const;
    void SetAlignment(vcl::TAlignment Value);
    // The field's DisplayName (the column's FieldName without a field) until assigned. "|" separates the levels of a
    // multi-level title. Default columns with an active link pass the caption on to the field's DisplayLabel.
    std::string Caption() const;
    virtual void SetCaption(const std::string& Value);
    std::string GetCaption() const { return Caption(); }
    gdi::TColor Color() const;
    void SetColor(gdi::TColor Value);
    bool EndEllipsis() const;
    void SetEndEllipsis(bool Value);
    // The grid's TitleFont (the column's font without a grid) until assigned.
    vcl::TFont* Font();
    vcl::TFont* GetFont() { return Font(); }
    void SetFont(vcl::TFont* Value);
    TTextOrientationEh Orientation() const;
    void SetOrientation(TTextOrientationEh Value);
    bool TitleButton() const;
    void SetTitleButton(bool Value);
    bool ToolTips() const;
    void SetToolTips(bool Value);
    std::string Hint;
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    int SortIndex() const { return sortIndex_; }
    void SetSortIndex(int Value);
    TSortMarkerEh SortMarker() const { return sortMarker_; }
    void SetSortMarker(TSortMarkerEh Value);
    // Cycles none -> down -> up -> none (with KeepMulti: up -> down), clearing the other columns' markers first unless
    // KeepMulti.
    void SetNextSortMarkerValue(bool KeepMulti);
    // Room the sort marker takes in the title: 0 without an index.
    int GetSortMarkingWidth();
    void RefreshDefaultFont();
    virtual void RestoreDefaults();

    vcl::TAlignment DefaultAlignment() const;
    std::string DefaultCaption() const;
    gdi::TColor DefaultColor() const;
    vcl::TFont* DefaultFont() const;
    bool IsAlignmentStored() const;
    bool IsCaptionStored() const;
    bool IsColorStored() const;
    bool IsFontStored() const;

private:
    friend class TColumnEh;
    friend class TCustomDBGridEh;
    void Title_FontChanged(vcl::TObject* Sender);
    bool Assigned(TColumnEhValue Value) const;
    void Mark(TColumnEhValue Value);
    TColumnEh* column_;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    std::string caption_;
    gdi::TColor color_ = gdi::clBtnFace;
    bool endEllipsis_ = false;
    std::unique_ptr<vcl::TFont> font_;
    int imageIndex_ = -1;
    TTextOrientationEh orientation_ = tohHorizontal;
    int sortIndex_ = 0;
    bool toolTips_ = false;
    TSortMarkerEh sortMarker_ = smNoneEh;
    bool titleButton_ = false;
};

// ---- footers -----------------------------------------------------------------------------------------------------

VCL_ENUM(TFooterValueType, fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText)
VCL_ENUM(TColumnFooterEhValue, cvFooterAlignment, cvFooterFont, cvFooterColor)
using TColumnFooterEhValues = rtl::TSet<TColumnFooterEhValue>;

// One footer cell of a column: an aggregate of the whole dataset (through the grid's sum list), a field of the
// current record, or a fixed text. Alignment, colour and font follow the column's field and the grid's footer
// settings until they are set.
class TColumnFooterEh : public vcl::TCollectionItem {
    VCL_CLASS(TColumnFooterEh, vcl::TCollectionItem)
public:
    // An item of a column's Footers.
    explicit TColumnFooterEh(vcl::TCollection* Collection);
    // A column's single Footer.
    explicit TColumnFooterEh(TColumnEh* Column);
    ~TColumnFooterEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // Alignment, Color and Font only where the source has them assigned (what it leaves to its defaults stays as it
    // is here); the other settings always.
    void Assign(vcl::TPersistent* Source) override;

    TColumnEh* Column() const { return column_; }
    vcl::TAlignment Alignment() const;
    void SetAlignment(vcl::TAlignment Value);
    gdi::TColor Color() const;
    void SetColor(gdi::TColor Value);
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& Value);
    bool EndEllipsis() const { return endEllipsis_; }
    void SetEndEllipsis(bool Value);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    // Follows the grid's FooterFont until it is changed.
    vcl::TFont* Font() const;
    void SetFont(vcl::TFont* Value) { Font()->Assign(Value); }
    const std::string& Value() const { return value_; }
    void SetValue(const std::string& Value);
    TFooterValueType ValueType() const { return valueType_; }
    void SetValueType(TFooterValueType Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    TColumnFooterEhValues AssignedValues() const { return assigned_; }
    vcl::TAlignment DefaultAlignment() const;
    gdi::TColor DefaultColor() const;
    vcl::TFont* DefaultFont() const;
    bool IsAlignmentStored() const;
    bool IsColorStored() const;
    bool IsFontStored() const { return assigned_.Contains(cvFooterFont); }
    void RestoreDefaults();
    // Keeps the footer's aggregate in the grid's sum list in step with ValueType and FieldName.
    void EnsureSumValue();
    TDBSum* DBSum() const { return dbSum_; }

private:
    void Footer_Init();
    void Footer_FontChanged(vcl::TObject* Sender);
    void Footer_RefreshDefaultFont() const;
    void Footer_Changed(bool AllColumns);
    TCustomDBGridEh* Footer_Grid() const;
    TColumnEh* column_ = nullptr;
    TColumnFooterEhValues assigned_;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    gdi::TColor color_ = gdi::clWindow;
    std::string displayFormat_;
    bool endEllipsis_ = false;
    std::string fieldName_;
    std::unique_ptr<vcl::TFont> font_;
    std::string value_;
    TFooterValueType valueType_ = fvtNon;
    bool wordWrap_ = false;
    mutable bool fontChanging_ = false;
    TDBSum* dbSum_ = nullptr;
};

class TColumnFootersEh : public vcl::TCollection {
    VCL_CLASS(TColumnFootersEh, vcl::TCollection)
public:
    explicit TColumnFootersEh(TColumnEh* Column);
    vcl::TPersistent* GetOwner() const override;
    TColumnEh* Column() const { return column_; }
    TColumnFooterEh* Add() { return static_cast<TColumnFooterEh*>(vcl::TCollection::Add()); }
    TColumnFooterEh* GetFooter(int Index) const { return Item<TColumnFooterEh>(Index); }
    void SetFooter(int Index, TColumnFooterEh* Value) { Items(Index)->Assign(Value); }

private:
    TColumnEh* column_;
};

// The grid's own sum list: follows the grid's dataset; its changes repaint the footers.
class TDBGridEhSumList : public TDBSumListProducer {
    VCL_CLASS(TDBGridEhSumList, TDBSumListProducer)
public:
    explicit TDBGridEhSumList(TCustomDBGridEh* AGrid);
    // A grid's sum list starts inactive, which its Active declares as the default.
    static void DescribeClass(vcl::TClassBuilder& p);
    TCustomDBGridEh* Grid() const { return grid_; }

protected:
    // While the grid is designed the take-over is only recorded.
    bool HookDataSetEvents() const override;

private:
    TCustomDBGridEh* grid_;
};

// ---- title-row filter ----------------------------------------------------------------------------------------------

// The grid's filter row switch.
class TSTDBGridEhFilter : public vcl::TPersistent {
    VCL_CLASS(TSTDBGridEhFilter, vcl::TPersistent)
public:
    explicit TSTDBGridEhFilter(TCustomDBGridEh* AGrid) : grid_(AGrid) {}
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;
    TCustomDBGridEh* Grid() const { return grid_; }
    // Filter inside the dataset (its Filter) rather than through the query's text.
    bool Local = false;
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { --updateCount_; }
    int UpdateCount() const { return updateCount_; }

private:
    TCustomDBGridEh* grid_;
    bool visible_ = false;
    int updateCount_ = 0;
};

// A column's condition in the filter row: the text as typed and the condition parsed from it.
class TSTColumnFilterEh : public vcl::TPersistent {
    VCL_CLASS(TSTColumnFilterEh, vcl::TPersistent)
public:
    explicit TSTColumnFilterEh(TColumnEh* AColumn);
    ~TSTColumnFilterEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // DataField, Visible, KeyField, ListField and ListSource (not the condition).
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;

    TColumnEh* Column() const { return column_; }
    std::string DataField;
    std::string KeyField;
    std::string ListField;
    // Held through a data link: a data source that is freed leaves the column filter without one.
    db::TDataSource* ListSource() const { return listLink_->DataSource(); }
    void SetListSource(db::TDataSource* Value);
    db::TDataSource* GetListSource() const { return ListSource(); }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);

    const TSTFilterExpressionEh& GetExpression() const { return expression_; }
    // Stores the condition and writes its text again from it.
    void SetExpression(const TSTFilterExpressionEh& Value);
    const std::string& ExpressionStr() const { return expressionStr_; }
    // Parses the text (a text the parser cannot read raises, and the condition stays as it was) and repaints.
    void SetExpressionStr(const std::string& Value);
    // Parses the text and keeps it as typed.
    void InternalSetExpressionStr(const std::string& Value);
    // The operand type from the column's field, then the parse; the condition written out again.
    std::string ParseExpression(const std::string& Exp);
    virtual std::string GetExpressionAsString();
    // Clears the condition and the selected keys.
    void Cliear();
    virtual bool DropDownButtonVisible() { return ListSource() != nullptr; }
    virtual std::string GetFilterFieldName();
    virtual rtl::Variant GetOperand1();
    virtual rtl::Variant GetOperand2();
    TCustomDBGridEh* GetGrid() const;
    // The condition becomes "In" the given list texts, filtering on KeyValues (Null clears it).
    void SetKeyListValues(const std::string& Text, const rtl::Variant& KeyValues);
    const rtl::Variant& KeyValues() const { return keyValues_; }
    // The condition becomes "In" the keys of the list records whose ListField reads one of the texts.
    void SetKeysFromListValues(const std::vector<std::string>& ListValues);
    // The list link came up or went down: the list texts and their keys are read again from the list dataset.
    void ListLinkActiveChange();
    // The ListField texts of the list dataset and, in the same order, their KeyField texts.
    const std::vector<std::string>& ListValuesList() const { return listValuesList_; }
    const std::vector<std::string>& KeyValuesList() const { return keyValuesList_; }

private:
    std::string STFilter_ExpressionText(TSTFilterOperatorEh Op, const rtl::Variant& v) const;
    bool STFilter_ListActive() const;
    // The grid shows a new condition: its filter cell, and the open editor when it edits this condition.
    void STFilter_ShowChange();
    TColumnEh* column_;
    std::unique_ptr<TFieldDataLinkEh> listLink_;
    std::vector<std::string> listValuesList_;
    std::vector<std::string> keyValuesList_;
    bool visible_ = true;
    TSTFilterExpressionEh expression_;
    std::string expressionStr_;
    rtl::Variant keyValues_ = rtl::Variant::Null();
};

// ---- columns -----------------------------------------------------------------------------------------------------

// The grid's column events (the column's drop-down lookup grid raises them too).
using TDBGridEhClickEvent = vcl::TEvent<void(TColumnEh* Column)>;
// A title button released (ACol is the raw column).
using TTitleEhClickEvent = vcl::TEvent<void(vcl::TObject* Sender, int ACol, TColumnEh* Column)>;
using TDrawColumnEhCellEvent = vcl::TEvent<void(vcl::TObject* Sender, const gdi::TRect& Rect, int DataCol,
                                                TColumnEh* Column, vcl::TGridDrawState State)>;
using TDrawDataCellEhEvent =
    vcl::TEvent<void(vcl::TObject* Sender, const gdi::TRect& Rect, db::TField* Field, vcl::TGridDrawState State)>;
using TGetCellEhParamsEvent = vcl::TEvent<void(vcl::TObject* Sender, TColumnEh* Column, vcl::TFont* AFont,
                                               gdi::TColor& Background, vcl::TGridDrawState State)>;

class TColumnEh : public vcl::TCollectionItem, public ILookupGridOwner {
    VCL_CLASS(TColumnEh, vcl::TCollectionItem)
public:
    explicit TColumnEh(vcl::TCollection* Collection);
    ~TColumnEh() override;
    // Publishes the named properties of a column for a column class: a grid's columns publish them all, a lookup
    // grid's columns some of them.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);
    void Assign(vcl::TPersistent* Source) override;
    std::string GetDisplayName() const override;
    // On a default column with an active link the field moves to the dataset place of the field mapped there first.
    void SetIndex(int Value) override;

    TCustomDBGridEh* GetGrid() const;
    TCustomDBGridEh* Grid() const { return GetGrid(); }
    TColumnEhValues AssignedValues() const { return assigned_; }
    // Default columns (made by the layout) pass some settings on to their field.
    bool SeenPassthrough() const { return !stored_; }
    bool Stored() const { return stored_; }

    // ---- the field
    db::TField* Field() const;
    db::TField* GetField() const { return Field(); }
    virtual void SetField(db::TField* Value);
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);

    // ---- inherited attributes (own value once assigned)
    vcl::TAlignment Alignment() const;
    virtual void SetAlignment(vcl::TAlignment Value);
    gdi::TColor Color() const;
    void SetColor(gdi::TColor Value);
    vcl::TFont* Font();
    vcl::TFont* GetFont() { return Font(); }
    void SetFont(vcl::TFont* Value);
    bool ReadOnly() const;
    virtual void SetReadOnly(bool Value);
    int Width() const;
    virtual void SetWidth(int Value);
    TImeMode ImeMode() const;
    virtual void SetImeMode(TImeMode Value);
    std::string ImeName() const;
    virtual void SetImeName(const std::string& Value);
    bool WordWrap() const;
    virtual void SetWordWrap(bool Value);
    std::string LookupDisplayFields() const;
    virtual void SetLookupDisplayFields(const std::string& Value);
    bool Checkboxes() const;
    void SetCheckboxes(bool Value);
    bool AlwaysShowEditButton() const;
    void SetAlwaysShowEditButton(bool Value);
    bool EndEllipsis() const;
    void SetEndEllipsis(bool Value);
    bool AutoDropDown() const;
    void SetAutoDropDown(bool Value);
    bool DblClickNextVal() const;
    void SetDblClickNextVal(bool Value);
    bool ToolTips() const;
    void SetToolTips(bool Value);
    bool DropDownSizing() const;
    void SetDropDownSizing(bool Value);
    bool DropDownShowTitles() const;
    void SetDropDownShowTitles(bool Value);

    // The defaults the attributes fall back on.
    vcl::TAlignment DefaultAlignment() const;
    gdi::TColor DefaultColor() const;
    vcl::TFont* DefaultFont() const;
    bool DefaultReadOnly() const;
    // No grid: 64; no field: the grid's DefaultColWidth; else from the field's DisplayWidth in the column font.
    int DefaultWidth() const;
    TImeMode DefaultImeMode() const;
    std::string DefaultImeName() const;
    bool DefaultWordWrap() const;
    std::string DefaultLookupDisplayFields() const;
    bool DefaultCheckboxes() const;
    // The stored tests of the streamed attributes: assigned and different from the default (font and check boxes:
    // assigned).
    bool IsAlignmentStored() const;
    bool IsColorStored() const;
    bool IsFontStored() const;
    bool IsReadOnlyStored() const;
    bool IsWidthStored() const;
    bool IsAlwaysShowEditButtonStored() const;
    bool IsAutoDropDownStored() const;
    bool IsCheckboxesStored() const;
    bool IsDblClickNextValStored() const;
    bool IsDropDownShowTitlesStored() const;
    bool IsDropDownSizingStored() const;
    bool IsEditButtonsStored() const { return EditButtonCount() > 0; }
    bool IsEndEllipsisStored() const;
    bool IsImeModeStored() const;
    bool IsImeNameStored() const;
    bool IsIncrementStored() const;
    bool IsKeyListStored() const;
    bool IsLookupDisplayFieldsStored() const;
    bool IsPickListStored() const;
    bool IsToolTipsStored() const;
    bool IsWordWrapStored() const;

    // ---- plain settings
    bool AutoFitColWidth() const { return autoFitColWidth_; }
    void SetAutoFitColWidth(bool Value);
    TColumnButtonStyleEh ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(TColumnButtonStyleEh Value);
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& Value);
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& Value);
    unsigned DropDownRows = 7;
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int Value);
    double Increment = 1.0;
    int InitWidth = 0;
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int Value);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int Value);
    // MaxWidth when positive and exceeded, MinWidth when positive and not reached, else W.
    int AllowableWidth(int W) const;
    int NotInKeyListIndex() const { return notInKeyListIndex_; }
    void SetNotInKeyListIndex(int Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    intptr_t Tag = 0;
    // Created on first read.
    rtl::TStringList* KeyList();
    void SetKeyList(const rtl::TStrings* Value);
    rtl::TStringList* PickList();
    void SetPickList(const rtl::TStrings* Value);
    bool HasPickList() const { return pickList_ != nullptr; }
    bool HasKeyList() const { return keyList_ && keyList_->Count() > 0; }
    vcl::TCustomImageList* ImageList() const { return imageList_; }
    void SetImageList(vcl::TCustomImageList* Value);
    vcl::TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(vcl::TPopupMenu* Value);
    TColumnTitleEh* Title() const { return title_.get(); }
    void SetTitle(TColumnTitleEh* Value) { title_->Assign(Value); }
    TColumnDropDownBoxEh* DropDownBox() const { return dropDownBox_.get(); }
    void SetDropDownBox(TColumnDropDownBoxEh* Value) { dropDownBox_->Assign(Value); }
    TSpecRowEh* DropDownSpecRow() const { return specRow_.get(); }
    void SetDropDownSpecRow(TSpecRowEh* Value) { specRow_->Assign(Value); }
    // The texts recently typed into the column's cells; the cell editor drops them down while it is Active.
    TMRUListEh* MRUList() const { return mruList_.get(); }
    void SetMRUList(TMRUListEh* Value) { mruList_->Assign(Value); }
    // Scratch mark of the grid's auto-fit pass.
    bool AutoFitFixed = false;

    TColumnEhType GetColumnType() const;

    // ---- values of the current record (the grid makes a painted row's record current first)
    std::string DisplayText();
    vcl::TCheckBoxState GetCheckboxState();
    void SetCheckboxState(vcl::TCheckBoxState Value);
    int GetImageIndex();
    // Whether the current record's value may be changed; TryEdit puts the dataset into edit state.
    bool CanModify(bool TryEdit);
    // Every write of a column goes through here (OnUpdateData may take it over).
    void UpdateDataValues(const std::string& Text, const rtl::Variant& Value, bool UseText);
    // Steps the value: check box toggled, pick/key/lookup list cycled, a number plus Increment.
    void SetNextFieldValue(double Increment);
    void FillColCellParams(TColCellParamsEh* ColCellParams);
    virtual void GetColCellParams(bool EditMode, TColCellParamsEh* ColCellParams);

    // The column's drop-down lookup grid, made on first use: it keeps the drop-down box's columns, their defaults
    // and options, and the cell editor drops it down on a lookup column.
    TPopupDataGridEh* GetDataList() const;
    bool HasDataList() const { return dataList_ != nullptr; }
    // Opens the drop-down of the grid's cell editor while it shows this column's cell.
    void DropDown();
    // The data list's events, read and written straight through (the data list is made for them).
    vcl::TEvent<void(vcl::TObject* Sender, int ACol, TColumnEh* Column, bool& Enabled)>
    OnDropDownBoxCheckButton() const;
    void SetOnDropDownBoxCheckButton(
        vcl::TEvent<void(vcl::TObject* Sender, int ACol, TColumnEh* Column, bool& Enabled)> Value);
    TDrawColumnEhCellEvent OnDropDownBoxDrawColumnCell() const;
    void SetOnDropDownBoxDrawColumnCell(TDrawColumnEhCellEvent Value);
    TGetCellEhParamsEvent OnDropDownBoxGetCellParams() const;
    void SetOnDropDownBoxGetCellParams(TGetCellEhParamsEvent Value);
    vcl::TNotifyEvent OnDropDownBoxSortMarkingChanged() const;
    void SetOnDropDownBoxSortMarkingChanged(vcl::TNotifyEvent Value);
    TTitleEhClickEvent OnDropDownBoxTitleBtnClick() const;
    void SetOnDropDownBoxTitleBtnClick(TTitleEhClickEvent Value);

    // The dataset of the drop-down list: the box's list source, else the lookup field's dataset.
    db::TDataSet* UsedLookupDataSet() const;
    db::TDataSet* FullListDataSet() const;
    virtual void RestoreDefaults();

    // ---- ILookupGridOwner
    void SetDropDownBoxListSource(db::TDataSource* AListSource) override;
    // The data list under another name.
    TDBLookupGridEh* GetLookupGrid() const override;
    // The data list's options (its default ones while there is none).
    TDBLookupGridEhOptions GetOptions() const override;
    void SetOptions(TDBLookupGridEhOptions Value) override;

    TGetColCellParamsEventEh OnGetCellParams() const { return onGetCellParams_; }
    void SetOnGetCellParams(TGetColCellParamsEventEh Value);
    TColCellUpdateDataEventEh OnUpdateData;
    TNotInListEventEh OnNotInList;
    // The default button of the cell editor was clicked or pressed (Handled stops the editor's own reaction).
    TButtonClickEventEh OnEditButtonClick;
    TButtonDownEventEh OnEditButtonDown;

    // ---- edit buttons: the cell editor's buttons beyond the default one of the edit style (made on first use)
    TEditButtonsEh* EditButtons();
    void SetEditButtons(TEditButtonsEh* Value) { EditButtons()->Assign(Value); }
    int EditButtonCount() const;
    // The width of the cell's button strip: the default button (unless the edit style is plain) and every visible
    // edit button, each with its separator on a flat grid.
    int EditButtonsWidth();

    // ---- footers and the filter row (made on first use)
    TColumnFooterEh* Footer();
    void SetFooter(TColumnFooterEh* Value) { Footer()->Assign(Value); }
    TColumnFootersEh* Footers();
    void SetFooters(TColumnFootersEh* Value) { Footers()->Assign(Value); }
    // The footer of footer row Row: that item of Footers, else the single Footer.
    TColumnFooterEh* UsedFooter(int Row);
    // Every footer's aggregate again (the field or the grid changed).
    void EnsureSumValues();
    TSTColumnFilterEh* STFilter();
    void SetSTFilter(TSTColumnFilterEh* Value) { STFilter()->Assign(Value); }

protected:
    // Tells the collection: this column (false) or every column (true) changed.
    void Notify(bool AllItems) { Changed(AllItems); }
    virtual void SpecRowChanged(vcl::TObject* Sender);
    std::string CurrentEditText();
    virtual std::unique_ptr<TEditButtonsEh> CreateEditButtons();
    void EditButtonChanged(vcl::TObject* Sender);

private:
    friend class TDBGridColumnsEh;
    friend class TColumnTitleEh;
    friend class TCustomDBGridEh;
    void Column_FontChanged(vcl::TObject* Sender);
    void Column_ImageListChanged(vcl::TObject* Sender);
    bool IsAssigned(TColumnEhValue Value) const { return assigned_.Contains(Value); }
    // Stored when assigned and different from what the column shows without it.
    template <class V> bool Column_StoredIfDifferent(TColumnEhValue Flag, V (TColumnEh::*Getter)() const) const;
    bool PassThrough() const;
    void StoreWidth(int Value);
    void InvalidateGrid();
    bool Values_FieldCanModify(db::TField* field);

    std::unique_ptr<TColumnFooterEh> footer_;
    std::unique_ptr<TColumnFootersEh> footers_;
    std::unique_ptr<TSTColumnFilterEh> stFilter_;
    TColumnEhValues assigned_;
    vcl::TAlignment alignment_ = vcl::taLeftJustify;
    TColumnButtonStyleEh buttonStyle_ = cbsAuto;
    bool checkboxes_ = false;
    gdi::TColor color_ = gdi::clWindow;
    bool dblClickNextVal_ = false;
    std::string displayFormat_;
    std::unique_ptr<TColumnDropDownBoxEh> dropDownBox_;
    std::unique_ptr<TEditButtonsEh> editButtons_;
    bool dropDownShowTitles_ = false;
    bool dropDownSizing_ = false;
    std::unique_ptr<TSpecRowEh> specRow_;
    std::unique_ptr<TMRUListEh> mruList_;
    std::string editMask_;
    mutable db::TField* field_ = nullptr;
    mutable std::string fieldName_;
    std::unique_ptr<vcl::TFont> font_;
    vcl::TCustomImageList* imageList_ = nullptr;
    std::unique_ptr<vcl::TChangeLink> imageChangeLink_;
    TImeMode imeMode_ = imDontCare;
    std::string imeName_;
    std::unique_ptr<rtl::TStringList> keyList_;
    int maxWidth_ = 0;
    int minWidth_ = 0;
    int notInKeyListIndex_ = -1;
    std::unique_ptr<rtl::TStringList> pickList_;
    vcl::TPopupMenu* popupMenu_ = nullptr;
    bool readOnly_ = false;
    bool stored_ = true;
    std::unique_ptr<TColumnTitleEh> title_;
    bool toolTips_ = false;
    bool visible_ = true;
    int width_ = 0;
    bool alwaysShowEditButton_ = false;
    bool autoDropDown_ = false;
    bool autoFitColWidth_ = true;
    int dropDownWidth_ = 0;
    bool endEllipsis_ = false;
    std::string lookupDisplayFields_;
    bool wordWrap_ = false;
    TGetColCellParamsEventEh onGetCellParams_;
    mutable vcl::TObjectPtr<TPopupDataGridEh> dataList_;
};

// The item class of every grid's Columns: publishes the column's properties.
class TDBGridColumnEh : public TColumnEh {
    VCL_CLASS(TDBGridColumnEh, TColumnEh)
public:
    using TColumnEh::TColumnEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// A grid's columns. State: csCustomized when its first column is persistent, else csDefault.
class TDBGridColumnsEh : public vcl::TCollection {
    VCL_CLASS(TDBGridColumnsEh, vcl::TCollection)
public:
    TDBGridColumnsEh(TCustomDBGridEh* Grid, vcl::TClass ColumnClass);
    TPersistent* GetOwner() const override;
    TCustomDBGridEh* Grid() const { return grid_; }

    // A persistent column.
    TColumnEh* Add() { return static_cast<TColumnEh*>(TCollection::Add()); }
    // A default column (what the layout makes).
    TColumnEh* InternalAdd();
    TColumnEh* GetColumn(int Index) const { return Item<TColumnEh>(Index); }
    TColumnEh* operator[](int Index) const { return GetColumn(Index); }
    void SetColumn(int Index, TColumnEh* Value) { TCollection::SetItem(Index, Value); }
    TDBGridColumnsState State() const;
    // csCustomized rebuilds persistent columns from the fields; csDefault clears.
    void SetState(TDBGridColumnsState Value);
    void RebuildColumns() { AddAllColumns(true); }
    // One persistent column per dataset field (after clearing when asked).
    void AddAllColumns(bool DeleteExisting);
    void RestoreDefaults();
    // Whether the Footer of any column shows that kind of value.
    bool ExistFooterValueType(TFooterValueType AValueType) const;
    // The columns as one component (a TColumnsWrapper holding them) in the component stream format; loading takes
    // every column of the stream in place of the present ones. Stream errors go up unchanged.
    void SaveToStream(rtl::TStream& Stream);
    void LoadFromStream(rtl::TStream& Stream);
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

protected:
    void Update(vcl::TCollectionItem* Item) override;

private:
    TCustomDBGridEh* grid_;
};

// A component whose only property is a column collection: how columns travel as a component stream.
class TColumnsWrapper : public vcl::TComponent {
    VCL_CLASS(TColumnsWrapper, vcl::TComponent)
public:
    explicit TColumnsWrapper(vcl::TComponent* AOwner);
    // Columns of the item class and grid of Like (plain grid columns without a grid otherwise).
    TColumnsWrapper(vcl::TComponent* AOwner, const TDBGridColumnsEh* Like);
    ~TColumnsWrapper() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    TDBGridColumnsEh* Columns() const { return columns_.get(); }
    void SetColumns(TDBGridColumnsEh* Value);

private:
    std::unique_ptr<TDBGridColumnsEh> columns_;
};

// ---- data link ---------------------------------------------------------------------------------------------------

// The grid's tie to its data source: the field map (which dataset field each grid column shows), every dataset
// notification passed on to the grid, and whether the grid changed the current record.
class TGridDataLinkEh : public db::TDataLink {
    VCL_CLASS(TGridDataLinkEh, db::TDataLink)
public:
    static constexpr int kMaxMapSize = 268435455;

    explicit TGridDataLinkEh(TCustomDBGridEh* AGrid) : grid_(AGrid) {}
    ~TGridDataLinkEh() override;

    // Appends an entry: the field's place in the dataset, or -1 for a name a sparse map does not find (a dense map
    // raises the dataset's "Field '%s' not found"). Past the limit: "Grid requested to display more than 256
    // columns".
    bool AddMapping(const std::string& FieldName);
    void ClearMapping();
    int FieldCount() const { return fieldCount_; }
    int MapCapacity() const { return static_cast<int>(fieldMap_.capacity()); }
    int GetMappedIndex(int ColIndex) const;
    db::TField* Fields(int I) const;
    // True without a dataset; else the dataset's DefaultFields, and false when a sparse map has a missing field.
    bool DefaultFields() const;
    bool SparseMap = false;
    bool IsModified() const { return modified_; }
    void Modified() { modified_ = true; }
    // With changes: the grid reloads its editor from the record; without: the dataset cancels.
    void Reset();
    // Writes the grid's pending edit into the record when the link is marked modified.
    void UpdateData() override;

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void FocusControl(db::TField** Field) override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(db::TField* Field) override;

private:
    TCustomDBGridEh* grid_;
    std::vector<int> fieldMap_;
    int fieldCount_ = 0;
    bool inUpdateData_ = false;
    bool modified_ = false;
};

// ---- bookmark list -----------------------------------------------------------------------------------------------

// The bookmarks of the selected records, sorted in the dataset's order, with a one-entry search cache that every
// change empties.
class TBookmarkListEh : public vcl::TObject {
    VCL_CLASS(TBookmarkListEh, vcl::TObject)
public:
    explicit TBookmarkListEh(TCustomDBGridEh* AGrid);
    ~TBookmarkListEh() override;

    int Count() const { return static_cast<int>(list_.size()); }
    const db::TBookmarkStr& Items(int Index) const;
    // The dataset's current bookmark; "Cannot perform this operation on a closed dataset" while the link is inactive.
    db::TBookmarkStr CurrentRow() const;
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);
    // Whether the bookmark is listed; Index is where it is or would go.
    bool Find(const db::TBookmarkStr& Item, int& Index) const;
    int IndexOf(const db::TBookmarkStr& Item) const;
    int Compare(const db::TBookmarkStr& Item1, const db::TBookmarkStr& Item2) const;
    void Clear();
    // Deletes the selected records, the last first (the caller asks for confirmation).
    void Delete();
    // Drops the bookmarks the dataset no longer knows; whether any was dropped.
    bool Refresh();
    void SelectAll();
    // The rows on screen from the first to the last selected one (raw rows; columns 0 to the last); -1s when none.
    vcl::TGridRect SelectionToGridRect();
    void LinkActive(bool Value);

    // Whether the last Find was answered from the cache (for the tests of the cache).
    mutable bool LastFindCached = false;

private:
    void Bookmarks_Changed();
    db::TDataSet* DataSet() const;
    TCustomDBGridEh* grid_;
    std::vector<db::TBookmarkStr> list_;
    mutable db::TBookmarkStr cacheKey_;
    mutable bool cacheFind_ = false;
    mutable int cacheIndex_ = -1;
    bool linkActive_ = false;
};

// ---- selection ---------------------------------------------------------------------------------------------------

// A rectangle of cells: the data columns between two cells times the records between their bookmarks. The anchor is
// where the selection began, the shift cell where it reaches now; neither need be the top-left one. A cell with
// column -1 and no bookmark is unset.
class TDBGridEhSelectionRect : public vcl::TObject {
    VCL_CLASS(TDBGridEhSelectionRect, vcl::TObject)
public:
    explicit TDBGridEhSelectionRect(TCustomDBGridEh* AGrid) : grid_(AGrid) {}
    void Clear();
    // Starts (Extend false, or no anchor yet) or extends the rectangle to the cell; one cell alone is no selection.
    void Select(int ACol, const db::TBookmarkStr& ARow, bool Extend);
    // "Error in function TDBGridEhSelectionRect.CellSelected" while the grid shows no open dataset.
    bool DataCellSelected(int DataCol, const db::TBookmarkStr& DataRow);
    int GetLeftCol();
    int GetRightCol();
    db::TBookmarkStr GetTopRow();
    db::TBookmarkStr GetBottomRow();
    bool CheckState();
    // The client rectangle of the cells between the two cells (what of it is on screen).
    gdi::TRect BoxRect(int ALeft, const db::TBookmarkStr& ATop, int ARight, const db::TBookmarkStr& ABottom);
    vcl::TGridRect SelectionToGridRect();
    int AnchorCol() const { return anchorCol_; }
    const db::TBookmarkStr& AnchorRow() const { return anchorRow_; }
    int ShiftCol() const { return shiftCol_; }
    const db::TBookmarkStr& ShiftRow() const { return shiftRow_; }

private:
    // The buffer row of a bookmark: the first (AtOrAfter) or last row at or beyond it; -1 when none.
    int SelectionRect_ScanBuffer(const db::TBookmarkStr& Bookmark, bool AtOrAfter);
    void SelectionRect_InvalidateChange(const gdi::TRect& Old, const gdi::TRect& New);
    TCustomDBGridEh* grid_;
    int anchorCol_ = -1;
    db::TBookmarkStr anchorRow_;
    int shiftCol_ = -1;
    db::TBookmarkStr shiftRow_;
};

// Whole columns, kept in the order of the grid's column collection. Shift+click runs extend or shrink the selection
// from the anchor and remember what the run changed, so that going back undoes exactly that.
class TDBGridEhSelectionCols : public vcl::TObject {
    VCL_CLASS(TDBGridEhSelectionCols, vcl::TObject)
public:
    explicit TDBGridEhSelectionCols(TCustomDBGridEh* AGrid) : grid_(AGrid) {}
    int Count() const { return static_cast<int>(list_.size()); }
    TColumnEh* GetColumn(int Index) const { return list_.at(static_cast<size_t>(Index)); }
    TColumnEh* operator[](int Index) const { return GetColumn(Index); }
    int IndexOf(TColumnEh* Column) const;
    const TColumnsEhList& Columns() const { return list_; }
    // Inserted in collection order.
    void Add(TColumnEh* Column);
    void Clear();
    void Select(TColumnEh* Column, bool Keep);
    void InvertSelect(TColumnEh* Column);
    void SelectShift(TColumnEh* Column);
    // Drops columns the grid no longer has and sorts the rest.
    void Refresh();
    vcl::TGridRect SelectionToGridRect();
    TColumnEh* AnchorColumn() const { return anchor_; }
    TColumnEh* ShiftColumn() const { return shift_; }

private:
    void SelectionCols_Remove(TColumnEh* Column);
    void SelectionCols_Invalidate(TColumnEh* Column);
    void SelectionCols_SetType();
    TCustomDBGridEh* grid_;
    TColumnsEhList list_;
    TColumnsEhList shiftRun_; // the columns the current Shift run changed
    TColumnEh* anchor_ = nullptr;
    TColumnEh* shift_ = nullptr;
};

// The grid's multi-cell selection: records (through the bookmark list), a rectangle, columns, everything, or
// nothing.
class TDBGridEhSelection : public vcl::TObject {
    VCL_CLASS(TDBGridEhSelection, vcl::TObject)
public:
    explicit TDBGridEhSelection(TCustomDBGridEh* AGrid);
    ~TDBGridEhSelection() override;
    TDBGridEhSelectionType SelectionType() const { return type_; }
    void SetSelectionType(TDBGridEhSelectionType Value);
    void Clear();
    void SelectAll();
    TBookmarkListEh* GetRows() const;
    TDBGridEhSelectionRect* Rect() const { return rect_.get(); }
    TDBGridEhSelectionCols* Columns() const { return columns_.get(); }
    bool DataCellSelected(int DataCol, const db::TBookmarkStr& Bookmark);
    void LinkActive(bool Value);
    void Refresh();
    // A record or column selection whose list became empty is no selection.
    void UpdateState();
    vcl::TGridRect SelectionToGridRect();

private:
    TCustomDBGridEh* grid_;
    TDBGridEhSelectionType type_ = gstNon;
    std::unique_ptr<TDBGridEhSelectionRect> rect_;
    std::unique_ptr<TDBGridEhSelectionCols> columns_;
};

// ---- style -------------------------------------------------------------------------------------------------------

// The highlight colours of selected and focused cells, shared by every grid of the process (the default style). On a
// screen of more than 256 colours selected cells are lightened blends instead of the plain highlight colour.
class TDBGridEhStyle : public vcl::TPersistent {
    VCL_CLASS(TDBGridEhStyle, vcl::TPersistent)
public:
    TDBGridEhStyle();
    ~TDBGridEhStyle() override;

    void AddChangeNotification(TCustomDBGridEh* Grid);
    void RemoveChangeNotification(TCustomDBGridEh* Grid);
    bool GridInChangeNotification(TCustomDBGridEh* Grid) const;
    void RemoveAllChangeNotification();
    // Each registered grid lays out again, in registration order.
    void Changed();

    bool LuminateSelection() const { return luminateSelection_; }
    void SetLuminateSelection(bool Value);
    bool FilterEditCloseUpApplyFilter = false;
    // NUMCOLORS of the screen; -1 means more than 256 colours.
    int ScreenNumColors() const { return screenNumColors_; }
    bool ManyColors() const { return screenNumColors_ == -1 || screenNumColors_ > 256; }
    wm::HWND WindowHandle() const { return wnd_; }

    // Whether a record cell is highlighted; sets its colour (and font colour) when it is.
    virtual bool HighlightDataCellColor(TCustomDBGridEh* AGrid, int ACol, int ARow, int DataCol, int DataRow,
                                        const std::string& Value, vcl::TGridDrawState AState, bool InMultiSelect,
                                        gdi::TColor& AColor, vcl::TFont* AFont);
    // The colour of an indicator, title or footer cell of a multi-selection; false (nothing changed) otherwise.
    virtual bool HighlightNoDataCellColor(TCustomDBGridEh* AGrid, int ACol, int ARow, int DataCol, int DataRow,
                                          TCellTypeEh CellType, vcl::TGridDrawState AState, bool InMultiSelect,
                                          gdi::TColor& AColor, vcl::TFont* AFont);
    // The midpoint of the two colours moved towards 225 (and darkened with Dark), channel by channel.
    static gdi::TColor LightenColor(gdi::TColor AColor, gdi::TColor ABaseColor, bool Dark);

protected:
    virtual void StyleWndProc(vcl::TMessage& Message);
    // Reads the screen's colour count again.
    virtual void SysColorChanged();
    int screenNumColors_ = -1;

private:
    gdi::TColor Style_Nearest(TCustomDBGridEh* Grid, gdi::TColor Color) const;
    std::vector<TCustomDBGridEh*> grids_;
    bool luminateSelection_ = true;
    wm::HWND wnd_ = nullptr;
};

// The default style (created by the unit's start); SetDBGridEhDefaultStyle returns the previous one and tells the
// grids registered with the new one.
TDBGridEhStyle* DBGridEhDefaultStyle();
TDBGridEhStyle* SetDBGridEhDefaultStyle(TDBGridEhStyle* NewStyle);

// ---- geometry ----------------------------------------------------------------------------------------------------

// What a gesture of the grid is doing (the base grid's own sizing and moving states aside).
VCL_ENUM(TDBGridEhState, dgsNormal, dgsRowSelecting, dgsColSelecting, dgsRectSelecting, dgsPosTracing, dgsTitleDown,
         dgsColSizing)

// Where one axis of the grid stands on the screen, with the part the frozen data columns take of the fixed cells and
// the part the footer rows take at the end of the drawn cells.
struct TGridAxisDrawInfoEh {
    int EffectiveLineWidth = 0; // the grid line after each cell (0 without lines on this axis)
    int FirstGridCell = 0;      // LeftCol or TopRow
    int FixedBoundary = 0;      // where the fixed cells end, lines included
    int FixedCellCount = 0;
    int FooterExtent = 0; // the footer cells' share of the drawn extent
    int FrozenExtent = 0; // the frozen data columns' share of the fixed extent
    int FullVisBoundary = 0;
    const vcl::TCustomGrid* Grid = nullptr;
    bool Horizontal = true;
    int GridBoundary = 0; // where the drawn cells end (at most GridExtent)
    int GridCellCount = 0;
    int GridExtent = 0; // the client width or height
    int LastFullVisibleCell = 0;
    // The width of a column (or height of a row).
    int GetExtent(int Index) const;
};

struct TGridDrawInfoEh {
    TGridAxisDrawInfoEh Horz;
    TGridAxisDrawInfoEh Vert;
};

// ---- memory-table rows and scroll bars ---------------------------------------------------------------------------

// What a dataset that reads any record by its number offers the grid: with it the grid has one row per record
// instead of a buffer of the visible ones. Record numbers count from 0.
class IMemTableEh {
public:
    virtual ~IMemTableEh() = default;
    // Asks for at least Count more records; how many came.
    virtual int FetchRecords(int Count) = 0;
    // The current record's number; -1 for none.
    virtual int InstantReadCurRowNum() = 0;
    virtual int MemTableRecordCount() = 0;
    // -1 for a bookmark the table does not know.
    virtual int RecordNumberOfBookmark(const db::TBookmarkStr& Bookmark) = 0;
    // The fields read record RowNum until the leave.
    virtual void InstantReadEnter(int RowNum) = 0;
    virtual void InstantReadLeave() = 0;
};

VCL_ENUM(TScrollBarVisibleModeEh, sbAlwaysShowEh, sbNeverShowEh, sbAutoShowEh)

// One of the grid's scroll bars: whether it shows, whether the grid follows its thumb while dragged, and an
// optional scroll-bar control that stands in for the window's own bar.
class TDBGridEhScrollBar : public vcl::TPersistent {
    VCL_CLASS(TDBGridEhScrollBar, vcl::TPersistent)
public:
    TDBGridEhScrollBar(TCustomDBGridEh* AGrid, vcl::TScrollBarKind AKind);
    ~TDBGridEhScrollBar() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // Visible, Tracking and ExtScrollBar.
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;

    TCustomDBGridEh* Grid() const { return grid_; }
    vcl::TScrollBarKind Kind() const { return kind_; }
    vcl::TScrollBar* ExtScrollBar() const { return extScrollBar_; }
    // "Possible <name> already attached to the other control." for a bar whose messages go elsewhere already.
    void SetExtScrollBar(vcl::TScrollBar* Value);
    bool Tracking = false;
    bool Visible() const { return visibleMode_ != sbNeverShowEh; }
    void SetVisible(bool Value);
    TScrollBarVisibleModeEh VisibleMode() const { return visibleMode_; }
    void SetVisibleMode(TScrollBarVisibleModeEh Value);
    bool IsScrollBarVisible();
    // The external bar follows Visible.
    void UpdateExtScrollBar();
    // The external bar's state, or that of the grid window's bar of this kind.
    bool GetScrollInfo(wm::SCROLLINFO& Info);
    // The external bar's scroll notices, performed on the grid as its own scroll messages.
    void ExtScrollWindowProc(vcl::TMessage& Message);

private:
    TCustomDBGridEh* grid_;
    vcl::TScrollBarKind kind_;
    TScrollBarVisibleModeEh visibleMode_ = sbAutoShowEh;
    vcl::TScrollBar* extScrollBar_ = nullptr;
    wm::TWndMethod extOldWndProc_;
};

// The vertical bar publishes VisibleMode (an always shown bar stays, disabled, when there is nothing to scroll).
class TVertDBGridEhScrollBar : public TDBGridEhScrollBar {
    VCL_CLASS(TVertDBGridEhScrollBar, TDBGridEhScrollBar)
public:
    using TDBGridEhScrollBar::TDBGridEhScrollBar;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// ---- the grid ----------------------------------------------------------------------------------------------------

// Asked before a title is painted: its background and the sort marker it shows; IsDown while its button is pressed.
using TGetBtnEhParamsEvent = vcl::TEvent<void(vcl::TObject* Sender, TColumnEh* Column, vcl::TFont* AFont,
                                              gdi::TColor& Background, TSortMarkerEh& SortMarker, bool IsDown)>;

VCL_ENUM(TInpsDirectionEh, inpsFromFirstEh, inpsToNextEh, inpsToPriorEh)
// The window timer of the in-place search's time-out.
inline constexpr unsigned kInplaceSearchTimer = 2;

using TGetFooterParamsEventEh = vcl::TEvent<void(vcl::TObject* Sender, int DataCol, int Row, TColumnEh* Column,
                                                 vcl::TFont* AFont, gdi::TColor& Background, vcl::TAlignment& Alignment,
                                                 vcl::TGridDrawState State, std::string& Text)>;
using TDrawFooterCellEventEh = vcl::TEvent<void(vcl::TObject* Sender, int DataCol, int Row, TColumnEh* Column,
                                                const gdi::TRect& Rect, vcl::TGridDrawState State)>;

class TCustomDBGridEh : public vcl::TCustomGrid, public IInplaceEditHolderEh {
    VCL_CLASS(TCustomDBGridEh, vcl::TCustomGrid)
public:
    static constexpr int kIndicatorWidth = 11;

    explicit TCustomDBGridEh(vcl::TComponent* AOwner);
    ~TCustomDBGridEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Loaded() override;
    void ReadState(vcl::TReader& Reader) override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // ---- properties
    TDBGridEhAllowedOperations AllowedOperations = {alopInsertEh, alopUpdateEh, alopDeleteEh, alopAppendEh};
    TDBGridEhAllowedSelections AllowedSelections() const { return allowedSelections_; }
    void SetAllowedSelections(TDBGridEhAllowedSelections Value);
    bool AutoFitColWidths() const { return autoFitColWidths_; }
    void SetAutoFitColWidths(bool Value);
    TColumnDefValuesEh* ColumnDefValues() const { return columnDefValues_.get(); }
    void SetColumnDefValues(TColumnDefValuesEh* Value) { columnDefValues_->Assign(Value); }
    TDBGridColumnsEh* Columns() const { return columns_.get(); }
    void SetColumns(TDBGridColumnsEh* Value) { columns_->Assign(Value); }
    // Persistent columns are stored; default columns are the layout's (made from the fields) and are not.
    bool IsColumnsStored() const;
    db::TDataSource* DataSource() const;
    db::TDataSource* GetDataSource() const { return DataSource(); }
    void SetDataSource(db::TDataSource* Value);
    bool DrawMemoText() const { return drawMemoText_; }
    void SetDrawMemoText(bool Value);
    TDBGridEhEditActions EditActions;
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    gdi::TColor FooterColor() const { return footerColor_; }
    void SetFooterColor(gdi::TColor Value);
    vcl::TFont* FooterFont() const { return footerFont_.get(); }
    void SetFooterFont(vcl::TFont* Value) { footerFont_->Assign(Value); }
    int FooterRowCount() const { return footerRowCount_; }
    void SetFooterRowCount(int Value);
    int FrozenCols() const { return frozenCols_; }
    void SetFrozenCols(int Value);
    int MinAutoFitWidth() const { return minAutoFitWidth_; }
    void SetMinAutoFitWidth(int Value);
    TDBGridOptions Options() const { return options_; }
    void SetOptions(TDBGridOptions Value);
    TDBGridEhOptions OptionsEh() const { return optionsEh_; }
    void SetOptionsEh(TDBGridEhOptions Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int Value);
    int RowLines() const { return rowLines_; }
    void SetRowLines(int Value);
    bool RowSizingAllowed() const { return rowSizingAllowed_; }
    void SetRowSizingAllowed(bool Value);
    bool SortLocal = false;
    vcl::TFont* TitleFont() const { return titleFont_.get(); }
    void SetTitleFont(vcl::TFont* Value) { titleFont_->Assign(Value); }
    int TitleHeight() const { return titleHeight_; }
    void SetTitleHeight(int Value);
    vcl::TCustomImageList* TitleImages() const { return titleImages_; }
    void SetTitleImages(vcl::TCustomImageList* Value);
    int TitleLines() const { return titleLines_; }
    void SetTitleLines(int Value);
    bool UseMultiTitle() const { return useMultiTitle_; }
    void SetUseMultiTitle(bool Value);
    int VTitleMargin() const { return vTitleMargin_; }
    void SetVTitleMargin(int Value);
    int HTitleMargin() const { return hTitleMargin_; }
    void SetHTitleMargin(int Value);
    int SelectedIndex() { return GetSelectedIndex(); }
    int GetSelectedIndex();
    void SetSelectedIndex(int Value);
    db::TField* SelectedField();
    void SetSelectedField(db::TField* Value);
    int FieldCount() const;
    db::TField* Fields(int Index) const;
    TDBGridEhStyle* Style() const { return style_; }
    // The grid follows Value's changes from now on; nullptr goes back to the shared default style.
    void SetStyle(TDBGridEhStyle* Value);

    // ---- input method
    // ImeMode and ImeName are the grid's own; the current column's own mode and name, where it has them, take their
    // place while the cell editor is in that column. SetIme works out what serves now (ActiveImeMode,
    // ActiveImeName); UpdateIme also gives the grid's window (and so the cell editor in it) the desktop's input
    // method or, for imDisable, none. The name is kept for the descriptions: the desktop's input method cannot be
    // chosen by name here.
    void SetImeMode(TImeMode Value) override;
    void SetImeName(const vcl::TImeName& Value) override;
    void SetIme();
    void UpdateIme();
    TImeMode ActiveImeMode() const { return activeImeMode_; }
    const std::string& ActiveImeName() const { return activeImeName_; }

    // ---- owned sub-objects
    TGridDataLinkEh* DataLink() const { return dataLink_.get(); }
    TBookmarkListEh* SelectedRows() const { return bookmarks_.get(); }
    TDBGridEhSelection* Selection() const { return selection_.get(); }
    const TColumnsEhList& VisibleColumns() const { return visibleColumns_; }
    const TColumnsEhList& SortMarkedColumns() const { return sortMarkedColumns_; }
    TColumnsEhList& SortMarkedColumnsList() { return sortMarkedColumns_; }
    TColCellParamsEh* ColCellParams() { return &colCellParams_; }

    // ---- coordinates and fields
    int IndicatorOffset() const { return indicatorOffset_; }
    // Title rows plus sub-title (filter) rows.
    int TopDataOffset() const { return titleOffset_; }
    int GetTopDataOffset() const;
    int RawToDataColumn(int ACol) const { return ACol - indicatorOffset_; }
    int DataToRawColumn(int ACol) const { return ACol + indicatorOffset_; }
    db::TField* GetColField(int DataCol);
    std::string GetFieldValue(int DataCol);
    bool ValidFieldIndex(int FieldIndex) const;
    int GetColWidths(int Index) const { return ColWidths(Index); }
    void SetColWidths(int Index, int Value);
    // The height of "Wg" in the grid font plus 3 (plus the line with dgRowLines).
    int StdDefaultRowHeight();
    // The fields default columns are built from: the dataset's fields.
    virtual void GetDatasetFieldList(std::vector<db::TField*>& FieldList);

    // ---- locks and layout
    void BeginUpdate();
    void EndUpdate();
    int UpdateLock() const { return updateLock_; }
    void BeginLayout();
    void EndLayout();
    void CancelLayout();
    bool AcquireLayoutLock();
    int LayoutLock() const { return layoutLock_; }
    virtual void LayoutChanged();
    void DeferLayout();
    bool InLayoutChangeFromDataLink() const { return layoutFromDataLink_; }
    bool IsLoading() const { return ComponentState().Contains(vcl::csLoading); }
    bool IsDesigning() const { return ComponentState().Contains(vcl::csDesigning); }

    // ---- data-link reactions
    virtual void LinkActive(bool Value);
    virtual void DataChanged();
    virtual void Scroll(int Distance);
    virtual void RecordChanged(db::TField* Field);
    virtual void EditingChanged();
    virtual void UpdateData();
    virtual void UpdateActive();
    virtual void DefineFieldMap();
    virtual void UpdateRowCount();
    virtual void SetColumnAttributes();

    // ---- selection and highlight
    bool CanSelectType(TDBGridEhSelectionType Type) const;
    virtual bool IsSelectionActive();
    bool SelectionActive() const { return selectionActive_; }
    virtual bool HighlightDataCellColor(int DataCol, int DataRow, const std::string& Value, vcl::TGridDrawState AState,
                                        gdi::TColor& AColor, vcl::TFont* AFont);
    virtual bool HighlightNoDataCellColor(int ACol, int ARow, int DataCol, int DataRow, TCellTypeEh CellType,
                                          vcl::TGridDrawState AState, bool InMultiSelect, gdi::TColor& AColor,
                                          vcl::TFont* AFont);
    void ClearSelection();
    // Whether a raw cell (of data column DataCol, showing the record of Bookmark) is in the multi-selection: the
    // indicator of a selected record, the title and footer of a selected column, a selected data cell.
    virtual bool CellIsMultiSelected(int ACol, int ARow, int DataCol, const db::TBookmarkStr& Bookmark);
    // The grid gained or lost the focus: the selection is painted again in its new colours.
    virtual void SelectionActiveChanged();
    void InvalidateGridRect(const vcl::TGridRect& Rect);
    // What the standard edit actions may do now (the EditActions member aside).
    bool CheckCopyAction();
    bool CheckPasteAction();
    bool CheckCutAction();
    bool CheckSelectAllAction();
    bool CheckDeleteAction();
    bool ExecuteAction(vcl::TBasicAction* Action) override;
    bool UpdateAction(vcl::TBasicAction* Action) override;
    void InvalidateGridRow(int ARow);
    // The rows and columns on screen that hold the current record.
    bool CurrentRowIsActive() const;

    // ---- sort markers
    // The sort-marked list again from the columns' sort indexes.
    void SetSortMarkedColumns();
    virtual void DoSortMarkingChanged();

    // ---- layout storage: column order, widths, visibility, sort markers, drop-down sizes (and the row height) in an
    // ini file or the registry; one entry "<grid>.<field>" = "index,width,marker,visible,sortindex,rows,width" per
    // column, and "(Default)" (the registry key's default value) = "rowheight,rowlines" for the whole grid.
    // A registry section is erased before a save; an ini section only when asked.
    void SaveColumnsLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section, bool DeleteSection);
    void RestoreColumnsLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section,
                                      TColumnEhRestoreParams RestoreParams);
    void SaveColumnsLayoutIni(const std::string& IniFileName, const std::string& Section, bool DeleteSection);
    void RestoreColumnsLayoutIni(const std::string& IniFileName, const std::string& Section,
                                 TColumnEhRestoreParams RestoreParams);
    void SaveColumnsLayout(rtl::TRegIniFile& ARegIni);
    void SaveColumnsLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section);
    void RestoreColumnsLayout(rtl::TRegIniFile& ARegIni, TColumnEhRestoreParams RestoreParams);
    void RestoreColumnsLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section,
                              TColumnEhRestoreParams RestoreParams);
    void SaveGridLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section, bool DeleteSection);
    void RestoreGridLayoutProducer(rtl::TCustomIniFile& ARegIni, const std::string& Section,
                                   TDBGridEhRestoreParams RestoreParams);
    void SaveGridLayoutIni(const std::string& IniFileName, const std::string& Section, bool DeleteSection);
    void RestoreGridLayoutIni(const std::string& IniFileName, const std::string& Section,
                              TDBGridEhRestoreParams RestoreParams);
    void SaveGridLayout(rtl::TRegIniFile& ARegIni);
    void SaveGridLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section);
    void RestoreGridLayout(rtl::TRegIniFile& ARegIni, TDBGridEhRestoreParams RestoreParams);
    void RestoreGridLayout(rtl::TCustomIniFile& ACustIni, const std::string& Section,
                           TDBGridEhRestoreParams RestoreParams);

    // ---- the style's notice
    virtual void StyleEhChanged() { LayoutChanged(); }

    // Takes the focus before a mouse press or a scroll acts (when AcquireFocusEnabled); false when the focus stayed
    // elsewhere (a handler refused it), and the press or scroll is dropped.
    virtual bool AcquireFocus();
    bool AcquireFocusEnabled = true;
    // The grid or its cell editor has the keyboard focus.
    bool FocusInGrid();
    // Form scaling by M / D: the grid's own title and footer fonts, the fonts the columns set, and the widths so that
    // their sum scales without rounding drift.
    void ChangeScale(int M, int D) override;

    // ---- geometry (DBGridEh_Geometry.cpp)
    // The fixed part of both axes: the indicator and frozen columns, the title rows.
    void CalcFixedInfoEh(TGridDrawInfoEh& DrawInfo);
    void CalcDrawInfoXYEh(TGridDrawInfoEh& DrawInfo, int UseWidth, int UseHeight);
    // For the client area.
    void CalcDrawInfoEh(TGridDrawInfoEh& DrawInfo);
    int GetRowHeights(int Index) const { return RowHeights(Index); }
    // What a raw cell is, and its data column and row (title, filter and footer rows numbered as their kind counts
    // them). "Algorithm error in TCustomDBGridEh.GetCellType" for a row outside the grid.
    TCellTypeEh GetCellType(int ACol, int ARow, int& DataCol, int& DataRow);
    // The record cells: raw columns from the indicator offset to the last, rows from the title offset to the last
    // record row.
    vcl::TGridRect DataBox();
    gdi::TRect DataRect();
    // Record rows of the grid (without titles, filler and footers).
    int DataRowCount() const;
    // Record rows wholly in view; at least 1.
    int VisibleDataRowCount();
    int GetCol() const { return Col(); }
    // A frozen column can hold the current cell: it is moved to directly, without scrolling.
    void SetCol(int Value);
    // The frozen-column sizing zone of the title rows (the base grid sizes only scrolled columns).
    void CalcFrozenSizingState(int X, int Y, int& SizingOfs, int& SizingPos, int& SizingIndex, TDBGridEhState& State);
    bool FrozenSizing(int X, int Y);
    // The dotted XOR line a column (or row) sizing shows; drawing it twice removes it.
    void DrawSizingLine(int GridWidth, int GridHeight);
    // Widths that show the title and every record's text of the listed columns whole.
    void OptimizeColsWidth(const TColumnsEhList& ColumnsList);
    void OptimizeSelectedColsWidth(TColumnEh* Column);
    TDBGridEhState GridStateEh() const { return dbState_; }
    void SetGridStateEh(TDBGridEhState Value) { dbState_ = Value; }
    int SizingIndexEh() const { return sizingIndex_; }
    int SizingPosEh() const { return sizingPos_; }
    bool InLayout() const { return inLayout_; }
    // The last mouse release ended a row sizing: the next change of row heights sets RowHeight.
    void SetRowSizingEnded(bool Value) { rowSizingEnded_ = Value; }
    // One line of text (with its leading) plus the extra is lower than a row.
    bool MultiLineRows() const { return multiLineRows_; }
    int EditButtonWidth() const { return editButtonWidth_; }
    int EditButtonHeight() const { return editButtonHeight_; }
    virtual void GetCellParams(TColumnEh* Column, vcl::TFont* AFont, gdi::TColor& Background,
                               vcl::TGridDrawState State);

    // ---- rows, scrolling and scroll bars (DBGridEh_Scroll.cpp)
    TDBGridEhScrollBar* HorzScrollBar() const { return horzScrollBar_.get(); }
    void SetHorzScrollBar(TDBGridEhScrollBar* Value) { horzScrollBar_->Assign(Value); }
    TDBGridEhScrollBar* VertScrollBar() const { return vertScrollBar_.get(); }
    void SetVertScrollBar(TDBGridEhScrollBar* Value) { vertScrollBar_->Assign(Value); }
    virtual void UpdateScrollBar();
    virtual void UpdateHorzExtScrollBar();
    // The dataset's memory-table interface, when the grid has one row per record.
    bool MemTableSupport() const { return memTable_ != nullptr; }
    IMemTableEh* MemTable() const { return memTable_; }
    void CheckIMemTable();
    bool MemTableModelEnabled() const { return memTableEnabled_; }
    void SetMemTableModelEnabled(bool Value);
    void MTUpdateRowCount();
    void MTScroll();
    void FetchRecordsInView();
    void MTUpdateVertScrollBar();
    void SafeMoveTop(int ARow);
    void MTUpdateTopRow();
    // The fields read record row Row (a row among the record rows) until the leave.
    void InstantReadRecordEnter(int Row);
    void InstantReadRecordLeave();
    bool IsCurrentRow(int Row);
    // Keep the current record and the record in the middle of the view across a bulk operation.
    void SaveBookmark();
    void RestoreBookmark();
    virtual void TimerScroll();
    void ResetTimer(int Interval);
    void StopTimer();
    bool TimerActive() const { return autoScrollActive_; }
    int TimerInterval() const { return timerInterval_; }
    virtual TDBGridEhScrollBar* CreateScrollBar(vcl::TScrollBarKind Kind);
    // The last mouse position (the input part keeps it while a gesture runs) and whether the left button was down.
    gdi::TPoint MouseMovePos;
    bool MouseMoveLeftDown = false;
    // Tracking the mouse over the record cells (a drag that started there).
    bool DataTracking = false;
    // Moves the dataset by Direction records (to the end with MaxDirection), extending the selection on the way when
    // Select is set: records in record mode (RowSelection or dgRowSelect), else the rectangle.
    virtual void DoSelection(bool Select, int Direction, bool MaxDirection, bool RowSelection);

    // The text width of "0" minus the overhang, the overhang and the average character width in a font (measured on
    // the grid's canvas, or a borrowed screen context while the grid has no window).
    struct FontMetricsEh {
        int ZeroWidth = 0;
        int Overhang = 0;
        int AveCharWidth = 0;
        int Height = 0;
        int ExternalLeading = 0;
        int InternalLeading = 0;
        int WgHeight = 0;
    };
    FontMetricsEh MeasureFont(vcl::TFont* Font);
    // The widths a column's title, its current record's text and one footer row's text ask of OptimizeColsWidth.
    int Geometry_TitleWidth(TColumnEh* Column);
    int Geometry_DataWidth(TColumnEh* Column, bool MultiLineRows);
    int Geometry_FooterWidth(TColumnEh* Column, int Row);
    // The width of a text in a font.
    int MeasureText(vcl::TFont* Font, std::string_view Text);

    // ---- painting
    // Paints a record cell's text, key image or check box the standard way (for OnDrawColumnCell handlers).
    void DefaultDrawColumnCell(const gdi::TRect& Rect, int DataCol, TColumnEh* Column, vcl::TGridDrawState State);
    // A field's display text with the field's alignment, 2 pixels in from the left and top.
    void DefaultDrawDataCell(const gdi::TRect& Rect, db::TField* Field, vcl::TGridDrawState State);
    // Whether a cell gets a 3D frame (by the Fixed3D, Frozen3D, Data3D and Footer3D options).
    virtual bool CellHave3DRect(int ACol, int ARow, const gdi::TRect& ARect, vcl::TGridDrawState AState);
    // A raised (sunken when pressed) inner edge round a cell; the side flags add the right and left sides.
    void DrawEdgeEh(vcl::TCanvas* ACanvas, gdi::TRect ARect, bool IsRightSide, bool IsLeftSide, bool Pressed1,
                    bool Pressed2);
    // WriteTextEh on the grid's canvas, mirrored for a right-to-left grid.
    void WriteCellText(vcl::TCanvas* ACanvas, gdi::TRect ARect, bool FillRect, int DX, int DY, const std::string& Text,
                       vcl::TAlignment Alignment, vcl::TTextLayout Layout, bool MultyL, bool EndEllipsis, int LeftMarg,
                       int RightMarg);
    // PaintButtonControlEh, mirrored for a right-to-left grid.
    void PaintButtonControl(gdi::HDC DC, gdi::TRect ARect, gdi::TColor ParentColor, TDrawButtonControlStyleEh Style,
                            int DownButton, bool Flat, bool Active, bool Enabled, vcl::TCheckBoxState State);
    // The flat look's thin sunken border round the window (after the standard non-client painting).
    virtual void DrawBorder();
    // Whether Paint draws a focus rectangle round the current row.
    virtual bool CanDrawFocusRowRect();
    // The grid's own drawing of cell contents (off: only OnDrawColumnCell paints record cells over their background).
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool Value);
    // Under UseRightToLeftAlignment (BiDiMode bdRightToLeft) cell rectangles run from the right edge: the grid
    // mirrors its cells, edges and frozen columns. This sets BiDiMode to bdRightToLeft or bdLeftToRight.
    void SetUseRightToLeftAlignment(bool Value);
    // The X of a client pixel in the grid's left-to-right layout (cell rectangles, MouseCoord, the sizing states): the
    // same X, or mirrored in a right-to-left grid. Mirroring twice gives the X back, so it also turns a layout X into
    // the client X where it shows.
    int LayoutX(int X);
    // Its cells show mirrored while its geometry stays left to right: the base grid puts the editor, the cells it
    // invalidates, the scrolled pixels, the horizontal scroll bar and the move bar where the cells show.
    bool ShowsCellsMirrored() const override { return UseRightToLeftAlignment(); }
    // The multi-level title tree and its leaf per column (built at layout with UseMultiTitle).
    THeadTreeNode* HeadTree() const { return headTree_.get(); }
    std::vector<THeadTreeNode*>& LeafFieldArr() { return leafFieldArr_; }
    void ClearPainted(THeadTreeNode* Node) { Node->Drawed = false; }
    // Pixels between a cell's edge and its text, and the extra height of a title over its text.
    int TextHeightExtra() const { return textHeightExtra_; }

    // ---- keys, mouse and cell editing (DBGridEh_Input.cpp, DBGridEh_Editing.cpp)
    // Makes raw column RawCol current: the pending edit is written first, the column clamped into the grid and, with
    // a Direction, hidden columns skipped that way; with Select (and rectangles allowed) the rectangle is extended to
    // the new cell.
    void MoveCol(int RawCol, int Direction, bool Select);
    // Whether the editor may change the current cell (the dataset goes into edit state when it may).
    bool CanEditModifyText();
    // Whether data column Index can be modified (without entering edit state) while dgEditing is set.
    bool CanEditModifyColumn(int Index);
    // The editor shows on every current cell (dgAlwaysShowEditor).
    virtual bool CanEditorMode();
    // The ellipsis or drop-down button of the current cell was clicked (Ctrl+Enter in the editor).
    virtual void EditButtonClick();
    // Copies the previous record's value of the current column into the current record.
    virtual void SetValueFromPrevRecord();
    // The first column of a field, the name compared without regard to case; a grid error when none shows it.
    TColumnEh* GetFieldColumns(const std::string& FieldName);
    // Whether the user may change records: updates allowed (or a record being inserted), and a record to change or
    // leave to insert one.
    bool AllowedOperationUpdate();
    // The editor's text and, for lookup and key-list columns, the key value it stands for; UpdateData writes them.
    std::string EditText;
    rtl::Variant EditKeyValue;
    // Refreshes the editor's text and place; an open drop-down stays open and the filter editor follows.
    void InvalidateEditor() override;
    // The current column's field as the editor shows it (the pick-list text of a key list, a memo with CR LF).
    std::string Editing_CurrentFieldText();
    // Whether the lookup list the column drops down holds a record of Key (a null key: never).
    static bool Editing_InLookupList(TColumnEh* Column, const rtl::Variant& Key);
    // Ctrl or no dghClearSelection: a selection gesture flips records instead of replacing the selection.
    bool ToggleSelection() const { return toggleSelection_; }
    // A record-selection run (Shift+arrows, Shift+click, a drag over the indicator) is going on.
    bool RecordSelecting() const { return selecting_; }
    // The pressed title column while a title button is tracked (-1: none), and whether it shows pressed.
    int PressedTitleCol() const { return pressedCol_; }
    bool TitleButtonDown() const { return titleButtonDown_; }
    // The column of a raw column, nullptr for the indicator and outside the columns.
    TColumnEh* ColumnOfRaw(int RawCol) const;
    // The pointer's cursor over a point of the grid (column sizing, column or record selection).
    vcl::TCursor CursorAt(int X, int Y);
    // Whether the last title press became a column move.
    bool InColumnMove() const { return GridState() == vcl::gsColMoving; }
    // The tool-tip text and place a pointer at (X, Y) gets (a cut-off cell or title text); false when none.
    bool ToolTipAt(int X, int Y, std::string& Text, gdi::TRect& CellRect);
    TTitleEhClickEvent OnTitleBtnClick;
    vcl::TEvent<void(vcl::TObject* Sender, int ACol, TColumnEh* Column, bool& Enabled)> OnCheckButton;
    vcl::TNotifyEvent OnEditButtonClick;
    vcl::TNotifyEvent OnDblClickEh;

    // ---- footers (DBGridEh_Footer.cpp)
    TDBGridEhSumList* SumList() const { return sumList_.get(); }
    void SetSumList(TDBGridEhSumList* Value) { sumList_->Assign(Value); }
    // The text of one footer cell (footer rows counted from 0).
    virtual std::string GetFooterValue(int Row, TColumnEh* Column);
    void GetFooterParams(int DataCol, int Row, TColumnEh* Column, vcl::TFont* AFont, gdi::TColor& Background,
                         vcl::TAlignment& Alignment, vcl::TGridDrawState State, std::string& Text);
    // Draws one footer cell the standard way (for OnDrawFooterCell handlers).
    void DefaultDrawFooterCell(const gdi::TRect& Rect, int DataCol, int Row, TColumnEh* Column,
                               vcl::TGridDrawState State);
    // Repaints the footer rows.
    void InvalidateFooter();
    void SumListRecalcAll(vcl::TObject* Sender);
    void SumListAfterRecalcAll(vcl::TObject* Sender);
    void SumListChanged(vcl::TObject* Sender);
    TGetFooterParamsEventEh OnGetFooterParams;
    TDrawFooterCellEventEh OnDrawFooterCell;
    vcl::TNotifyEvent OnSumListRecalcAll;
    vcl::TNotifyEvent OnSumListAfterRecalcAll;

    // ---- the filter row (DBGridEh_STFilter.cpp)
    TSTDBGridEhFilter* STFilter() const { return stFilter_.get(); }
    void SetSTFilter(TSTDBGridEhFilter* Value) { stFilter_->Assign(Value); }
    // 1 while the filter row shows.
    virtual int GetSubTitleRows() const;
    // How tall a sub-title row is (the row layout sizes the filter row by it): a record row's height.
    int GetSubTitleRowHeights() const { return DefaultRowHeight(); }
    bool CanFilterCol(int DataCol);
    std::string GetFilterValue(int DataCol);
    // Stores a text typed for a column's filter; a text the parser cannot read raises and the condition stays.
    virtual void SetFilterValue(int DataCol, const std::string& Text);
    // Applies every column's condition to the dataset: OnApplyFilter, else the data service.
    void SetDataFilter();
    void ApplyFilter() { SetDataFilter(); }
    virtual void DefaultApplyFilter();
    // Clears every column's condition (the dataset's filtering stays until the next SetDataFilter).
    void ClearFilter();
    // Sorts by the sort-marked columns through the data service (what a title click that changed the markers does).
    virtual void DefaultApplySorting();
    // Whether a raw row is the filter row.
    bool CheckCellFilter(int ACol, int ARow) const;
    // Paints a cell of the filter row.
    virtual void DrawSubTitleCell(int ACol, int ARow, int DataCol, gdi::TRect ARect, vcl::TGridDrawState AState);
    vcl::TNotifyEvent OnApplyFilter;
    bool NoPaint() const { return noPaint_; }

    // ---- editing the filter row (DBGridEh_STFilterEdit.cpp)
    // Starts editing a data column's condition in the filter row (nothing when the row is hidden or the column
    // cannot be filtered): the column becomes current and the filter editor takes the focus over its filter cell.
    void StartEditFilter(int DataCol);
    // Hides the filter editor (its text stored into the column's condition) and gives the cell editor back.
    void StopEditFilter();
    void SetFilterEditMode(bool Value);
    bool FilterEditMode() const { return filterEditMode_; }
    // The data column whose condition is being edited (-1: none).
    int FilterCol() const { return filterCol_; }
    // The filter editor, made on first use (nullptr before).
    TCustomDBEditEh* FilterEditor() const { return filterEdit_; }
    // Hides the filter editor, storing its text into the edited column's condition; the cell shows it at once.
    void HideFilterEdit();
    // The cell editor shows only after filter editing has ended.
    void ShowEditor() override;
    // Places the editor over the edited column's filter cell; with UpdateData its text is the column's condition.
    void UpdateFilterEdit(bool UpdateData);
    virtual void UpdateFilterEditProps(int DataCol);
    virtual bool CanFilterEditShow();
    virtual TCustomDBEditEh* CreateFilterEditor();
    // The filter editor's handlers: Enter applies, an accepted drop-down choice applies when the style says so, its
    // edit button clears it, a change is stored into the edited column's condition.
    void OnFilterKeyPress(vcl::TObject* Sender, char32_t& Key);
    void OnFilterCloseUp(vcl::TObject* Sender, bool Accept);
    void FilterButtonClick(vcl::TObject* Sender, bool& Handled);
    void OnFilterEditButtonClick(vcl::TObject*, bool&) {}
    void FilterExit(vcl::TObject*) {}
    void OnFilterChange(vcl::TObject* Sender);
    // The holder's side of the filter editor: it moves between the filter cells with the keys.
    bool InplaceEditCanModify(vcl::TWinControl*) override { return true; }
    void GetMouseDownInfo(gdi::TPoint& Pos, long& Time) override;
    void InplaceEditWndProc(vcl::TWinControl*, vcl::TMessage&) override {}
    void InplaceEditKeyDown(vcl::TWinControl* Control, uint16_t& Key, vcl::TShiftState Shift) override;
    void InplaceEditKeyPress(vcl::TWinControl*, char32_t&) override {}
    void InplaceEditKeyUp(vcl::TWinControl*, uint16_t&, vcl::TShiftState) override {}

    // ---- in-place search (DBGridEh_Search.cpp)
    // Adds Text to the search text and moves to the first record (from the first, the next or the prior one) whose
    // text in the current column starts with it, case-blind; without a match the record and the text stay.
    void StartInplaceSearch(const std::string& Text, int TimeOut, TInpsDirectionEh Direction);
    void StopInplaceSearch();
    void StartInplaceSearchTimer();
    void StopInplaceSearchTimer();
    bool InplaceSearching() const { return inSearch_; }
    // The search itself is moving to the record it found (a record change that does not end it).
    bool InplaceSearchMoving() const { return searchScrolling_; }
    const std::string& InplaceSearchText() const { return searchText_; }
    int InplaceSearchTimeOut() const { return searchTimeOut_; }
    bool InplaceSearchTimerActive() const { return searchTimerActive_; }
    // Removes the last character of the search text (a whole UTF-8 character).
    void InplaceSearchBackspace();
    bool InplaceEditorVisible();
    virtual bool IsFindDialogShowAsModal() { return true; }
    // The search's keys and typed characters; true when the key was taken (and cleared). Enter, Escape and F2 end a
    // running search and are not taken: they go on to do what they do.
    bool Search_KeyDown(uint16_t& Key, vcl::TShiftState Shift);
    bool Search_KeyPress(char32_t& Key);
    // Whether a typed printable character (or Backspace) is the search's rather than the cell editor's: a search
    // runs, or dghIncSearch and the current cell cannot be changed, or dghPreferIncSearch and the editor is not
    // shown (nor always shown); and the link is active with its dataset browsing.
    bool Search_TakesTyping(char32_t Key);
    // The buttons a column shows always, from Left (the text's right edge) to the cell's edge.
    void Paint_CellEditButtons(TColumnEh* Column, bool DefaultButton, TEditButtonStyleEh DefaultStyle, int Left,
                               const gdi::TRect& ARect, bool Draw3D, gdi::TColor Background);
    void Paint_SearchText(const gdi::TRect& TextRect, int CellMargin, int TextMargin, const std::string& Text,
                          vcl::TAlignment Alignment, bool MultiLine, bool EndEllipsis);

    // Events.
    TGetCellEhParamsEvent OnGetCellParams;
    TGetBtnEhParamsEvent OnGetBtnParams;
    vcl::TNotifyEvent OnSortMarkingChanged;
    vcl::TNotifyEvent OnColEnter;
    vcl::TNotifyEvent OnColExit;
    TDBGridEhClickEvent OnCellClick;
    TDBGridEhClickEvent OnTitleClick;
    TDrawColumnEhCellEvent OnDrawColumnCell;
    vcl::TNotifyEvent OnColWidthsChanged;
    TDrawDataCellEhEvent OnDrawDataCell;

protected:
    // For a grid whose Columns hold items of a TColumnEh descendant of its own (the collection is made here, before
    // a descendant's constructor could step in).
    TCustomDBGridEh(vcl::TComponent* AOwner, vcl::TClass ColumnClass);
    void Paint() override;
    // ---- the editor's side
    vcl::TInplaceEdit* CreateEditor() override;
    bool CanEditShow() override;
    bool CanEditModify() override;
    bool CanEditAcceptKey(char32_t Key) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    std::string GetEditMask(int ACol, int ARow) override;
    int GetEditLimit() override;
    // ---- keys and mouse
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void KeyUp(uint16_t& Key, vcl::TShiftState Shift) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    // A grid dragged automatically with several rows selectable takes a left press as a press: a press on a selected
    // cell becomes a drag of the selection once the pointer moves.
    void WndProc(vcl::TMessage& Message) override;
    void DoExit() override;
    void TimedScroll(vcl::TGridScrollDirections Direction) override;
    virtual void ColEnter();
    virtual void ColExit();
    virtual void CellClick(TColumnEh* Column);
    virtual void TitleClick(TColumnEh* Column);
    virtual void DoTitleClick(int ACol, TColumnEh* Column);
    virtual bool CheckTitleButton(int ACol, bool& Enabled);
    void TrackButton(int X, int Y);
    void StopTracking();
    void WMSetCursorEh(vcl::TMessage& Message);
    void WMKillFocusEh(vcl::TMessage& Message);
    // The input method begins composing text in the grid: the cell editor comes up to take it.
    void WMIMEStartComp(vcl::TMessage& Message);
    void WMSetFocusEh(vcl::TMessage& Message);
    void WMGetDlgCodeEh(vcl::TMessage& Message);
    void WMCancelModeEh(vcl::TMessage& Message);
    void CMCancelModeEh(vcl::TMessage& Message);
    void Input_CancelGestures();
    void Input_TraceColSizing(int X, int ColumnStart);
    void WMCharEh(vcl::TMessage& Message);
    void WMRButtonUpEh(vcl::TMessage& Message);
    void DrawCell(int ACol, int ARow, gdi::TRect ARect, vcl::TGridDrawState AState) override;
    // Fire OnDrawDataCell and OnDrawColumnCell.
    virtual void DrawDataCell(const gdi::TRect& Rect, db::TField* Field, vcl::TGridDrawState State);
    virtual void DrawColumnCell(const gdi::TRect& Rect, int DataCol, TColumnEh* Column, vcl::TGridDrawState State);
    void CreateParams(vcl::TCreateParams& Params) override;
    void WMNCCalcSize(vcl::TMessage& Message);
    void WMNCPaint(vcl::TMessage& Message);
    // Makes the Columns collection, of items of the column class the constructor was given.
    virtual TDBGridColumnsEh* CreateColumns();
    virtual TColumnDefValuesEh* CreateColumnDefValues();
    // Makes the column defaults again: the base constructor cannot reach a descendant's CreateColumnDefValues, so a
    // descendant with defaults of its own class calls this from its constructor.
    void RecreateColumnDefValues() { columnDefValues_.reset(CreateColumnDefValues()); }
    void InternalLayout();
    void ColWidthsChanged() override;
    void Grid_ColWidthsChanged();
    void RowHeightsChanged() override;
    void TopLeftChanged() override;
    // A column dragged to another place: its column moves in Columns and OnColumnMoved hears the data indices.
    void ColumnMoved(int FromIndex, int ToIndex) override;
    // ---- hints and tool tips (DBGridEh_Hints.cpp)
    void CMHintShowPause(vcl::TMessage& Message);
    void CMHintShow(vcl::TMessage& Message);
    bool Hints_CellAt(gdi::TPoint ClientPos, int& ACol, int& ARow);
    int Hints_LastTitleRow() const;
    bool Hints_IsRecordCell(int ARow);
    // A tool tip as CMHintShow builds it: its text and alignment, the rectangle it is measured in and the column's
    // full right edge there, whether it wraps, always shows, or shows nothing.
    struct Hints_Tip {
        std::string Text;
        vcl::TAlignment Alignment = vcl::taLeftJustify;
        gdi::TRect R;
        int Edge = 0;
        bool Wrap = false;
        bool Always = false;
        bool None = false;
    };
    void Hints_TitleTip(TColumnEh* Column, int Y, Hints_Tip& Tip);
    void Hints_RecordTip(TColumnEh* Column, int ACol, int ARow, int X, Hints_Tip& Tip);
    bool Hints_TipNeeded(const Hints_Tip& Tip);
    void Hints_PlaceTip(const Hints_Tip& Tip, vcl::THintInfo& Info);
    std::unique_ptr<vcl::TFont> toolTipFont_;
    void CalcSizingState(int X, int Y, vcl::TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         vcl::TGridDrawInfo& FixedInfo) override;
    void CreateWnd() override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    void CMMouseWheel(vcl::TMessage& Message);
    void WMVScroll(vcl::TMessage& Message);
    void WMHScroll(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMTimer(vcl::TMessage& Message);
    void MTWMVScroll(vcl::TMessage& Message);
    void CMSysColorChange(vcl::TMessage& Message);
    // The height of the title band a head-tree node's children need (multi-level titles); sets the nodes' heights.
    int SetChildTreeHeight(THeadTreeNode* ANode);
    void Grid_TitleFontChanged(vcl::TObject* Sender);
    void Grid_FooterFontChanged(vcl::TObject* Sender);
    void CMDeferLayout(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMParentColorChanged(vcl::TMessage& Message);
    void CMParentFontChanged(vcl::TMessage& Message);
    // Copies Source into a title or footer font without ending ParentFont.
    void Grid_FollowFont(vcl::TFont* Target, bool& SelfChanging, vcl::TFont* Source);

private:
    friend class TColumnEh;
    friend class TDBGridColumnsEh;
    friend class TGridDataLinkEh;
    friend class TDBGridEhStyle;
    // The base grid's own options follow this grid's options (Grid_ApplyBaseOptions); nobody outside sets them
    // directly, but the base setter stays visible here so that it is not hidden by the setter above.
    using TCustomGrid::SetOptions;
    void Grid_ApplyBaseOptions();
    void Grid_TitleImagesChanged(vcl::TObject* Sender);
    void Grid_CleanUpColumns();
    void Grid_BuildDefaultColumns();
    void Grid_CountHiddenFrozen(int& Hidden);
    // Whether Tab stops on the column: shown, writable, with a writable data field.
    bool Grid_ColumnTabStop(TColumnEh* column);

    bool inSearch_ = false;
    std::string searchText_;
    int searchTimeOut_ = -1;
    bool searchTimerActive_ = false;
    bool searchScrolling_ = false;
    // Before the columns: their footers give their aggregates back to it while they go.
    std::unique_ptr<TDBGridEhSumList> sumList_;
    std::unique_ptr<TSTDBGridEhFilter> stFilter_;
    bool noPaint_ = false;
    TCustomDBEditEh* filterEdit_ = nullptr; // owned by the grid as a component
    int filterCol_ = -1;
    bool filterEditMode_ = false;
    gdi::TPoint filterMouseDownPos_{};
    long filterMouseDownTime_ = 0;
    void FilterEdit_Create();
    int FilterEdit_NextCol(int From, int Direction);
    void Grid_PaintFooterCell(int ACol, int ARow, gdi::TRect ARect, vcl::TGridDrawState AState, TColumnEh* Column,
                              int DataCol, int FooterRow, int CellMargin, int TextMargin);
    std::unique_ptr<TColumnDefValuesEh> columnDefValues_;
    std::unique_ptr<TDBGridColumnsEh> columns_;
    vcl::TClass columnClass_ = nullptr;
    std::unique_ptr<TGridDataLinkEh> dataLink_;
    std::unique_ptr<TBookmarkListEh> bookmarks_;
    std::unique_ptr<TDBGridEhSelection> selection_;
    std::unique_ptr<vcl::TFont> titleFont_;
    std::unique_ptr<vcl::TFont> footerFont_;
    std::unique_ptr<vcl::TChangeLink> titleImageChangeLink_;
    std::unique_ptr<vcl::TCanvas> measureCanvas_;
    TColumnsEhList visibleColumns_;
    TColumnsEhList sortMarkedColumns_;
    TColCellParamsEh colCellParams_;
    TDBGridEhStyle* style_ = nullptr;
    TImeMode activeImeMode_ = imDontCare;
    std::string activeImeName_;
    TDBGridEhAllowedSelections allowedSelections_{gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
    bool autoFitColWidths_ = false;
    bool drawMemoText_ = false;
    bool flat_ = false;
    gdi::TColor footerColor_ = gdi::clWindow;
    int footerRowCount_ = 0;
    int frozenCols_ = 0;
    int minAutoFitWidth_ = 0;
    TDBGridOptions options_;
    TDBGridEhOptions optionsEh_;
    bool readOnly_ = false;
    int rowHeight_ = 0;
    int rowLines_ = 0;
    bool rowSizingAllowed_ = false;
    int titleHeight_ = 0;
    vcl::TCustomImageList* titleImages_ = nullptr;
    int titleLines_ = 0;
    bool useMultiTitle_ = false;
    int vTitleMargin_ = 10;
    int hTitleMargin_ = 0;
    int indicatorOffset_ = 1;
    int titleOffset_ = 1;
    int updateLock_ = 0;
    int layoutLock_ = 0;
    bool inLayout_ = false;
    bool layoutFromDataLink_ = false;
    bool selfChangingTitleFont_ = false;
    bool selfChangingFooterFont_ = false;
    // The form's description set the title (footer) font: it no longer follows the parent's font.
    bool titleFontLoaded_ = false;
    bool footerFontLoaded_ = false;
    bool selectionActive_ = false;
    int textHeightExtra_ = 4;
    // Keys, mouse and editing.
    friend class TDBGridInplaceEdit;
    bool toggleSelection_ = false;
    bool selecting_ = false;
    db::TBookmarkStr anchorBookmark_;
    bool selectionTarget_ = false;
    bool tracking_ = false;
    bool rowSelectTracking_ = false;
    bool dataTracking_ = false;
    bool rightTitlePress_ = false;
    int pressedCol_ = -1;
    bool titleButtonDown_ = false;
    gdi::TPoint mouseDownPos_;
    vcl::TGridCoord checkBoxCell_{-1, -1};
    // A left press being handled may start a drag of the selection (WndProc sets it for the press).
    bool selectionDragEnabled_ = false;
    // A press on a selected cell: the first move drags the selection, a release without one is a click.
    bool selectionDragPending_ = false;
    bool sortMarkingWithCtrl_ = false;
    bool inColExit_ = false;
    bool mouseRecordMove_ = false;
    bool Input_NextRow(bool Select, bool Shift);
    void Input_PriorRow(bool Shift);
    void Input_Tab(bool GoForward);
    void Input_DeleteRecords();
    bool Input_CanModifyDataSet();
    bool Input_IsCheckColumn(TColumnEh* Column) const;
    void Input_StepCheckValue(TColumnEh* Column, bool Backward);
    int Input_EditButtonsWidth(TColumnEh* Column);
    int Input_SizedColumnStart(int RawCol);
    // Keys, by the zones KeyDown takes them in.
    bool Input_KeyEntersFilterRow(uint16_t Key, vcl::TShiftState Shift);
    bool Input_EnterFilterRow(int DataCol);
    void Input_CtrlKeyDown(uint16_t Key, vcl::TShiftState Shift);
    void Input_PlainKeyDown(uint16_t Key, vcl::TShiftState Shift);
    void Input_SidewaysKeyDown(int Direction, bool Extend);
    // A mouse press, classified once by where it lies; each zone has its own handler.
    enum class Input_PressZone {
        DoubleClick,
        FrozenBorder,
        SizedBorder,
        Outside,
        ColumnBand,
        FilterCell,
        Title,
        Records,
        Other
    };
    struct Input_Press {
        vcl::TMouseButton Button = vcl::mbLeft; // a right press on a title may be taken as a left one
        vcl::TShiftState Shift;
        int X = 0, Y = 0; // the client point
        int GX = 0;       // X in the grid's left-to-right layout
        vcl::TGridCoord Cell{-1, -1};
        // A sizing border: what sizing it starts.
        vcl::TGridState SizingState = vcl::gsNormal;
        int SizingIndex = -1, SizingPos = 0, SizingOfs = 0;
    };
    // The current cell and record before a press on the records moved them.
    struct Input_PressedFrom {
        int Col = 0, Row = 0;
        db::TBookmarkStr Bookmark;
    };
    Input_PressZone Input_ClassifyPress(Input_Press& Press);
    void Input_BaseGridPress(vcl::TMouseButton Button, vcl::TShiftState Shift, int GX, int Y);
    void Input_BaseGridMove(vcl::TShiftState Shift, int X, int Y);
    void Input_PressDoubleClick(const Input_Press& Press);
    void Input_PressFrozenBorder(const Input_Press& Press);
    bool Input_PressSizedBorder(const Input_Press& Press);
    void Input_PressColumnBand(const Input_Press& Press);
    void Input_PressFilterCell(const Input_Press& Press);
    bool Input_PressTitle(Input_Press& Press);
    // Whether the point at height Y over raw column RawCol's title is on its title button: a multi-level title's
    // group captions above the column's own caption belong to several columns and are none.
    bool Input_InTitleButtonArea(int RawCol, int Y);
    void Input_PressRecords(const Input_Press& Press);
    void Input_PressStartsCellSelection(const Input_Press& Press, bool Indicator, bool RectAllowed,
                                        const Input_PressedFrom& From);
    void Input_PressStartsRecordSelection(const Input_Press& Press);
    void Input_PressOpensEditor(const Input_Press& Press, bool Indicator, const Input_PressedFrom& From);
    // A mouse release, by the gesture it ends.
    void Input_ReleaseColSizing();
    void Input_ReleaseSelectionDragged(vcl::TShiftState Shift);
    void Input_ReleaseTitleButton(vcl::TShiftState Shift, int X, int Y);
    bool Input_ReleaseBaseGrid(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void Input_ReleaseClick(vcl::TMouseButton Button, vcl::TShiftState Shift, int GX, int Y);
    // Geometry and rows.
    void Grid_AutoFitColWidths();
    int Grid_RowLineWidth() const;
    int Grid_TitleRowHeight();
    void Grid_MoveBy(int Distance);
    void Grid_SetRowCountKeepingCurrent(int Value);
    void Grid_RescaleRightPart(size_t Visible, int NewWidth);
    void Grid_UpdateVertBarAfterChange();
    int Grid_WrappedTextHeight(vcl::TFont* AFont, const std::string& Text, int Width);
    TDBGridEhState dbState_ = dgsNormal;
    bool rowSizingEnded_ = false;
    int editButtonWidth_ = 16;
    int editButtonHeight_ = 16;
    // Scrolling.
    std::unique_ptr<TDBGridEhScrollBar> horzScrollBar_;
    std::unique_ptr<TDBGridEhScrollBar> vertScrollBar_;
    IMemTableEh* memTable_ = nullptr;
    db::TDataSet* memTableDataSet_ = nullptr; // the dataset memTable_ is of
    bool memTableEnabled_ = true;
    bool inFetchRecordsInView_ = false;
    int instantReadSaved_ = -1;
    bool thumbTracked_ = false;
    bool autoScrollActive_ = false;
    int timerInterval_ = 0;
    db::TBookmarkStr savedBookmark_;
    int savedBookmarkOffset_ = 0;
    // What the vertical bar showed last (range, page, position and mode), so an unchanged bar is not set again.
    struct AppliedBarEh {
        int Min = 0, Max = 0, Page = 0, Pos = 0;
        TScrollBarVisibleModeEh Mode = sbAutoShowEh;
        bool Valid = false;
    } appliedVertBar_;
    int flatBorderWidth_ = 0;
    std::unique_ptr<THeadTreeNode> headTree_ = std::make_unique<THeadTreeNode>();
    std::vector<THeadTreeNode*> leafFieldArr_;
    // Painting state: the row the indicator's glyph went to, the pressed title column.
    int indicatorRow_ = -1;
    bool defaultDrawing_ = true;
    void Paint_IndicatorCell(int ACol, int ARow, gdi::TRect ARect, vcl::TGridDrawState AState, int DataRow,
                             int CellMargin, bool& Highlighted);
    gdi::TRect Paint_Mirrored(const gdi::TRect& R);
    bool Paint_MultiLineRows();
    void Paint_MeasureRows();
    bool multiLineRows_ = false;
    // The colour rules of a grid without a style object.
    bool Paint_HighlightDataCell(int DataCol, int DataRow, vcl::TGridDrawState AState, gdi::TColor& AColor,
                                 vcl::TFont* AFont);
    bool Paint_HighlightNoDataCell(TCellTypeEh CellType, bool InMultiSelect, gdi::TColor& AColor, vcl::TFont* AFont);
    void Paint_TitleCell(int ACol, int ARow, gdi::TRect ARect, vcl::TGridDrawState AState, TColumnEh* Column,
                         int CellMargin, int TextMargin, bool& Highlighted, bool& Down);
    void Paint_RecordCell(int ACol, int ARow, gdi::TRect ARect, vcl::TGridDrawState AState, TColumnEh* Column,
                          int DataCol, int DataRow, int CellMargin, int TextMargin, bool Draw3D, bool& Highlighted);
    void Paint_GroupCaptions(gdi::TRect ARect, TColumnEh* Column, int DataCol, bool Highlighted);
    void Paint_GridLines(const gdi::TRect& Clip);
    void Paint_Cells(const gdi::TRect& Clip);
};

// The grid as forms place it: publishes the properties.
class TDBGridEh : public TCustomDBGridEh {
    VCL_CLASS(TDBGridEh, TCustomDBGridEh)
public:
    using TCustomDBGridEh::TCustomDBGridEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// ---- unit helpers ------------------------------------------------------------------------------------------------

// True when every field in the list can be modified (an empty list too).
bool AllFieldsCanModify(const std::vector<db::TField*>& Fields);
vcl::TGridRect MakeGridRect(int ALeft, int ATop, int ARight, int ABottom);
// Borders included.
bool PointInGridRect(int Col, int Row, const vcl::TGridRect& Rect);
[[noreturn]] void RaiseGridOperationError(const std::string& Message);
// Removes one pending message of that number for the window; a quit request taken by mistake is posted again.
void RemovePendingMessage(wm::HWND Wnd, unsigned Msg);
void InvalidateGridRow(vcl::TCustomGrid* Grid, int Row);
// Keeps the top-left corner and exchanges width and height.
void TurnRectExtent(gdi::TRect& Rect);
// A footer's sum or average (in currency units) as a footer cell writes it for its field's kind: the footer's format,
// else the field's, else the kind's own way.
std::string FormatFooterAggregateEh(db::TField* Field, const std::string& FooterFormat, rtl::Currency Value);
// The width of the text measured as one line.
int SingleLineTextWidth(vcl::TCanvas* Canvas, std::string_view Text);
// Whether the text needs more room than the cell gives (and how much it takes).
bool HintTextExceedsCell(TCustomDBGridEh* Grid, int RightIndent, int VertMargin, const std::string& Text,
                         const gdi::TRect& CellRect, bool WordWrap, int& TextWidth, int& TextHeight);
// The first line equal to the text (without regard to case); with PartialKey only the line's first characters.
int LocateInStrings(const rtl::TStrings& Strings, std::string_view Text, unsigned Options);
// The name a grid stores its layout under: the parent form's class name and the control's name, and so on.
std::string ComponentStoragePath(vcl::TComponent* Component);
inline int iif(bool Condition, int A, int B) {
    return Condition ? A : B;
}

// ---- text writers and cell drawing helpers -------------------------------------------------------------------------

// Writes a cell text into the rectangle, which it fills with the canvas brush: DX and DY offset the text from the
// rectangle's left and top, a right-aligned single line ends 3 pixels before the right edge, MultyL breaks words,
// EndEllipsis shortens a line that does not fit to "...". LeftMarg and RightMarg narrow a multi-line text. (FillRect
// is kept for the callers' sake: the rectangle is always filled.)
void WriteTextEh(vcl::TCanvas* ACanvas, const gdi::TRect& ARect, bool FillRect, int DX, int DY, const std::string& Text,
                 vcl::TAlignment Alignment, vcl::TTextLayout Layout, bool MultyL, bool EndEllipsis, int LeftMarg,
                 int RightMarg, bool RightToLeftReading);
// Writes a text turned 90 degrees (reading upward) into the rectangle; returns the text's extent along its line.
// With CalcTextExtent nothing is drawn.
int WriteTextVerticalEh(vcl::TCanvas* ACanvas, const gdi::TRect& ARect, bool FillRect, int DX, int DY,
                        const std::string& Text, vcl::TAlignment Alignment, vcl::TTextLayout Layout, bool EndEllipsis,
                        bool CalcTextExtent);
// The longest start of the text that fits MaxWidth with "..." after it (the whole text when it fits).
std::string MinimizeText(const std::string& Text, vcl::TCanvas* Canvas, int MaxWidth);
// A new font handle of the font turned 90 degrees; the caller deletes it.
gdi::HFONT CreateVerticalFont(vcl::TFont* Font);
// Draws an image of the list (or the bitmap) placed by the alignment and vertically centred, clipped to the
// rectangle when it does not fit.
void DrawClipped(vcl::TCustomImageList* ImageList, vcl::TCanvas* ACanvas, const gdi::TRect& ARect, int ImageIndex,
                 vcl::TAlignment Align, int XOffset = 0);
void DrawClipped(vcl::TBitmap* Bitmap, vcl::TCanvas* ACanvas, const gdi::TRect& ARect, vcl::TAlignment Align,
                 int XOffset = 0);
// An in-cell edit button: glyph buttons are drawn here, the others by PaintButtonControlEh. A button that starts
// left of ClipRect is clipped to it.
void PaintInplaceButton(vcl::TCanvas* Canvas, TEditButtonStyleEh ButtonStyle, gdi::TRect Rect,
                        const gdi::TRect& ClipRect, vcl::TBitmap* Glyph, gdi::TColor ParentColor, bool Active,
                        bool Flat, bool Enabled, int DownButton);
// Each red, green and blue part c becomes c + c / D, at most 255.
gdi::TColor LightenColorByDivisor(gdi::TColor Color, int Divisor);
// While records are multi-selected, the indicator (but above the footer) and the data titles show dark with white
// text: true, with AColor and AFont (when given) set, for such a cell.
bool HighlightMultiSelectHeadingEh(TCellTypeEh CellType, gdi::TColor& AColor, vcl::TFont* AFont);
// The DrawText flags of the text writers, by TAlignment (left, right, centre).
inline constexpr unsigned kAlignFlags[3] = {0x840, 0x842, 0x841};
inline constexpr unsigned kAlignFlagsWordBreak[3] = {0x850, 0x852, 0x851};
inline constexpr unsigned kRTLFlag[2] = {0, 0x20000};
// The bitmap the text writers draw multi-line text through, shared by every grid; it only grows.
vcl::TBitmap* UsesBitmap();
void ReleaseBitmap();

// ---- the unit's process-wide objects -----------------------------------------------------------------------------

class TDBGridEhDataService;

// Created by DBGridEhUnitStart (the first grid starts the unit) and freed by DBGridEhUnitEnd.
extern TDBGridEhDataService* DBGridEhDataService;
extern vcl::TFont* SortMarkerFont;
extern vcl::TImageList* DBGridEhIndicators;
extern vcl::TImageList* DBGridEhSortMarkerImages;
extern int ColSelectionAreaHeight;
extern vcl::TShortCut DBGridEhInplaceSearchKey;
extern vcl::TShortCut DBGridEhInplaceSearchNextKey;
extern vcl::TShortCut DBGridEhInplaceSearchPriorKey;
extern vcl::TShortCut DBGridEhSetValueFromPrevRecordKey;
extern vcl::TShortCut DBGridEhFindDialogKey;
extern int DBGridEhInplaceSearchTimeOut;
extern gdi::TColor DBGridEhInplaceSearchColor;
extern gdi::TColor DBGridEhInplaceSearchTextColor;
// The grid's own cursors, registered under these numbers.
inline constexpr vcl::TCursor crDownArrowEh = 1201;  // column selection
inline constexpr vcl::TCursor crRightArrowEh = 1202; // record selection
inline constexpr vcl::TCursor crLeftArrowEh = 1203;  // record selection, right to left

// Once per process (counted): the default style, the data service, the sort-marker font, the cursors, the
// shortcuts and search colours, and the indicator and sort-marker images. A missing cursor resource raises
// EOutOfResources "Cannot load cursor resource".
void DBGridEhUnitStart();
void DBGridEhUnitEnd();
bool DBGridEhUnitStarted();
// Image 6 of the indicators again: the arrow on DBGridEhInplaceSearchColor.
void RecreateInplaceSearchIndicator();

// The named pictures of the grid unit (BMP bytes of our own pictures in data/pictures), its cursors among them.
// Tests may hide one to see the start fail.
bool GridResourceExists(std::string_view Name);
void HideGridResource(std::string_view Name, bool Hidden);
// A new bitmap of a named picture; nullptr when there is none.
std::unique_ptr<vcl::TBitmap> LoadGridBitmap(std::string_view Name);

using TDBGridEhApplyEvent = vcl::TEvent<void(TCustomDBGridEh* Grid)>;

// Where filtering and sorting of a grid's dataset go: the handler when assigned, else the dataset features
// registered for the dataset's class.
class TDBGridEhDataService : public vcl::TPersistent {
    VCL_CLASS(TDBGridEhDataService, vcl::TPersistent)
public:
    TDBGridEhApplyEvent OnApplyFilter;
    TDBGridEhApplyEvent OnApplySorting;
    void ApplyFilter(TCustomDBGridEh* Grid);
    void ApplySorting(TCustomDBGridEh* Grid);
    static void DefaultApplyFilter(TCustomDBGridEh* Grid);
    static void DefaultApplySorting(TCustomDBGridEh* Grid);
};

// ---- property interceptors of the grid unit (registered when the unit starts) ------------------------------------

#include "grid/PropFilerEh.h"

// A column's stored Width: with the grid's AutoFitColWidths the column's auto-fit weight (InitWidth), else its width.
class TColumnEhPropertyInterceptor : public TStoragePropertyInterceptor {
    VCL_CLASS(TColumnEhPropertyInterceptor, TStoragePropertyInterceptor)
public:
    using TStoragePropertyInterceptor::TStoragePropertyInterceptor;
    static void DescribeClass(vcl::TClassBuilder& p);
    int Width() const;
    void SetWidth(int Value);

private:
    TColumnEh* Column() const { return dynamic_cast<TColumnEh*>(FTarget); }
};

// The order of a grid's columns as the quoted field names joined by commas ("B","A","C"); writing it moves each
// named column to its place (names without a column are skipped).
class TColumnsEhPropertyInterceptor : public TStoragePropertyInterceptor {
    VCL_CLASS(TColumnsEhPropertyInterceptor, TStoragePropertyInterceptor)
public:
    using TStoragePropertyInterceptor::TStoragePropertyInterceptor;
    static void DescribeClass(vcl::TClassBuilder& p);
    std::string ColumnsIndex() const;
    void SetColumnsIndex(const std::string& Value);

private:
    TDBGridColumnsEh* Columns() const { return dynamic_cast<TDBGridColumnsEh*>(FTarget); }
    std::string stored_;
};
