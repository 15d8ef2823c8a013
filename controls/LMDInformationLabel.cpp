// TLMDInformationLabel (LMDInformationLabel.h).
#include "controls/LMDInformationLabel.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDApplication.h"
#include "controls/LMDBevel.h"
#include "controls/LabelDrawing.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/DateTime.h"

using namespace vcl;

namespace {

// The kinds whose value a tick compares with the last one.
bool InfoLabel_IsWatched(TLMDInfoType Info) {
    // These must be the same kinds for which SetInfo runs the timer: a timed kind left out here
    // would be laid out and redrawn at every tick, even with an unchanged value.
    return Info == itNumLock || Info == itCapsLock || Info == itScroll || Info == itCurrentDateTime;
}

// The numeric kinds the digit picture applies to.
bool InfoLabel_IsFormatted(TLMDInfoType Info) {
    switch (Info) {
    case itCurrentDiskFree32:
    case itCurrentDiskSize32:
    case itVersion:
    case itColorDepth:
    case itScreenSaverDelay:
    case itMemSize:
    case itFreeSysRes:
    case itFreeGDIRes:
    case itFreeUserRes:
    case itMajorVerNr32:
    case itBuildNr32:
    case itMemLoaded32:
    case itMemFree32:
    case itMemPageFree32:
    case itMemPageTotal32:
    case itMemVirtFree32:
    case itMemVirtTotal32:
    case itPlatformID32:
    case itProcessorCont32:
    case itDOSVersion:
    case itCPUSpeed: return true;
    default: return false;
    }
}

} // namespace

// Works from the right end of both strings. "1234567" with "0.000.000" becomes "1.234.567"; "42"
// with "0,000" is first filled up to "042", then gets the comma and one more zero: "0,042".
// Characters left of the picture's reach stay, so "12345" with "00" is unchanged.
std::string LMDApplyDigitPicture(std::string Value, std::string_view Picture) {
    size_t p = Value.size(); // 0-based: the place left of which the next step lands
    for (auto it = Picture.rbegin(); it != Picture.rend(); ++it) {
        // A '0' steps over one character of the value, whatever it is, and once none is left it
        // puts a zero in front.
        if (*it == '0') {
            if (p > 0)
                --p;
            else
                Value.insert(Value.begin(), '0');
        } else {
            // p stays where it is: the literal now stands at p, and the next step works on what
            // lies left of it.
            Value.insert(Value.begin() + static_cast<std::ptrdiff_t>(p), *it);
        }
    }
    return Value;
}

TLMDInformationLabel::TLMDInformationLabel(TComponent* AOwner)
    : TLMDBaseLabel(AOwner), dateTimeFormat_(rtl::FormatSettings().ShortDateFormat), font3D_(new TLMD3DCaption),
      bevel_(new TLMDBevel),
      timer_(std::make_unique<TLMDTimer>(1000, TNotifyEvent(this, &TLMDInformationLabel::GetTimer), false, false)) {
    // Both objects belong to the label, and a change inside either must reach it, since font
    // effects and bevel alter the size as well as the look.
    font3D_->OnChange = [this](TObject* Sender) { FontChange(Sender); };
    bevel_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDInformationLabel::~TLMDInformationLabel() {
    // The timer goes first, so that no tick reaches a label being torn down. The two hooks hold
    // this and are cleared for the same reason.
    timer_.reset();
    font3D_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
}

void TLMDInformationLabel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align",      "Alignment",     "AutoSize",    "Caption",     "Color",        "Enabled",
                "Font",       "MultiLine",     "Options",     "ParentColor", "ParentFont",   "ParentShowHint",
                "PopupMenu",  "ShowAccelChar", "ShowHint",    "Transparent", "Visible",      "OnClick",
                "OnDblClick", "OnMouseDown",   "OnMouseMove", "OnMouseUp",   "OnMouseEnter", "OnMouseExit"});
    p.Prop("Info", &TLMDInformationLabel::Info, &TLMDInformationLabel::SetInfo);
    p.Prop("UseStandardCaption", &TLMDInformationLabel::UseStandardCaption, &TLMDInformationLabel::SetStandartCaption)
        .Default(true);
    p.Prop("InsertColon", &TLMDInformationLabel::InsertColon, &TLMDInformationLabel::SetDB).Default(-1);
    p.Prop("InsertTabs", &TLMDInformationLabel::InsertTabs, &TLMDInformationLabel::SetTabs).Default(1);
    p.Prop("DividerValue", &TLMDInformationLabel::DividerValue, &TLMDInformationLabel::SetDevide).Default(0);
    p.Prop("DateTimeFormat", &TLMDInformationLabel::DateTimeFormat, &TLMDInformationLabel::SetDateTimeFormat);
    p.Prop("NumberFormat", &TLMDInformationLabel::NumberFormat, &TLMDInformationLabel::SetNumberFormat)
        .Default(std::string());
    p.Prop("UseGlobalTimer", &TLMDInformationLabel::UseGlobalTimer, &TLMDInformationLabel::SetUseGlobalTimer)
        .Default(false);
    p.Prop("Font3D", &TLMDInformationLabel::Font3D, &TLMDInformationLabel::SetFont3D);
    p.Prop("Bevel", &TLMDInformationLabel::Bevel, &TLMDInformationLabel::SetBevel);
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDInformationLabel::SetInfo(TLMDInfoType Value) {
    if (info_ == Value) return;
    info_ = Value;
    // In the form designer the timer stays off; the label still shows the value read at its last
    // paint.
    const bool designing = ComponentState().Contains(csDesigning);
    if (Value == itNumLock || Value == itCapsLock || Value == itScroll) {
        timer_->SetInterval(250);
        timer_->SetEnabled(!designing);
    } else if (Value == itCurrentDateTime) {
        timer_->SetInterval(1000);
        timer_->SetEnabled(!designing);
    } else {
        // Other kinds are not polled: their value is read afresh whenever the label is laid out or
        // painted.
        timer_->SetEnabled(false);
    }
    GetChange(nullptr);
}

