// TLMDCustomSpeedButton and TLMDSpeedButton (LMDSpeedButton.h): the style rules and the painting.
#include "controls/LMDSpeedButton.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyph.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Resources.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"

using namespace vcl;
using gdi::TRect;

namespace {

// SetStyle asks this about both the new and the old style. Going from ubsExplorer to ubsWin40
// without themes turns transparency off, while going from ubsWin40 to ubsOffice leaves Transparent
// as the owner set it.
bool SpeedButton_IsTransparentLook(TLMDUserButtonStyle Style) {
    return Style == ubsExplorer || Style == ubsExplorerColored || Style == ubsOfficeTransp;
}

} // namespace

TLMDCustomSpeedButton::TLMDCustomSpeedButton(TComponent* AOwner) : TLMDBaseGraphicButton(AOwner) {
    SetCtlXP(true);
    // csOpaque promises that the control covers its own area, so Paint has to lay down a
    // background over the whole client rectangle before it draws the face.
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable});
    SetAllowMouseOver(true);
    SetAllowTransparency(false);
    SetBounds(Left(), Top(), 23, 22);
}

// Registers nothing at this level: a descendant picks the names it wants and passes them to
// Publish, as TLMDSpeedButton does.
void TLMDCustomSpeedButton::DescribeClass(TClassBuilder&) {}

void TLMDCustomSpeedButton::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomSpeedButton;
    // Names are registered one by one in list order, and those not known here go to the base as a
    // list of one.
    for (std::string_view name : Names) {
        // The Default values here must match the initial values of buttonStyle_ and glyphKind_.
        // Streaming leaves out a property that equals its default, so a mismatch would change the
        // button when it is loaded again.
        if (name == "ButtonStyle")
            p.Prop("ButtonStyle", &C::ButtonStyle, &C::SetStyle).Default(ubsWin40);
        else if (name == "GlyphKind")
            p.Prop("GlyphKind", &C::GlyphKind, &C::SetGlyphKind).Default(gkCustom);
        else
            TLMDBaseGraphicButton::Publish(p, {name});
    }
}

void TLMDSpeedButton::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Action",         "Align",         "Anchors",          "AllowAllUp",
                "ButtonLayout",   "ButtonStyle",   "Caption",          "Color",
                "Constraints",    "CtlXP",         "DropDownCombo",    "DropDownComboWidth",
                "DropDownIndent", "DropDownMenu",  "DropDownRight",    "DragKind",
                "Enabled",        "EnterColor",    "EnterColorChange", "Font",
                "FontFX",         "GlyphKind",     "GroupIndex",       "HideHint",
                "ImageList",      "ImageIndex",    "ListIndex",        "MultiLine",
                "NumGlyphs",      "Glyph",         "ParentFont",       "ParentShowHint",
                "Pressed",        "RepeatedClick", "RepeatingDelay",   "RepeatingInterval",
                "ShowHint",       "UseCaption",    "UseGlobalTimer",   "Visible",
                "OnClick",        "OnDblClick",    "OnDropDown",       "OnMouseDown",
                "OnMouseEnter",   "OnMouseExit",   "OnMouseMove",      "OnMouseUp"});
}

// ---- style rules -------------------------------------------------------------------------------------------------

void TLMDCustomSpeedButton::SetStyle(TLMDUserButtonStyle Value) {
    if (buttonStyle_ == Value) return;
    const bool explorerGlyph = Value == ubsFlatUnColored || Value == ubsNavigator || Value == ubsExplorer;
    // Each real change of style sets the glyph style again, so a value given through
    // SetUnColorMain lasts only until then.
    Glyph()->SetStyle(explorerGlyph ? gsExplorer : gsStandard);
    if (SpeedButton_IsTransparentLook(Value) || UseXP())
        SetTransparent(true);
    else if (SpeedButton_IsTransparentLook(buttonStyle_))
        SetTransparent(false);
    // Stored only now, because the transparency step above still needs the style being left.
    buttonStyle_ = Value;
    GetChange(nullptr);
}

bool TLMDCustomSpeedButton::GetUnColorMain() const {
    // There is no separate field: the glyph's own style holds the setting, and IsHotState reads
    // the same one.
    return Glyph()->Style() == gsExplorer;
}

void TLMDCustomSpeedButton::SetUnColorMain(bool Value) {
    Glyph()->SetStyle(Value ? gsExplorer : gsStandard);
    Invalidate();
}

