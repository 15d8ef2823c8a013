// TLMDCustomControl: the root of every windowed control of the library (panels, and through them the edits, the
// status bar, the navigator, the check box and radio button ...). On top of the framework's custom control it adds:
// - the themed-look switch CtlXP and the theme decisions (UseXP, XPSupportsTransparency), all off on this platform;
// - transparency: the control paints its parent's background behind itself (taken from the parent's background
//   picture, ILMDBackground); switching it re-creates the window;
// - the flat look: the full border only while the control has the focus or the mouse, a plain face-coloured one
//   otherwise, drawn through the window's DC over the whole window, non-client area included;
// - a link to an image list, a bitmap effect for the background (BackFX), mouse enter and exit events, and
//   after-enter and after-exit events posted to the control's own window (they run once the focus change is over);
// - moving and sizing by mouse at run time (AllowMoving, AllowSizing, SizeGrip, ControlLocked): the hit test
//   answers HTCAPTION or a sizing code and the window layer's move/size loop does the rest;
// - a face controller (FaceController) that may replace the control's appearance by state; the effective
//   appearance (GetFont, GetBevel, GetBackColor ...) is what all drawing of the library's windowed controls uses;
// - an update counter (never below 0) and the background interface through which transparent children get this
//   control's background.
//
// Painting: WM_ERASEBKGND erases only when no background is copied (CheckOptimized); Paint fills (FillControl: the
// parent's background, else GetBackColor) and, at run time, restores the flat border.
//
// Sources: LMDCustomControl_Paint.cpp (window styles, erasing, painting, the flat border, theme decisions).
#pragma once

#include "controls/ImageListLink.h"
#include "controls/IntfLMDBackground.h"
#include "controls/IntfLMDControlPosSize.h"
#include "controls/IntfLMDFaceController.h"
#include "controls/IntfLMDThemes.h"
#include "platform/vcl/Controls.h"

#include <cstdint>
#include <string>

class TLMD3DCaption;
class TLMDBevel;
class TLMDBitmapEffectObject;
class TLMDCustomImageList;
class TLMDFaceController;
class TLMDFillObject;

