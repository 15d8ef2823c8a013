// The control classes every form, library control and grid derives from: TControl (a rectangle on its parent with
// a font, a colour, a text and mouse events), TWinControl (a control with a window of the window layer, children,
// alignment, tab order, focus and keys), TGraphicControl (a windowless control its parent paints) and
// TCustomControl (a windowed control that paints itself on its own canvas), with TControlCanvas and the size
// constraints.
//
// Messages reach a control through one chain: the window's procedure (an object-bound WNDPROC of the window layer,
// so a hook that subclasses the window wraps the control's own handling) -> MainWndProc -> WindowProc (replaceable,
// for hooks at the object level) -> WndProc -> Dispatch (message methods registered by number) -> DefaultHandler,
// which for a windowed control is the window class's own procedure (DefWindowProc for the framework's classes).
// Perform sends a message into that chain without a window, so graphic controls take messages too.
//
// Windows exist on demand: a control gets its window when it is shown inside a shown root, or when its Handle is
// asked for. Everything a control publishes lives in the object, so destroying and re-creating a window
// (RecreateWnd) keeps bounds, text, colours, fonts, children and their z-order. A root (a control without a parent)
// shows itself when it is a top-level window (its CreateParams have no WS_CHILD) or is hosted in a window of its
// own (ParentWindow).
//
// The component messages (CM_*, Messages.h) carry changes down the tree: a changed font, colour or Ctl3D goes to
// each child as CM_PARENTFONTCHANGED, CM_PARENTCOLORCHANGED, CM_PARENTCTL3DCHANGED, and a child whose ParentFont
// (ParentColor, ParentCtl3D) is set takes its parent's. Setting Text sends WM_SETTEXT then CM_TEXTCHANGED. While a
// description loads (csLoading) no OnResize fires and alignment waits until the end.
//
// Not here: forms, the application and the screen (their own classes), the standard controls.
//
// Sources: Controls.cpp (TControl, its properties and canvases), Controls_Align.cpp (bounds, client area, alignment,
// anchors), Controls_Input.cpp (mouse and keys), Controls_Paint.cpp (invalidation and painting), Controls_Drag.cpp
// (drag and dock drags), Controls_WinControl.cpp (TWinControl: the window's life, its procedure, showing, focus).
#pragma once

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Graphics.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

using gdi::HDC;
using wm::DWORD;
using wm::HWND;
using wm::LPARAM;
using wm::LRESULT;
using wm::UINT;
using wm::WPARAM;

class TControl;
class TWinControl;
class TPopupMenu;
class TControlActionLink;
// How a control makes the link to its action (a descendant's link class: ActionLinkClassOf<TFooActionLink>()).
using TControlActionLinkClass = TControlActionLink* (*)(TControl* Client);

VCL_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
VCL_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = rtl::TSet<TAnchorKind>;
VCL_ENUM(TControlStyleFlag, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
         csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
         csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents)
using TControlStyle = rtl::TSet<TControlStyleFlag>;
VCL_ENUM(TControlStateFlag, csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
         csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csRecreating)
using TControlState = rtl::TSet<TControlStateFlag>;
VCL_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
// The border styles of forms; controls with a border take the first two (TBorderStyle).
VCL_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;
VCL_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
using TLeftRight = TAlignment;
// The reading order and alignment of a control's text (BiDiMode): left to right; right to left, text aligned to the
// right and the scroll bar on the left; right to left without the alignment; the reading order alone.
VCL_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)

// What closes a modal form: the button chosen (the message box answers' numbers).
using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                              mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;
VCL_ENUM(TShiftStateFlag, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = rtl::TSet<TShiftStateFlag>;

// The bevel a windowed control may draw round its client area, in its non-client area (BevelKind, BevelEdges,
// BevelInner, BevelOuter, BevelWidth): each cut of it (none, lowered, raised, or room without a line), which edges it
// runs along, and how it looks (none, tiled: the edges as the system draws them, soft: the top-left colours of the
// two lines swapped, flat: the shadow and face colours). Scoped cuts: the component library has enumerators of these
// names of its own.
enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
VCL_ENUM_NAMES(TPanelBevel, bvNone, bvLowered, bvRaised, bvSpace)
using TBevelCut = TPanelBevel;
VCL_ENUM(TBevelKind, bkNone, bkTile, bkSoft, bkFlat)
VCL_ENUM(TBevelEdge, beLeft, beTop, beRight, beBottom)
using TBevelEdges = rtl::TSet<TBevelEdge>;

// The anchors an alignment implies (setting Align sets them).
TAnchors AnchorAlign(TAlign Align);

// ---- drag and drop -----------------------------------------------------------------------------------------------

VCL_ENUM(TDragMode, dmManual, dmAutomatic)
VCL_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
VCL_ENUM(TDragKind, dkDrag, dkDock)
// The input method a control asks the desktop for while it has the focus: imDisable switches it off, every other
// mode leaves it on (the desktop decides what it composes). The name of a particular input method is kept for the
// descriptions that set one; the desktop's own choice stays.
VCL_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
         imSHanguel, imHanguel)
