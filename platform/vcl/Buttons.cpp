// Speed buttons, bit buttons and the glyph and caption layout they share (Buttons.h).
#include "platform/vcl/Buttons.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrlsPrivate.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <functional>

namespace vcl {

// ---- the glyph -----------------------------------------------------------------------------------------------------

// A button's glyph bitmap and its images, cut and masked once per change.
class TButtonGlyph {
public:
    // The handler also catches edits made straight on the bitmap that Glyph() hands out, not just
    // those made through SetGlyph, so the cut images cannot outlive the pixels they came from.
    TButtonGlyph() : glyph_(std::make_unique<TBitmap>()) {
        glyph_->OnChange = [this](TObject*) { Changed(); };
    }
    // The handler captures this, so it is taken off before the members go. images_ is destroyed
    // before glyph_, and a late change report would reach Changed with images_ already gone.
    ~TButtonGlyph() { glyph_->OnChange = nullptr; }

    TBitmap* Glyph() const { return glyph_.get(); }
    // The bitmap object stays the same for the life of the button. Value is assigned into it and
    // the pointer itself is not kept. Null shrinks the bitmap to nothing, which Images treats as
    // having no glyph.
    void SetGlyph(TBitmap* Value) {
        if (Value)
            glyph_->Assign(Value);
        else
            glyph_->SetSize(0, 0);
        // Called whether or not the bitmap has reported the change itself; a second call finds
        // images_ already empty and merely repeats OnChange.
        Changed();
    }
    int NumGlyphs() const { return numGlyphs_; }
    // The clamp keeps the divisor in Images between 1 and 4: 0 becomes 1 and 9 becomes 4. A new
    // count changes where the bitmap is cut, so this goes through Changed and not through Set.
    void SetNumGlyphs(int Value) {
        Value = std::clamp(Value, 1, 4);
        if (Value == numGlyphs_) return;
        numGlyphs_ = Value;
        Changed();
    }
    // Where the glyph stands beside the caption; Margin -1 centres them, Spacing -1 spreads them evenly (Margin
    // below -1 is refused).
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout Value) { Set(layout_, Value); }
    int Margin() const { return margin_; }
    void SetMargin(int Value) {
        if (Value >= -1) Set(margin_, Value);
    }
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value) { Set(spacing_, Value); }
    // The button repaints.
    std::function<void()> OnChange;

    // Lays out the glyph and the caption in Client (moved by Offset) and draws them in the look of State. BiDiFlags
    // are the button's DrawTextBiDiModeFlags(0): with DT_RIGHT (a button that aligns right to left) the glyph's left
    // and right places exchange, with DT_RTLREADING the caption reads right to left.
    void Draw(TCanvas* Canvas, const TRect& Client, TPoint Offset, const std::string& Caption, TButtonState State,
              unsigned BiDiFlags) {
        // Mirroring and the -1 values are resolved in local copies for this one paint. Writing
        // them back would turn a centred button into one with a fixed margin.
        TButtonLayout Layout = layout_;
        int Margin = margin_, Spacing = spacing_;
        if (BiDiFlags & gdi::DT_RIGHT) {
            if (Layout == blGlyphLeft)
                Layout = blGlyphRight;
            else if (Layout == blGlyphRight)
                Layout = blGlyphLeft;
        }
        const unsigned reading = BiDiFlags & gdi::DT_RTLREADING;
        // Must run before the glyph is measured, because it may create images_. Without a usable
        // glyph images_ stays null and the size counts as 0 by 0.
        Images();
        const TSize glyph = images_ ? TSize{images_->Width(), images_->Height()} : TSize{0, 0};
        TRect text{0, 0, Client.Width(), 0};
        if (!Caption.empty())
            detail::CanvasDrawText(Canvas, Caption, text, gdi::DT_CALCRECT | gdi::DT_SINGLELINE | reading);
        // An empty caption is never measured, so text still holds the full client width; its size
        // is set to zero here instead.
        const TSize textSize{Caption.empty() ? 0 : text.Width(), Caption.empty() ? 0 : text.Height()};
        // The rest works along one axis, the one on which glyph and caption follow each other: the
        // width for left and right, the height for top and bottom. On the other axis each part is
        // simply centred.
        const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
        const int along = horizontal ? Client.Width() : Client.Height();
        const int glyphAlong = horizontal ? glyph.cx : glyph.cy;
        const int textAlong = horizontal ? textSize.cx : textSize.cy;
        // A glyph or caption standing alone has no gap. This also replaces a Spacing of -1, so a
        // lone glyph is centred: 23 pixels with a 16 pixel glyph give (23 - 16 + 1) / 2 = 4.
        if (glyphAlong == 0 || textAlong == 0) Spacing = 0;
        if (Margin == -1) {
            if (Spacing == -1) {
                // The free space is split in three: before, between and after. With 100 pixels, a
                // glyph of 16 and a caption of 30, margin and spacing are both 54 / 3 = 18.
                Margin = (along - glyphAlong - textAlong) / 3;
                Spacing = Margin;
            } else {
                // Centres glyph, gap and caption as one block; the + 1 puts an odd pixel before
                // it. With 75 pixels, a glyph of 16, a gap of 4 and a caption of 30, 25 are free,
                // so 13 go before and 12 after.
                Margin = (along - glyphAlong - Spacing - textAlong + 1) / 2;
            }
        } else if (Spacing == -1) {
            // The margin is fixed, so the caption is centred in what the glyph leaves. With 100
            // pixels, margin 10, glyph 16 and caption 30, the gap is 44 / 2 = 22, and 22 pixels
            // remain after the caption.
            Spacing = (along - Margin - glyphAlong - textAlong) / 2;
        }
        int glyphAt = Margin, textAt = Margin + glyphAlong + Spacing;
        // These layouts measure the margin from the far edge and place the caption before the
        // glyph. With 100 pixels, margin 10, glyph 16, gap 4 and caption 30, the glyph starts at
        // 74 and the caption at 40.
        if (Layout == blGlyphRight || Layout == blGlyphBottom) {
            glyphAt = along - Margin - glyphAlong;
            textAt = glyphAt - Spacing - textAlong;
        }
        // The offset goes into the origin shared by both parts, so a pressed button moves glyph
        // and caption together and the space between them stays the same.
        const int left = Client.Left + Offset.X, top = Client.Top + Offset.Y;
        TPoint glyphPos, textPos;
        if (horizontal) {
            glyphPos = {left + glyphAt, top + (Client.Height() - glyph.cy + 1) / 2};
            textPos = {left + textAt, top + (Client.Height() - textSize.cy + 1) / 2};
        } else {
            glyphPos = {left + (Client.Width() - glyph.cx + 1) / 2, top + glyphAt};
            textPos = {left + (Client.Width() - textSize.cx + 1) / 2, top + textAt};
        }
        if (images_) DrawImage(Canvas, glyphPos, State);
        if (!Caption.empty()) {
            TRect r{textPos.X, textPos.Y, textPos.X + textSize.cx, textPos.Y + textSize.cy};
            DrawCaption(Canvas, Caption, r, State == TButtonState::bsDisabled, reading);
        }
    }

