// Every name the grid's classes publish (their property tables and event lists), read from a form
// description that gives each a value other than a new object's and written back equal: one row a class, the
// component itself, an object it publishes (its title row's filter, a column's title ...) or an item of a collection
// it publishes. The component library has a table of its own (tests/controls/test_LibraryPublishedNames.cpp).
#include "tests/controls/PublishedNamesTestSupport.h"

#include "grid/CalculatorEh.h"
#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEh.h"
#include "grid/DBLookupEh.h"
#include "grid/DBSumList.h"
#include "grid/ToolCtrlsEh.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/db/DB.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grid_names_test {
namespace {

using namespace vcl;
using published_names::TPublishedRow;

// The form of the table: one handler per event signature of the grid's events.
class TGridNamesForm : public TForm {
    // The macro takes the class and its direct base, so both arguments have to follow the
    // declaration if the form is renamed or given another base.
    VCL_CLASS(TGridNamesForm, TForm)
public:
    explicit TGridNamesForm(TComponent* AOwner) : TForm(AOwner) {}
    // Static, as it describes the class rather than one form: it needs no instance, and what it
    // adds through the builder holds for every form of this class.
    static void DescribeClass(TClassBuilder& p);
    // Supplies the PublishedHandler member template. DescribeClass takes the address of one
    // instantiation per signature, so the form needs no handler written out by hand for each
    // event.
    PUBLISHED_NAMES_HANDLERS
};

// In a form description the value of an event is the name of a method of the form, so an event can
// only be given a value if the form publishes a method with that event's exact parameters. Each
// call below publishes one such method. When a grid class gains an event with a new parameter
// list, its signature has to be added here before the event's name can pass in kRows.
void TGridNamesForm::DescribeClass(TClassBuilder& p) {
    using F = TGridNamesForm;
    // Wraps the class builder: each call with a member pointer publishes that method on the form
    // through p.
    published_names::TPublishedHandlers handlers(p);
    // The signatures that the list below lacks come from here: the rows name OnClick, OnKeyDown
    // and OnMouseDown, yet no line below has a lone TObject* or the parameters of a key or mouse
    // event.
    published_names::DescribeFrameworkHandlers<F>(handlers);
    // The template arguments are the event's whole parameter list in order. This handler and the
    // message handler at the end of the list are the two that don't begin with a TObject* sender.
    handlers(&F::template PublishedHandler<TColumnEh*>);
    // This signature and the next share their first four parameters and part only after int&: here
    // a sort marker the handler may change and a bool, there the cell's draw state. Neither can
    // stand in for the other, as the parameter types have to match one by one.
    handlers(&F::template PublishedHandler<TObject*, TColumnEh*, TFont*, int&, TSortMarkerEh&, bool>);
    handlers(&F::template PublishedHandler<TObject*, TColumnEh*, TFont*, int&, TGridDrawState>);
    // Three signatures begin with a sender and a bool: this one ends there, the next adds the cell
    // parameters' object, the third two bool references. A bool& is another type than a bool, so a
    // reference dropped by mistake would publish a different handler and leave the event without
    // one.
    handlers(&F::template PublishedHandler<TObject*, bool>);
    handlers(&F::template PublishedHandler<TObject*, bool, TColCellParamsEh*>);
    handlers(&F::template PublishedHandler<TObject*, bool, bool&, bool&>);
    // The parameters the VCL's grid gives OnDrawDataCell, which passes the field. The next line
    // has those of OnDrawColumnCell, which passes the column's index and the column instead.
    handlers(&F::template PublishedHandler<TObject*, const gdi::TRect&, db::TField*, TGridDrawState>);
    handlers(&F::template PublishedHandler<TObject*, const gdi::TRect&, int, TColumnEh*, TGridDrawState>);
    // Differs from the next signature only by the trailing bool&, through which that handler can
    // answer its caller. This one has nothing to hand back by reference.
    handlers(&F::template PublishedHandler<TObject*, int, TColumnEh*>);
    handlers(&F::template PublishedHandler<TObject*, int, TColumnEh*, bool&>);
    // Two plain indexes after the sender, as the VCL's OnColumnMoved passes the old and the new
    // place of a column.
    handlers(&F::template PublishedHandler<TObject*, int, int>);
    handlers(&F::template PublishedHandler<TObject*, int, int, TColumnEh*, const gdi::TRect&, TGridDrawState>);
    // The longest list, nine parameters. The int, the alignment and the text are references, so a
    // handler can replace them; the draw state comes by value and is only information. The font is
    // a pointer, so it is changed through the object itself.
    handlers(&F::template PublishedHandler<TObject*, int, int, TColumnEh*, TFont*, int&, TAlignment&, TGridDrawState,
                                           std::string&>);
    // The text is const here, so a handler can read it and answer only through the bool. In the
    // next signature the text, the Variant and both bools are references that the handler may all
    // rewrite.
    handlers(&F::template PublishedHandler<TObject*, const std::string&, bool&>);
    handlers(&F::template PublishedHandler<TObject*, std::string&, rtl::Variant&, bool&, bool&>);
    // The action is a reference, as in a form's OnClose, so that the handler can choose another
    // one.
    handlers(&F::template PublishedHandler<TObject*, TCloseAction&>);
    handlers(&F::template PublishedHandler<wm::TMessage&, bool&>);
}

// The components the rows link to.
constexpr const char* kReferences = R"(object RefPopup: TPopupMenu
end
object RefImages: TImageList
end
object RefDataSource: TDataSource
end
object RefScrollBar: TScrollBar
end
object RefTable: TTable
end
object RefActions: TActionList
  object RefAction: TAction
  end
end
)";