using TImeName = std::string;

// What is being dragged. A control's OnStartDrag may make one of its own (the drag frees it when it ends); without
// one the drag makes a TDragControlObject for the control. Targets hear the drag's source as the object's control
// when it has one, else as the object.
class TDragObject : public TObject {
    VCL_CLASS(TDragObject, TObject)
public:
    // The cursor shown over a target that accepts (or refuses) the drag.
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    // The drag ended: dropped on Target when Accepted.
    virtual void Finished(TObject* /*Target*/, int /*X*/, int /*Y*/, bool /*Accepted*/) {}
    // The screen point the drag is at, and the control under it.
    TPoint DragPos;
    TControl* DragTarget = nullptr;
};

class TBaseDragControlObject : public TDragObject {
    VCL_CLASS(TBaseDragControlObject, TDragObject)
public:
    explicit TBaseDragControlObject(TControl* AControl) : Control(AControl) {}
    TControl* Control;
};

// Dragging a control: its DragCursor over a target that accepts, crNoDrop elsewhere.
class TDragControlObject : public TBaseDragControlObject {
    VCL_CLASS(TDragControlObject, TBaseDragControlObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
};

// Dragging a control whose DragKind is dkDock: the drag runs as any other (targets hear DragOver and DragDrop), with
// OnStartDock and OnEndDock instead of OnStartDrag and OnEndDrag. Nothing docks: no site takes the control in.
class TDragDockObject : public TBaseDragControlObject {
    VCL_CLASS(TDragDockObject, TBaseDragControlObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
};

using TDragOverEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDockEvent = TEvent<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockDropEvent = TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TDockOverEvent =
    TEvent<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TGetSiteInfoEvent =
    TEvent<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>;
using TUnDockEvent = TEvent<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;

using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = TEvent<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TKeyEvent = TEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
// A context menu asked for at MousePos (client coordinates; (-1, -1) when asked from the keyboard): Handled stops the
// control's popup menu from showing.
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
// A new size asked for: the handler may change it, or refuse it (Resize false).
using TCanResizeEvent = TEvent<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
// The size limits about to be applied (0: none): the handler may narrow them.
using TConstrainedResizeEvent =
    TEvent<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
// A typed character as WM_CHAR brings it: a Unicode code point (0 drops it).
using TKeyPressEvent = TEvent<void(TObject* Sender, char32_t& Key)>;

namespace msg {
inline constexpr const char* SParentRequired = "Control '%s' has no parent window";
inline constexpr const char* SControlParentSetToSelf = "A control cannot have itself as its parent";
inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr const char* SWindowDCError = "Error creating window device context";
} // namespace msg

// The shift state of a mouse message's key flags (MK_*).
TShiftState KeysToShiftState(WPARAM Keys);
// The shift state of a key message's key data (Shift and Ctrl as the message found them, Alt from bit 29).
TShiftState KeyDataToShiftState(LPARAM KeyData);

// ---- size constraints --------------------------------------------------------------------------------------------

// Limits on a control's size; 0 means no limit. A maximum below the minimum pulls the minimum down with it (and a
// minimum above the maximum pushes the maximum up). Negative values count as 0.
class TSizeConstraints : public TPersistent {
    VCL_CLASS(TSizeConstraints, TPersistent)
public:
    explicit TSizeConstraints(TControl* Control) : control_(Control) {}
    static void DescribeClass(TClassBuilder& p);
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

