// The base classes and drawing helpers of the section bar family (LMDSectionBarModel.h, LMDSectionBarView.h,
// LMDSectionBar.h): a windowed and a windowless control with a non-nesting update flag and mouse enter/exit events,
// a persistent settings object with a change event, a controller that tells its linked controls of changes with
// message 1025, and stand-alone routines: the multi-band gradient, the standard frames, alpha and transparent copies,
// a highlight colour and a shift-state converter. The bar library's texts live here too.
//
// The frame styles and gradient styles are the library's own (LMDGraph.h): the bar draws its frames with the one
// frame drawer of the library (LMDDrawStdFrame, Lmdutils.h) and its gradients with the library's gradient painter.
// The visual-styles binding is the library's (LMDXPStyles.h), which this platform leaves unbound.
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDXPStyles.h"
#include "platform/gdi/AlphaBlend.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {
class TCanvas;
}

// The bar's frame styles are the library's standard frame styles, in the same order.
using TLMDBarBorderStyle = TLMDBorderStyle;

// The message a bar controller sends its linked controls (WParam: the low word of the change's value, LParam: the
// controller), and the one a section view sends its bar when a scroll arrow shows or hides.
inline constexpr uint32_t LMDBAR_UPDATELINK = 1025;
inline constexpr uint32_t LMDBAR_UPDATESCROLL = 1026;

// The bar library's texts.
inline constexpr const char* SLMDBarNoCaption = "NoCaption";
inline constexpr const char* SLMDBarNewSection = "New Section";
inline constexpr const char* SLMDBarNewItem = "New Item";
inline constexpr const char* SLMDBarAddSection = "Add Sect&ion";
inline constexpr const char* SLMDBarDeleteSection = "D&elete Section";
inline constexpr const char* SLMDBarRenameSection = "Re&name Section";
inline constexpr const char* SLMDBarMoveSectionUp = "Move Section &up";
inline constexpr const char* SLMDBarMoveSectionDown = "Move Section do&wn";
inline constexpr const char* SLMDBarAddItem = "&Add Item";
inline constexpr const char* SLMDBarDeleteItem = "&Delete Item";
inline constexpr const char* SLMDBarRenameItem = "&Rename Item";
inline constexpr const char* SLMDBarSmallIcons = "&Small icons";
inline constexpr const char* SLMDBarLargeIcons = "&Large icons";

// The identifier under which a bar answers its views' question for their bar.
inline constexpr const char* IID_ILMDBarParentControlInterface = "{13432433-0000-4523-3456-454870235266}";

class TLMDSectionBarTheme;

// What a section view asks of the bar its panel sits in: whether it draws themed, and the theme in use.
class ILMDBarParentControlInterface {
public:
    virtual bool GetUseXP() = 0;
    virtual TLMDSectionBarTheme* GetTheme() = 0;

protected:
    ~ILMDBarParentControlInterface() = default;
};

// ---- controls ------------------------------------------------------------------------------------------------------

// A windowed control of the bar family. BeginUpdate sets a flag (it does not count): one EndUpdate ends any number
// of BeginUpdate calls.
//
// The non-client area holds, from the window's edge inwards, the framework's bevel (BevelKind) and then a band of
// BorderWidth pixels in the control's colour.
class TLMDBarCustomControl : public vcl::TCustomControl {
    VCL_CLASS(TLMDBarCustomControl, vcl::TCustomControl)
public:
    explicit TLMDBarCustomControl(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    void BeginUpdate() { updating_ = true; }
    // Clears the flag; with Repaint the control is invalidated.
    void EndUpdate(bool Repaint);
    bool IsUpdating() const { return updating_; }

    // At least 0.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value);

    vcl::TNotifyEvent OnMouseEnter;
    vcl::TNotifyEvent OnMouseExit;

protected:
    virtual void DoMouseEnter();
    virtual void DoMouseExit();
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void WMNCCalcSize(vcl::TMessage& Message);
    void WMNCPaint(vcl::TMessage& Message);
    // The window's frame is measured again and repainted.
    void BarFrameChanged();

private:
    bool updating_ = false;
    int borderWidth_ = 0;
};

// A windowless control of the bar family: transparent at creation (not opaque, replicatable).
class TLMDBarGraphicControl : public vcl::TGraphicControl {
    VCL_CLASS(TLMDBarGraphicControl, vcl::TGraphicControl)
public:
    explicit TLMDBarGraphicControl(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    bool Transparent() const { return transparent_; }
    // A change toggles the opaque style and repaints.
    void SetTransparent(bool Value);

    vcl::TNotifyEvent OnMouseEnter;
    vcl::TNotifyEvent OnMouseExit;

protected:
    // A black dashed one-pixel rectangle round the whole control (the design-time outline).
    void DrawDashedFrame();
    // The client rectangle in the control's colour.
    void FillControl();
    virtual void DoMouseEnter();
    virtual void DoMouseExit();
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);

private:
    bool transparent_ = true;
};

// ---- settings objects and controllers ------------------------------------------------------------------------------

// A settings object owned by a component or another object; Change fires OnChange unless updating. GetChange is the
// change handler of the object's own sub-objects.
class TLMDBarObject : public vcl::TPersistent {
    VCL_CLASS(TLMDBarObject, vcl::TPersistent)
public:
    explicit TLMDBarObject(vcl::TPersistent* AOwner) : owner_(AOwner) {}
    vcl::TPersistent* GetOwner() const override { return owner_; }

