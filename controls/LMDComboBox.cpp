// TLMDComboBox (LMDComboBox.h): the published properties, the framework's combo box's with the library's own.
#include "controls/LMDComboBox.h"

using namespace vcl;

// Properties bound with Prop name their accessors here; those passed to Publish are inherited ones
// raised by name, so a misspelt name is not caught by the compiler. Default does not set a value:
// it states which value streaming may leave out, and so has to agree with what the constructor
// sets.
void TLMDComboBox::DescribeClass(TClassBuilder& p) {
    using C = TLMDComboBox;
    p.Prop("Style", &C::Style, &C::SetStyle).Default(csDropDown);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors", "Color", "Constraints", "Ctl3D", "DragCursor", "DragKind",
                "DragMode"});
    p.Prop("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
    // GetInteger and SetInteger serve two properties, told apart by the last argument: 0 is
    // DropDownWidth, 1 is MRUMax. GetBoolean and SetBoolean do the same for Flat (0) and MRUList
    // (1).
    p.Prop("DropDownWidth", &C::GetInteger, &C::SetInteger, 0).Default(0);
    Publish(p, {"Enabled"});
    p.Prop("Flat", &C::GetBoolean, &C::SetBoolean, 0).Default(false);
    // The cast picks the const getter by its signature, since the bare name FocusControl would not
    // tell the compiler which overload is meant.
    p.Prop("FocusControl", static_cast<vcl::TWinControl* (C::*)() const>(&C::FocusControl), &C::SetFocusControl);
    Publish(p, {"Font", "ImeMode", "ImeName"});
    p.Prop("Interval", &C::Interval, &C::SetInterval).Default(1500);
    // The reader is handed a const object, so the lambda casts the const away to call
    // ItemHeight().
    p.Prop<C>(
         "ItemHeight", [](const C& c) { return const_cast<C&>(c).ItemHeight(); },
         [](C& c, int v) { c.SetItemHeight(v); })
        .Default(16);
    p.Prop("Items", &C::Items, &C::SetItems);
    p.Prop("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0);
    p.Prop("MRUList", &C::GetBoolean, &C::SetBoolean, 1).Default(false);
    p.Prop("MRUMax", &C::GetInteger, &C::SetInteger, 1).Default(5);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
    p.Prop("Search", &C::Search, &C::SetSearch).Default(false);
    Publish(p, {"ShowHint"});
    p.Prop("Sorted", &C::Sorted, &C::SetSorted).Default(false);
    Publish(p, {"TabOrder", "TabStop", "Text"});
    p.Prop("UseGlobalTimer", &C::UseGlobalTimer, &C::SetUseGlobalTimer).Default(false);
    Publish(p, {"Visible"});
    p.Prop("OnChange", &C::OnChange);
    Publish(p, {"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver"});
    p.Prop("OnDrawItem", &C::OnDrawItem);
    p.Prop("OnDropDown", &C::OnDropDown);
    p.Prop("OnEditClick", &C::OnEditClick);
    Publish(p, {"OnEndDrag"});
    Publish(p, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    p.Prop("OnMeasureItem", &C::OnMeasureItem);
    Publish(p, {"OnMouseDown", "OnMouseMove", "OnMouseUp"});
    p.Prop("OnSelect", &C::OnSelect);
    Publish(p, {"OnStartDrag", "OnEndDock", "OnStartDock"});
    // These three are already published by name above; only their defaults are restated, so the
    // calls have to follow the Publish calls that bring the names in.
    p.Redeclare<C, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<C, bool>("ParentColor").Default(false);
    p.Redeclare<C, bool>("TabStop").Default(true);
}