    int MaxHeight() const { return maxHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MinHeight() const { return minHeight_; }
    int MinWidth() const { return minWidth_; }
    void SetMaxHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMinHeight(int Value);
    void SetMinWidth(int Value);
    TControl* Control() const { return control_; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    TControl* control_;
    int maxHeight_ = 0, maxWidth_ = 0, minHeight_ = 0, minWidth_ = 0;
};

// ---- the canvas of a control -------------------------------------------------------------------------------------

// A canvas bound to a control: its DC is the control's (a graphic control's is its parent's, moved to the control
// and clipped to it), made when first drawn with and released after the message being handled, so no DC outlives
// a message. During WM_PAINT the control's paint handler gives the canvas the paint DC instead.
class TControlCanvas : public TCanvas {
    VCL_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;

    TControl* Control() const { return control_; }
    void SetControl(TControl* Value);
    // Releases the DC this canvas made (not one it was given).
    void FreeHandle();
    void UpdateTextFlags();

protected:
    void CreateHandle() override;

private:
    TControl* control_ = nullptr;
    HDC deviceContext_ = nullptr;
    HWND windowHandle_ = nullptr;
};

// Releases the DCs every control canvas made (the window procedure of each control calls it after each message).
void FreeDeviceContexts();

// ---- TControl ----------------------------------------------------------------------------------------------------

class TControl : public TComponent {
    VCL_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    static void DescribeClass(TClassBuilder& p);

    // ---- the tree ----
    TWinControl* Parent() const { return parent_; }
    // Raises EInvalidOperation "A control cannot have itself as its parent" for itself or one of its own children.
    virtual void SetParent(TWinControl* AParent);
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    // ---- messages ----
    // The object-level procedure: WndProc unless a hook replaced it (keep the old one and call it on).
    wm::TWndMethod WindowProc;
    // Sends a message into WindowProc, with or without a window; returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // The text messages of a control without a window (WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETTEXT).
    void DefaultHandler(TMessage& Message) override;

    // ---- place and size ----
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
    void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
    void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
    void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
    // Applies the constraints (and CanResize), moves the control and realigns its parent.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetBoundsRect(const TRect& Rect) { SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); }
    // The client rectangle at (0, 0): the whole control here, the window's client area for windowed controls.
    virtual TRect GetClientRect();
    TRect ClientRect() { return GetClientRect(); }
    int ClientWidth() { return GetClientRect().Width(); }
    int ClientHeight() { return GetClientRect().Height(); }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    // Where the client area's (0, 0) is on the screen; raises "Control '%s' has no parent window" without one.
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(TPoint Point);
    TPoint ScreenToClient(TPoint Point);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* Constraints() const { return constraints_.get(); }
    void SetConstraints(TSizeConstraints* Value) { constraints_->Assign(Value); }

    // ---- state ----
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    void Show();
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool Value);
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle Value) { controlStyle_ = Value; }
    TControlState ControlState() const { return controlState_; }
    void SetControlState(TControlState Value) { controlState_ = Value; }

    // ---- text, font, colour, hint, cursor, menu ----
    std::string GetText();
    void SetText(const std::string& Value);
    std::string Text() { return GetText(); }
    std::string Caption() { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    int GetTextLen();

    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* Value) { font_->Assign(Value); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool Value);
    bool IsFontStored() const { return !parentFont_; }
    bool IsColorStored() const { return !parentColor_; }

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value) { hint_ = Value; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool Value);
    bool IsShowHintStored() const { return !parentShowHint_; }