void TLMDInformationLabel::SetStandartCaption(bool Value) {
    if (useStandardCaption_ == Value) return;
    useStandardCaption_ = Value;
    GetChange(nullptr);
}

void TLMDInformationLabel::SetDB(int8_t Value) {
    if (insertColon_ == Value) return;
    insertColon_ = Value;
    GetChange(nullptr);
}

void TLMDInformationLabel::SetTabs(int8_t Value) {
    if (insertTabs_ == Value) return;
    insertTabs_ = Value;
    GetChange(nullptr);
}

void TLMDInformationLabel::SetDevide(int Value) {
    if (dividerValue_ == Value) return;
    dividerValue_ = Value;
    GetChange(nullptr);
}

void TLMDInformationLabel::SetDateTimeFormat(const TLMDDateTimeFormat& Value) {
    if (dateTimeFormat_ == Value) return;
    dateTimeFormat_ = Value;
    // The format enters the text of this one kind only, so for others a new format is stored
    // without a new layout.
    if (info_ == itCurrentDateTime) GetChange(nullptr);
}

void TLMDInformationLabel::SetNumberFormat(const std::string& Value) {
    if (numberFormat_ == Value) return;
    numberFormat_ = Value;
    if (InfoLabel_IsFormatted(info_) && info_ != itCPUSpeed) GetChange(nullptr);
}

void TLMDInformationLabel::SetUseGlobalTimer(bool Value) {
    if (UseGlobalTimer() == Value) return;
    TLMDBaseLabel::SetUseGlobalTimer(Value);
    timer_->SetGlobal(Value);
    timer_->SetInterval(Value ? 500 : 1000);
}

void TLMDInformationLabel::SetFont3D(TLMD3DCaption* Value) {
    // Copies the settings into the label's own object, which the constructor hooked; the caller
    // keeps Value.
    font3D_->Assign(Value);
}

void TLMDInformationLabel::SetBevel(TLMDBevel* Value) {
    bevel_->Assign(Value);
}

// ---- the text ----------------------------------------------------------------------------------------------------

