// TLMDScrollBar: a scroll bar the library draws itself: two arrow buttons (TLMDSpinButton), a track with the
// built-in hatch or a fill, and a thumb that is a small child window the user drags (with a grip of grey lines, or
// the theme's gripper with the system look). It keeps its own range, position and steps, repeats page steps while
// the mouse is held on the track, answers the arrow and page keys, and marks its focus with the hatch on the thumb
// (drawn by the thumb: the window layer's caret belongs to the focused window, which is the bar, not the thumb).
// TLMDScrollBarObject holds the settings a host control (the memo) copies into the bars it makes.
//
// With the system look (CtlXP, and the application's themes) the theme's scroll-bar parts draw the bar instead: the
// track under a plain bar (not a user fill), the thumb with its gripper in the normal, hot, pressed or disabled
// state, and the arrow buttons, which take the bar's setting; the thumb then shows no focus mark.
//
// The scroll codes it reports are the library's own convention, which its hosts rely on: a step towards Min is
// reported as scLineDown (scPageDown for a page), a step towards Max as scLineUp (scPageUp). Every arrow or track
// step is reported twice through ExecuteEvent, first as scEndScroll and then with its code.
#pragma once

#include "controls/LMDCustomBevelPanel.h"
#include "controls/LMDCustomPanelFill.h"
#include "controls/LMDObject.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>

class TLMDBevel;
class TLMDFillObject;
class TLMDSpinButton;
class TLMDTimer;
class TLMDScrollBar;

VCL_ENUM(TLMDScrollBarKind, skVertical, skHorizontal)
VCL_ENUM(TLMDThumbMode, tmFixed, tmAuto)
VCL_ENUM(TLMDBackStyle, bsDefault, bsUser)

// The thumb: a bevelled, filled child window that hands its mouse to the bar.
class TLMDScrollBarThumb : public TLMDCustomPanelFill {
    VCL_CLASS(TLMDScrollBarThumb, TLMDCustomPanelFill)
public:
    explicit TLMDScrollBarThumb(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    bool Pressed() const { return pressed_; }
    bool Hot() const { return hot_; }
    // The theme's state of the thumb: 4 disabled, 3 pressed, 2 hot, 1 normal.
    int ThemeState();
    // The bar has the focus (the thumb shows the focus caret).
    bool FocusMark = false;
    // The grip of the thumb without the system look: five grey lines 2 pixels apart, each 12 pixels long across the
    // bar (so 9 x 12 on a horizontal bar, 12 x 9 on a vertical one), on white, which the thumb draws transparent.
    static std::unique_ptr<vcl::TBitmap> CreateGripBmp(TLMDScrollBarKind Kind);

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);

private:
    TLMDScrollBar* Bar() const;
    // The thumb and its gripper through the theme; false when the theme cannot be had.
    bool ScrollBarThumb_PaintThemed(TLMDScrollBar* Bar);
    void ScrollBarThumb_SetState(bool& Flag, bool Value);
    // The grip in the middle of the thumb, inside its bevel; nothing on a thumb too small to hold it.
    void ScrollBarThumb_PaintGrip(TLMDScrollBar* Bar);
    bool pressed_ = false, hot_ = false;
    std::unique_ptr<vcl::TBitmap> grip_;
    TLMDScrollBarKind gripKind_ = skHorizontal;
};