void TLMDCustomSpeedButton::SetGlyphKind(TLMDGlyphKind Value) {
    if (glyphKind_ == Value) return;
    // While a form loads, only the kind is recorded, so a glyph that has already been read is not
    // thrown away.
    const bool loading = ComponentState().Contains(csLoading);
    // Paint asks for a built-in picture only when the glyph is empty, so the old picture has to go
    // before the new kind can show.
    if (!loading) Glyph()->SetGlyph(nullptr);
    glyphKind_ = Value;
    if (loading) return;
    if (Value != gkCustom)
        Invalidate();
    else
        TLMDBaseGraphicButton::GetIMLChange(nullptr);
}

void TLMDCustomSpeedButton::RequestDefaultGlyph() {
    TBitmap picture;
    LMDGetGlyphKind(&picture, glyphKind_);
    // The built-in picture is a single image; a count left over from an earlier custom glyph would
    // divide it.
    SetNumGlyphs(1);
    Glyph()->SetGlyph(&picture);
}

bool TLMDCustomSpeedButton::IsCustom() {
    return glyphKind_ == gkCustom && IMLEmpty();
}

bool TLMDCustomSpeedButton::IsHotOptionsetMode() {
    return (ButtonState() == bsOptionSet && (buttonStyle_ == ubsOffice || buttonStyle_ == ubsOfficeTransp)) || UseXP();
}

bool TLMDCustomSpeedButton::IsHotState() {
    return Glyph()->Style() == gsExplorer || UseXP();
}

bool TLMDCustomSpeedButton::RepaintOnMouse() {
    // The range tests depend on the declaration order of TLMDUserButtonStyle. A style added or
    // moved inside either range changes which buttons repaint when the mouse enters or leaves.
    return (buttonStyle_ >= ubsDelphiFlat && buttonStyle_ <= ubsExplorerColored) ||
           (buttonStyle_ >= ubsOffice && buttonStyle_ <= ubsWin40Ext) || UseXP();
}

void TLMDCustomSpeedButton::GetIMLChange(TObject* Sender) {
    // With a built-in kind, image list changes are held back here; SetGlyphKind calls the base
    // handler itself on the return to gkCustom.
    if (glyphKind_ == gkCustom) TLMDBaseGraphicButton::GetIMLChange(Sender);
}

void TLMDCustomSpeedButton::DefineProperties(TFiler& Filer) {
    TLMDBaseGraphicButton::DefineProperties(Filer);
    // "Style" is read but not written: there is no writer, and false says there is no data to
    // store.
    Filer.DefineProperty(
        "Style", [this](TReader& Reader) { ReadExtStyle(Reader); }, nullptr, false);
}

void TLMDCustomSpeedButton::ReadExtStyle(TReader& Reader) {
    // Both start from the current values, so whatever the helper leaves alone stays as it is.
    TLMDUserButtonStyle style = buttonStyle_;
    bool xp = CtlXP();
    LMDButtonReadExtStyle(&Reader, style, xp);
    SetStyle(style);
    if (xp != CtlXP()) SetCtlXP(xp);
}

// ---- painting ----------------------------------------------------------------------------------------------------

bool TLMDCustomSpeedButton::CursorOverThis() {
    if (!Parent()) return false;
    wm::TPoint screen{};
    wm::GetCursorPos(&screen);
    const gdi::TPoint p = Parent()->ScreenToClient({screen.X, screen.Y});
    // Asking the parent, rather than testing the bounds, respects stacking: a graphic sibling
    // lying on top gives false. The true argument lets a disabled button be found too.
    return Parent()->ControlAtPos(p, true) == this;
}

