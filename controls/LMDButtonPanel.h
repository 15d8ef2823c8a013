// TLMDButtonPanel: a panel that lays its Buttons (edit buttons, LMDSpecialButton.h) out as a grid of cells of
// ButtonWidth x ButtonHeight and sizes itself to hold them: as many columns as its width takes (at least one, at
// most one per button), as many rows as those columns need. A change of the buttons, the cell size or the panel's
// size lays it out again. With OnButtonClick assigned, a click on any button fires it with the button's Tag (the
// index the button had when it was made) instead of the item's own OnClick.
#pragma once

#include "controls/LMDButtonBase.h"
#include "controls/LMDCustomPanelFill.h"

#include <memory>

class TLMDSpecialButtons;

using TLMDBtnClickEvent = vcl::TEvent<void(vcl::TObject* Sender, vcl::TObject* SendBtn, int Btn)>;

class TLMDButtonPanel : public TLMDCustomPanelFill {
    VCL_CLASS(TLMDButtonPanel, TLMDCustomPanelFill)
public:
    explicit TLMDButtonPanel(vcl::TComponent* AOwner);
    ~TLMDButtonPanel() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDSpecialButtons* Buttons() const { return buttons_.get(); }
    void SetButtons(TLMDSpecialButtons* Value);
    // Index 0 ButtonHeight, 1 ButtonWidth; a change lays the grid out again.
    int GetBtnSize(int Index) const { return Index == 0 ? buttonHeight_ : buttonWidth_; }
    void SetBtnSize(int Index, int Value);
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    TLMDUserButtonStyle ButtonStyle() const { return buttonStyle_; }
    // Every button takes the style (and the panel's CtlXP with ButtonParentCtlXP) and shows its hint.
    void SetBtnStyle(TLMDUserButtonStyle Value);
    bool ButtonParentCtlXP() const { return buttonParentCtlXP_; }
    void SetCustomButtonXP(bool Value);
    // Adds a button and lays out; its index.
    int AddButton();
    // A new button at Index.
    vcl::TCollectionItem* InsertButton(int Index);

    // The grid: columns after the width, rows after the columns; the panel's own size follows.
    void SetBorders();

    void GetChange(vcl::TObject* Sender) override;
    bool GetEmpty() override;
    void Loaded() override;

    TLMDBtnClickEvent OnButtonClick;

protected:
    void DoThemeChanged() override;
    void WMSize(vcl::TMessage& Message);

private:
    void InitBtnStyle();
    // The buttons' CtlXP := the panel's, with ButtonParentCtlXP (not while loading or going).
    void GetBtnsChange(vcl::TObject* Sender);
    void DoBtnClick(vcl::TObject* Sender);

    std::unique_ptr<TLMDSpecialButtons> buttons_;
    int buttonWidth_ = 20, buttonHeight_ = 20;
    TLMDUserButtonStyle buttonStyle_ = ubsWin40;
    bool buttonParentCtlXP_ = true;
    bool settingBorders_ = false;
};
