// Every name the component library's classes publish (their property tables and event lists), read
// from a form description that gives each a value other than a new object's and written back equal: one row a class,
// the component itself, an object it publishes (its bevel, fill, caption effect ...) or an item of a collection it
// publishes. The grid's classes have a table of their own (tests/grid/test_GridPublishedNames.cpp).
#include "PublishedNamesTestSupport.h"

#include "controls/LMDBookmarkCont.h"
#include "controls/LMDButtonPanel.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDCustomButton.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDDBBtn.h"
#include "controls/LMDDBSpeedButton.h"
#include "controls/LMDDockButton.h"
#include "controls/LMDEditAutoComplete.h"
#include "controls/LMDBevel.h"
#include "controls/LMDCFCSettingObjects.h"
#include "controls/LMDFaceController.h"
#include "controls/LMDFormDisplay.h"
#include "controls/LMDFormShape.h"
#include "controls/LMDGraphicList.h"
#include "controls/LMDImageList.h"
#include "controls/LMDImageListConnector.h"
#include "controls/LMDBitmapList.h"
#include "controls/LMDIniCtrl.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDListComboBox.h"
#include "controls/LMDMMButton.h"
#include "controls/LMDMMButtonFaceController.h"
#include "controls/LMDMemo.h"
#include "controls/LMDProgressFill.h"
#include "controls/LMDRadioButton.h"
#include "controls/LMDScrollBar.h"
#include "controls/LMDScrollBox.h"
#include "controls/LMDSectionBar.h"
#include "controls/LMDSectionBarModel.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDSimplePanel.h"
#include "controls/LMDSpeedButton.h"
#include "controls/LMDSpinEdit.h"
#include "controls/LMDStatusBar.h"
#include "controls/LMDStringList.h"
#include "controls/LMDTextButton.h"
#include "controls/LMDTimerPool.h"
#include "controls/LMDWaveList.h"
#include "controls/LMDWndProcComponent.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/db/DB.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace library_names_test {
namespace {

using namespace vcl;
using published_names::TPublishedRow;

// The form of the table: one handler per event signature of the library's events.
class TLibraryNamesForm : public TForm {
    // The second macro argument repeats the base named in the class head. Keep the two the same
    // when the form's ancestor changes, since the macro has no other way to learn it.
    VCL_CLASS(TLibraryNamesForm, TForm)
public:
    // The owner goes straight to TForm and nothing else is set up here. A form built directly, as
    // FaceControllerPool does, therefore starts out without components, and whatever it holds was
    // added by the code that made it or read from a description.
    explicit TLibraryNamesForm(TComponent* AOwner) : TForm(AOwner) {}
    // Static, because it fills the table of the class and not of one form: it runs with a builder
    // and no instance. The member templates it registers are published for every form of this
    // class alike.
    static void DescribeClass(TClassBuilder& p);
    PUBLISHED_NAMES_HANDLERS
};

// A description sets an event by naming a method of the form it is read into, so this form has to
// publish a method for each event signature the rows need. A row that gains an event with a new
// signature needs a line here as well. The order of the registrations carries no dependency among
// the lines themselves, but the collector has to exist before the first of them.
void TLibraryNamesForm::DescribeClass(TClassBuilder& p) {
    using F = TLibraryNamesForm;
    // One collector wraps the class builder and takes every registration below, the framework's
    // and the library's. It is a local object that works on p, so it must not be kept beyond this
    // call.
    published_names::TPublishedHandlers handlers(p);
    // The signatures of the framework's own events come from the shared helper, which is told the
    // form class so that it can take the addresses of this form's methods. The lines after it add
    // those that involve the library's events.
    published_names::DescribeFrameworkHandlers<F>(handlers);
    // The one signature here that goes through PublishedResult: the std::string that stands first
    // is the result, and the argument types follow it. The PublishedHandler lines give argument
    // types alone, so moving a signature from one template to the other changes what its first
    // type means.
    handlers(&F::template PublishedResult<std::string, TObject*, const std::string&>);
    // The last three arguments are references that are not const, so a handler of this type can
    // hand back a text, a flag and a source to the caller. They belong to the type: a method that
    // took them by value would be another signature and would not serve the same event.
    handlers(&F::template PublishedHandler<TObject*, TLMDBaseEdit*, std::string&, bool&, TLMDAutoCompleteSource&>);
    // The second argument has a type of the library's own, so an event with this signature cannot
    // share the plain int handler registered below, even though both pass two arguments.
    handlers(&F::template PublishedHandler<TObject*, TLMDNavigateBtn>);
    handlers(&F::template PublishedHandler<TObject*, TLMDSectionBarSection*, TLMDSectionBarItem*>);
    handlers(&F::template PublishedHandler<TObject*, int>);
    // The trailing bool& makes this a different type from the handler above it, which passes the
    // same sender and number but gives the handler no way to answer. Both are needed, as one
    // cannot stand in for the other.
    handlers(&F::template PublishedHandler<TObject*, int, bool&>);
    // The rectangle comes before the canvas here, while the three canvas signatures further down
    // have the canvas first. The order of the types is part of the signature, so this line does
    // not cover those.
    handlers(&F::template PublishedHandler<TObject*, int, gdi::TRect, TCanvas*>);
    // The text is a const reference, so a handler can read it and answer only through the flag.
    // The next line passes a std::string& instead, which the handler may change in place.
    handlers(&F::template PublishedHandler<TObject*, int, const std::string&, bool&>);
    handlers(&F::template PublishedHandler<TObject*, std::string&>);
    handlers(&F::template PublishedHandler<TObject*, unsigned short, int>);
    // This signature takes the rectangle as const gdi::TRect&, and the two after it take a
    // gdi::TRect by value. To the compiler these are different types and so different instances of
    // the template, which is why near-equal lines stand side by side. Copy the spelling of the
    // event's own type exactly when adding one.
    handlers(&F::template PublishedHandler<TObject*, TCanvas*, const gdi::TRect&, int, int>);
    handlers(&F::template PublishedHandler<TObject*, TCanvas*, gdi::TRect, int, bool&>);
    // It differs from the line above by one int: two numbers come between the rectangle and the
    // flag instead of one. Dropping either line would leave the events of that signature without a
    // method to name.
    handlers(&F::template PublishedHandler<TObject*, TCanvas*, gdi::TRect, int, int, bool&>);
    // The form is passed as a pointer by value and only the flag is a reference, so a handler can
    // use the form and answer yes or no, but cannot put another form in its place.
    handlers(&F::template PublishedHandler<TObject*, TCustomForm*, bool&>);
    handlers(&F::template PublishedHandler<TObject*, TObject*, int>);
    // The position is an int&, so a handler can change the value that the caller goes on with. The
    // scroll code is passed by value and is only told to the handler.
    handlers(&F::template PublishedHandler<TObject*, TScrollCode, int&>);
    // The message is passed by a reference that is not const, so a handler sees the caller's own
    // message and can write to it.
    handlers(&F::template PublishedHandler<TObject*, wm::TMessage&>);
    // The first argument is the status bar's own class and not TObject*, as in the lines above. A
    // handler type is fixed by the declared sender type too, so a TObject* version would not
    // match.
    handlers(&F::template PublishedHandler<TStatusBar*, TStatusPanel*, const gdi::TRect&>);
    // The two signatures with a TWinControl* sender are the owner-draw pair of the framework's
    // lists and combo boxes: this one passes an item's number, rectangle and state for drawing,
    // and the next passes the number and an int& through which the handler gives back a measure.
    handlers(&F::template PublishedHandler<TWinControl*, int, gdi::TRect, TOwnerDrawState>);
    handlers(&F::template PublishedHandler<TWinControl*, int, int&>);
}

// The components the rows link to.
constexpr const char* kReferences = R"(object RefPopup: TPopupMenu
end
object RefImages: TLMDImageList
end
object RefFrameworkImages: TImageList
end
object RefStrings: TLMDStringList
  object TLMDStringListItem
  end
  object TLMDStringListItem
  end
end
object RefDataSource: TDataSource
end
object RefFaces: TLMDFaceController
end
object RefButtonFaces: TLMDMMButtonFaceController
end
object RefBookmarks: TLMDBookmarkCont
end
object RefActions: TActionList
  object RefAction: TAction
  end
end
object RefCompletion: TLMDEditAutoComplete
end
object RefStorage: TLMDSectionBarStorage
end
object RefThemes: TLMDSectionBarController
end
object RefControl: TLMDSimplePanel
end
)";