    // Right-to-left reading (BiDiMode), inherited from the parent while ParentBiDiMode is set, as the font is; setting
    // BiDiMode clears ParentBiDiMode. The window layer reads every language's text, so the modes take effect
    // everywhere: UseRightToLeftReading for every mode but bdLeftToRight, UseRightToLeftAlignment for bdRightToLeft,
    // UseRightToLeftScrollBar for bdRightToLeft and bdRightToLeftNoAlign.
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool Value);
    bool IsBiDiModeStored() const { return !parentBiDiMode_; }
    bool UseRightToLeftReading() const { return biDiMode_ != bdLeftToRight; }
    // A data-aware control narrows it to the fields it mirrors.
    virtual bool UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }
    bool UseRightToLeftScrollBar() const { return biDiMode_ == bdRightToLeft || biDiMode_ == bdRightToLeftNoAlign; }
    // The text alignment as it shows: left and right swapped under UseRightToLeftAlignment.
    TAlignment DrawTextBiDiAlignment(TAlignment Alignment) const;
    // DrawText flags for the control's text: DT_RTLREADING added under UseRightToLeftReading, and DT_LEFT and
    // DT_RIGHT exchanged under UseRightToLeftAlignment (DT_CENTER stays).
    unsigned DrawTextBiDiModeFlags(unsigned Flags) const;
    // Only the reading order: DT_RTLREADING under UseRightToLeftReading, else 0.
    unsigned DrawTextBiDiModeFlagsReadingOnly() const;

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* Value);
    // The help topic of the control: kept and streamed for the descriptions that set it; nothing here shows help.
    int HelpContext = 0;

    // ---- painting ----
    // Marks the control's area for painting by the next WM_PAINT.
    virtual void Invalidate();
    // Paints the control now and presents it: an opaque graphic control paints itself at once through its
    // parent's DC, anything else is invalidated; then its parent's window is updated.
    virtual void Repaint();
    // Paints what waits for painting in the window the control is drawn in.
    virtual void Update();
    void Refresh() { Repaint(); }

    // ---- z-order ----
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);

    // ---- mouse ----
    bool MouseCapture();
    void SetMouseCapture(bool Value);
    virtual void Click();
    virtual void DblClick();

    // ---- the action ----
    // The action the control shows and executes when clicked (its caption, enabled state, hint, visibility and
    // OnClick come from it while they are linked).
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TControlActionLink* ActionLink() const { return actionLink_.get(); }

    // ---- drag and drop ----
    // Starts dragging this control: at once, or (not Immediate) once the pointer has moved Threshold pixels (-1:
    // the system's drag distance) with the button held. OnStartDrag runs now; the drag follows the pointer over the
    // controls beneath it (each asked DragOver), and ends when the button is released (dropped on a target that
    // accepts, with DragDrop, else cancelled), with Escape or EndDrag (cancelled); OnEndDrag then runs with the
    // target dropped on (nullptr when none). Only one drag runs at a time.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // Ends the running drag of this control: dropped where it is (when the target there accepts) or cancelled.
    void EndDrag(bool Drop);
    bool Dragging() const;
    TDragMode DragMode() const { return dragMode_; }
    virtual void SetDragMode(TDragMode Value) { dragMode_ = Value; }
    TCursor DragCursor = crDrag;
    TDragKind DragKind = dkDrag;
    // As a target: whether the drag of Source may be dropped at (X, Y) (client coordinates). The base accepts when
    // OnDragOver is assigned and leaves Accept to it.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    // As a target: Source was dropped at (X, Y).
    virtual void DragDrop(TObject* Source, int X, int Y);
    // As the source: OnStartDrag, and OnEndDrag with the target (nullptr: cancelled).
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    // The same for a control dragged with DragKind dkDock: OnStartDock, and OnEndDock.
    virtual void DoStartDock(TDragDockObject*& DragObject);
    virtual void DoEndDock(TObject* Target, int X, int Y);

    // The action's values taken into the control (CheckDefaults: only where the control has its default value, as
    // while a description loads).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

    // ---- loading ----
    void Loaded() override;
    void ReadState(TReader& Reader) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;
    // A right click in the client area or the context-menu key (WM_CONTEXTMENU), before the popup menu shows.
    TContextPopupEvent OnContextPopup;
    // Every change of the bounds asks CanResize and ConstrainedResize, which fire these.
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;

    // Named properties for a descendant's published section, as the framework's "property Align;" redeclarations:
    // TControl::Publish(p, {"Align", "Color", "Font", "ParentColor", "ParentFont", "OnClick"}). Left, Top, Width,
    // Height, Cursor and Hint are published by TControl itself. Properties are declared in the order given (give
    // Align before Anchors: setting Align sets the anchors). Names: Action Align Anchors Caption Color Constraints
    // BiDiMode DragCursor DragKind DragMode Enabled Font HelpContext ParentBiDiMode ParentColor ParentFont
    // ParentShowHint PopupMenu ShowHint Text Visible
    // OnCanResize OnClick OnConstrainedResize OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag
    // OnMouseDown OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown OnMouseWheelUp OnResize OnStartDock
    // OnStartDrag. An unknown name raises EPropertyError.
    static void Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names);

