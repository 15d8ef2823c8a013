// The library's push button (LMDCustomButton.h): settings, painting, hot tracking, repeated clicks, the drop-down
// menu, glyphs from image lists, actions and built-in kinds, and the older stored properties.
#include "controls/LMDCustomButton.h"

#include "controls/LMDApplication.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDConst.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyph.h"
#include "controls/LMDXPStyles.h"
#include "controls/Lmdutils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

using namespace vcl;
using gdi::TRect;

// An owner-drawn push button. Windows asks for painting through CNDrawItem, and DrawItem works out
// the state afresh from the item state and mouseAbove_ before it draws background, face, and
// caption with glyph. Changes of font, caption effects, layout and glyph meet in GetChange, those
// of the image list in GetIMLChange, and both lead to a repaint. The mouse handlers keep
// mouseAbove_ and the repeat timer, whose ticks end in Click. With a menu set, Click fires OnClick
// and runs DropDown, where dropped_ keeps the menu from opening twice.
TLMDCustomButton::TLMDCustomButton(TComponent* AOwner)
    : TButton(AOwner), buttonLayout_(std::make_unique<TLMDButtonLayout>()), canvas_(std::make_unique<TCanvas>()),
      fontFX_(std::make_unique<TLMDFxCaption>()), glyph_(std::make_unique<TLMDGlyph>()) {
    TControlStyle style = ControlStyle();
    style.Include(csReplicatable);
    SetControlStyle(style);
    glyph_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    buttonLayout_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    fontFX_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    imageLink_.OnChange = [this](TObject* Sender) { GetIMLChange(Sender); };
    // Runs this class's SetBounds, since a constructor does not reach an override in a descendant.
    // The handlers are already hooked by now.
    SetBounds(Left(), Top(), 75, 25);
}

TLMDCustomButton::~TLMDCustomButton() {
    // The timer goes first because its callback captures the button. The other handlers do too,
    // and their objects are destroyed only after this body, so they are unhooked before that.
    FreeTimer();
    glyph_->OnChange = nullptr;
    buttonLayout_->OnChange = nullptr;
    fontFX_->OnChange = nullptr;
    imageLink_.OnChange = nullptr;
}