class TLMDScrollBar : public TLMDCustomBevelPanel {
    VCL_CLASS(TLMDScrollBar, TLMDCustomBevelPanel)
public:
    // Horizontal, 0..100 at 0, steps 1 and 10, a 16-pixel thumb and buttons, 16 pixels high, a tab stop.
    explicit TLMDScrollBar(vcl::TComponent* AOwner);
    ~TLMDScrollBar() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- the numbers (the indexes of SetInteger below). Max below Min becomes Min and Min above Max becomes Max,
    // the position following; the position stays within the range; ThumbLength is taken only in tmFixed mode. A real
    // change lays the bar out again.
    static constexpr int MinIndex = 0, MaxIndex = 1, PositionIndex = 2, SmallChangeIndex = 3, LargeChangeIndex = 4,
                         ThumbLengthIndex = 5, ButtonWidthIndex = 6;
    int GetInteger(int Index) const;
    void SetInteger(int Index, int Value);
    int Min() const { return min_; }
    void SetMin(int Value) { SetInteger(MinIndex, Value); }
    int Max() const { return max_; }
    void SetMax(int Value) { SetInteger(MaxIndex, Value); }
    int Position() const { return position_; }
    void SetPosition(int Value) { SetInteger(PositionIndex, Value); }
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int Value) { SetInteger(SmallChangeIndex, Value); }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int Value) { SetInteger(LargeChangeIndex, Value); }
    int ThumbLength() const { return thumbLength_; }
    void SetThumbLength(int Value) { SetInteger(ThumbLengthIndex, Value); }
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int Value) { SetInteger(ButtonWidthIndex, Value); }

    TLMDThumbMode ThumbMode() const { return thumbMode_; }
    void SetThumbMode(TLMDThumbMode Value);
    TLMDScrollBarKind Kind() const { return kind_; }
    // At design time the bar turns: width and height swap.
    void SetKind(TLMDScrollBarKind Value);
    TLMDBackStyle BackStyle() const { return backStyle_; }
    void SetBackStyle(TLMDBackStyle Value);
    TLMDFillObject* Back() const { return back_.get(); }
    void SetBack(TLMDFillObject* Value);
    bool ThumbFlat() const { return thumbFlat_; }
    void SetThumbFlat(bool Value);
    gdi::TColor ThumbColor() const { return thumbColor_; }
    void SetThumbColor(gdi::TColor Value);
    TLMDBevel* ThumbBevel() const { return thumbBevel_.get(); }
    void SetThumbBevel(TLMDBevel* Value);
    vcl::TCursor ThumbCursor() const { return thumbCursor_; }
    void SetThumbCursor(vcl::TCursor Value);
    bool AllowMousePos() const { return allowMousePos_; }
    void SetAllowMousePos(bool Value) { allowMousePos_ = Value; }
    bool HideFocus() const { return hideFocus_; }
    void SetHideFocus(bool Value);
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    void SetUseGlobalTimer(bool Value) { useGlobalTimer_ = Value; }
    bool CanBeFocused() const { return canBeFocused_; }
    // Also the tab stop of bar and thumb.
    void SetCanBeFocused(bool Value);

    // ---- the parts
    TLMDSpinButton* DecButton() const { return dec_; }
    TLMDSpinButton* IncButton() const { return inc_; }
    TLMDScrollBarThumb* Thumb() const { return thumb_; }
    // The client rectangle inside the bevel.
    gdi::TRect TrackRect();
    // The track's length less both buttons.
    int TrackLength();
    // The thumb's offset from the end of the first button.
    int ThumbOffset();
    // The 8 x 8 hatch of the track: alternate pixels white and the bar's colour, shifted by one every other row.
    vcl::TBitmap* HatchBitmap() const { return hatch_.get(); }
    bool RepeatTimerRunning() const { return timer_ != nullptr; }
    bool Dragging() const { return dragging_; }

    // Lays out the buttons and the thumb (nothing while updating).
    void SetButtons();
    // The arrow buttons' steps: towards Min (scLineDown) and towards Max (scLineUp), nothing at the end.
    void DoDec(vcl::TObject* Sender);
    void DoInc(vcl::TObject* Sender);
    // OnScroll with scEndScroll, then with Code; a handler's position is taken.
    void ExecuteEvent(vcl::TScrollCode Code);
    void EnableTimer();
    void RemoveTimer();

    vcl::TScrollEvent OnScroll;

    // ---- the thumb's mouse, in the bar's client coordinates
    void ThumbMouseDown(vcl::TMouseButton Button, int X, int Y);
    void ThumbMouseMove(vcl::TShiftState Shift, int X, int Y);
    void ThumbMouseUp(vcl::TMouseButton Button, int X, int Y);

    void Loaded() override;
    void SetParent(vcl::TWinControl* AParent) override;

    // ---- the system look
    bool ControlSupportsXP() override { return true; }
    // The themed track (horizontal or vertical, normal or disabled) drawn afresh into a picture of the bar's size;
    // without the system look the picture goes.
    void RefreshBackground();
    // That picture, nullptr when there is none.
    vcl::TBitmap* ThemedBackground() const { return themedBack_.get(); }
    // The gripper's box on a thumb of the given size: 4 x 4 in the middle, 2 more on each side along an axis with at
    // least 5 pixels to spare.
    static gdi::TRect GripperRect(int Width, int Height);

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void WMGetDlgCode(vcl::TMessage& Message);
    void WMSetFocus(vcl::TMessage& Message);
    void WMKillFocus(vcl::TMessage& Message);
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    // The hatch is made again in the new colour.
    void CMColorChanged(vcl::TMessage& Message);
    // The arrow buttons take the bar's system-look setting; the themed track is drawn again.
    void DoThemeChanged() override;