private:
    void Changed() {
        // The images go before the notice, so a handler that paints at once cuts new ones from the
        // changed bitmap.
        images_.reset();
        if (OnChange) OnChange();
    }
    // A changed layout value repaints; the images stay.
    template <class T> void Set(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        if (OnChange) OnChange();
    }

    // The images, cut from the glyph when first needed.
    void Images() {
        if (images_ || glyph_->Empty()) return;
        // The division drops any remainder: a bitmap 35 pixels wide with two images is cut at 17.
        // One 3 pixels wide with four images gives 0, and the button is then laid out as if it had
        // no glyph.
        const int width = glyph_->Width() / numGlyphs_;
        if (width <= 0) return;
        images_.reset(new TImageList(nullptr));
        // The image size has to be set before the bitmap is added, since the list cuts the strip
        // into pieces of that size.
        images_->SetWidth(width);
        images_->SetHeight(glyph_->Height());
        images_->AddMasked(glyph_.get(), gdi::clDefault);
    }

    // Images are chosen by position: 0 up, 1 disabled, 2 down, 3 held down. The test is against
    // the number really in the list, so with two images a pressed button falls back to image 0.
    // With a single image the disabled look is asked of the list through the enabled argument.
    void DrawImage(TCanvas* Canvas, TPoint At, TButtonState State) {
        const int count = images_->Count();
        int index = 0;
        bool enabled = true;
        switch (State) {
        case TButtonState::bsDisabled:
            if (count > 1)
                index = 1;
            else
                enabled = false;
            break;
        case TButtonState::bsDown: index = count > 2 ? 2 : 0; break;
        case TButtonState::bsExclusive: index = count > 3 ? 3 : 0; break;
        case TButtonState::bsUp: break;
        }
        images_->Draw(Canvas, At.X, At.Y, index, enabled);
    }

    static void DrawCaption(TCanvas* Canvas, const std::string& Caption, TRect r, bool disabled, unsigned reading) {
        // A clear brush keeps the text output from filling a background box over the button face.
        Canvas->Brush()->SetStyle(bsClear);
        const unsigned kFlags = gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | reading;
        // The disabled caption looks engraved: a highlight copy goes one pixel down and right,
        // then the shadow copy is drawn over it at the original place. The order matters because
        // the two overlap, and r has to be moved back in between.
        if (disabled) {
            gdi::OffsetRect(r, 1, 1);
            Canvas->Font()->SetColor(gdi::clBtnHighlight);
            detail::CanvasDrawText(Canvas, Caption, r, kFlags);
            gdi::OffsetRect(r, -1, -1);
            Canvas->Font()->SetColor(gdi::clBtnShadow);
        }
        detail::CanvasDrawText(Canvas, Caption, r, kFlags);
    }

    std::unique_ptr<TBitmap> glyph_;
    int numGlyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    // Null until the first Draw that needs it, after every Changed, and for as long as the bitmap
    // is empty or too narrow to cut.
    TObjectPtr<TImageList> images_;
};