void TLMDCustomSpeedButton::Paint() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading) || !Visible()) return;
    TCanvas* canvas = Canvas();
    const int bevel = LMDGetButtonBevel(buttonStyle_, ButtonState());
    TRect r = ClientRect();

    // Background.
    if (Transparent() && CheckOptimized()) {
        BackDrawArea(canvas, r, {0, 0}, 0);
    } else {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(r);
    }

    // The split strip at the right edge.
    const int stripWidth = DropDownComboWidth();
    TRect strip{r.Right - stripWidth, r.Top, r.Right, r.Bottom};
    TRect main = r;
    // With a bevel wider than one pixel the face runs one column under the strip, which is drawn
    // later and covers it. For a width of 23 and a strip of 12, strip.Left is 11 and main.Right
    // becomes 12.
    if (SplitButton()) main.Right = bevel > 1 ? strip.Left + 1 : strip.Left;

    unsigned flags = LMD_FACE_WIN31CORNERS | LMD_FACE_WIN40SPB;
    if (ButtonState() == bsMouseOver) flags |= LMD_FACE_HOT;
    if (UseXP()) flags |= LMD_FACE_THEMED;
    TWinControl* parent = Parent();
    const TLMDButtonState state = ButtonState();
    const bool toolLook = LMDIsXPToolButton(buttonStyle_);
    auto drawArrow = [&] {
        if (buttonStyle_ == ubsCombo || (UseXP() && toolLook)) return;
        // Centres the 3-pixel arrow in the strip: with strip.Left 11, width 12 and height 22 it
        // goes to x = 11 + 4 = 15, y = 9.
        LMDDrawTriangle(canvas, strip.Left + (stripWidth - 3) / 2, (Height() - 3) / 2, 3, gdi::clBlack, true,
                        Enabled());
    };

    // The face drawing gets a copy, as main is needed again for the content rectangle.
    TRect face = main;
    if (ComponentState().Contains(csDesigning) && designLook_) {
        LMDDrawBtnFaceExt(parent, canvas, GetMouseOver(), face, buttonStyle_, bsMouseOver, flags, Color());
        if (SplitButton()) {
            TRect s = strip;
            LMDDrawBtnFaceExt(parent, canvas, GetMouseOver(), s, buttonStyle_, bsMouseOver,
                              flags | LMD_FACE_SPLIT | LMD_FACE_SPLITDROPDOWN, Color());
            drawArrow();
        }
    } else if (SplitButton()) {
        TLMDButtonState mainState = state;
        // The halves are pushed separately: an open menu leaves the main face up, or hot in the
        // tool look, and bsDown does the same for the strip below.
        if (state == bsDropDownOpen) mainState = toolLook ? bsMouseOver : bsUp;
        LMDDrawBtnFaceExt(parent, canvas, mainState == bsMouseOver || GetMouseOver(), face, buttonStyle_, mainState,
                          flags | LMD_FACE_SPLIT, Color());
        TLMDButtonState stripState = state;
        if (state == bsDown) stripState = toolLook ? bsMouseOver : bsUp;
        TRect s = strip;
        LMDDrawBtnFaceExt(parent, canvas, stripState == bsMouseOver, s, buttonStyle_, stripState,
                          flags | LMD_FACE_SPLIT | LMD_FACE_SPLITDROPDOWN, Color());
        drawArrow();
    } else {
        // The cursor is looked up only when the mouse-over flag is off and the style or theme has
        // a hot look for a set option.
        const bool hot = GetMouseOver() || (IsHotOptionsetMode() && CursorOverThis());
        LMDDrawBtnFaceExt(parent, canvas, hot, face, buttonStyle_, state, flags, Color());
    }

    // Content: inside the bevel, one pixel right and down while pushed.
    TRect content = main;
    // For a 23 x 22 button with bevel 2 the content is (2, 2, 21, 20), and (3, 3, 22, 21) when
    // pushed.
    gdi::InflateRect(content, -bevel, -bevel);
    const bool pushed = state == bsOptionSet || state == bsDown || state == bsDropDownOpen;
    // With a split button and its menu open, the main face is not drawn pushed, so its content
    // must not shift either.
    if (pushed && !(state == bsDropDownOpen && SplitButton())) gdi::OffsetRect(content, 1, 1);

    if (buttonStyle_ == ubsCombo) {
        if (UseXP()) return;
        TLMDButtonLayout arrowLayout;
        arrowLayout.SetArrow(true);
        arrowLayout.SetArrowSize(4);
        arrowLayout.SetArrowIndent(-1);
        TLMDDrawTextStyles styles = Enabled() ? TLMDDrawTextStyles{dtEnabled} : TLMDDrawTextStyles{dtDisabled};
        styles.Include(dt3DDisabled);
        // The empty caption and null glyph arguments leave only the arrow to draw; a combo button
        // returns before the glyph and caption step.
        LMDDrawTextAndGlyph(canvas, "", FontFX(), content, nullptr, nullptr, &arrowLayout, false, true, false, styles,
                            0);
        return;
    }
    // Once a picture is set this test fails and later paints skip the request. While the glyph
    // stays empty, each paint that gets here tries again.
    if (glyphKind_ != gkCustom && (!Glyph()->Glyph() || Glyph()->Glyph()->Empty())) {
        // The built-in picture is made on first need; painting goes on without it when the program has none.
        try {
            RequestDefaultGlyph();
        } catch (const rtl::Exception&) {
        }
    }
    DrawGlyphAndText(canvas, content);
}
