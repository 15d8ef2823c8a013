// TLMDSpinButton: the small windowless arrow button of the spin edits (and of scroll bars built from single parts).
// It is made of one part or of an up/down pair; each part has a hit region, a look for each of the four states
// normal, hot, pressed and disabled, and a click handler that the owner assigns. Holding the left button on a part
// calls its handler at the press, after Interval + 200 ms and then every Interval ms while the mouse stays on it.
//
// The pair is split along the diagonal (Skew) unless the simple look is in effect, where it is split into an upper
// and a lower half. All looks are drawn afresh into one strip of cells at every paint, and the mouse handlers paint
// straight onto the parent's surface, so hot and pressed looks follow the mouse at once.
//
// The diagonal pair draws an arrow in each half in either style; a pair split into halves without the simple look
// (the scroll-bar style, skew off, no themes) shows its frames only.
//
// Regions are kept in the parent's client coordinates; parts other than a single part or the up/down pair get none
// and never react to the mouse.
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDGraphicControl.h"
#include "platform/gdi/Dc.h"

#include <array>
#include <cstdint>
#include <memory>

class TLMDTimer;

VCL_ENUM(TLMDSingleSpinButton, sbUp, sbDown, sbLeft, sbRight)
using TLMDSpinButtons = rtl::TSet<TLMDSingleSpinButton>;
VCL_ENUM(TLMDButtonPartState, bpsNormal, bpsHot, bpsPressed, bpsDisabled)
VCL_ENUM(TLMDSpinButtonState, sbUpper, sbUpDown, sbDownDown, sbLeftDown, sbRightDown, sbDisabled)
VCL_ENUM(TLMDExtSpinBtnStyle, seSpinEdit, seSpinScrollBar)

class TLMDSpinButton : public TLMDGraphicControl {
    VCL_CLASS(TLMDSpinButton, TLMDGraphicControl)
public:
    // Parts [sbUp], skew on, 20 x 20, CtlXP on, repeat interval 100 ms, hot colour teal.
    explicit TLMDSpinButton(vcl::TComponent* AOwner);
    ~TLMDSpinButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDSpinButtons Btns() const { return btns_; }
    void SetBtns(TLMDSpinButtons Value);
    bool Skew() const { return skew_; }
    void SetSkew(bool Value);
    TLMDSpinButtonState Down() const { return down_; }
    void SetDown(TLMDSpinButtonState Value);
    TLMDExtSpinBtnStyle Style() const { return style_; }
    void SetStyle(TLMDExtSpinBtnStyle Value) { style_ = Value; }
    TLMDBorderStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TLMDBorderStyle Value) { frameStyle_ = Value; }
    uint16_t RepeatInterval() const { return repeatInterval_; }
    void SetRepeatInterval(uint16_t Value) { repeatInterval_ = Value; }
    gdi::TColor HotColor() const { return hotColor_; }
    void SetHotColor(gdi::TColor Value) { hotColor_ = Value; }
    bool GlobalTimer() const { return globalTimer_; }
    void SetGlobalTimer(bool Value) { globalTimer_ = Value; }
    TLMDButtonPartState PartState(TLMDSingleSpinButton Part) const { return states_[Part]; }
    // A part's hit and clip region (parent client coordinates), nullptr when the part has none.
    gdi::HRGN Region(TLMDSingleSpinButton Part) const { return regions_[Part]; }
    // A press is being tracked.
    bool Pressing() const { return pressing_; }
    bool RepeatTimerRunning() const { return timer_ != nullptr; }
    // All looks of the present parts, as drawn by the latest paint: part k's state s at x = (4k + s) * Width.
    vcl::TBitmap* StateBitmap() const { return states_bitmap_.get(); }

    // The pair split into an upper and a lower half: parts exactly [sbUp, sbDown] and either the themed look or the
    // spin-edit style with skew off.
    bool SimpleMode();
    // Every part becomes normal (or disabled), repainting when one changed; owners call it when the mouse leaves them.
    void MouseLeave();
    bool ControlSupportsXP() override { return true; }

    vcl::TNotifyEvent OnUpClick, OnDownClick, OnLeftClick, OnRightClick;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);

private:
    void AddTimer();
    void RemoveTimer();
    void TimerExpired(vcl::TObject* Sender);
    // A part's new state for the mouse at control point (X, Y); true when it changed.
    bool checkRgn(gdi::HRGN Region, TLMDButtonPartState& State, int X, int Y, vcl::TShiftState Shift);
    // checkRgn for all four parts; true when any changed.
    bool SpinButton_UpdateStates(int X, int Y, vcl::TShiftState Shift);
    void FreeRegions();
    void CreateStates();
    // The pair split along the diagonal into two triangles (skew on, no themes).
    bool SpinButton_Diagonal();
    void SpinButton_MakeRegions();
    void SpinButton_DrawSimple();
    bool SpinButton_DrawThemedArrows();
    void DrawState(TLMDSingleSpinButton Part, int Cell);
    vcl::TNotifyEvent& SpinButton_Handler(TLMDSingleSpinButton Part);

    std::unique_ptr<TLMDTimer> timer_;
    std::unique_ptr<vcl::TBitmap> states_bitmap_;
    TLMDSpinButtonState down_ = sbUpper;
    TLMDExtSpinBtnStyle style_ = seSpinEdit;
    bool skew_ = true;
    bool pressing_ = false;
    TLMDSpinButtons btns_{sbUp};
    TLMDBorderStyle frameStyle_ = lsSingleRaised;
    std::array<TLMDButtonPartState, 4> states_{bpsNormal, bpsNormal, bpsNormal, bpsNormal};
    uint16_t repeatInterval_ = 100;
    int cellWidth_ = 0, cellHeight_ = 0;
    std::array<gdi::HRGN, 4> regions_{};
    bool globalTimer_ = false;
    gdi::TColor hotColor_ = gdi::RGB(0, 128, 128);
};