protected:
    virtual void WndProc(TMessage& Message);

    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The wheel: OnMouseWheel first; unless it handled the turn, every full notch (WHEEL_DELTA) is a DoMouseWheelUp
    // or DoMouseWheelDown (part turns add up). True when the control used it.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    // DoMouseWheel for a control that takes every turn and moves a step a notch, its part turns adding up in Left (a
    // turn the other way starting afresh, wm::WheelLines): OnMouseWheel first; unless it handled the turn, each step
    // is a DoMouseWheelUp or DoMouseWheelDown. True.
    bool DoMouseWheelSteps(int& Left, TShiftState Shift, int WheelDelta, TPoint MousePos);
    // Where a wheel message goes first (CM_MOUSEWHEEL to this control). WM_MOUSEWHEEL comes to the control under the
    // pointer; while a drop-down is open, to the focused control that opened it.
    virtual void MouseWheelHandler(TMessage& Message);
    virtual void Resize();
    virtual void VisibleChanging() {}
    // May change the size asked for; false refuses the change. The base asks OnCanResize.
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    // Lets a control narrow its constraints before they are applied. The base fires OnConstrainedResize.
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    // A context menu asked for at MousePos (client coordinates, (-1, -1) from the keyboard): fires OnContextPopup.
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    // CanResize, then the constraints; false when the size is refused.
    bool CheckNewSize(int& NewWidth, int& NewHeight);
    // Re-applies bounds and constraints (after the constraints changed).
    virtual void AdjustSize();
    void RequestAlign();
    // Invalidates the control's area on its parent's window; the background is erased unless something opaque
    // covers it.
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    // Remembers where the control stands relative to its parent's edges, for its anchors.
    void UpdateAnchorRules();
    void UpdateBoundsRect(const TRect& R);
    virtual void SetZOrderPosition(int Position);
    // The DC a canvas bound to this control draws with; WindowHandle receives the window it belongs to.
    virtual HDC GetDeviceContext(HWND& WindowHandle);
    // The menu the control pops up (a control without one passes the request to its parent).
    virtual TPopupMenu* GetPopupMenu();
    // The kind of link the control makes to an action.
    virtual TControlActionLinkClass GetActionLinkClass();
    // Tells the root that a control is about to take the mouse (the focused control hears CM_CANCELMODE).
    void SendCancelMode(TControl* Sender);

    // Message methods.
    void WMLButtonDown(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMRButtonDblClk(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    void WMMButtonDown(TMessage& Message);
    void WMMButtonDblClk(TMessage& Message);
    void WMMButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void WMWindowPosChanged(TMessage& Message);
    void WMCancelMode(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMParentColorChanged(TMessage& Message);
    void CMParentShowHintChanged(TMessage& Message);
    void CMBiDiModeChanged(TMessage& Message);
    void CMParentBiDiModeChanged(TMessage& Message);
    void CMHitTest(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMMouseWheel(TMessage& Message);
    void CMSysColorChange(TMessage& Message);

private:
    friend class TWinControl;
    friend class TControlCanvas;
    void FontChanged();
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    TPoint anchorRules_;
    TPoint originalParentSize_;
    bool anchorMove_ = false;
    std::unique_ptr<TSizeConstraints> constraints_;
    bool visible_ = true;
    bool enabled_ = true;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState controlState_;
    std::string text_;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    TColor color_ = gdi::clWindow;
    bool parentColor_ = true;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    int wheelAccumulator_ = 0;
    TDragMode dragMode_ = dmManual;
    std::unique_ptr<TControlActionLink> actionLink_;
};

// ---- action links of controls ------------------------------------------------------------------------------------

// A control's link to its action: a value is linked while the control's equals the action's; the link sets the
// control's caption, enabled state, hint, visibility and OnClick as the action's change.
class TControlActionLink : public TActionLink {
    VCL_CLASS(TControlActionLink, TActionLink)
public:
    explicit TControlActionLink(TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }
    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const std::string& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const std::string& Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;

protected:
    // A descendant that keeps its client as a more derived class assigns it in its own constructor too.
    virtual void AssignClient(TObject* AClient);
    TControl* Client = nullptr;
};

class TWinControlActionLink : public TControlActionLink {
    VCL_CLASS(TWinControlActionLink, TControlActionLink)
public:
    using TControlActionLink::TControlActionLink;
};

template <class T> TControlActionLinkClass ActionLinkClassOf() {
    return [](TControl* Client) -> TControlActionLink* { return new T(Client); };
}

// ---- TWinControl -------------------------------------------------------------------------------------------------

// What CreateWnd makes a window from. WindowClass.lpfnWndProc is the procedure messages go to after the control's
// own handling (DefWindowProc, or the procedure of a class CreateSubClass copied); WinClassName names the class the
// window is registered under (the control's class name unless a descendant chooses another).
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    wm::WNDCLASS WindowClass;
    std::string WinClassName;
};

class TWinControl : public TControl {
    VCL_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    static void DescribeClass(TClassBuilder& p);

    // ---- the window ----
    // The window, made first (with the parents' windows) when there is none.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded();
    // Destroys the window and its children's; they come back on demand with everything the objects hold.
    void DestroyHandle();
    // Destroys and makes the window again (after a change of style), keeping focus where it was.
    void RecreateWnd();
    // The window a root control lives in when it has no parent control.
    HWND ParentWindow() const { return parentWindow_; }
    void SetParentWindow(HWND Value);
    // The window is shown (made visible by UpdateShowing; a child stays Showing while its parent is hidden).
    bool Showing() const { return showing_; }
    // Brings the windows in line with Visible, from the root down (makes the windows of what is shown).
    void UpdateControlState();
    TBrush* Brush() const { return brush_.get(); }
    void DefaultHandler(TMessage& Message) override;
    // The window procedure the control's own handling passes messages on to.
    wm::WNDPROC DefWndProc() const { return defWndProc_; }
    // The window the control's topmost parent control lives in (its ParentWindow), else that control's own window.
    HWND GetTopParentHandle();

    // ---- children ----
    // The graphic children first (in their z-order, bottom first), then the windowed ones (likewise).
    int ControlCount() const { return static_cast<int>(controls_.size() + winControls_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TControl* Controls(int Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    // The control or one of its descendants.
    bool ContainsControl(const TControl* Control) const;
    // The child at a client point that is visible, takes hits and (unless AllowDisabled) is enabled; windowed
    // children count only with AllowWinControls; the topmost wins.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false);
    // Hands the message to each child's WindowProc in turn until one answers with a non-zero result.
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);

    // ---- alignment ----
    void DisableAlign() { ++alignLevel_; }
    void EnableAlign();
    void Realign() { AlignControl(nullptr); }
    // Asks the parents to show this control (a page control shows the page it is on).
    virtual void ShowControl(TControl* AControl);

    // ---- focus and tab order ----
    virtual bool CanFocus();
    virtual bool Focused();
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when the control cannot take it.
    virtual void SetFocus();
    int TabOrder() const;
    void SetTabOrder(int Value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool Value);
    // The windowed controls inside this one in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    // The root's record of where the focus is (forms keep their active control here): sends CM_EXIT up from the
    // control that had it and CM_ENTER down to the new one; false when a handler moved the focus meanwhile.
    virtual bool SetFocusedControl(TWinControl* Control);
    // Called on the root when Control goes away or can no longer hold the focus.
    virtual void DefocusControl(TWinControl* Control, bool Removing);
    // Called on the root to give Control the keyboard focus (forms remember it as their active control).
    virtual void FocusControl(TWinControl* Control);
    TWinControl* FocusedControl() const { return focusedControl_; }

    // A root that sees its controls' keys first (a form with KeyPreview): OnKeyDown, OnKeyPress and OnKeyUp of the
    // root run before the focused control's, and a key the root clears goes no further.
    virtual bool WantsKeyPreview() const { return false; }

    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool Value);
    bool IsCtl3DStored() const { return !parentCtl3D_; }

    // ---- the bevel in the non-client area ----
    // With a BevelKind other than bkNone, BevelOuter and BevelInner (each that is not bvNone) take BevelWidth pixels
    // on every edge in BevelEdges, off the client area, inside the window's own border: the outer line at the
    // bevel's outer edge, the inner one BevelWidth pixels further in (bvSpace takes its room and draws no line; the
    // room is in the control's colour). The scroll bars lie inside the bevel. A change re-measures and repaints the
    // frame.
    TBevelEdges BevelEdges() const { return bevelEdges_; }
    void SetBevelEdges(TBevelEdges Value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    TBevelKind BevelKind() const { return bevelKind_; }
    void SetBevelKind(TBevelKind Value);
    // At least 1.
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value);
    // The bevel's thickness on each edge in BevelEdges (0 with bkNone).
    int BevelEdgeSize() const;
    // Rect without the bevel's thickness on the edges in BevelEdges: what lies inside the bevel.
    TRect InsideBevel(TRect Rect) const;

    // ---- automatic size ----
    // The control's size follows its visible children: its right and bottom edges keep to the children's farthest
    // right and bottom edges (with the frame around the client area), whenever a child moves or changes size and when
    // it is switched on. Without a visible child the size stays as it is.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);

    // ---- overrides ----
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TRect GetClientRect() override;
    TPoint ClientOrigin() override;
    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    void SetZOrder(bool TopMost) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void ReadState(TReader& Reader) override;
    void Loaded() override;
    // The window goes while the whole object is there to answer its last messages.
    void BeforeDestruction() override;

    // Paints the children (graphic controls in z-order from First, then the frames of framed windowed children)
    // into DC.
    void PaintControls(HDC DC, TControl* First);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // ---- docking ----
    // Kept and streamed for the descriptions that set them: no control docks into another here, so none of the site
    // events fires.
    bool DockSite = false;
    bool UseDockManager = false;
    TDockDropEvent OnDockDrop;
    TDockOverEvent OnDockOver;
    TGetSiteInfoEvent OnGetSiteInfo;
    TUnDockEvent OnUnDock;

    // ---- input method ----
    // The desktop's input method serves the control's window while it (or a window inside it) has the focus, unless
    // ImeMode is imDisable.
    TImeMode ImeMode() const { return imeMode_; }
    virtual void SetImeMode(TImeMode Value);
    const TImeName& ImeName() const { return imeName_; }
    virtual void SetImeName(const TImeName& Value) { imeName_ = Value; }

    // TControl::Publish plus Ctl3D ParentCtl3D TabOrder TabStop OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp, DockSite
    // UseDockManager ImeMode ImeName OnDockDrop OnDockOver OnGetSiteInfo OnUnDock, AutoSize, and BevelEdges
    // BevelInner BevelOuter BevelKind BevelWidth.
    static void Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names);

protected:
    void WndProc(TMessage& Message) override;
    // What the window is made of; descendants add styles (and call the inherited one first). The right-to-left
    // styles come from BiDiMode: WS_EX_RTLREADING, WS_EX_LEFTSCROLLBAR, and under UseRightToLeftAlignment
    // WS_EX_RIGHT for a control whose text is left-aligned (GetControlsAlignment).
    virtual void CreateParams(TCreateParams& Params);
    // The alignment of the control's own text, as right-to-left alignment mirrors it: left by default.
    virtual TAlignment GetControlsAlignment() const { return taLeftJustify; }
    // Takes the window class of an existing class (its procedure becomes DefWndProc), so the control's window
    // behaves as that class's with the control's handling on top.
    void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
    virtual void CreateHandle();
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    // Positions the children by Align and Anchors inside Rect (the client rectangle, narrowed by AdjustClientRect).
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& /*Rect*/) {}
    void AlignControl(TControl* AControl);
    // The client size anchors are measured against: the window's, or without a window the size its frame would
    // leave.
    virtual TPoint AnchorClientSize();
    void AdjustSize() override;
    void SetZOrderPosition(int Position) override;
    HDC GetDeviceContext(HWND& WindowHandle) override;
    // The handle of the next windowed child above Control that has a window (HWND_TOP when none).
    HWND PrecedingWindow(TWinControl* Control) const;
    void UpdateShowing();
    void UpdateBounds();
    void RemoveFocus(bool Removing);

    virtual void DoEnter();
    virtual void DoExit();
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char32_t& Key);

    // Painting: the default paint of the window class (for the framework's own classes, nothing).
    virtual void PaintWindow(HDC DC);
    // WM_PAINT with graphic children: paints the window where no opaque child covers it, then the children.
    void PaintHandler(TMessage& Message);
    // Key messages: OnKeyDown, OnKeyPress, OnKeyUp first; a key they clear (0) goes no further.
    bool DoKeyDown(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    bool DoKeyUp(TMessage& Message);

    // Message methods.
    void WMPaint(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    // The bevel: taken off the client area after the window's own frame, drawn after it.
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMMove(TMessage& Message);
    void WMWindowPosChanging(TMessage& Message);
    void WMWindowPosChanged(TMessage& Message);
    void WMSysColorChange(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMKeyUp(TMessage& Message);
    void WMChar(TMessage& Message);
    void WMSetCursor(TMessage& Message);
    void CMCursorChanged(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message);
    void CMParentCtl3DChanged(TMessage& Message);
    void CMShowHintChanged(TMessage& Message);
    void CMBiDiModeChanged(TMessage& Message);
    void CMSysColorChange(TMessage& Message);
    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CMRecreateWnd(TMessage& Message);
    void CMInvalidate(TMessage& Message);
    // Notifications of child windows go back to their controls (CN_ messages).
    void WMCommand(TMessage& Message);
    void WMDrawItem(TMessage& Message);
    void WMMeasureItem(TMessage& Message);
    void WMCtlColor(TMessage& Message);
    void WMScroll(TMessage& Message);
    // WM_NOTIFY goes back to the control that sent it as CN_NOTIFY.
    void WMNotify(TMessage& Message);
    // A control's colours for the window class's painting: the font's colour on the control's colour.
    void CNCtlColor(TMessage& Message);
    // Keys before dispatch: Tab, the arrows, Enter and Escape that the window does not want go to the form as
    // CM_DIALOGKEY; characters it does not want, and Alt with a character, as CM_DIALOGCHAR.
    void CNKeyDown(TMessage& Message);
    void CNChar(TMessage& Message);
    void CNSysChar(TMessage& Message);
    // Dialog keys and characters, and focus changes, go on to every child.
    void CMDialogKey(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMFocusChanged(TMessage& Message);

private:
    friend class TControl;
    // The procedure of the framework's window classes: the first message of a new window binds it to the control
    // being created (the window's procedure becomes the control's object instance).
    static LRESULT InitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void MainWndProc(TMessage& Message);
    void Insert(TControl* AControl);
    void Remove(TControl* AControl);
    void UpdateTabOrder(int Value);
    void FixupTabList();
    void UpdateRecreatingFlag(bool Recreating);
    bool IsTopLevelRoot();
    bool IsControlMouseMsg(TMessage& Message);
    bool SendFocusMessage(HWND Window, UINT Msg);
    void HoldPostedMessages();
    void ReleaseHeldMessages();
    void BevelChanged();
    // The size AutoSize asks for (the size as it is without a visible child).
    void AutoSizeBounds(int& NewWidth, int& NewHeight);

    HWND handle_ = nullptr;
    HWND parentWindow_ = nullptr;
    wm::WNDPROC objectInstance_;
    wm::WNDPROC defWndProc_;
    std::vector<TControl*> controls_;       // graphic children, bottom first
    std::vector<TWinControl*> winControls_; // windowed children, bottom first
    std::vector<TWinControl*> tabList_;
    std::unique_ptr<TBrush> brush_;
    bool showing_ = false;
    int alignLevel_ = 0;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    bool ctl3D_ = true;
    bool parentCtl3D_ = true;
    TImeMode imeMode_ = imDontCare;
    TImeName imeName_;
    TBevelEdges bevelEdges_{beLeft, beTop, beRight, beBottom};
    TBevelCut bevelInner_ = TBevelCut::bvRaised;
    TBevelCut bevelOuter_ = TBevelCut::bvLowered;
    TBevelKind bevelKind_ = bkNone;
    int bevelWidth_ = 1;
    bool autoSize_ = false;
    bool autoSizing_ = false;
    TWinControl* focusedControl_ = nullptr; // kept by the root only
    int focusCount_ = 0;                    // focus changes the root went through, to detect one in a handler
    HWND heldMessages_ = nullptr;           // the queued messages of a window being re-created
};

// The control a window belongs to, or nullptr.
TWinControl* FindControl(HWND Handle);
// The topmost windowed control above a control (itself for a root): the form that hears its dialog keys.
TWinControl* GetParentRoot(TControl* Control);
// What the application's message loop does with a key message it took from the queue, before translating and
// dispatching it: the control of the focused window (a window inside a control, such as a combo box's edit part, counts
// as its control) hears it first as CN_KEYDOWN, CN_CHAR ... True when the control (or its form) handled it there; the
// message is then not dispatched.
bool IsKeyMsg(wm::MSG& Msg);
// The control whose window is at a screen point (the nearest with a control, going up from the window there).
TWinControl* FindVCLWindow(TPoint Pos);
// The control at a screen point: the windowed one there or its graphic child at that point.
TControl* FindDragTarget(TPoint Pos, bool AllowDisabled);

// The control that has the mouse: a windowed control whose window has the capture, or the graphic child of it that
// took it (its parent's window holds the capture on its behalf). Setting nullptr releases the capture.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

// The application's handling of an exception that escapes a control's message handling (called inside the catch,
// so std::current_exception() is the exception). Without one the exception goes on to whoever sent or dispatched
// the message.
using THandleExceptionProc = std::function<void(TObject* Sender)>;
void SetHandleExceptionProc(THandleExceptionProc Proc);

// ---- TGraphicControl and TCustomControl --------------------------------------------------------------------------

// A windowless control: its parent paints it after the parent's own paint, in z-order, through a canvas moved to
// the control and clipped to it. An opaque control (csOpaque) hides the parent beneath it, so the parent neither
// erases nor paints there; a transparent one is painted over what the parent painted.
class TGraphicControl : public TControl {
    VCL_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    static void DescribeClass(TClassBuilder& p);

    TCanvas* Canvas() const { return canvas_.get(); }

protected:
    virtual void Paint() {}
    void WMPaint(TMessage& Message);

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// A windowed control that paints itself: WM_PAINT gives its canvas the paint DC and calls Paint, then the parent's
// share of the painting goes to the graphic children.
class TCustomControl : public TWinControl {
    VCL_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    static void DescribeClass(TClassBuilder& p);

    TCanvas* Canvas() const { return canvas_.get(); }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;
    void WMPaint(TMessage& Message);

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

} // namespace vcl
