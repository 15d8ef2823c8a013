// TLMDCustomBevelPanel: a panel with an owned bevel (the edits, the status bar, the simple panel and the navigator
// stand on it). The bevel decides the border:
// - in bmWindows mode the panel's own window border shows the look (a client edge, or a plain line without Ctl3D),
//   and the bevel takes no pixels of the client area (HostDrawsWindowsBorder);
// - in every other mode the bevel is painted inside the client area, and aligned children share what lies inside it.
// Any change of the bevel re-creates the window, since the border may change with it.
//
// The flat look (Flat): the bevel shows only while the panel has the focus or the mouse; otherwise its strips are
// wiped with the background. A size grip may sit in the bottom-right corner inside the bevel.
#pragma once

#include "controls/LMDCustomPanel.h"

class TLMDBevel;

class TLMDCustomBevelPanel : public TLMDCustomPanel {
    VCL_CLASS(TLMDCustomBevelPanel, TLMDCustomPanel)
public:
    explicit TLMDCustomBevelPanel(vcl::TComponent* AOwner);
    ~TLMDCustomBevelPanel() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomPanel::Publish plus Bevel.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDBevel* Bevel() const { return bevel_.get(); }
    // Copies the bevel into the own one.
    void SetBevel(TLMDBevel* Value);
    // The face controller's bevel when it has one, else the own one: what every bevel operation uses.
    TLMDBevel* GetBevel() override;
    // The bevel's extent at the left and top, twice that, and the client rectangle inside the bevel.
    int BevelExt();
    int DblBevelExt() { return 2 * BevelExt(); }
    gdi::TRect BeveledRect();
    // The size grip's square in the bottom-right corner inside the bevel (scroll-bar arrow sized).
    gdi::TRect GetSizeRect() override;

    bool ControlSupportsXP() override { return false; }
    // False with a bevel that takes pixels or in bmWindows mode.
    bool GetEmpty() override;
    // Nothing while loading, reading or being destroyed; a change of the own bevel re-creates the window, any other
    // change invalidates.
    void GetChange(vcl::TObject* Sender) override;
    // bmWindows: the window's client edge; otherwise the bevel over the client area.
    void RestoreBorderFront() override;
    // The flat border: with a face controller's bevel that bevel; otherwise (unfocused, flat, not under the mouse)
    // the bevel's strips are wiped with the background (bmWindows: the base's face-coloured frame).
    void RestoreBorderBack() override;

protected:
    // The face controller's bevel, or nullptr.
    TLMDBevel* FaceBevel() { return TLMDCustomPanel::GetBevel(); }
    void AlignControls(vcl::TControl* AControl, gdi::TRect& Rect) override;
    void CreateParams(vcl::TCreateParams& Params) override;
    void Paint() override;
    void DoThemeChanged() override;
    void DoEnter() override;
    void MouseEnter() override;
    void CMBevelChanged(vcl::TMessage& Message);
    void CMCtl3DChanged(vcl::TMessage& Message);

private:
    vcl::TObjectPtr<TLMDBevel> bevel_;
};