private:
    // A press on the track at (X, Y): a page step towards the point (the part passed flashes), or on the thumb the
    // end of the repeat.
    void ScrollBar_TrackPress(int X, int Y);
    // scTop at Min, scBottom at Max (once, straight to OnScroll).
    void ScrollBar_ReportEnds();
    void ScrollBar_Fire(vcl::TScrollCode Code);
    void ScrollBar_Timer(vcl::TObject* Sender);
    void ScrollBar_MakeHatch();
    void ScrollBar_Flash(const gdi::TRect& R);
    // Along the bar: X for a horizontal bar, Y for a vertical one.
    int ScrollBar_Along(int X, int Y) const { return kind_ == skHorizontal ? X : Y; }
    void ScrollBar_Focus();
    // The themed track picture, drawn again when the bar's size, kind or enabled state changed; false without the
    // system look or a theme.
    bool ScrollBar_ThemedTrack();

    int min_ = 0, max_ = 100, position_ = 0, smallChange_ = 1, largeChange_ = 10, thumbLength_ = 16, buttonWidth_ = 16;
    TLMDThumbMode thumbMode_ = tmFixed;
    TLMDScrollBarKind kind_ = skHorizontal;
    TLMDBackStyle backStyle_ = bsDefault;
    vcl::TObjectPtr<TLMDFillObject> back_;
    bool thumbFlat_ = false;
    gdi::TColor thumbColor_ = gdi::clBtnFace;
    vcl::TObjectPtr<TLMDBevel> thumbBevel_;
    vcl::TCursor thumbCursor_ = 0;
    bool allowMousePos_ = true, hideFocus_ = false, useGlobalTimer_ = false, canBeFocused_ = true;
    TLMDSpinButton* dec_ = nullptr;
    TLMDSpinButton* inc_ = nullptr;
    TLMDScrollBarThumb* thumb_ = nullptr;
    std::unique_ptr<vcl::TBitmap> hatch_;
    std::unique_ptr<vcl::TBitmap> themedBack_;
    // What the themed track was drawn for: kind and enabled state.
    TLMDScrollBarKind themedKind_ = skHorizontal;
    bool themedEnabled_ = true;
    std::unique_ptr<TLMDTimer> timer_;
    bool dragging_ = false, layingOut_ = false;
    gdi::TPoint lastMouse_{};
    // Where a drag began: the pointer along the bar and the position then.
    int dragFrom_ = 0, dragPosition_ = 0;
};

// The scroll-bar settings a host publishes and copies into the bars it makes.
class TLMDScrollBarObject : public TLMDObject {
    VCL_CLASS(TLMDScrollBarObject, TLMDObject)
public:
    TLMDScrollBarObject();
    ~TLMDScrollBarObject() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // From another settings object: every setting, with one notice.
    void Assign(vcl::TPersistent* Source) override;
    // Copies Back, Bevel, Transparent, Ctl3D, ParentCtl3D, ButtonWidth, the steps, AllowMousePos, BackStyle, Color
    // and ThumbColor into the bar.
    void AssignToScrollBar(TLMDScrollBar* Bar);

    TLMDFillObject* Back() const { return back_.get(); }
    void SetBack(TLMDFillObject* Value);
    TLMDBevel* Bevel() const { return bevel_.get(); }
    void SetBevel(TLMDBevel* Value);
    // Index 0 Color, 1 ThumbColor.
    gdi::TColor GetColor(int Index) const { return Index == 0 ? color_ : thumbColor_; }
    void SetColor(int Index, gdi::TColor Value);
    vcl::TCursor Cursor() const { return cursor_; }
    void SetCursor(vcl::TCursor Value);
    // Index 0 ButtonWidth, 1 SmallChange, 2 LargeChange.
    int GetInteger(int Index) const { return ints_[Index]; }
    void SetInteger(int Index, int Value);
    // Index 0 Transparent, 1 Ctl3D, 2 ParentCtl3D, 3 AllowMousePos.
    bool GetBoolean(int Index) const { return bools_[Index]; }
    void SetBoolean(int Index, bool Value);
    TLMDBackStyle BackStyle() const { return backStyle_; }
    void SetBackStyle(TLMDBackStyle Value);

private:
    vcl::TObjectPtr<TLMDFillObject> back_;
    vcl::TObjectPtr<TLMDBevel> bevel_;
    gdi::TColor color_ = gdi::clBtnFace, thumbColor_ = gdi::clBtnFace;
    vcl::TCursor cursor_ = 0;
    int ints_[3] = {16, 1, 10};
    bool bools_[4] = {false, true, true, true};
    TLMDBackStyle backStyle_ = bsDefault;
};