// The glyph properties of a glyph button (VCL_BUTTON_GLYPH_PROPERTIES), kept by its glyph_.
#define BUTTONS_GLYPH_PROPERTIES(Button)                                                                               \
    TBitmap* Button::Glyph() const {                                                                                   \
        return glyph_->Glyph();                                                                                        \
    }                                                                                                                  \
    void Button::SetGlyph(TBitmap* Value) {                                                                            \
        glyph_->SetGlyph(Value);                                                                                       \
    }                                                                                                                  \
    TButtonLayout Button::Layout() const {                                                                             \
        return glyph_->Layout();                                                                                       \
    }                                                                                                                  \
    void Button::SetLayout(TButtonLayout Value) {                                                                      \
        glyph_->SetLayout(Value);                                                                                      \
    }                                                                                                                  \
    int Button::Margin() const {                                                                                       \
        return glyph_->Margin();                                                                                       \
    }                                                                                                                  \
    void Button::SetMargin(int Value) {                                                                                \
        glyph_->SetMargin(Value);                                                                                      \
    }                                                                                                                  \
    TNumGlyphs Button::NumGlyphs() const {                                                                             \
        return glyph_->NumGlyphs();                                                                                    \
    }                                                                                                                  \
    void Button::SetNumGlyphs(TNumGlyphs Value) {                                                                      \
        glyph_->SetNumGlyphs(Value);                                                                                   \
    }                                                                                                                  \
    int Button::Spacing() const {                                                                                      \
        return glyph_->Spacing();                                                                                      \
    }                                                                                                                  \
    void Button::SetSpacing(int Value) {                                                                               \
        glyph_->SetSpacing(Value);                                                                                     \
    }

// ---- TSpeedButton ------------------------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), glyph_(std::make_unique<TButtonGlyph>()) {
    // Capture keeps mouse messages coming once the button is pressed, so MouseMove can see the
    // pointer leave and MouseUp still arrives outside. csOpaque is left out to agree with
    // transparent_, which starts true.
    SetControlStyle({csCaptureMouse, csDoubleClicks});
    SetBounds(Left(), Top(), 23, 22);
    glyph_->OnChange = [this] { Invalidate(); };
}