bool TLMDCustomButton::IsLoading() const {
    return ComponentState().Contains(csLoading);
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDCustomButton::SetButtonLayout(TLMDButtonLayout* Value) {
    buttonLayout_->Assign(Value);
}

void TLMDCustomButton::SetFontFX(TLMDFxCaption* Value) {
    fontFX_->Assign(Value);
}

void TLMDCustomButton::SetCtlXP(bool Value) {
    if (ctlXP_ == Value) return;
    ctlXP_ = Value;
    DoThemeChanged();
}

void TLMDCustomButton::SetExtStyle(TLMDUserButtonStyle Value) {
    if (buttonStyle_ == Value) return;
    // ubsExplorerColored is not in this group: it keeps the standard glyph style, although
    // isTransparentSet counts it as transparent.
    const bool explorer = Value == ubsFlatUnColored || Value == ubsNavigator || Value == ubsExplorer;
    glyph_->SetStyle(explorer ? gsExplorer : gsStandard);
    buttonStyle_ = Value;
    Invalidate();
}

void TLMDCustomButton::SetStyle(TLMDNormalButtonStyle Value) {
    // The style is converted by its ordinal, with no table between, so reordering either
    // enumeration changes which look a stored or assigned value selects.
    SetExtStyle(static_cast<TLMDUserButtonStyle>(static_cast<int>(Value)));
}

TBitmap* TLMDCustomButton::Glyph() const {
    return glyph_->Glyph();
}

void TLMDCustomButton::SetGlyph(TBitmap* Value) {
    // An own picture replaces the image list, so the list is let go first: the change it reports
    // runs GetIMLChange, which clears the glyph when IMLEmpty holds and would wipe a picture set
    // before. While loading, both are left as the stream gives them.
    if (!IsLoading() && ImageList()) SetImageList(nullptr);
    glyph_->SetGlyph(Value);
    Invalidate();
}

TLMDNumGlyphs TLMDCustomButton::NumGlyphs() const {
    return glyph_->NumGlyphs();
}

void TLMDCustomButton::SetNumGlyphs(TLMDNumGlyphs Value) {
    if (Value == glyph_->NumGlyphs()) return;
    glyph_->SetNumGlyphs(Value);
    Invalidate();
}

void TLMDCustomButton::SetGlyphKind(TLMDGlyphKind Value) {
    if (glyphKind_ == Value) return;
    // Emptying the glyph is what makes a built-in kind appear, because CNDrawItem fetches the
    // picture only when it finds the glyph empty. During loading the streamed picture stays.
    if (!IsLoading()) glyph_->SetGlyph(nullptr);
    glyphKind_ = Value;
    if (IsLoading()) return;
    if (Value != gkCustom)
        Invalidate(); // the built-in picture is fetched by the next paint
    else
        GetIMLChange(nullptr);
}

void TLMDCustomButton::SetMultiLine(bool Value) {
    if (multiLine_ == Value) return;
    multiLine_ = Value;
    GetChange(nullptr);
}

void TLMDCustomButton::SetUseCaption(bool Value) {
    if (useCaption_ == Value) return;
    useCaption_ = Value;
    GetChange(nullptr);
}

void TLMDCustomButton::SetDropDown(TPopupMenu* Value) {
    if (dropDownMenu_ == Value) return;
    dropDownMenu_ = Value;
    // Asks the menu to report its destruction, so that Notification can set dropDownMenu_ to null
    // before DropDown would use a dead pointer.
    if (Value) Value->FreeNotification(this);
}

bool TLMDCustomButton::GlyphStored() const {
    // Only a picture taken from an image list (gkCustom with a list set) is left out of the
    // stream, since Loaded fetches it again through GetIMLChange.
    return !ImageList() || glyphKind_ != gkCustom;
}

std::string TLMDCustomButton::GetCaption() {
    // Hides the caption from painting only; the control's text itself is untouched.
    return useCaption_ ? GetText() : std::string();
}

bool TLMDCustomButton::UseXP() {
    return ControlSupportsXP() && LMDApplication->GetUseXPThemes() && XPThemesAvailable && ctlXP_;
}

bool TLMDCustomButton::isTransparentSet() {
    // Two places depend on this answer together: WMEraseBkgnd skips the erase, and DrawItem then
    // fills the background itself. A style added here needs both, which it gets by going through
    // this method.
    return buttonStyle_ == ubsExplorer || buttonStyle_ == ubsExplorerColored || buttonStyle_ == ubsOfficeTransp ||
           UseXP();
}

// ---- background --------------------------------------------------------------------------------------------------

TBitmap* TLMDCustomButton::BackBitmap() {
    return LMDBackBitmap(this);
}

bool TLMDCustomButton::BackBitmapCheck() {
    return LMDBackBitmapCheck(this);
}

bool TLMDCustomButton::BackDrawArea(TCanvas* Canvas, const TRect& Rect, const gdi::TPoint& Point, uint16_t) {
    // Returns false when there is no bitmap, so the caller knows that nothing was drawn. Otherwise
    // the piece is copied at its own size: a 75 x 25 Rect whose Point maps to (10, 40) takes {10,
    // 40, 85, 65} of the bitmap.
    TBitmap* back = LMDBackBitmap(this);
    if (!back) return false;
    const gdi::TPoint at = BackMapPoint(Point);
    Canvas->CopyRect(Rect, back->Canvas(), gdi::Bounds(at.X, at.Y, Rect.Width(), Rect.Height()));
    return true;
}

gdi::TPoint TLMDCustomButton::BackMapPoint(const gdi::TPoint& Point) {
    return LMDBackMapPoint(this, Point);
}

gdi::HPALETTE TLMDCustomButton::BackBitmapPalette() {
    return LMDBackBitmapPalette(this);
}

// ---- window and painting -----------------------------------------------------------------------------------------

void TLMDCustomButton::CreateParams(TCreateParams& Params) {
    TButton::CreateParams(Params);
    // The button type is a number in the low bits, not a set of flags, so the old type has to be
    // masked out before the owner-draw type is put in.
    Params.Style = (Params.Style & ~wm::BS_TYPEMASK) | wm::BS_OWNERDRAW;
}

void TLMDCustomButton::SetButtonStyle(bool ADefault) {
    // The window stays owner-drawn: the default look is the face's, drawn at once.
    if (ADefault == active_) return;
    // DrawItem turns active_ into LMD_FACE_ACTIVE, and DropDown reads it before asking for the
    // focus.
    active_ = ADefault;
    if (HandleAllocated()) Repaint();
}

void TLMDCustomButton::CNMeasureItem(TMessage& Message) {
    // The structure belongs to the sender of the message; the size is written into it in place,
    // and the result 1 marks the message as handled.
    auto& mis = *reinterpret_cast<wm::MEASUREITEMSTRUCT*>(Message.LParam);
    mis.itemWidth = static_cast<UINT>(Width());
    mis.itemHeight = static_cast<UINT>(Height());
    Message.Result = 1;
}

void TLMDCustomButton::WMEraseBkgnd(TMessage& Message) {
    if (isTransparentSet()) {
        // Tells Windows that the erase is done. DrawItem covers the whole client area for these
        // styles, and a separate erase would flicker.
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomButton::CNDrawItem(TMessage& Message) {
    Message.Result = 1;
    // A built-in glyph is fetched first; the glyph's change paints the button again.
    if (glyphKind_ != gkCustom && Glyph()->Empty()) {
        RequestDefaultGlyph();
        return;
    }
    DrawItem(*reinterpret_cast<const wm::DRAWITEMSTRUCT*>(Message.LParam));
}

void TLMDCustomButton::DrawItem(const wm::DRAWITEMSTRUCT& DrawItemStruct) {
    // The device context is only borrowed for this one call. Both the normal path and the catch
    // detach it, so the canvas never keeps a context that Windows takes back.
    canvas_->SetHandle(DrawItemStruct.hDC);
    try {
        TRect r = ClientRect();
        // The order sets the precedence: disabled wins over pressed, and pressed over hot. The
        // result stays in state_, which CMMouseEnter reads later.
        if (!Enabled())
            state_ = bsDisabledUp;
        else if (DrawItemStruct.itemState & wm::ODS_SELECTED)
            state_ = bsDown;
        else if (mouseAbove_)
            state_ = bsMouseOver;
        else
            state_ = bsUp;

        unsigned faceFlags = LMD_FACE_WIN31CORNERS;
        if (active_) faceFlags |= LMD_FACE_ACTIVE;
        if (DrawItemStruct.itemState & wm::ODS_FOCUS) faceFlags |= LMD_FACE_FOCUS;
        if (mouseAbove_) faceFlags |= LMD_FACE_HOT;
        if (UseXP()) faceFlags |= LMD_FACE_THEMED;

        if (isTransparentSet()) {
            // The erase was skipped for these styles, so the back bitmap, or failing that the
            // plain colour, has to go down before the face.
            if (BackBitmapCheck())
                BackDrawArea(canvas_.get(), ClientRect(), {0, 0}, 0);
            else {
                canvas_->Brush()->SetStyle(bsSolid);
                canvas_->Brush()->SetColor(Color());
                canvas_->FillRect(ClientRect());
            }
        }
        LMDDrawBtnFaceExt(this, canvas_.get(), mouseAbove_, r, buttonStyle_, state_, faceFlags, Color());

        // The combo look draws neither caption nor glyph. With UseXP on, the face drawn above is
        // already the whole button.
        if (buttonStyle_ != ubsCombo) {
            canvas_->SetFont(Font());
            DrawCaptionAndGlyph(canvas_.get(), r, DrawTextBiDiModeFlags(0));
        } else if (!UseXP()) {
            // The combo look shows only its arrow.
            TLMDButtonLayout arrow;
            arrow.SetArrow(true);
            arrow.SetArrowSize(4);
            arrow.SetArrowIndent(-1);
            if (state_ == bsMouseOver) arrow.SetArrowColor(gdi::clHighlight);
            TLMDDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
            LMDDrawTextAndGlyph(canvas_.get(), "", fontFX_.get(), r, nullptr, nullptr, &arrow, false, true, true,
                                styles, 0);
        }
    } catch (...) {
        canvas_->SetHandle(nullptr);
        throw;
    }
    canvas_->SetHandle(nullptr);
}

void TLMDCustomButton::DrawCaptionAndGlyph(TCanvas* Canvas, const TRect& R, unsigned Flags) {
    TLMDDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    glyph_->DrawButtonGlyphAndText(Canvas, GetCaption(), fontFX_.get(), R, state_, buttonLayout_.get(), styles,
                                   multiLine_, Flags);
}

void TLMDCustomButton::RequestDefaultGlyph() {
    // The picture ends with this method, so the glyph has to take its own copy in SetGlyph. The
    // count is set to 1 first, in case a custom glyph left another one. Setting the glyph reports
    // a change, and GetChange then asks for the paint that CNDrawItem put off.
    TBitmap picture;
    LMDGetGlyphKind(&picture, glyphKind_);
    glyph_->SetNumGlyphs(1);
    glyph_->SetGlyph(&picture);
}

// ---- changes -----------------------------------------------------------------------------------------------------

void TLMDCustomButton::GetChange(TObject* Sender) {
    if (IsLoading()) return;
    // Touching the font or its effects makes the font the button's own. The setters that pass
    // nullptr skip this branch and only repaint.
    if (Sender == Font() || Sender == fontFX_.get()) {
        SetParentFont(false);
        // A font that cannot turn and an angle other than 0 exclude each other, and the later
        // change wins: a new font resets the angle, a new angle replaces the font. Renaming the
        // font comes back here through CMFontChanged with Font() as the sender, which is why that
        // path leaves without its own Invalidate.
        if (fontFX_->Angle() != 0 && !LMDIsTrueTypeFont(Font())) {
            // Only outline fonts turn: the rotation goes, or the font becomes one that turns.
            if (Sender == Font())
                fontFX_->SetAngle(0);
            else {
                Font()->SetName(LMD_DEFAULTFONT);
                return;
            }
        }
    }
    Invalidate();
}

void TLMDCustomButton::GetIMLChange(TObject*) {
    // A built-in kind outranks the image list, so changes of the list are ignored until
    // SetGlyphKind goes back to gkCustom and calls this method.
    if (glyphKind_ != gkCustom) return;
    if (IMLEmpty())
        glyph_->SetGlyph(nullptr);
    else {
        TBitmap picture;
        // Index 1 is the published ListIndex and index 0 the ImageIndex, so the list comes first
        // in this call and the picture within it second.
        ImageList()->GetBitmapItem(GetIndex(1), GetIndex(0), &picture);
        glyph_->SetGlyph(&picture);
    }
    Invalidate();
}

void TLMDCustomButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // The cast gives null for a sender that is no TCustomAction, and a built-in kind is not
    // overwritten by the action's picture.
    if (glyphKind_ == gkCustom && action) glyph_->FollowAction(action);
}

void TLMDCustomButton::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    GetChange(Font());
}

void TLMDCustomButton::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

void TLMDCustomButton::CMLMDThemeChanged(TMessage&) {
    DoThemeChanged();
}

// ---- mouse -------------------------------------------------------------------------------------------------------

void TLMDCustomButton::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDesigning)) return;
    // state_ is what the last paint or leave set, so no enter event comes while the button is
    // pressed or disabled. The exit event has no such condition.
    if (state_ == bsUp) OnMouseEnter(this);
    if (!mouseAbove_) {
        mouseAbove_ = true;
        Invalidate();
    }
}