bool TLMDInformationLabel::ReturnCaption(std::string& Text) {
    // The tick flag belongs to this one call, whatever it answers: a later paint must not take itself for a tick.
    const bool tick = tick_;
    tick_ = false;
    if (useStandardCaption_)
        Text = LMDSIInfoToString(info_);
    else
        GetLabelText(Text);
    // Taken before the colon is added, so that a colon alone does not count as a caption when the
    // space below is decided.
    const bool hasPrefix = !Text.empty();
    if (insertColon_ == 0) Text += ':';
    const int tabs = static_cast<uint8_t>(insertTabs_);
    // InsertColon 0 puts the colon right after the caption, n after the nth tab, and -1 or a
    // number above the tab count leaves it out. "Size" with two tabs and InsertColon 1 gives
    // "Size", tab, colon, tab, then the value; with no tabs and InsertColon 0 it gives "Size: "
    // and the value.
    for (int i = 1; i <= tabs; ++i) {
        Text += '\t';
        if (i == insertColon_) Text += ':';
    }
    if (tabs == 0 && hasPrefix) Text += ' ';
    std::string value = GetSystemInfoString(info_, dividerValue_, dateTimeFormat_);
    // Only a tick compares and stores the value; layout and paint calls pass by and get their text
    // in any case. On false, Text holds just the part before the value and must not be used.
    if (tick && InfoLabel_IsWatched(info_)) {
        if (value == lastValue_) return false;
        lastValue_ = value;
    }
    // Applied after the comparison, so lastValue_ holds the raw value and does not depend on the
    // picture.
    if (InfoLabel_IsFormatted(info_) && !numberFormat_.empty()) value = LMDApplyDigitPicture(value, numberFormat_);
    Text += value;
    return true;
}

void TLMDInformationLabel::GetTimer(TObject*) {
    // Drops a tick that arrives after the timer was switched off.
    if (!timer_->Enabled()) return;
    // Set directly before the call that consumes it. On a new value GetChange then calls
    // ReturnCaption again for the layout, with the flag already cleared, so that call cannot
    // mistake the value just stored for an unchanged one and answer false.
    tick_ = true;
    std::string text;
    if (ReturnCaption(text)) GetChange(nullptr);
}

// The size is corrected first, so that the repaint meets the new bounds. Invalidate is needed
// besides, as the text can change while the size stays, or while AutoSize is off.
void TLMDInformationLabel::GetChange(TObject*) {
    CorrectBounds();
    Invalidate();
}

void TLMDInformationLabel::CorrectBounds() {
    // While the properties are still being read, a size worked out from half of them would replace
    // the one being loaded.
    if (!AutoSize() || ComponentState().Contains(csReading)) return;
    std::string text;
    ReturnCaption(text);
    const gdi::TSize size = FittedSize(text, font3D_.get(), bevel_->GetBevelExtend());
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLMDInformationLabel::Paint() {
    // Stops a paint while Drawing is set, and one during loading, when the settings may be
    // incomplete.
    if (Drawing || ComponentState().Contains(csLoading)) return;
    std::string text;
    if (!ReturnCaption(text)) return;
    LMDDrawingScope drawing(Drawing);
    TCanvas* canvas = Canvas();
    // The bevel is painted first and answers the rectangle that is left for the text.
    gdi::TRect r = bevel_->PaintBevel(canvas, StartTextPaint(canvas), Transparent());

    // GDI centres or bottom-aligns vertically only with DT_SINGLELINE. Text of several lines
    // therefore has its rectangle moved instead, from agCenterLeft on.
    unsigned flags = DrawTextBiDiModeFlagsReadingOnly();
    if (!MultiLine())
        flags |= gdi::DT_SINGLELINE;
    else if (Alignment() >= agCenterLeft)
        r = LMDAlignTextRect(Alignment(), text, font3D_.get(), r, Font(), true, ShowAccelChar(), GetOptionsFlag());
    // The mask 3 keeps the horizontal bits DT_CENTER (1) and DT_RIGHT (2) and drops the vertical
    // ones: DT_CENTER with DT_VCENTER is 5, and 5 & 3 leaves 1. DT_EXPANDTABS is what turns the
    // tabs put in by ReturnCaption into space.
    flags |= gdi::DT_WORDBREAK | gdi::DT_EXPANDTABS | (TLMDALIGNFLAGS[Alignment()] & 3u) | GetOptionsFlag();
    // Without this flag an ampersand in the text would be taken as the mark of an access key and
    // not be shown.
    if (!ShowAccelChar()) flags |= gdi::DT_NOPREFIX;

    // Set after the bevel, which was painted on this same canvas.
    canvas->Brush()->SetColor(Color());
    canvas->Font()->SetColor(Font()->Color());
    LMDDrawTextExt(canvas, text, font3D_.get(), r, flags, {Enabled() ? dtEnabled : dtDisabled}, nullptr);
}