using Names = published_names::TNames;
using published_names::operator+;
using published_names::Without;
// Objects at namespace scope in one source file are initialised from top to bottom, and kEdit and
// kRows are built from these lists while that happens. A list therefore has to stand above
// whatever adds it; moved below, it would be read before it is constructed. The grid's own row
// spells its mouse events out instead of adding this list, because it names OnDblClick and the
// three button and move events but not OnClick.
const Names kMouseEvents = {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"};
const Names kKeyEvents = {"OnKeyDown", "OnKeyPress", "OnKeyUp"};
const Names kDragEvents = {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"};
const Names kDockEvents = {"OnEndDock", "OnStartDock"};
// Not part of kEdit, so the edits' rows don't look for these two names. The check box's row adds
// them, and the grid's row spells them out.
const Names kEnterExit = {"OnEnter", "OnExit"};

// What the data-aware edits publish alike, and the names each of them leaves out.
const Names kEdit = Names{"Alignment",    "AlwaysShowBorder", "AutoSelect",  "AutoSize",     "BorderStyle",
                          "CharCase",     "DataField",        "DataSource",  "EditButtons",  "EditMask",
                          "Flat",         "MaxLength",        "MRUList",     "PasswordChar", "ReadOnly",
                          "Text",         "Visible",          "WantReturns", "WantTabs",     "WordWrap",
                          "OnUpdateData", "Anchors",          "Color",       "Font",         "TabOrder"} +
                    kMouseEvents + kKeyEvents + kDragEvents + kDockEvents;
// EditButton, in the singular, is a name of its own beside the EditButtons of kEdit. These three
// are added by the date, combo, number and lookup edits but not by TDBEditEh. The date edit's row
// shows how a sum comes out: kEdit has 39 names, Without takes 8 away, these add 3 and the row's
// own list 5, which gives 39 again.
const Names kEditButtonEvents = {"EditButton", "OnButtonClick", "OnButtonDown"};
// A data-aware control with a data source or field shows the field: its own value (Text, Value, State) is kept
// only without them, so these two are checked apart.
const Names kBinding = {"DataSource", "DataField"};
// Used for the title of a single column, at the path Columns.Title. The default title at
// ColumnDefValues.Title publishes only six of these twelve names, so its row lists them itself; a
// name added here is not thereby expected there.
const Names kColumnTitle = {"Alignment",   "Caption",  "Color", "EndEllipsis", "Font",       "Orientation",
                            "TitleButton", "ToolTips", "Hint",  "ImageIndex",  "SortMarker", "SortIndex"};
// Added by two rows, the grid's column and the lookup combo box, so a change here changes what
// both are expected to publish.
const Names kDropDownBoxEvents = {"OnDropDownBoxCheckButton", "OnDropDownBoxDrawColumnCell",
                                  "OnDropDownBoxGetCellParams", "OnDropDownBoxSortMarkingChanged",
                                  "OnDropDownBoxTitleBtnClick"};

// A row gives the published class, the component that holds it, the path from that component to
// the object (empty for the component itself) and the names to check. The lists after that go by
// position, so unused ones before a filled one must stay as empty braces. The fifth gives a value
// to use for a name, written as in a description, hence the single quotes inside EditFormat's
// string; the seventh holds names that are only looked up, as for the calculator; the ninth holds
// names checked apart from the rest. Names are plain strings, so a misspelt one still compiles.
const std::vector<TPublishedRow> kRows = {
    {"TDBGridEh", "TDBGridEh", "",
     Names{"AllowedOperations",
           "AllowedSelections",
           "AutoFitColWidths",
           "Color",
           "ColumnDefValues",
           "Columns",
           "DataSource",
           "DefaultDrawing",
           "DrawMemoText",
           "EditActions",
           "FixedColor",
           "Flat",
           "FooterColor",
           "FooterFont",
           "FooterRowCount",
           "FrozenCols",
           "HorzScrollBar",
           "VertScrollBar",
           "MinAutoFitWidth",
           "Options",
           "OptionsEh",
           "ReadOnly",
           "RowHeight",
           "RowLines",
           "RowSizingAllowed",
           "SortLocal",
           "STFilter",
           "SumList",
           "TitleFont",
           "TitleHeight",
           "TitleImages",
           "TitleLines",
           "UseMultiTitle",
           "VTitleMargin",
           "Align",
           "Anchors",
           "BiDiMode",
           "BorderStyle",
           "Constraints",
           "Ctl3D",
           "DragCursor",
           "DragKind",
           "DragMode",
           "Enabled",
           "Font",
           "ImeMode",
           "ImeName",
           "ParentBiDiMode",
           "ParentColor",
           "ParentCtl3D",
           "ParentFont",
           "ShowHint",
           "PopupMenu",
           "ParentShowHint",
           "TabOrder",
           "TabStop",
           "Visible",
           "OnCellClick",
           "OnTitleClick",
           "OnTitleBtnClick",
           "OnCheckButton",
           "OnColEnter",
           "OnColExit",
           "OnColumnMoved",
           "OnColWidthsChanged",
           "OnDrawColumnCell",
           "OnDrawDataCell",
           "OnDrawFooterCell",
           "OnGetCellParams",
           "OnGetFooterParams",
           "OnGetBtnParams",
           "OnEditButtonClick",
           "OnSortMarkingChanged",
           "OnSumListRecalcAll",
           "OnSumListAfterRecalcAll",
           "OnApplyFilter",
           "OnKeyDown",
           "OnKeyPress",
           "OnKeyUp",
           "OnMouseDown",
           "OnMouseMove",
           "OnMouseUp",
           "OnDblClick",
           "OnContextPopup",
           "OnDragDrop",
           "OnDragOver",
           "OnStartDrag",
           "OnEndDrag",
           "OnStartDock",
           "OnEndDock",
           "OnEnter",
           "OnExit"}},
    {"TDBGridColumnEh", "TDBGridEh", "Columns",
     Names{"Alignment",
           "AlwaysShowEditButton",
           "AutoDropDown",
           "AutoFitColWidth",
           "ButtonStyle",
           "Checkboxes",
           "Color",
           "DblClickNextVal",
           "DisplayFormat",
           "DropDownBox",
           "DropDownRows",
           "DropDownShowTitles",
           "DropDownSizing",
           "DropDownSpecRow",
           "DropDownWidth",
           "EditButtons",
           "EditMask",
           "EndEllipsis",
           "FieldName",
           "Font",
           "Footer",
           "Footers",
           "ImageList",
           "ImeMode",
           "ImeName",
           "Increment",
           "KeyList",
           "LookupDisplayFields",
           "MaxWidth",
           "MinWidth",
           "MRUList",
           "NotInKeyListIndex",
           "PickList",
           "PopupMenu",
           "ReadOnly",
           "STFilter",
           "Tag",
           "Title",
           "ToolTips",
           "Visible",
           "Width",
           "WordWrap",
           "OnEditButtonClick",
           "OnEditButtonDown",
           "OnNotInList",
           "OnUpdateData",
           "OnGetCellParams"} +
         kDropDownBoxEvents},
    {"TColumnTitleEh", "TDBGridEh", "Columns.Title", kColumnTitle},
    {"TColumnFooterEh",
     "TDBGridEh",
     "Columns.Footers",
     {"Alignment", "Color", "DisplayFormat", "EndEllipsis", "FieldName", "Font", "Value", "ValueType", "WordWrap"}},
    {"TSTColumnFilterEh",
     "TDBGridEh",
     "Columns.STFilter",
     {"DataField", "KeyField", "ListField", "ListSource", "Visible"}},
    {"TColumnDropDownBoxEh",
     "TDBGridEh",
     "Columns.DropDownBox",
     {"AutoFitColWidths", "ColumnDefValues", "Columns", "ListSource", "Options", "UseMultiTitle"}},
    {"TSpecRowEh",
     "TDBGridEh",
     "Columns.DropDownSpecRow",
     {"CellsText", "Color", "Font", "ShortCut", "ShowIfNotInKeyList", "Value", "Visible"}},
    {"TEditButtonEh",
     "TDBGridEh",
     "Columns.EditButtons",
     {"DropdownMenu", "Glyph", "Hint", "NumGlyphs", "ShortCut", "Style", "Visible", "Width", "OnClick", "OnDown"}},
    {"TMRUListEh", "TDBGridEh", "Columns.MRUList", {"AutoAdd", "Active", "CaseSensitive", "Items", "Limit", "Rows"}},
    {"TDBGridEhSumList",
     "TDBGridEh",
     "SumList",
     {"Active", "ExternalRecalc", "OnRecalcAll", "OnAfterRecalcAll", "SumListChanged", "VirtualRecords"}},
    {"TSTDBGridEhFilter", "TDBGridEh", "STFilter", {"Local", "Visible"}},
    {"TDBGridEhScrollBar", "TDBGridEh", "HorzScrollBar", {"ExtScrollBar", "Tracking", "Visible"}},
    // Visible of the vertical bar is not written: it reads and sets VisibleMode, which is.
    {"TVertDBGridEhScrollBar", "TDBGridEh", "VertScrollBar", {"ExtScrollBar", "Tracking", "VisibleMode", "Visible"}},
    {"TDBGridEhColumnDefValuesEh",
     "TDBGridEh",
     "ColumnDefValues",
     {"AlwaysShowEditButton", "AutoDropDown", "DblClickNextVal", "DropDownShowTitles", "DropDownSizing", "EndEllipsis",
      "Title", "ToolTips"}},
    {"TColumnTitleDefValuesEh",
     "TDBGridEh",
     "ColumnDefValues.Title",
     {"Alignment", "Color", "EndEllipsis", "Orientation", "TitleButton", "ToolTips"}},
    {"TDBSumList",
     "TDBSumList",
     "",
     {"Active", "DataSet", "ExternalRecalc", "SumCollection", "VirtualRecords", "SumListChanged", "OnAfterRecalcAll",
      "OnRecalcAll"}},
    {"TDBSum", "TDBSumList", "SumCollection", {"FieldName", "GroupOperation"}},
    {"TSpeedButtonEh", "TSpeedButtonEh", "", {"Active", "Style"}},
    {"TDBEditEh", "TDBEditEh", "", kEdit, {}, {}, {}, {}, kBinding},
    {"TEditImageEh", "TDBEditEh", "EditImage", {"ImageIndex", "Images", "UseImageHeight", "Visible", "Width"}},
    {"TDBDateTimeEditEh",
     "TDBDateTimeEditEh",
     "",
     Without(kEdit,
             {"CharCase", "EditMask", "MaxLength", "PasswordChar", "Text", "WantReturns", "WantTabs", "WordWrap"}) +
         kEditButtonEvents + Names{"Kind", "EditFormat", "Value", "OnDropDown", "OnCloseUp"},
     {{"EditFormat", "'DD.MM.YYYY HH:NN'"}},
     {},
     {},
     {},
     kBinding},
    {"TDBComboBoxEh",
     "TDBComboBoxEh",
     "",
     Without(kEdit, {"PasswordChar", "WantReturns", "WantTabs"}) + kEditButtonEvents +
         Names{"Items", "KeyItems", "DropDownBox", "Images", "OnDropDown", "OnCloseUp", "OnNotInList"},
     {},
     {},
     {},
     {},
     // With KeyItems the combo box is in key mode, which has no MaxLength and clears the text.
     kBinding + Names{"KeyItems"}},
    {"TDropDownBoxEh", "TDBComboBoxEh", "DropDownBox", {"Align", "AutoDrop", "Rows", "Sizable", "Width"}},
    {"TDBNumberEditEh",
     "TDBNumberEditEh",
     "",
     Without(kEdit, {"CharCase", "EditMask", "MaxLength", "Text", "WantReturns", "WantTabs", "WordWrap"}) +
         kEditButtonEvents +
         Names{"DecimalPlaces", "DisplayFormat", "currency", "MaxValue", "MinValue", "Increment", "Value"},
     {},
     {},
     {},
     {},
     kBinding},
    {"TDBCheckBoxEh",
     "TDBCheckBoxEh",
     "",
     Names{"Alignment",      "AllowGrayed",    "AlwaysShowBorder",
           "Checked",        "DataField",      "DataSource",
           "Flat",           "ReadOnly",       "State",
           "TabStop",        "ValueChecked",   "ValueUnchecked",
           "Action",         "Anchors",        "BiDiMode",
           "ParentBiDiMode", "Caption",        "Color",
           "Constraints",    "Ctl3D",          "ParentCtl3D",
           "DragCursor",     "DragKind",       "DragMode",
           "Font",           "ParentFont",     "Hint",
           "ShowHint",       "ParentShowHint", "PopupMenu",
           "TabOrder"} +
         kMouseEvents + kKeyEvents + kDragEvents + kDockEvents + kEnterExit,
     {},
     {},
     {},
     {},
     // Checked and State are one value.
     kBinding + Names{"State"}},
    // Setting OldCreateOrder does nothing, and PixelsPerInch is never written: they are only looked up.
    {"TCalculatorEh",
     "TCalculatorEh",
     "",
     {"BorderStyle", "ClientHeight", "ClientWidth", "Color", "Font", "OldCreateOrder", "PixelsPerInch"},
     {},
     {},
     {"OldCreateOrder", "PixelsPerInch"}},
    {"TDBLookupComboboxEh",
     "TDBLookupComboboxEh",
     "",
     Names{"Style"} + Without(kEdit, {"EditButtons", "OnUpdateData"}) + kEditButtonEvents +
         Names{"KeyField", "ListField", "ListFieldIndex", "ListSource", "DropDownBox", "EditButtons", "OnCloseUp",
               "OnDropDown", "OnKeyValueChanged", "OnNotInList", "OnUpdateData"} +
         kDropDownBoxEvents,
     {},
     {},
     {},
     {},
     kBinding},
    {"TLookupComboboxDropDownBoxEh",
     "TDBLookupComboboxEh",
     "DropDownBox",
     {"AutoFitColWidths", "ColumnDefValues", "Columns", "ListSource", "Options", "UseMultiTitle", "Align", "AutoDrop",
      "Rows", "ShowTitles", "Sizable", "SpecRow", "Width"}},
    {"TDBLookupGridColumnEh",
     "TDBLookupComboboxEh",
     "DropDownBox.Columns",
     {"Alignment", "AutoFitColWidth",   "Checkboxes", "Color",     "EndEllipsis",    "FieldName",
      "Font",      "ImageList",         "ImeMode",    "ImeName",   "KeyList",        "MaxWidth",
      "MinWidth",  "NotInKeyListIndex", "PickList",   "PopupMenu", "SpecCell",       "Tag",
      "Title",     "ToolTips",          "Visible",    "Width",     "OnGetCellParams"}},
    {"TGridColumnSpecCellEh", "TDBLookupComboboxEh", "DropDownBox.Columns.SpecCell", {"Text", "Color", "Font"}},
    {"TDBLookupGridColumnDefValuesEh",
     "TDBLookupComboboxEh",
     "DropDownBox.ColumnDefValues",
     {"EndEllipsis", "Title", "ToolTips"}},
};

// Builds one table from the form class, the application and the reference components, then checks
// all the rows against it. The rows share this one test, so a new class needs a row and, if it is
// a component of its own, a place in the registration below, but no new test.
TEST(GridPublishedNames, EveryNameIsReadFromADescriptionAndWrittenBackEqual) {
    // Declared first so that it is destroyed last: the components created below need a window
    // system for as long as they live, and this one runs without a display.
    wm::testing::HeadlessApp app;
    // A description names its classes as text, so the reader can create only those registered
    // beforehand. The list has to cover the form, every component class in the second column of
    // kRows and every class in kReferences, down to the TAction nested in the action list. Classes
    // reached by a path, such as TColumnTitleEh, are absent because the component that publishes
    // them is the one created.
    RegisterClasses<TGridNamesForm, TPopupMenu, TImageList, db::TDataSource, db::TTable, TScrollBar, TActionList,
                    TAction, TCalculatorEh, TDBCheckBoxEh, TDBComboBoxEh, TDBDateTimeEditEh, TDBEditEh, TDBGridEh,
                    TDBLookupComboboxEh, TDBNumberEditEh, TDBSumList, TSpeedButtonEh>();
    // Made without an owner, so no other component frees it; the test does so itself at the end.
    TApplication* application = new TApplication(nullptr);
    // The template argument decides which handlers the rows' events can name, and kReferences
    // which components their links can point to. A row that publishes a link to another kind of
    // component needs an object of that kind added there, and its class registered above.
    const published_names::TPublishedTable table = published_names::MakeTable<TGridNamesForm>(application, kReferences);
    published_names::ExpectPublishedRows(table, kRows);
    // Comes after the last check that uses the table and before the headless app goes out of
    // scope, so whatever the application still owns is freed while the window system is there.
    Free(application);
}

} // namespace
} // namespace grid_names_test
