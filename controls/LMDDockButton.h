// TLMDDockButton: a push button (LMDCustomButton.h) that attaches itself to another windowed control (Control), keeps
// itself beside it (below, left, right or above, Margin pixels away, with the control's width or height when
// AdjustDockedSize) and follows its moves, sizes, showing, hiding, enabling and the re-creation of its window
// (DockButtonHook.h). Moving the button moves the control (ReflectOwnChanges). Without a control, or with Docked
// off, it is a plain push button: the filter panel's "Default" and "Edit" buttons are such.
#pragma once

#include "controls/DockButtonHook.h"
#include "controls/LMDCustomButton.h"

#include <memory>

class TLMDDockButton : public TLMDCustomButton {
    VCL_CLASS(TLMDDockButton, TLMDCustomButton)
public:
    // 22 x 22, the built-in ellipsis glyph, right of its control with a margin of 1, sized to it.
    explicit TLMDDockButton(vcl::TComponent* AOwner);
    ~TLMDDockButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    vcl::TWinControl* Control() const { return hook_->Control(); }
    // A control that has a dock button already raises the dock error and leaves this one undocked.
    void SetControl(vcl::TWinControl* Value) { hook_->SetControl(Value); }
    // Index 0 AdjustDockedSize, 1 Docked, 2 ReflectOwnChanges.
    bool GetBoolean(int Index) const { return hook_->GetBoolean(Index); }
    void SetBoolean(int Index, bool Value) { hook_->SetBoolean(Index, Value); }
    int Margin() const { return hook_->Margin(); }
    void SetMargin(int Value) { hook_->SetMargin(Value); }
    TLMDDockPosition Position() const { return hook_->Position(); }
    void SetPosition(TLMDDockPosition Value) { hook_->SetPosition(Value); }
    bool HasControl() const { return hook_->HasControl(); }
    DockButtonHook& Hook() const { return *hook_; }

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    void CreateWnd() override;
    void BoundsChange(TLMDBoundsChangeStates State) override;
    void DefineProperties(vcl::TFiler& Filer) override;
    void CMReDock(vcl::TMessage& Message);

private:
    std::unique_ptr<DockButtonHook> hook_;
};