// The names a class publishes, grouped by kind (the drag names, the mouse and key events ...).
using Names = published_names::TNames;
using published_names::operator+;
using published_names::Without;
// For classes that publish all three names. A class with only some of them lists those by hand:
// kGraphicButton has DragKind alone, and the TLMDFormDisplay row has DragCursor and DragMode
// without DragKind. Adding a name here adds it to every row built on the group, so it must be
// published by all of those classes.
const Names kDrag = {"DragCursor", "DragKind", "DragMode"};
// The wheel events are left out, since few classes publish them: the TLMDScrollBox and
// TLMDSpinEdit rows name theirs separately. kGraphicButton spells these five names out together
// with the two of kEnterLeave, so a change here does not reach the speed buttons.
const Names kMouseEvents = {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"};
// Wherever this group is used, kMouseEvents is used too, but not the other way round: the labels,
// the progress fill, the scroll box, the simple panel and the form display take the mouse events
// without the key events.
const Names kKeyEvents = {"OnKeyDown", "OnKeyPress", "OnKeyUp"};
// These two tell of the keyboard focus, and kEnterLeave below tells of the mouse pointer. The
// constants' names are close, so take care which is meant: the scroll box row has this group and
// not the other, while the progress fill and section bar rows have the other and not this one.
const Names kEnterExit = {"OnEnter", "OnExit"};
// The events of dragging, kept apart from those of docking because some classes have one set
// without the other. The TLMDFormDisplay row takes this group without kDockEvents, and the
// TLMDButtonPanel row takes kDockEvents without this one.
const Names kDragEvents = {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"};
// These are raised for the control that is being docked. The control that receives it has the
// events in kSiteEvents, and a class can have this group alone, as the labels, the check box and
// the combo box do.
const Names kDockEvents = {"OnEndDock", "OnStartDock"};
// Only the rows of controls that can hold others take this group: the scroll box, the button
// panel, the simple panel, the navigator and the section bar. Each of them takes kDockEvents as
// well.
const Names kSiteEvents = {"OnDockDrop", "OnDockOver", "OnGetSiteInfo", "OnUnDock"};
// For rows whose class publishes all three. TLMDFormDisplay publishes just the first, so its row
// names OnResize directly and does not use the group.
const Names kResizeEvents = {"OnResize", "OnCanResize", "OnConstrainedResize"};
// The pointer events that the library adds to its controls. A row needs this group besides
// kMouseEvents, which does not contain them.
const Names kEnterLeave = {"OnMouseEnter", "OnMouseExit"};

// Shared by two rows, TLMDBevel read through a simple panel and TLMDScrollBoxBevel read through a
// scroll box, because both classes have to publish the same thirteen names. A name that only one
// of the two gains belongs in that row and not here.
const Names kBevel = {"StyleInner",  "StyleOuter",  "WidthInner",       "WidthOuter", "BorderColor",
                      "BorderSides", "BorderWidth", "BorderInnerWidth", "EdgeStyle",  "LightColor",
                      "Mode",        "ShadowColor", "StandardStyle"};
// The plain caption effect uses these eight names as they are. The TLMDFxCaption row adds Angle,
// PosX and PosY to them, which makes eleven, so a name added here is expected of both classes.
const Names k3DCaption = {"DisabledStyle", "LightDepth",  "ShadowDepth", "LightColor",
                          "Orientation",   "ShadowColor", "Style",       "Tracing"};
// The check box's Alignment object has exactly these five names. The push button's ButtonLayout
// object has them too and adds five for its arrow, ten in all, so the list must hold nothing that
// concerns the arrow.
const Names kGlyphTextLayout = {"Alignment", "AlignText2Glyph", "OffsetX", "OffsetY", "Spacing"};
// The TLMDFillObject row adds five names to these four. Gradient is an object in its own right:
// here it counts only as one name of the fill, and its own names are checked by the TLMDGradient
// row, which reaches it by the path "FillObject.Gradient".
const Names kShapeFill = {"Bitmap", "Style", "Gradient", "TileMode"};
// The edit engine's table: the whole of it for the single-line edit, the names marked for its descendants.
const Names kEngineMarked = {"MaxLength",  "HideSelection", "AutoSelect", "OEMConvert", "ReadOnly",
                             "TabOnEnter", "Alignment",     "CharCase",   "Font3D",     "Text"};
// The whole list is the eight names given here and the ten of kEngineMarked, eighteen together.
// The TLMDEdit row uses it, while the list combo box and spin edit rows start from kEngineMarked
// alone. The left side is written Names{...} because a bare braced list cannot be an operand of +.
// kEngineMarked has to be defined above this line, as constants of one source file are initialized
// in the order they are written.
const Names kEngine = Names{"HighlightBack", "HighlightText", "FocusOnMouseAbove", "Caret", "UseGlobalTimer", "Color",
                            "Cursor",        "TabStop"} +
                      kEngineMarked;
// The label base's fields, and what the labels publish alike.
const Names kLabelBase = {"ShowAccelChar",  "Twinkle",          "MultiLine",    "Alignment",     "Options",
                          "TwinkleVisible", "TwinkleInVisible", "TwinkleColor", "FontSmoothing", "UseGlobalTimer",
                          "FocusControl",   "AutoSize",         "BiDiMode",     "ParentBiDiMode"};
// Eleven names and five groups of three, five, two, four and two, so twenty-seven in all. With the
// fourteen of kLabelBase and its own Bevel, FontFX and Caption, the TLMDLabel row comes to
// forty-four. Caption is not in either shared list, and the rows that need it add it themselves.
// TLMDInformationLabel uses neither list and names its twelve directly.
const Names kLabelShared = Names{"Align",          "Color",     "Enabled",  "Font",        "ParentColor", "ParentFont",
                                 "ParentShowHint", "PopupMenu", "ShowHint", "Transparent", "Visible"} +
                           kDrag + kMouseEvents + kEnterLeave + kDragEvents + kDockEvents;
// The push button's own table and the framework's names it publishes.
const Names kPushButton =
    Names{"CtlXP",         "ButtonLayout",      "ButtonStyle",    "FontFX",         "Glyph",       "HideHint",
          "UseCaption",    "ImageList",         "ImageIndex",     "ListIndex",      "MultiLine",   "NumGlyphs",
          "RepeatedClick", "RepeatingInterval", "RepeatingDelay", "UseGlobalTimer", "Cancel",      "Caption",
          "Color",         "Default",           "Enabled",        "Font",           "ModalResult", "ParentColor",
          "ParentFont",    "ParentShowHint",    "ShowHint",       "TabOrder",       "TabStop",     "Visible"} +
    kEnterLeave;
// The graphic button base, and the speed button on it.
const Names kGraphicButton = {"Caption",        "Color",          "Enabled",        "HideHint",    "ParentFont",
                              "ParentShowHint", "ShowHint",       "UseGlobalTimer", "Visible",     "OnClick",
                              "OnDblClick",     "OnMouseDown",    "OnMouseEnter",   "OnMouseExit", "OnMouseMove",
                              "OnMouseUp",      "Action",         "Anchors",        "BiDiMode",    "DragKind",
                              "Constraints",    "ParentBiDiMode", "OnEndDock",      "OnStartDock"};
// The twenty-four names of the base and twenty-seven more give fifty-one for the TLMDSpeedButton
// row, and the TLMDDBSpeedButton row adds eight, which makes fifty-nine. TLMDCustomMMButton starts
// from kGraphicButton and not from this list, because its row lacks names such as CtlXP,
// ButtonStyle and DropDownCombo. That is why it repeats many of the names below, and why a name
// meant for all three kinds of button belongs in the base.
const Names kSpeedButton = kGraphicButton + Names{"ButtonLayout",
                                                  "CtlXP",
                                                  "EnterColor",
                                                  "EnterColorChange",
                                                  "ImageList",
                                                  "ImageIndex",
                                                  "ListIndex",
                                                  "NumGlyphs",
                                                  "Glyph",
                                                  "Font",
                                                  "FontFX",
                                                  "RepeatedClick",
                                                  "RepeatingInterval",
                                                  "RepeatingDelay",
                                                  "UseCaption",
                                                  "OnDropDown",
                                                  "Align",
                                                  "ButtonStyle",
                                                  "AllowAllUp",
                                                  "GroupIndex",
                                                  "MultiLine",
                                                  "Pressed",
                                                  "DropDownCombo",
                                                  "DropDownComboWidth",
                                                  "DropDownMenu",
                                                  "DropDownIndent",
                                                  "DropDownRight"};
// The check box and the radio button alike.
const Names kButtonControl = Names{"CtlXP",
                                   "Caption",
                                   "DownGlyph",
                                   "ParentColor",
                                   "Color",
                                   "Ctl3D",
                                   "Cursor",
                                   "Enabled",
                                   "Font",
                                   "Height",
                                   "HelpContext",
                                   "Hint",
                                   "Left",
                                   "ParentCtl3D",
                                   "ParentFont",
                                   "ParentShowHint",
                                   "PopupMenu",
                                   "ShowHint",
                                   "TabOrder",
                                   "TabStop",
                                   "Tag",
                                   "Top",
                                   "Visible",
                                   "Width",
                                   "Action",
                                   "Anchors",
                                   "BiDiMode",
                                   "Constraints",
                                   "ParentBiDiMode",
                                   "Alignment",
                                   "AutoSize",
                                   "Flat",
                                   "FocusColor",
                                   "FocusStyle",
                                   "Font3D",
                                   "GlyphTransparent",
                                   "GlyphTransparentColor",
                                   "GlyphFlat",
                                   "GlyphSize",
                                   "ImageList",
                                   "ImageIndex",
                                   "ListIndex",
                                   "ReadOnly",
                                   "Transparent",
                                   "UseBitmap",
                                   "UseFocusColor",
                                   "BackFX",
                                   "Checked"} +
                             kDrag + kMouseEvents + kKeyEvents + kDragEvents + kDockEvents + kEnterExit + kEnterLeave;
// The rows of the labeled edit, the labeled list combo box and the labeled memo name just these
// four. The names of the edit, combo box and memo themselves are checked in the rows of TLMDEdit,
// TLMDListComboBox and TLMDMemo. EditLabel is an object, and the TLMDBoundLabel row goes into it
// by way of the labeled edit.
const Names kLabeled = {"LabelPosition", "LabelSpacing", "LabelSync", "EditLabel"};
// Used for the free-standing scroll bar, whose row adds Bevel to these nineteen names. The memo's
// built-in bar, TLMDScrollBarObject, has a list of its own: it has no Min, Max or Position and
// reports through OnChange instead of OnScroll, so the two cannot share this one.
const Names kBar = {"Min",           "Max",       "Position",       "SmallChange", "LargeChange",
                    "ThumbLength",   "ThumbMode", "ButtonWidth",    "Kind",        "BackStyle",
                    "Back",          "ThumbFlat", "ThumbColor",     "ThumbBevel",  "ThumbCursor",
                    "AllowMousePos", "HideFocus", "UseGlobalTimer", "OnScroll"};

// The fields go by position, so a row that needs a late one fills those before it with {}. First
// come the row's label, the component class to describe, the path from it to the object checked
// (empty for the component itself, dots for nesting, as in "Region.Shadow") and the names. The
// fifth field replaces the usual value of a name with a text, as MinInterval gets 500. The seventh
// holds names whose given value does not come back, such as Index. The eighth is the list class
// that an item stands in, as TLMDImageList is for TLMDImageListItem.
const std::vector<TPublishedRow> kRows = {
    // ---- foundation: settings objects, lists, timer pool, scroll box
    // The pool's step is set only by a description (or a designer).
    {"TLMDTimerPool", "TLMDTimerPool", "", {"MinInterval", "OnTimer"}, {{"MinInterval", "500"}}},
    {"TLMDWndProcComponent", "TLMDWndProcComponent", "", {"Enabled"}},
    {"TLMDBevel", "TLMDSimplePanel", "Bevel", kBevel},
    {"TLMDScrollBoxBevel", "TLMDScrollBox", "Bevel", kBevel},
    {"TLMDFillObject", "TLMDButtonPanel", "FillObject",
     kShapeFill + Names{"Alignment", "Brush", "OffsetX", "OffsetY", "Options"}},
    {"TLMDGradient",
     "TLMDButtonPanel",
     "FillObject.Gradient",
     {"Color", "ColorCount", "Style", "EndColor", "PaletteRealize", "TwoColors"}},
    {"TLMD3DCaption", "TLMDEdit", "Font3D", k3DCaption},
    {"TLMDFxCaption", "TLMDLabel", "FontFX", k3DCaption + Names{"Angle", "PosX", "PosY"}},
    {"TLMDGlyphTextLayout", "TLMDCheckBox", "Alignment", kGlyphTextLayout},
    {"TLMDButtonLayout", "TLMDButton", "ButtonLayout",
     kGlyphTextLayout + Names{"Arrow", "ArrowColor", "ArrowIndent", "ArrowPosition", "ArrowSize"}},
    {"TLMDBitmapEffectObject",
     "TLMDCheckBox",
     "BackFX",
     {"AlphaBlend", "FlipVertical", "FlipHorizontal", "GrayScale", "Invert", "Buffered", "Brightness"}},
    {"TLMDAlphaObject",
     "TLMDCheckBox",
     "BackFX.AlphaBlend",
     {"ImageList", "ImageIndex", "ListIndex", "Strength", "FillObject"}},
    {"TLMDIniCtrl",
     "TLMDIniCtrl",
     "",
     {"Target", "IniFile", "IniPrefix", "RegRoot", "RegPath", "Common", "User", "NetUser", "Encoded", "CryptMode",
      "EncKey", "MaxEntries", "AlphaCounter", "OnEncodeString", "OnDecodeString"}},
    {"TLMDImageList", "TLMDImageList", "", {"DefaultCompressed", "DefaultPixelFormat", "OnChange"}},
    {"TLMDImageListItem",
     "TLMDImageListItem",
     "",
     {"AllocBy", "Description", "Masked", "Height", "Width"},
     {},
     {},
     {},
     "TLMDImageList"},
    {"TLMDImageListConnector", "TLMDImageListConnector", "", {"ImageLists", "OnChange"}},
    {"TLMDBorImageListItem", "TLMDImageListConnector", "ImageLists", {"Name", "ImageList", "Index"}, {}, {}, {"Index"}},
    {"TLMDBitmapList", "TLMDBitmapList", "", {"DefaultCompressed", "DefaultPixelFormat", "OnChange"}},
    {"TLMDBitmapListItem", "TLMDBitmapListItem", "", {"Bitmap", "Ident", "Description"}, {}, {}, {}, "TLMDBitmapList"},
    {"TLMDGraphicList", "TLMDGraphicList", "", {"Graphics", "OnChange"}},
    {"TLMDGraphicListItem", "TLMDGraphicList", "Graphics", {"Name", "Picture", "Index"}, {}, {}, {"Index"}},
    {"TLMDWaveList", "TLMDWaveList", "", {"DefaultCompressed", "OnChange"}},
    // The wave is not written as a property: its data go into the item's "Internal" with the rest.
    {"TLMDWaveListItem", "TLMDWaveListItem", "", {"Wave", "Description", "Ident"}, {}, {}, {"Wave"}, "TLMDWaveList"},
    {"TLMDStringList", "TLMDStringList", "", {"DefaultCompressed", "OnChange"}},
    {"TLMDStringListItem", "TLMDStringListItem", "", {"Items", "Description", "Ident"}, {}, {}, {}, "TLMDStringList"},
    {"TLMDScrollBox",
     "TLMDScrollBox",
     "",
     Names{"BorderStyle", "Ctl3D",          "ParentCtl3D",   "FullRepaint",      "OnScroll",       "SaveResources",
           "CtlXP",       "Bevel",          "InstantUpdate", "Transparent",      "OnPaint",        "Align",
           "Anchors",     "AutoScroll",     "AutoSize",      "BevelEdges",       "BevelInner",     "BevelOuter",
           "BevelKind",   "BevelWidth",     "BiDiMode",      "Constraints",      "DockSite",       "Enabled",
           "Color",       "Font",           "HorzScrollBar", "VertScrollBar",    "ParentBiDiMode", "ParentColor",
           "ParentFont",  "ParentShowHint", "PopupMenu",     "ShowHint",         "TabOrder",       "TabStop",
           "Visible",     "OnContextPopup", "OnMouseWheel",  "OnMouseWheelDown", "OnMouseWheelUp"} +
         kDrag + kMouseEvents + kDragEvents + kDockEvents + kSiteEvents + kEnterExit + kResizeEvents,
     {},
     {"BorderStyle"}},

    // ---- edits
    {"TLMDEdit", "TLMDEdit", "",
     kEngine +
         Names{"Bevel", "CtlXP", "Flat", "Transparent", "Font", "ParentFont", "AutoSize", "PasswordChar",
               "CustomButtons", "CustomButtonsStyle", "CustomButtonWidth", "CustomButtonParentCtlXP", "AutoComplete",
               "OnBtnClick"} +
         kMouseEvents + kKeyEvents + kEnterExit + kEnterLeave},
    {"TLMDCaret",
     "TLMDEdit",
     "Caret",
     {"BlinkRate", "Style", "Width", "Height", "ImageList", "ImageIndex", "ListIndex", "CaretBmpMode", "Bitmap"}},
    {"TLMDSpecialButton",
     "TLMDEdit",
     "CustomButtons",
     {"Caption", "CtlXP", "Cursor", "Hint", "Glyph", "Enabled", "Layout", "ParentFont", "Font", "FontFX", "GroupIndex",
      "OnClick", "Index", "DisplayName"},
     {},
     {},
     {"Index", "DisplayName"}},
    {"TLMDLabeledEdit", "TLMDLabeledEdit", "", kLabeled},
    // The label takes its edit's reading order whenever the edit's changes (as the edit takes its parent's while it
    // loads): what the description gives the label's own BiDiMode and ParentBiDiMode does not hold.
    {"TLMDBoundLabel",
     "TLMDLabeledEdit",
     "EditLabel",
     Names{"AutoSize", "Alignment", "Caption", "FocusControl", "Width", "Height", "Left", "Top", "Anchors",
           "Constraints", "Font3D"} +
         Without(kLabelBase, {"AutoSize"}) + kLabelShared,
     {},
     {"Left", "Top", "Anchors", "Constraints"},
     {"BiDiMode", "ParentBiDiMode"}},
    {"TLMDEditAutoComplete",
     "TLMDEditAutoComplete",
     "",
     {"StringList", "StringListIndex", "Mode", "AddUnknownOn", "CaseSensitive", "Enabled", "OnAdd"}},
    {"TLMDButtonPanel", "TLMDButtonPanel", "",
     Names{"Buttons", "ButtonWidth", "ButtonHeight", "ButtonStyle", "ButtonParentCtlXP", "OnButtonClick", "Align",
           "Bevel", "FillObject", "BackFX", "Color", "Flat", "Transparent", "CtlXP", "AutoSize", "TabStop", "ImageList",
           "ImageIndex", "ListIndex"} +
         kMouseEvents + kKeyEvents + kDockEvents + kSiteEvents},
    {"TLMDListComboBox", "TLMDListComboBox", "",
     kEngineMarked + Names{"Items", "Style", "DropDownWidth", "DropDownCount", "CustomButtonsStyle",
                           "CustomButtonWidth", "OnDropDown", "OnValidationError", "Font", "Bevel", "Caret", "CtlXP",
                           "OnChange"}},
    {"TLMDLabeledListComboBox", "TLMDLabeledListComboBox", "", kLabeled},
    {"TLMDSpinEdit",
     "TLMDSpinEdit",
     "",
     kEngineMarked + Names{"AutoSize",
                           "CustomButtons",
                           "CustomButtonsStyle",
                           "CustomButtonWidth",
                           "CustomButtonParentCtlXP",
                           "Interval",
                           "SpinBtnWidth",
                           "SpinBtnColor",
                           "SpinBtnDiag",
                           "SpinBtnHotColor",
                           "Step",
                           "EditorEnabled",
                           "OnSpinBtnUpClick",
                           "OnSpinBtnDownClick",
                           "LineSize",
                           "PageSize",
                           "MinValue",
                           "MaxValue",
                           "Value",
                           "Suffix",
                           "OnMouseWheelDown",
                           "OnMouseWheelUp"},
     // A text the suffix and MaxLength leave room for.
     {{"Text", "'7'"}, {"MaxLength", "9"}, {"Suffix", "' u'"}}},
    {"TLMDComboBox", "TLMDComboBox", "",
     Names{"DropDownWidth",  "Flat",           "FocusControl", "Interval",    "MRUList",      "MRUMax",
           "Search",         "UseGlobalTimer", "OnEditClick",  "OnSelect",    "Color",        "Ctl3D",
           "Cursor",         "DropDownCount",  "Enabled",      "Font",        "ImeMode",      "ImeName",
           "ItemHeight",     "Items",          "MaxLength",    "ParentColor", "ParentCtl3D",  "ParentFont",
           "ParentShowHint", "PopupMenu",      "ShowHint",     "Sorted",      "Style",        "TabOrder",
           "TabStop",        "Text",           "Visible",      "Anchors",     "Constraints",  "BiDiMode",
           "ParentBiDiMode", "OnChange",       "OnDrawItem",   "OnDropDown",  "OnMeasureItem"} +
         kDrag + kMouseEvents + kKeyEvents + kEnterExit + kDragEvents + kDockEvents},

    // ---- labels, meters, panels, bars
    {"TLMDLabel", "TLMDLabel", "", kLabelBase + kLabelShared + Names{"Bevel", "FontFX", "Caption"}},
    {"TLMDSimpleLabel", "TLMDSimpleLabel", "",
     kLabelBase + kLabelShared +
         Names{"Font3D", "Action", "Caption", "Jump", "ActiveColor", "InActiveColor", "JumpUnderline", "JumpMode"}},
    {"TLMDInformationLabel",
     "TLMDInformationLabel",
     "",
     {"Info", "UseStandardCaption", "InsertColon", "InsertTabs", "DividerValue", "DateTimeFormat", "NumberFormat",
      "UseGlobalTimer", "Font3D", "Bevel", "BiDiMode", "ParentBiDiMode"}},
    {"TLMDProgressFill", "TLMDProgressFill", "",
     Names{"Align",        "Alignment",   "Bar3D",      "Bevel",          "BrushBackColor", "Color",
           "Caption",      "Direction",   "Delta",      "Enabled",        "FillObject",     "Font",
           "Font3D",       "ImageList",   "ImageIndex", "ListIndex",      "MaxValue",       "MinValue",
           "OptionsText",  "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",      "ShowHint",
           "UseFontColor", "Visible",     "Anchors",    "BiDiMode",       "Constraints",    "ParentBiDiMode",
           "Step",         "Position",    "UserValue"} +
         kDrag + kMouseEvents + kEnterLeave + kDragEvents + kDockEvents},
    {"TLMDSimplePanel", "TLMDSimplePanel", "",
     Names{"AllowMoving",    "AllowSizing", "ControlLocked",  "SizeGrip",    "CtlXP",       "OnMove",
           "FaceController", "Bevel",       "Locked",         "Transparent", "Align",       "Anchors",
           "AutoSize",       "BiDiMode",    "Color",          "Constraints", "Ctl3D",       "DockSite",
           "Enabled",        "Font",        "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
           "ParentShowHint", "PopupMenu",   "ShowHint",       "TabOrder",    "TabStop",     "UseDockManager",
           "Visible"} +
         kEnterLeave + kDrag + kMouseEvents + kDragEvents + kDockEvents + kSiteEvents + kEnterExit + kResizeEvents},
    {"TLMDFormDisplay",
     "TLMDFormDisplay",
     "",
     Names{"FormName",   "AssignColor", "HookWindowProc", "UseResForms", "SaveResources", "OnMessage",
           "Position",   "OnChange",    "OnChanging",     "Align",       "Bevel",         "Color",
           "Enabled",    "ParentColor", "PopupMenu",      "TabStop",     "Visible",       "Ctl3D",
           "DragCursor", "DragMode",    "Font",           "ParentCtl3D", "ParentFont",    "ParentShowHint",
           "ShowHint",   "TabOrder",    "Transparent",    "Anchors",     "Constraints",   "OnResize"} +
         kMouseEvents + kDragEvents + kEnterExit,
     // The name of the form to show is kept only from a description (set later, it shows the form of that name).
     {{"FormName", "'Gallery'"}}},
    {"TLMDStatusBar",
     "TLMDStatusBar",
     "",
     {"Panels", "SimplePanel", "SimpleText", "SizeGrip", "OldStyle", "AutoSizeLastPanel", "Alignment", "ControlGap",
      "Font3D", "OnPanelClick", "OnOwnerDrawPanel", "Bevel"}},
    {"TLMDStatusPanel",
     "TLMDStatusBar",
     "Panels",
     {"Style", "Text", "Alignment", "Size", "Left", "Bevel", "Font", "Font3D"}},

    // ---- buttons
    // A glyph is not written while an image list gives the picture.
    {"TLMDButton",
     "TLMDButton",
     "",
     kPushButton + Names{"DropDownMenu", "DropDownIndent", "DropDownRight", "OnDropDown"},
     {},
     {},
     {},
     {},
     {"Glyph"}},
    {"TLMDDockButton",
     "TLMDDockButton",
     "",
     kPushButton +
         Names{"AdjustDockedSize", "Control", "Docked", "GlyphKind", "Margin", "Position", "ReflectOwnChanges"},
     {},
     {},
     {},
     {},
     {"Glyph"}},
    {"TLMDTextButton",
     "TLMDTextButton",
     "",
     kPushButton + Names{"TextSettings", "OnGetVariable", "DropDownMenu"},
     {{"TextSettings", ".ParserClass = 'TLMDSimpleXMLParser'"}},
     {},
     {},
     {},
     {"Glyph"}},
    {"TLMDTextObject", "TLMDTextButton", "TextSettings", {"ParserClass"}, {{"ParserClass", "'TLMDSimpleXMLParser'"}}},
    {"TLMDSpeedButton", "TLMDSpeedButton", "", kSpeedButton, {}, {}, {}, {}, {"Glyph"}},
    {"TLMDCustomMMButton",
     "TLMDCustomMMButton",
     "",
     kGraphicButton + Names{"ButtonFaceController",
                            "ButtonLayout",
                            "EnterColor",
                            "EnterColorChange",
                            "Glyph",
                            "Font",
                            "FontFX",
                            "ImageList",
                            "ImageIndex",
                            "ListIndex",
                            "NumGlyphs",
                            "RepeatedClick",
                            "RepeatingInterval",
                            "RepeatingDelay",
                            "UseCaption",
                            "OnDropDown",
                            "AllowAllUp",
                            "AllowMouseOver",
                            "AllowTransparency",
                            "ButtonFace",
                            "ButtonFaceStyle",
                            "ButtonFaceImageList",
                            "CaptionDown",
                            "ForceTransparent",
                            "GroupIndex",
                            "QuickDraw",
                            "Pressed",
                            "DropDownMenu",
                            "DropDownIndent",
                            "DropDownRight",
                            "Transparent",
                            "MultiLine"},
     {},
     {},
     {"ButtonFace"},
     {},
     {"Glyph", "ButtonFaceImageList"}},
    // The button enables itself from its dataset's state: what a description gives Enabled does not hold.
    {"TLMDDBSpeedButton",
     "TLMDDBSpeedButton",
     "",
     kSpeedButton + Names{"DataSource", "Kind", "Bookmark", "ConfirmDelete", "GlyphSet", "OnSearch",
                          "OnBeforeNavBtnAction", "OnNavBtnClick"},
     {},
     {},
     {"Enabled"},
     {},
     {"Glyph"}},
    // Checked and State are one value.
    {"TLMDCheckBox",
     "TLMDCheckBox",
     "",
     kButtonControl + Names{"AllowGrayed", "GlyphNumber", "OnChange", "State"},
     {},
     {},
     {},
     {},
     {"State"}},
    {"TLMDRadioButton", "TLMDRadioButton", "", kButtonControl},
    {"TLMDDBNavigator", "TLMDDBNavigator", "",
     Names{"DataSource",
           "Buttons",
           "Bookmark",
           "ConfirmDelete",
           "HideHint",
           "ShowButtonHints",
           "ButtonHints",
           "ButtonCaptions",
           "ButtonLayout",
           "ButtonStyle",
           "SingleLine",
           "MinBtnWidth",
           "MinBtnHeight",
           "CustomButtons",
           "GlyphSet",
           "RepeatedClick",
           "RepeatingInterval",
           "OnBeforeNavBtnAction",
           "OnNavBtnClick",
           "OnSearch",
           "Align",
           "Anchors",
           "AutoSize",
           "BiDiMode",
           "Bevel",
           "Color",
           "Constraints",
           "CtlXP",
           "DockSite",
           "Enabled",
           "Flat",
           "ParentBiDiMode",
           "ParentShowHint",
           "PopupMenu",
           "ShowHint",
           "TabOrder",
           "TabStop",
           "Transparent",
           "UseDockManager",
           "Visible"} +
         kDrag + kMouseEvents + kKeyEvents + kDragEvents + kDockEvents + kSiteEvents + kResizeEvents},
    {"TLMDSpecialButton (navigator)",
     "TLMDDBNavigator",
     "CustomButtons",
     {"Caption", "Hint", "Glyph", "Enabled", "OnClick", "Index", "DisplayName"},
     {},
     {},
     {"Index", "DisplayName"}},
    {"TLMDBookmarkCont",
     "TLMDBookmarkCont",
     "",
     {"Count", "Bookmark", "DataSource", "UniqueBookmarks", "OnAfterGoto", "OnAfterAdd", "OnAfterDelete"},
     {},
     {"Count"}},

    // ---- extra components
    {"TLMDMemo",
     "TLMDMemo",
     "",
     {"Lines",
      "ScrollBars",
      "HorizScrollBar",
      "VertScrollBar",
      "WordWrap",
      "WantTabs",
      "WantReturns",
      "Lined",
      "LineStyle",
      "TabChars",
      "Margin",
      "OnMarginRowPaint",
      "OnCurrentRowChanged",
      "OnRowCountChanged",
      "Alignment",
      "ReadOnly",
      "HighlightBack",
      "HighlightText",
      "Font3D",
      "Caret"}},
    {"TLMDMarginObject", "TLMDMemo", "Margin", {"FillObject", "Width", "Alignment"}},
    {"TLMDLabeledMemo", "TLMDLabeledMemo", "", kLabeled},
    {"TLMDScrollBarObject",
     "TLMDMemo",
     "VertScrollBar",
     {"Back", "Color", "ThumbColor", "Cursor", "Bevel", "ButtonWidth", "SmallChange", "LargeChange", "Transparent",
      "Ctl3D", "ParentCtl3D", "AllowMousePos", "BackStyle", "OnChange"}},
    {"TLMDScrollBar", "TLMDScrollBar", "", kBar + Names{"Bevel"}},
    {"TLMDFormShape",
     "TLMDFormShape",
     "",
     {"Enabled", "Region", "ShowFormCaption", "FormDragable", "UseRgnBitmap", "FillObject", "ImageList", "ListIndex",
      "ImageIndex"}},
    // (Points is kept in the region's "PointList": no property kind of the framework holds a list of points.)
    {"TLMDRegion", "TLMDFormShape", "Region", {"Shape", "ExtPos", "Mask", "RoundX", "RoundY", "Shadow"}},
    {"TLMDBorderRegion", "TLMDFormShape", "Region", {"Border"}},
    {"TLMDRegionBorder", "TLMDFormShape", "Region.Border", {"Style", "LightColor", "ShadowColor", "SingleColor"}},
    {"TLMDRgnShadow", "TLMDFormShape", "Region.Shadow", {"Color", "Depth", "Style"}},
    {"TLMDSectionBarItem",
     "TLMDSectionBar",
     "Sections.Items",
     {"Action", "Caption", "CustomData", "Down", "Enabled", "Hint", "ImageIndex", "Index", "Tag", "OnClick",
      "OnMouseEnter", "OnMouseExit", "OnItemUp"},
     {},
     {},
     {"Index"}},
    {"TLMDSectionBarSection",
     "TLMDSectionBar",
     "Sections",
     {"Caption", "Items", "DownItemIndex", "Hint", "Font", "Tag", "Index", "Name", "SmallImages", "LargeImages",
      "ReadOnly", "ViewStyle", "AllowDown"},
     {},
     {},
     {"Index"},
     {},
     // Without AllowDown no item is down.
     {"AllowDown"}},
    {"TLMDSectionBarStorage", "TLMDSectionBarStorage", "", {"Sections"}},
    {"TLMDSectionBarTheme",
     "TLMDSectionBar",
     "Theme",
     {"ButtonBackground",
      "ButtonHighlightTextColor",
      "ButtonTextColor",
      "DisableTextColor",
      "HighlightTextColor",
      "ItemDownBackGround",
      "ItemBorderBlack",
      "ItemBorderLight",
      "ItemDragBackground",
      "ItemDragBorder",
      "ItemSelectedBackground",
      "ViewBackground",
      "ButtonSpaceColor",
      "TextColor",
      "CustomScrollBmp",
      "CaptionSpace",
      "DragSpace",
      "ImageSpace",
      "ItemsSpace",
      "ScrollStep",
      "ButtonSpace",
      "ButtonMinHeight",
      "SelectionStyle"}},
    {"TLMDSectionBarController",
     "TLMDSectionBarController",
     "",
     {"Themes", "ActiveThemeIndex"},
     {{"Themes", "<\nitem\nName = 'First'\nend\nitem\nName = 'Second'\nend>"}, {"ActiveThemeIndex", "1"}}},
    {"TLMDSectionBarThemeItem", "TLMDSectionBarController", "Themes", {"Name", "Theme", "Index"}, {}, {}, {"Index"}},
    {"TLMDSectionBar",
     "TLMDSectionBar",
     "",
     Names{"Align",
           "Anchors",
           "BevelEdges",
           "BevelInner",
           "BevelOuter",
           "BevelKind",
           "BevelWidth",
           "BorderWidth",
           "Color",
           "Constraints",
           "Cursor",
           "DockSite",
           "UseDockManager",
           "Font",
           "ParentShowHint",
           "PopupMenu",
           "ShowHint",
           "Visible",
           "Sections",
           "ActiveSectionIndex",
           "CaptionAlignment",
           "HotTrack",
           "ScrollFrequency",
           "SingleSection",
           "SectionStorage",
           "SectionDrag",
           "Theme",
           "ThemeController",
           "OnItemClick",
           "OnItemSelectionChange",
           "OnItemSelect",
           "OnItemUnSelect",
           "OnItemDraw",
           "OnItemAdd",
           "OnBeforeItemDelete",
           "OnItemDelete",
           "OnSectionDrawBackground",
           "OnSectionDrawButton",
           "OnSectionChange",
           "OnSectionBeforeChange",
           "OnSectionAdd",
           "OnSectionDelete",
           "OnBeforeSectionDelete",
           "OnEditHide",
           "OnSectionEditShow",
           "OnItemEditShow",
           "OnSectionCaptionChanging",
           "OnSectionCaptionChange",
           "OnItemCaptionChanging",
           "OnItemCaptionChange"} +
         kDrag + kMouseEvents + kKeyEvents + kEnterLeave + kDragEvents + kDockEvents + kSiteEvents + kResizeEvents,
     {{"Sections", "<\nitem\nName = 'First'\nend\nitem\nName = 'Second'\nend>"}, {"ActiveSectionIndex", "1"}},
     {},
     {},
     {},
     // The bar shows a storage's sections instead of its own, which it then does not write.
     {"SectionStorage"}},
    {"TLMDFaceController", "TLMDFaceController", "", {"States"}},
    // A state names setting objects of its controller's pool (the controller's Setup, made by the test).
    // (A new state's kind matches no row of the state table, which reading would make Normal: it is given one.)
    {"TLMDCFCStateObject",
     "TLMDFaceController",
     "States",
     {"Settings"},
     {{"Settings", "('Frame')\nKind = (0 0 0 0 0 0 1)"}}},
    // ButtonFace is of a class without data (what a design tool opens its face editor on): nothing to set.
    {"TLMDMMButtonFaceController",
     "TLMDMMButtonFaceController",
     "",
     {"ButtonFace", "ButtonFaceImageList", "OnChange"},
     {},
     {},
     {"ButtonFace"}},
};

// The "Settings" line of a face controller whose pool holds a bevel named "Frame".
std::string FaceControllerPool(TComponent* Owner) {
    // The form is needed only to have something to write out. It is held by a local pointer, so it
    // ends with this function, and the text is all that leaves it.
    TObjectPtr<TLibraryNamesForm> form(new TLibraryNamesForm(Owner));
    // Made with the form as its owner, as components are, so it needs no deletion of its own and
    // is part of what is written when the form is described.
    auto* controller = new TLMDFaceController(form.get());
    controller->SetName("C");
    // The name has to be the one that the TLMDCFCStateObject row uses: its Settings value is
    // ('Frame'), and a state finds its setting objects in the pool by name. Change the two
    // together.
    controller->SettingObjects()->Add(new TLMDBevel, "Frame");
    // The pool's text is taken from the library's own writer and not typed into the test, so it
    // keeps to whatever form the controller gives its data.
    const std::string text = WriteComponentDescription(form.get());
    // Looks for the opening of the braced value and then, starting there and not at the beginning
    // of the text, for the first closing brace. Binary data in such a description are hex digits
    // between braces, so no brace can occur inside and the first one found ends the value. The two
    // are computed in this order because the second search needs the first result.
    const size_t from = text.find("Settings = {"), to = text.find('}', from);
    // The + 1 keeps the closing brace: with from at 40 and to at 100, 61 characters are taken,
    // positions 40 to 100. The line break ends the property so that the next one starts on a line
    // of its own. If the controller wrote no such value, the result is an empty string, and the
    // row is then left without a pool.
    return from == std::string::npos ? std::string() : text.substr(from, to + 1 - from) + "\n";
}

// One test goes through the whole table: it registers the classes, builds the shared context and
// completes the one row that cannot be written as a constant. Then it hands all rows over in a
// single call. A new row normally needs no change here, unless it names a component class that is
// not registered yet or needs a setup.
TEST(LibraryPublishedNames, EveryNameIsReadFromADescriptionAndWrittenBackEqual) {
    // Declared first so that it is destroyed last: the application, the forms and the controls
    // made below all live inside its lifetime.
    wm::testing::HeadlessApp app;
    // A description names classes as text, and reading can only create those registered under that
    // name. The list therefore has the form itself, each class that kReferences uses and each
    // class in the second field of a row. Items that stand as objects of their own within a list,
    // such as TLMDWaveListItem, are included. Objects that a component creates for itself, such as
    // a bevel or a gradient, are reached by a path and are not listed. Registration has to come
    // before the first description is read.
    RegisterClasses<TLibraryNamesForm, TPopupMenu, TImageList, db::TDataSource, TAction, TActionList, TLMDBitmapList,
                    TLMDBitmapListItem, TLMDBookmarkCont, TLMDButton, TLMDButtonPanel, TLMDCheckBox, TLMDComboBox,
                    TLMDCustomMMButton, TLMDDBNavigator, TLMDDBSpeedButton, TLMDDockButton, TLMDEdit,
                    TLMDEditAutoComplete, TLMDFaceController, TLMDFormDisplay, TLMDFormShape, TLMDGraphicList,
                    TLMDImageList, TLMDImageListConnector, TLMDImageListItem, TLMDInformationLabel, TLMDIniCtrl,
                    TLMDLabel, TLMDLabeledEdit, TLMDLabeledListComboBox, TLMDLabeledMemo, TLMDListComboBox,
                    TLMDMMButtonFaceController, TLMDMemo, TLMDProgressFill, TLMDRadioButton, TLMDScrollBar,
                    TLMDScrollBox, TLMDSectionBar, TLMDSectionBarController, TLMDSectionBarStorage, TLMDSimpleLabel,
                    TLMDSimplePanel, TLMDSpeedButton, TLMDSpinEdit, TLMDStatusBar, TLMDStringList, TLMDStringListItem,
                    TLMDTextButton, TLMDTimerPool, TLMDWaveList, TLMDWaveListItem, TLMDWndProcComponent>();
    // It has no owner, so nothing else frees it and the test does so at the end. It is then the
    // owner passed to the table and to the form in FaceControllerPool.
    TApplication* application = new TApplication(nullptr);
    // Ties together what all rows have in common: the form class with its handlers, the owner and
    // the text of the components that links can point to. In that text RefStrings has two items,
    // so an index into it can be 0 or 1.
    const published_names::TPublishedTable table =
        published_names::MakeTable<TLibraryNamesForm>(application, kReferences);
    // A copy, because kRows is constant and one row still has to be completed. That cannot be done
    // in the table's own initializer, which runs before the test starts, when neither the headless
    // backend nor the application exists.
    std::vector<TPublishedRow> rows = kRows;
    // The row is found by its label, the first field, which just one row has with this value. If
    // that label is renamed, this comparison has to follow. Otherwise no row matches, nothing is
    // reported here, and the state would name a setting object 'Frame' that its controller's pool
    // was never given.
    for (TPublishedRow& row : rows)
        if (row.Class == "TLMDCFCStateObject") row.Setup = FaceControllerPool(application);
    // Some rows give values that only work together. For the spin edit, the text '7' and the
    // suffix ' u' make three characters, well within a MaxLength of 9. ActiveSectionIndex and
    // ActiveThemeIndex are 1, the second place counted from 0, so those rows also describe two
    // items and list them ahead of the index. Keep such values in step when changing one of them.
    published_names::ExpectPublishedRows(table, rows);
    // Comes after the last use of the table, which was made with this application, and before the
    // headless backend goes at the end of the scope.
    Free(application);
}

} // namespace
} // namespace library_names_test