class TLMDCustomControl : public vcl::TCustomControl,
                          public ILMDThemes,
                          public ILMDFaceController,
                          public ILMDBackground,
                          public ILMDControlPosSize {
    VCL_CLASS(TLMDCustomControl, vcl::TCustomControl)
public:
    // Not transparent, not flat, 100 x 40, no tab stop, CtlXP, a sizing zone 4 pixels wide.
    explicit TLMDCustomControl(vcl::TComponent* AOwner);
    ~TLMDCustomControl() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // The properties a descendant publishes, by name: TWinControl::Publish's, plus CtlXP (default True),
    // Transparent, Flat, BackFX, FaceController, ImageList, ImageIndex, ListIndex, OnMouseEnter, OnMouseExit,
    // OnAfterEnter, OnAfterExit, AllowMoving, AllowSizing, ControlLocked, SizeGrip, OnMove.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // ---- settings
    bool Transparent() const { return transparent_; }
    // A different value changes the opaque flag and sends CM_TRANSPARENTCHANGED (the window is re-created).
    void SetTransparent(bool Value);
    bool Flat() const { return flat_; }
    // A different value: DoFlatChanged, then the flat border (now flat) or the full one.
    void SetFlat(bool Value);
    // The entered flag (set while the control has the focus); clearing it on a flat control restores the flat
    // border.
    bool Entered() const { return entered_; }
    void SetBoolean(bool Value);
    bool PassBackFX() const { return passBackFX_; }
    void SetPassBackFX(bool Value);
    TLMDBitmapEffectObject* BackFX() const { return backFX_.get(); }
    void SetBackFXObject(TLMDBitmapEffectObject* Value);
    bool CtlXP() const { return ctlXP_; }
    bool GetCtlXP() override { return ctlXP_; }
    void SetCtlXP(bool Value) override;
    bool SizeGrip() const { return sizeGrip_; }
    void SetShowGrip(bool Value);
    bool AllowMoving() const { return allowMoving_; }
    bool AllowSizing() const { return allowSizing_; }
    bool ControlLocked() const { return controlLocked_; }
    void SetAllowMoving(bool Value) { allowMoving_ = Value; }
    void SetAllowSizing(bool Value) { allowSizing_ = Value; }
    void SetControlLocked(bool Value) { controlLocked_ = Value; }
    uint8_t SizingZone() const { return sizingZone_; }
    bool MouseAbove() const { return mouseAbove_; }
    void ForceMouseAbove() { mouseAbove_ = true; }
    void SetMouseAbove(bool) { mouseAbove_ = true; }
    void ForceMouseNotAbove() { mouseAbove_ = false; }

    // ---- face controller
    TLMDFaceController* FaceController() const { return faceController_; }
    // Unregisters from the old controller, links the new one (registered, removal notice) and, unless loading,
    // reading or being destroyed, invalidates.
    void SetFaceController(TLMDFaceController* Value);

    // ---- image list
    LMD_IMAGE_LINK_PROPERTIES

    // ---- the update counter (never below 0)
    void BeginUpdate() { ++updateCount_; }
    // Counts down when above 0; then, at 0 and with DoChange, GetChange (also when it was 0 already).
    virtual void EndUpdate(bool DoChange = true);
    bool IsUpdating() const { return updateCount_ > 0; }

    // ---- themes
    bool ControlSupportsXP() override { return false; }
    virtual bool IsXPPartiallyTransparent() { return true; }
    // ControlSupportsXP, the application's themes, the theme library and GetBorderCtlXP, asked in that order.
    bool UseXP();
    // Transparent, the application's themes, CtlXP, and no background picture to copy from.
    virtual bool XPSupportsTransparency();
    // The theme class, part and state of the themed border: "EDIT", part 1; state 1, focused 5, mouse above 2,
    // read-only 6, disabled 4 (later ones win).
    virtual void GetXPBevelParams(std::string& ClassName, int& Part, int& State);
    // The themed border on the rectangle of the canvas.
    void BevelXP(vcl::TCanvas* Canvas, const gdi::TRect& Rect);

    // ---- ILMDFaceController: the control's state as a face controller asks it
    bool fcGetFocused() override { return Focused(); }
    bool fcGetMouseAbove() override { return mouseAbove_; }
    bool fcGetTransparent() override { return transparent_; }
    bool fcGetBackCtlXP() override { return ctlXP_; }
    bool fcGetBorderCtlXP() override { return ctlXP_; }
    bool fcGetBorderCtl3D() override { return Ctl3D(); }
    bool fcGetEnabled() override { return Enabled(); }
    gdi::TColor fcGetBackColor() override { return Color(); }

    // ---- the effective appearance: the face controller's answer when one is linked, else the control's own
    virtual vcl::TFont* GetFont();
    virtual TLMD3DCaption* GetFont3D();
    virtual bool GetTransparent();
    virtual bool GetBackCtlXP();
    virtual gdi::TColor GetBackColor();
    virtual TLMDFillObject* GetFillObject();
    virtual TLMDBitmapEffectObject* GetBackFX();
    virtual bool GetBorderCtlXP();
    virtual bool GetBorderCtl3D();
    virtual TLMDBevel* GetBevel();

    // ---- ILMDControlPosSize
    bool GetAllowMove() override { return allowMoving_; }
    void SetAllowMove(bool Value) override { allowMoving_ = Value; }
    bool GetAllowSize() override { return allowSizing_; }
    void SetAllowSize(bool Value) override { allowSizing_ = Value; }
    bool GetLocked() override { return controlLocked_; }
    void SetLocked(bool Value) override { controlLocked_ = Value; }
    // The part by which the control is moved, and the size grip's part (client coordinates): the client rectangle.
    gdi::TRect GetMoveRect() override { return ClientRect(); }
    virtual gdi::TRect GetSizeRect() { return ClientRect(); }
    void SetOnMove(vcl::TNotifyEvent Value) override { OnMove = Value; }
    vcl::TNotifyEvent GetOnMove() override { return OnMove; }

    // ---- ILMDBackground: this control as a background for its transparent children
    vcl::TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    // Draws nothing here (false); panels copy their background.
    bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t Flags) override;
    bool isTransparentSet() override { return transparent_; }
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override { return Point; }
    gdi::HPALETTE BackBitmapPalette() override;
    // Unless loading or being destroyed: drops the effect's cached picture, repaints at once and tells the
    // transparent children.
    void BackUpdate() override;
    vcl::TControl* BackControl(int Index) override { return Controls(Index); }
    int BackControlCount() override { return ControlCount(); }
    // Transparent and there is a background picture to copy from.
    virtual bool CheckOptimized();

    // The change handler of the owned settings objects: invalidates.
    virtual void GetChange(vcl::TObject* Sender);
    // Nothing of its own to paint (true here).
    virtual bool GetEmpty() { return true; }
    virtual bool GetReadOnly() { return false; }
    virtual gdi::HPALETTE GetPalette() { return nullptr; }
    // The parent's background over the client area, else GetBackColor; nothing after a themed erase.
    virtual void FillControl();
    // The full border (focused or under the mouse) and the flat one.
    virtual void RestoreBorderFront();
    virtual void RestoreBorderBack();
    // Wipes the rectangle with the background (the parent's picture, else Color); nothing with the themed look.
    void RepBack(const gdi::TRect& Rect);
    // Invalidates (with erasing) the control's place on the parent's window.
    void InvalidateFrame();
    gdi::TRect GetScreenRect(const gdi::TRect& Rect);

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    vcl::TNotifyEvent OnAfterEnter;
    vcl::TNotifyEvent OnAfterExit;
    vcl::TNotifyEvent OnMouseEnter;
    vcl::TNotifyEvent OnMouseExit;
    vcl::TNotifyEvent OnMove;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void DefineProperties(vcl::TFiler& Filer) override;
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;
    // Invalidates and sends CM_LMDTHEMECHANGED to every child control.
    virtual void DoThemeChanged();
    virtual void DoMove();
    virtual void DoForwardBackFX() {}
    virtual void DoFlatChanged() {}
    virtual void GetIMLChange(vcl::TObject* Sender);
    virtual void MouseEnter();
    virtual void MouseExit();
    // Sends a message to every child control (windowed and graphic), each with its own result.
    void SendToChildren(vcl::UINT Msg);
    // Loading, reading or being destroyed.
    bool IsLoadingOrGoing() const;
    bool FaceHot() const { return faceHot_; }

    void WMEraseBkgnd(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMMove(vcl::TMessage& Message);
    void WMSetFocus(vcl::TMessage& Message);
    void WMKillFocus(vcl::TMessage& Message);
    void WMNCHitTest(vcl::TMessage& Message);
    void WMThemeChanged(vcl::TMessage& Message);
    void CMAfterEnter(vcl::TMessage& Message);
    void CMAfterExit(vcl::TMessage& Message);
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMSysColorChange(vcl::TMessage& Message);
    void CMTransparentChanged(vcl::TMessage& Message);
    void CMScrollBoxScrollEvent(vcl::TMessage& Message);
    void CMLMDThemeChanged(vcl::TMessage& Message);

private:
    void FaceHotChanged(bool Hot);

    bool themedErase_ = false;
    bool faceHot_ = false;
    bool passBackFX_ = false;
    bool mouseAbove_ = false;
    bool entered_ = false;
    bool flat_ = false;
    bool transparent_ = false;
    ImageListLink imageLink_{*this};
    bool allowMoving_ = false;
    bool allowSizing_ = false;
    bool sizeGrip_ = false;
    bool moving_ = false;
    bool controlLocked_ = false;
    uint8_t sizingZone_ = 4;
    TLMDFaceController* faceController_ = nullptr;
    vcl::TObjectPtr<TLMDBitmapEffectObject> backFX_;
    int32_t updateCount_ = 0;
    bool ctlXP_ = true;
};