TSpeedButton::~TSpeedButton() {
    // Invalidate must not be called on a control that is partly destroyed, so the link is cut
    // before glyph_ is released.
    glyph_->OnChange = nullptr;
}

// Defines the glyph getters and setters declared by the header's macro, each one forwarding to
// glyph_. A property added there needs its pair here too, which then serves both button classes.
BUTTONS_GLYPH_PROPERTIES(TSpeedButton)

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (allowAllUp_ == Value) return;
    allowAllUp_ = Value;
    // The broadcast carries the new value to the rest of the group: every receiver copies
    // AllowAllUp from the sender.
    UpdateExclusive();
}

// The index is stored first, so the broadcast goes to the new group. If this button is down, the
// one held down there comes up, and the group takes over this button's AllowAllUp.
void TSpeedButton::SetGroupIndex(int Value) {
    if (groupIndex_ == Value) return;
    groupIndex_ = Value;
    UpdateExclusive();
}

// A button without a group cannot stay down, so asking for it is turned into false. The look is
// set along with down_, and both are in place before UpdateExclusive, because the receivers read
// the sender's Down. Coming up affects no other button, so nothing is broadcast then.
void TSpeedButton::SetDown(bool Value) {
    if (groupIndex_ == 0) Value = false;
    if (Value == down_) return;
    // The last button down of a group stays down unless the group allows all up.
    if (down_ && !allowAllUp_) return;
    down_ = Value;
    state_ = Value ? TButtonState::bsExclusive : TButtonState::bsUp;
    Invalidate();
    if (Value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    if (flat_ == Value) return;
    flat_ = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    transparent_ = Value;
    // csOpaque promises that the control covers its whole area. A transparent button must drop the
    // promise, or what lies behind it would not be painted first.
    SetControlStyle(Value ? ControlStyle() - csOpaque : ControlStyle() + csOpaque);
    Invalidate();
}

void TSpeedButton::Loaded() {
    TGraphicControl::Loaded();
    // Works out the look afresh from the loaded properties, whatever the setters left in it.
    // Disabled wins over down.
    state_ = !Enabled() ? TButtonState::bsDisabled : down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
}

// Group members find each other only through their parent, so without a parent or a group there is
// nobody to tell. The message carries the group in WParam and the sender in LParam. It comes back
// to the sender as well, which ignores it.
void TSpeedButton::UpdateExclusive() {
    if (groupIndex_ == 0 || !Parent()) return;
    TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(message);
}

void TSpeedButton::CMButtonPressed(TMessage& Message) {
    // LParam must point to a live TSpeedButton; UpdateExclusive passes its own this.
    auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
    if (static_cast<int>(Message.WParam) != groupIndex_ || sender == this) return;
    // The broadcast is also sent when a group or AllowAllUp changes, so this button comes up only
    // if the sender is really down. down_ is written directly because SetDown would refuse to
    // release it while allowAllUp_ is false.
    if (sender->Down() && down_) {
        down_ = false;
        state_ = TButtonState::bsUp;
        Invalidate();
    }
    // Set without SetAllowAllUp, which would broadcast again from every receiver.
    allowAllUp_ = sender->AllowAllUp();
}

void TSpeedButton::Paint() {
    // The look is brought in line with Enabled before anything is drawn. Disabling also ends a
    // press in progress, so the later release does not click. Once enabled again, a grouped button
    // that was down returns to its held look.
    if (!Enabled()) {
        state_ = TButtonState::bsDisabled;
        dragging_ = false;
    } else if (state_ == TButtonState::bsDisabled) {
        state_ = down_ && groupIndex_ != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
    }
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    const bool pushed = state_ == TButtonState::bsDown || state_ == TButtonState::bsExclusive;
    if (flat_) {
        if (!transparent_) {
            c->Brush()->SetColor(Color());
            c->FillRect(r);
        }
        // The edge is drawn on a copy, and r is inset by one pixel below with or without an edge.
        // The glyph therefore does not jump when the mouse enters or leaves.
        if ((mouseInControl_ || pushed) && Enabled()) {
            TRect edge = r;
            gdi::DrawEdge(c->Handle(), &edge, pushed ? gdi::BDR_SUNKENOUTER : gdi::BDR_RAISEDINNER, gdi::BF_RECT);
        }
        gdi::InflateRect(r, -1, -1);
    } else {
        // DFCS_ADJUSTRECT makes the call shrink r to the inside of the frame, and the glyph and
        // caption are then laid out in that smaller area.
        UINT flags = gdi::DFCS_BUTTONPUSH | gdi::DFCS_ADJUSTRECT;
        // Held down in its group: the sunken face with the dithered background.
        if (state_ == TButtonState::bsDown) flags |= gdi::DFCS_PUSHED;
        if (state_ == TButtonState::bsExclusive) flags |= gdi::DFCS_CHECKED;
        gdi::DrawFrameControl(c->Handle(), &r, gdi::DFC_BUTTON, flags);
    }
    c->SetFont(Font());
    const TPoint offset = pushed ? TPoint{1, 1} : TPoint{0, 0};
    glyph_->Draw(c, r, offset, GetText(), state_, DrawTextBiDiModeFlags(0));
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // Enabled is tested after the inherited call, so an OnMouseDown handler that disables the
    // button also stops the press.
    if (Button != mbLeft || !Enabled()) return;
    // A button held down in its group keeps its look when pressed again, but dragging_ is still
    // set so that the release can toggle it.
    if (!down_) {
        state_ = TButtonState::bsDown;
        Invalidate();
    }
    dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_) return;
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    // While the button is held, the look follows the pointer: down inside, up outside. One that is
    // stuck down looks the same either way. The comparison below limits repainting to real changes
    // instead of every mouse move.
    TButtonState state = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
    if (inside) state = down_ ? TButtonState::bsExclusive : TButtonState::bsDown;
    if (state != state_) {
        state_ = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!dragging_) return;
    // Cleared before any of the work below, so that code run from Click does not find the button
    // still tracking the mouse.
    dragging_ = false;
    const bool click = X >= 0 && X < ClientWidth() && Y >= 0 && Y <= ClientHeight();
    // Without a group the button always springs up. A release outside also ends the hover, so a
    // flat button loses its edge in this same repaint.
    if (groupIndex_ == 0) {
        state_ = TButtonState::bsUp;
        mouseInControl_ = mouseInControl_ && click;
        Invalidate();
    } else if (click) {
        // SetDown may refuse: clicking the button that is down leaves it down unless AllowAllUp is
        // set. Click still follows below.
        SetDown(!down_);
        if (down_) state_ = TButtonState::bsExclusive;
        Invalidate();
    } else {
        state_ = down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
        Invalidate();
    }
    // Comes last, so that an OnClick handler sees the final Down value and the rest of the group
    // already updated.
    if (click) Click();
}