void TLMDCustomButton::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDesigning)) return;
    OnMouseExit(this);
    if (mouseAbove_) {
        mouseAbove_ = false;
        // Set here rather than left to the next paint: if the mouse comes back before that paint,
        // state_ would still be bsMouseOver and CMMouseEnter would not fire its event.
        state_ = bsUp;
        Invalidate();
    }
    if (hideHint_ && Application) Application->HideHint();
}

void TLMDCustomButton::CMVisibleChanged(TMessage& Message) {
    if (!Visible()) {
        // A hidden button may get neither a mouse leave nor a button release, so the hot look and
        // the repeat timer are ended here.
        mouseAbove_ = false;
        FreeTimer();
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomButton::WMLButtonDown(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The first tick waits for the delay, then DoRepeatedClick changes to the shorter interval.
    // With the defaults 500 and 100, a button held down clicks after about 500, 600, 700 ms and so
    // on. A timer already running is kept.
    if (repeatedClick_ && !repeatTimer_)
        repeatTimer_.reset(New<TLMDTimer>(
            repeatingDelay_, [this](TObject* Sender) { ExecuteRepeatedClick(Sender); }, true, useGlobalTimer_));
}

void TLMDCustomButton::WMLButtonUp(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (repeatedClick_) FreeTimer();
}

void TLMDCustomButton::WMLButtonDblClk(TMessage& Message) {
    // A fast second press is a press.
    Perform(wm::WM_LBUTTONDOWN, Message.WParam, Message.LParam);
}

void TLMDCustomButton::ExecuteRepeatedClick(TObject*) {
    // Dragging off the button only pauses the clicks: the timer runs on, and they resume when the
    // mouse returns with the button still held.
    if (mouseAbove_) DoRepeatedClick();
}

void TLMDCustomButton::DoRepeatedClick() {
    // The interval is set before Click, because a click handler that hides the button leads to
    // FreeTimer, which empties repeatTimer_.
    if (repeatTimer_) repeatTimer_->SetInterval(repeatingInterval_);
    Click();
}

void TLMDCustomButton::FreeTimer() {
    if (!repeatTimer_) return;
    // The handler is detached and the timer stopped before its release, so no further tick reaches
    // the button. With no timer the method does nothing, which lets callers use it freely.
    repeatTimer_->OnTimer = nullptr;
    repeatTimer_->SetEnabled(false);
    repeatTimer_.reset();
}

// ---- click and drop-down -----------------------------------------------------------------------------------------

void TLMDCustomButton::Click() {
    // On the menu path OnClick is fired directly and TButton::Click is not called, so anything
    // that method does beyond the event does not happen here. A click while the menu is already
    // open takes the ordinary path.
    if (dropDownMenu_ && !dropped_) {
        if (OnClick) OnClick(this);
        DropDown();
    } else {
        TButton::Click();
    }
}

void TLMDCustomButton::DropDown() {
    if (!dropDownMenu_ || dropped_) return;
    if (!active_ && CanFocus()) SetFocus();
    // Popup does not return until the menu closes, so the pressed look is set and painted at once
    // beforehand.
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::BM_SETSTATE, 1, 0);
    Repaint();
    // Set before OnDropDown, so that a handler which calls Click or DropDown does not open a
    // second menu.
    dropped_ = true;
    OnDropDown(this);
    // For a 75 x 25 button with indent 0 the menu opens at client point (0, 25), just below, or at
    // (75, 0) with DropDownRight. The indent shifts it along the edge.
    const gdi::TPoint at =
        dropDownRight_ ? ClientToScreen({Width(), dropDownIndent_}) : ClientToScreen({dropDownIndent_, Height()});
    dropDownMenu_->PopupComponent = this;
    try {
        dropDownMenu_->Popup(at.X, at.Y);
    } catch (...) {
        dropped_ = false;
        throw;
    }
    // The mouse messages that closed the menu are not the button's.
    if (HandleAllocated()) {
        wm::MSG msg;
        // Left in the queue, a press on the button that closed the menu would arrive as a new
        // click and open it again. The filter takes mouse messages of this window only.
        while (wm::PeekMessage(&msg, Handle(), wm::WM_MOUSEFIRST, wm::WM_MOUSELAST, wm::PM_REMOVE)) {
        }
    }
    // Any window of this thread that still holds the mouse capture is told to end its mode, so
    // later mouse input is not sent to it.
    if (HWND capture = wm::GetCapture()) wm::SendMessage(capture, wm::WM_CANCELMODE, 0, 0);
    dropped_ = false;
    state_ = bsUp;
    // The handle is checked anew, as a menu command may have destroyed the window in the meantime.
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::BM_SETSTATE, 0, 0);
}

