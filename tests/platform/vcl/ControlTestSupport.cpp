// The test controls (ControlTestSupport.h).
#include "ControlTestSupport.h"

namespace ctltest {

// Keeps one event log for the test controls, lets descriptions build those controls, and holds the
// fixture that owns the loaded tree. Each DescribeClass lists the properties, handlers and
// messages its class offers, which is how a description can set a field or bind an event to one of
// the root's handlers by name. Paints, handlers and message methods append through Note, so a test
// can compare the order of events as well as their content. The log is a function-local static
// that outlives a single test, so the fixture's constructor empties it; the same constructor
// registers the classes, which must come before Load reads a description naming them.
Lines& Log() {
    static Lines log;
    return log;
}

namespace {

// The component is dereferenced without a check, so callers must pass a live one. A paint of a
// control named Panel1 gives "paint Panel1".
void Note(const std::string& what, const TComponent* c) {
    Log().push_back(what + " " + c->Name());
}

} // namespace

// ---- TTestRoot ---------------------------------------------------------------------------------------------------

TTestRoot::TTestRoot(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + csAcceptsControls);
    SetVisible(false);
    SetColor(gdi::clWhite);
    Font()->SetColor(gdi::clBlack);
}

void TTestRoot::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "Caption", "Color", "Font", "Visible", "OnClick", "OnResize"});
    // The defaults stated here repeat the member initialisers in the class, so the two must be
    // changed together.
    p.Prop("Framed", &TTestRoot::Framed).Default(false);
    p.Prop("Lines", &TTestRoot::Lines).Default(false);
    VCL_METHODS(p, TTestRoot, Changed, Clicked, DblClicked, Dropped, Entered, Exited, Resized);
    p.Message(CM_DIALOGKEY, &TTestRoot::CMDialogKey);
}

void TTestRoot::CMDialogKey(TMessage& Message) {
    // GetKeyState is negative while a key is down, so this test means "Alt is up". With Alt held,
    // no key is handled here and the message goes to the base class.
    if (wm::GetKeyState(wm::VK_MENU) >= 0) {
        TWinControl* active = FocusedControl();
        switch (Message.WParam) {
        case wm::VK_TAB:
            // Ctrl+Tab breaks out to the base class. For plain Tab the second argument is the
            // direction, forward while Shift is up, and the last one limits the search to tab
            // stops.
            if (wm::GetKeyState(wm::VK_CONTROL) >= 0) {
                SelectNext(active, wm::GetKeyState(wm::VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            break;
        case wm::VK_LEFT:
        case wm::VK_RIGHT:
        case wm::VK_UP:
        case wm::VK_DOWN:
            // Right and Down go forward, Left and Up backward, starting from the focused control's
            // own parent; the final false lets controls without a tab stop take part. If nothing
            // or the root itself has the focus, Result stays as it came, and the arrow still does
            // not reach the base class.
            if (active && active != this && active->Parent()) {
                active->Parent()->SelectNext(active, Message.WParam == wm::VK_RIGHT || Message.WParam == wm::VK_DOWN,
                                             false);
                Message.Result = 1;
            }
            return;
        default: break;
        }
    }
    // The handler search starts at the base class; starting at this class would find this method
    // again.
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TTestRoot::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // The base class has filled in the parameters by now, so the child style and parent window it
    // may have chosen are replaced here to make a top-level window.
    Params.Style &= ~wm::WS_CHILD;
    // Framed is read only while the window is being created; changing it later leaves an existing
    // window's frame as it is.
    Params.Style |= wm::WS_POPUP | (Framed ? wm::WS_CAPTION | wm::WS_THICKFRAME : 0);
    Params.WndParent = nullptr;
}

void TTestRoot::Paint() {
    // Logged before the Lines test, so a paint that draws nothing still counts.
    Note("paint", this);
    if (!Lines) return;
    TCanvas* c = Canvas();
    c->Pen()->SetColor(Font()->Color());
    const TRect r = ClientRect();
    // A client area from 0 to 5 gets lines at 0, 2 and 4. LineTo leaves out its end point, so
    // ending at r.Right covers the row exactly.
    for (int y = r.Top; y < r.Bottom; y += 2) {
        c->MoveTo(r.Left, y);
        c->LineTo(r.Right, y);
    }
}

void TTestRoot::Changed(TObject* Sender) {
    // The cast is unchecked here and in the handlers below, so they may be bound only to events
    // whose Sender is a component.
    Note("change", static_cast<TComponent*>(Sender));
}
void TTestRoot::Clicked(TObject* Sender) {
    Note("click", static_cast<TComponent*>(Sender));
}
void TTestRoot::DblClicked(TObject* Sender) {
    Note("dblclick", static_cast<TComponent*>(Sender));
}
void TTestRoot::Dropped(TObject* Sender) {
    Note("dropdown", static_cast<TComponent*>(Sender));
}
void TTestRoot::Entered(TObject* Sender) {
    Note("enter", static_cast<TComponent*>(Sender));
}
void TTestRoot::Exited(TObject* Sender) {
    Note("exit", static_cast<TComponent*>(Sender));
}
void TTestRoot::Resized(TObject* Sender) {
    Note("resize", static_cast<TComponent*>(Sender));
}

// ---- TTestPanel --------------------------------------------------------------------------------------------------

TTestPanel::TTestPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + csAcceptsControls);
    SetBounds(0, 0, 50, 30);
}

void TTestPanel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align",      "Anchors", "BiDiMode",       "Caption",     "Color",       "Constraints", "Ctl3D",
                "Enabled",    "Font",    "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",  "TabOrder",
                "TabStop",    "Visible", "OnClick",        "OnDblClick",  "OnEnter",     "OnExit",      "OnKeyDown",
                "OnKeyPress", "OnKeyUp", "OnMouseDown",    "OnMouseMove", "OnMouseUp",   "OnResize"});
    p.Prop("Framed", &TTestPanel::Framed).Default(false);
    p.Prop("Answer", &TTestPanel::Answer).Default(0);
    p.Prop("Inset", &TTestPanel::Inset).Default(0);
    p.Message(CM_MOUSEENTER, &TTestPanel::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TTestPanel::CMMouseLeave);
    p.Message(WM_TESTPING, &TTestPanel::TestPing);
}