    void BeginUpdate() { updating_ = true; }
    // Clears the flag; with Notify, Change.
    void EndUpdate(bool Notify);
    bool IsUpdating() const { return updating_; }
    void GetChange(vcl::TObject* Sender);

    vcl::TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    vcl::TPersistent* owner_;
    bool updating_ = false;
};

class TLMDBarComponent : public vcl::TComponent {
    VCL_CLASS(TLMDBarComponent, vcl::TComponent)
public:
    using vcl::TComponent::TComponent;
};

// A component that controls link to: it keeps them (not owned) and tells them of its changes.
class TLMDBarController : public TLMDBarComponent {
    VCL_CLASS(TLMDBarController, TLMDBarComponent)
public:
    using TLMDBarComponent::TLMDBarComponent;

    void AddUpdateObject(vcl::TControl* Obj);
    // Removes the first occurrence.
    void RemoveUpdateObject(vcl::TControl* Obj);
    const std::vector<vcl::TControl*>& UpdateObjects() const { return updateObjects_; }
    // Sends each linked control, in order, LMDBAR_UPDATELINK with the low word of Value and this controller.
    void UpdateParentControls(int Value);

private:
    std::vector<vcl::TControl*> updateObjects_;
};

// An owned collection of the bar family (the section and theme collections derive from it).
class TLMDOwnedCollection : public vcl::TOwnedCollection {
    VCL_CLASS(TLMDOwnedCollection, vcl::TOwnedCollection)
public:
    using vcl::TOwnedCollection::TOwnedCollection;
};

// ---- routines ------------------------------------------------------------------------------------------------------

// The platform's image-copy entry points the two copy helpers use; an empty one makes them copy plainly.
using TLMDAlphaBlendFunc = bool (*)(gdi::HDC, int, int, int, int, gdi::HDC, int, int, int, int, gdi::BLENDFUNCTION);
using TLMDTransparentBltFunc = bool (*)(gdi::HDC, int, int, int, int, gdi::HDC, int, int, int, int, gdi::COLORREF);
extern TLMDAlphaBlendFunc AlphaBlendFunc;
extern TLMDTransparentBltFunc TransparentBltFunc;

// True only when the visual-styles library is bound and both the application and the system are themed.
bool LMDBarCtlXPSupported();
// The platform's alpha blend when bound; otherwise a plain copy of Width x Height from (SrcX, SrcY), ignoring the
// source size and the blend.
bool LMDAlphaBlend(gdi::HDC DestDC, int X, int Y, int Width, int Height, gdi::HDC SrcDC, int SrcX, int SrcY,
                   int SrcWidth, int SrcHeight, gdi::BLENDFUNCTION BlendFunction);
// The platform's copy without one colour when bound; otherwise the same plain copy.
bool LMDTransparentBlt(gdi::HDC DestDC, int X, int Y, int Width, int Height, gdi::HDC SrcDC, int SrcX, int SrcY,
                       int SrcWidth, int SrcHeight, gdi::COLORREF TransparentColor);
// Colors bands from BeginColor to EndColor (system colours resolved) in one of the ten styles, painted into a work
// bitmap with a palette of the band colours and then copied to Rect's top-left corner. Colors of 0 or less, or an
// empty rectangle, draw nothing.
void LMDGradientPaint(vcl::TCanvas* Canvas, const gdi::TRect& Rect, gdi::TColor BeginColor, gdi::TColor EndColor,
                      int Colors, TLMDGradientStyle Style);
// Amount added to each of the three low bytes of the value, each capped at 255; the high byte becomes 0 (a system
// colour is not resolved first).
gdi::TColor LMDMakeHC(gdi::TColor Color, uint8_t Amount);
// The mouse-message key flags of a shift state: Shift, Ctrl, the left and right buttons (Alt, middle button and
// double click have none).
uint16_t ShiftStateToKeys(vcl::TShiftState Shift);