// ---- bounds, streams, notices ------------------------------------------------------------------------------------

void TLMDCustomButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The old values are compared with what the inherited call really set, not with the arguments,
    // since it may adjust them. A move from (10, 10) to (20, 10) at the same size reports bcPos
    // alone, and an unchanged rectangle reports nothing.
    const int oldLeft = Left(), oldTop = Top(), oldWidth = Width(), oldHeight = Height();
    TButton::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (IsLoading()) return;
    TLMDBoundsChangeStates changes;
    if (Left() != oldLeft || Top() != oldTop) changes.Include(bcPos);
    if (Width() != oldWidth || Height() != oldHeight) changes.Include(bcSize);
    if (!changes.Empty()) BoundsChange(changes);
}

void TLMDCustomButton::DefineProperties(TFiler& Filer) {
    TButton::DefineProperties(Filer);
    imageLink_.DefineProperties(Filer);
    // Older descriptions: "Style" (nbsAutoDetect, nbsWin31, nbsWin40) and "ExtStyle" (the style names, with the
    // themed names of older versions).
    Filer.DefineProperty(
        "Style",
        [this](TReader& r) {
            // Accepts a name either from the string table or from the enumeration's type
            // information. nbsWin40 becomes ubsDelphi and the other two become ubsWin40; an
            // unknown name leaves the style alone. With no writer given, the property is only
            // read.
            const std::string ident = r.ReadIdent();
            for (int i = 0; i < static_cast<int>(TLMDNormalBtnStyleString.size()); ++i)
                if (ident == TLMDNormalBtnStyleString[static_cast<size_t>(i)] ||
                    ident == EnumTypeInfo(static_cast<TLMDNormalButtonStyle*>(nullptr)).NameOf(i)) {
                    SetExtStyle(i == nbsWin40 ? ubsDelphi : ubsWin40);
                    return;
                }
        },
        nullptr, false);
    Filer.DefineProperty(
        "ExtStyle",
        [this](TReader& r) {
            // Both locals start from the present settings, so whatever LMDButtonReadExtStyle does
            // not set stays as it is. This property is read-only in the same way.
            TLMDUserButtonStyle style = buttonStyle_;
            bool xp = ctlXP_;
            LMDButtonReadExtStyle(&r, style, xp);
            SetExtStyle(style);
            if (xp != ctlXP_) SetCtlXP(xp);
        },
        nullptr, false);
}