void TTestPanel::Paint() {
    Note("paint", this);
    TCanvas* c = Canvas();
    if (Framed) {
        // FrameRect draws with the brush, not the pen, so the font colour has to go into the
        // brush.
        c->Brush()->SetColor(Font()->Color());
        c->FrameRect(ClientRect());
    }
    if (const std::string caption = Caption(); !caption.empty()) {
        c->SetFont(Font());
        // After framing, the brush still holds the font colour; a solid brush would put the
        // caption on a background of its own colour.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(4, 3, caption);
    }
}

void TTestPanel::AdjustClientRect(TRect& Rect) {
    // With Inset 5 a 50 by 30 client area shrinks to 5, 5, 45, 25, which leaves 40 by 20.
    gdi::InflateRect(Rect, -Inset, -Inset);
}

void TTestPanel::CMMouseEnter(TMessage& Message) {
    // The base class goes first, so whatever its handling logs stands before this control's own
    // entry.
    DispatchFrom(ClassOf<inherited>(), Message);
    Note("mouse-enter", this);
}

void TTestPanel::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Note("mouse-leave", this);
}

void TTestPanel::TestPing(TMessage& Message) {
    Note("ping", this);
    // With the default Answer of 0 the result looks like that of an unanswered message; a test
    // that must tell them apart sets another value or looks for the "ping" entry.
    Message.Result = Answer;
}

// ---- TTestShape --------------------------------------------------------------------------------------------------

TTestShape::TTestShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 10, 10);
}

void TTestShape::DescribeClass(TClassBuilder& p) {
    Publish(p,
            {"Align", "Anchors", "BiDiMode", "Color", "Constraints", "Enabled", "Font", "ParentBiDiMode", "ParentColor",
             "ParentFont", "Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
    p.Prop("Filled", &TTestShape::Filled).Default(true);
    p.Prop("Opaque", &TTestShape::Opaque, &TTestShape::SetOpaque).Default(false);
    p.Prop("Answer", &TTestShape::Answer).Default(0);
    p.Message(CM_MOUSEENTER, &TTestShape::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TTestShape::CMMouseLeave);
    p.Message(WM_TESTPING, &TTestShape::TestPing);
}

void TTestShape::SetOpaque(bool Value) {
    // The style flag is the only storage for the property, and the other style flags are kept. No
    // repaint is requested here.
    SetControlStyle(Value ? ControlStyle() + csOpaque : ControlStyle() - csOpaque);
}

void TTestShape::SetColorQuietly(TColor Value) {
    quietColor_ = Value;
}

void TTestShape::Paint() {
    Note("paint", this);
    TCanvas* c = Canvas();
    // Any quiet colour other than clNone wins over Color in each paint, so a later change of Color
    // stays unseen until the quiet colour is set back to clNone.
    c->Brush()->SetColor(quietColor_ != gdi::clNone ? quietColor_ : Color());
    if (Filled)
        c->FillRect(ClientRect());
    else
        c->FrameRect(ClientRect());
}

void TTestShape::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Note("mouse-enter", this);
}

void TTestShape::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Note("mouse-leave", this);
}

void TTestShape::TestPing(TMessage& Message) {
    Note("ping", this);
    Message.Result = Answer;
}

// ---- TTestEdit ---------------------------------------------------------------------------------------------------

TTestEdit::TTestEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 60, 20);
}

void TTestEdit::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Anchors", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "TabOrder", "TabStop", "Text",
                "Visible", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    p.Prop("OnChange", &TTestEdit::OnChange);
    p.Message(CM_TEXTCHANGED, &TTestEdit::CMTextChanged);
}

void TTestEdit::CMTextChanged(TMessage& Message) {
    // The base class handles the change before OnChange fires, so a handler runs with that work
    // already done.
    DispatchFrom(ClassOf<inherited>(), Message);
    OnChange(this);
}

// ---- the fixture -------------------------------------------------------------------------------------------------

ControlTest::ControlTest() {
    RegisterClasses<TTestRoot, TTestPanel, TTestShape, TTestEdit>();
    Log().clear();
}

ControlTest::~ControlTest() {
    // A destructor's body runs before the members are destroyed, so the controls go while the
    // headless application still exists.
    Free(root_);
}

TTestRoot* ControlTest::Load(std::string_view description) {
    // A second Load replaces the first tree, so pointers obtained from an earlier Load or Find are
    // dead afterwards.
    Free(root_);
    root_ = New<TTestRoot>(nullptr);
    // root_ is already set, so the destructor still frees the root if reading throws. The log is
    // not cleared here: events fired during loading stay in it.
    ReadComponentDescription(root_, description, "test");
    return root_;
}

} // namespace ctltest