// The accelerator counts only if the button could be clicked by mouse: enabled, visible and on a
// showing parent. A result of 1 reports the character as handled.
void TSpeedButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), GetText()) && Enabled() && Visible() && Parent() &&
        Parent()->Showing()) {
        Click();
        Message.Result = 1;
    }
}

void TSpeedButton::CMEnabledChanged(TMessage&) {
    state_ = Enabled() ? (down_ ? TButtonState::bsExclusive : TButtonState::bsUp) : TButtonState::bsDisabled;
    Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage&) {
    // The hover is recorded for raised buttons too, so making one flat under the mouse shows its
    // edge at once. Only flat ones need the repaint.
    if (mouseInControl_ || !Enabled()) return;
    mouseInControl_ = true;
    if (flat_) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage&) {
    if (!mouseInControl_) return;
    mouseInControl_ = false;
    if (flat_) Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) {
    Invalidate();
}

void TSpeedButton::DescribeClass(TClassBuilder& p) {
    p.Message(CM_BUTTONPRESSED, &TSpeedButton::CMButtonPressed);
    p.Message(CM_DIALOGCHAR, &TSpeedButton::CMDialogChar);
    p.Message(CM_ENABLEDCHANGED, &TSpeedButton::CMEnabledChanged);
    p.Message(CM_MOUSEENTER, &TSpeedButton::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TSpeedButton::CMMouseLeave);
    p.Message(CM_TEXTCHANGED, &TSpeedButton::CMTextChanged);
    // The defaults given here repeat the initial values of the fields in this class and in
    // TButtonGlyph. Change them together, since a property equal to its default may be left out of
    // a saved form.
    p.Prop("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors", "Constraints"});
    // GroupIndex stands before Down because SetDown turns true into false while the group is still
    // 0.
    p.Prop("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    p.Prop("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
    Publish(p, {"Caption", "Enabled"});
    p.Prop("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    Publish(p, {"Font"});
    p.Prop("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
    p.Prop("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
    p.Prop("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
    p.Prop("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    Publish(p, {"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    p.Prop("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
    p.Prop("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent).Default(true);
    Publish(p, {"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

// ---- TBitBtn -----------------------------------------------------------------------------------------------------

namespace {

struct Buttons_KindDefaults {
    const char* caption;
    TModalResult result;
};

// Help and Close have no modal result, so pressing them does not end a modal form by itself; Close
// works through Click instead. bkCustom gets an empty entry, but SetKind never looks it up.
Buttons_KindDefaults Buttons_DefaultsOf(TBitBtnKind kind) {
    switch (kind) {
    case bkOK: return {"OK", mrOk};
    case bkCancel: return {"Cancel", mrCancel};
    case bkHelp: return {"&Help", mrNone};
    case bkYes: return {"&Yes", mrYes};
    case bkNo: return {"&No", mrNo};
    case bkClose: return {"&Close", mrNone};
    case bkAbort: return {"Abort", mrAbort};
    case bkRetry: return {"&Retry", mrRetry};
    case bkIgnore: return {"&Ignore", mrIgnore};
    case bkAll: return {"&All", mrAll};
    case bkCustom: break;
    }
    return {"", mrNone};
}

} // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), glyph_(std::make_unique<TButtonGlyph>()) {
    glyph_->OnChange = [this] { Invalidate(); };
}

TBitBtn::~TBitBtn() {
    glyph_->OnChange = nullptr;
    // The window is destroyed while the object is still a TBitBtn and glyph_ still exists. Left to
    // the base destructor, messages sent during destruction would arrive after both were gone.
    if (HandleAllocated()) DestroyHandle();
}

BUTTONS_GLYPH_PROPERTIES(TBitBtn)
#undef BUTTONS_GLYPH_PROPERTIES

void TBitBtn::Click() {
    // Returning early skips the inherited Click, and with it OnClick and the modal result. A Close
    // button that is on no form falls through and acts as an ordinary button.
    if (kind_ == bkClose) {
        if (TCustomForm* form = GetParentForm(this)) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::SetKind(TBitBtnKind Value) {
    if (kind_ == Value) return;
    // Going back to bkCustom leaves caption, modal result, Default and Cancel as the previous kind
    // set them. The other kinds overwrite them: Yes becomes the default button just as OK does,
    // and No answers Escape just as Cancel does.
    if (Value != bkCustom) {
        SetDefault(Value == bkOK || Value == bkYes);
        SetCancel(Value == bkCancel || Value == bkNo);
        const Buttons_KindDefaults d = Buttons_DefaultsOf(Value);
        // A description that names its own caption keeps it.
        if (!ComponentState().Contains(csLoading) || GetText().empty()) SetCaption(d.caption);
        SetModalResult(d.result);
    }
    kind_ = Value;
    Invalidate();
}

void TBitBtn::SetStyle(TButtonStyle Value) {
    if (style_ == Value) return;
    style_ = Value;
    Invalidate();
}

void TBitBtn::CreateParams(TCreateParams& Params) {
    TButton::CreateParams(Params);
    // The button type is a number held in the low style bits, not a set of separate flags. The
    // inherited type has to be masked out first, or the two values would mix into a different one.
    Params.Style = (Params.Style & ~wm::BS_TYPEMASK) | wm::BS_OWNERDRAW;
}

// Being the default button is only remembered and painted as a frame. Changing the window's type
// to a default push button would replace the owner-draw type and stop the drawing requests.
void TBitBtn::SetButtonStyle(bool ADefault) {
    if (ADefault == isFocused_) return;
    isFocused_ = ADefault;
    Invalidate();
}

void TBitBtn::CNMeasureItem(TMessage& Message) {
    auto& mis = *reinterpret_cast<wm::MEASUREITEMSTRUCT*>(Message.LParam);
    mis.itemWidth = static_cast<UINT>(Width());
    mis.itemHeight = static_cast<UINT>(Height());
    Message.Result = 1;
}

void TBitBtn::CNDrawItem(TMessage& Message) {
    const auto& dis = *reinterpret_cast<const wm::DRAWITEMSTRUCT*>(Message.LParam);
    // This canvas only borrows the DC from the message. The handle is taken back out at the end,
    // before the canvas is destroyed, because the DC belongs to the sender.
    TCanvas canvas;
    canvas.SetHandle(dis.hDC);
    const bool down = dis.itemState & wm::ODS_SELECTED;
    const bool focused = dis.itemState & wm::ODS_FOCUS;
    const TButtonState state = !Enabled() ? TButtonState::bsDisabled : down ? TButtonState::bsDown : TButtonState::bsUp;
    TRect r = dis.rcItem;
    HDC dc = dis.hDC;
    // The frame marks the button that takes Enter, which is separate from the keyboard focus read
    // from itemState. The face then moves in by one pixel to make room for it.
    if (isFocused_) {
        gdi::FrameRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_WINDOWFRAME));
        gdi::InflateRect(r, -1, -1);
    }
    // Kept before the face shrinks r by differing amounts, so the focus rectangle sits in the same
    // place whether the button is up or down.
    const TRect inside = r;
    if (down) {
        gdi::FrameRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_3DSHADOW));
        gdi::InflateRect(r, -1, -1);
        gdi::FillRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
    } else {
        gdi::DrawFrameControl(dc, &r, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH | gdi::DFCS_ADJUSTRECT);
    }
    canvas.SetFont(Font());
    glyph_->Draw(&canvas, r, down ? TPoint{1, 1} : TPoint{0, 0}, GetText(), state, DrawTextBiDiModeFlags(0));
    if (focused) {
        TRect focus = inside;
        gdi::InflateRect(focus, -3, -3);
        gdi::DrawFocusRect(dc, focus);
    }
    canvas.SetHandle(nullptr);
    Message.Result = 1;
}

void TBitBtn::CMFontChanged(TMessage& Message) {
    // The search for a handler starts at the parent class, so this method does not find itself
    // again. The repaint is needed because the caption is drawn here and not by the window.
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

void TBitBtn::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

void TBitBtn::WMLButtonDblClk(TMessage& Message) {
    // A fast second press is a press: an owner-drawn button shows no double click.
    Perform(wm::WM_LBUTTONDOWN, Message.WParam, Message.LParam);
}

void TBitBtn::DescribeClass(TClassBuilder& p) {
    // The two CN_ entries carry the owner-draw work: without them, the style chosen in
    // CreateParams would leave the face to the inherited handlers.
    p.Message(CN_DRAWITEM, &TBitBtn::CNDrawItem);
    p.Message(CN_MEASUREITEM, &TBitBtn::CNMeasureItem);
    p.Message(CM_FONTCHANGED, &TBitBtn::CMFontChanged);
    p.Message(CM_ENABLEDCHANGED, &TBitBtn::CMEnabledChanged);
    p.Message(wm::WM_LBUTTONDBLCLK, &TBitBtn::WMLButtonDblClk);
    p.Prop("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph);
    p.Prop("Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
    p.Prop("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
    p.Prop("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
    p.Prop("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
    p.Prop("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
    p.Prop("Style", &TBitBtn::Style, &TBitBtn::SetStyle).Default(bsAutoDetect);
}

} // namespace vcl