void TLMDCustomButton::Loaded() {
    TButton::Loaded();
    // A list may be resolved only after the button's own properties were read, so its picture is
    // fetched once loading has ended.
    if (imageLink_.CollectionList()) GetIMLChange(nullptr);
}

void TLMDCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
    TButton::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == dropDownMenu_) dropDownMenu_ = nullptr;
    imageLink_.Removed(AComponent);
}

// ---- description -------------------------------------------------------------------------------------------------

void TLMDCustomButton::DescribeClass(TClassBuilder& p) {
    using C = TLMDCustomButton;
    p.Message(CN_DRAWITEM, &C::CNDrawItem);
    p.Message(CN_MEASUREITEM, &C::CNMeasureItem);
    p.Message(CM_MOUSEENTER, &C::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &C::CMMouseLeave);
    p.Message(CM_ENABLEDCHANGED, &C::CMEnabledChanged);
    p.Message(CM_FONTCHANGED, &C::CMFontChanged);
    p.Message(CM_VISIBLECHANGED, &C::CMVisibleChanged);
    p.Message(CM_LMDTHEMECHANGED, &C::CMLMDThemeChanged);
    p.Message(wm::WM_LBUTTONDOWN, &C::WMLButtonDown);
    p.Message(wm::WM_LBUTTONUP, &C::WMLButtonUp);
    p.Message(wm::WM_LBUTTONDBLCLK, &C::WMLButtonDblClk);
    p.Message(wm::WM_ERASEBKGND, &C::WMEraseBkgnd);
    // A property equal to its default is not written to the stream, so the defaults given here
    // have to match the initial field values; a mismatch would lose a setting on reload.
    p.Prop("CtlXP", &C::CtlXP, &C::SetCtlXP).Default(true);
    p.Prop("ButtonLayout", &C::ButtonLayout, &C::SetButtonLayout);
    p.Prop("ButtonStyle", &C::ButtonStyle, &C::SetExtStyle).Default(ubsWin40);
    p.Prop("FontFX", &C::FontFX, &C::SetFontFX);
    p.Prop("Glyph", &C::Glyph, &C::SetGlyph).Stored(&C::GlyphStored);
    p.Prop("HideHint", &C::HideHint, &C::SetHideHint).Default(true);
    p.Prop("UseCaption", &C::UseCaption, &C::SetUseCaption).Default(true);
    p.Prop("ImageList", &C::ImageList, &C::SetImageList).Stored(&C::ImageListStored);
    // ImageIndex and ListIndex share one getter and setter and differ only in the last argument;
    // GetIMLChange relies on the same numbering.
    p.Prop("ImageIndex", &C::GetIndex, &C::SetIndex, 0).Default(0);
    p.Prop("ListIndex", &C::GetIndex, &C::SetIndex, 1).Default(0);
    p.Prop("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(false);
    p.Prop("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs).Default(1);
    p.Prop("RepeatedClick", &C::RepeatedClick, &C::SetRepeatedClick).Default(false);
    p.Prop("RepeatingInterval", &C::RepeatingInterval, &C::SetRepeatingInterval).Default(100);
    p.Prop("RepeatingDelay", &C::RepeatingDelay, &C::SetRepeatingDelay).Default(500);
    p.Prop("UseGlobalTimer", &C::UseGlobalTimer, &C::SetUseGlobalTimer).Default(false);
    p.Prop("OnMouseEnter", &C::OnMouseEnter);
    p.Prop("OnMouseExit", &C::OnMouseExit);
    TWinControl::Publish(p, {"Color", "ParentColor"});
}

void TLMDCustomButton::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomButton;
    // These properties are opt-in, so a descendant publishes just those it names. Names not known
    // here go on to TWinControl one at a time, which lets a list mix both kinds.
    for (std::string_view name : Names) {
        if (name == "DropDownMenu")
            p.Prop("DropDownMenu", &C::DropDownMenu, &C::SetDropDown);
        else if (name == "DropDownIndent")
            p.Prop("DropDownIndent", &C::DropDownIndent, &C::SetDropDownIndent).Default(0);
        else if (name == "DropDownRight")
            p.Prop("DropDownRight", &C::DropDownRight, &C::SetDropDownRight).Default(false);
        else if (name == "OnDropDown")
            p.Prop("OnDropDown", &C::OnDropDown);
        else if (name == "GlyphKind")
            p.Prop("GlyphKind", &C::GlyphKind, &C::SetGlyphKind).Default(gkCustom);
        else
            TWinControl::Publish(p, {name});
    }
}

void TLMDButton::DescribeClass(TClassBuilder& p) {
    // GlyphKind is not in this list, so this class does not publish it here, although Publish
    // knows the name.
    Publish(p, {"DropDownMenu", "DropDownIndent", "DropDownRight", "OnDropDown"});
}
