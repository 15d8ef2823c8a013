// TLMDBaseLabel: what every label of the library shares (the plain, simple, glyph and information labels): the
// caption placed in one of nine positions, automatic sizing to the text, several lines, the accelerator that focuses
// another control, ellipsis options, font smoothing and the "twinkle" blink.
//
// A label is a graphic control (it paints on its parent). Its descendants decide the text effect and what Paint and
// CorrectBounds do; the base keeps the settings and their change rules:
// - a change of the text, the alignment, the options or the line mode runs GetChange: CorrectBounds (the new size,
//   while AutoSize) and a repaint;
// - a label on a status bar (TLMDCustomStatusBar) keeps the bar's control gap free at the left of its text and
//   counts it in its width;
// - twinkling: a timer of the label's own flips the text between its font colour (the on phase) and TwinkleColor
//   (nothing at all when that is clNone); the first on phase lasts TwinkleVisible, every off phase TwinkleVisible and
//   every later on phase TwinkleInVisible.
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDGraphicControl.h"
#include "platform/rtl/Sets.h"

#include <memory>
#include <string>
#include <string_view>

class TLMD3DCaption;
class TLMDTimer;

VCL_ENUM(TLMDLabelOption, loPathEllipsis, loEndEllipsis, loEditControl)
using TLMDLabelOptions = rtl::TSet<TLMDLabelOption>;

class TLMDBaseLabel : public TLMDBaseGraphicControl {
    VCL_CLASS(TLMDBaseLabel, TLMDBaseGraphicControl)
public:
    explicit TLMDBaseLabel(vcl::TComponent* AOwner);
    ~TLMDBaseLabel() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDBaseGraphicControl::Publish plus Alignment, AutoSize, FocusControl, FontSmoothing, MultiLine, Options,
    // ShowAccelChar, Twinkle, TwinkleColor, TwinkleInVisible, TwinkleVisible, UseGlobalTimer; Color with the default
    // clWindow.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDAlignment Alignment() const { return alignment_; }
    void SetAlignment(TLMDAlignment Value);
    TLMDLabelOptions Options() const { return options_; }
    void SetOptions(TLMDLabelOptions Value);

    // AutoSize (CorrectBounds), MultiLine (GetChange), ShowAccelChar (repaint), Twinkle; a value that does not
    // change anything is ignored.
    static constexpr int AutoSizeIndex = 0, MultiLineIndex = 1, ShowAccelCharIndex = 2, TwinkleIndex = 3;
    bool GetBool(int Index) const;
    void SetBool(int Index, bool Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value) { SetBool(AutoSizeIndex, Value); }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value) { SetBool(MultiLineIndex, Value); }
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value) { SetBool(ShowAccelCharIndex, Value); }
    bool Twinkle() const { return twinkle_; }
    void SetTwinkle(bool Value) { SetBool(TwinkleIndex, Value); }

    // Index 0 TwinkleVisible, 1 TwinkleInVisible (milliseconds). A running timer keeps its interval until its next
    // tick.
    int GetInteger(int Index) const { return Index == 0 ? twinkleVisible_ : twinkleInVisible_; }
    void SetInteger(int Index, int Value);
    gdi::TColor TwinkleColor() const { return twinkleColor_; }
    void SetTwinkleColor(gdi::TColor Value);
    // The phase in which the text shows in its font colour (always while not twinkling).
    bool TwinkleOn() const { return onPhase_; }
    // The twinkle timer's platform timer or the application's shared one; a running timer moves with it.
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    virtual void SetUseGlobalTimer(bool Value);

    bool FontSmoothing() const { return fontSmoothing_; }
    void SetAntialised(bool Value);
    // Brings the font's quality in line with FontSmoothing (anti-aliased or default): false when it already was,
    // true when the font took the other quality (and so a new handle).
    bool CheckAntiAliasedState();
    // The platform's font-smoothing setting.
    static bool SystemFontSmoothingState();

    vcl::TWinControl* GetControl() const { return focusControl_; }
    // The control the accelerator focuses; its removal notice unlinks it.
    void SetControl(vcl::TWinControl* Value);

    // CorrectBounds, then a repaint.
    void GetChange(vcl::TObject* Sender) override;
    // With Transparent: nothing to show while the text is empty; an opaque label always paints.
    bool GetEmpty() override;
    // The platform's text-drawing flags of Options.
    unsigned GetOptionsFlag() const;
    // The text to show: the caption here.
    virtual void GetLabelText(std::string& Text);
    // Fonts and effects changed. Nothing while loading; a change of the font itself ends ParentFont; unless
    // reading, the canvas takes the font; then GetChange.
    virtual void FontChange(vcl::TObject* Sender);
    // Fits the size to the text (descendants; nothing here).
    virtual void CorrectBounds() {}

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    // The control gap of the status bar the label stands on; 0 elsewhere.
    int StatusBarGap() const;
    // The size AutoSize gives the label for Text in Effect with a frame of Border pixels: the text's size with the
    // status bar's control gap added to its width (and taken from the width a multi-line text wraps at).
    gdi::TSize FittedSize(std::string_view Text, TLMD3DCaption* Effect, int Border);
    // Begins painting the text: the canvas takes the label's font, an opaque label fills its background; returns
    // where the text goes (the client area right of the status bar's gap).
    gdi::TRect StartTextPaint(vcl::TCanvas* Canvas);
    // The canvas's colours for the text: the brush in the label's colour, the text in its font's colour, or in
    // TwinkleColor in the twinkle's off phase; false when that phase hides the text (TwinkleColor clNone).
    bool SetTextColors(vcl::TCanvas* Canvas);
    // The timer's tick: the other phase, the next phase's interval, a repaint.
    void OnTwinkleTimer(vcl::TObject* Sender);
    // The flags of the text a label paints: the reading order, the options, the alignment, expanded tabs and word
    // breaks, and no accelerator unless ShowAccelChar (single-line and placement are the caller's).
    unsigned PaintFlags() const;

    void CMDialogChar(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMTextChanged(vcl::TMessage& Message);

private:
    bool showAccelChar_ = true;
    bool twinkle_ = false;
    bool multiLine_ = false;
    TLMDAlignment alignment_ = agTopLeft;
    TLMDLabelOptions options_;
    std::unique_ptr<TLMDTimer> twinkleTimer_;
    int twinkleVisible_ = 700;
    int twinkleInVisible_ = 700;
    gdi::TColor twinkleColor_ = gdi::clNone;
    bool fontSmoothing_ = false;
    bool useGlobalTimer_ = false;
    vcl::TWinControl* focusControl_ = nullptr;
    bool autoSize_ = true;
    bool onPhase_ = true;
};

// The character marked by "&" in a caption ("&&" is a plain "&") is Key, without regard to case.
bool LMDIsAccelChar(char32_t Key, std::string_view Caption);
